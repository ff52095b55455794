/*
 * Takes a level from loading to its outcome: LoadLevelRoutine swaps the level scene,
 * OnAfterNewLevelLoaded gathers its objects and enters LevelIsWaiting, BeginPlay starts play, and
 * Update then tests for a win before a loss. ChangeGameState tells the listeners first, then the
 * HUD and the kit, and last lets UpdateHold freeze or release the scene. The liquid reports its
 * contacts as a start, hits and an end, which are passed on to the registered items. The level
 * lists and the collider registry hold raw pointers, so ForgetObject must drop an object's entries
 * when it is destroyed.
 */
#include "level/Game.h"
#include <chrono>
#include <cmath>
#include "drawing/DrawColliderManager.h"
#include "fluid/Fluid.h"
#include "fluid/PointEmitter.h"
#include "level/Fly.h"
#include "level/HUD.h"
#include "level/LevelItems.h"
#include "level/Haptic.h"
#include "level/HiddenCoin.h"
#include "level/ISpecialFluidCollider.h"
#include "level/LevelCoins.h"
#include "level/LevelManager.h"
#include "level/LevelObject.h"
#include "level/LevelUI.h"
#include "level/Star.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/tween/Tween.h"
#include "progression/Skin.h"
#include "progression/SkinsManager.h"
#include "publisher/OrvexApp.h"
#include "publisher/PrivacyConsent.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSkinApplier.h"
#include "rendering/FluidSpritesRenderer.h"
#include "sound/SoundEvents.h"

bool Game::IsCompleted(int collected, int total) {
    // Without flies the division below would be 0 / 0.
    if (total == 0) return false;
    const float percent = (float)collected * 100.0f / (float)total;
    // nearbyint under the default rounding mode rounds half to even.
    return (int)std::nearbyint(percent) > kCompletePercent;
}

void Game::ReadFields(FieldReader& f) {
    // These are whole objects; Awake looks up the components on them. A reference added here needs
    // its line in RemapReferences too.
    f.ReadRef("fluid", _fluidObject);
    f.ReadRef("drawColliderManager", _drawingObject);
    f.ReadRef("haptic", _hapticObject);
    f.ReadRef("FluidQuad", _fluidQuadObject);
    f.ReadRef("FluidSpritesRenderer", _fluidSpritesObject);
}

void Game::RemapReferences(const CloneMap& map) {
    Remap(_fluidObject, map);
    Remap(_drawingObject, map);
    Remap(_hapticObject, map);
    Remap(_fluidQuadObject, map);
    Remap(_fluidSpritesObject, map);
}

void Game::Awake() {
    // Windowed play varies from run to run; headless runs keep their given seed (replays).
    if (App::Instance().window() && !App::Instance().options().headless) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        // Only the milliseconds within the current second are kept, so the seed lies between 0 and
        // 999.
        Random::InitState((uint32_t)(ms.count() % 1000));
    }
    Tween::Init(Tween::kDefaultCapacity);
    Instance = this;
    IFluidController::SetInstance(this);
    // An item destroyed during a level (or with its level) must leave the registry before the next pass.
    GameObject::AddDestroyListener([](GameObject* o) {
        if (Instance) Instance->ForgetObject(o);
    });
    // Each of these five stays null when the scene names no object, which is why their users test
    // before calling.
    fluid = _fluidObject ? _fluidObject->GetComponent<Fluid>() : nullptr;
    drawColliderManager = _drawingObject ? _drawingObject->GetComponent<DrawColliderManager>() : nullptr;
    haptic = _hapticObject ? _hapticObject->GetComponent<Haptic>() : nullptr;
    fluidQuad = _fluidQuadObject ? _fluidQuadObject->GetComponent<FluidQuad>() : nullptr;
    fluidSpritesRenderer = _fluidSpritesObject ? _fluidSpritesObject->GetComponent<FluidSpritesRenderer>() : nullptr;
    // Unlocks, counts and the current skin come from the saved progress before anything shows a skin. The
    // unlocked build opens levels only, never skins: docs/settings.md says why.
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    SkinsManager::Instance().OnStart(config.RewardedSkinCounts(), config.use_daily_skins > 0, false);
    // Before the first level reports to the kit: the player's data-protection choice, when made.
    PrivacyConsent::PassStored();
    Time::targetFrameRate = 60;
}

void Game::OnDestroy() {
    // A controller that is not the current one must not clear the current one's registration.
    if (Instance != this) return;
    // The hold is kept by SceneWorld, not by this object, and would outlast it if it were not
    // released here.
    SceneWorld::HoldBelow(SceneWorld::kHoldNothing);
    Instance = nullptr;
    IFluidController::SetInstance(nullptr);
}

