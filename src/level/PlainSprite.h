#pragma once
#include <memory>
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

/// A white rectangle of `size` world units on its object's SpriteRenderer (added when missing), to be
/// tinted by the renderer's colour: fades, bars, level cards.
class PlainSprite : public ComponentOf<PlainSprite> {
public:
    Vec2 size{10, 10};

    void Awake() override;
    void ReadFields(FieldReader& f) override;

    /// Null for an empty size.
    static std::shared_ptr<Sprite> Create(Vec2 size);
};
