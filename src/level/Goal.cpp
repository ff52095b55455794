/*
 * Makes the zone's collider, if it has one, a trigger at start.
 */
#include "level/Goal.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

void Goal::Start() {
    if (auto* collider = GetComponent<Collider2D>()) collider->SetIsTrigger(true);
}
