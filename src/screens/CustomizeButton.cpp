/*
 * Labels the customise button, keeps its badge in step with the coin balance by polling every
 * frame, and opens the customise screen when pressed.
 */
#include "screens/CustomizeButton.h"
#include "platform/ui/Text.h"
#include "progression/SkinPrices.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/CustomizeScreen.h"
#include "screens/Widgets.h"

void CustomizeButton::Start() {
    customize = Widgets::Find<Text>(transform(), "Text");
    attention = Widgets::FindObject(transform(), "Attention");
    Widgets::SetText(customize, Widgets::Localised(OrvexApp::GameConfig().loc_customize));
}

void CustomizeButton::Update() {
    int price = SkinPrices::CoinsSkinPrice(OrvexApp::GameConfig().coins_skin_price, SkinsManager::Instance().GetUnlockedCoinsSkinsCount());
    // A price of zero or less never lights the badge, even though any balance would cover it.
    bool affordable = price > 0 && UserProgress::Instance().Coins() >= price;
    // SetActive is called only when the state changes, not on every frame.
    if (attention && attention->activeSelf() != affordable) attention->SetActive(affordable);
}

void CustomizeButton::OnCustomize() {
    if (CustomizeScreen::Instance) CustomizeScreen::Instance->Show();
}
