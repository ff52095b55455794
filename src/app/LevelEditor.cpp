/*
 * Runs a level editor on top of the running game. Once per input phase Frame picks up finished
 * loads and checks, then passes input to the editing or the playing side. Edits are applied to the
 * document as JSON actions; an accepted one goes through Reload, which writes the scratch copy and
 * has the game load it again, so the level on screen follows the document. Selection, inspector
 * and texts are redrawn from the editor's state by Refresh, so code that changes this state has to
 * call it afterwards. Saving is a separate step that the designer asks for.
 */
#include "app/LevelEditor.h"
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <fmt/format.h>
#include "app/EditorPalette.h"
#include "level/Game.h"
#include "level/LevelObject.h"
#include "level/PlainSprite.h"
#include "level/SolutionRecorder.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Assets.h"
#include "platform/system/AtomicFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"

namespace {
using Tree = LevelJson::Tree;
// The side columns, in pixels (the window is made wide enough to leave the phone's screen between them).
constexpr float kColumn = 230;
// World units. It is also the distance an arrow key moves a piece while the grid is on; without
// the grid that is 1.
constexpr float kGridStep = 5;
constexpr float kRotateStep = 15;
// The palette's rows, in canvas units from the top (the first starts kPaletteTop down).
constexpr float kPaletteTop = 44;
// The distance from one row to the next; the button itself is 4 units lower. BuildInterface lays
// the rows out with it and PaletteAt divides by it, so both have to use the same value.
constexpr float kPaletteRow = 46;
// How near (world units) a dragged piece's edge must come to another's to land on it.
constexpr float kEdgeSnap = 4;
// A polygon drag longer than this (world units) is a freehand outline, kept to the points that stray
// more than the tolerance from a straight run.
constexpr float kFreehandLength = 30;
constexpr float kFreehandTolerance = 3;
constexpr ColorF kWhite{1, 1, 1, 1};
// Owns the one editor. The frame hook reaches the editor through this pointer, so it must stay set
// while the hook runs.
std::unique_ptr<LevelEditor> g_editor;

ColorF WithAlpha(ColorF c, float a) { return {c.r, c.g, c.b, a}; }

// Reads one number of a JSON list. Anything else, such as a missing list, a short one or a word in
// it, gives the fallback, so a half-written piece can still be drawn.
double At(const Tree& a, size_t i, double otherwise) {
    return a.is_array() && i < a.size() && a[i].is_number() ? a[i].get<double>() : otherwise;
}

// A piece's extent in its own units, from its colliders (items and taps have a circle).
void Extent(const Tree& piece, Vec2& lo, Vec2& hi) {
    // A piece without a measurable component keeps this 24 by 24 box, so it can still be clicked
    // and selected.
    lo = {-12, -12};
    hi = {12, 12};
    bool any = false;
    auto grow = [&](double x, double y) {
        // The first point replaces the default box instead of widening it. A single point at (50,
        // 60) gives lo = hi = (50, 60); otherwise the box would reach back to (-12, -12).
        if (!any) lo = hi = {(float)x, (float)y};
        any = true;
        lo = {std::min(lo.x, (float)x), std::min(lo.y, (float)y)};
        hi = {std::max(hi.x, (float)x), std::max(hi.y, (float)y)};
    };
    if (!piece.contains("components") || !piece["components"].is_array()) return;
    for (const Tree& c : piece["components"]) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        if (type == "PolygonCollider2D" && c.contains("points") && c["points"].is_array())
            for (const Tree& p : c["points"]) grow(At(p, 0, 0), At(p, 1, 0));
        else if (type == "CircleCollider2D") {
            // A circle without a numeric radius counts as 0.5, and its offset moves the box:
            // radius 10 at offset (5, 0) spans -5 to 15 in x.
            const double r = c.contains("radius") && c["radius"].is_number() ? c["radius"].get<double>() : 0.5;
            const double ox = c.contains("offset") ? At(c["offset"], 0, 0) : 0, oy = c.contains("offset") ? At(c["offset"], 1, 0) : 0;
            grow(ox - r, oy - r);
            grow(ox + r, oy + r);
        } else if (type == "BoxCollider2D" && c.contains("size")) {
            grow(-At(c["size"], 0, 1) / 2, -At(c["size"], 1, 1) / 2);
            grow(At(c["size"], 0, 1) / 2, At(c["size"], 1, 1) / 2);
        } else if (type == "GroundPicture") {
            grow(-170.67, -170.67);
            grow(170.67, 170.67);
        }
    }
}

