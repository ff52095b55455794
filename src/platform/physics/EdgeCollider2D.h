#pragma once
#include <vector>
#include "platform/physics/Collider2D.h"

/// An open chain of two-sided segments through `points` (local units). It blocks and is found by circle
/// queries, but contains no point.
class EdgeCollider2D : public Collider2DOf<EdgeCollider2D> {
public:
    EdgeCollider2D();
    const std::vector<Vec2>& points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);
    void ReadFields(FieldReader& reader) override;

protected:
    void CreateShapes() override;

private:
    std::vector<Vec2> _points;
};
