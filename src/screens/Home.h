#pragma once
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class Text;

/// The overlay over a level that waits to be started: its number and kind, the way to the level list,
/// the settings and the customise screen. Screen file: assets/screens/Home.json.
class Home : public ComponentOf<Home> {
public:
    static inline Home* Instance = nullptr;

    Text* levelNumber = nullptr;
    Text* bonusLevelText = nullptr;
    Text* questLevelText = nullptr;
    Text* levelsText = nullptr;
    GameObject* coinsLevelIndicator = nullptr;
    GameObject* questLevelIndicator = nullptr;
    Button* settingsButton = nullptr;

    void Show();
    void Hide();
    void OnCustomize();
    void OnLevels();
    void OnSettings();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    void ShowLevel();

    WidgetsBound _bound;
    int _shownLevel = -1;
};
