#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// Reads back rendered frames and writes them as PNG files.
class Screenshot {
public:
    /// RGBA rows from the top row down.
    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        bool empty() const { return rgba.empty(); }
    };

    /// Writes the screen's current contents (the frame just rendered, before it is presented) to `path`.
    /// False with a log line naming the path when there is no GL context or the file cannot be written.
    static bool Write(const std::string& path);
    /// The screen's current contents, opaque; empty with a log line when there is no GL context. For a run
    /// that decides only after shutting down whether its picture may be written.
    static Frame Capture(const std::string& path);
    /// Writes `frame` as a PNG file, whole or not at all (a full disk leaves no cut-off file). False with a
    /// log line naming the path when it cannot be written.
    static bool Save(const std::string& path, const Frame& frame);
    /// Writes the screen at the end of the next rendered frame (windowed runs: the back buffer is gone
    /// once presented). Graphics::RenderFrame carries it out.
    static void Request(const std::string& path);
    /// Forgets a requested screenshot (the run it was asked in has ended).
    static void Cancel() { _pending.clear(); }
    /// Called by the renderer after a frame: writes a requested screenshot.
    static void WritePending();

    /// RGBA rows from the top row down, of the bound framebuffer (GL context needed).
    static std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

private:
    static inline std::string _pending;
};
