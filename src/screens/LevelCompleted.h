#pragma once
#include <functional>
#include <string>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class GiftBox;
class Image;
class Text;

/// The screen shown when a level is won: the coins to bank (plainly, or five-fold for an advert; every way
/// off the screen banks them), the gift
/// of gift levels, the chest room once three keys are held, a new skin to win or buy, and the next control,
/// which is there from the first moment. Screen file: assets/screens/LevelCompleted.json.
class LevelCompleted : public ComponentOf<LevelCompleted> {
public:
    static inline LevelCompleted* Instance = nullptr;
    /// How long the reward controls take to come in after the screen opens, seconds.
    static constexpr float kRevealDelay = 0.35f;

    Button* NextButton = nullptr;
    Button* WinNewSkin = nullptr;
    Button* BuyCoinsNewSkin = nullptr;
    Button* chestRoomButton = nullptr;
    Image* _bg = nullptr;
    GameObject* Claimx5Coins = nullptr;
    GameObject* CoinsCollected = nullptr;
    Button* NoThanks = nullptr;
    Text* CoinsCount = nullptr;
    Image* bag = nullptr;
    Image* sun1 = nullptr;
    Image* sun2 = nullptr;
    float rotationSpeed = 20;  ///< degrees per second
    GiftBox* giftBox = nullptr;
    GameObject* GiftWin = nullptr;
    Button* OpenButton = nullptr;
    Button* CollectButton = nullptr;
    Text* titleText = nullptr;
    Text* tapToNextLevelText = nullptr;
    Text* winNewSkinText = nullptr;
    Text* chestRoomText = nullptr;
    Text* claimx5Text = nullptr;
    Text* coinsCollectedText = nullptr;
    Text* noThanksText = nullptr;
    Text* openText = nullptr;
    Text* collectText = nullptr;
    Text* giftReadyText = nullptr;
    Text* buyCoinsSkinText = nullptr;
    Text* buyCoinsSkinPrice = nullptr;

    void Show(int coinsCollected);
    void Hide();
    void ShowNoThanks();
    void HideNoThanks();

    void OnNext();
    void OnChestRoom();
    void OnClaimx5Coins();
    void OnNoThanks();
    void OnWinNewSkin();
    void OnBuyCoinsSkin();
    void OnOpenGift();
    void OnCollectGift();

    int coinsCollected() const { return _coinsCollected; }
    /// The level paid coins that no fly-in has started to bank yet.
    bool coinsOwed() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Bind();
    void Reveal();
    void ShowControl(Component* control);
    void ShowControl(GameObject* control);
    void ScheduleNoThanks(float delay);
    /// Starts the one fly-in that banks this showing's coins (`coins` of them, the plain or the five-fold
    /// amount), `then` running when the last lands; false, and nothing done, when nothing is owed.
    bool BankCoins(int coins, std::function<void()> then);

    WidgetsBound _bound;
    bool _showNoThanks = false;
    int _coinsCollected = 0;
    bool _coinsBanked = false;
    int _showing = 0;  // counts Show calls, so a reveal scheduled for an earlier showing does nothing
};
