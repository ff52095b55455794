/*
 * Routes opening through a replaceable function: while it is empty SDL handles the address, and
 * once set it alone decides the result.
 */
#include "platform/system/Links.h"
#include <SDL.h>

namespace {
Links::Opener& CurrentOpener() {
    static Links::Opener opener;
    return opener;
}
}

bool Links::Open(const std::string& url, std::string* error) {
    if (CurrentOpener()) return CurrentOpener()(url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    if (error) *error = "could not open " + url + ": " + SDL_GetError();
    return false;
}

void Links::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }
