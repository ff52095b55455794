/*
 * Draws one tinted quad per element through UiBatch and reads its settings from a file; a missing
 * RectTransform, zero alpha or an empty rectangle yields no quad.
 */
#include "platform/ui/RawImage.h"
#include <vector>
#include "platform/scene/FieldReader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

void RawImage::Draw(UiBatch& batch) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const ColorF c = DrawColor();
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    batch.SetTexture(texture);
    batch.AddRect(r, uvRect, c);
}

void RawImage::ReadFields(FieldReader& f) {
    ReadGraphicFields(f);
    std::vector<float> uv;
    f.Read("uvRect", uv);
    // An empty list keeps the current uvRect, by default the whole texture.
    if (!uv.empty()) {
        if (uv.size() != 4) f.Fail("uvRect", "expected [x, y, width, height] in 0..1 of the texture");
        uvRect = {uv[0], uv[1], uv[2], uv[3]};
    }
}
