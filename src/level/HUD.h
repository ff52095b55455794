#pragma once
#include <vector>
#include "common/ExecutionOrder.h"
#include "level/LevelFlow.h"
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"

class GameObject;
class LevelFailed;
class LevelUI;
class ParticleEffect;
class Image;

/// The hub of the in-level interface: switches the panels when the game state changes, fades the black
/// screen around level loads, holds the key slots items fly to, and lays the screen out for tall phones.
class HUD : public ComponentOf<HUD> {
public:
    /// How a screen of this size is laid out.
    struct ScreenLayout {
        bool tall = false;          ///< height / width > 1.8
        float canvasMatch = 1;      ///< canvas scaler: 0 matches width, 1 height
        float cameraSize = 284;     ///< the main camera's orthographic size
        Vec2 moveDownOffset{0, 0};  ///< top-right offset given to the rectangles that make room for a notch
    };
    static ScreenLayout LayoutForScreen(int width, int height);

    static inline HUD* Instance = nullptr;
    bool IsLikeIPnoneX = false;
    ScreenLayout layout;

    GameObject* touchInput = nullptr;
    GameObject* home = nullptr;
    GameObject* levelCompleted = nullptr;
    LevelFailed* levelFailed = nullptr;
    LevelUI* levelUI = nullptr;
    GameObject* loading = nullptr;
    /// Full-screen image faded over level loads.
    GameObject* blackScreen = nullptr;
    ParticleEffect* confetiEffect = nullptr;
    /// Gold sparks bursting into the coin counter as each banked coin lands.
    ParticleEffect* coinsEffect = nullptr;
    /// Confetti raining from the top of the screen on a level won with every item collected.
    ParticleEffect* confetiRainEffect = nullptr;
    /// Sparks thrown out of a gift as it opens, all played at once.
    std::vector<ParticleEffect*> giftOpenEffects;
    /// The key slots of the top bar, in order.
    std::vector<Transform*> keySlots;

    /// The flow around the levels, found in the loaded scenes when the HUD starts; null without one (each
    /// moment it misses is then logged as an error, and the HUD's own small panels stand in).
    LevelFlow* flow() const { return _flow; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::UI; }
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

    void OnGameStarted();
    void OnApplicationPause(bool paused) override;
    /// The rating prompt, through the flow.
    void ShowRateUs();
    /// The player pressed the level while a screen covers it; the flow decides whether that uncovers it.
    void OnCoveredPress();
    void OnNextLevelStartLoading();
    void OnLevelIsWaiting();
    void OnLevelStartPlaying();
    void OnLevelFailed();
    /// The restart control as a hint while the level is still played (nothing is lost).
    void ShowRestartHint(bool show);
    void OnLevelCompleted(int coinsCollected);
    void OnBeginCompleteLevelAnimation(int coinsCollected);
    /// Routines the caller awaits: the black screen's alpha to 1 (or 0, then hidden) over `duration` s.
    Routine ShowBlackScreen(float duration);
    Routine HideBlackScreen(float duration);
    void PlayConfetti();
    void PlayConfettiRain();
    /// At a screen point (pixels): the coin counter, the gift.
    void PlayCoinsEffect(Vec2 screen);
    void PlayGiftOpenEffects(Vec2 screen);
    /// The level's celebrations stop emitting (what is in the air finishes its fall).
    void StopConfetti();

    int KeySlotCount() const { return (int)keySlots.size(); }
    Vec3 KeySlotWorldPosition(int slot) const;
    /// A key arrived: the slot shows it.
    void FillKeySlot(int slot);
    /// Slots show the keys held.
    void ShowKeys(int count);

    float blackScreenAlpha() const;

private:
    Routine FadeBlackScreen(float alpha, float duration);
    static void SetActive(GameObject* o, bool active);
    /// Moves an effect over a screen point: inside its canvas when it is an interface element, else to
    /// the world point the main camera shows there.
    static void PlaceAt(ParticleEffect& effect, Vec2 screen);
    void ShowHome(bool show);
    void HideLevelCompleted();
    /// Hands `moment` to the flow; false (logged as an error) when there is none.
    bool Tell(LevelFlow::Moment moment, int coinsCollected = 0);

    Image* _blackImage = nullptr;
    GameObject* _failedObject = nullptr;
    GameObject* _uiObject = nullptr;
    GameObject* _confettiObject = nullptr;
    GameObject* _coinsObject = nullptr;
    GameObject* _confettiRainObject = nullptr;
    std::vector<Transform*> _giftOpenObjects;
    LevelFlow* _flow = nullptr;
};
