#pragma once
#include <string>
#include <vector>
#include "app/EditorCheck.h"
#include "app/EditorDocument.h"
#include "app/ScratchAssets.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/MathTypes.h"

class Button;
class Canvas;
class GameObject;
class Image;
class Text;

/// `pourline --edit [NAME]`: the level editor in a window. The level is shown by the game itself, loaded
/// from a scratch copy of the document and held waiting for its first stroke, so what the designer sees is
/// what a player gets; the palette is on the left, the inspector, the checks and the verdict on the right.
/// While editing the editor owns the pointer and the keys (the game sees none of them); while playing
/// the game gets them all but Escape (stop) and F5 (keep the strokes as the solution).
///
/// Mouse: a palette entry dragged onto the level, or pressed and then a click on the level, adds a piece
/// there (a polygon takes a click per point and Enter, or one freehand drag); a click selects a piece, a drag moves it, its
/// edges landing on other pieces' edges. Keys: Delete, Ctrl+D duplicate, Ctrl+Z / Ctrl+Y undo and redo, arrows nudge (a grid
/// step, or 1 unit with the grid off), Q and E rotate by 15 degrees, - and = scale, G the grid, P play,
/// C check, Ctrl+S save. In the inspector a click on a field edits it: type, Enter applies (or shows the
/// loader's refusal), Escape leaves it; a ground picture's field takes the next picture of assets/ground/.
class LevelEditor {
public:
    /// Before the engine is installed: the editor's input hook must run before the interface's.
    static LevelEditor& Start(EditorDocument document, const std::string& status);
    /// When the window closes on changes not saved: the level as it stood goes to
    /// `folder/NAME.unsaved.json` (the player's data folder, never the working copy), and the terminal says so.
    static void KeepUnsaved(const std::string& folder);

private:
    enum class Mode { Editing, Playing };
    struct Box {
        std::string piece;
        Vec2 lo, hi;
    };

    void Frame();
    void BuildInterface(Canvas* canvas);
    void EditInput();
    void PlayInput();
    void Keys();
    void Reload();
    void Do(const LevelJson::Tree& action);
    void Select(const std::string& piece);
    void StartPlay();
    void StopPlay();
    void KeepStrokes();
    void StartCheck();
    void SaveNow();
    void Refresh();
    void RefreshInspector();
    void ApplyField();
    std::vector<Box> Boxes() const;
    Vec2 ToWorld(Vec2 pixels) const;
    Vec2 Snap(Vec2 world) const;
    void ShowGuides();
    void HideGameInterface(bool hide);
    void Place(const std::string& id, Vec2 world);
    /// The palette entry under a pointer in the left column, or "".
    std::string PaletteAt(Vec2 pixels) const;
    void AddOutlinePoint(Vec2 world);
    void FinishOutline();
    /// Moves a dragged piece's box onto another piece's edge when it comes within a few units of it.
    Vec2 SnapToEdges(Vec2 at) const;

    EditorDocument _document;
    ScratchAssets _scratch;
    EditorCheck _check;
    Mode _mode = Mode::Editing;
    bool _built = false;
    bool _grid = true;
    int _loadsSeen = -1;
    std::string _selected;
    std::string _tool;  // a palette template waiting for a click on the level
    std::string _paletteDrag;  // a palette entry pressed and being dragged onto the level
    // A polygon wall drawn point by point (world units), and the marks that show its points.
    std::vector<Vec2> _outline;
    std::vector<Vec2> _freehand;
    std::vector<GameObject*> _outlineMarks;
    // The game's interface that covers the level while editing.
    GameObject* _covers[2] = {nullptr, nullptr};
    bool _dragging = false;
    Vec2 _dragStart, _pieceStart;
    Vec3 _selectionStart;
    GameObject* _dragObject = nullptr;
    // The inspector's field being typed into: its piece, component ("" for the object) and name.
    std::string _fieldComponent, _fieldName, _typed;
    bool _typing = false;
    std::string _status, _verdict;
    // The level as it was when the running or last check started: a verdict on an older state says so.
    std::string _checkedText;
    bool _verdictOk = false;
    // How long the last check took, for the next one's progress bar (the validator reports no steps).
    double _lastCheckSeconds = 30, _checkSeconds = 0;

    Canvas* _canvas = nullptr;
    Text* _statusText = nullptr;
    Text* _verdictText = nullptr;
    Text* _titleText = nullptr;
    Image* _progress = nullptr;
    Image* _progressTrack = nullptr;
    GameObject* _inspector = nullptr;
    GameObject* _selection = nullptr;
    std::vector<GameObject*> _guides;
};
