/*
 * Computes each frame's position from the one saved in Start, not from the last frame's, so
 * rounding errors do not add up and other moves are overwritten.
 */
#include "behaviours/Floating.h"

#include <cmath>
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void Floating::Start() {
    _initialPos = transform()->localPosition();
    _time = 0;
}

void Floating::Update() {
    _time += Time::deltaTime;
    transform()->SetLocalPosition(_initialPos + Vec3{0, std::sin(_time * moveSpeed) * moveAmplitude, 0});
}

void Floating::ReadFields(FieldReader& f) {
    f.Read("moveAmplitude", moveAmplitude);
    f.Read("moveSpeed", moveSpeed);
}
