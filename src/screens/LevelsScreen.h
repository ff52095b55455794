#pragma once
#include <vector>
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class CellGrid;
class LevelItem;
class ScrollPager;

/// The level list: pages of level cells on the paged view, opening on the page of the level being played.
/// Screen file: assets/screens/Levels.json.
class LevelsScreen : public ComponentOf<LevelsScreen> {
public:
    static inline LevelsScreen* Instance = nullptr;
    /// Cells on one page.
    int cellsPerPage = 20;

    Transform* allPages = nullptr;
    ScrollPager* scrollPages = nullptr;

    /// Builds the pages once.
    void Init();
    void Show();
    void Hide();
    void OnBack() { Hide(); }

    /// Every cell, page by page.
    std::vector<LevelItem*> items() const;

    void Awake() override;
    void OnDestroy() override;
    void ReadFields(FieldReader& f) override;

private:
    void Bind();
    Routine OpenOnPage(int page);

    WidgetsBound _bound;
    bool _built = false;
    std::vector<CellGrid*> _pages;
};
