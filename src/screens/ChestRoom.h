#pragma once
#include <string>
#include <vector>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class ChestItem;
class Image;
class Text;

/// The chest room the level-complete screen opens with three keys: each key opens one chest; one chest may
/// hold a chest skin, the others coins. With chests left and no key, an advert refills the keys or the
/// player declines; with every chest open, the next control. Screen file: assets/screens/ChestRoom.json.
class ChestRoom : public ComponentOf<ChestRoom> {
public:
    static inline ChestRoom* Instance = nullptr;

    Transform* allChestsContainer = nullptr;
    Button* getKeysButton = nullptr;
    Button* nextButton = nullptr;
    Image* bestReward = nullptr;
    /// What the best-reward panel shows once no chest skin is left to win: a picture of the assets folder.
    std::string coinIsTheBestPriceSprite = "art/coin";
    Button* noThanksText = nullptr;
    GameObject* keysContainer = nullptr;
    std::vector<Image*> keys;
    Text* titleText = nullptr;
    Text* bestText = nullptr;
    Text* rewardText = nullptr;
    Text* chooseChestText = nullptr;
    Text* nextText = nullptr;
    Text* getPlus3Text = nullptr;
    Text* noThanksLabel = nullptr;

    void Show();
    void InitAllChests();
    void ShowKeys();
    void ShowNextButton();
    void ShowGetMoreKeys();
    void OnGetMoreKeys();
    void OnNoThanks();
    void OnNext();
    void Hide();

    int lockedChests() const { return _lockedChests; }
    /// The chests shown, in layout order.
    std::vector<ChestItem*> chests() const;

    void Awake() override;
    void Start() override;
    void ReadFields(FieldReader& f) override;
    void OnDestroy() override;

private:
    void Bind();
    void OnChestSelected(ChestItem* chest);
    void OnRewardGiven(ChestItem* chest, bool lastKey);
    void Subscribe(ChestItem* chest);

    WidgetsBound _bound;
    int _lockedChests = 0;
};
