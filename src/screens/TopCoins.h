#pragma once
#include <functional>
#include <memory>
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
    void Show();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct FlyIn;
    void Bind();
    void SpawnCoin(std::shared_ptr<FlyIn> flyIn, Vec2 from, float radius, float startScale);
    void Land(GameObject* coin, const std::shared_ptr<FlyIn>& flyIn);

    WidgetsBound _bound;
    int _childrenCountWithoutCoinsEffect = 0;
    int _lastShownCoinsCount = -1;
};
