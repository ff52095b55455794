#pragma once
#include "platform/scene/Component.h"
#include "platform/runtime/MathTypes.h"

/// Scales its canvas so a layout made for `referenceResolution` fits the screen: the scale follows the
/// width's ratio when `matchWidthOrHeight` is 0, the height's when 1, and between them (on a logarithmic
/// scale, so 0.5 splits a doubling evenly) in between. With `expand` set the match is ignored: the scale
/// is the smaller of the two ratios, so the whole reference rectangle always fits and the canvas grows
/// along the other axis (taller on a long phone, wider on a tablet) for anchors to spread the layout over.
class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    Vec2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    bool expand() const { return _expand; }
    void SetExpand(bool expand);

    /// Canvas units to screen pixels for a screen of this size.
    float ScaleFactor(int screenWidth, int screenHeight) const;

    void ReadFields(FieldReader& f) override;

private:
    Vec2 _referenceResolution{540, 960};
    float _match = 0;
    bool _expand = false;
};
