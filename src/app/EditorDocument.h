#pragma once
#include <string>
#include <vector>
#include "app/LevelJson.h"
#include "level/LevelSolution.h"

/// A level being edited: the level file as data (its JSON tree, not live scene objects) and its solution.
/// Every change is an action, a small JSON object the window, scripts and tests all speak:
///   {"do": "add", "template": "tap", "at": [x, y], "name": "Tap 2", "points": [[x, y], ...]}
///   {"do": "move", "piece": "Tap", "to": [x, y]} or "by": [dx, dy]
///   {"do": "rotate", "piece": "Shelf", "to": degrees} or "by": degrees
///   {"do": "scale", "piece": "Shelf", "to": [sx, sy]} or "by": factor
///   {"do": "duplicate", "piece": "Shelf", "as": "Shelf 2", "offset": [dx, dy]}
///   {"do": "delete", "piece": "Shelf"}
///   {"do": "set", "piece": "Tap", "component": "PointEmitter", "field": "particlePerSecond", "value": 200}
///     (without "component" the object's own field: name, position, rotation, scale, layer, active;
///      a null value removes the field, so the default applies)
/// A piece is named by its path under the level's root ("Tap", "Tap/Picture"). A change the game's level
/// loader would refuse is refused whole, with the loader's message naming the field; every accepted change
/// can be undone and redone.
class EditorDocument {
public:
    using Tree = LevelJson::Tree;

    /// A new level of that name with nothing in it but its root.
    explicit EditorDocument(std::string name = "popart_n_001");
    /// Reads `levels/NAME.json` and its solution (when there is one) from the assets folder; a level with
    /// no file yet opens empty. False with the file and the reason in `error`.
    bool Open(const std::string& name, std::string& error);

    const std::string& name() const { return _name; }
    const Tree& tree() const { return _history[_at].tree; }
    const LevelSolution& solution() const { return _history[_at].solution; }
    bool hasSolution() const { return !solution().strokes.empty(); }
    /// The level file as it would be saved.
    std::string Text() const { return LevelJson::Write(tree()); }
    /// The pieces directly under the root, in file order.
    std::vector<std::string> Pieces() const;
    /// The object at a piece's path, or null.
    const Tree* Piece(const std::string& path) const;

    /// Applies one action; false with why (and nothing changed) when it is refused.
    bool Apply(const Tree& action, std::string& error);
    /// Keeps strokes as the level's solution (undoable like any change).
    void SetSolution(LevelSolution solution);
    bool CanUndo() const { return _at > 0; }
    bool CanRedo() const { return _at + 1 < _history.size(); }
    bool Undo();
    bool Redo();
    /// Whether there is anything to save.
    bool Modified() const;

    /// Empty when the game's level loader accepts the tree, else its message (file, object, field).
    std::string LoaderError(const Tree& tree) const;
    /// Writes the level file (and the solution when it changed) into the assets folder, each through a
    /// temporary and a rename. Refused when either file changed on disk since it was opened or last saved,
    /// or when the assets are an installed copy.
    bool Save(std::string& error);
    /// In the assets folder the document was made or opened in (the window plays from a scratch copy).
    std::string LevelPath() const;
    std::string SolutionPath() const;

    /// Rounds a value the editor computed (a drag, a rotation) to a hundredth, written as a whole number
    /// when it is one, so files stay readable.
    static Tree Number(double v);

private:
    struct State {
        Tree tree;
        LevelSolution solution;
        int solutionVersion = 0;
    };
    bool Change(Tree tree, std::string& error);
    Tree* Find(Tree& tree, const std::string& path, Tree** siblings = nullptr) const;
    std::string UniqueName(const Tree& siblings, const std::string& base) const;

    std::string _name;
    std::string _folder;
    std::vector<State> _history;
    size_t _at = 0;
    int _nextSolutionVersion = 1;
    // What was on disk when the files were opened or last saved ("" when there was no file), and what the
    // saved state was.
    std::string _diskLevel, _diskSolution;
    bool _hadLevelFile = false, _hadSolutionFile = false;
    std::string _savedText;
    int _savedSolutionVersion = 0;
};
