#pragma once
#include <memory>
#include <string>
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

class Material;

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteTileMode { Continuous, Adaptive };

/// Draws a sprite at its object's transform, tinted by `color`.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    /// Null draws with the default sprite material.
    std::shared_ptr<Material> sharedMaterial;
    ColorF color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    SpriteTileMode tileMode = SpriteTileMode::Continuous;
    /// World units; used by the sliced and tiled draw modes.
    Vec2 size{1, 1};
    /// Values that override the material's for this renderer only (its sprite's texture still wins for
    /// _MainTex). A sprite with any set is drawn on its own, outside batches.
    MaterialPropertyBlock propertyBlock;

    void ReadFields(FieldReader& f) override;
};
