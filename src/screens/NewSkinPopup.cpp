/*
 * Grants a skin and announces it. The static Show does the granting, then passes the skin and the
 * callback to the pop-up in Instance, which holds both until OnOk.
 */
#include "screens/NewSkinPopup.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Skin.h"
#include "progression/SkinsManager.h"
#include "publisher/OrvexApp.h"
#include "screens/ScreenHost.h"
#include "screens/SkinIcons.h"
#include "screens/Widgets.h"

void NewSkinPopup::Awake() {
    Instance = this;
}

void NewSkinPopup::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NewSkinPopup::Bind() {
    if (_bound) return;
    _bound.value = true;
    skinImg = Widgets::Find<Image>(transform(), "Content/Skin");
    newSkinUnlockedText = Widgets::Find<Text>(transform(), "Content/Title");
    skinNameText = Widgets::Find<Text>(transform(), "Content/Name");
    okText = Widgets::Find<Text>(transform(), "Content/Ok/Text");
}

void NewSkinPopup::Start() {
    Bind();
    Widgets::SetText(okText, Widgets::Localised(OrvexApp::GameConfig().loc_ok));
    Widgets::SetText(newSkinUnlockedText, Widgets::Localised(OrvexApp::GameConfig().loc_new_skin_unlocked));
}

void NewSkinPopup::Show(Skin& skin, std::function<void()> onClose) {
    skin.Unlock();
    SkinsManager::Instance().SetCurrentSkin(skin);
    if (ScreenHost* host = ScreenHost::Find("new-skin pop-up")) host->ApplySkin(skin);
    // The skin is already unlocked and current by now, so a missing pop-up costs the message alone
    // and the caller still goes on.
    if (!Instance) {
        if (onClose) onClose();
        return;
    }
    Instance->Open(skin, std::move(onClose));
}

void NewSkinPopup::Open(Skin& skin, std::function<void()> onClose) {
    Bind();
    // Held by address, so the skin must outlive this showing of the pop-up.
    _skin = &skin;
    _onClose = std::move(onClose);
    Widgets::OpenPopup(this);
    if (skinImg) SkinIcons::Apply(skin, *skinImg);
    Widgets::SetText(skinNameText, skin.name);
}

void NewSkinPopup::OnOk() {
    gameObject()->SetActive(false);
    _skin = nullptr;
    // Moved to a local first: the callback may call Show again, and clearing _onClose after it ran
    // would wipe the new callback.
    auto action = std::move(_onClose);
    _onClose = nullptr;
    if (action) action();
}