// Douglas-Peucker: the points a freehand line needs to stay within `tolerance` of what was drawn.
std::vector<Vec2> Simplified(const std::vector<Vec2>& line, float tolerance) {
    if (line.size() < 3) return line;
    // Marks the points to keep, so the result can be copied out in drawing order although the
    // spans are worked off in another order.
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    // Spans still to be examined, on a stack instead of by recursion. For (0,0), (5,4), (10,0)
    // with tolerance 3 the middle point lies 4 from the straight line, so it is kept and the span
    // is split there; at (5,2) it would be dropped.
    std::vector<std::pair<size_t, size_t>> spans{{0, line.size() - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const Vec2 ab = line[b] - line[a];
        const float abLength = std::max(ab.magnitude(), 1e-6f);
        float worst = 0;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const Vec2 ap = line[i] - line[a];
            // The cross product is the area of the parallelogram on ab and ap; divided by the
            // length of ab it gives the distance of the point from the line.
            const float d = std::fabs(ab.x * ap.y - ab.y * ap.x) / abLength;
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
    std::vector<Vec2> out;
    for (size_t i = 0; i < line.size(); ++i)
        if (keep[i]) out.push_back(line[i]);
    // A closed drawing ends where it began: the outline closes itself.
    if (out.size() > 3 && (out.back() - out.front()).magnitude() < tolerance * 3) out.pop_back();
    return out;
}

// Makes a plain coloured rectangle in the first scene, in world units around its centre. The
// higher order is drawn on top: the selection uses 390, the guides 399 and 400, the outline's
// marks 420. The caller keeps the pointer if it has to move, hide or destroy it later.
GameObject* Rectangle(const std::string& name, Vec2 centre, Vec2 size, ColorF color, int order) {
    GameObject* o = GameObject::Create(name, SceneManager::GetSceneAt(0));
    o->transform()->SetLocalPosition({centre.x, centre.y, -8});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = PlainSprite::Create(size);
    r->color = color;
    r->sortingOrder = order;
    return o;
}

// A caption takes no clicks, so it never blocks a button or panel that it lies over.
Text* Caption(Component* parent, const std::string& name, const std::string& text, int size, ColorF color, Vec2 anchor,
              Vec2 position, Vec2 box) {
    Text* t = UiBuilder::Label(parent, name, text, size, color, anchor, position, box);
    t->alignment = Text::Anchor::UpperLeft;
    t->raycastTarget = false;
    return t;
}
} // namespace

// The scratch copy is written before the asset root is turned to it, so the game finds the level
// there when it loads StartLevel. If the write fails, the error replaces the given status and the
// session goes on.
LevelEditor& LevelEditor::Start(EditorDocument document, const std::string& status) {
    g_editor.reset(new LevelEditor());
    LevelEditor& e = *g_editor;
    e._document = std::move(document);
    e._status = status;
    std::string error;
    if (!e._scratch.Write(e._document, error)) e._status = error;
    // The game plays the level from the scratch copy for the whole session; saves go to the working copy.
    Assets::SetRoot(e._scratch.root());
    Game::StartLevel = e._document.name();
    // The hook captures nothing and reads g_editor on each run, so it works on the editor held at
    // that moment.
    App::Instance().AddHook(FramePhase::Input, [] { g_editor->Frame(); });
    return e;
}

// Without a main camera the answer is the origin; Frame does not get as far as handling input in
// that case.
Vec2 LevelEditor::ToWorld(Vec2 pixels) const {
    const Camera* camera = Camera::main();
    if (!camera) return {};
    const Vec3 w = camera->ScreenToWorldPoint({pixels.x, pixels.y, 0});
    return {w.x, w.y};
}

// Rounds each axis to the nearest grid line: 12.4 becomes 10 and 12.6 becomes 15. With the grid
// off the point passes unchanged.
Vec2 LevelEditor::Snap(Vec2 w) const {
    if (!_grid) return w;
    return {std::round(w.x / kGridStep) * kGridStep, std::round(w.y / kGridStep) * kGridStep};
}

// Computes each piece's world box from the document, not from the running level, in the document's
// order. Clicking, the selection's frame and the edge snapping all rest on these boxes. While a
// piece is dragged its box stays where the drag began, because the document changes only at the
// release.
std::vector<LevelEditor::Box> LevelEditor::Boxes() const {
    std::vector<Box> boxes;
    for (const std::string& name : _document.Pieces()) {
        const Tree& piece = *_document.Piece(name);
        Vec2 lo, hi;
        Extent(piece, lo, hi);
        const Tree& s = piece.contains("scale") ? piece["scale"] : Tree();
        // Scale may be one number for both axes or a list; a missing one counts as 1. A default
        // box at x = 100 with scale 2 spans 76 to 124.
        const float sx = s.is_number() ? s.get<float>() : (float)At(s, 0, 1), sy = s.is_number() ? s.get<float>() : (float)At(s, 1, 1);
        const Tree& p = piece.contains("position") ? piece["position"] : Tree();
        const Vec2 at{(float)At(p, 0, 0), (float)At(p, 1, 0)};
        // Turned pieces get the box of their turned extent's circle: a generous, always covering target.
        const Tree& r = piece.contains("rotation") ? piece["rotation"] : Tree();
        // Rotation is either one number or the third entry of a list, and 0 when missing.
        const double angle = r.is_number() ? r.get<double>() : At(r, 2, 0);
        Box box{name, {at.x + lo.x * sx, at.y + lo.y * sy}, {at.x + hi.x * sx, at.y + hi.y * sy}};
        // The circle's radius is the distance from the piece's position to its farthest corner.
        // The default 24-unit square turned by 90 gets a radius of about 17 and so a box 34 wide.
        if (std::fmod(std::fabs(angle), 180.0) > 0.5) {
            const float radius = std::max({std::hypot(lo.x * sx, lo.y * sy), std::hypot(hi.x * sx, hi.y * sy),
                                           std::hypot(lo.x * sx, hi.y * sy), std::hypot(hi.x * sx, lo.y * sy)});
            box.lo = {at.x - radius, at.y - radius};
            box.hi = {at.x + radius, at.y + radius};
        }
        boxes.push_back(box);
    }
    return boxes;
}

// Runs once in each input phase. Results of loads and checks are taken in before the input, so a
// click or key acts on the current state.
void LevelEditor::Frame() {
    Game* game = Game::Instance;
    if (!game || !Camera::main() || SceneManager::sceneCount() == 0) {
        // Input that arrives while editing before the game is ready is taken and dropped, so it
        // does not act later on a level the designer could not see.
        if (_mode == Mode::Editing) {
            Input::TakeEvents();
            Input::TakeKeys();
        }
        return;
    }
    // Built on the first frame that has a game, a camera and a scene, since the canvas and the
    // guides are created in that scene. Until then Refresh returns at once.
    if (!_built) {
        _built = true;
        BuildInterface(UiBuilder::MakeCanvas("Editor", 900, 1.0f, SceneManager::GetSceneAt(0)));
        ShowGuides();
    }
    // A changed count means another load has finished, whoever asked for it. The covers are then
    // set again to suit the mode, and the selection and texts are redrawn.
    if (game->levelFrame() >= 0 && game->loadsFinished() != _loadsSeen) {
        _loadsSeen = game->loadsFinished();
        HideGameInterface(_mode == Mode::Editing);
        Refresh();
    }
    std::string line;
    bool ok = false;
    if (_check.Finished(line, ok)) {
        _verdict = line;
        _verdictOk = ok;
        // The duration of this check becomes the estimate for the next one's progress bar, but
        // never less than 5 seconds: a check of 2 seconds still leaves 5.
        _lastCheckSeconds = std::max(5.0, _checkSeconds);
        // Only onto the solution that was checked (the file keeps a tenth of a unit, so its points are
        // matched by their frames): one kept since is the designer's newer choice.
        const LevelSolution& checked = _check.checkedSolution();
        // The stroke counts are compared first because the outer std::equal gets no end for its
        // second range and would otherwise read past it. The inner one gets both ends, so strokes
        // with different numbers of points count as different.
        const bool sameSolution = checked.strokes.size() == _document.solution().strokes.size() &&
                                  std::equal(checked.strokes.begin(), checked.strokes.end(), _document.solution().strokes.begin(),
                                             [](const LevelSolution::Stroke& a, const LevelSolution::Stroke& b) {
                                                 return std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                                                                   [](const auto& p, const auto& q) { return p.frame == q.frame; });
                                             });
        // Only a solved frame that differs is written back, so a check that agrees with the
        // document leaves it untouched.
        if (ok && sameSolution && checked.solvedFrame >= 0 && checked.solvedFrame != _document.solution().solvedFrame) {
            _document.SetSolution(_check.checkedSolution());
            _status = fmt::format("the solution's solved frame is now {}, as the game plays it headless",
                                  _check.checkedSolution().solvedFrame);
        }
        // A failing check points at what it names: the first piece of the level its line quotes.
        if (!ok)
            for (const std::string& name : _document.Pieces())
                if (line.find("\"" + name + "\"") != std::string::npos) {
                    Select(name);
                    _status = "the check points at \"" + name + "\"";
                    break;
                }
        Refresh();
    }
    if (_check.running()) {
        _checkSeconds = _check.elapsed();
        _progressTrack->gameObject()->SetActive(true);
        // The bar stops at 97 percent, so it never looks finished while the check still runs. With
        // an estimate of 10 seconds it stands at 0.5 after 5 seconds and at 0.97 after 12.
        _progress->fillAmount = (float)std::min(0.97, _check.elapsed() / _lastCheckSeconds);
        _verdictText->text = fmt::format("Checking... {:.0f} s", _check.elapsed());
    } else {
        _progressTrack->gameObject()->SetActive(false);
    }
    // Editing takes the pointer and the keys for itself, while playing leaves most of them to the
    // game.
    if (_mode == Mode::Editing) EditInput();
    else PlayInput();
}

