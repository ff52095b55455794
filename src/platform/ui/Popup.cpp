/*
 * Runs a pop-up's opening and closing as tweens on two targets, the content's scale and the
 * overlay's alpha. Open and Close each kill the tweens left on those targets before starting their
 * own, and `_open` tells a closing that has been overtaken not to hide the object.
 */
#include "platform/ui/Popup.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

// Called from Awake, Open and Close, whichever runs first, since the overlay's alpha must be
// stored before a fade changes it.
void Popup::Prepare() {
    if (_prepared) return;
    _prepared = true;
    if (!content) content = transform()->Find("Content");
    _overlay = GetComponent<Graphic>();
    if (_overlay) _overlayAlpha = _overlay->color.a;
}

void Popup::Awake() { Prepare(); }

void Popup::Open() {
    Prepare();
    _open = true;
    gameObject()->SetActive(true);
    if (content) {
        Tween::Kill(content);
        content->SetLocalScale({0, 0, 1});
        Tween::ScaleTo(content, Vec3{1, 1, 1}, kOpenSeconds).SetEase(Ease::OutBack, kBackOvershoot);
    }
    if (_overlay) {
        Tween::Kill(_overlay);
        _overlay->color.a = 0;
        Tween::FadeTo(_overlay, _overlayAlpha, kFadeSeconds).SetEase(Ease::Linear);
    }
}

void Popup::Close(std::function<void()> onClosed) {
    Prepare();
    _open = false;
    if (_overlay) {
        Tween::Kill(_overlay);
        Tween::FadeTo(_overlay, 0, kFadeSeconds).SetEase(Ease::Linear);
    }
    auto hide = [this, onClosed = std::move(onClosed)] {
        // Without content the hiding waits on a delayed call that Open does not kill, so this test
        // keeps a reopened pop-up showing.
        if (_open) return;
        gameObject()->SetActive(false);
        if (onClosed) onClosed();
    };
    if (content) {
        Tween::Kill(content);
        Tween::ScaleTo(content, Vec3{0, 0, 1}, kCloseSeconds).SetEase(Ease::InBack, kBackOvershoot).OnComplete(std::move(hide));
    } else {
        Tween::DelayedCall(kFadeSeconds, std::move(hide)).SetLink(gameObject());
    }
}

void Popup::ReadFields(FieldReader& f) { f.ReadRef("content", content); }

void Popup::RemapReferences(const CloneMap& map) { Remap(content, map); }
