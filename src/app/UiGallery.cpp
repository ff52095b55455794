/*
 * Lays out a sample screen of widgets in code and keeps them moving. Build creates the canvas,
 * adds the component to it and stores pointers to the widgets that change later. Update then
 * derives the bar, the ring and the pop-up from one running clock, and colours the page dots from
 * the scroll position. The beat counter takes another path: the animator's clip calls OnBeat
 * through the method registry. The cards are placed by fixed distances from the top, so a change
 * in one card's height means moving those below it.
 */
#include "app/UiGallery.h"
#include "app/GalleryPager.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/runtime/Log.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MethodRegistry.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"
#include "platform/ui/UiParticles.h"
#include "publisher/OrvexApp.h"

namespace {
constexpr Vec2 kTop{0.5f, 1};
constexpr ColorF kWhite{1, 1, 1, 1};
constexpr float kPageWidth = 500;

ColorF WithAlpha(ColorF c, float a) { return {c.r, c.g, c.b, a}; }

// The box is square, and preserveAspect fits art of other proportions inside it without
// stretching. Pictures take no raycasts, so one laid over a button or the scroll view does not
// catch the pointer.
Image* Picture(Component* parent, const std::string& name, const std::string& art, Vec2 anchor, Vec2 position, float size) {
    RectTransform* r = UiBuilder::MakeRect(parent, name, anchor, position, {size, size});
    Image* image = r->gameObject()->AddComponent<Image>();
    image->sprite = Image::LoadSprite(art, 128);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// A card whose top edge is `top` units below the screen's top, with a soft shadow under it and a small
// heading in its top-left corner.
Image* Card(Component* parent, const std::string& name, const std::string& heading, float top, float height) {
    // For top 128 and height 116, y is -136: the card runs from -128 to -244. The shadow starts at
    // -142, 14 lower, and being 28 taller ends at -286, 42 below the card. It is also 12 wider on
    // each side, and is made first so that the card covers it.
    float y = -top - 8;
    Image* shadow = UiBuilder::Panel(parent, name + "Shadow", kTop, {0, y - 6}, {532, height + 28}, WithAlpha(UiPalette::ink, 0.45f));
    shadow->sprite = UiBuilder::SharedSprite("ui/shadow");
    shadow->border = UiBuilder::Border("ui/shadow");
    shadow->raycastTarget = false;
    Image* card = UiBuilder::Panel(parent, name, kTop, {0, y + 8}, {508, height}, UiPalette::card);
    card->raycastTarget = false;
    // The pager and stage cards pass an empty heading and get no label.
    if (!heading.empty()) {
        Text* h = UiBuilder::Label(card, "Heading", heading, 17, UiPalette::inkSoft, {0, 1}, {22, -10}, {300, 24});
        h->alignment = Text::Anchor::UpperLeft;
    }
    return card;
}
} // namespace

void UiGallery::Build(Scene& scene) {
    // Registered before the controller is loaded below, because the clip refers to OnBeat by name.
    MethodRegistry::Register<UiGallery>("UiGallery", "OnBeat", &UiGallery::OnBeat);
    Canvas* canvas = UiBuilder::MakeCanvas("Gallery", 0, 0.5f, &scene);
    UiGallery* g = canvas->gameObject()->AddComponent<UiGallery>();

    // Top bar: coins and keys in ink pills, the level in the middle.
    Image* coins = UiBuilder::Panel(canvas, "Coins", {0, 1}, {18, -14}, {168, 54}, UiPalette::ink);
    Picture(coins, "Icon", "art/coin", {0, 0.5f}, {4, 0}, 52);
    Text* coinText = UiBuilder::Label(coins, "Amount", "1 250", 28, kWhite, {1, 0.5f}, {-16, 0}, {100, 44});
    coinText->alignment = Text::Anchor::MiddleRight;
    Image* keys = UiBuilder::Panel(canvas, "Keys", {1, 1}, {-18, -14}, {140, 54}, UiPalette::ink);
    Picture(keys, "Icon", "art/key", {0, 0.5f}, {6, 0}, 48);
    Text* keyText = UiBuilder::Label(keys, "Amount", "2/3", 28, kWhite, {1, 0.5f}, {-16, 0}, {70, 44});
    keyText->alignment = Text::Anchor::MiddleRight;
    Text* title = UiBuilder::Label(canvas, "Title", "Level 12", 44, UiPalette::coral, kTop, {0, -70}, {400, 56});
    title->outlineWidth = 3;
    title->outlineColor = kWhite;
    title->shadowOffset = {0, -5};
    title->shadowColor = WithAlpha(UiPalette::ink, 0.9f);

    // Buttons: two that work and one that does not.
    Image* buttons = Card(canvas, "Buttons", "BUTTONS", 128, 116);
    // Setting the clock to 0.2 puts the pop-up's phase right at its opening threshold, so a closed
    // pop-up opens on the next Update that adds time. The bar and the ring jump as well, since
    // they read the same clock.
    UiBuilder::PillButton(buttons, "Play", "Play", {0, 0}, {22, 14}, {148, 64}, UiPalette::mint, [g] { g->_clock = 0.2f; });
    // In a window the local kit shows its rewarded card; a reward adds coins.
    UiBuilder::PillButton(buttons, "Shop", "Shop", {0.5f, 0}, {0, 14}, {148, 64}, UiPalette::orange, [g, coinText] {
        OrvexApp::Kit().ShowRewarded("ad_rewarded_coins_x5", [g, coinText](bool rewarded) {
            if (!rewarded) return;
            g->_coins += 100;
            coinText->text = fmt::format("{} {:03}", g->_coins / 1000, g->_coins % 1000);
        });
    });
    // The button is switched off, so it gets no action.
    UiBuilder::PillButton(buttons, "Locked", "Locked", {1, 0}, {-22, 14}, {148, 64}, UiPalette::liquid, nullptr)->SetInteractable(false);

    // Fills: a loading bar and a ring.
    Image* fills = Card(canvas, "Fills", "FILLS", 256, 124);
    Image* track = UiBuilder::Panel(fills, "BarTrack", {0, 0.5f}, {22, -20}, {300, 40}, WithAlpha(UiPalette::ink, 0.12f));
    track->raycastTarget = false;
    // The bar is 8 smaller than its track both ways and starts 4 in, which leaves an even margin
    // of 4 all round.
    g->_bar = UiBuilder::Panel(track, "Bar", {0, 0.5f}, {4, 0}, {292, 32}, UiPalette::sun);
    // This value and the ring's 0.7 below hold only until the first Update recomputes both from
    // the clock.
    g->_bar->fillAmount = 0.65f;
    g->_barLabel = UiBuilder::Label(fills, "BarLabel", "Loading 65%", 22, UiPalette::ink, {0, 0.5f}, {24, 16}, {296, 30});
    g->_barLabel->alignment = Text::Anchor::MiddleLeft;
    // The ring is the same picture twice: a faint full one as the track and, as its child, a coral
    // one cut to fillAmount.
    Image* ringBack = Picture(fills, "RingTrack", "ui/ring", {1, 0.5f}, {-44, 0}, 104);
    ringBack->color = WithAlpha(UiPalette::ink, 0.12f);
    g->_ring = Picture(ringBack, "Ring", "ui/ring", {0.5f, 0.5f}, {}, 104);
    g->_ring->color = UiPalette::coral;
    g->_ring->type = Image::Type::Filled;
    g->_ring->fillMethod = Image::FillMethod::Radial360;
    g->_ring->fillOrigin = 2;
    g->_ring->fillAmount = 0.7f;
    g->_ringLabel = UiBuilder::Label(ringBack, "Percent", "70%", 24, UiPalette::ink);

    // Texts at three sizes, one wrapped, one fitted into a small box.
    Image* texts = Card(canvas, "Texts", "TEXTS", 396, 164);
    Text* big = UiBuilder::Label(texts, "Big", "Splash!", 42, UiPalette::liquid, {0, 1}, {22, -30}, {240, 50});
    big->alignment = Text::Anchor::MiddleLeft;
    Text* medium = UiBuilder::Label(texts, "Medium", "Fill every fly", 24, UiPalette::ink, {0, 1}, {22, -80}, {240, 30});
    medium->alignment = Text::Anchor::MiddleLeft;
    Text* small = UiBuilder::Label(texts, "Small", "Draw a line and let the liquid run into the flies.",
                                   16, UiPalette::inkSoft, {0, 1}, {22, -112}, {240, 44});
    small->alignment = Text::Anchor::UpperLeft;
    Image* fitBox = UiBuilder::Panel(texts, "FitBox", {1, 0.5f}, {-20, -8}, {206, 124}, UiPalette::sky);
    fitBox->raycastTarget = false;
    Text* fit = UiBuilder::Label(fitBox, "BestFit", "Best fit shrinks long labels to their box", 40, UiPalette::ink);
    // The offsets keep the text 12 units from the box's sides and 10 from its top and bottom. Best
    // fit may then pick a size from 12 to 40.
    fit->rectTransform()->SetOffsetMin({12, 10});
    fit->rectTransform()->SetOffsetMax({-12, -10});
    fit->bestFit = true;
    fit->minSize = 12;
    fit->maxSize = 40;

    // A paged scroll view of five skins with page dots.
    Image* pager = Card(canvas, "Pager", "", 576, 178);
    // The view and each tile are 484 wide while the pages step by 500. At rest one tile fills the
    // view exactly, and the 16-unit gap to the next lies outside it.
    RectTransform* view = UiBuilder::MakeRect(pager, "View", {0.5f, 1}, {0, -10}, {kPageWidth - 16, 140});
    view->gameObject()->AddComponent<RectMask>();
    // A fully transparent image gives drags something to hit, since the tiles and pictures inside
    // the view ignore raycasts.
    Image* viewHit = view->gameObject()->AddComponent<Image>();
    viewHit->color = {1, 1, 1, 0};
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->inertia = false;
    RectTransform* content = UiBuilder::MakeRect(view, "Content", {0, 0.5f}, {}, {kPageWidth * 5, 140});
    scroll->content = content;
    g->_pages = content;
    GalleryPager* paging = view->gameObject()->AddComponent<GalleryPager>();
    // Width and count must agree with the content laid out here. The count of five is repeated in
    // the content width, the three arrays, both loops and the clamp and loop in Update, so adding
    // a page means changing them all.
    paging->content = content;
    paging->pageWidth = kPageWidth;
    paging->pageCount = 5;
    const char* art[5] = {"art/fly", "art/crystal", "art/coin", "art/key", "art/tap"};
    const char* names[5] = {"Buzzy", "Crystal", "Lucky", "Keeper", "Tap"};
    const ColorF colors[5] = {UiPalette::liquid, UiPalette::lavender, UiPalette::sun, UiPalette::mint, UiPalette::coral};
    for (int i = 0; i < 5; ++i) {
        // Page i starts at 500 × i, so the third page (i = 2) sits at 1000 and fills the view when
        // the content's x is -1000. Update relies on this to find the current page.
        RectTransform* page = UiBuilder::MakeRect(content, fmt::format("Page{}", i + 1), {0, 0.5f}, {kPageWidth * i, 0}, {kPageWidth, 140});
        Image* tile = UiBuilder::Panel(page, "Tile", {0, 0.5f}, {0, 0}, {kPageWidth - 16, 140}, colors[i]);
        tile->raycastTarget = false;
        Image* disc = Picture(tile, "Disc", "ui/circle", {0, 0.5f}, {18, 0}, 108);
        disc->color = WithAlpha(kWhite, 0.55f);
        Picture(disc, "Art", art[i], {0.5f, 0.5f}, {}, 86);
        Text* name = UiBuilder::Label(tile, "Name", names[i], 38, kWhite, {0, 0.5f}, {160, 18}, {280, 50});
        name->alignment = Text::Anchor::MiddleLeft;
        name->shadowOffset = {0, -3};
        name->shadowColor = WithAlpha(UiPalette::ink, 0.35f);
        Text* sub = UiBuilder::Label(tile, "Page", fmt::format("Skin {} of 5", i + 1), 20, WithAlpha(kWhite, 0.9f), {0, 0.5f}, {160, -26}, {280, 30});
        sub->alignment = Text::Anchor::MiddleLeft;
    }
    for (int i = 0; i < 5; ++i) {
        // Offsets of -44, -22, 0, 22 and 44 centre the row. The dots are stored in page order
        // because Update indexes them by page.
        Image* dot = Picture(pager, fmt::format("Dot{}", i + 1), "ui/circle", {0.5f, 0}, {(i - 2) * 22.0f, 8}, 12);
        g->_dots.push_back(dot);
    }

    // Bottom row: a stage where a pop-up keeps opening, and a looping animator.
    Image* stage = Card(canvas, "Stage", "", 774, 164);
    RectTransform* stageArea = UiBuilder::MakeRect(stage, "PopupStage", {0, 0.5f}, {10, 0}, {310, 144});
    Image* dim = stageArea->gameObject()->AddComponent<Image>();
    dim->sprite = UiBuilder::SharedSprite("ui/panel");
    dim->type = Image::Type::Sliced;
    dim->border = UiBuilder::Border("ui/panel");
    dim->pixelsPerUnitMultiplier = 1.6f;
    dim->color = UiPalette::shade;
    dim->raycastTarget = false;
    RectTransform* popupContent = UiBuilder::MakeRect(stageArea, "Content", {0.5f, 0.5f}, {}, {250, 112});
    Image* sheet = UiBuilder::Panel(popupContent, "Sheet", {0.5f, 0.5f}, {}, {250, 112}, kWhite);
    sheet->raycastTarget = false;
    Text* done = UiBuilder::Label(sheet, "Title", "Well done!", 30, UiPalette::coral, {0.5f, 1}, {0, -10}, {230, 40});
    done->shadowOffset = {0, -2};
    done->shadowColor = WithAlpha(UiPalette::ink, 0.25f);
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x -46, 0 and 46; the middle one is raised from 8 to 16 and drawn at
        // 48 instead of 38.
        Image* star = Picture(sheet, fmt::format("Star{}", i + 1), "art/particle_star", {0.5f, 0}, {(i - 1) * 46.0f, 8 + (i == 1 ? 8.0f : 0)}, i == 1 ? 48 : 38);
        star->color = UiPalette::sun;
    }
    g->_popup = stageArea->gameObject()->AddComponent<Popup>();
    // Confetti over the sheet each time it opens.
    RectTransform* burst = UiBuilder::MakeRect(stageArea, "Confetti", {0.5f, 0.5f}, {0, 20}, {10, 10});
    g->_confetti = burst->gameObject()->AddComponent<ParticleEffect>();
    // Each opening throws 28 pieces that live 1.1 seconds at most, so they are gone before the
    // pop-up closes in its normal cycle.
    g->_confetti->burstCount = 28;
    g->_confetti->startSpeed = {90, 190};
    g->_confetti->startSize = {6, 11};
    g->_confetti->lifetime = {0.7f, 1.1f};
    g->_confetti->gravity = 260;
    g->_confetti->damping = 0.4f;
    g->_confetti->angularSpeed = {-360, 360};
    g->_confetti->spreadAngle = 140;
    g->_confetti->colors = {UiPalette::coral, UiPalette::sun, UiPalette::mint, UiPalette::liquid, UiPalette::lavender};
    burst->gameObject()->AddComponent<UiParticles>();

