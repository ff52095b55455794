/*
 * Follows one pointer gesture at a time, kept in a single static state. A press picks the owner,
 * user interface or world, and later drags and the release go to that owner without a new choice.
 * For the interface a raycast finds the graphic, and a climb through its parents finds the
 * handlers for the press and for drags. Handlers can disable or destroy elements between events,
 * so targets are checked before use and dropped when their object is destroyed.
 */
#include "platform/ui/EventSystem.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace {
struct Target {
    IPointerHandler* handler = nullptr;
    GameObject* object = nullptr;
    // A disabled or inactive handler counts as gone. The cast reads the object itself, so the
    // pointer must not outlive it; Forget clears the stored gesture for that reason.
    bool alive() const {
        auto* c = dynamic_cast<Component*>(handler);
        return handler && c && c->isActiveAndEnabled();
    }
};

struct Gesture {
    enum class Owner { None, Ui, World } owner = Owner::None;
    Target press, drag;
    bool dragging = false;
    PointerEventData data;
    int touchCount = 1;  // as the gesture's last event had it
};

struct State {
    Gesture gesture;
    EventSystem::WorldHandler world;
};
State& S() {
    static State s;
    return s;
}

// Visits parents before children and siblings in order, and each match overwrites the last, so the
// final hit is the one drawn on top. An inactive object cuts off its whole subtree. A mask cuts
// off only its children, as its own graphics are tested first.
void Walk(const GameObject& o, Vec2 screen, Graphic*& hit) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get());
            g && g->enabled() && g->raycastTarget && g->rectTransform() && g->rectTransform()->ContainsScreenPoint(screen))
            hit = g;
    // What a mask hides is not there for the pointer either.
    if (auto* r = o.GetComponent<RectTransform>(); r && o.GetComponent<RectMask>() && !r->ContainsScreenPoint(screen)) return;
    for (Transform* child : o.transform()->children()) Walk(*child->gameObject(), screen, hit);
}

// The handler nearest the element, and the nearest one that takes drags.
void FindTargets(GameObject* from, Target& press, Target& drag) {
    press = {};
    drag = {};
    // The two targets can differ: for a button inside a scroll view, the button takes the press
    // and the scroll view the drag. The climb goes on until both are found or the root is passed.
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* h = dynamic_cast<IPointerHandler*>(c.get());
            if (!h || !c->isActiveAndEnabled()) continue;
            if (!press.handler) press = {h, t->gameObject()};
            if (!drag.handler && h->WantsDrag()) drag = {h, t->gameObject()};
        }
        if (press.handler && drag.handler) return;
    }
}

// Drag events go to every handler on the dragged object: a pager next to its scroll view hears them too.
template <class F> void ForEachHandler(GameObject* o, F fn) {
    if (!o) return;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<IPointerHandler*>(c.get()); h && c->isActiveAndEnabled()) fn(*h);
}

bool Holds(GameObject* ancestor, GameObject* o) {
    for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

void Forget(GameObject* dying) {
    Gesture& g = S().gesture;
    // The dying object may be an ancestor of the target, hence the walk up. The owner is left as
    // it was, so the rest of the gesture does not fall through to the world.
    if (Holds(dying, g.press.object)) g.press = {};
    if (Holds(dying, g.drag.object)) g.drag = {}, g.dragging = false;
}
} // namespace

void EventSystem::Install() {
    // A gesture must not outlive the element it was given to.
    GameObject::AddDestroyListener(Forget);
    App::Instance().AddHook(FramePhase::Input, [] {
        for (const PointerEvent& e : Input::events()) Process(e);
    });
}

void EventSystem::SetWorldHandler(WorldHandler handler) { S().world = std::move(handler); }

bool EventSystem::pointerOnUi() { return S().gesture.owner == Gesture::Owner::Ui; }

void EventSystem::Reset() {
    S().gesture = {};
    S().world = nullptr;
}

