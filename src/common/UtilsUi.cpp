/*
 * Computes screen rectangles from transforms and fades image alpha over several frames.
 */
#include "common/UtilsUi.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

Rect Utils::GetScreenRect(const Transform& transform, Vec2 rectSize) {
    Vec3 scale = transform.lossyScale();
    Vec2 size{rectSize.x * scale.x, rectSize.y * scale.y};
    // Half the size is taken off to get from centre to corner: a 200 × 100 size at (300,200)
    // starts at (200,150).
    Vec2 position = transform.position().xy() - size * 0.5f;
    return {position.x, position.y, size.x, size.y};
}

Routine Utils::FadeTo(Image* image, float a, float duration) {
    float elapsed = 0;
    const float start = image->color.a;
    co_await EndOfFrame();
    for (;;) {
        elapsed += Time::deltaTime;
        float t = Mathf::Clamp01(elapsed / duration);
        // The colour is read again each step, so changes made to its other channels during the
        // fade survive; the image must outlive the routine.
        ColorF c = image->color;
        c.a = start + (a - start) * t;
        image->color = c;
        if (!(elapsed < duration)) break;
        co_await EndOfFrame();
    }
}