void Game::Start() {
    MainCamera = Camera::main();
    if (const Skin* skin = SkinsManager::Instance().CurrentSkin()) ApplySkin(*skin);
    // This path bypasses LoadLevelRoutine, and with it the fade and the seeding of the simulation,
    // so it runs the after-load step itself.
    if (SceneManager::sceneCount() > 1) {
        // A level scene opened together with the main scene while authoring.
        CurrentLevelInfo = LevelManager::Instance().CreateLevelInfoForEditorLevel(SceneManager::GetSceneAt(1)->name());
        OnAfterNewLevelLoaded();
        return;
    }
    if (!StartLevel.empty()) {
        LoadLevel(StartLevel);
        return;
    }
    LoadLevel(LevelManager::Instance().GetNextLevelToPlay());
}

void Game::ApplySkin(const Skin& skin) { FluidSkinApplier::ApplySkin(skin, fluidQuad, fluidSpritesRenderer); }
void Game::ModifySkinIfNeeded(const Skin& skin) { FluidSkinApplier::ModifySkinIfNeeded(skin, fluidSpritesRenderer); }

int Game::SubscribeGameStateChanged(StateListener listener) {
    _stateListeners.emplace_back(_nextListenerId, std::move(listener));
    // The id stored with the listener is the one returned, and the counter only moves up: the
    // first subscriber gets 1, the next 2.
    return _nextListenerId++;
}

void Game::UnsubscribeGameStateChanged(int id) {
    std::erase_if(_stateListeners, [id](const auto& l) { return l.first == id; });
}

void Game::ChangeGameState(GameState newState, bool force, bool) {
    // The loader needs force: CurrentState starts as LevelIsLoading, so the first load would
    // otherwise notify nobody.
    if (!force && newState == CurrentState) return;
    // Set before the listeners run, so that one reading CurrentState already sees the new state.
    CurrentState = newState;
    // A listener may unsubscribe itself; call a copy.
    auto listeners = _stateListeners;
    for (auto& [id, listener] : listeners) listener(this, newState);
    HUD* hud = HUD::Instance;
    switch (newState) {
    case GameState::LevelIsLoading:
        if (hud) hud->OnNextLevelStartLoading();
        break;
    case GameState::LevelIsWaiting:
        // levelFrame counts from this frame, so the held frames of the previous level are cleared
        // with it.
        _waitingSinceFrame = Time::frameCount;
        _heldFrames = 0;
        _restartHint = false;
        if (hud) hud->OnLevelIsWaiting();
        break;
    case GameState::LevelIsPlaying:
        if (hud) hud->OnLevelStartPlaying();
        break;
    case GameState::LevelCompleted:
        if (!_outcomeReported) OrvexApp::Kit().LevelCompleted(CurrentLevelInfo.numberInGame, 0);
        _outcomeReported = true;
        LevelManager::Instance().LevelCompleted(CurrentLevelInfo);
        StartRoutine(CompleteLevelAnimation(LevelCoins::Earned(*this)));
        if (hud && hud->levelUI) hud->levelUI->OnBeginCompleteLevelAnimation();
        SoundEvents::Instance().Play(SoundEvent::LevelCompleted);
        break;
    case GameState::LevelFailed:
        ReportAttemptFailed();
        if (hud) hud->OnLevelFailed();
        SoundEvents::Instance().Play(SoundEvent::LevelFailed);
        break;
    }
    UpdateHold();
}

void Game::SetCovered(bool covered) {
    _covered = covered;
    UpdateHold();
}

// The hold follows from the state and the cover alone. Loading and completed levels are not held
// even when covered. A level that goes from waiting to playing under a cover stays in one unbroken
// hold, because the early return leaves its start untouched.
void Game::UpdateHold() {
    const bool played = CurrentState == GameState::LevelIsPlaying || CurrentState == GameState::LevelFailed;
    const bool hold = CurrentState == GameState::LevelIsWaiting || (_covered && played);
    if (hold == held()) return;
    if (hold) {
        _heldSinceFrame = Time::frameCount;
        _heldSinceTime = Time::time;
        SceneWorld::HoldBelow(ExecutionOrder::GameController);
        return;
    }
    // The level's clocks skip the time it stood still, so no rule counts a menu's time as play.
    const float span = Time::time - _heldSinceTime;
    // With the last pour at 10 and a hold from 12 to 20, the span of 8 moves the pour to 18: on
    // release it is 2 seconds old, just as when the hold began.
    LastEmitTime += span;
    LastFlyCollectTime += span;
    if (drawColliderManager) drawColliderManager->LastDrawTime += span;
    _heldFrames += Time::frameCount - _heldSinceFrame;
    // held() reads this field, so -1 is what marks the level as running again.
    _heldSinceFrame = -1;
    SceneWorld::HoldBelow(SceneWorld::kHoldNothing);
}

