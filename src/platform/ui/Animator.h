#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/scene/Component.h"

class AnimationClip;
class AnimatorController;
class GameObject;

/// Plays the named states of a controller (see AnimatorController) on its object: each frame it moves the
/// state's clock on by the frame time, poses the tracks' targets and calls the events the clock passed,
/// once each (a looping state calls them again every loop). A state played on a frame starts there at
/// time 0, so an event at 0.5 s fires 30 frames later at 60 frames per second.
///
/// In files: {"type": "Animator", "controller": "screens/gallery.anim.json", "playOnEnable": "idle"}; the
/// tracks' paths and the events' methods are checked when the file loads.
class Animator : public ComponentOf<Animator> {
public:
    /// Starts `state` from its beginning; an unknown name logs a warning and changes nothing.
    void Play(const std::string& state);
    /// The state being played and its clock is still running (always true for a looping state).
    bool IsPlaying() const;
    bool IsPlaying(const std::string& state) const { return IsPlaying() && _state == state; }
    const std::string& currentState() const { return _state; }
    /// Seconds into the current state.
    float time() const { return (float)_time; }
    bool HasState(const std::string& state) const;
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return _controller.get(); }
    /// The state entered when the object is enabled (the controller's default when empty).
    std::string playOnEnable;

    void OnEnable() override;
    void Update() override;
    void ReadFields(FieldReader& f) override;

private:
    void Pose(float time);
    void FireEvents(double from, double to);

    std::shared_ptr<const AnimatorController> _controller;
    std::string _state;
    const AnimationClip* _clip = nullptr;
    std::vector<GameObject*> _targets;  // per track of the clip
    double _time = 0;
    int _playFrame = -1;
    bool _running = false;
};
