/*
 * Shows one skin in a cell and handles a tap on it. ShowForSkin connects the skin and sets up the
 * locked or unlocked look; UpdateRewardedCounter can then refresh the progress alone. OnSelect
 * explains a locked skin through CustomizeScreen, closes that screen for the current skin, or else
 * selects the skin. Update works out the highlight every frame, so a new choice needs no message
 * to the other cells.
 */
#include "screens/SkinItem.h"
#include <fmt/format.h>
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Skin.h"
#include "progression/SkinsManager.h"
#include "publisher/OrvexApp.h"
#include "screens/CustomizeScreen.h"
#include "screens/ScreenHost.h"
#include "screens/SkinIcons.h"
#include "screens/Widgets.h"

void SkinItem::Bind() {
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    _button = GetComponent<Button>();
    border = Widgets::Find<Image>(root, "Border");
    locked = Widgets::Find<Image>(root, "Locked");
    skinIcon = Widgets::Find<Image>(root, "Icon");
    highlight = Widgets::Find<Image>(root, "Highlight");
    counter = Widgets::FindObject(root, "Counter");
    counterProgress = Widgets::Find<Image>(root, "Counter/Progress");
    counterText = Widgets::Find<Text>(root, "Counter/Text");
    // Day and Name are looked up by hand because a cell may lack them; their pointers then stay
    // null.
    if (Transform* day = root->Find("Day")) unlockDayText = day->gameObject()->GetComponent<Text>();
    if (Transform* name = root->Find("Name")) nameText = name->gameObject()->GetComponent<Text>();
}

void SkinItem::ShowForSkin(Skin* skin) {
    Bind();
    connectedSkin = skin;
    // A null skin leaves the cell's look as it was, but the cell no longer reacts to taps.
    if (!skin) return;
    bool isLocked = !skin->Unlocked;
    // A skin locked until a certain day shows its day text in place of the lock picture.
    Widgets::SetActive(locked, isLocked && skin->dayToUnlock <= 0);
    Widgets::SetActive(skinIcon, !isLocked);
    Widgets::SetActive(counter, isLocked && skin->rewardedPrice > 0);
    if (unlockDayText) {
        std::string day = Widgets::Localised(OrvexApp::GameConfig().loc_day, {fmt::format("{}", skin->dayToUnlock)});
        std::string lines;
        // Turns each <br> into a line break. In "DAY<br>3" the tag is found at 3, "DAY" is copied,
        // and the search goes on from 7, past the four characters of the tag.
        for (size_t from = 0;;) {
            size_t at = day.find("<br>", from);
            lines.append(day, from, at == std::string::npos ? std::string::npos : at - from);
            if (at == std::string::npos) break;
            lines += '\n';
            from = at + 4;
        }
        Widgets::SetText(unlockDayText, lines);
        Widgets::SetActive(unlockDayText, isLocked && skin->dayToUnlock > 0);
    }
    UpdateRewardedCounter(0.1f);
    if (!isLocked && skinIcon) SkinIcons::Apply(*skin, *skinIcon);
    Highlight = false;
    Widgets::SetText(nameText, isLocked ? std::string() : skin->name);
    // A locked cell still takes the press, dimmed, so the customise screen can say how it is won.
    if (_button) _button->SetDimmed(isLocked);
}

void SkinItem::UpdateRewardedCounter(float seconds) {
    // A price of zero or less means there is no counter, and it also keeps the division below from
    // dividing by zero.
    if (!connectedSkin || connectedSkin->rewardedPrice <= 0) return;
    int watched = connectedSkin->WatchedRewarded(), price = connectedSkin->rewardedPrice;
    Widgets::SetText(counterText, fmt::format("{}/{}", watched, price));
    if (!counterProgress) return;
    Image* bar = counterProgress;
    // The bar moves from its present fill to the new share: 3 watched of 4 shows "3/4" and fills
    // to 0.75. The link ties the tween to the bar's object.
    Tween::To<float>([bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; },
                     (float)watched / (float)price, seconds)
        .SetLink(bar->gameObject());
}

void SkinItem::OnSelect() {
    if (DisableTouches || !connectedSkin) return;
    if (!connectedSkin->Unlocked) {
        if (CustomizeScreen::Instance) CustomizeScreen::Instance->OnLockedSkin(this);
        return;
    }
    SkinsManager& skins = SkinsManager::Instance();
    if (skins.CurrentSkin() == connectedSkin) {
        if (CustomizeScreen::Instance) CustomizeScreen::Instance->Hide();
        return;
    }
    // The choice is made before the host is asked for, so it stands even when no host is found to
    // show it.
    skins.SetCurrentSkin(*connectedSkin);
    if (ScreenHost* host = ScreenHost::Find("skin item")) host->ApplySkin(*connectedSkin);
}

void SkinItem::Update() {
    // Highlight lights the cell whatever its skin; DisableTouches only suppresses the mark of the
    // current skin.
    bool on = Highlight;
    if (!DisableTouches && connectedSkin && connectedSkin->Unlocked)
        on = on || SkinsManager::Instance().CurrentSkin() == connectedSkin;
    Widgets::SetActive(highlight, on);
}
