/*
 * Pours particles into the liquid at a steady number per frame. Start turns the rate into
 * particles per update, and each Update adds that to a running fraction, emits the whole part at
 * random points of the collider's disc and keeps the rest. The liquid is looked up through the
 * controller on each pouring frame, so nothing is poured while there is none.
 */
#include "fluid/PointEmitter.h"

#include <cmath>
#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "sound/SoundEvents.h"

// Dropping the carried fraction makes each pour begin from the same state.
void PointEmitter::StartEmit() {
    _toEmit = 0;
    emit = true;
}

void PointEmitter::StopEmit() { emit = false; }

void PointEmitter::Start() {
    _emitCollider = GetComponent<CircleCollider2D>();
    // The disc only describes where to pour; it must not stop the liquid it pours.
    if (_emitCollider) _emitCollider->SetEnabled(false);
    else Log::Warning("PointEmitter on '{}' has no circle collider to pour from", gameObject()->name);
    _timeFromStart = 0;
    // Computed once, so changing particlePerSecond after Start has no effect on the rate.
    _particlePerUpdate = static_cast<float>(particlePerSecond) / 60.0f;
}

Vec2 PointEmitter::PourPoint() const {
    const Vec3 offset = _emitCollider ? Vec3(_emitCollider->offset()) : Vec3{};
    return transform()->TransformPoint(offset).xy();
}

// Unrotated this gives (0, -1); a rotation of 90 degrees gives (-1, 0).
Vec2 PointEmitter::PourDirection() const {
    const float a = transform()->eulerAngles().z * kDeg2Rad;
    return Vec2{-std::sin(a), -std::cos(a)};
}

void PointEmitter::Update() {
    _timeFromStart += Time::deltaTime;
    // The delay runs even while `emit` is off, and frames that return here add nothing to the
    // fraction.
    if (!(_timeFromStart > kStartDelay) || !emit || !_emitCollider) return;
    IFluidController& controller = IFluidController::Instance();
    Fluid* fluid = controller.GetFluid();
    if (!fluid) return;

    _emitPoint = PourPoint();
    const Vec2 velocity = PourDirection() * particleSpeed;
    const float radius = _emitCollider->radius();

    // At 150 per second the step is 2.5, so frames emit 2, 3, 2, 3 in turn.
    _toEmit += _particlePerUpdate;
    const int n = static_cast<int>(std::floor(_toEmit));
    int added = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 position = _emitPoint + Random::Simulation().insideUnitCircle() * radius;
        if (fluid->AddParticle(position, velocity, colorID, emitFrozenParticles) >= 0) {
            controller.SetLastEmitTime(Time::time);
            ++added;
        }
    }
    SoundEvents::Instance().OnParticlesEmitted(added);
    // Takes off all `n`, including particles the liquid refused, so a full liquid builds up no
    // backlog that would burst out later.
    _toEmit -= static_cast<float>(n);
}

void PointEmitter::ReadFields(FieldReader& f) {
    f.Read("emit", emit);
    f.Read("emitFrozenParticles", emitFrozenParticles);
    f.Read("particlePerSecond", particlePerSecond, 0, FieldReader::kMaxCount);
    f.Read("particleSpeed", particleSpeed);
    int color = colorID;
    f.Read("colorID", color);
    // Checked as an int before the cast, because 65536 would wrap to colour 0.
    if (color < 0 || color > 65535) f.Fail("colorID", "expected an integer in 0..65535");
    colorID = static_cast<uint16_t>(color);
}
