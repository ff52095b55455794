/*
 * Creates the HUD's panels in code and points the HUD's fields at them. HUD::Awake calls Build
 * once the layout is known, since the canvas scaling and the notch offset depend on it. The panels
 * share one canvas and start inactive, and their buttons call the component on their own panel.
 */
#include "level/HUDScreens.h"
#include "level/Game.h"
#include "level/HUD.h"
#include "level/LevelCompletePanel.h"
#include "level/LevelFailed.h"
#include "level/LevelUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"
#include "publisher/OrvexApp.h"

namespace {
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};

// The box is square with side `size`; preserveAspect fits other shapes inside it without
// stretching them.
Image* Picture(Component* parent, const char* name, const char* art, Vec2 anchor, Vec2 position, float size) {
    RectTransform* r = UiBuilder::MakeRect(parent, name, anchor, position, {size, size});
    Image* image = r->gameObject()->AddComponent<Image>();
    image->sprite = Image::LoadSprite(art, 256);
    image->preserveAspect = true;
    return image;
}

std::string Localised(const std::string& key) { return OrvexApp::Kit().LocalizedText(key); }
} // namespace

void HUDScreens::Build(HUD& hud) {
    Canvas* canvas = UiBuilder::MakeCanvas("HUD Canvas", kSortingOrder, hud.layout.canvasMatch, hud.gameObject()->scene());
    canvas->transform()->SetParent(hud.transform(), false);
    const OrvexGameConfig& config = OrvexApp::GameConfig();

    // The in-level panel: level number at the top, skip at the top right (below the key slots).
    RectTransform* levelPanel = UiBuilder::Stretch(canvas, "LevelUI");
    LevelUI* levelUI = levelPanel->gameObject()->AddComponent<LevelUI>();
    levelUI->levelNumberLabel = UiBuilder::Label(levelPanel, "Level number", "", 40, UiPalette::ink, kTop,
                                                 {0, -36}, {320, 60});
    // Placed 20 left of and 96 below the panel's top-right corner. The handler keeps a plain
    // pointer to levelUI, so the button must not outlive that panel; it is made as its child.
    Button* skip = UiBuilder::PillButton(levelPanel, "Skip", Localised(config.loc_skip), kTopRight, {-20, -96}, {130, 60},
                                         UiPalette::sun, [levelUI] { levelUI->OnSkipLevel(); });
    levelUI->skipLevel = skip->gameObject();
    // Stays hidden until HUD::OnLevelStartPlaying calls Show.
    levelPanel->gameObject()->SetActive(false);
    // Assigned directly, because Awake has already done its own component lookup by the time Build
    // runs.
    hud.levelUI = levelUI;
    // Lowers the panel's top edge by 50, and the controls anchored to it follow: the label's
    // offset of 36 below the screen top becomes 86.
    if (hud.layout.tall) levelPanel->SetOffsetMax(hud.layout.moveDownOffset);

    // Failed: the restart control pops in near the bottom.
    RectTransform* failedPanel = UiBuilder::Stretch(canvas, "LevelFailed");
    LevelFailed* failed = failedPanel->gameObject()->AddComponent<LevelFailed>();
    Image* restart = Picture(failedPanel, "Restart", "art/restart", {0.5f, 0.2f}, {0, 0}, 150);
    restart->gameObject()->AddComponent<Button>()->AddListener([failed] { failed->OnRestart(); });
    failed->SetRestartControl(restart->gameObject());
    failedPanel->gameObject()->SetActive(false);
    hud.levelFailed = failed;

    // Won: a small card with the next-level control (the reward screens take its place later).
    RectTransform* completePanel = UiBuilder::Stretch(canvas, "LevelCompleted");
    LevelCompletePanel* complete = completePanel->gameObject()->AddComponent<LevelCompletePanel>();
    Image* card = UiBuilder::Panel(completePanel, "Card", kCentre, {0, -170}, {380, 230}, UiPalette::card);
    // The card does not take the pointer, so a press beside the button passes through it.
    card->raycastTarget = false;
    UiBuilder::Label(card, "You win", Localised("loc_you_win"), 52, UiPalette::ink, kTop, {0, -24}, {360, 80});
    UiBuilder::PillButton(card, "Next", Localised(config.loc_next), {0.5f, 0}, {0, 30}, {220, 80}, UiPalette::mint,
                          [complete] { complete->OnNextLevel(); });
    completePanel->gameObject()->SetActive(false);
    hud.levelCompleted = completePanel->gameObject();

    // Last, so it covers everything (and takes the pointer while a level loads).
    RectTransform* black = UiBuilder::Stretch(canvas, "BlackScreen");
    Image* blackImage = black->gameObject()->AddComponent<Image>();
    // Clear as well as inactive, so switching it on does not flash black before the fade begins.
    blackImage->color = {0, 0, 0, 0};
    black->gameObject()->SetActive(false);
    hud.blackScreen = black->gameObject();
}
