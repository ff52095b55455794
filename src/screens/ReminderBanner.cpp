/*
 * Takes one due reminder from the reminders file, fills the banner with it, unfolds it and hides
 * it again after kShownSeconds.
 */
#include "screens/ReminderBanner.h"
#include <ctime>
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "progression/DailyReminders.h"
#include "screens/Widgets.h"

bool ReminderBanner::ShowIfDue() {
    auto due = DailyReminders(DailyReminders::DefaultPath()).TakeDue(std::time(nullptr));
    if (!due) return false;
    Widgets::SetText(Widgets::Find<Text>(transform(), "Title"), due->title);
    Widgets::SetText(Widgets::Find<Text>(transform(), "Text"), due->text);
    gameObject()->SetActive(true);
    Transform* t = transform();
    // A scale tween still running would fight the new one, which grows the height from 0 to 1.
    Tween::Kill(t);
    t->SetLocalScale({1, 0, 1});
    Tween::ScaleTo(t, 1.0f, 0.3f).SetEase(Ease::OutBack).SetLink(gameObject());
    Tween::DelayedCall(kShownSeconds, [this] { Hide(); }).SetLink(gameObject());
    return true;
}

void ReminderBanner::Hide() { gameObject()->SetActive(false); }
