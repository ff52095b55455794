/*
 * Turns a screen size into the canvas scale. Each setter marks all RectTransform layouts stale,
 * because their results depend on that scale.
 */
#include "platform/ui/CanvasScaler.h"
#include <algorithm>
#include <cmath>
#include "platform/scene/FieldReader.h"
#include "platform/ui/RectTransform.h"

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    _referenceResolution = r;
    RectTransform::InvalidateAll();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Mathf::Clamp01(match);
    RectTransform::InvalidateAll();
}

void CanvasScaler::SetExpand(bool expand) {
    _expand = expand;
    RectTransform::InvalidateAll();
}

float CanvasScaler::ScaleFactor(int screenWidth, int screenHeight) const {
    // Keeps zero and negative sizes away from the divisions and logarithms below.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    if (_expand)
        return std::min((float)screenWidth / _referenceResolution.x, (float)screenHeight / _referenceResolution.y);
    // Blends the exponents, not the ratios. With a 540 x 960 reference on a 1080 x 960 screen the
    // logs are 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41, where a plain average would
    // give 1.5.
    float logW = std::log2((float)screenWidth / _referenceResolution.x);
    float logH = std::log2((float)screenHeight / _referenceResolution.y);
    return std::exp2(logW + (logH - logW) * _match);
}

void CanvasScaler::ReadFields(FieldReader& f) {
    f.Read("referenceResolution", _referenceResolution);
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0)
        f.Fail("referenceResolution", "expected a width and a height above 0");
    f.Read("matchWidthOrHeight", _match);
    if (_match < 0 || _match > 1) f.Fail("matchWidthOrHeight", "expected a number from 0 (width) to 1 (height)");
    f.Read("expand", _expand);
}
