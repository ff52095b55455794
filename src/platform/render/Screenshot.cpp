/*
 * Copies pixels back from GL and saves them as PNG, at once through Write or later: Request just
 * stores a path, and WritePending hands it to Write after a frame. One static string holds the
 * request, so a second Request before WritePending replaces the first.
 */
#include "platform/render/Screenshot.h"
#include <epoxy/gl.h>
#include <cstring>
#include <stb_image_write.h>
#include "platform/render/Graphics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"

std::vector<uint8_t> Screenshot::ReadPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels((size_t)width * (size_t)height * 4);
    // Rows are packed without padding, as the buffer size and the row arithmetic below assume. The
    // setting stays in the GL state afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; pictures run top-down.
    size_t row = (size_t)width * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps each row with its mirror: with height 5, rows 0 and 4 then 1 and 3 change places, and
    // row 2 stays.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = pixels.data() + (size_t)r * row;
        uint8_t* b = pixels.data() + (size_t)(height - 1 - r) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

bool Screenshot::Write(const std::string& path) {
    if (!Graphics::available()) {
        Log::Error("screenshot {}: no GL context (run with a window or offscreen rendering)", path);
        return false;
    }
    Graphics::SetRenderTarget(nullptr);
    int w = Screen::width, h = Screen::height;
    auto pixels = ReadPixels(0, 0, w, h);
    // The frame is opaque to the player; stored alpha would make viewers show it see-through.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("screenshot {}: cannot write the file", path);
        return false;
    }
    Log::Info("screenshot written to {} ({}x{})", path, w, h);
    return true;
}

void Screenshot::Request(const std::string& path) { _pending = path; }

void Screenshot::WritePending() {
    if (_pending.empty()) return;
    // The request is taken out before writing, so a failed write is not tried again on the next
    // frame.
    std::string path = std::move(_pending);
    _pending.clear();
    Write(path);
}