void Game::BeginPlay() {
    // In other states a press changes nothing, so a lost or completed level cannot be put back
    // into play this way.
    if (CurrentState == GameState::LevelIsWaiting) ChangeGameState(GameState::LevelIsPlaying);
}

void Game::ReportAttemptFailed() {
    // A restart after a loss or a win reaches this point with the outcome already told and adds no
    // second report.
    if (_outcomeReported) return;
    _outcomeReported = true;
    OrvexApp::Kit().LevelFailed(CurrentLevelInfo.numberInGame, 0);
}

void Game::Update() {
    if (EditorMode) EditorKeys();
    if (held() || CurrentState != GameState::LevelIsPlaying) return;
    CheckLevelCompleted();
    // The state is read again because the check above may just have completed the level; a frame
    // that meets both rules counts as a win.
    if (CurrentState == GameState::LevelIsPlaying) CheckLevelFailed();
}

void Game::EditorKeys() {
    if (fluid) {
        // The strength is kept and only the direction turns: gravity (3, 4) has length 5, so Left
        // makes it (-5, 0).
        const float g = std::hypot(fluid->simulationPars.gravity.x, fluid->simulationPars.gravity.y);
        auto turn = [&](float x, float y) { fluid->simulationPars.gravity = FluidVec2{x * g, y * g}; };
        if (Input::GetKeyDown(KeyCode::Left)) turn(-1, 0);
        if (Input::GetKeyDown(KeyCode::Right)) turn(1, 0);
        if (Input::GetKeyDown(KeyCode::Up)) turn(0, 1);
        if (Input::GetKeyDown(KeyCode::Down)) turn(0, -1);
    }
    // Unlike OnRestart, this reports no failed attempt and shows no advert.
    if (Input::GetKeyDown(KeyCode::Space)) LoadLevel(CurrentLevelInfo);
}

void Game::CheckLevelCompleted() {
    const int n = (int)flies.size();
    if (n == 0) return;
    int collected = 0;
    for (Fly* fly : flies) collected += fly->Collected ? 1 : 0;
    if (!IsCompleted(collected, n)) return;
    if (HUD::Instance) {
        HUD::Instance->PlayConfetti();
        if (LevelItems::AllCollected()) HUD::Instance->PlayConfettiRain();
    }
    ChangeGameState(GameState::LevelCompleted);
}

void Game::CheckLevelFailed() {
    const float t = Time::time;
    if (TapsSpentAndLiquidSettled()) {
        ChangeGameState(GameState::LevelFailed);
        return;
    }
    const float lastDraw = drawColliderManager ? drawColliderManager->LastDrawTime : 0;
    // Both clocks must run out: a stroke at 10 and a burst at 14 bring the hint just after 21. It
    // is worked out anew each frame, so a new stroke or burst hides it again.
    ShowRestartHint(t - lastDraw > kIdleSeconds && t - LastFlyCollectTime > kIdleSeconds);
}

void Game::ShowRestartHint(bool show) {
    // The HUD is told only when the value changes, not on every frame.
    if (show == _restartHint) return;
    _restartHint = show;
    if (HUD* hud = HUD::Instance) hud->ShowRestartHint(show);
}

bool Game::TapsSpentAndLiquidSettled() const {
    // Without a fluid the result is false, so such a level is never lost by this rule.
    return Time::time - LastEmitTime > kEmitStoppedSeconds && fluid &&
           fluid->GetCumulativeMovementDistance() < kStillDistance;
}

Routine Game::CompleteLevelAnimation(int coinsCollected) {
    if (!LoadedLevel) co_await NextFrame();
    if (HUD::Instance) HUD::Instance->OnLevelCompleted(coinsCollected);
}

void Game::LoadLevel(const LevelInfo& level) {
    // A newer request replaces a load still under way, so two routines never swap scenes at once.
    StopRoutine(_loadRoutine);
    _loadRoutine = StartRoutine(LoadLevelRoutine(level));
}

void Game::LoadLevel(const std::string& name) { LoadLevel(LevelManager::Instance().GetLevelInfo(name, -1)); }

