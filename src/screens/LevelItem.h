#pragma once
#include <string>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class Image;
class Text;

/// One cell of the level list: its number, a lock while the level is closed, a frame when completed, a
/// highlight on the level being played, and "Soon" under a greyed number for a level that is not in this
/// build yet. Children: "Number" (Text), "Locked", "Soon" (Text), "Frame", "Highlight".
class LevelItem : public ComponentOf<LevelItem> {
public:
    Text* levelNumber = nullptr;
    Image* locked = nullptr;
    Image* frame = nullptr;
    Image* highlight = nullptr;
    Text* soon = nullptr;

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
    bool _selectable = false;
};
