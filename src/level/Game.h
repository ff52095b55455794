#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "fluid/IFluidController.h"
#include "common/ExecutionOrder.h"
#include "level/GameState.h"
#include "level/LevelInfo.h"
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"

class Camera;
class Collider2D;
class DrawColliderManager;
class Fluid;
class FluidQuad;
class FluidSpritesRenderer;
class Fly;
class GameObject;
class Haptic;
class HiddenCoin;
class ISpecialFluidCollider;
class LevelObject;
class PointEmitter;
class Star;
struct Skin;

/// The controller of play: loads levels as additional scenes behind a black fade, runs the level state
/// machine, judges every frame whether the level is won or lost, routes the liquid's trigger contacts to
/// the items, and asks for adverts between levels. One lives in the main scene for the whole run.
class Game : public ComponentOf<Game>, public IFluidController {
public:
    using StateListener = std::function<void(Game* sender, GameState state)>;

    static inline Game* Instance = nullptr;
    /// Every level is open and the next-level control works (assets/settings.json "game.UnlockedBuild").
    static inline bool UnlockedBuild = true;
    /// Authoring keys (arrows turn gravity, space restarts) and touch filtering off; `--editor` sets it.
    static inline bool EditorMode = false;
    /// When set, the first level played instead of the catalogue's next one (`--level`).
    static inline std::string StartLevel;

    /// Completion needs the rounded share of collected flies above this (percent).
    static constexpr int kCompletePercent = 98;
    /// Lost when the taps stopped this long ago (seconds) and the liquid moved less than kStillDistance:
    /// nothing can reach a fly any more.
    static constexpr float kEmitStoppedSeconds = 2;
    static constexpr float kStillDistance = 10;
    /// After this long (seconds) with neither a stroke nor a burst fly the restart control shows as a
    /// hint; the level goes on and can still be won.
    static constexpr float kIdleSeconds = 7;
    static constexpr float kFadeInSeconds = 0.25f;
    static constexpr float kFadeOutSeconds = 0.5f;

    Fluid* fluid = nullptr;
    LevelObject* LoadedLevel = nullptr;
    std::vector<Fly*> flies;
    std::vector<Star*> coins;
    std::vector<HiddenCoin*> hiddenCoins;
    std::vector<PointEmitter*> emitters;
    int SpecialCollidersOncePerStepLayersMask = 0;
    Haptic* haptic = nullptr;
    FluidQuad* fluidQuad = nullptr;
    FluidSpritesRenderer* fluidSpritesRenderer = nullptr;
    DrawColliderManager* drawColliderManager = nullptr;
    GameState CurrentState = GameState::LevelIsLoading;
    Vec2 LevelSizeInScreenSpace;
    Camera* MainCamera = nullptr;
    float LastFlyCollectTime = 0;
    float LastEmitTime = 0;
    LevelInfo CurrentLevelInfo;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return ExecutionOrder::GameController; }
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

    /// The only way to change CurrentState; an unforced change to the current state does nothing.
    void ChangeGameState(GameState newState, bool force = false, bool useMask = false);
    /// Subscribers live until the next level load clears them. Returns an id for Unsubscribe.
    int SubscribeGameStateChanged(StateListener listener);
    void UnsubscribeGameStateChanged(int id);
    size_t gameStateListenerCount() const { return _stateListeners.size(); }

    void LoadLevel(const LevelInfo& level);
    void LoadLevel(const std::string& name);
    void LoadNextLevel();
    void OnRestart();
    void OnNext();
    void SkipLevelWithoutAd();
    void StartEmit();
    void StopEmit();
    void OnBeforeNewLevelLoading();
    void ApplySkin(const Skin& skin);
    void ModifySkinIfNeeded(const Skin& skin);

    void CheckLevelCompleted();
    void CheckLevelFailed();
    /// The taps have poured nothing for kEmitStoppedSeconds and the liquid has all but stopped: as it stands
    /// the level can no longer change, whatever time is left.
    bool TapsSpentAndLiquidSettled() const;
    /// c × 100 / n in 32-bit float, rounded half to even, above kCompletePercent. False for n = 0.
    static bool IsCompleted(int collected, int total);

    void InitSpecialColliders();
    void AddSpecialCollider(Collider2D* collider, ISpecialFluidCollider* item);
    /// Drops the registry entries and the level lists' entries (flies, coins, taps) of an object that is
    /// going away, so no rule reads it after.
    void ForgetObject(const GameObject* object);
    const std::map<Collider2D*, ISpecialFluidCollider*>& specialColliders() const { return _specialColliders; }

    // What the liquid asks of the controller.
    Fluid* GetFluid() override { return fluid; }
    int SpecialCollidersAllLayersMask() const override { return _allLayersMask; }
    void OnStartSpecialCollissions() override;
    void OnSpecialCollission(int particleIdx, Collider2D* hit) override;
    void OnEndSpecialCollissions() override;
    void SetLastEmitTime(float time) override { LastEmitTime = time; }

    /// Frames the loaded level has run since it entered LevelIsWaiting, held frames left out (replays
    /// count from there, so a stroke lands on the same level state however long a menu covered it); -1 before.
    int levelFrame() const;
    /// Whether a screen, pop-up or advert covers the level; the flow says so every frame.
    void SetCovered(bool covered);
    /// The level stands still: waiting for the first press, or covered while it is played. The liquid,
    /// the taps, the items, the moving parts and the level's clocks stop; the interface goes on.
    bool held() const { return _heldSinceFrame >= 0; }
    /// Play begins as at the first press on the drawing surface (headless runs begin on the first frame).
    void BeginPlay();
    /// Tells the kit this attempt failed, unless its outcome was already told (restart, skip, loss).
    void ReportAttemptFailed();
    /// The restart control shows as a hint (the idle rule); the level is not lost.
    bool restartHintShown() const { return _restartHint; }
    /// The level the last load failed on and why (file, object, field); empty when it loaded.
    const std::string& lastLoadError() const { return _lastLoadError; }
    /// Loads finished since start, failed ones included.
    int loadsFinished() const { return _loadsFinished; }

private:
    Routine LoadLevelRoutine(LevelInfo level);
    Routine CompleteLevelAnimation(int coinsCollected);
    void OnAfterNewLevelLoaded();
    void EditorKeys();
    void UpdateHold();
    void ShowRestartHint(bool show);

    GameObject* _fluidObject = nullptr;
    GameObject* _drawingObject = nullptr;
    GameObject* _hapticObject = nullptr;
    GameObject* _fluidQuadObject = nullptr;
    GameObject* _fluidSpritesObject = nullptr;
    std::map<Collider2D*, ISpecialFluidCollider*> _specialColliders;
    int _allLayersMask = 0;
    std::vector<std::pair<int, StateListener>> _stateListeners;
    int _nextListenerId = 1;
    int _waitingSinceFrame = -1;
    int _heldSinceFrame = -1;
    float _heldSinceTime = 0;
    int _heldFrames = 0;
    bool _covered = false;
    bool _outcomeReported = false;
    bool _restartHint = false;
    std::string _lastLoadError;
    int _loadsFinished = 0;
    RoutineScheduler::Id _loadRoutine = 0;
};
