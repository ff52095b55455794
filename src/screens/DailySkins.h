#pragma once
#include <cstdint>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class CellGrid;
class SkinItem;
class Text;
struct Skin;

/// The daily skins: one a day in list order, due one day after the last was collected. The screen offers
/// the due skin with its cell blinking; collecting it unlocks it, renews the reminders and shows the
/// new-skin pop-up. Screen file: assets/screens/DailySkins.json.
class DailySkins : public ComponentOf<DailySkins> {
public:
    static inline DailySkins* Instance = nullptr;
    static constexpr const char* kTimestampKey = "reward_last_day_start_timestamp";
    static constexpr float kFlickInterval = 0.3f;

    Text* titleText = nullptr;
    Text* playDailyText = nullptr;
    Text* collectText = nullptr;
    CellGrid* dailySkinsPage = nullptr;

    /// Opens the screen when daily skins are on and one is due.
    void ShowIfNeeded();
    void Show(Skin* skin);
    void OnCollect();
    void Hide();

    /// Local ticks of the last collection; 0 when absent or damaged.
    static int64_t LastDayRewardTimestamp();
    static void SetLastDayRewardTimestamp(int64_t ticks);
    static int GetSecondsBeforeNewDailySkin();
    static std::string GetTimeBeforeNextDailySkin();

    const Skin* offeredSkin() const { return _rewardedSkin; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind();

    WidgetsBound _bound;
    Skin* _rewardedSkin = nullptr;
    SkinItem* _rewardedItem = nullptr;
    float _flickDt = 0;
};
