#pragma once
#include <string>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class Image;
class Text;

/// One cell of the level list: its number, a lock while the level is closed, a frame when completed, and
/// a highlight on the level being played. Children: "Number" (Text), "Locked", "Frame", "Highlight".
class LevelItem : public ComponentOf<LevelItem> {
public:
    Text* levelNumber = nullptr;
    Image* locked = nullptr;
    Image* frame = nullptr;
    Image* highlight = nullptr;

    void InitWithLevel(const std::string& levelName);
    /// Refreshes the cell; true when it is the level being played.
    bool UpdateLevelState();
    void OnSelect();

    const std::string& levelName() const { return _levelName; }

    void Start() override { Bind(); }

private:
    void Bind();

    WidgetsBound _bound;
    Button* _button = nullptr;
    std::string _levelName;
};