void LevelEditor::HideGameInterface(bool hide) {
    // The top bar, the title and the home panel's buttons would cover the level being edited; the guides
    // show where they sit.
    const char* names[2] = {"HUD Canvas", "Home"};
    for (int i = 0; i < 2; ++i) {
        // Each object is looked up by name until it is found and then remembered, so showing it
        // again needs no second search.
        if (!_covers[i]) _covers[i] = GameObject::Find(names[i]);
        if (_covers[i]) _covers[i]->SetActive(!hide);
    }
}

void LevelEditor::ShowGuides() {
    // The phone's screen (320 x 568 units) and the bands the interface keeps: the top 40 units, the bottom 24.
    const ColorF edge = WithAlpha(UiPalette::ink, 0.35f), band = WithAlpha(UiPalette::coral, 0.12f);
    _guides.push_back(Rectangle("Guide left", {-160, 0}, {1.5f, 568}, edge, 400));
    _guides.push_back(Rectangle("Guide right", {160, 0}, {1.5f, 568}, edge, 400));
    _guides.push_back(Rectangle("Guide top", {0, 284}, {320, 1.5f}, edge, 400));
    _guides.push_back(Rectangle("Guide bottom", {0, -284}, {320, 1.5f}, edge, 400));
    // Bands are given by their centre: 264 with a height of 40 covers 244 to 284, and -272 with a
    // height of 24 covers -284 to -260, so both end at the screen's edge. Order 399 keeps them
    // under the lines.
    _guides.push_back(Rectangle("Guide HUD band", {0, 264}, {320, 40}, band, 399));
    _guides.push_back(Rectangle("Guide bottom band", {0, -272}, {320, 24}, band, 399));
}

