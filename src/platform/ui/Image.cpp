/*
 * Draws a sprite, or a plain coloured rectangle without one, as quads in a UiBatch. Draw works out
 * the target rectangle and the matching part of the texture, then hands both to the simple, sliced
 * or radial path. These get copies, so partial fills can trim them without changing the layout.
 * ReadFields checks the values that come from a screen file.
 */
#include "platform/ui/Image.h"
#include <algorithm>
#include <cmath>
#include <map>
#include "platform/render/VectorArt.h"
#include "platform/scene/FieldReader.h"
#include "platform/system/Assets.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

namespace {
Vec2 LerpRect(const Rect& r, Vec2 t) { return {r.x + r.width * t.x, r.y + r.height * t.y}; }

// Where a ray from the centre of a w × h box, at `degrees`, leaves it (relative to the centre).
Vec2 RayToBorder(float degrees, float hw, float hh) {
    // Stretches the direction until it meets the nearer side. For half sizes 50 and 20 at 45
    // degrees the sides are met at about 70.7 and 28.3, so the point is (20, 20). The huge value
    // stands for a side the ray runs parallel to, and avoids dividing by zero.
    float a = degrees * kDeg2Rad, cx = std::cos(a), cy = std::sin(a);
    float tx = std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f;
    float ty = std::fabs(cy) > 1e-6f ? hh / std::fabs(cy) : 1e30f;
    float t = std::min(tx, ty);
    return {cx * t, cy * t};
}
} // namespace

std::shared_ptr<Sprite> Image::LoadSprite(const std::string& name, int pixels) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Sprite>> cache;
    // The pixel size is part of the key, so one picture at two sizes is two sprites. Callers share
    // the cached sprite: a change to it shows in each image using it.
    auto key = std::make_pair(name, pixels);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<Texture2D> texture = VectorArt::LoadTexture(Assets::Path(name + ".svg"), pixels);
    // A failure is not cached, so a later call tries the file again.
    if (!texture) return nullptr;
    auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 1);
    sprite->name = name;
    cache[key] = sprite;
    return sprite;
}

