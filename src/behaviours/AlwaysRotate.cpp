/*
 * Turns its object about y and z on each Update at speeds read from its fields; scaling by
 * deltaTime makes them per-second rates.
 */
#include "behaviours/AlwaysRotate.h"

#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void AlwaysRotate::Update() {
    transform()->Rotate({0, rotationSpeedY * Time::deltaTime, rotationSpeed * Time::deltaTime});
}

void AlwaysRotate::ReadFields(FieldReader& f) {
    f.Read("rotationSpeed", rotationSpeed);
    f.Read("rotationSpeedY", rotationSpeedY);
}
