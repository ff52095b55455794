/*
 * Draws one level cell from ScreenHost's level list and loads that level when pressed. The cell
 * keeps the level's name and not its state, so InitWithLevel and UpdateLevelState look the level
 * up again and reset the markers from what they find.
 */
#include "screens/LevelItem.h"
#include <string>
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/LevelsScreen.h"
#include "screens/ScreenHost.h"
#include "screens/Widgets.h"

void LevelItem::Bind() {
    if (_bound) return;
    _bound.value = true;
    _button = GetComponent<Button>();
    levelNumber = Widgets::Find<Text>(transform(), "Number");
    locked = Widgets::Find<Image>(transform(), "Locked");
    frame = Widgets::Find<Image>(transform(), "Frame");
    highlight = Widgets::Find<Image>(transform(), "Highlight");
    soon = Widgets::Find<Text>(transform(), "Soon");
}

void LevelItem::InitWithLevel(const std::string& levelName) {
    Bind();
    _levelName = levelName;
    ScreenHost::Level level;
    // With no host or no matching name, `level` stays at its defaults, and its empty name makes
    // the cell unselectable.
    if (ScreenHost* host = ScreenHost::Find("level list item"))
        for (const ScreenHost::Level& l : host->Levels())
            if (l.name == levelName) level = l;
    _selectable = !level.locked && level.available && !level.name.empty();
    Widgets::SetActive(locked, level.locked);
    Widgets::SetActive(soon, !level.locked && !level.available);
    Widgets::SetActive(highlight, level.current);
    // The current level shows the highlight in place of the frame, even when completed.
    Widgets::SetActive(frame, level.completed && !level.current);
    Widgets::SetText(levelNumber, std::to_string(level.number));
    Widgets::SetActive(levelNumber, !level.locked);
    if (_button) _button->SetInteractable(_selectable);
}

bool LevelItem::UpdateLevelState() {
    InitWithLevel(_levelName);
    // The answer is read from the highlight just set, so a cell without that image reports false.
    return highlight && highlight->gameObject()->activeSelf();
}

void LevelItem::OnSelect() {
    if (!_selectable) return;
    if (LevelsScreen::Instance) LevelsScreen::Instance->Hide();
    if (ScreenHost* host = ScreenHost::Find("level list item")) host->LoadLevel(_levelName);
}
