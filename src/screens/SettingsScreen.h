#pragma once
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Text;

/// The settings panel (named apart from the engine's Settings, the designer values): the bloom, retro TV
/// and sound toggles, each stored and saved at once and shown at once, and the button that opens the
/// privacy-consent dialog.
/// Screen file: assets/screens/Settings.json.
class SettingsScreen : public ComponentOf<SettingsScreen> {
public:
    static inline SettingsScreen* Instance = nullptr;

    Text* consentText = nullptr;
    Text* bloomText = nullptr;
    Text* retroText = nullptr;
    Text* soundText = nullptr;

    void Show();
    void OnToggleBloom();
    void OnToggleRetroCamera();
    void OnToggleSound();
    void OnConsent();
    void Hide();
    void OnBack() { Hide(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    void ShowLabels();

    WidgetsBound _bound;
};
