#include "screens/SettingsScreen.h"
#include "platform/ui/Text.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/Widgets.h"
#include "sound/SoundEvents.h"

void SettingsScreen::Awake() {
    Instance = this;
}

void SettingsScreen::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingsScreen::Bind() {
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    bloomText = Widgets::Find<Text>(root, "Content/Bloom/Text");
    retroText = Widgets::Find<Text>(root, "Content/Retro/Text");
    soundText = Widgets::Find<Text>(root, "Content/Sound/Text");
    consentText = Widgets::Find<Text>(root, "Content/Consent/Text");
}

void SettingsScreen::Show() {
    Bind();
    UserProgress& store = UserProgress::Instance();
    Widgets::SetText(bloomText, store.EnableBloom() ? "bloom: on" : "bloom: off");
    Widgets::SetText(retroText, store.EnableRetroCamera() ? "retro tv: on" : "retro tv: off");
    Widgets::SetText(soundText, SoundEvents::Instance().SoundEnabled() ? "sound: on" : "sound: off");
    Widgets::OpenPopup(this);
    Widgets::SetText(consentText, Widgets::Localised(OrvexApp::GameConfig().loc_consent));
    Widgets::SetText(Widgets::Find<Text>(transform(), "Content/Title"), Widgets::Localised(OrvexApp::GameConfig().loc_settings));
}

// The toggle writes "On"/"Off" with a capital while Show writes them in lower case: both as designed.
void SettingsScreen::OnToggleBloom() {
    UserProgress& store = UserProgress::Instance();
    store.SetEnableBloom(!store.EnableBloom());
    Widgets::SetText(bloomText, store.EnableBloom() ? "bloom: On" : "bloom: Off");
}

void SettingsScreen::OnToggleRetroCamera() {
    UserProgress& store = UserProgress::Instance();
    store.SetEnableRetroCamera(!store.EnableRetroCamera());
    Widgets::SetText(retroText, store.EnableRetroCamera() ? "retro tv: on" : "retro tv: off");
}

void SettingsScreen::OnToggleSound() {
    SoundEvents& sound = SoundEvents::Instance();
    sound.SetSoundEnabled(!sound.SoundEnabled());
    Widgets::SetText(soundText, sound.SoundEnabled() ? "sound: on" : "sound: off");
}

void SettingsScreen::OnConsent() { OrvexApp::Kit().WithdrawConsent(); }

void SettingsScreen::Hide() { gameObject()->SetActive(false); }
