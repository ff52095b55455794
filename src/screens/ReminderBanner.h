#pragma once
#include "platform/scene/Component.h"

class Text;

/// The daily-skin reminder as an in-game banner: a desktop cannot notify while the game is closed, so a
/// reminder whose time passed meanwhile is shown once, at the next start, for a few seconds (a tap hides
/// it through the button's binding in the screen file). Children: "Title", "Text" (Text); the object is a Button.
class ReminderBanner : public ComponentOf<ReminderBanner> {
public:
    static constexpr float kShownSeconds = 4;

    /// Shows the due reminder, if any, and takes it from the reminders file; false when none was due.
    bool ShowIfDue();
    void Hide();
};
