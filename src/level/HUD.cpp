/*
 * Turns the game's level events into panel switches, effects and key-slot colours. Awake resolves
 * the object references from ReadFields into components, or has HUDScreens build the panels; Start
 * then finds the LevelFlow. From there moments go to the flow through Tell, and some handlers show
 * the HUD's own panels when there is no flow. Panels and effects are optional, and null ones are
 * skipped. The black-screen routines stand apart: a caller awaits them around a level load.
 */
#include "level/HUD.h"
#include <algorithm>
#include "common/UtilsUi.h"
#include "level/Game.h"
#include "level/HUDScreens.h"
#include "level/LevelFailed.h"
#include "level/LevelUI.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/UserProgress.h"

namespace {
constexpr float kTallRatio = 1.8f;
constexpr float kMinCameraSize = 284;
// Half the world width the game is laid out for (320 units across).
constexpr float kHalfWorldWidth = 160;
constexpr float kNotchPixels = 50;
constexpr ColorF kEmptySlot{1, 1, 1, 0.3f};
constexpr ColorF kFilledSlot{1, 1, 1, 1};
} // namespace

// The orthographic size is half the visible height, so ratio * 160 keeps 320 units visible across,
// and the minimum makes squat screens show more width instead. 1080x2400 has ratio 2.22: tall,
// size 355.6. 1080x1920 has 1.78: not tall, size 284.4. 768x1024 has 1.33, which would give 213
// and is raised to 284. A width of 0 counts as ratio 0 and also gets the minimum.
HUD::ScreenLayout HUD::LayoutForScreen(int width, int height) {
    ScreenLayout l;
    const float ratio = width > 0 ? (float)height / (float)width : 0;
    l.tall = ratio > kTallRatio;
    l.canvasMatch = l.tall ? 0.0f : 1.0f;
    l.cameraSize = std::max(kMinCameraSize, ratio * kHalfWorldWidth);
    l.moveDownOffset = l.tall ? Vec2{0, -kNotchPixels} : Vec2{0, 0};
    return l;
}

void HUD::ReadFields(FieldReader& f) {
    f.ReadRef("touchInput", touchInput);
    f.ReadRef("home", home);
    f.ReadRef("levelCompleted", levelCompleted);
    f.ReadRef("loading", loading);
    f.ReadRef("blackScreen", blackScreen);
    f.ReadRef("levelFailed", _failedObject);
    f.ReadRef("levelUI", _uiObject);
    f.ReadRef("confetiEffect", _confettiObject);
    f.ReadRef("coinsEffect", _coinsObject);
    f.ReadRef("confetiRainEffect", _confettiRainObject);
    f.ReadRefs("giftOpenEffects", _giftOpenObjects);
    f.ReadRefs("keySlots", keySlots);
}

void HUD::RemapReferences(const CloneMap& map) {
    for (GameObject** ref : {&touchInput, &home, &levelCompleted, &loading, &blackScreen, &_failedObject, &_uiObject,
                             &_confettiObject, &_coinsObject, &_confettiRainObject})
        Remap(*ref, map);
    for (Transform*& t : _giftOpenObjects) Remap(t, map);
}

// HUDScreens builds its panels only when the level, failed, completed and black-screen ones are
// all absent; a scene that provides even one of them gets none built.
void HUD::Awake() {
    Instance = this;
    // Has to be set before the panels are built, because HUDScreens::Build reads the canvas match
    // and the notch offset from it.
    layout = LayoutForScreen(Screen::width, Screen::height);
    IsLikeIPnoneX = layout.tall;
    if (Camera* camera = Camera::main()) camera->orthographicSize = layout.cameraSize;
    levelFailed = _failedObject ? _failedObject->GetComponent<LevelFailed>() : nullptr;
    levelUI = _uiObject ? _uiObject->GetComponent<LevelUI>() : nullptr;
    auto effectOf = [](GameObject* o) { return o ? o->GetComponent<ParticleEffect>() : nullptr; };
    confetiEffect = effectOf(_confettiObject);
    coinsEffect = effectOf(_coinsObject);
    confetiRainEffect = effectOf(_confettiRainObject);
    giftOpenEffects.clear();
    for (Transform* t : _giftOpenObjects)
        if (ParticleEffect* effect = t ? effectOf(t->gameObject()) : nullptr) giftOpenEffects.push_back(effect);
    // Panels the scene does not provide are built here.
    if (!levelUI && !levelFailed && !levelCompleted && !blackScreen) HUDScreens::Build(*this);
    // Looked up last, since the build step may only just have set blackScreen.
    _blackImage = blackScreen ? blackScreen->GetComponent<Image>() : nullptr;
}

