/*
 * Turns each consecutive pair of points into an edge shape and rebuilds the live ones when the
 * points are replaced.
 */
#include "platform/physics/EdgeCollider2D.h"
#include "platform/scene/FieldReader.h"

// An engine's new edge collider is one unit-long segment.
EdgeCollider2D::EdgeCollider2D() : _points{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::ReadFields(FieldReader& reader) {
    Collider2D::ReadFields(reader);
    reader.Read("points", _points);
}

void EdgeCollider2D::CreateShapes() {
    // Adding to i avoids unsigned wrap on an empty list; three points give two segments.
    for (size_t i = 0; i + 1 < _points.size(); ++i) AddEdge(_points[i], _points[i + 1]);
}
