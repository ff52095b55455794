/*
 * Reads the rendered screen back from GL as RGBA bytes and stores it as a PNG. Capture and Save
 * are separate steps that Write joins, so pixels can be taken while a GL context exists and
 * encoded later. A delayed screenshot is just a path held in `_pending`, which WritePending
 * consumes after a frame.
 */
#include "platform/render/Screenshot.h"
#include <epoxy/gl.h>
#include <cstring>
#include <sys/stat.h>
#include <stb_image_write.h>
#include "platform/render/Graphics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Files.h"

std::vector<uint8_t> Screenshot::ReadPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels((size_t)width * (size_t)height * 4);
    // Rows must arrive unpadded to fit the buffer: at width 3 a row is 12 bytes, which an
    // alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; pictures run top-down.
    size_t row = (size_t)width * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards; at height 5, rows 0/4 and 1/3 trade places and row 2
    // stays.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = pixels.data() + (size_t)r * row;
        uint8_t* b = pixels.data() + (size_t)(height - 1 - r) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return pixels;
}

Screenshot::Frame Screenshot::Capture(const std::string& path) {
    Frame frame;
    if (!Graphics::available()) {
        Log::Error("screenshot {}: no GL context (run with a window or offscreen rendering)", path);
        return frame;
    }
    Graphics::SetRenderTarget(nullptr);
    frame.width = Screen::width;
    frame.height = Screen::height;
    frame.rgba = ReadPixels(0, 0, frame.width, frame.height);
    // The frame is opaque to the player; stored alpha would make viewers show it see-through.
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return frame;
}

bool Screenshot::Save(const std::string& path, const Frame& frame) {
    std::string png;
    auto append = [](void* context, void* data, int size) { static_cast<std::string*>(context)->append((const char*)data, (size_t)size); };
    if (frame.empty() || !stbi_write_png_to_func(append, &png, frame.width, frame.height, 4, frame.rgba.data(), frame.width * 4)) {
        Log::Error("picture not written: {}: cannot encode it", path);
        return false;
    }
    // A device or a pipe named on purpose (/dev/stdout) is written straight; a file is replaced whole.
    struct stat st {};
    // A path that does not exist yet fails stat and counts as a plain file. A folder counts as
    // special but is not written, which leaves the preset `error` for the log.
    const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    std::string error = path + ": is a folder";
    const bool written = !(special && S_ISDIR(st.st_mode)) &&
                         (special ? Files::WriteAll(path, png, &error) : AtomicFile::Write(path, png, &error));
    if (!written) {
        Log::Error("picture not written: {}", error);
        return false;
    }
    Log::Info("screenshot written to {} ({}x{})", path, frame.width, frame.height);
    return true;
}

bool Screenshot::Write(const std::string& path) {
    const Frame frame = Capture(path);
    return !frame.empty() && Save(path, frame);
}

// A second request before the first is written replaces it.
void Screenshot::Request(const std::string& path) { _pending = path; }

void Screenshot::WritePending() {
    if (_pending.empty()) return;
    // Taken out before writing, so a failed write is logged but not retried after the next frame.
    std::string path = std::move(_pending);
    _pending.clear();
    Write(path);
}
