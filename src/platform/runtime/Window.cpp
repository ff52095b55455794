#include "platform/runtime/Window.h"
#include <SDL.h>
#include <cstdlib>

Window::~Window() {
    if (_context) {
        SDL_GL_DeleteContext((SDL_GLContext)_context);
        ++_contextGeneration;
    }
    if (_window) SDL_DestroyWindow((SDL_Window*)_window);
    if (_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(int width, int height, bool offscreen, std::string* error) {
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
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
    ++_contextGeneration;
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    return true;
}

void Window::Swap() { SDL_GL_SwapWindow((SDL_Window*)_window); }

void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize((SDL_Window*)_window, &w, &h); }
