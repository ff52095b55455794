/*
 * Holds a level as a JSON tree plus its solution, with the editing history kept as full snapshots
 * and an index to the current one. An action edits a copy of the current tree; the copy becomes a
 * new snapshot if the scene loader accepts it, and is dropped otherwise. Undo and redo move the
 * index. Saving compares both files with what was last seen on disk before it writes either. Much
 * of the code indexes objects[0] unchecked, which holds because a new level starts with one root
 * and opening a file demands one.
 */
#include "app/EditorDocument.h"
#include <cmath>
#include <fmt/format.h>
#include "app/EditorPalette.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/system/Assets.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Files.h"

namespace {
using Tree = EditorDocument::Tree;

Tree EmptyLevel() {
    return Tree::parse(R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}], "children": []}]})");
}

// A missing file is a success with `there` false and `text` empty; false is kept for a file that
// exists but can't be read.
bool ReadIfThere(const std::string& path, std::string& text, bool& there, std::string& error) {
    there = Files::Exists(path);
    text.clear();
    return !there || Files::ReadAll(path, text, &error, Files::kMaxSceneBytes);
}

// Null when the key is missing or `action` isn't an object. A key holding JSON null still gives a
// pointer, which "set" relies on to remove a field.
const Tree* Member(const Tree& action, const char* key) {
    auto it = action.find(key);
    return it == action.end() ? nullptr : &*it;
}

bool ReadVec2(const Tree& action, const char* key, double& x, double& y, std::string& error) {
    const Tree* v = Member(action, key);
    if (!v || !v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        error = fmt::format("\"{}\" expects [x, y]", key);
        return false;
    }
    x = (*v)[0].get<double>();
    y = (*v)[1].get<double>();
    return true;
}

double At(const Tree& array, size_t i, double otherwise) {
    return array.is_array() && i < array.size() && array[i].is_number() ? array[i].get<double>() : otherwise;
}

// The object's position with x and y replaced, keeping its depth.
Tree Position(const Tree& object, double x, double y) {
    Tree p = {EditorDocument::Number(x), EditorDocument::Number(y)};
    if (auto it = object.find("position"); it != object.end() && it->is_array() && it->size() > 2) p.push_back((*it)[2]);
    return p;
}

// A moving part's path is in world units: it goes with the piece.
void ShiftPath(Tree& object, double dx, double dy) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return;
    for (Tree& c : *components) {
        if (!c.is_object() || c.value("type", "") != "Move") continue;
        auto points = c.find("points");
        if (points == c.end() || !points->is_array()) continue;
        for (Tree& p : *points)
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
                // Shifting by dx = 100 turns a path from -60 to 60 into 40 to 160; a third
                // coordinate stays as it is.
                p[0] = EditorDocument::Number(p[0].get<double>() + dx);
                p[1] = EditorDocument::Number(p[1].get<double>() + dy);
            }
    }
}

// "components" and "children" are left out, so "set" can't replace them wholesale. The refusal
// text in Apply repeats these names; keep the two in step.
const char* const kObjectFields[] = {"name", "position", "rotation", "scale", "layer", "active"};
} // namespace

EditorDocument::EditorDocument(std::string name) : _name(std::move(name)), _folder(Assets::Root()) {
    // From here on the history holds at least one state and _at points into it. Version 0 equals
    // the initial _savedSolutionVersion, so a new document doesn't count as modified.
    _history.push_back({EmptyLevel(), {}, 0});
    _history[0].solution.level = _name;
    _savedText = Text();
}

std::string EditorDocument::LevelPath() const { return _folder + "levels/" + _name + ".json"; }

std::string EditorDocument::SolutionPath() const { return _folder + "levels/" + _name + ".solution.json"; }

// A bad name leaves the current document alone. Past that check the object is replaced by a fresh
// one, so a later failure doesn't bring back the old level or its history. The loader isn't run
// here; Change runs it on the whole tree at the first edit.
bool EditorDocument::Open(const std::string& name, std::string& error) {
    if (name.empty() || name.find('/') != std::string::npos || !Assets::Inside(name)) {
        error = "\"" + name + "\" is not a level name (a name without / or .. steps)";
        return false;
    }
    *this = EditorDocument(name);
    if (!ReadIfThere(LevelPath(), _diskLevel, _hadLevelFile, error)) return false;
    if (!ReadIfThere(SolutionPath(), _diskSolution, _hadSolutionFile, error)) return false;
    State& state = _history[0];
    if (_hadLevelFile) {
        if (!LevelJson::Parse(_diskLevel, LevelPath(), state.tree, &error)) return false;
        // A missing "objects" gives a null tree, which fails the array test. Pieces, Find and
        // Apply depend on this check.
        const Tree& objects = state.tree.contains("objects") ? state.tree["objects"] : Tree();
        if (!objects.is_array() || objects.size() != 1 || !objects[0].is_object()) {
            error = LevelPath() + ": \"objects\" must hold the level's one root object";
            return false;
        }
        // The tree stays exactly as read, so saving it unchanged writes the same file.
        _savedText = Text();
    }
    if (_hadSolutionFile && !LevelSolution::Load(SolutionPath(), state.solution, error)) return false;
    return true;
}