    RectTransform* animated = UiBuilder::MakeRect(stage, "Animated", {1, 0.5f}, {-14, 6}, {160, 140});
    Image* glow = Picture(animated, "Glow", "ui/circle", {0.5f, 0.5f}, {0, 0}, 112);
    glow->color = WithAlpha(UiPalette::sky, 0.4f);
    Picture(animated, "Fly", "art/fly", {0.5f, 0.5f}, {}, 96);
    g->_beats = UiBuilder::Label(animated, "Beats", "", 16, UiPalette::inkSoft, {0.5f, 0}, {0, -6}, {160, 22});
    // The animator sits next to the gallery, whose OnBeat its clip calls; its tracks reach down to the fly.
    try {
        // Loading comes first, so if it throws a runtime error no Animator is added. The gallery
        // then runs without the looping clip and its beat count, while everything driven by Update
        // still moves.
        auto controller = AnimatorController::Load("screens/gallery.anim.json");
        canvas->gameObject()->AddComponent<Animator>()->SetController(std::move(controller));
    } catch (const std::runtime_error& e) {
        Log::Error("ui gallery: {}", e.what());
    }
}

// The label is empty until the first call, then reads "1 beat", "2 beats" and so on.
void UiGallery::OnBeat() {
    ++_beatCount;
    if (_beats) _beats->text = fmt::format("{} {}", _beatCount, _beatCount == 1 ? "beat" : "beats");
}

