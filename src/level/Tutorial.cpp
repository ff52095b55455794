/*
 * Moves a hint along its path in a loop and hides it when play starts. Update advances a clock and
 * asks PointAt for the place, and a game-state subscription made in Start does the hiding.
 */
#include "level/Tutorial.h"
#include <algorithm>
#include <cmath>
#include "level/Game.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
// Shares of the loop spent resting at the start and at the end of the path.
constexpr float kRestStart = 0.15f, kRestEnd = 0.25f;
} // namespace

void Tutorial::ReadFields(FieldReader& f) {
    f.Read("path", path);
    f.Read("period", period);
}

void Tutorial::Start() {
    if (!Game::Instance) return;
    GameObject* go = gameObject();
    _subscription = Game::Instance->SubscribeGameStateChanged([go](Game*, GameState state) {
        if (state == GameState::LevelIsPlaying) go->SetActive(false);
    });
}

void Tutorial::OnDestroy() {
    // An id of 0 means Start never subscribed; the game may also be gone before this object.
    if (Game::Instance && _subscription) Game::Instance->UnsubscribeGameStateChanged(_subscription);
}

Vec2 Tutorial::PointAt(float t) const {
    if (path.empty()) return {0, 0};
    if (path.size() == 1 || period <= 0) return path.front();
    float u = std::fmod(t, period) / period;
    // Stretches the moving part of the loop to 0..1 and clamps the rests. With a period of 2 s, t
    // = 0.9 gives (0.45 - 0.15) / 0.6 = 0.5, halfway along.
    u = std::clamp((u - kRestStart) / (1 - kRestStart - kRestEnd), 0.0f, 1.0f);
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).magnitude();
    float along = u * total;
    for (size_t i = 1; i < path.size(); ++i) {
        const float len = (path[i] - path[i - 1]).magnitude();
        // Walks the legs by length, so speed is even whatever the point spacing. With legs of 30
        // and 10 and 36 to go, the first is used up and the point lies 6/10 along the second.
        // Repeated points have zero length and are skipped, which avoids dividing by zero.
        if (along <= len && len > 0) return path[i - 1] + (path[i] - path[i - 1]) * (along / len);
        along -= len;
    }
    return path.back();
}

void Tutorial::Update() {
    if (path.empty()) return;
    _time += Time::deltaTime;
    const Vec2 p = PointAt(_time);
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
}
