#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Image;
class Text;

/// The coin counter of the top bar and the coin fly-in, the one place where coins are credited: the
/// coins fly from where they were won to the counter, and each adds its share to the balance as it lands.
/// Children: "CoinsIcon" (Image), "CoinsCount" (Text), "FlyingCoin" (Image, the hidden template).
class TopCoins : public ComponentOf<TopCoins> {
public:
    static inline TopCoins* Instance = nullptr;

    Text* coinsCount = nullptr;
    Image* coinsIcon = nullptr;
    Image* flyingCoinTemplate = nullptr;

    /// Credits `coins` with the fly-in from `fromScreen` (pixels), the coins scattered within `radius`
    /// canvas units and popping to `startScale`. `done` runs once, after the last coin landed and the
    /// store was saved. A fly-in of 0 coins or fewer shows nothing, credits nothing and never runs `done`.
    void ShowGetCoinsAnimation(Vec2 fromScreen, float radius, int coins, float startScale,
                               std::function<void()> done = nullptr);
    /// True when no coin is flying.
    bool IsCoinsEffectIsFinished() const;
    /// Stops every running fly-in: the coins still in the air vanish and what they carried is credited at
    /// once and saved, so nothing owed is lost and nothing is credited twice. Their completion actions do
    /// not run: whoever stops the fly-ins has moved the game on.
    void FinishFlyIns();
    void Show();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Fly-ins still running.
    int runningFlyIns() const { return (int)_flyIns.size(); }

private:
    struct FlyIn;
    void Bind();
    void SpawnCoin(std::shared_ptr<FlyIn> flyIn, Vec2 from, float radius, float startScale);
    void Land(GameObject* coin, const std::shared_ptr<FlyIn>& flyIn);

    WidgetsBound _bound;
    std::vector<std::shared_ptr<FlyIn>> _flyIns;
    int _childrenCountWithoutCoinsEffect = 0;
    int _lastShownCoinsCount = -1;
};