// Creates the fixed parts once. The title, verdict and status start empty and get their text from
// Refresh, while the inspector's rows are made anew by RefreshInspector. Offsets are measured from
// the anchor and y grows upwards, so rows further down have more negative values.
void LevelEditor::BuildInterface(Canvas* canvas) {
    _canvas = canvas;
    Image* left = UiBuilder::Panel(canvas, "Palette", {0, 0.5f}, {0, 0}, {kColumn, 2000}, WithAlpha(UiPalette::card, 0.96f));
    left->raycastTarget = true;
    Caption(canvas, "PaletteTitle", "PALETTE", 20, UiPalette::inkSoft, {0, 1}, {14, -12}, {200, 28});
    float y = -kPaletteTop;
    for (const EditorPalette::Entry& entry : EditorPalette::Entries()) {
        // A copy of the id, which the callback stores by value and can use long after this loop is
        // over.
        const std::string id = entry.id;
        UiBuilder::PillButton(canvas, "Add " + id, entry.label, {0, 1}, {12, y}, {kColumn - 24, kPaletteRow - 4}, UiPalette::liquid,
                              [this, id] {
                                  // The click only picks the tool; the next press on the level
                                  // places the piece. Points of a polygon left unfinished are
                                  // dropped, so they cannot end up in the next one.
                                  _tool = id;
                                  _outline.clear();
                                  _status = id == "wall-polygon"
                                                ? "click the polygon's points on the level; Enter ends it (Escape drops it)"
                                                : "click on the level to place the " + EditorPalette::Find(id)->label;
                                  Refresh();
                              });
        y -= kPaletteRow;
    }
    if (!EditorPalette::Find("drain"))
        Caption(canvas, "Drains", "Drains and switches join the palette when the game has them.", 14, UiPalette::inkSoft,
                {0, 1}, {14, y - 4}, {200, 40});

    Image* right = UiBuilder::Panel(canvas, "Side", {1, 0.5f}, {0, 0}, {kColumn, 2000}, WithAlpha(UiPalette::card, 0.96f));
    right->raycastTarget = true;
    _titleText = Caption(canvas, "Title", "", 20, UiPalette::ink, {1, 1}, {-12, -12}, {kColumn - 24, 28});
    struct Action {
        const char* label;
        ColorF color;
        void (LevelEditor::*method)();
    };
    const Action actions[] = {
        {"Play (P)", UiPalette::mint, &LevelEditor::StartPlay}, {"Check (C)", UiPalette::orange, &LevelEditor::StartCheck},
        {"Save", UiPalette::coral, &LevelEditor::SaveNow},      {"Keep (F5)", UiPalette::lavender, &LevelEditor::KeepStrokes},
    };
    for (int i = 0; i < 4; ++i) {
        // The member pointer is copied into the callback, because the actions array is gone once
        // this method returns.
        auto method = actions[i].method;
        // Two buttons to a row, 106 units apart, rows 46 apart: index 0 sits at (-118, -44), 1 at
        // (-12, -44), 2 at (-118, -90) and 3 at (-12, -90).
        UiBuilder::PillButton(canvas, actions[i].label, actions[i].label, {1, 1}, {-12 - (1 - i % 2) * 106.f, -44 - (i / 2) * 46.f},
                              {100, 40}, actions[i].color, [this, method] { (this->*method)(); });
    }
    UiBuilder::PillButton(canvas, "Undo", "Undo", {1, 1}, {-118, -136}, {100, 40}, UiPalette::inkSoft, [this] {
        // The level is loaded again only when there was a step to undo; the same holds for Redo.
        if (_document.Undo()) Reload();
    });
    UiBuilder::PillButton(canvas, "Redo", "Redo", {1, 1}, {-12, -136}, {100, 40}, UiPalette::inkSoft, [this] {
        if (_document.Redo()) Reload();
    });
    UiBuilder::PillButton(canvas, "Grid", "Grid (G)", {1, 1}, {-12, -182}, {206, 40}, UiPalette::inkSoft, [this] {
        _grid = !_grid;
        Refresh();
    });
    _progressTrack = UiBuilder::Panel(canvas, "ProgressTrack", {1, 1}, {-12, -230}, {206, 16}, WithAlpha(UiPalette::ink, 0.15f));
    _progressTrack->raycastTarget = false;
    // A child of the track, so hiding the track when no check runs hides the bar with it.
    _progress = UiBuilder::Panel(_progressTrack, "Progress", {0, 0.5f}, {0, 0}, {206, 16}, UiPalette::orange);
    _progress->type = Image::Type::Filled;
    _progress->fillMethod = Image::FillMethod::Horizontal;
    _progress->raycastTarget = false;
    _verdictText = Caption(canvas, "Verdict", "", 13, UiPalette::ink, {1, 1}, {-12, -252}, {206, 118});
    _statusText = Caption(canvas, "Status", "", 14, UiPalette::coral, {1, 1}, {-12, -372}, {206, 100});
    Caption(canvas, "InspectorTitle", "INSPECTOR", 20, UiPalette::inkSoft, {1, 1}, {-12, -478}, {206, 28});
}

// Redraws whatever depends on the editor's state. It reads the document but never changes it, so
// it may be called as often as needed.
void LevelEditor::Refresh() {
    if (!_built) return;
    _titleText->text = _document.name() + (_document.Modified() ? " *" : "") + (_mode == Mode::Playing ? " (play)" : "") +
                       (_grid ? "" : " (no grid)");
    _statusText->text = _status;
    // The verdict belongs to the text that was checked. Once the document differs it is marked as
    // older, and undoing back to the checked text removes the mark.
    _verdictText->text = _verdict.empty() || _checkedText == _document.Text() ? _verdict : "(before the last changes) " + _verdict;
    _verdictText->color = _verdictOk ? UiPalette::inkSoft : UiPalette::coral;
    // The frame is destroyed and made anew each time, so a position read from it holds only until
    // the next call. It is 6 units larger than the piece's box, 3 on each side.
    if (_selection) GameObject::Destroy(_selection);
    _selection = nullptr;
    if (!_selected.empty() && _mode == Mode::Editing)
        for (const Box& b : Boxes())
            if (b.piece == _selected)
                _selection = Rectangle("Selection", (b.lo + b.hi) * 0.5f, b.hi - b.lo + Vec2{6, 6},
                                       WithAlpha(UiPalette::liquid, 0.22f), 390);
    for (GameObject* g : _guides) g->SetActive(_mode == Mode::Editing);
    RefreshInspector();
}

