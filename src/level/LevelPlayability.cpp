/*
 * Inspects a level's object tree for faults that rule out winning. It collects taps from both
 * emitter types and the flies, then tests each position against the solid colliders. The answer is
 * a list of sentences, and finding nothing wrong does not prove that the level can be solved.
 */
#include "level/LevelPlayability.h"
#include <fmt/format.h>
#include "fluid/FluidEmitter.h"
#include "fluid/PointEmitter.h"
#include "level/Fly.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

namespace {
// The solid collider of the level, not on `o` or around it, whose inside holds o's position.
const Collider2D* WallAround(const GameObject& level, const GameObject& o) {
    const Vec3 p = o.transform()->position();
    for (const Collider2D* c : level.GetComponentsInChildren<Collider2D>()) {
        // Triggers and disabled colliders do not count as walls.
        if (c->isTrigger() || !c->enabled()) continue;
        const Transform* t = c->transform();
        // Checked in both directions, so neither a collider on a child of the object nor one on
        // its parent counts as a wall around it.
        if (t->IsChildOf(o.transform()) || o.transform()->IsChildOf(t)) continue;
        if (c->OverlapPoint({p.x, p.y})) return c;
    }
    return nullptr;
}
} // namespace

std::vector<std::string> LevelPlayability::Problems(const GameObject& level) {
    std::vector<std::string> problems;
    // Returns at once, so an empty level gives one reason instead of also reporting the lack of
    // flies and taps.
    if (level.transform()->childCount() == 0) {
        problems.push_back("the level holds no objects");
        return problems;
    }
    std::vector<const GameObject*> taps;
    for (const PointEmitter* e : level.GetComponentsInChildren<PointEmitter>()) taps.push_back(e->gameObject());
    for (const FluidEmitter* e : level.GetComponentsInChildren<FluidEmitter>()) taps.push_back(e->gameObject());
    const std::vector<Fly*> flies = level.GetComponentsInChildren<Fly>();
    if (flies.empty()) problems.push_back("no fly to burst");
    if (taps.empty()) problems.push_back("no tap pours liquid");
    for (const GameObject* tap : taps)
        if (const Collider2D* wall = WallAround(level, *tap))
            problems.push_back(fmt::format("the tap \"{}\" is inside the wall \"{}\"", tap->name, wall->gameObject()->name));
    for (const Fly* fly : flies)
        if (const Collider2D* wall = WallAround(level, *fly->gameObject()))
            problems.push_back(fmt::format("the fly \"{}\" is inside the wall \"{}\"", fly->gameObject()->name, wall->gameObject()->name));
    return problems;
}
