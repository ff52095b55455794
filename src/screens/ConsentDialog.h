#pragma once
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Text;

/// "Privacy consent", opened from the settings: says in plain words what the game passes to the
/// publisher, which choice is in force, and lets the player give or withdraw consent. A choice is stored
/// and handed to the kit at once (PrivacyConsent); the dialog stays open to show it until closed.
/// Screen file: assets/screens/Consent.json.
class ConsentDialog : public ComponentOf<ConsentDialog> {
public:
    static inline ConsentDialog* Instance = nullptr;

    Text* titleText = nullptr;
    Text* bodyText = nullptr;
    Text* statusText = nullptr;
    Text* giveText = nullptr;
    Text* withdrawText = nullptr;

    void Show();
    void OnGiveConsent();
    void OnWithdrawConsent();
    void Hide();
    void OnClose() { Hide(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    void ShowChoice();

    WidgetsBound _bound;
};