// Builds the rows again from the document under one root object, so destroying that root removes
// them together. Nothing is shown while playing, without a selection, or when the selected name is
// no longer in the document.
void LevelEditor::RefreshInspector() {
    if (_inspector) GameObject::Destroy(_inspector);
    _inspector = nullptr;
    const Tree* piece = _selected.empty() ? nullptr : _document.Piece(_selected);
    if (!piece || _mode != Mode::Editing) return;
    RectTransform* root = UiBuilder::MakeRect(_canvas, "Inspector", {1, 1}, {-12, -510}, {206, 440});
    _inspector = root->gameObject();
    float y = 0;
    // An empty component name means a field of the piece itself. Component and field together tell
    // which row is being typed in, since two components may have fields of the same name.
    auto row = [&](const std::string& component, const std::string& field, const Tree& value) {
        const bool editing = _typing && component == _fieldComponent && field == _fieldName;
        std::string text = field + ": " + (editing ? _typed + "_" : value.dump());
        // Rows longer than 30 characters are cut to 29 and three dots; only the label is
        // shortened, not the value the callback holds.
        if (text.size() > 30) text = text.substr(0, 29) + "...";
        Button* b = UiBuilder::PillButton(root, field, text, {0, 1}, {0, y}, {206, 26}, editing ? UiPalette::orange : UiPalette::liquid,
                                          [this, component, field, value] {
                                              // A ground picture is one of the files there are: a click takes the next.
                                              if (component == "GroundPicture" && field == "picture") {
                                                  // The last picture is followed by the first, and a
                                                  // value that is not in the list also leads to the
                                                  // first. With pictures a, b and c, a click on c
                                                  // gives a.
                                                  const std::vector<std::string> pictures = EditorPalette::GroundPictures();
                                                  auto it = std::find(pictures.begin(), pictures.end(), value.is_string() ? value.get<std::string>() : "");
                                                  if (!pictures.empty())
                                                      Do({{"do", "set"}, {"piece", _selected}, {"component", component}, {"field", field},
                                                          {"value", it == pictures.end() || it + 1 == pictures.end() ? pictures.front() : *(it + 1)}});
                                                  return;
                                              }
                                              _typing = true;
                                              _fieldComponent = component;
                                              _fieldName = field;
                                              // Typing starts from the present value. Words are
                                              // shown without quotes and everything else as JSON,
                                              // the two forms ApplyField can read back.
                                              _typed = value.is_string() ? value.get<std::string>() : value.dump();
                                              RefreshInspector();
                                          });
        if (Text* label = b->gameObject()->GetComponentInChildren<Text>()) {
            label->fontSize = 13;
            label->alignment = Text::Anchor::MiddleLeft;
        }
        y -= 28;
    };
    for (const char* field : {"name", "position", "rotation", "scale", "layer"})
        row("", field, piece->contains(field) ? (*piece)[field] : Tree());
    if (piece->contains("components"))
        for (const Tree& c : (*piece)["components"]) {
            const std::string type = c.value("type", "");
            Caption(root, "Component " + type, type, 14, UiPalette::inkSoft, {0, 1}, {2, y - 2}, {200, 20});
            y -= 22;
            for (const auto& [key, value] : c.items())
                if (key != "type") row(type, key, value);
            // Tested only after a component's rows are done, so the component that crosses the
            // limit is still listed in full and later ones are left out.
            if (y < -430) break;
        }
}

// An empty name means no selection. A field being typed is given up, as it belongs to the piece
// selected before. Nothing is redrawn here; callers follow with Refresh.
void LevelEditor::Select(const std::string& piece) {
    _selected = piece;
    _typing = false;
}

// Writes first and loads second, because the game reads the level from the scratch copy. A failed
// write puts its error in the status, and the load is asked for all the same.
void LevelEditor::Reload() {
    std::string error;
    if (!_scratch.Write(_document, error)) _status = error;
    if (Game::Instance) Game::Instance->LoadLevel(_document.name());
    Refresh();
}

// Applies one action to the document. Success clears the status and reloads the level; a refusal
// shows the reason and loads nothing. No result is returned, so callers that need to know whether
// a piece was added compare the number of pieces before and after.
void LevelEditor::Do(const Tree& action) {
    std::string error;
    if (_document.Apply(action, error)) {
        _status = "";
        Reload();
    } else {
        _status = error;
        Refresh();
    }
}

void LevelEditor::ApplyField() {
    // What was typed is JSON when it reads as JSON (a number, a list), else a word.
    Tree value = Tree::parse(_typed, nullptr, false);
    // The parser is told not to throw, so text that is no JSON comes back as discarded: [10,20]
    // becomes a list, while abc stays a word.
    if (value.is_discarded()) value = _typed;
    Tree action = {{"do", "set"}, {"piece", _selected}, {"field", _fieldName}, {"value", value}};
    if (!_fieldComponent.empty()) action["component"] = _fieldComponent;
    _typing = false;
    const std::string field = _fieldName;
    std::string error;
    if (_document.Apply(action, error)) {
        // Pieces are found by name, so after a rename the selection has to take the new one or it
        // would point at nothing.
        if (field == "name") _selected = value.get<std::string>();
        _status = "";
        Reload();
    } else {
        // Drops the leading file path and the two characters after it, to leave the narrow status
        // column for the reason itself.
        if (error.rfind(_document.LevelPath() + ": ", 0) == 0) error = error.substr(_document.LevelPath().size() + 2);
        _status = "refused: " + error;
        Refresh();
    }
}

