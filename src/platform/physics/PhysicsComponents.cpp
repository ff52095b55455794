/*
 * Enters the rigidbody and the four concrete collider types into ComponentRegistry, which has to
 * happen before a scene naming them is loaded.
 */
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterPhysicsComponents() {
    // Scene files refer to these strings, so renaming a class must leave its string unchanged.
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
}
