#pragma once
#include <memory>
#include <string>
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

/// A user-interface picture: a sprite, or a plain rectangle of `color` when there is none, tinted by
/// `color`. Sliced images keep their sprite's borders (`border`, sprite pixels: left, bottom, right, top)
/// unstretched, so one rounded picture makes panels and buttons of any size. Filled images show the part
/// `fillAmount` (0..1) of the picture, cut horizontally, vertically or radially. In files the type is
/// "imageType" ("type" names the component).
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: where the cut starts,
    /// 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    Vec4 border;  ///< left, bottom, right, top; sprite pixels
    /// Sprite pixels per canvas unit for the borders: 2 draws them half as wide.
    float pixelsPerUnitMultiplier = 1;
    bool fillCenter = true;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;

    void Draw(UiBatch& batch) override;
    void ReadFields(FieldReader& f) override;

    /// A picture of the assets folder by its path without ".svg" ("ui/panel"), rasterised so its longer
    /// side is `pixels`; shared by every image that asks for the same one. Null (logged) when unreadable.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name, int pixels);

private:
    void DrawSimple(UiBatch& batch, Rect r, Rect uv, ColorF c) const;
    void DrawSliced(UiBatch& batch, Rect r, Rect uv, ColorF c) const;
    void DrawRadial(UiBatch& batch, Rect r, Rect uv, ColorF c) const;
};
