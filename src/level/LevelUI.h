#pragma once
#include <string>
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

class GameObject;
class Text;

/// The in-level panel: the level number ("loc_level"), the skip control (a rewarded advert) and the
/// collision-mode debug toggle.
class LevelUI : public ComponentOf<LevelUI> {
public:
    GameObject* skipLevel = nullptr;
    /// What the labels show (the panel's text elements take them when the toolkit draws them).
    std::string skipText;
    std::string levelNumber;
    bool levelNumberGreen = false;
    /// The label that shows `levelNumber`, when the panel has one.
    Text* levelNumberLabel = nullptr;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::UI; }
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override { Remap(skipLevel, map); }

    void Show();
    void Hide();
    void ShowSkip();
    void HideSkip();
    void OnSkipLevel();
    void OnBeginCompleteLevelAnimation();
    void OnToggleCollissions();

private:
    int _shownLevel = -1;
};
