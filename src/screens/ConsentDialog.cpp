/*
 * Shows the player's consent choice and passes a new one to PrivacyConsent. Show binds the labels,
 * fills in the localised texts and opens the pop-up. Both choice handlers then go through
 * ShowChoice, which reads the stored value back instead of trusting the button pressed.
 */
#include "screens/ConsentDialog.h"
#include "platform/ui/Text.h"
#include "publisher/OrvexApp.h"
#include "publisher/PrivacyConsent.h"

void ConsentDialog::Awake() { Instance = this; }

void ConsentDialog::OnDestroy() {
    // A newer dialog may already have taken Instance in its Awake, so only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

void ConsentDialog::Bind() {
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    titleText = Widgets::Find<Text>(root, "Content/Title");
    bodyText = Widgets::Find<Text>(root, "Content/Body");
    statusText = Widgets::Find<Text>(root, "Content/Status");
    giveText = Widgets::Find<Text>(root, "Content/Give/Text");
    withdrawText = Widgets::Find<Text>(root, "Content/Withdraw/Text");
}

void ConsentDialog::Show() {
    Bind();
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    Widgets::SetText(titleText, Widgets::Localised(c.loc_consent));
    Widgets::SetText(bodyText, Widgets::Localised(c.loc_consent_text));
    Widgets::SetText(giveText, Widgets::Localised(c.loc_give_consent));
    Widgets::SetText(withdrawText, Widgets::Localised(c.loc_withdraw_consent));
    ShowChoice();
    Widgets::OpenPopup(this);
}

void ConsentDialog::ShowChoice() {
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    const std::optional<bool> given = PrivacyConsent::Stored();
    // An empty optional means that nothing has been chosen yet, which gets its own text; a stored
    // false reads as withdrawn.
    Widgets::SetText(statusText, Widgets::Localised(!given ? c.loc_consent_not_chosen : *given ? c.loc_consent_given : c.loc_consent_withdrawn));
}

void ConsentDialog::OnGiveConsent() {
    PrivacyConsent::Choose(true);
    ShowChoice();
}

void ConsentDialog::OnWithdrawConsent() {
    PrivacyConsent::Choose(false);
    ShowChoice();
}

void ConsentDialog::Hide() { gameObject()->SetActive(false); }
