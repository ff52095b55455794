/*
 * Supplies one circle shape from a local radius and rebuilds the live fixture when that radius is
 * set.
 */
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/FieldReader.h"

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::ReadFields(FieldReader& reader) {
    Collider2D::ReadFields(reader);
    reader.Read("radius", _radius, 0.0f, FieldReader::kMaxSize);
    if (_radius < 0) reader.Fail("radius", "expected a radius of at least 0");
}

// The centre is the local origin because ToBody adds the offset.
void CircleCollider2D::CreateShapes() { AddCircle({0, 0}, _radius); }
