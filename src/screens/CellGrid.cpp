/*
 * Places copies of a template cell in centred rows under this object. Fill clones what is missing
 * from _cells, switches off the surplus and positions the rest. The vector keeps its spare cells
 * between calls, so it can be longer than the count last asked for.
 */
#include "screens/CellGrid.h"
#include <algorithm>
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

void CellGrid::ReadFields(FieldReader& f) {
    f.Read("columns", columns);
    f.Read("spacing", spacing);
    f.Read("top", top);
}

void CellGrid::RemapReferences(const CloneMap& map) {
    for (GameObject*& cell : _cells) Remap(cell, map);
}

GameObject* CellGrid::Template() {
    Transform* t = transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

const std::vector<GameObject*>& CellGrid::Fill(int count) {
    GameObject* cell = Template();
    if (!cell) return _cells;
    cell->SetActive(false);
    auto* templateRect = cell->GetComponent<RectTransform>();
    Vec2 size = templateRect ? templateRect->sizeDelta() : Vec2{100, 100};
    while ((int)_cells.size() < count) _cells.push_back(GameObject::Instantiate(*cell, transform()));
    int cols = std::max(columns, 1);
    for (int i = 0; i < (int)_cells.size(); ++i) {
        GameObject* c = _cells[i];
        c->SetActive(i < count);
        if (i >= count) continue;
        int row = i / cols, col = i % cols;
        // The last row may be short and is centred on its own width. With 5 cells, 3 columns, size
        // 100 and spacing 16, row 1 has min(3, 5 - 3) = 2 cells and a width of 216, so they sit at
        // x -58 and 58.
        int inRow = std::min(cols, count - row * cols);
        float rowWidth = inRow * size.x + (inRow - 1) * spacing.x;
        auto* rect = c->GetComponent<RectTransform>();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({-rowWidth / 2 + size.x / 2 + col * (size.x + spacing.x),
                                   -top - size.y / 2 - row * (size.y + spacing.y)});
    }
    return _cells;
}
