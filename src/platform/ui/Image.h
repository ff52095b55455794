#pragma once
#include <memory>
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

/// A user-interface picture: a sprite (or a plain rectangle when there is none) tinted by `color`.
class Image : public ComponentOf<Image> {
public:
    std::shared_ptr<Sprite> sprite;
    ColorF color;

    void ReadFields(FieldReader& f) override;
};
