/*
 * Fills the room's chests, tracks the keys spent on them and picks the control to show after each
 * reward. Show draws the contents and displays the keys; each chest then reports back twice, first
 * when its key is spent and later when its reward is given. The first report updates the counters
 * that the second one uses to choose between carrying on, offering keys and moving on. Keys live
 * in UserProgress, while the number of unopened chests is kept here.
 */
#include "screens/ChestRoom.h"
#include <string>
#include "platform/runtime/Random.h"
#include "platform/scene/FieldReader.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ChestRewards.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/ChestItem.h"
#include "screens/ScreenHost.h"
#include "screens/TopKeys.h"
#include "screens/SkinIcons.h"
#include "screens/Widgets.h"

void ChestRoom::Awake() {
    Instance = this;
}

void ChestRoom::OnDestroy() {
    // Clears the pointer only if it is still this room's, so a room that has since taken over
    // stays registered.
    if (Instance == this) Instance = nullptr;
}

void ChestRoom::ReadFields(FieldReader& f) { f.Read("coinIsTheBestPriceSprite", coinIsTheBestPriceSprite); }

// Called from both Start and Show, since Show may come first; the guard makes the second call do
// nothing.
void ChestRoom::Bind() {
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    titleText = Widgets::Find<Text>(root, "Title");
    chooseChestText = Widgets::Find<Text>(root, "Choose");
    bestText = Widgets::Find<Text>(root, "Best/Label");
    rewardText = Widgets::Find<Text>(root, "Best/Reward");
    bestReward = Widgets::Find<Image>(root, "Best/Picture");
    if (GameObject* o = Widgets::FindObject(root, "Chests")) allChestsContainer = o->transform();
    keysContainer = Widgets::FindObject(root, "Keys");
    keys.clear();
    // A key picture that is not found is skipped, so `keys` may hold fewer than three and its
    // indices then close up.
    for (int i = 0; i < 3; ++i)
        if (auto* k = Widgets::Find<Image>(root, "Keys/Key" + std::to_string(i))) keys.push_back(k);
    getKeysButton = Widgets::Find<Button>(root, "GetKeys");
    getPlus3Text = Widgets::Find<Text>(root, "GetKeys/Text");
    noThanksText = Widgets::Find<Button>(root, "NoThanks");
    noThanksLabel = Widgets::Find<Text>(root, "NoThanks");
    nextButton = Widgets::Find<Button>(root, "Next");
    nextText = Widgets::Find<Text>(root, "Next/Text");
}

void ChestRoom::Start() {
    Bind();
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    Widgets::SetText(titleText, Widgets::Localised(c.loc_chestroom));
    Widgets::SetText(bestText, Widgets::Localised(c.loc_best));
    Widgets::SetText(rewardText, Widgets::Localised(c.loc_reward));
    Widgets::SetText(chooseChestText, Widgets::Localised(c.loc_choose_a_chest));
    Widgets::SetText(nextText, Widgets::Localised(c.loc_next));
    Widgets::SetText(getPlus3Text, Widgets::Localised(c.loc_get_plus_3));
    Widgets::SetText(noThanksLabel, Widgets::Localised(c.loc_no_thanks));
}

std::vector<ChestItem*> ChestRoom::chests() const {
    std::vector<ChestItem*> out;
    if (!allChestsContainer) return out;
    // A chest the layout hides is not in the room.
    for (Transform* child : allChestsContainer->children())
        if (auto* chest = child->gameObject()->GetComponent<ChestItem>(); chest && child->gameObject()->activeSelf())
            out.push_back(chest);
    return out;
}

void ChestRoom::Show() {
    Bind();
    if (TopKeys::Instance) TopKeys::Instance->Hide();
    gameObject()->SetActive(true);
    InitAllChests();
    ShowKeys();
    if (titleText) Widgets::PopIn(titleText->transform(), 0.5f);
}

// Must follow InitReward on the same chest, because that call clears both callbacks.
void ChestRoom::Subscribe(ChestItem* chest) {
    chest->OnSelected = [this](ChestItem* c) { OnChestSelected(c); };
    chest->OnRewardGiven = [this](ChestItem* c, bool lastKey) { OnRewardGiven(c, lastKey); };
}

// Deals the skin chest first, then gives coins to all the others. With no locked chest skin,
// `skinChest` stays -1, which matches no index, so every chest gets coins.
void ChestRoom::InitAllChests() {
    std::vector<ChestItem*> all = chests();
    Skin* skin = SkinsManager::Instance().GetRandomLockedChestSkin();
    int skinChest = -1;
    if (skin && !all.empty()) {
        skinChest = Random::Rewards().Range(0, (int)all.size());
        // Zero coins make the chest reveal its skin instead of an amount.
        all[skinChest]->InitReward(skin, 0);
        Subscribe(all[skinChest]);
        if (bestReward) SkinIcons::Apply(*skin, *bestReward);
    }
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    for (int i = 0; i < (int)all.size(); ++i) {
        ChestItem* chest = all[i];
        if (i != skinChest) {
            chest->InitReward(nullptr, ChestRewards::DrawCoins(config.chest_coins_min, config.chest_coins_max));
            Subscribe(chest);
        }
        chest->transform()->SetLocalScale({0, 0, 0});
        // Staggers the entrance by position: the first chest starts at 0 s, the third at 0.2 s.
        Tween::DelayedCall(i * 0.1f, [chest] { chest->ShowWithAnimation(); }).SetLink(chest->gameObject());
    }
    // The picture may still carry the look of a skin from an earlier visit, so both sprite and
    // colour are set.
    if (!skin && bestReward) {
        bestReward->sprite = Image::LoadSprite(coinIsTheBestPriceSprite, 256);
        bestReward->color = {1, 1, 1, 1};
    }
    _lockedChests = (int)all.size();
}