Graphic* EventSystem::Raycast(Vec2 screen) {
    const auto& canvases = Canvas::SortedRootCanvases();
    // The list is bottom first, so it is walked backwards and the first canvas with a hit wins.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* hit = nullptr;
        Walk(*(*it)->gameObject(), screen, hit);
        if (hit) return hit;
    }
    return nullptr;
}

void EventSystem::Process(const PointerEvent& e) {
    State& s = S();
    Gesture& g = s.gesture;
    // The release made up here takes the ordinary path, so the old element still gets its
    // pointer-up, and its click if the pointer was last over it and no drag had begun.
    if (e.kind == PointerEvent::Kind::Press) {
        // A press while one is held (a lost release, a second finger): end the old gesture first, where
        // its pointer last was.
        if (g.owner != Gesture::Owner::None) Process({PointerEvent::Kind::Release, g.data.position, g.touchCount});
        g = {};
        g.data.position = g.data.pressPosition = e.position;
        g.data.pressTime = g.data.time = Time::time;
        g.touchCount = e.touchCount;
        Graphic* hit = Raycast(e.position);
        if (!hit) {
            g.owner = Gesture::Owner::World;
            if (s.world) s.world(e);
            return;
        }
        g.owner = Gesture::Owner::Ui;
        FindTargets(hit->gameObject(), g.press, g.drag);
        if (g.press.alive()) g.press.handler->OnPointerDown(g.data);
        return;
    }
    // A drag or release with no press before it is dropped.
    if (g.owner == Gesture::Owner::None) return;
    // Must come before the position is overwritten, or the delta would be zero.
    g.data.delta = e.position - g.data.position;
    g.data.position = e.position;
    g.data.time = Time::time;
    g.touchCount = e.touchCount;
    if (g.owner == Gesture::Owner::World) {
        if (s.world) s.world(e);
        if (e.kind == PointerEvent::Kind::Release) g = {};
        return;
    }
    if (e.kind == PointerEvent::Kind::Drag) {
        // Measured from the press position, not the last event, so slow moves add up: three moves
        // of 4 pixels in one direction reach 4, 8 and 12, and the third starts the drag.
        if (!g.dragging && g.drag.alive() && (e.position - g.data.pressPosition).magnitude() >= kDragThreshold) {
            g.dragging = g.data.dragging = true;
            // The drag takes the gesture over: the pressed element lets go without a click.
            if (g.press.handler != g.drag.handler && g.press.alive()) g.press.handler->OnPointerUp(g.data);
            // Cleared so the release sends no second pointer-up. When one handler takes both press
            // and drag it stays, and gets its pointer-up at the release.
            if (g.press.handler != g.drag.handler) g.press = {};
            ForEachHandler(g.drag.object, [&](IPointerHandler& h) { h.OnBeginDrag(g.data); });
        }
        // The event that begins a drag also delivers its first OnDrag, with the delta of that
        // event alone.
        if (g.dragging && g.drag.alive()) ForEachHandler(g.drag.object, [&](IPointerHandler& h) { h.OnDrag(g.data); });
        return;
    }
    // Release.
    Gesture ended = g;
    // Cleared before the callbacks, so pointerOnUi() is already false inside them.
    g = {};
    if (ended.press.alive()) ended.press.handler->OnPointerUp(ended.data);
    if (ended.press.alive() && !ended.dragging) {
        Graphic* hit = Raycast(e.position);
        Target again, unused;
        if (hit) FindTargets(hit->gameObject(), again, unused);
        // Compares handlers, not graphics: pressing a button's icon and releasing on its
        // background still clicks.
        if (again.handler == ended.press.handler && ended.press.alive()) ended.press.handler->OnPointerClick(ended.data);
    }
    if (ended.dragging && ended.drag.alive()) ForEachHandler(ended.drag.object, [&](IPointerHandler& h) { h.OnEndDrag(ended.data); });
}
