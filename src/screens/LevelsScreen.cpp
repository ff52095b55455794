/*
 * Builds the paged level list on first use and brings it up to date at each showing. Init copies
 * the first page as a template, fills the grids and has the pager take in the pages; once built,
 * later calls skip that. Show then refreshes the active cells, notes the page of the current level
 * and starts the routine that moves there.
 */
#include "screens/LevelsScreen.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/Text.h"
#include "progression/LevelPages.h"
#include "publisher/OrvexApp.h"
#include "screens/CellGrid.h"
#include "screens/LevelItem.h"
#include "screens/ScreenHost.h"
#include "screens/ScrollPager.h"
#include "screens/Widgets.h"

void LevelsScreen::ReadFields(FieldReader& f) { f.Read("cellsPerPage", cellsPerPage); }

void LevelsScreen::Awake() {
    Instance = this;
}

void LevelsScreen::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelsScreen::Bind() {
    if (_bound) return;
    _bound.value = true;
    scrollPages = Widgets::Find<ScrollPager>(transform(), "Pages");
    if (GameObject* content = Widgets::FindObject(transform(), "Pages/Content")) allPages = content->transform();
    Widgets::SetText(Widgets::Find<Text>(transform(), "Title"), Widgets::Localised(OrvexApp::GameConfig().loc_levels));
}

void LevelsScreen::Init() {
    Bind();
    if (_built || !allPages || allPages->childCount() == 0 || !scrollPages) return;
    // Set after the checks, so a call that found no page to copy can be repeated. From here the
    // set of levels is fixed: later showings refresh the existing cells by name.
    _built = true;
    ScreenHost* host = ScreenHost::Find("level list");
    std::vector<ScreenHost::Level> levels = host ? host->Levels() : std::vector<ScreenHost::Level>{};
    int n = (int)levels.size();
    // An empty level list still keeps the template page.
    int pageCount = std::max(LevelPages::PageCount(n, cellsPerPage), 1);
    GameObject* first = allPages->GetChild(0)->gameObject();
    // Copies are made before the pager sets up, so it takes every page and dot.
    for (int k = 1; k < pageCount; ++k) GameObject::Instantiate(*first, allPages);
    for (int k = 0; k < pageCount; ++k) {
        auto* grid = allPages->GetChild(k)->gameObject()->GetComponent<CellGrid>();
        if (!grid) continue;
        _pages.push_back(grid);
        const auto& cells = grid->Fill(LevelPages::CellsOnPage(k, n, cellsPerPage));
        for (int j = 0; j < (int)cells.size(); ++j) {
            int index = LevelPages::LevelIndex(k, j, cellsPerPage);
            // A page may have more cells than there are levels left; stopping here keeps
            // levels[index] in range.
            if (index >= n) break;
            if (auto* item = cells[j]->GetComponent<LevelItem>()) item->InitWithLevel(levels[index].name);
        }
    }
    // Runs once for each copy made above; the template page is not counted.
    for (int k = 1; k < pageCount; ++k) scrollPages->AddNewPagerPage();
    scrollPages->RebuildPages();
}

std::vector<LevelItem*> LevelsScreen::items() const {
    std::vector<LevelItem*> out;
    for (CellGrid* grid : _pages)
        for (GameObject* cell : grid->cells())
            if (cell->activeSelf())
                if (auto* item = cell->GetComponent<LevelItem>()) out.push_back(item);
    return out;
}

void LevelsScreen::Show() {
    Init();
    gameObject()->SetActive(true);
    // Page 0 is used when no cell is current. The loops go on after a match, because
    // UpdateLevelState also refreshes the cell it is called on.
    int open = 0;
    for (int k = 0; k < (int)_pages.size(); ++k)
        for (GameObject* cell : _pages[k]->cells())
            if (cell->activeSelf())
                if (auto* item = cell->GetComponent<LevelItem>(); item && item->UpdateLevelState()) open = k;
    StartRoutine(OpenOnPage(open));
}

Routine LevelsScreen::OpenOnPage(int page) {
    co_await EndOfFrame();
    if (scrollPages) scrollPages->GotoPage(page, false);
}

void LevelsScreen::Hide() { gameObject()->SetActive(false); }
