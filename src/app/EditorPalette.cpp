/*
 * Builds the list of ready-made objects that the "add" action copies into a level, and lists the
 * ground pictures found on disk. Two helpers put together the common shapes, walls and small
 * collectable items, while the remaining pieces are parsed from JSON text. The list is built once,
 * on first use, and shared from then on as constant data. Callers copy an entry's object before
 * changing it, so the templates stay as built.
 */
#include "app/EditorPalette.h"
#include <algorithm>
#include <filesystem>
#include "platform/scene/ComponentRegistry.h"
#include "platform/system/Assets.h"

namespace {
// A solid piece: an outline, its mirror in the liquid's shape space, and its drawing.
constexpr const char* kSolid = R"([{"type": "ChipmunkCollider"}, {"type": "LevelShape"}])";

// Components come out in a fixed order: the collider, then ChipmunkCollider and LevelShape, then
// whatever `extra` holds. Tree::array is spelled out so that a single collider still makes a list
// of one.
LevelJson::Tree Wall(const char* name, LevelJson::Tree collider, LevelJson::Tree extra = LevelJson::Tree::array()) {
    LevelJson::Tree components = LevelJson::Tree::array({collider});
    for (auto& c : LevelJson::Tree::parse(kSolid)) components.push_back(c);
    for (auto& c : extra) components.push_back(c);
    return {{"name", name}, {"position", {0, 0}}, {"components", components}};
}

// Makes a sprite with a circular trigger around it; `component` is JSON text for the one part that
// gives the item its behaviour. The depth of -1 survives placing, because "add" replaces x and y
// and keeps the third number. With no `tint` the "color" key is left out, not written as null.
LevelJson::Tree Item(const char* name, const char* art, int size, int radius, const char* component,
                     const char* tint = nullptr, int order = 20) {
    LevelJson::Tree sprite = {{"type", "SpriteRenderer"}, {"sortingOrder", order}};
    if (tint) sprite["color"] = tint;
    return {{"name", name},
            {"position", {0, 0, -1}},
            {"components",
             {sprite,
              {{"type", "ArtSprite"}, {"art", art}, {"size", size}},
              {{"type", "CircleCollider2D"}, {"radius", radius}, {"isTrigger", true}},
              {{"type", "ChipmunkCollider"}},
              LevelJson::Tree::parse(component)}}};
}

// An outline 100 wide and 14 high, centred on the object's origin. The plain, moving and rotating
// walls share it, so a change here alters all three.
const char* kBox = R"({"type": "PolygonCollider2D", "points": [[-50, -7], [-50, 7], [50, 7], [50, -7]]})";

// Each entry is the id that "add" takes as "template", the label, which is also the piece's name
// when the action gives none, and the object itself. Ids have to be unique, since Find returns the
// first match.
std::vector<EditorPalette::Entry> Build() {
    using T = LevelJson::Tree;
    std::vector<EditorPalette::Entry> e;
    e.push_back({"wall-box", "Wall", Wall("Wall", T::parse(kBox))});
    e.push_back({"wall-circle", "Round wall", Wall("Round wall", T::parse(R"({"type": "CircleCollider2D", "radius": 20})"))});
    e.push_back({"wall-polygon", "Polygon",
                 Wall("Polygon", T::parse(R"({"type": "PolygonCollider2D", "points": [[-30, -20], [0, 25], [30, -20]]})"))});
    // One closed outline that runs round the outside and back along the inside. The outer edge is
    // at 30 and the inner at 24, which makes the sides and the floor 6 thick and leaves the top
    // open.
    e.push_back({"cup", "Cup",
                 Wall("Cup", T::parse(R"({"type": "PolygonCollider2D", "points": [[-30, 30], [-30, -30], [30, -30], [30, 30],
                      [24, 30], [24, -24], [-24, -24], [-24, 30]]})"))});
    // The position is where the tap lands when the action has no "at". The picture is a child
    // object, reached by the path "Tap/Picture".
    e.push_back({"tap", "Tap", T::parse(R"({"name": "Tap", "position": [0, 190], "layer": "Ignore Raycast", "components": [
        {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
        {"type": "PointEmitter", "emit": true, "particlePerSecond": 250, "particleSpeed": 40, "emitFrozenParticles": true}],
       "children": [{"name": "Picture", "position": [0, 18], "components": [
        {"type": "SpriteRenderer", "sortingOrder": 10}, {"type": "ArtSprite", "art": "tap", "size": 40}]}]})")});
    e.push_back({"fly", "Fly", Item("Fly", "fly", 34, 13, R"({"type": "Fly", "moveAmplitude": 2, "moveSpeed": 1})")});
    e.push_back({"coin", "Coin", Item("Coin", "coin", 24, 14, R"({"type": "Star", "colorID": 0})")});
    e.push_back({"key", "Key", Item("Key", "key", 28, 12, R"({"type": "Key"})")});
    e.push_back({"crystal", "Crystal", Item("Crystal", "crystal", 30, 13, R"({"type": "Crystal", "toCollectCount": 100})", nullptr, 15)});
    e.push_back({"hidden-coin", "Hidden coin",
                 Item("Hidden coin", "hidden_coin", 24, 11, R"({"type": "HiddenCoin"})", "#FFFFFF59", 5)});
    e.push_back({"wind", "Wind", T::parse(R"({"name": "Wind", "position": [0, 0], "layer": "Wind", "components": [
        {"type": "PolygonCollider2D", "points": [[-60, -40], [-60, 40], [60, 40], [60, -40]], "isTrigger": true},
        {"type": "ChipmunkCollider"}, {"type": "LevelShape", "fillColor": "#9CCBEA40", "outlineWidth": 0},
        {"type": "Wind", "windPower": 40}],
       "children": [{"name": "Arrows", "position": [0, 0, 1], "components": [
        {"type": "SpriteRenderer", "sortingOrder": -5, "color": "#9CCBEAFF"}, {"type": "ArtSprite", "art": "wind", "size": 60}]}]})")});
    // The path is written around the origin and the wall has to stay at [0, 0], because "add"
    // shifts the path by the whole "at" value. Placed at [100, 50], it runs from [40, 50] to [160,
    // 50].
    e.push_back({"moving-wall", "Moving wall",
                 Wall("Moving wall", T::parse(kBox), T::parse(R"([{"type": "Move", "points": [[-60, 0, 0], [60, 0, 0]], "orients": [[0, 0, 0], [0, 0, 0]], "accuracy": 1}])"))});
    e.push_back({"rotating-wall", "Rotating wall",
                 Wall("Rotating wall", T::parse(kBox), T::parse(R"([{"type": "AlwaysRotate", "rotationSpeed": 60}])"))});
    e.push_back({"ground", "Ground", T::parse(R"({"name": "Ground", "position": [0, 0, 1], "components": [
        {"type": "GroundPicture", "picture": "ground/hill"}]})")});
    // Drains and switches are offered once the game has their components (they come from another line
    // of work); nothing else about them is the editor's business.
    if (ComponentRegistry::Has("Drain"))
        e.push_back({"drain", "Drain", T::parse(R"({"name": "Drain", "position": [0, -240], "components": [
            {"type": "SpriteRenderer", "sortingOrder": 5}, {"type": "ArtSprite", "art": "drain", "size": 80},
            {"type": "BoxCollider2D", "size": [76, 26], "isTrigger": true}, {"type": "ChipmunkCollider"},
            {"type": "Drain"}]})")});
    if (ComponentRegistry::Has("Switch"))
        e.push_back({"switch", "Switch", T::parse(R"({"name": "Switch", "position": [0, 0, -1], "components": [
            {"type": "SpriteRenderer", "sortingOrder": 20}, {"type": "ArtSprite", "art": "switch", "size": 30},
            {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
            {"type": "Switch", "toCollectCount": 60, "deactivate": [], "activate": []}]})")});
    return e;
}
} // namespace

// The static is filled on the first call, so a component registered later doesn't add its piece.
// The list isn't changed afterwards, which keeps the pointers from Find valid while the program
// runs.
const std::vector<EditorPalette::Entry>& EditorPalette::Entries() {
    static const std::vector<Entry> entries = Build();
    return entries;
}

const EditorPalette::Entry* EditorPalette::Find(const std::string& id) {
    for (const Entry& e : Entries())
        if (e.id == id) return &e;
    // Null for an unknown id; Apply turns that into a refusal.
    return nullptr;
}

std::vector<std::string> EditorPalette::GroundPictures() {
    std::vector<std::string> names;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    // "hill.svg" becomes "ground/hill", the form the Ground template's "picture" field uses.
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("ground"), ec))
        if (entry.path().extension() == ".svg") names.push_back("ground/" + entry.path().stem().string());
    // Directory iteration has no set order, so sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}
