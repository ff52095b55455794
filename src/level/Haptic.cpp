#include "level/Haptic.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"

void Haptic::ReadFields(FieldReader& f) { f.Read("hapticInterval", hapticInterval); }

bool Haptic::IsTimeToTriggerHaptic() {
    _hapticTime += Time::deltaTime;
    if (_hapticTime <= hapticInterval) return false;
    _hapticTime -= hapticInterval;
    return true;
}

void Haptic::Update() {
    if (!IsTimeToTriggerHaptic()) return;
    // The strongest pending pulse wins; the others asked in the same interval are folded into it.
    if (_triggerHard) TriggerNow(Type::Hard);
    else if (_triggerMedium) TriggerNow(Type::Medium);
    else if (_triggerLight) TriggerNow(Type::Light);
    else return;
    ++_delivered;
    _triggerLight = _triggerMedium = _triggerHard = false;
}
