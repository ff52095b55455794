#pragma once
#include "platform/runtime/MathTypes.h"

/// The interface's colours, taken from the game's art: its deep ink outline, coral, sunny yellow and
/// orange, the liquid's blue and mint, and the warm paper white behind the levels.
struct UiPalette {
    static constexpr ColorF ink{0.169f, 0.129f, 0.251f, 1};        // #2B2140
    static constexpr ColorF inkSoft{0.353f, 0.306f, 0.447f, 1};    // #5A4E72
    static constexpr ColorF paper{0.961f, 0.941f, 0.890f, 1};      // #F5F0E3
    static constexpr ColorF card{1.0f, 0.988f, 0.961f, 1};         // #FFFCF5
    static constexpr ColorF coral{1.0f, 0.353f, 0.373f, 1};        // #FF5A5F
    static constexpr ColorF sun{1.0f, 0.824f, 0.247f, 1};          // #FFD23F
    static constexpr ColorF orange{1.0f, 0.624f, 0.110f, 1};       // #FF9F1C
    static constexpr ColorF liquid{0.184f, 0.549f, 1.0f, 1};       // #2F8CFF
    static constexpr ColorF mint{0.239f, 0.863f, 0.518f, 1};       // #3DDC84
    static constexpr ColorF lavender{0.725f, 0.514f, 1.0f, 1};     // #B983FF
    static constexpr ColorF sky{0.875f, 0.957f, 1.0f, 1};          // #DFF4FF
    static constexpr ColorF shade{0.169f, 0.129f, 0.251f, 0.62f};  // the overlay behind pop-ups
};
