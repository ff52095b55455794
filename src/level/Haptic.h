#pragma once
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

/// Holds the haptic pulses items ask for, rate-limited to one per `hapticInterval`. The desktop has no
/// vibration device, so a pulse that is due is only taken off the flags.
class Haptic : public ComponentOf<Haptic> {
public:
    enum class Type { Light, Medium, Hard };

    float hapticInterval = 0.1f;  // seconds
    bool _triggerLight = false;
    bool _triggerMedium = false;
    bool _triggerHard = false;

    void TriggerLightHaptic() { _triggerLight = true; }
    void TriggerMediumHaptic() { _triggerMedium = true; }
    void TriggerHardHaptic() { _triggerHard = true; }
    /// Adds this frame's time; true (and one interval used up) once more than an interval has gathered.
    bool IsTimeToTriggerHaptic();
    /// Delivers nothing: there is no device.
    void TriggerNow(Type) {}
    /// Pulses delivered so far (tests, diagnostics).
    int deliveredCount() const { return _delivered; }

    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::UI; }
    void ReadFields(FieldReader& f) override;

private:
    float _hapticTime = 0;
    int _delivered = 0;
};
