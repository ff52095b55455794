#pragma once
#include "platform/render/TextureRef.h"
#include "platform/runtime/MathTypes.h"
#include "platform/ui/Graphic.h"

/// A user-interface element that shows a whole texture as it is, with no sprite: a render texture that
/// something draws into every frame (the GPU liquid's view) or a Texture2D. `uvRect` is the part of the
/// texture shown (x, y, width, height in 0..1; a negative width or height mirrors it), stretched over the
/// element's rectangle and tinted by `color`. Without a texture it draws a plain rectangle of `color`.
class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    TextureRef texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(UiBatch& batch) override;
    void ReadFields(FieldReader& f) override;
};
