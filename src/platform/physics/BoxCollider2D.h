#pragma once
#include "platform/physics/Collider2D.h"

/// An axis-aligned (in local space) rectangle of `size` centred on `offset`.
class BoxCollider2D : public Collider2DOf<BoxCollider2D> {
public:
    Vec2 size() const { return _size; }
    void SetSize(Vec2 size);
    void ReadFields(FieldReader& reader) override;

protected:
    void CreateShapes() override;

private:
    Vec2 _size{1, 1};
};