// Takes all waiting pointer events and sorts them by place. Those over the side columns go back
// for the buttons, and those over the level are used here. An event over the level passes through
// a fixed order: a drag from the palette, the polygon tool, then placing, selecting and moving.
void LevelEditor::EditInput() {
    std::vector<PointerEvent> leftToInterface;
    for (const PointerEvent& e : Input::TakeEvents()) {
        // In a window 780 pixels wide the level's part runs from 230 to 550.
        const bool overLevel = e.position.x >= kColumn && e.position.x <= Screen::width - kColumn;
        if (!overLevel) {
            // A palette entry may be dragged out onto the level as well as clicked.
            if (e.kind == PointerEvent::Kind::Press) _paletteDrag = PaletteAt(e.position);
            // A release inside the column ends the drag without placing anything, and the button
            // underneath still gets its click.
            if (e.kind == PointerEvent::Kind::Release) _paletteDrag.clear();
            leftToInterface.push_back(e);
            continue;
        }
        const Vec2 world = ToWorld(e.position);
        // While an entry is being dragged, only the release over the level counts; the moves
        // before it are swallowed so that they select or move nothing.
        if (!_paletteDrag.empty()) {
            if (e.kind == PointerEvent::Kind::Release) {
                const std::string id = _paletteDrag;
                _paletteDrag.clear();
                Place(id, Snap(world));
            }
            continue;
        }
        if (_tool == "wall-polygon") {
            // A click adds a point; a drag draws the whole outline freehand, simplified.
            if (e.kind == PointerEvent::Kind::Press) _freehand = {world};
            else if (!_freehand.empty()) _freehand.push_back(world);
            if (e.kind == PointerEvent::Kind::Release && !_freehand.empty()) {
                float length = 0;
                for (size_t i = 1; i < _freehand.size(); ++i) length += (_freehand[i] - _freehand[i - 1]).magnitude();
                // Only a long drag with no points set yet becomes a whole outline. A shorter one,
                // or one made after the first click, adds just the point where it was pressed, so
                // a shaky click is not taken for a drawing.
                if (length > kFreehandLength && _outline.empty()) {
                    _outline = Simplified(_freehand, kFreehandTolerance);
                    FinishOutline();
                } else {
                    AddOutlinePoint(Snap(_freehand.front()));
                }
                _freehand.clear();
            }
            continue;
        }
        if (e.kind == PointerEvent::Kind::Press) {
            if (!_tool.empty()) {
                const std::string id = _tool;
                // Cleared before placing, so one choice in the palette places one piece and the
                // next press selects again.
                _tool.clear();
                Place(id, Snap(world));
                continue;
            }
            // Among the boxes under the pointer the smallest wins, so a small item lying on a
            // large wall can still be picked. A press on empty ground leaves the name empty and
            // clears the selection.
            std::string best;
            float bestArea = 1e30f;
            for (const Box& b : Boxes())
                if (world.x >= b.lo.x && world.x <= b.hi.x && world.y >= b.lo.y && world.y <= b.hi.y) {
                    const float area = (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y);
                    if (area < bestArea) {
                        bestArea = area;
                        best = b.piece;
                    }
                }
            Select(best);
            _dragging = !best.empty();
            _dragObject = nullptr;
            if (_dragging) {
                const Tree& p = _document.Piece(best)->contains("position") ? (*_document.Piece(best))["position"] : Tree();
                _pieceStart = {(float)At(p, 0, 0), (float)At(p, 1, 0)};
                _dragStart = world;
                // The piece's object in the running level is looked up by name to show the move
                // while dragging. When it is not found, only the selection's frame moves.
                if (Game::Instance && Game::Instance->LoadedLevel)
                    if (Transform* t = Game::Instance->LoadedLevel->transform()->Find(best)) _dragObject = t->gameObject();
            }
            Refresh();
            // Read after Refresh, which has just made a new frame for this selection.
            if (_selection) _selectionStart = _selection->transform()->localPosition();
        } else if (e.kind == PointerEvent::Kind::Drag && _dragging) {
            // Measured from where the drag began, not from the last event, so rounding cannot add
            // up: a piece at 12 moved by 4 comes to 16 and snaps to 15. The edges come after the
            // grid and may pull the piece off it.
            const Vec2 at = SnapToEdges(Snap(_pieceStart + (world - _dragStart)));
            if (_dragObject) {
                // Only x and y follow the pointer; the object keeps its depth.
                const Vec3 old = _dragObject->transform()->localPosition();
                _dragObject->transform()->SetLocalPosition({at.x, at.y, old.z});
            }
            if (_selection)
                _selection->transform()->SetLocalPosition(
                    {_selectionStart.x + at.x - _pieceStart.x, _selectionStart.y + at.y - _pieceStart.y, _selectionStart.z});
        } else if (e.kind == PointerEvent::Kind::Release && _dragging) {
            _dragging = false;
            // The same calculation as during the drag, so the piece lands where it was last shown.
            const Vec2 at = SnapToEdges(Snap(_pieceStart + (world - _dragStart)));
            // A press and release on the spot only selects and makes no edit to the document.
            if (std::fabs(at.x - _pieceStart.x) + std::fabs(at.y - _pieceStart.y) > 0.01f)
                Do({{"do", "move"}, {"piece", _selected}, {"to", {EditorDocument::Number(at.x), EditorDocument::Number(at.y)}}});
        }
    }
    // Handed back after the loop, so the interface gets the column's events and none of those used
    // on the level.
    for (const PointerEvent& e : leftToInterface) Input::Push(e);
    // The shortcuts have to be read before TakeKeys takes the keys away.
    Keys();
    Input::TakeKeys();
}

