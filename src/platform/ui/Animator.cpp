/*
 * Runs a state's clock and turns it into poses and method calls. Play picks the clip, looks up the
 * tracks' targets once, poses time 0 and calls the events there; from the next frame on, Update
 * moves the clock, hands the stretch it covered to FireEvents and then calls Pose. _clip points
 * into the controller's states, so _controller must stay alive while it is set, and _targets
 * matches the clip's tracks by index.
 */
#include "platform/ui/Animator.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VectorArt.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/MethodRegistry.h"
#include "platform/ui/RectTransform.h"

namespace {
// Clock values closer than this count as equal, so an event at 0.5 s fires on frame 30 of 1/60 s
// whatever the rounding of the sum.
constexpr double kEpsilon = 1e-5;

// A picture for a sprite renderer, as large in the world and as sharp as the sprite it replaces, so a
// burst frame drawn over a fly covers the fly. Without a sprite to follow, `pixels` pixels at one world
// unit each. Loaded once per picture and size.
std::shared_ptr<Sprite> WorldSprite(const std::string& name, const Sprite* current, int pixels) {
    // The larger side counts: a current sprite with a 64 by 48 rect and a size() of 2 by 1.5 gives
    // pixels 64 and worldSize 2.
    float worldSize = (float)pixels;
    if (current && current->pixelsPerUnit > 0) {
        pixels = (int)std::ceil(std::max(current->rect.width, current->rect.height));
        worldSize = std::max(current->size().x, current->size().y);
    }
    static std::map<std::tuple<std::string, int, float>, std::shared_ptr<Sprite>> loaded;
    // Indexing creates an empty entry for a new key. When loading gives null the entry stays
    // empty, and the next call tries again.
    auto& slot = loaded[{name, pixels, worldSize}];
    if (!slot && Assets::Inside(name)) slot = VectorArt::LoadSprite(Assets::Path(name + ".svg"), pixels, worldSize);
    return slot;
}
} // namespace

bool Animator::HasState(const std::string& state) const { return _controller && _controller->states.count(state); }

// _clip is cleared because it points into the controller being replaced, which may be freed here.
// Nothing plays until Play or the next OnEnable.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _clip = nullptr;
    _running = false;
    _state.clear();
}

void Animator::Play(const std::string& state) {
    // Without a controller this is a default iterator; the test below looks at _controller first,
    // so it is never compared.
    auto it = _controller ? _controller->states.find(state) : decltype(_controller->states.end()){};
    if (!_controller || it == _controller->states.end()) {
        Log::Warning("animator on \"{}\": no state \"{}\"", gameObject()->name, state);
        return;
    }
    _state = state;
    _clip = &it->second;
    _targets.clear();
    for (const AnimationClip::Track& t : _clip->tracks) {
        // A path that finds no child still gets a null entry, which keeps the indexes in step with
        // the tracks; Pose skips it.
        Transform* target = t.path.empty() ? transform() : transform()->Find(t.path);
        _targets.push_back(target ? target->gameObject() : nullptr);
    }
    _time = 0;
    // Update does nothing on this frame number, so the clock stays at 0 for the frame the state
    // starts on.
    _playFrame = Time::frameCount;
    _running = true;
    Pose(0);
    // Events at time 0 belong to the first frame of the state.
    for (const AnimationClip::Event& e : _clip->events)
        if (e.time <= kEpsilon) MethodRegistry::Invoke(*gameObject(), e.component, e.method);
}

bool Animator::IsPlaying() const { return _running && _clip; }

// Each enabling restarts the state from time 0; with no name to go by, nothing is played.
void Animator::OnEnable() {
    std::string state = !playOnEnable.empty() ? playOnEnable : _controller ? _controller->defaultState : "";
    if (!state.empty()) Play(state);
}

void Animator::Update() {
    if (!_running || !_clip || _playFrame == Time::frameCount) return;
    double from = _time, to = _time + Time::deltaTime;
    double length = _clip->length;
    // The clock is pinned to the end: on a 0.5 s clip, a step to 0.507 poses 0.5. _state is kept,
    // so currentState still names a state that has run out.
    if (!_clip->loop && to >= length - kEpsilon) {
        FireEvents(from, length);
        _time = length;
        _running = false;
        Pose((float)length);
        return;
    }
    // A frame that crosses the end is split. With length 0.5, from 0.49 and to 0.507, events up to
    // 0.5 are called first, then those at 0, then those up to 0.007.
    if (_clip->loop && to >= length - kEpsilon) {
        FireEvents(from, length);
        to -= length;
        // The end test accepts a clock just short of the length, so the difference can be slightly
        // negative, such as -0.000005.
        if (std::fabs(to) < kEpsilon) to = 0;
        // Events at the loop's start come round again.
        for (const AnimationClip::Event& e : _clip->events)
            if (e.time <= kEpsilon) MethodRegistry::Invoke(*gameObject(), e.component, e.method);
        from = 0;
    }
    FireEvents(from, to);
    _time = to;
    Pose((float)to);
}

