/*
 * Shows and hides the level-failed panel and hands a restart request to the Game. Show activates
 * the panel first, then grows the restart control from nothing to its full scale.
 */
#include "level/LevelFailed.h"
#include "level/Game.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kShowSeconds = 0.5f;
} // namespace

void LevelFailed::ReadFields(FieldReader& f) { f.ReadRef("restartButton", restartButton); }

void LevelFailed::Show() {
    gameObject()->SetActive(true);
    // "restart_show": the control pops in.
    if (!restartButton) return;
    Transform* t = restartButton->transform();
    // The current scale is the target of the animation; one of zero or less would leave the
    // control unseen, so 1 is used instead.
    const Vec3 scale = t->localScale().x > 0 ? t->localScale() : Vec3{1, 1, 1};
    t->SetLocalScale({0, 0, 0});
    Tween::ScaleTo(t, scale, kShowSeconds).SetEase(Ease::OutBack);
}

void LevelFailed::Hide() { gameObject()->SetActive(false); }

void LevelFailed::OnRestart() {
    if (Game::Instance) Game::Instance->OnRestart();
}