// The keys belong to one user at a time: a field being typed comes first, then an open polygon,
// and only then the shortcuts. A G typed into a field therefore does not switch the grid.
void LevelEditor::Keys() {
    if (_typing) {
        // In the order typed, every press: several can share a frame.
        for (KeyCode key : Input::keys()) {
            const int k = (int)key;
            // The offset from the first key of the range gives the character, which needs the key
            // codes to run on without gaps. Letters come out in lower case.
            if (k >= (int)KeyCode::Digit0 && k <= (int)KeyCode::Digit9) _typed += (char)('0' + k - (int)KeyCode::Digit0);
            else if (k >= (int)KeyCode::A && k <= (int)KeyCode::Z) _typed += (char)('a' + k - (int)KeyCode::A);
            else if (key == KeyCode::Minus) _typed += '-';
            else if (key == KeyCode::Period) _typed += '.';
            else if (key == KeyCode::Comma) _typed += ',';
            else if (key == KeyCode::LeftBracket) _typed += '[';
            else if (key == KeyCode::RightBracket) _typed += ']';
            else if (key == KeyCode::Space) _typed += ' ';
            else if (key == KeyCode::Backspace && !_typed.empty()) _typed.pop_back();
            else if (key == KeyCode::Escape) _typing = false;
            else if (key == KeyCode::Return) {
                // Leaves at once, as ApplyField has ended the typing and redrawn the inspector;
                // further keys of this frame are dropped.
                ApplyField();
                return;
            }
            if (!_typing) break;
        }
        RefreshInspector();
        return;
    }
    if (_tool == "wall-polygon") {
        if (Input::GetKeyDown(KeyCode::Return)) FinishOutline();
        if (Input::GetKeyDown(KeyCode::Escape)) {
            _outline.clear();
            _tool.clear();
            AddOutlinePoint({});  // with no tool, only clears the marks
            _status = "";
            Refresh();
        }
        return;
    }
    // Remembered before the commands run, so that a frame with one of them skips the plain keys
    // below.
    const bool ctrl = Input::GetKeyDownWithControl(KeyCode::Z) || Input::GetKeyDownWithControl(KeyCode::Y) ||
                      Input::GetKeyDownWithControl(KeyCode::D) || Input::GetKeyDownWithControl(KeyCode::S);
    if (Input::GetKeyDownWithControl(KeyCode::Z) && _document.Undo()) Reload();
    if (Input::GetKeyDownWithControl(KeyCode::Y) && _document.Redo()) Reload();
    if (Input::GetKeyDownWithControl(KeyCode::S)) SaveNow();
    if (Input::GetKeyDownWithControl(KeyCode::D) && !_selected.empty()) {
        // A refused duplicate leaves the count as it was and the original selected; otherwise the
        // last piece of the list is taken as the new one.
        const size_t before = _document.Pieces().size();
        Do({{"do", "duplicate"}, {"piece", _selected}});
        if (_document.Pieces().size() > before) Select(_document.Pieces().back());
        Refresh();
    }
    if (ctrl) return;
    if (Input::GetKeyDown(KeyCode::G)) {
        _grid = !_grid;
        Refresh();
    }
    if (Input::GetKeyDown(KeyCode::P)) StartPlay();
    if (Input::GetKeyDown(KeyCode::C)) StartCheck();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        _tool.clear();
        Select("");
        Refresh();
    }
    // The keys below act on a piece, so they need a selection.
    if (_selected.empty()) return;
    const float step = _grid ? kGridStep : 1;
    const struct {
        KeyCode key;
        Vec2 by;
    } nudges[] = {{KeyCode::Left, {-step, 0}}, {KeyCode::Right, {step, 0}}, {KeyCode::Up, {0, step}}, {KeyCode::Down, {0, -step}}};
    for (const auto& n : nudges)
        if (Input::GetKeyDown(n.key)) Do({{"do", "move"}, {"piece", _selected}, {"by", {n.by.x, n.by.y}}});
    if (Input::GetKeyDown(KeyCode::Q)) Do({{"do", "rotate"}, {"piece", _selected}, {"by", kRotateStep}});
    if (Input::GetKeyDown(KeyCode::E)) Do({{"do", "rotate"}, {"piece", _selected}, {"by", -kRotateStep}});
    if (Input::GetKeyDown(KeyCode::Minus)) Do({{"do", "scale"}, {"piece", _selected}, {"by", 0.9}});
    if (Input::GetKeyDown(KeyCode::Equals)) Do({{"do", "scale"}, {"piece", _selected}, {"by", 1.1}});
    if (Input::GetKeyDown(KeyCode::Delete)) {
        // The action needs the name, so the selection is cleared only afterwards.
        Do({{"do", "delete"}, {"piece", _selected}});
        Select("");
        Refresh();
    }
}

// Handles just F5 and Escape and takes the keys only then; pointer events and other keys are left
// alone, so the level can be played.
void LevelEditor::PlayInput() {
    if (Input::GetKeyDown(KeyCode::F5)) {
        KeepStrokes();
        Input::TakeKeys();
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Input::TakeKeys();
        StopPlay();
    }
}

// The mode changes before the reload, because Refresh reads it to hide the guides, the frame and
// the inspector. The scratch copy is written again, so unsaved edits are played too.
void LevelEditor::StartPlay() {
    _mode = Mode::Playing;
    _status = "playing: draw; F5 keeps a winning attempt as the solution, Escape stops";
    _typing = false;
    Reload();
    HideGameInterface(false);
}

// Loads the level afresh, which discards what was drawn. The game's own interface disappears when
// Frame sees that this load has finished.
void LevelEditor::StopPlay() {
    _mode = Mode::Editing;
    _status = "back to editing";
    Reload();
}

// Takes over the strokes of the current attempt, and only while playing and after a win; a
// negative solved frame means not won yet. The solution goes into the document, and the level file
// changes only with SaveNow.
void LevelEditor::KeepStrokes() {
    const SolutionRecorder* recorder = SolutionRecorder::Instance;
    if (_mode != Mode::Playing || !recorder || recorder->attempt().strokes.empty()) {
        _status = "play the level (P) and win it: its strokes can then be kept";
    } else if (recorder->attempt().solvedFrame < 0) {
        _status = "not won yet: only a winning attempt is kept as the solution";
    } else {
        _document.SetSolution(recorder->attempt());
        _status = fmt::format("kept as the solution: {} stroke(s), solved at frame {}", recorder->attempt().strokes.size(),
                              recorder->attempt().solvedFrame);
    }
    Refresh();
}

// Remembers the text as it was at the start, so edits made while the check runs mark its verdict
// as older. If the check cannot start, the previous verdict stays and the status says why.
void LevelEditor::StartCheck() {
    std::string error;
    if (!_check.Start(_document, error)) {
        _status = error;
    } else {
        _verdict = "";
        _checkedText = _document.Text();
    }
    Refresh();
}