// Shows the full row of keys as unspent without looking at the stored count, so call it when the
// player holds a full set. It also removes the offer and next controls, which lets it return the
// room to play after a refill.
void ChestRoom::ShowKeys() {
    Widgets::SetActive(getKeysButton, false);
    Widgets::SetActive(noThanksText, false);
    Widgets::SetActive(nextButton, false);
    Widgets::SetActive(keysContainer, true);
    for (size_t i = 0; i < keys.size(); ++i) {
        Image* key = keys[i];
        key->gameObject()->SetActive(true);
        // OnChestSelected dims spent keys to alpha 0.25; this makes them opaque again.
        key->color = {1, 1, 1, 1};
        key->transform()->SetLocalScale({0, 0, 0});
        Tween::ScaleTo(key->transform(), 1.0f, 0.35f).SetDelay(0.15f * i).SetEase(Ease::OutBack).SetLink(key->gameObject());
    }
}

void ChestRoom::OnChestSelected(ChestItem*) {
    // Counted when the key is spent, not when the reward is given, so a reward arriving late also
    // sees chests opened in the meantime.
    --_lockedChests;
    // The chest has already taken its key, so the remaining count is the index of the one just
    // spent: from three keys the count is 2 and keys[2] dims, then keys[1], then keys[0].
    int slot = UserProgress::Instance().KeysCount();
    if (slot >= 0 && slot < (int)keys.size()) keys[slot]->color = {1, 1, 1, 0.25f};
}

void ChestRoom::OnRewardGiven(ChestItem*, bool lastKey) {
    // The last key counts as zero left, whatever the store holds by now. Opening three of nine
    // chests with three keys ends in AfterReward(6, 0).
    switch (ChestRewards::AfterReward(_lockedChests, lastKey ? 0 : UserProgress::Instance().KeysCount())) {
    case ChestRewards::Next::NextButton: ShowNextButton(); break;
    case ChestRewards::Next::OfferMoreKeys: ShowGetMoreKeys(); break;
    case ChestRewards::Next::KeepOpening: break;
    }
}

void ChestRoom::ShowNextButton() {
    Widgets::SetActive(keysContainer, false);
    Widgets::SetActive(getKeysButton, false);
    Widgets::SetActive(noThanksText, false);
    Widgets::SetActive(nextButton, true);
    if (nextButton) Widgets::PopIn(nextButton->transform(), 0.4f);
}

void ChestRoom::ShowGetMoreKeys() {
    Widgets::SetActive(keysContainer, false);
    Widgets::SetActive(nextButton, false);
    Widgets::SetActive(getKeysButton, true);
    if (getKeysButton) Widgets::PopIn(getKeysButton->transform(), 0.4f);
    // The offer works without a decline control, so its absence only skips the rest.
    if (!noThanksText) return;
    noThanksText->gameObject()->SetActive(true);
    Transform* t = noThanksText->transform();
    // A tween from an earlier offer could still be waiting out its delay on this transform and
    // would compete with the new one.
    Tween::Kill(t);
    // Zero scale keeps the control out of sight until the configured delay has passed.
    t->SetLocalScale({0, 0, 0});
    Tween::ScaleTo(t, 1.0f, 0.3f).SetDelay(OrvexApp::GameConfig().no_thanks_delay_chestroom).SetLink(t->gameObject());
}

void ChestRoom::OnGetMoreKeys() {
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_MORE_KEYS, [this](bool rewarded) {
        // Without the reward nothing changes, so the offer stays up and the player can try again
        // or decline.
        if (!rewarded) return;
        UserProgress& store = UserProgress::Instance();
        // Sets the count rather than adding to it, matching the full row that ShowKeys displays.
        // The chests are not dealt again: opened ones stay collected and `_lockedChests` carries
        // on.
        store.SetKeysCount(3);
        store.SaveToDisk();
        ShowKeys();
    });
}

void ChestRoom::OnNoThanks() { OnNext(); }

void ChestRoom::OnNext() {
    // The room closes even when no host is found.
    if (ScreenHost* host = ScreenHost::Find("chest room")) host->LoadNextLevel();
    Hide();
}

// Reverses Show's hiding of the top key counter and saves progress on the way out.
void ChestRoom::Hide() {
    if (TopKeys::Instance) TopKeys::Instance->Show();
    gameObject()->SetActive(false);
    UserProgress::Instance().SaveToDisk();
}
