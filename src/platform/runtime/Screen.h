#pragma once

/// The size of the drawable area in pixels (window, offscreen target or the headless default).
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
};
