#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// An SDL window with an OpenGL ES 3.0 context. With the offscreen driver the same code gives an EGL
/// context and no visible window, so headless rendering runs the window's path.
class Window {
public:
    ~Window();
    /// False with `error` set when SDL video or the GL context cannot be created, or when a visible window
    /// is asked for and there is no display (SDL would fall back to a driver that shows nothing).
    bool Open(int width, int height, bool offscreen, std::string* error);
    void Swap();
    void* glContext() const { return _context; }
    void* sdlWindow() const { return _window; }
    /// Current drawable size in pixels.
    void DrawableSize(int& w, int& h) const;
    /// The GL driver's renderer string of this window's context ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;
    /// The SDL library linked at run time ("2.26.5"), which may be newer than the one built against.
    static std::string SdlVersion();
    /// Takes the window system's pending events: pointer, touch and key events go to Input (in order, each
    /// pointer event with its own position and finger count), a resize to Screen, focus changes to
    /// `onPause` (true when the window loses focus or is minimised). False when the player asked to close
    /// the window.
    bool PollEvents(const std::function<void(bool)>& onPause);

    /// Moves on whenever a GL context is made or destroyed: GPU objects made under an older value
    /// belong to a dead context and are forgotten, not deleted. Odd while a context is alive.
    static uint64_t contextGeneration() { return _contextGeneration; }
    static bool contextAlive() { return _contextGeneration % 2 == 1; }

private:
    void* _window = nullptr;
    void* _context = nullptr;
    std::vector<int64_t> _fingers;  // touch fingers on the screen
    static inline uint64_t _contextGeneration = 0;
};
