#pragma once
#include <memory>
#include <string>
#include "platform/render/Texture2D.h"
#include "platform/runtime/MathTypes.h"

/// A rectangle of a texture shown as a picture in the world or the user interface.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                 ///< pixels of `texture`, from its lower-left corner
    Vec2 pivot{0.5f, 0.5f};    ///< normalised within `rect`: (0, 0) lower left, (1, 1) upper right
    float pixelsPerUnit = 100; ///< pixels per world unit

    /// Size in world units.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    /// A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100) {
        auto s = std::make_shared<Sprite>();
        s->rect = {0, 0, (float)texture->width(), (float)texture->height()};
        s->texture = std::move(texture);
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};
