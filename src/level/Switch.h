#pragma once
#include <string>
#include <vector>
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/scene/Component.h"

class ChipmunkCollider;
class SpriteRenderer;
class GameObject;
class Transform;

/// A switch the liquid presses: every touching particle counts (over all steps, as for a crystal), and once
/// more than `toCollectCount` have touched it, it acts once: the objects of `deactivate` leave the level
/// (a gate opens: its colliders leave the physics and the liquid's shape space), those of `activate` join it,
/// and every tap in them starts pouring. Until then the liquid it has taken rises inside its picture, so a
/// player sees how much more it needs, and a dotted wire runs to everything it acts on, so a player sees
/// what it will do; pressed, it shows `pressedArt` and the wires go. Not an item: nothing is
/// collected, and a switch the liquid presses by itself is no free win unless that wins the level.
class Switch : public ComponentOf<Switch>, public ISpecialFluidCollider {
public:
    int toCollectCount = 60;
    std::vector<Transform*> deactivate;
    std::vector<Transform*> activate;
    /// The picture shown once pressed, at the size of the object's own picture.
    std::string pressedArt = "switch_on";

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }
    void ReadFields(FieldReader& f) override;

    void OnStartSpecialCollisions() override {}
    void OnCollideWithParticle(int, Collider2D*) override { ++_contacts; }
    void OnEndSpecialCollisions() override {}
    bool CheckCollisionsOnlyOncePerStep() override { return true; }

    /// Acts on the listed objects; only the first call does anything.
    void Press();
    bool pressed() const { return _pressed; }
    int contacts() const { return _contacts; }

private:
    int _contacts = 0;
    bool _pressed = false;
    ChipmunkCollider* _chipmunkCollider = nullptr;
    SpriteRenderer* _fill = nullptr;
    GameObject* _wires = nullptr;

    void LayWires();
};
