/*
 * Turns a size into one four-cornered Box2D polygon centred on the offset, and rebuilds the live
 * fixtures when the size is set.
 */
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/FieldReader.h"

void BoxCollider2D::SetSize(Vec2 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::ReadFields(FieldReader& reader) {
    Collider2D::ReadFields(reader);
    reader.Read("size", _size, 0.0f, FieldReader::kMaxSize);
    if (_size.x < 0 || _size.y < 0) reader.Fail("size", "expected a size of at least 0 in x and y");
}

void BoxCollider2D::CreateShapes() {
    Vec2 h = _size * 0.5f;
    // Counter-clockwise from the lower left; with a zero side the corners coincide and AddPolygon
    // adds nothing.
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    AddPolygon(corners, 4);
}
