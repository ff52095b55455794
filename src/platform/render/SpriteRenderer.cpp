/*
 * Fills the renderer's plain values from named fields; the sprite, material and property block are
 * not read here.
 */
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"

void SpriteRenderer::ReadFields(FieldReader& f) {
    f.Read("color", color);
    f.Read("flipX", flipX);
    f.Read("flipY", flipY);
    f.Read("sortingOrder", sortingOrder);
    f.Read("sortingLayerName", sortingLayerName);
    f.ReadEnum("drawMode", drawMode,
               {{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}, {"Tiled", SpriteDrawMode::Tiled}});
    f.ReadEnum("tileMode", tileMode, {{"Continuous", SpriteTileMode::Continuous}, {"Adaptive", SpriteTileMode::Adaptive}});
    // Unlike the other reads, this one passes limits: 0 up to kMaxSize.
    f.Read("size", size, 0.0f, FieldReader::kMaxSize);
}
