#pragma once
#include "platform/runtime/MathTypes.h"

/// Anything with a colour that a tween may animate (sprite renderers, UI images and texts). An object
/// that implements it gets its tweens killed when it is destroyed, so a colour tween never outlives it.
class IColorTarget {
public:
    virtual ColorF GetColor() const = 0;
    virtual void SetColor(ColorF color) = 0;

protected:
    IColorTarget() = default;
    IColorTarget(const IColorTarget&) = default;
    IColorTarget& operator=(const IColorTarget&) = default;
    virtual ~IColorTarget();
};
