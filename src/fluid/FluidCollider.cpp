/*
 * Caches the sibling polygon collider once, when the object awakes.
 */
#include "fluid/FluidCollider.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"

void FluidCollider::Awake() { polygon = GetComponent<PolygonCollider2D>(); }
