#pragma once
#include <memory>
#include <string>
#include "platform/scene/Component.h"

class Texture2D;

/// A ground picture: a square vector picture whose dark shapes are solid for the liquid (the liquid's
/// ground field), shown where it collides. It spans the ground field's height of world units, centred on
/// the level root; its light parts let the liquid through.
class GroundPicture : public ComponentOf<GroundPicture> {
public:
    /// Asset path without ".svg" ("ground/hill").
    std::string picture;
    /// Pixels of the picture's side: the field's resolution.
    int pixels = 512;

    void Start() override;
    void OnDestroy() override;
    void ReadFields(FieldReader& f) override;

private:
    std::shared_ptr<Texture2D> _texture;
};
