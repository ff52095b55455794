#pragma once
#include <memory>
#include "platform/runtime/MathTypes.h"

class Fluid;
class Texture2D;
struct Skin;

/// A skin's picture drawn from the skin itself: a small body of liquid (a puddle with a stream pouring
/// into it and a few drops) drawn offscreen through the game's own liquid renderers with the skin's look,
/// on a plain background. The same liquid for every skin, so previews compare. Needs a GL context; the
/// skin's shared materials, the game's liquid and the engine's random stream are left as they were.
class SkinPreview {
public:
    static constexpr int kDefaultSize = 128;  ///< pixels
    /// The game's paper white.
    static constexpr ColorF kDefaultBackground{0.96f, 0.94f, 0.89f, 1.0f};

    /// The picture as an RGBA texture of size × size pixels, or null without a GL context. Draws at once
    /// and leaves the screen bound as the target: call it from a frame's update, not from inside a render.
    static std::shared_ptr<Texture2D> Render(const Skin& skin, int size = kDefaultSize, ColorF background = kDefaultBackground);
    /// The liquid every preview shows, written into `fluid`'s records: positions, velocities and the
    /// neighbour pairs and counts, centred on the world origin.
    static void FillPreviewLiquid(Fluid& fluid);
    /// Half the height of the world the preview shows, world units.
    static constexpr float kViewHalfSize = 46;
};
