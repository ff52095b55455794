#pragma once
#include <memory>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Material;
class SpriteRenderer;
struct Sprite;

/// A picture hidden in the level art that a shader reveals where the liquid is: tells its material, as
/// the colour "_MaskUV_Rect", which part (x0, y0, x1, y1 in 0..1) of the parent level picture it covers.
/// A renderer without a material of its own gets the "HiddenSprite" shader: the picture at its colour's
/// (faint) alpha, brightening to full where the liquid comes near. The hidden coin's picture is one.
class HiddenSprite : public ComponentOf<HiddenSprite> {
public:
    /// The rectangle of `own` (placed at `localPosition` in its parent) inside `level`'s bounds.
    static Vec4 MaskUVRect(const Sprite& own, Vec3 localPosition, const Sprite& level);

    void Start() override;
    void Update() override;

    Vec4 fluidMaskUVRect() const { return _fluidMaskUVRect; }
    static std::shared_ptr<Material> SharedMaterial();

private:
    SpriteRenderer* _renderer = nullptr;
    Vec4 _fluidMaskUVRect{0, 0, 1, 1};
};
