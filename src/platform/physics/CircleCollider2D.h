#pragma once
#include "platform/physics/Collider2D.h"

/// A disc of `radius` around `offset` (local units); the larger of the x and y scales scales the radius.
class CircleCollider2D : public Collider2DOf<CircleCollider2D> {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    void ReadFields(FieldReader& reader) override;

protected:
    void CreateShapes() override;

private:
    float _radius = 0.5f;
};