void UiGallery::Update() {
    // The bar stands for all the widgets: a component that Build did not fill in has none of them,
    // and the pointers below are used unchecked.
    if (!_bar) return;
    _clock += Time::deltaTime;
    // The bar loads, the ring follows a slower cycle, and the pop-up opens and closes every 4 s.
    float bar = 0.15f + 0.8f * (0.5f + 0.5f * std::sin(_clock * 0.9f + 0.6f));
    _bar->fillAmount = bar;
    int shown = (int)std::lround(bar * 100);
    // The text is rebuilt only when the rounded percentage changes. The initial -1 matches no
    // percentage, so the first pass writes the label.
    if (shown != _lastShownFill) {
        _lastShownFill = shown;
        _barLabel->text = fmt::format("Loading {}%", shown);
    }
    // From 0.7 the ring grows by 0.12 a second, wraps to 0 after 2.5 seconds and then takes about
    // 8.3 seconds a round.
    float ring = std::fmod(0.7f + _clock * 0.12f, 1.0f);
    _ring->fillAmount = ring;
    _ringLabel->text = fmt::format("{}%", (int)std::lround(ring * 100));
    float phase = std::fmod(_clock, 4.0f);
    // The pop-up is open from just after 0.2 to 3 seconds of each cycle. Testing isOpen makes the
    // opening and its confetti happen once instead of on every frame. If a long frame skips the
    // closing second, the pop-up stays open until the next cycle's.
    if (!_popup->isOpen() && phase < 3.0f && phase > 0.2f) {
        _popup->Open();
        _confetti->Play();
    }
    if (_popup->isOpen() && phase >= 3.0f) _popup->Close();
    // Rounds to the nearest page: x = -740 gives 1.48 and page 1, x = -760 gives 1.52 and page 2.
    // The elastic view can be pulled past its ends, where x = 300 would give -1, so the clamp
    // keeps the index within the dots.
    int page = std::clamp((int)std::lround(-_pages->anchoredPosition().x / kPageWidth), 0, 4);
    for (int i = 0; i < 5; ++i) _dots[i]->color = i == page ? UiPalette::coral : WithAlpha(UiPalette::ink, 0.2f);
}
