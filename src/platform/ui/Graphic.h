#pragma once
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "platform/tween/IColorTarget.h"

class RectTransform;
class UiBatch;

/// Something a canvas draws inside its RectTransform: images and texts. A graphic that is a raycast
/// target catches the pointer over its rectangle, so elements under it do not. Colour tweens (fades)
/// animate `color`.
class Graphic : public Component, public IColorTarget {
public:
    ColorF color;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    ColorF GetColor() const override { return color; }
    void SetColor(ColorF c) override { color = c; }
    /// Appends this element's quads (in its own space) to the batch.
    virtual void Draw(UiBatch& batch) = 0;
    /// Multiplies the colour when drawn: a button greys out its graphic through this.
    ColorF tint{1, 1, 1, 1};

protected:
    ColorF DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    void ReadGraphicFields(FieldReader& f);
};
