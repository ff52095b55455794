/*
 * Builds an advert card from interface parts and runs its countdown. Show creates a canvas,
 * attaches the card to it and fills it in; Update then adds up frame time and Refresh turns that
 * into the status text and, for an interstitial, the close button's visibility. Close and
 * OnDestroy both end in Answer, which lets only the first result reach the callback.
 */
#include "platform/kit/AdvertCard.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"

AdvertCard* AdvertCard::Show(Kind kind, const std::string& place, std::function<void(bool)> onClosed) {
    Canvas* canvas = UiBuilder::MakeCanvas(kind == Kind::Banner ? "AdvertBanner" : "Advert", kSortingOrder);
    AdvertCard* card = canvas->gameObject()->AddComponent<AdvertCard>();
    card->_kind = kind;
    card->_onClosed = std::move(onClosed);
    if (kind == Kind::Banner) {
        Image* strip = UiBuilder::Panel(canvas, "Strip", {0.5f, 0}, {0, 8}, {524, 78}, UiPalette::ink);
        Image* badge = UiBuilder::Panel(strip, "Badge", {0, 0.5f}, {14, 0}, {64, 36}, UiPalette::sun);
        UiBuilder::Label(badge, "Ad", "Ad", 20, UiPalette::ink);
        Text* t = UiBuilder::Label(strip, "Title", "Advert", 28, {1, 1, 1, 1}, {0, 0.5f}, {96, 0}, {400, 60});
        t->alignment = Text::Anchor::MiddleLeft;
        // The banner returns before any status text or close button exists, so both pointers stay
        // null for this kind; Update leaves early for it and Refresh checks the status pointer.
        _banner = card;
        return card;
    }
    RectTransform* overlay = UiBuilder::Stretch(canvas, "Overlay");
    Image* shade = overlay->gameObject()->AddComponent<Image>();
    shade->color = {UiPalette::ink.r, UiPalette::ink.g, UiPalette::ink.b, 0.88f};
    Image* shadow = UiBuilder::Panel(canvas, "Shadow", {0.5f, 0.5f}, {0, -8}, {456, 596}, {1, 1, 1, 1});
    shadow->sprite = UiBuilder::SharedSprite("ui/shadow");
    shadow->border = UiBuilder::Border("ui/shadow");
    shadow->raycastTarget = false;
    Image* panel = UiBuilder::Panel(canvas, "Card", {0.5f, 0.5f}, {0, 0}, {420, 560}, UiPalette::card);
    Image* banner = UiBuilder::Panel(panel, "Header", {0.5f, 1}, {0, -18}, {384, 200}, kind == Kind::Rewarded ? UiPalette::liquid : UiPalette::coral);
    Text* title = UiBuilder::Label(banner, "Title", "Advert", 64, {1, 1, 1, 1});
    title->shadowOffset = {0, -4};
    title->shadowColor = {UiPalette::ink.r, UiPalette::ink.g, UiPalette::ink.b, 0.3f};
    Text* placeLabel = UiBuilder::Label(panel, "Place", place, 20, UiPalette::inkSoft, {0.5f, 1}, {0, -236}, {380, 30});
    placeLabel->bestFit = true;
    placeLabel->maxSize = 20;
    card->_status = UiBuilder::Label(panel, "Status", "", 30, UiPalette::ink, {0.5f, 1}, {0, -284}, {380, 120});
    card->_close = UiBuilder::PillButton(panel, "AdvertClose", "Close", {0.5f, 0}, {0, 28}, {240, 84},
                                         kind == Kind::Rewarded ? UiPalette::mint : UiPalette::orange, [card] { card->Close(); });
    // Sets the status text and button state at once, so an interstitial's close button is hidden
    // before the first Update.
    card->Refresh();
    return card;
}

void AdvertCard::Refresh() {
    if (!_status) return;
    if (_kind == Kind::Interstitial) {
        float left = kInterstitialCloseAfter - _elapsed;
        // Rounds up to whole seconds: 0.5 s in, 1.5 s are left and the text says 2. The small
        // subtraction absorbs float error, so 1.00005 left reads 1 instead of 2.
        _status->text = left > 0 ? fmt::format("You can close this in {} s", (int)std::ceil(left - 1e-4f)) : "Thanks for watching";
        _close->gameObject()->SetActive(left <= 0);
    } else {
        // The close button stays active throughout, because closing a rewarded card early is
        // allowed and counts as declining.
        float left = kRewardedCountdown - _elapsed;
        _status->text = left > 0 ? fmt::format("Reward in {} s\nClose now: no reward", (int)std::ceil(left - 1e-4f))
                                 : "Reward earned!\nClose to collect it";
    }
}

void AdvertCard::Update() {
    if (_kind == Kind::Banner) return;
    _elapsed += Time::deltaTime;
    Refresh();
}

void AdvertCard::Answer(bool rewarded) {
    if (_answered) return;
    _answered = true;
    if (_onClosed) {
        // The flag is already set and the callback moved out before it runs, so a callback that
        // closes or destroys this card cannot trigger a second answer.
        auto onClosed = std::move(_onClosed);
        _onClosed = nullptr;
        onClosed(rewarded);
    }
}

void AdvertCard::Close() {
    // Close is public, so hiding the button is not enough: an early call on an interstitial is
    // ignored here too.
    if (_kind == Kind::Interstitial && _elapsed < kInterstitialCloseAfter) return;
    // The tolerance matches the rounding in Refresh: 2.99995 s elapsed counts as the full 3 s.
    // This must come before Destroy, since OnDestroy answers false and the first answer wins.
    Answer(_kind == Kind::Rewarded && _elapsed >= kRewardedCountdown - 1e-4f);
    GameObject::Destroy(gameObject());
}

void AdvertCard::OnDestroy() {
    // Compares first, so an older banner going away does not clear the pointer to a newer one.
    if (_banner == this) _banner = nullptr;
    // Does nothing after Close; a card destroyed any other way answers false here, whatever time
    // has passed.
    Answer(false);
}