// The level is taken by value: the routine outlives its caller across the waits, and it assigns
// CurrentLevelInfo, which OnRestart passes in.
Routine Game::LoadLevelRoutine(LevelInfo level) {
    if (HUD::Instance) co_await HUD::Instance->ShowBlackScreen(kFadeInSeconds);
    for (int attempt = 0;; ++attempt) {
        // Cleared before the state change below, so the old level's subscribers do not hear the
        // next one start loading.
        _stateListeners.clear();
        _specialColliders.clear();
        CurrentLevelInfo = level;
        ChangeGameState(GameState::LevelIsLoading, true);
        OnBeforeNewLevelLoading();
        if (LoadedLevel) {
            // Unloading can take several frames; the old level is switched off meanwhile.
            LoadedLevel->gameObject()->SetActive(false);
            LoadedLevel = nullptr;
        }
        // Scenes go from the last one down until only the main scene, at index 0, is left.
        while (SceneManager::sceneCount() > 1)
            co_await SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(SceneManager::sceneCount() - 1)->name());
        Log::Info("level: {}", level.name);
        // Before the level's objects draw their first numbers: the level plays the same whatever came before.
        Random::SeedSimulation(level.name);
        AsyncOperation load = SceneManager::LoadSceneAsync(level.name, LoadSceneMode::Additive);
        co_await load;
        ++_loadsFinished;
        if (load.error().empty()) break;
        // A broken level must not leave the player in front of a black screen: go on with the next one.
        _lastLoadError = load.error();
        // Marked before the next level is asked for below, so that choice is made with this one
        // already known to be broken.
        LevelManager::Instance().MarkUnavailable(level.name);
        // Bounds the retries: with 3 levels the attempts are 0, 1 and 2, and the third failure
        // ends the loop.
        if (attempt + 1 >= LevelManager::GetTotalLevelsCount()) {
            Log::Error("level: no level of the catalogue can be loaded; the last error: {}", _lastLoadError);
            co_return;
        }
        level = LevelManager::Instance().GetNextLevelToPlay();
    }
    // The level is set up and already waiting before the black screen starts to fade.
    OnAfterNewLevelLoaded();
    if (HUD::Instance) co_await HUD::Instance->HideBlackScreen(kFadeOutSeconds);
}

void Game::OnAfterNewLevelLoaded() {
    LoadedLevel = GameObject::FindObjectOfType<LevelObject>();
    if (drawColliderManager) drawColliderManager->OnAfterLevelLoaded();
    if (CurrentLevelInfo.CoinsLevel) CurrentLevelInfo.QuestLevel = false;
    // These searches cover the open scenes, so the old level must be unloaded by now or its
    // objects would be listed as well.
    flies = GameObject::FindObjectsOfType<Fly>();
    coins = GameObject::FindObjectsOfType<Star>();
    hiddenCoins = GameObject::FindObjectsOfType<HiddenCoin>();
    emitters = GameObject::FindObjectsOfType<PointEmitter>();
    InitSpecialColliders();
    if (const Skin* skin = SkinsManager::Instance().CurrentSkin()) ModifySkinIfNeeded(*skin);
    LevelSizeInScreenSpace = {0, 0};
    if (LoadedLevel && MainCamera)
        if (auto* sprite = LoadedLevel->GetComponent<SpriteRenderer>(); sprite && sprite->sprite) {
            const Vec2 size = sprite->sprite->size();
            const Vec3 centre = LoadedLevel->transform()->position();
            const Vec3 scale = LoadedLevel->transform()->lossyScale();
            // Half the scaled size goes to each side of the centre: a 10 × 6 sprite at scale 2 has
            // its corners 10 and 6 units away.
            const Vec3 lo = MainCamera->WorldToScreenPoint(centre - Vec3{size.x * scale.x, size.y * scale.y, 0} / 2);
            const Vec3 hi = MainCamera->WorldToScreenPoint(centre + Vec3{size.x * scale.x, size.y * scale.y, 0} / 2);
            LevelSizeInScreenSpace = {hi.x - lo.x, hi.y - lo.y};
        }
    // The failure clocks start with the level, not with the previous one.
    LastEmitTime = LastFlyCollectTime = Time::time;
    // Opens a new attempt, which may again report one outcome.
    _outcomeReported = false;
    ChangeGameState(GameState::LevelIsWaiting, true);
    OrvexApp::Kit().LevelStarted(CurrentLevelInfo.numberInGame);
}

int Game::levelFrame() const {
    if (_waitingSinceFrame < 0) return -1;
    // Waiting since frame 100 and released at 130, the level is at 150 - 100 - 30 = 20 on frame
    // 150. During a hold the count stands at the frame where the hold began.
    return (held() ? _heldSinceFrame : Time::frameCount) - _waitingSinceFrame - _heldFrames;
}