void HUD::OnDestroy() {
    // A newer HUD may already have taken Instance; an older one destroyed after that must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void HUD::SetActive(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// True means only that a flow was there to take the moment, not that it showed anything. Callers
// with a panel of their own use false as the cue to show it. Until Start has run there is no flow,
// so the answer is false.
bool HUD::Tell(LevelFlow::Moment moment, int coinsCollected) {
    if (_flow) {
        _flow->OnLevelMoment(moment, coinsCollected);
        return true;
    }
    Log::Error("HUD: no level flow in the loaded scenes to take \"{}\"", LevelFlow::Name(moment));
    return false;
}

// The home object is switched only when no flow took the moment; with a flow, what to show is left
// to it.
void HUD::ShowHome(bool show) {
    using Moment = LevelFlow::Moment;
    if (!Tell(show ? Moment::LevelWaiting : Moment::LevelPlaying)) SetActive(home, show);
}

void HUD::HideLevelCompleted() { SetActive(levelCompleted, false); }

void HUD::Start() {
    // Must come before OnGameStarted, which already tells the flow its first moment.
    _flow = GameObject::FindObjectOfType<LevelFlow>(true);
    OnGameStarted();
}

void HUD::OnGameStarted() {
    SetActive(touchInput, true);
    // The HUD's own panels are put away before GameStarted is told, so nothing the flow opens in
    // response is hidden again by these lines.
    HideLevelCompleted();
    SetActive(home, false);
    SetActive(loading, false);
    if (levelFailed) levelFailed->Hide();
    Tell(LevelFlow::Moment::GameStarted);
    ShowKeys(UserProgress::Instance().KeysCount());
    // Sends AppResumed too, so a fresh start goes through the same moment as a return from the
    // background.
    OnApplicationPause(false);
}

void HUD::OnApplicationPause(bool paused) {
    if (!paused) Tell(LevelFlow::Moment::AppResumed);
}

void HUD::ShowRateUs() { Tell(LevelFlow::Moment::RatingPromptDue); }

void HUD::OnCoveredPress() { Tell(LevelFlow::Moment::CoveredPress); }

void HUD::Update() {
    // Keyboard stand-ins for the on-screen controls: R restart, N next level, K skip, C collision mode.
    Game* game = Game::Instance;
    // Keys are ignored while a level loads. In the chain below at most one acts per frame, with R
    // first.
    if (!game || game->CurrentState == GameState::LevelIsLoading) return;
    if (Input::GetKeyDown(KeyCode::R)) game->OnRestart();
    else if (Input::GetKeyDown(KeyCode::N)) game->OnNext();
    else if (Input::GetKeyDown(KeyCode::K) && levelUI) levelUI->OnSkipLevel();
    else if (Input::GetKeyDown(KeyCode::C) && levelUI) levelUI->OnToggleCollissions();
}

void HUD::OnNextLevelStartLoading() {
    if (!Tell(LevelFlow::Moment::LevelLoading)) SetActive(home, true);
    if (levelUI) levelUI->Hide();
    HideLevelCompleted();
}

void HUD::OnLevelIsWaiting() {
    ShowHome(true);
    if (levelUI) levelUI->Hide();
    if (levelFailed) levelFailed->Hide();
}

void HUD::OnLevelStartPlaying() {
    ShowHome(false);
    if (levelFailed) levelFailed->Hide();
    if (levelUI) levelUI->Show();
}

// The flow is not told of a failure; the HUD's own panel handles it.
void HUD::OnLevelFailed() {
    if (levelFailed) levelFailed->Show();
}

// This is the same panel that OnLevelFailed shows, so hiding the hint also hides a failure on
// display.
void HUD::ShowRestartHint(bool show) {
    if (!levelFailed) return;
    if (show) levelFailed->Show();
    else levelFailed->Hide();
}

void HUD::OnLevelCompleted(int coinsCollected) {
    // The restart hint can still be up when the level is won.
    if (levelFailed) levelFailed->Hide();
    if (levelUI) levelUI->Hide();
    if (!Tell(LevelFlow::Moment::LevelCompleted, coinsCollected)) SetActive(levelCompleted, true);
}

void HUD::OnBeginCompleteLevelAnimation(int) {
    if (levelUI) levelUI->OnBeginCompleteLevelAnimation();
}

void HUD::PlayConfetti() {
    if (!confetiEffect) return;
    // Centred on the world origin in x and y; z is kept so the effect stays at its depth among the
    // sprites.
    confetiEffect->transform()->SetPosition({0, 0, confetiEffect->transform()->position().z});
    confetiEffect->Play();
}

void HUD::PlayConfettiRain() {
    if (confetiRainEffect) confetiRainEffect->Play();
}

void HUD::PlayCoinsEffect(Vec2 screen) {
    if (!coinsEffect) return;
    PlaceAt(*coinsEffect, screen);
    // Each landing adds its burst: coins landing in quick succession keep the sparks coming.
    coinsEffect->Emit(coinsEffect->burstCount);
}

void HUD::PlayGiftOpenEffects(Vec2 screen) {
    for (ParticleEffect* effect : giftOpenEffects) {
        PlaceAt(*effect, screen);
        effect->Play();
    }
}

void HUD::StopConfetti() {
    // Coin and gift sparks are left out and finish by themselves.
    for (ParticleEffect* effect : {confetiEffect, confetiRainEffect})
        if (effect) effect->Stop();
}

void HUD::PlaceAt(ParticleEffect& effect, Vec2 screen) {
    // A RectTransform marks an interface element, which is placed in its parent's space and not in
    // the world.
    if (auto* rect = effect.GetComponent<RectTransform>()) {
        auto* parent = rect->transform()->parent() ? rect->transform()->parent()->gameObject()->GetComponent<RectTransform>() : nullptr;
        Vec2 local;
        // Without a parent rectangle, or when the point cannot be mapped into it, the effect stays
        // where it was; the callers still play it there.
        if (!parent || !parent->ScreenPointToLocal(screen, local)) return;
        // With both anchors at the middle, the anchored position counts from the parent's centre.
        // For a parent 400 wide with pivot x 0, the centre is at local x 200, and adding (0 - 0.5)
        // * 400 = -200 gives 0.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The parent's own space is about its pivot; an anchored position is about its centre.
        rect->SetAnchoredPosition(local + Vec2{(parent->pivot().x - 0.5f) * parent->rect().width,
                                               (parent->pivot().y - 0.5f) * parent->rect().height});
        return;
    }
    if (Camera* camera = Camera::main()) {
        const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        effect.transform()->SetPosition({world.x, world.y, effect.transform()->position().z});
    }
}

float HUD::blackScreenAlpha() const { return _blackImage ? _blackImage->color.a : 0; }

// With no image the routine finishes without waiting out the duration.
Routine HUD::FadeBlackScreen(float alpha, float duration) {
    if (_blackImage) co_await Utils::FadeTo(_blackImage, alpha, duration);
}

Routine HUD::ShowBlackScreen(float duration) {
    // Switched on before the fade, as an inactive object would not show it.
    SetActive(blackScreen, true);
    // It takes the pointer while a level goes and comes.
    if (_blackImage) _blackImage->raycastTarget = true;
    co_await FadeBlackScreen(1, duration);
}

Routine HUD::HideBlackScreen(float duration) {
    // The level under the fade is on screen and takes strokes at once.
    if (_blackImage) _blackImage->raycastTarget = false;
    co_await FadeBlackScreen(0, duration);
    // Only after the fade has run, or the screen would vanish at once.
    SetActive(blackScreen, false);
}

Vec3 HUD::KeySlotWorldPosition(int slot) const {
    // An unknown slot yields the world origin, so a caller that needs a real target has to check
    // KeySlotCount first.
    if (slot < 0 || slot >= KeySlotCount()) return {0, 0, 0};
    return keySlots[slot]->position();
}

void HUD::FillKeySlot(int slot) {
    if (slot < 0 || slot >= KeySlotCount()) return;
    if (auto* r = keySlots[slot]->gameObject()->GetComponent<SpriteRenderer>()) r->color = kFilledSlot;
}

// Sets both colours, so it can also empty slots. With three slots, a count of 2 fills slots 0 and
// 1 and dims slot 2; a count above the slots fills them all, and 0 or less dims them all.
void HUD::ShowKeys(int count) {
    for (int i = 0; i < KeySlotCount(); ++i)
        if (auto* r = keySlots[i]->gameObject()->GetComponent<SpriteRenderer>()) r->color = i < count ? kFilledSlot : kEmptySlot;
}