// The window leaves out from and takes in to, both shifted by kEpsilon, so neighbouring frames
// share no event. One at 0.5 is called when to is 0.499999 and not on the next frame, since 0.5 is
// not above 0.500009. Leaving out from is why events at time 0 need their own loops in Play and
// Update.
void Animator::FireEvents(double from, double to) {
    const AnimationClip* clip = _clip;
    for (const AnimationClip::Event& e : clip->events) {
        if (e.time > from + kEpsilon && e.time <= to + kEpsilon) MethodRegistry::Invoke(*gameObject(), e.component, e.method);
        // A method may play another state: the rest belongs to the old one and is dropped.
        if (_clip != clip) return;
    }
}

void Animator::Pose(float time) {
    for (size_t i = 0; i < _clip->tracks.size() && i < _targets.size(); ++i) {
        GameObject* target = _targets[i];
        if (!target) continue;
        const AnimationClip::Track& track = _clip->tracks[i];
        float v[4];
        const AnimationClip::Key* key = nullptr;
        AnimationClip::Sample(track, time, v, &key);
        Transform* t = target->transform();
        using P = AnimationClip::Property;
        switch (track.property) {
        case P::Position:
            if (auto* r = target->GetComponent<RectTransform>()) r->SetAnchoredPosition({v[0], v[1]});
            else t->SetLocalPosition({v[0], v[1], t->localPosition().z});
            break;
        // Scale keeps the object's z, as position does; rotation sets x and y to 0.
        case P::Scale: t->SetLocalScale({v[0], v[1], t->localScale().z}); break;
        case P::Rotation: t->SetLocalEulerAngles({0, 0, v[0]}); break;
        case P::Color:
        case P::Alpha:
            // Every graphic and sprite renderer on the target is tinted. If a colour and an alpha
            // track share a target, the later track decides a.
            for (auto& c : target->components()) {
                ColorF* color = nullptr;
                if (auto* g = dynamic_cast<Graphic*>(c.get())) color = &g->color;
                else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) color = &s->color;
                if (!color) continue;
                if (track.property == P::Alpha) color->a = v[0];
                else *color = {v[0], v[1], v[2], v[3]};
            }
            break;
        case P::Active:
            // Poses come every frame, so SetActive is called only when the flag really changes.
            if (target->activeSelf() != (v[0] > 0.5f)) target->SetActive(v[0] > 0.5f);
            break;
        case P::Sprite:
            if (!key) break;
            if (auto* image = target->GetComponent<Image>()) {
                // The name test avoids loading the picture again on each frame while one key is in
                // force.
                if (!image->sprite || image->sprite->name != key->sprite) image->sprite = Image::LoadSprite(key->sprite, track.spritePixels);
            } else if (auto* renderer = target->GetComponent<SpriteRenderer>()) {
                if (auto sprite = WorldSprite(key->sprite, renderer->sprite.get(), track.spritePixels)) renderer->sprite = std::move(sprite);
            }
            break;
        }
    }
}

void Animator::ReadFields(FieldReader& f) {
    std::string path;
    f.Read("controller", path);
    f.Read("playOnEnable", playOnEnable);
    if (path.empty()) {
        if (!playOnEnable.empty()) f.Fail("playOnEnable", "needs a controller");
        return;
    }
    if (!Assets::Inside(path)) f.Fail("controller", Assets::Outside(path));
    // Load reports a bad file by throwing; catching it here ties the message to this field.
    try {
        _controller = AnimatorController::Load(path);
    } catch (const std::runtime_error& e) {
        f.Fail("controller", e.what());
    }
    if (!playOnEnable.empty() && !_controller->states.count(playOnEnable)) f.Fail("playOnEnable", "no state \"" + playOnEnable + "\" in " + path);
    // Targets and methods exist only once the whole file is built.
    f.Defer([this, f] {
        // Every state is checked, played or not, with the same Find as Play, where a wrong path
        // would only leave its track without effect.
        for (const auto& [name, clip] : _controller->states) {
            for (size_t i = 0; i < clip.tracks.size(); ++i) {
                const std::string& p = clip.tracks[i].path;
                if (!p.empty() && !transform()->Find(p))
                    f.Fail("controller", _controller->path + ": states." + name + ".tracks[" + std::to_string(i) + "].path: no child \"" + p + "\"");
            }
            for (size_t i = 0; i < clip.events.size(); ++i) {
                std::string problem = MethodRegistry::Check(*gameObject(), clip.events[i].component, clip.events[i].method);
                if (!problem.empty())
                    f.Fail("controller", _controller->path + ": states." + name + ".events[" + std::to_string(i) + "]: " + problem);
            }
        }
    });
}