// For example 12.346 gives 12.35, and 5.001 gives the integer 5. The 1e15 bound keeps the cast
// well inside int64_t; larger values stay doubles.
Tree EditorDocument::Number(double v) {
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15) return (int64_t)r;
    return r;
}

std::vector<std::string> EditorDocument::Pieces() const {
    std::vector<std::string> names;
    const Tree& root = tree()["objects"][0];
    // A nameless child is listed as "GameObject", the same default Find and UniqueName use, so the
    // three have to agree.
    if (auto it = root.find("children"); it != root.end() && it->is_array())
        for (const Tree& child : *it) names.push_back(child.value("name", "GameObject"));
    return names;
}

// Takes one name per step: "Tap/Picture" finds Tap among the root's children, then Picture among
// Tap's. If siblings share a name, the first in file order wins. The root has no path, so actions
// can't move or delete it. On success `siblings` is the array holding the result, and both
// pointers go stale once that array grows or shrinks.
Tree* EditorDocument::Find(Tree& t, const std::string& path, Tree** siblings) const {
    Tree* object = &t["objects"][0];
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto children = object->find("children");
        if (children == object->end() || !children->is_array()) return nullptr;
        Tree* found = nullptr;
        for (Tree& child : *children)
            if (child.is_object() && child.value("name", "GameObject") == step) {
                found = &child;
                break;
            }
        if (!found) return nullptr;
        if (siblings) *siblings = &*children;
        object = found;
        if (slash == std::string::npos) return object;
        start = slash + 1;
    }
    return nullptr;
}

const Tree* EditorDocument::Piece(const std::string& path) const {
    // Find writes nothing when the root exists, hence the cast. The pointer goes into the current
    // state, so don't keep it across a change, undo or redo.
    return Find(const_cast<Tree&>(_history[_at].tree), path);
}

// Names have to differ among siblings, not across the level. With "Tap" and "Tap 2" taken, "Tap"
// gives "Tap 3".
std::string EditorDocument::UniqueName(const Tree& siblings, const std::string& base) const {
    auto taken = [&](const std::string& n) {
        for (const Tree& s : siblings)
            if (s.is_object() && s.value("name", "GameObject") == n) return true;
        return false;
    };
    if (!taken(base)) return base;
    for (int k = 2;; ++k)
        if (const std::string n = fmt::format("{} {}", base, k); !taken(n)) return n;
}

std::string EditorDocument::LoaderError(const Tree& t) const {
    // The game's own loader, on a scene that never joins the running world: the checks the game makes
    // when it loads the level, with its messages.
    Scene scene(_name);
    std::string error;
    if (!SceneLoader::LoadJson(nlohmann::json::parse(t.dump()), LevelPath(), scene, &error)) return error;
    return "";
}

// The loader runs before the history is touched, so a refusal keeps the redo states too.
bool EditorDocument::Change(Tree t, std::string& error) {
    if (std::string why = LoaderError(t); !why.empty()) {
        error = why;
        return false;
    }
    // The solution and its version carry over: a tree edit keeps the strokes, whether or not they
    // still win.
    State next{std::move(t), solution(), _history[_at].solutionVersion};
    // Drops the undone states: with five states and _at at 2, three remain, the new one becomes
    // the fourth and _at moves to 3.
    _history.resize(_at + 1);
    _history.push_back(std::move(next));
    ++_at;
    return true;
}

void EditorDocument::SetSolution(LevelSolution s) {
    s.level = _name;
    // The number isn't reused after an undo, so Modified can't mistake a new solution for the
    // saved one. The tree is unchanged, so the loader isn't asked.
    State next{tree(), std::move(s), _nextSolutionVersion++};
    _history.resize(_at + 1);
    _history.push_back(std::move(next));
    ++_at;
}

bool EditorDocument::Undo() {
    if (!CanUndo()) return false;
    --_at;
    return true;
}

bool EditorDocument::Redo() {
    if (!CanRedo()) return false;
    ++_at;
    return true;
}

bool EditorDocument::Modified() const {
    // The level is compared as text, so changing a value and then back leaves nothing to save.
    // Solutions are compared by version, so recording the same strokes again does count as a
    // change.
    return Text() != _savedText || _history[_at].solutionVersion != _savedSolutionVersion;
}

