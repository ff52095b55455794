#pragma once
#include <cstdint>
#include "common/ExecutionOrder.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class CircleCollider2D;

/// A tap: pours particles from its circle collider's disc in the direction it points (straight down when
/// unrotated), from 0.5 s after it was first enabled and while `emit` is on. The rate is per frame:
/// particlePerSecond / 60 particles each frame, the fraction carried over.
class PointEmitter : public ComponentOf<PointEmitter> {
public:
    bool emit = false;
    bool emitFrozenParticles = false;  // a full liquid may recycle frozen particles
    int particlePerSecond = 150;       // at 60 frames per second
    float particleSpeed = 0;           // world units per second
    uint16_t colorID = 0;

    void StartEmit();
    void StopEmit();

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Emitters; }
    void ReadFields(FieldReader& f) override;

    /// Fractional particles carried to the next frame.
    float toEmit() const { return _toEmit; }
    /// World centre of the disc, as of the last pouring frame.
    Vec2 emitPoint() const { return _emitPoint; }
    /// World centre of the disc now (the object's position without a collider).
    Vec2 PourPoint() const;
    /// Unit direction the particles leave in, from the object's rotation.
    Vec2 PourDirection() const;

private:
    // Seconds after the first enable before the tap pours.
    static constexpr float kStartDelay = 0.5f;

    float _particlePerUpdate = 0;
    Vec2 _emitPoint;
    CircleCollider2D* _emitCollider = nullptr;
    float _timeFromStart = 0;
    float _toEmit = 0;
};
