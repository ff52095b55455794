#pragma once
#include "platform/scene/Component.h"

class Text;

/// The home overlay's customise button, with a badge while the coins buy the next coins skin. Children:
/// "Text" (Text), "Attention" (the badge).
class CustomizeButton : public ComponentOf<CustomizeButton> {
public:
    Text* customize = nullptr;
    GameObject* attention = nullptr;

    void OnCustomize();

    void Start() override;
    void Update() override;
};