bool EditorDocument::Apply(const Tree& action, std::string& error) {
    error.clear();
    if (!action.is_object() || !action.contains("do") || !action["do"].is_string()) {
        error = "an action is an object with \"do\"";
        return false;
    }
    const std::string kind = action["do"];
    // Work goes on in this copy; `piece` and `siblings` point into it, and an early return
    // discards it with whatever was half done.
    Tree t = tree();
    Tree* siblings = nullptr;
    Tree* piece = nullptr;
    std::string path;
    if (kind != "add") {
        const Tree* p = Member(action, "piece");
        if (!p || !p->is_string()) {
            error = "\"" + kind + "\" needs \"piece\" (the piece's name)";
            return false;
        }
        path = *p;
        piece = Find(t, path, &siblings);
        if (!piece) {
            error = "no piece \"" + path + "\" in the level";
            return false;
        }
    }
    double x = 0, y = 0;
    if (kind == "add") {
        const Tree* id = Member(action, "template");
        const EditorPalette::Entry* entry = id && id->is_string() ? EditorPalette::Find(*id) : nullptr;
        if (!entry) {
            error = "\"add\" needs a \"template\" of the palette";
            return false;
        }
        Tree object = entry->object;
        Tree& children = t["objects"][0]["children"];
        if (!children.is_array()) children = Tree::array();
        const Tree* name = Member(action, "name");
        object["name"] = UniqueName(children, name && name->is_string() ? name->get<std::string>() : entry->label);
        if (Member(action, "at")) {
            if (!ReadVec2(action, "at", x, y, error)) return false;
            // Shifts by the full target, not by the distance from the template's position. That
            // fits because the one template with a Move component sits at [0, 0].
            ShiftPath(object, x, y);
            object["position"] = Position(object, x, y);
        }
        if (const Tree* points = Member(action, "points")) {
            for (Tree& c : object["components"])
                if (c.value("type", "") == "PolygonCollider2D") c["points"] = *points;
        }
        children.push_back(std::move(object));
    } else if (kind == "move") {
        const Tree& pos = piece->contains("position") ? (*piece)["position"] : Tree();
        const double px = At(pos, 0, 0), py = At(pos, 1, 0);
        if (Member(action, "by")) {
            if (!ReadVec2(action, "by", x, y, error)) return false;
            x += px;
            y += py;
        } else if (!ReadVec2(action, "to", x, y, error)) {
            return false;
        }
        // The path moves by the distance travelled, for "to" as for "by": from [10, 20] to [30,
        // 20] it shifts by 20 and 0.
        ShiftPath(*piece, x - px, y - py);
        (*piece)["position"] = Position(*piece, x, y);
    } else if (kind == "rotate") {
        const Tree* to = Member(action, "to");
        const Tree* by = Member(action, "by");
        if (!(to && to->is_number()) && !(by && by->is_number())) {
            error = "\"rotate\" needs \"to\" or \"by\" in degrees";
            return false;
        }
        // Indexing adds a null "rotation" when there is none, which reads as 0 degrees. The angle
        // is a plain number or the third element of an array.
        Tree& r = (*piece)["rotation"];
        const double now = r.is_number() ? r.get<double>() : At(r, 2, 0);
        double deg = to && to->is_number() ? to->get<double>() : now + by->get<double>();
        // Brings the angle into -180 to 180: 170 turned by 30 is 200, stored as -160.
        deg = std::remainder(deg, 360.0);
        if (r.is_array() && r.size() == 3) r[2] = Number(deg);
        else r = Number(deg);
    } else if (kind == "scale") {
        Tree& s = (*piece)["scale"];
        // A single number stands for all three axes, and a missing one counts as 1. "by" leaves z
        // alone: scale 2 by 1.5 gives [3, 3, 2].
        const double sx = s.is_number() ? s.get<double>() : At(s, 0, 1), sy = s.is_number() ? s.get<double>() : At(s, 1, 1);
        const double sz = s.is_number() ? s.get<double>() : At(s, 2, 1);
        const Tree* by = Member(action, "by");
        if (by && by->is_number()) {
            x = sx * by->get<double>();
            y = sy * by->get<double>();
        } else if (!ReadVec2(action, "to", x, y, error)) {
            error = "\"scale\" needs \"to\": [sx, sy] or \"by\": a factor";
            return false;
        }
        s = {Number(x), Number(y), Number(sz)};
    } else if (kind == "duplicate") {
        // Copied before the push_back below, which may reallocate the array and leave `piece`
        // dangling.
        Tree copy = *piece;
        const Tree* as = Member(action, "as");
        copy["name"] = UniqueName(*siblings, as && as->is_string() ? as->get<std::string>() : piece->value("name", "GameObject"));
        double dx = 10, dy = -10;
        if (Member(action, "offset") && !ReadVec2(action, "offset", dx, dy, error)) return false;
        const Tree& pos = copy.contains("position") ? copy["position"] : Tree();
        ShiftPath(copy, dx, dy);
        copy["position"] = Position(copy, At(pos, 0, 0) + dx, At(pos, 1, 0) + dy);
        siblings->push_back(std::move(copy));
    } else if (kind == "delete") {
        // Matched by address, so a sibling of the same name isn't removed instead. The loop has to
        // stop after the erase, which invalidates `piece`.
        for (size_t i = 0; i < siblings->size(); ++i)
            if (&(*siblings)[i] == piece) {
                siblings->erase(siblings->begin() + (std::ptrdiff_t)i);
                break;
            }
    } else if (kind == "set") {
        const Tree* field = Member(action, "field");
        const Tree* value = Member(action, "value");
        if (!field || !field->is_string() || !value) {
            error = "\"set\" needs \"field\" and \"value\"";
            return false;
        }
        const std::string f = *field;
        Tree* target = piece;
        if (const Tree* component = Member(action, "component"); component && component->is_string()) {
            target = nullptr;
            for (Tree& c : (*piece)["components"])
                if (c.is_object() && c.value("type", "") == component->get<std::string>()) {
                    target = &c;
                    break;
                }
            if (!target) {
                error = fmt::format("\"{}\" has no {} component", path, component->get<std::string>());
                return false;
            }
            if (f == "type") {
                error = "a component's type is not a field (delete the piece and add another)";
                return false;
            }
        } else {
            if (std::find(std::begin(kObjectFields), std::end(kObjectFields), f) == std::end(kObjectFields)) {
                error = fmt::format("\"{}\" is not a field of an object (name, position, rotation, scale, layer, active)", f);
                return false;
            }
            if (f == "name") {
                if (!value->is_string() || value->get<std::string>().empty() ||
                    value->get<std::string>().find('/') != std::string::npos) {
                    error = fmt::format("object \"{}\": \"name\": expected a name without /", path);
                    return false;
                }
                // UniqueName returns a free name unchanged, so a different result means a sibling
                // has it. Setting the piece's current name again is let through.
                if (*value != (*piece)["name"] && UniqueName(*siblings, *value) != value->get<std::string>()) {
                    error = fmt::format("object \"{}\": \"name\": another piece is called \"{}\" (references need one)",
                                        path, value->get<std::string>());
                    return false;
                }
            }
        }
        if (value->is_null()) target->erase(f);
        else (*target)[f] = *value;
    } else {
        error = "unknown action \"" + kind + "\" (add, move, rotate, scale, duplicate, delete, set)";
        return false;
    }
    return Change(std::move(t), error);
}

