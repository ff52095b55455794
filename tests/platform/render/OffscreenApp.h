#pragma once
#include "platform/render/Graphics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"

/// Starts the app headless with an offscreen GL context of the given size (SDL's offscreen driver on EGL);
/// false where no context can be made, so a render fixture can skip.
inline bool InitOffscreenApp(int width, int height) {
    AppOptions o;
    o.headless = true;
    o.offscreenRender = true;
    o.width = width;
    o.height = height;
    Log::SetQuiet(true);
    const bool ok = App::Instance().Init(o);
    Log::SetQuiet(false);
    return ok && Graphics::available();
}
