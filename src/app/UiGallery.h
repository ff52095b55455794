#pragma once
#include <vector>
#include "platform/scene/Component.h"

class Animator;
class Image;
class Popup;
class RectTransform;
class Scene;
class ScrollRect;
class Text;

/// `pourline --ui-gallery`: every widget of the interface toolkit on one phone screen, in the game's look:
/// buttons on and off, a bar and a ring that fill, texts at three sizes with wrapping and best fit, sliced
/// panels, a pop-up that opens and closes, a paged scroll view of five pages and a looping animator. It
/// also drives them a little so a window shows them alive.
class UiGallery : public ComponentOf<UiGallery> {
public:
    /// The scene builder registered as "UiGallery".
    static void Build(Scene& scene);
    /// Called by the animator's clip on every beat.
    void OnBeat();

    void Update() override;

private:
    void SnapToPage();

    Image* _bar = nullptr;
    Image* _ring = nullptr;
    Text* _barLabel = nullptr;
    Text* _ringLabel = nullptr;
    Text* _beats = nullptr;
    Popup* _popup = nullptr;
    ScrollRect* _scroll = nullptr;
    RectTransform* _pages = nullptr;
    std::vector<Image*> _dots;
    int _page = 0;
    int _beatCount = 0;
    float _clock = 0;
    int _lastShownFill = -1;
    bool _wasDragging = false;
};