bool EditorDocument::Save(std::string& error) {
    if (!Assets::IsWorkingCopy()) {
        error = "the assets at " + _folder + " are an installed copy; name a working copy with --assets DIR";
        return false;
    }
    const std::string solutionPath = SolutionPath();
    // Someone else's change to either file since it was opened is never overwritten.
    std::string now;
    bool there = false;
    for (auto [path, seen, had] : {std::tuple{LevelPath(), &_diskLevel, _hadLevelFile},
                                   std::tuple{solutionPath, &_diskSolution, _hadSolutionFile}}) {
        // Both files are checked before either is written, so a changed solution also holds back
        // the level.
        if (!ReadIfThere(path, now, there, error)) return false;
        // An absent file and an empty one both read as "", so existence is compared as well.
        if (there != had || now != *seen) {
            error = path + " changed on disk since it was opened; not saved (open it again to see the change)";
            return false;
        }
    }
    const std::string text = Text();
    if (!_hadLevelFile || text != _diskLevel) {
        if (!AtomicFile::Write(LevelPath(), text, &error)) return false;
        // Recorded at once, so if writing the solution fails, the next Save recognises this level
        // file as its own.
        _diskLevel = text;
        _hadLevelFile = true;
    }
    _savedText = text;
    if (_history[_at].solutionVersion != _savedSolutionVersion) {
        if (!solution().Save(solutionPath, error)) return false;
        // Read back because the written bytes aren't known here, and the next Save compares the
        // file with them.
        if (!Files::ReadAll(solutionPath, _diskSolution, &error, Files::kMaxReplayBytes)) return false;
        _hadSolutionFile = true;
        _savedSolutionVersion = _history[_at].solutionVersion;
    }
    return true;
}
