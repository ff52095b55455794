#pragma once
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Text;

/// The settings panel (named apart from the engine's Settings, the designer values): the bloom and retro TV toggles and the privacy-consent withdrawal. The toggles
/// change the stored values without saving; the next save of any screen writes them.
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

    WidgetsBound _bound;
};
