#pragma once
#include <memory>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Material;

/// The look of a wind zone: its LevelShape's filled outline drawn as light streaks running along the
/// object's x axis at `speed`, over a faint tint of the shape's fill colour, both fading out towards the
/// edges of the shape's bounds so the zone reads as moving air rather than a box. Visual only.
class WindStreaks : public ComponentOf<WindStreaks> {
public:
    ColorF streakColor{0.45f, 0.68f, 0.86f, 0.8f};
    /// World units a second the streaks run at.
    float speed = 80;
    /// Share of the shape's fill alpha kept as the zone's tint.
    float tintAlpha = 0.3f;

    void LateUpdate() override;

    /// True once the zone's renderer draws streaks.
    bool applied() const { return _applied; }
    static std::shared_ptr<Material> SharedMaterial();

private:
    bool _applied = false;
};
