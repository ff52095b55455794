#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class RectTransform;

/// Lays copies of a page's cell template out in rows: the first child of the object is the template
/// (kept hidden), `Fill` makes exactly `count` cells, reusing the ones it made before.
class CellGrid : public ComponentOf<CellGrid> {
public:
    int columns = 3;
    Vec2 spacing{16, 16};  ///< between cells, canvas units
    float top = 0;         ///< space above the first row, canvas units

    /// The cells after Fill, in order.
    const std::vector<GameObject*>& cells() const { return _cells; }
    /// Makes `count` cells (active), hides the rest, and places them centred in rows from the top.
    const std::vector<GameObject*>& Fill(int count);

    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    GameObject* Template();

    std::vector<GameObject*> _cells;
};
