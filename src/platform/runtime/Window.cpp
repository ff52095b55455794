/*
 * Opens an SDL window with its GL context and turns SDL's event queue into the engine's input,
 * screen size and pause calls. Open must succeed before Swap, DrawableSize or PollEvents are used,
 * since they work on the window it stores. PollEvents converts mouse and touch positions to
 * drawable pixels with y pointing up and pushes them to Input in queue order. The destructor
 * undoes Open in reverse and moves the context generation on.
 */
#include "platform/runtime/Window.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include "platform/runtime/Input.h"
#include "platform/runtime/Screen.h"

namespace {
KeyCode Translate(SDL_Keycode code) {
    // These offsets need KeyCode to keep its letters, and likewise F1 to F12, in unbroken runs in
    // SDL's order: SDLK_c lies 2 past SDLK_a, so it becomes KeyCode::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return (KeyCode)((int)KeyCode::A + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return DigitKey(code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12) return (KeyCode)((int)KeyCode::F1 + (code - SDLK_F1));
    switch (code) {
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_MINUS: case SDLK_KP_MINUS: return KeyCode::Minus;
    // Plus and equals are reported as one key, so a shortcut works whether or not shift is needed
    // to type the plus.
    case SDLK_EQUALS: case SDLK_PLUS: case SDLK_KP_PLUS: return KeyCode::Equals;
    case SDLK_PERIOD: case SDLK_KP_PERIOD: return KeyCode::Period;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    default: return KeyCode::Unknown;
    }
}
} // namespace

Window::~Window() {
    // The context goes before the window it was made for, and the video subsystem goes last.
    if (_context) {
        SDL_GL_DeleteContext((SDL_GLContext)_context);
        ++_contextGeneration;
    }
    if (_window) SDL_DestroyWindow((SDL_Window*)_window);
    if (_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(int width, int height, bool offscreen, std::string* error) {
    // SDL picks its driver during the init below, so this has to come first. It replaces any value
    // already in the environment and stays set for the process.
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    if (!offscreen) {
        // The driver name can be null, which a std::string must not be built from.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (error) *error = "no display (SDL found only its \"" + driver + "\" video driver); use --headless";
            return false;
        }
    }
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow("Pourline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext((SDL_Window*)_window);
    if (!_context) {
        if (error) *error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    // Counted only once creation has succeeded, so a failed Open does not make a context look
    // alive. With one window the value goes 0, 1 on opening, 2 on destruction.
    ++_contextGeneration;
    // Applies to the current context, which SDL_GL_CreateContext has just set. Offscreen swaps do
    // not wait for a display refresh.
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    return true;
}

std::string Window::RendererName() const {
    // Read through SDL's loader: this layer draws nothing and does not link a GL loader of its own.
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString answers for the context current on the calling thread, so this window's must be
    // current. With no context or no answer the result is an empty string.
    auto getString = _context ? (GetString)SDL_GL_GetProcAddress("glGetString") : nullptr;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string((const char*)name) : std::string();
}

std::string Window::SdlVersion() {
    SDL_version v;
    SDL_GetVersion(&v);
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

void Window::Swap() { SDL_GL_SwapWindow((SDL_Window*)_window); }

void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize((SDL_Window*)_window, &w, &h); }

bool Window::PollEvents(const std::function<void(bool)>& onPause) {
    // A quit does not end the loop: events queued behind it are still delivered. The next call
    // starts from true again, so the caller must act on the false it gets.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) DrawableSize(Screen::width, Screen::height);
            // Minimising can raise both events, so onPause must cope with the same value twice in
            // a row.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) onPause(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) onPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Motion counts only while the left button is held, so hovering never becomes a drag.
            if (e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK)) break;
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;  // touches come below
            int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            int ww, wh, dw, dh;
            SDL_GetWindowSize((SDL_Window*)_window, &ww, &wh);
            DrawableSize(dw, dh);
            // Mouse positions come in window units, which differ from pixels on high-DPI displays.
            // With a 540 x 960 window and a 1080 x 1920 drawable, a click at (100, 200) becomes
            // (200, 1920 - 400) = (200, 1520). A zero-sized window falls back to a scale of 1.
            float sx = ww > 0 ? (float)dw / ww : 1, sy = wh > 0 ? (float)dh / wh : 1;
            PointerEvent::Kind kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Press
                                      : e.type == SDL_MOUSEBUTTONUP ? PointerEvent::Kind::Release
                                                                     : PointerEvent::Kind::Drag;
            Input::Push({kind, {x * sx, (float)dh - y * sy}, 1});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Press
                                      : e.type == SDL_FINGERUP ? PointerEvent::Kind::Release
                                                               : PointerEvent::Kind::Drag;
            // Counted here, event by event: SDL's own finger count is the state after everything queued.
            auto held = std::find(_fingers.begin(), _fingers.end(), (int64_t)e.tfinger.fingerId);
            if (kind == PointerEvent::Kind::Press && held == _fingers.end()) _fingers.push_back(e.tfinger.fingerId);
            // Taken after a press is added but before a release is removed, so the lifting finger
            // still counts: with two fingers down, the first release reports 2 and the second 1. A
            // finger never seen pressed still reports at least 1.
            const int touchCount = std::max<int>((int)_fingers.size(), 1);
            if (kind == PointerEvent::Kind::Release && held != _fingers.end()) _fingers.erase(held);
            // Touch positions are fractions of the window from 0 to 1, so they scale straight by
            // the screen size, with y flipped as for the mouse.
            Input::Push({kind, {e.tfinger.x * Screen::width, (1 - e.tfinger.y) * Screen::height}, touchCount});
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key pushes it once.
            if (!e.key.repeat) Input::PushKey(Translate(e.key.keysym.sym), (e.key.keysym.mod & KMOD_CTRL) != 0);
            break;
        default: break;
        }
    }
    return open;
}
