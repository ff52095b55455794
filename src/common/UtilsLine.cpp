/*
 * Builds a child object with a two-point line renderer, set up fully before it is returned.
 */
#include "common/UtilsLine.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"

LineRenderer* Utils::CreateLine(Transform* parent, const char* name, Vec2 a, Vec2 b, float width, ColorF color,
                                int sortingOrder) {
    GameObject* o = GameObject::Create(name, parent->gameObject()->scene());
    o->transform()->SetParent(parent, false);
    auto* line = o->AddComponent<LineRenderer>();
    // Together with SetParent's false, this makes the points local, so the line follows its
    // parent.
    line->useWorldSpace = false;
    line->startWidth = line->endWidth = width;
    line->startColor = line->endColor = color;
    line->sortingOrder = sortingOrder;
    line->SetPositions({Vec3{a.x, a.y, 0}, Vec3{b.x, b.y, 0}});
    return line;
}
