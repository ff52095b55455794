#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/TweenHandle.h"
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class CellGrid;
class Image;
class ScrollPager;
class SkinItem;
class Text;
struct Skin;

/// Where the player sees every skin and spends coins and adverts on them, on four pages: coins skins (a
/// random one for a rising price), chest skins (won in the chest room), advert skins (an advert moves a
/// random one a step nearer, once an hour, or coins buy one) and daily skins. Tapping an unlocked skin puts
/// it on. A control that cannot act is dimmed and says why when pressed. The free advert's cool-down counts
/// from a time kept in the progress store, so it survives a restart. Screen file: assets/screens/Customize.json.
class CustomizeScreen : public ComponentOf<CustomizeScreen> {
public:
    static inline CustomizeScreen* Instance = nullptr;
    enum Page { CoinsPage = 0, ChestsPage = 1, RewardedPage = 2, DailyPage = 3 };

    ColorF priceColor{1, 0.85f, 0.3f, 1};
    ColorF priceLockedColor{0.6f, 0.6f, 0.6f, 1};
    ColorF buttonTextColor{1, 1, 1, 1};
    ColorF buttonTextLockedColor{0.75f, 0.75f, 0.75f, 1};
    ColorF keyNoColor{1, 1, 1, 0.25f};

    CellGrid* coinsSkinsPage = nullptr;
    CellGrid* chestsSkinsPage = nullptr;
    CellGrid* rewardedSkinsPage = nullptr;
    CellGrid* dailySkinsPage = nullptr;
    Button* buyCoinsSkinBtn = nullptr;
    Button* watchAdSkinButton = nullptr;
    Button* buyRewardedSkinBtn = nullptr;
    Button* playDailyButton = nullptr;
    Text* buyCoinsSkinPrice = nullptr;
    Text* buyRewardedSkinPrice = nullptr;
    Text* rewatchAdButtonText = nullptr;
    Text* titleText = nullptr;
    Text* balanceText = nullptr;
    Text* unlockRandomText = nullptr;
    Text* openChestText = nullptr;
    Text* winASkinText = nullptr;
    Text* playDailyText = nullptr;
    Text* playDailyCounterText = nullptr;
    std::vector<GameObject*> pagesActions;
    std::vector<Image*> keys;
    ScrollPager* pages = nullptr;
    /// The short message over the action bars that says why a pressed control cannot act.
    GameObject* hint = nullptr;
    Text* hintText = nullptr;

    /// Where the moment the free advert was last asked for is kept: local clock ticks as decimal text.
    static constexpr const char* kRewardedAdAskedKey = "rewarded_skin_ad_asked_timestamp";
    static constexpr float kHintSeconds = 1.6f;

    void Show();
    /// Opens on the advert skins and asks for an advert at once; `onClose` runs when the player leaves.
    void ShowWinRewarded(std::function<void()> onClose);
    /// Opens on the coins skins and buys one at once (when the coins suffice).
    void BuyCoinsSkin(std::function<void()> onClose);
    void Hide();
    /// Closes the screen, except while a paid or won skin is being chosen: it waits for the choice to land.
    void OnBack();

    void OnCoinsSkins_UnlockRandom();
    void OnRewardedSkin_Buy();
    void OnRewardedSkin_Free();
    void OnPlayDaily();
    void UnlockSkinItem(SkinItem* item);
    std::vector<SkinItem*> FindLockedSkins(int page) const;
    SkinItem* FindSkinItem(int page, const Skin* skin) const;
    void ShowPageActions(int index);
    /// Shows `reason` in the hint for a moment.
    void ShowReason(const std::string& reason);
    /// A locked cell was pressed: says how its skin is won.
    void OnLockedSkin(const SkinItem* item);

    int unlockCoinsSkinPrice() const { return _unlockCoinsSkinPrice; }
    /// True while the choosing animation runs.
    bool choosing() const { return _choosing; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind();
    void FillPage(CellGrid* page, const std::vector<std::shared_ptr<Skin>>& skins);
    CellGrid* PageGrid(int page) const;
    Routine Choose(std::vector<SkinItem*> cells, SkinItem* preferred, std::function<void(SkinItem*)> done);
    Routine AutomaticOffer(int page, bool advert);
    void PaintButtons();
    bool DailySkinDue() const;
    /// Seconds on the local clock now and when the free advert was last asked for (never later than now,
    /// so a clock set back does not lock the button for longer than an interval).
    static double ClockSeconds();
    static double RewardedAdAskedSeconds(double now);

    WidgetsBound _bound;
    bool _started = false;
    bool _choosing = false;
    int _unlockCoinsSkinPrice = 0;
    int _rewardedLockedCount = 0;
    TweenHandle _hintTimer;
    std::function<void()> _onClose;
};
