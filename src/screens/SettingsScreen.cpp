/*
 * Shows the stored settings as button labels and switches them. Each toggle inverts the stored
 * value, saves to disk and redraws all three labels from the stores, so a label is never the
 * source of a value. Bloom and retro TV also go through CameraEffects to take effect, while sound
 * goes through SoundEvents. Show must run before the labels can appear, as it alone calls Bind.
 */
#include "screens/SettingsScreen.h"
#include <string>
#include "platform/ui/Text.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "rendering/CameraEffects.h"
#include "screens/ConsentDialog.h"
#include "screens/Widgets.h"
#include "sound/SoundEvents.h"

void SettingsScreen::Awake() {
    Instance = this;
}

void SettingsScreen::OnDestroy() {
    // Clears the pointer only if it still names this panel, so a newer one stays reachable.
    if (Instance == this) Instance = nullptr;
}

namespace {
// "Bloom: on", "Retro TV: off": a capital first letter and nothing else, as every other label of the game.
std::string ToggleLabel(const char* name, bool on) { return std::string(name) + (on ? ": on" : ": off"); }
} // namespace

void SettingsScreen::Bind() {
    // Show runs at each opening, but the widgets are looked up only the first time.
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    bloomText = Widgets::Find<Text>(root, "Content/Bloom/Text");
    retroText = Widgets::Find<Text>(root, "Content/Retro/Text");
    soundText = Widgets::Find<Text>(root, "Content/Sound/Text");
    consentText = Widgets::Find<Text>(root, "Content/Consent/Text");
}

void SettingsScreen::ShowLabels() {
    const UserProgress& store = UserProgress::Instance();
    Widgets::SetText(bloomText, ToggleLabel("Bloom", store.EnableBloom()));
    Widgets::SetText(retroText, ToggleLabel("Retro TV", store.EnableRetroCamera()));
    Widgets::SetText(soundText, ToggleLabel("Sound", SoundEvents::Instance().SoundEnabled()));
}

void SettingsScreen::Show() {
    Bind();
    ShowLabels();
    Widgets::OpenPopup(this);
    // The localised texts are set at each opening, not once in Bind, so they follow the
    // configuration at that moment.
    Widgets::SetText(consentText, Widgets::Localised(OrvexApp::GameConfig().loc_consent));
    Widgets::SetText(Widgets::Find<Text>(transform(), "Content/Title"), Widgets::Localised(OrvexApp::GameConfig().loc_settings));
}

// Each toggle is saved at once: a player who switches one and then closes the game keeps the choice.
void SettingsScreen::OnToggleBloom() {
    UserProgress& store = UserProgress::Instance();
    store.SetEnableBloom(!store.EnableBloom());
    store.SaveToDisk();
    // ApplyStored takes no arguments, so the new value has to be in the store before this call.
    CameraEffects::ApplyStored();
    ShowLabels();
}

void SettingsScreen::OnToggleRetroCamera() {
    UserProgress& store = UserProgress::Instance();
    store.SetEnableRetroCamera(!store.EnableRetroCamera());
    store.SaveToDisk();
    CameraEffects::ApplyStored();
    ShowLabels();
}

void SettingsScreen::OnToggleSound() {
    SoundEvents& sound = SoundEvents::Instance();
    sound.SetSoundEnabled(!sound.SoundEnabled());
    // SoundEvents takes the switch, but it is UserProgress that is written to disk.
    UserProgress::Instance().SaveToDisk();
    ShowLabels();
}

void SettingsScreen::OnConsent() {
    // The settings panel stays open behind the dialog; without a dialog the button does nothing.
    if (ConsentDialog::Instance) ConsentDialog::Instance->Show();
}

void SettingsScreen::Hide() { gameObject()->SetActive(false); }