void Image::Draw(UiBatch& batch) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    ColorF c = DrawColor();
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    Rect uv{0, 0, 1, 1};
    const Texture2D* texture = nullptr;
    if (sprite && sprite->texture) {
        texture = sprite->texture.get();
        float tw = (float)texture->width(), th = (float)texture->height();
        // Sprite rectangles are in texture pixels; the batch gets them as fractions of the
        // texture.
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
        if (preserveAspect && type != Type::Sliced && sprite->rect.height > 0) {
            float aspect = sprite->rect.width / sprite->rect.height;
            // Shrinks the longer side and centres the result: a square sprite in a 200 x 100
            // rectangle is drawn 100 wide, moved 50 to the right.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    batch.SetTexture(texture);
    if (type == Type::Sliced) DrawSliced(batch, r, uv, c);
    else if (type == Type::Filled && fillMethod == FillMethod::Radial360) DrawRadial(batch, r, uv, c);
    else DrawSimple(batch, r, uv, c);
}

void Image::DrawSimple(UiBatch& batch, Rect r, Rect uv, ColorF c) const {
    if (type == Type::Filled) {
        float f = Mathf::Clamp01(fillAmount);
        if (f <= 0) return;
        bool horizontal = fillMethod == FillMethod::Horizontal;
        // Rectangle and texture are cut by the same share, so the picture is uncovered rather than
        // squeezed.
        float& pos = horizontal ? r.x : r.y;
        float& size = horizontal ? r.width : r.height;
        float& upos = horizontal ? uv.x : uv.y;
        float& usize = horizontal ? uv.width : uv.height;
        // The shift needs the full size, so it comes before the scaling below. At width 200 and
        // fill 0.25, the start moves by 150 and the width becomes 50.
        if (fillOrigin == 1) {
            pos += size * (1 - f);
            upos += usize * (1 - f);
        }
        size *= f;
        usize *= f;
    }
    batch.AddRect(r, uv, c);
}

void Image::DrawSliced(UiBatch& batch, Rect r, Rect uv, ColorF c) const {
    float f = Mathf::Clamp01(fillAmount);
    float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // A multiplier of 2 draws a border of 20 sprite pixels 10 units wide.
    float bl = border.x / ppu, bb = border.y / ppu, br = border.z / ppu, bt = border.w / ppu;
    // A bar filled part way keeps its rounded ends: the middle shrinks, never the borders.
    if (fillAmount < 1) {
        if (f <= 0) return;
        // With width 200, borders of 20 and a fill of 0.5 this gives 40 + 160 * 0.5 = 120. The
        // left edge stays put; fillMethod and fillOrigin play no part here.
        r.width = bl + br + std::max(0.0f, r.width - bl - br) * f;
    }
    // Borders wider than the rectangle shrink together, so a short pill stays round.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 30 in a width of 40 become 20 each, which leaves the middle column
        // empty.
        float k = r.width / (bl + br);
        bl *= k, br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k, bt *= k;
    }
    float tw = 1, th = 1;
    if (sprite && sprite->texture) tw = (float)sprite->texture->width(), th = (float)sprite->texture->height();
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // Uses the unscaled border, so a corner drawn smaller still shows its whole part of the
    // picture.
    const float us[4] = {uv.x, uv.x + border.x / tw, uv.xMax() - border.z / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + border.y / th, uv.yMax() - border.w / th, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Drops the empty cells left by a zero border or by borders that fill the rectangle.
            if (cell.width <= 0 || cell.height <= 0) continue;
            batch.AddRect(cell, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
        }
}

void Image::DrawRadial(UiBatch& batch, Rect r, Rect uv, ColorF c) const {
    float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    // Origins 0 to 3 are the lower, right, upper and left side, with y pointing up. The clamp
    // keeps a value set in code inside the array.
    const float originDegrees[4] = {270, 0, 90, 180};
    float start = originDegrees[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360 * f, dir = fillClockwise ? -1.0f : 1.0f;
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    Vec2 centre = r.center();
    // The filled region's outline: the start of the cut, the corners it passes, its end.
    Vec2 outline[6];
    int n = 0;
    outline[n++] = RayToBorder(start, hw, hh);
    float cornerAngles[4];
    const Vec2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (int k = 0; k < 4; ++k) {
        float a = std::atan2(corners[k].y, corners[k].x) * kRad2Deg;
        // Degrees travelled from the start to this corner in the fill direction. Adding 720 keeps
        // the value positive for fmod. Clockwise from 270, a square's lower-left corner at -135
        // gives 405 + 720 = 1125, which leaves 45.
        float along = std::fmod((a - start) * dir + 720.0f, 360.0f);
        cornerAngles[k] = along;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int p, int q) { return cornerAngles[p] < cornerAngles[q]; });
    // Corners at the very start or end are skipped, as the border points already cover them. At
    // most four are added, so with both ends the outline fits its six places. A square filled to
    // 0.25 from the lower side passes one corner and needs two triangles.
    for (int k : order)
        if (cornerAngles[k] > 0 && cornerAngles[k] < sweep) outline[n++] = corners[k];
    outline[n++] = RayToBorder(start + dir * sweep, hw, hh);
    auto uvAt = [&](Vec2 local) { return LerpRect(uv, {(local.x + hw) / r.width, (local.y + hh) / r.height}); };
    Vec2 cuv = uvAt({0, 0});
    // A fan from the centre; each triangle goes out as a quad with its last corner doubled.
    for (int k = 0; k + 1 < n; ++k) {
        Vec2 p = outline[k], q = outline[k + 1];
        const Vec2 quad[4] = {centre, centre + p, centre + q, centre + q};
        const Vec2 uvs[4] = {cuv, uvAt(p), uvAt(q), uvAt(q)};
        batch.AddQuad(quad, uvs, c);
    }
}

void Image::ReadFields(FieldReader& f) {
    ReadGraphicFields(f);
    std::string spriteName;
    int pixels = 128;
    // Read ahead of the sprite name because loading needs the size.
    f.Read("spritePixels", pixels);
    if (pixels < 1 || pixels > 4096) f.Fail("spritePixels", "expected a size from 1 to 4096 pixels");
    f.Read("sprite", spriteName);
    if (!spriteName.empty()) {
        if (!Assets::Inside(spriteName)) f.Fail("sprite", Assets::Outside(spriteName));
        sprite = LoadSprite(spriteName, pixels);
        if (!sprite) f.Fail("sprite", "cannot read the picture \"" + spriteName + ".svg\"");
    }
    f.ReadEnum("imageType", type, {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}});
    std::vector<float> b;
    f.Read("border", b);
    // A missing or empty border keeps the current one.
    if (!b.empty()) {
        if (b.size() != 4 || std::any_of(b.begin(), b.end(), [](float v) { return v < 0; }))
            f.Fail("border", "expected [left, bottom, right, top] in sprite pixels, none below 0");
        border = {b[0], b[1], b[2], b[3]};
    }
    f.Read("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    if (pixelsPerUnitMultiplier <= 0) f.Fail("pixelsPerUnitMultiplier", "expected a number above 0");
    f.Read("fillCenter", fillCenter);
    f.Read("preserveAspect", preserveAspect);
    f.ReadEnum("fillMethod", fillMethod,
               {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    f.Read("fillOrigin", fillOrigin);
    // The radial fill uses all four values; horizontal and vertical fills treat 1 as the far end
    // and the others as the near one.
    if (fillOrigin < 0 || fillOrigin > 3) f.Fail("fillOrigin", "expected 0 to 3");
    f.Read("fillClockwise", fillClockwise);
    f.Read("fillAmount", fillAmount);
    if (fillAmount < 0 || fillAmount > 1) f.Fail("fillAmount", "expected a number from 0 to 1");
}