void Game::LoadNextLevel() {
    PublisherKit& kit = OrvexApp::Kit();
    // The kit is asked for a rating prompt only from the configured level on, and when it grants
    // one, no advert is shown.
    if (CurrentLevelInfo.numberInGame >= OrvexApp::GameConfig().rateus_popup_level && kit.CustomRatingPromptRequest()) {
        Tween::DelayedCall(1.0f, [] {
            if (HUD::Instance) HUD::Instance->ShowRateUs();
        });
    } else {
        kit.ShowInterstitial(OrvexApp::AD_INTERSTITIAL);
    }
    LoadLevel(LevelManager::Instance().GetNextLevelToPlay());
}

void Game::OnRestart() {
    ReportAttemptFailed();
    OrvexApp::Kit().ShowInterstitial(OrvexApp::AD_INTERSTITIAL);
    LoadLevel(CurrentLevelInfo);
}

void Game::OnNext() { SkipLevelWithoutAd(); }

void Game::SkipLevelWithoutAd() {
    if (!UnlockedBuild) return;
    LevelManager::Instance().LevelSkipped(CurrentLevelInfo);
    LoadNextLevel();
}

void Game::StartEmit() {
    for (PointEmitter* e : emitters) e->StartEmit();
}

void Game::StopEmit() {
    for (PointEmitter* e : emitters) e->StopEmit();
}

void Game::OnBeforeNewLevelLoading() {
    if (!fluid) return;
    // The fluid stays the same from level to level, so the old particles and springs would carry
    // over if they were not dropped here.
    fluid->particlesCount = 0;
    fluid->springsCount = 0;
}

void Game::InitSpecialColliders() {
    _specialColliders.clear();
    _allLayersMask = 0;
    SpecialCollidersOncePerStepLayersMask = 0;
    for (ISpecialFluidCollider* item : GameObject::FindObjectsOfType<ISpecialFluidCollider>(true)) {
        auto* component = dynamic_cast<Component*>(item);
        // An item is registered with this one collider only; contacts with others it may have do
        // not reach it.
        Collider2D* collider = component->GetComponent<Collider2D>();
        if (!collider) {
            Log::Warning("level {}: item {} has no collider and cannot touch the liquid", CurrentLevelInfo.name,
                         component->gameObject()->name);
            continue;
        }
        AddSpecialCollider(collider, item);
        // Layer 9 gives bit 512. Items on one layer share a bit, so a single once-per-step item
        // marks its whole layer.
        const int bit = 1 << component->gameObject()->layer;
        _allLayersMask |= bit;
        if (item->CheckCollisionsOnlyOncePerStep()) SpecialCollidersOncePerStepLayersMask |= bit;
    }
}

void Game::ForgetObject(const GameObject* object) {
    // Entries are matched through the stored components, so these must still be readable when the
    // destroy listener calls.
    std::erase_if(_specialColliders, [object](const auto& entry) { return entry.first->gameObject() == object; });
    auto on = [object](const Component* c) { return c->gameObject() == object; };
    // A destroyed fly leaves both the count and the total: with 5 flies and one destroyed, the
    // other 4 decide the win.
    std::erase_if(flies, on);
    std::erase_if(coins, on);
    std::erase_if(hiddenCoins, on);
    std::erase_if(emitters, on);
}

void Game::AddSpecialCollider(Collider2D* collider, ISpecialFluidCollider* item) {
    // A trigger reports the contact without standing in the way as a solid body.
    collider->SetIsTrigger(true);
    // Each collider maps to one item; registering it again replaces the earlier one.
    _specialColliders[collider] = item;
}

void Game::OnStartSpecialCollissions() {
    // A lost level stays lost: the liquid may settle, but it reaches nothing more.
    if (CurrentState == GameState::LevelFailed) return;
    // Untouched items get the call too, so counts from the previous pass are reset everywhere.
    for (auto& [collider, item] : _specialColliders) item->OnStartSpecialCollisions();
}

void Game::OnSpecialCollission(int particleIdx, Collider2D* hit) {
    if (CurrentState == GameState::LevelFailed) return;
    // A collider that is not registered, such as another one on an item's layer, is ignored.
    if (auto it = _specialColliders.find(hit); it != _specialColliders.end()) it->second->OnCollideWithParticle(particleIdx, hit);
}

void Game::OnEndSpecialCollissions() {
    if (CurrentState == GameState::LevelFailed) return;
    // ForgetObject erases from this map, so it must not run while the loop is walking it.
    for (auto& [collider, item] : _specialColliders) item->OnEndSpecialCollisions();
}