// Writes the unsaved level to a file of its own and leaves the level file alone. The folder is put
// directly before the name, so it has to end with a separator. Without an editor or without
// changes nothing is written.
void LevelEditor::KeepUnsaved(const std::string& folder) {
    if (!g_editor || !g_editor->_document.Modified()) return;
    const EditorDocument& document = g_editor->_document;
    const std::string path = folder + document.name() + ".unsaved.json";
    std::string error;
    if (AtomicFile::Write(path, document.Text(), &error))
        std::fprintf(stderr, "pourline --edit: %s was not saved; the level as it stood is in %s\n", document.name().c_str(),
                     path.c_str());
    else
        std::fprintf(stderr, "pourline --edit: %s was not saved, and keeping it failed: %s\n", document.name().c_str(),
                     error.c_str());
}

void LevelEditor::SaveNow() {
    std::string error;
    // The save runs as the condition, so the error is already filled in when the second branch
    // reads it.
    _status = _document.Save(error) ? "saved " + _document.LevelPath() : "not saved: " + error;
    Refresh();
}

// Adds a piece from a palette template and selects it. The new piece is known by the list having
// grown and is taken from its end; a refusal keeps the old selection. Refresh is called again
// because Do redrew before the selection changed.
void LevelEditor::Place(const std::string& id, Vec2 world) {
    const size_t before = _document.Pieces().size();
    Do({{"do", "add"}, {"template", id}, {"at", {EditorDocument::Number(world.x), EditorDocument::Number(world.y)}}});
    if (_document.Pieces().size() > before) Select(_document.Pieces().back());
    Refresh();
}

// Gives the entry under a point of the left column, or an empty name above the first row, below
// the last one or outside the column. Pixels count from the bottom, so y is turned round first. At
// scale 1 and height 800, y = 700 is 100 from the top, 56 below the start of the rows, and so row
// 1.
std::string LevelEditor::PaletteAt(Vec2 pixels) const {
    if (!_canvas || pixels.x >= kColumn) return "";
    const float fromTop = (Screen::height - pixels.y) / _canvas->scaleFactor() - kPaletteTop;
    const int row = (int)std::floor(fromTop / kPaletteRow);
    const auto& entries = EditorPalette::Entries();
    return fromTop >= 0 && row < (int)entries.size() ? entries[row].id : "";
}

// Removes the old marks and draws one for each point again. Called without the polygon tool it
// stops after the removal, which is how the other methods clear the marks.
void LevelEditor::AddOutlinePoint(Vec2 world) {
    for (GameObject* mark : _outlineMarks) GameObject::Destroy(mark);
    _outlineMarks.clear();
    if (_tool != "wall-polygon") return;
    _outline.push_back(world);
    for (const Vec2& p : _outline) _outlineMarks.push_back(Rectangle("Outline point", p, {5, 5}, UiPalette::coral, 420));
    _status = fmt::format("{} point(s); Enter ends the polygon", _outline.size());
    Refresh();
}

// Ends both clicked and freehand outlines. With fewer than three points the tool and the points
// stay, so the designer can go on adding.
void LevelEditor::FinishOutline() {
    if (_outline.size() < 3) {
        _status = "a polygon needs three points at least";
        Refresh();
        return;
    }
    // The piece sits at the middle of its points, which it keeps relative to that.
    Vec2 lo = _outline[0], hi = _outline[0];
    for (const Vec2& p : _outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The middle is snapped first and the points are taken relative to the snapped place, so the
    // outline itself does not shift. With x from 0 to 33 the middle is 16.5, the piece sits at 15,
    // and the point at 33 is stored as 18.
    const Vec2 at = Snap((lo + hi) * 0.5f);
    Tree points = Tree::array();
    for (const Vec2& p : _outline) points.push_back({EditorDocument::Number(p.x - at.x), EditorDocument::Number(p.y - at.y)});
    // The points are already copied, so the drawing state can be cleared before the edit reloads
    // the level.
    _outline.clear();
    _tool.clear();
    AddOutlinePoint({});
    const size_t before = _document.Pieces().size();
    Do({{"do", "add"}, {"template", "wall-polygon"}, {"at", {EditorDocument::Number(at.x), EditorDocument::Number(at.y)}},
        {"points", points}});
    if (_document.Pieces().size() > before) Select(_document.Pieces().back());
    Refresh();
}

// Shifts a planned position so that the selected piece's box meets the edge of another. Without a
// selected piece the position comes back unchanged.
Vec2 LevelEditor::SnapToEdges(Vec2 at) const {
    const std::vector<Box> boxes = Boxes();
    const Box* moving = nullptr;
    for (const Box& b : boxes)
        if (b.piece == _selected) moving = &b;
    if (!moving) return at;
    // The box where the piece would be, and the nearest edge of another piece on each axis.
    const Vec2 shift = at - _pieceStart;
    // The piece's box is still the one from the start of the drag, so the whole distance moved
    // since then is added to it.
    const Vec2 lo = moving->lo + shift, hi = moving->hi + shift;
    // The search starts at the snapping distance, so only edges nearer than 4 units count, and
    // each closer one replaces the last. A right edge at 98 and another piece's left edge at 100
    // give a pull of 2 in x.
    Vec2 best{kEdgeSnap, kEdgeSnap}, pull{0, 0};
    for (const Box& other : boxes) {
        if (other.piece == _selected) continue;
        // Left and right edges are compared in every pairing, so pieces can stand side by side or
        // line up flush. The axes are independent: a piece far above can still pull in x.
        for (float mine : {lo.x, hi.x})
            for (float theirs : {other.lo.x, other.hi.x})
                if (std::fabs(theirs - mine) < best.x) {
                    best.x = std::fabs(theirs - mine);
                    pull.x = theirs - mine;
                }
        for (float mine : {lo.y, hi.y})
            for (float theirs : {other.lo.y, other.hi.y})
                if (std::fabs(theirs - mine) < best.y) {
                    best.y = std::fabs(theirs - mine);
                    pull.y = theirs - mine;
                }
    }
    return at + pull;
}
