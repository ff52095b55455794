#include "level/Drain.h"
#include <algorithm>
#include "common/UtilsLine.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "level/Game.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "rendering/LevelShape.h"

namespace {
// The grate picture's bars: light, a little thinner than the gaps, kept clear of the shape's rim.
constexpr float kBarPitch = 7, kBarWidth = 1.6f, kBarInset = 2.5f;
constexpr ColorF kBarColor{0.72f, 0.71f, 0.78f, 1};
} // namespace

void Drain::Start() {
    _chipmunkCollider = GetComponent<ChipmunkCollider>();
    if (!_grateLaid) LayGrate();
}

void Drain::LayGrate() {
    _grateLaid = true;
    const auto* shape = GetComponent<LevelShape>();
    const auto* polygon = GetComponent<PolygonCollider2D>();
    // Quadrilaterals only: across any other outline a straight bar could leave the shape.
    if (!shape || !polygon || polygon->pathCount() != 1 || polygon->points().size() != 4) return;
    const std::vector<Vec2>& p = polygon->points();
    // Bars run across the long side, as in the picture.
    Vec2 along = p[1] - p[0];
    if ((p[2] - p[1]).magnitude() > along.magnitude()) along = p[2] - p[1];
    along = along * (1 / along.magnitude());
    const Vec2 across{-along.y, along.x};
    float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
    for (Vec2 q : p) {
        lo = std::min(lo, Vec2::Dot(q, along));
        hi = std::max(hi, Vec2::Dot(q, along));
        left = std::min(left, Vec2::Dot(q, across));
        right = std::max(right, Vec2::Dot(q, across));
    }
    const float inset = std::min(kBarInset, (right - left) / 4);
    if (right - left - 2 * inset < 1) return;
    const int bars = std::max(1, (int)((hi - lo) / kBarPitch));
    const float first = lo + ((hi - lo) - (float)(bars - 1) * kBarPitch) / 2;
    const Vec2 offset = polygon->offset();
    for (int i = 0; i < bars; ++i) {
        const float at = first + (float)i * kBarPitch;
        Utils::CreateLine(transform(), "Grate bar", offset + along * at + across * (left + inset),
                          offset + along * at + across * (right - inset), kBarWidth, kBarColor, shape->sortingOrder + 1);
    }
}

void Drain::Update() {
    // With the native shape space the liquid calls no item during its pass: take what touched it then.
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    if (!_chipmunkCollider || !fluid) return;
    int count = 0;
    const std::vector<int32_t>& pids = _chipmunkCollider->GetCollidedParticles(count);
    for (int i = 0; i < count; ++i)
        if (pids[i] >= 0 && pids[i] < fluid->particlesCount) fluid->FreezeParticle(pids[i]);
}

void Drain::OnCollideWithParticle(int pid, Collider2D*) {
    if (Game::Instance && Game::Instance->fluid) Game::Instance->fluid->FreezeParticle(pid);
}
