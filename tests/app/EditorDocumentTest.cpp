/*
 * Checks that the editor's document reads, changes and writes level files without altering
 * anything it was not asked to. The level layout tests read the shipped files or a literal; the
 * fixture tests point the process-wide assets root at a scratch copy, so saving cannot touch the
 * shipped levels. Changes go in as JSON actions through Apply, and results are mostly compared as
 * whole file text, which catches a stray difference in number format or key order as well as a
 * wrong value. Undo, redo and refused actions are held to the same exact text.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "app/EditorDocument.h"
#include "app/EditorPalette.h"
#include "app/GameApp.h"
#include "app/LevelJson.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {
// This uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed read
// marks the test as failed but lets it go on with whatever text there is.
std::string Read(const fs::path& path) {
    std::string text;
    EXPECT_TRUE(Files::ReadAll(path.string(), text));
    return text;
}

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    // A recording such as popart_n_001.solution.json also has the extension .json, so the
    // extension alone would let it through as a level.
    for (const auto& entry : fs::directory_iterator(fs::path(POURLINE_ASSETS_DIR) / "levels"))
        if (entry.path().extension() == ".json" && entry.path().filename().string().find(".solution.") == std::string::npos)
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the tests visit the levels in the same order
    // on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// A working copy of the assets in a scratch folder: everything linked but the levels, which are copies.
class EditorDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameApp::RegisterComponents();
        // The root is shared by the whole process, so it is remembered before Locate points it at
        // the scratch folder.
        _previousRoot = Assets::Root();
        _dir = fs::temp_directory_path() / ("pourline-editor-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "levels");
        // The levels folder is left out of the links because the tests save into it, and a write
        // through a link would land in the shipped assets.
        for (const auto& entry : fs::directory_iterator(POURLINE_ASSETS_DIR))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), _dir / entry.path().filename());
        fs::copy(fs::path(POURLINE_ASSETS_DIR) / "levels", _dir / "levels", fs::copy_options::recursive);
        std::string error;
        ASSERT_TRUE(Assets::Locate(_dir.string(), &error)) << error;
    }
    void TearDown() override {
        // The root goes back before the folder is deleted, so it does not name a folder that is
        // gone when the next test starts.
        Assets::SetRoot(_previousRoot);
        fs::remove_all(_dir);
    }
    fs::path _dir;
    std::string _previousRoot;
};
} // namespace

// Designers adding a level run `pourline format-levels NAME` once; a level left hand-written fails here.
TEST(LevelJsonTest, EveryShippedLevelIsInTheLevelLayout) {
    for (const std::string& name : ShippedLevels())
        EXPECT_TRUE(LevelJson::IsCanonical(Read(fs::path(POURLINE_ASSETS_DIR) / "levels" / (name + ".json"))))
            << name << " is not in the level layout: run pourline format-levels " << name;
}

TEST(LevelJsonTest, NumbersKeepTheirKindAndValueThroughARoundTrip) {
    // The numbers sit at the edges of what a writer can lose: 18446744073709551615 is the largest
    // unsigned 64-bit integer and does not fit a double exactly, -170.0 must not turn into an
    // integer, and -0.0 has a sign to keep.
    const std::string text = R"({"a": [1, -2, 0.1, -170.0, 1e-07, 1e+300, -0.0, 18446744073709551615, 2.5e-05], "b": "\"x\"\n"})";
    LevelJson::Tree tree;
    ASSERT_TRUE(LevelJson::Parse(text, "t.json", tree, nullptr));
    const std::string written = LevelJson::Write(tree);
    LevelJson::Tree again;
    ASSERT_TRUE(LevelJson::Parse(written, "t.json", again, nullptr));
    // Writing the reread tree must give the same text, so a file settles after one write and does
    // not drift with each save.
    EXPECT_EQ(LevelJson::Write(again), written);
    // The type is compared apart from the value, so a -170.0 that came back as the integer -170 is
    // caught even if the two compare equal.
    for (size_t i = 0; i < tree["a"].size(); ++i) {
        EXPECT_EQ(tree["a"][i].type(), again["a"][i].type()) << i;
        EXPECT_EQ(tree["a"][i], again["a"][i]) << i;
    }
    EXPECT_EQ(again["b"], "\"x\"\n");
}

TEST_F(EditorDocumentTest, EveryShippedLevelSavesAsTheSameBytes) {
    for (const std::string& name : ShippedLevels()) {
        EditorDocument document;
        std::string error;
        ASSERT_TRUE(document.Open(name, error)) << error;
        EXPECT_EQ(document.LoaderError(document.tree()), "") << name;
        EXPECT_EQ(document.Text(), Read(_dir / "levels" / (name + ".json"))) << name;
        EXPECT_FALSE(document.Modified()) << name;
        // Read before the save, to show below that saving an untouched level leaves its recorded
        // solution as it was.
        const std::string solution = Read(_dir / "levels" / (name + ".solution.json"));
        ASSERT_TRUE(document.Save(error)) << error;
        // The comparison is with the shipped file, not with the scratch copy, which the save has
        // just written.
        EXPECT_EQ(Read(_dir / "levels" / (name + ".json")), Read(fs::path(POURLINE_ASSETS_DIR) / "levels" / (name + ".json")));
        EXPECT_EQ(Read(_dir / "levels" / (name + ".solution.json")), solution) << name;
    }
}

// Each change, undone, gives back the exact earlier file; redone, the exact later one; and a whole run of
// them undone step by step walks back through every file in between.
TEST_F(EditorDocumentTest, UndoGivesBackTheExactEarlierFile) {
    EditorDocument document;
    std::string error;
    ASSERT_TRUE(document.Open("popart_n_007", error)) << error;
    // The order matters, since later actions name pieces that earlier ones make. The added tap
    // becomes "Tap 2" beside the level's own "Tap", and the duplicate of "Wind" is still there
    // after "Wind" is deleted. Moving an action up or down can leave it without its piece.
    const char* actions[] = {
        R"({"do": "add", "template": "tap", "at": [40, 150]})",
        R"({"do": "add", "template": "moving-wall", "at": [0, 60]})",
        R"({"do": "add", "template": "wall-polygon", "at": [10, 10], "points": [[0, 0], [20, 30], [40, 0]]})",
        R"({"do": "move", "piece": "Wind", "to": [30.004, -12.5]})",
        R"({"do": "move", "piece": "Moving wall", "by": [5, 5]})",
        R"({"do": "rotate", "piece": "Wind", "by": 370})",
        R"({"do": "scale", "piece": "Wind", "by": 1.5})",
        R"({"do": "duplicate", "piece": "Wind"})",
        R"({"do": "delete", "piece": "Wind"})",
        R"({"do": "set", "piece": "Tap", "component": "PointEmitter", "field": "particlePerSecond", "value": 120})",
        R"({"do": "set", "piece": "Tap", "component": "PointEmitter", "field": "emitFrozenParticles", "value": null})",
        R"({"do": "set", "piece": "Tap 2/Picture", "field": "position", "value": [0, 20]})",
        R"({"do": "set", "piece": "Tap 2", "field": "name", "value": "Second tap"})",
    };
    // files[k] is the text after k actions, and files[0] the level as opened.
    std::vector<std::string> files{document.Text()};
    for (const char* action : actions) {
        ASSERT_TRUE(document.Apply(LevelJson::Tree::parse(action), error)) << action << ": " << error;
        // An action that changed nothing would make the undo and redo checks below pass without
        // testing anything.
        EXPECT_NE(document.Text(), files.back()) << action;
        files.push_back(document.Text());
        ASSERT_TRUE(document.Undo());
        // The new text has just been pushed as the last entry, so size() - 2 is the one before the
        // action.
        EXPECT_EQ(document.Text(), files[files.size() - 2]) << action;
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(document.Text(), files.back()) << action;
    }
    // The moving wall's path went with it; the rotation stays within a turn.
    const auto& move = (*document.Piece("Moving wall"))["components"][3];
    // The wall was added at [0, 60] and then moved by [5, 5]. A first path point of [-55, 65, 0]
    // now means it was [-60, 60, 0] before the move, so the points have to be shifted along with
    // the piece.
    EXPECT_EQ(move["points"][0], LevelJson::Tree::parse("[-55, 65, 0]"));
    // A turn by 370 is stored as 370 - 360 = 10. It is read from the duplicate, which was made
    // after the turn, because "Wind" itself has been deleted by now.
    EXPECT_EQ((*document.Piece("Wind 2"))["rotation"], 10);
    // The loop above ended each round with a redo, so all 13 actions are in force here. k runs
    // from 13 down to 1, and each undo must give files[k - 1], ending at files[0].
    for (size_t k = files.size() - 1; k > 0; --k) {
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.Text(), files[k - 1]) << k;
    }
    EXPECT_FALSE(document.CanUndo());
    // Being back at the opened text counts as unmodified, even though changes were made on the
    // way.
    EXPECT_FALSE(document.Modified());
}

// A value the game's loader would refuse is refused in the field, with the loader's words, and changes
// nothing.
TEST_F(EditorDocumentTest, ABadInspectorValueIsRefusedWithTheLoadersMessage) {
    EditorDocument document;
    std::string error;
    ASSERT_TRUE(document.Open("popart_n_004", error)) << error;
    const std::string before = document.Text();
    // message is a fragment that must appear in the error. The first case spells out the full
    // form, with object path, component index and field; the others check the part that tells the
    // designer what to correct. The second case differs from the first by one letter in the field
    // name, so an unknown field must be refused and not ignored.
    const struct {
        const char* action;
        const char* message;
    } cases[] = {
        {R"({"do": "set", "piece": "Tap", "component": "PointEmitter", "field": "particlePerSecond", "value": "lots"})",
         R"(object "Level/Tap", components[1] (PointEmitter), field "particlePerSecond": expected an integer)"},
        {R"({"do": "set", "piece": "Tap", "component": "PointEmitter", "field": "particlesPerSecond", "value": 5})",
         R"("particlesPerSecond")"},
        {R"({"do": "set", "piece": "Tap", "component": "CircleCollider2D", "field": "radius", "value": -6})",
         R"(field "radius")"},
        {R"({"do": "set", "piece": "Tap", "field": "layer", "value": "Nowhere"})", "expected a layer name or a number 0..31"},
        {R"({"do": "set", "piece": "Tap", "field": "position", "value": [1e9, 0]})", R"("position")"},
        {R"({"do": "set", "piece": "Tap", "field": "name", "value": "Fly"})", R"(another piece is called "Fly")"},
        {R"({"do": "move", "piece": "Nothing", "to": [0, 0]})", R"(no piece "Nothing")"},
        {R"({"do": "add", "template": "trampoline"})", "template"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(document.Apply(LevelJson::Tree::parse(c.action), error)) << c.action;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.action << "\n  said: " << error;
        EXPECT_EQ(document.Text(), before) << c.action;
    }
    // A refused action must not leave an undo step either, or the next undo would appear to do
    // nothing.
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(EditorDocumentTest, SaveRefusesAFileChangedOnDiskSinceItWasOpened) {
    EditorDocument document;
    std::string error;
    ASSERT_TRUE(document.Open("popart_n_002", error)) << error;
    ASSERT_TRUE(document.Apply(LevelJson::Tree::parse(R"({"do": "move", "piece": "Tap", "by": [3, 0]})"), error)) << error;
    const fs::path file = _dir / "levels" / "popart_n_002.json";
    // One added space leaves the JSON meaning the same, so the refusal has to come from the file
    // having changed, not from a different level in it.
    const std::string theirs = Read(file) + " ";
    ASSERT_TRUE(Files::WriteAll(file.string(), theirs));
    EXPECT_FALSE(document.Save(error));
    EXPECT_NE(error.find("changed on disk since it was opened"), std::string::npos) << error;
    EXPECT_EQ(Read(file), theirs);
    // Saved over the file it read, a second save after another change goes through.
    EditorDocument mine;
    ASSERT_TRUE(mine.Open("popart_n_003", error)) << error;
    ASSERT_TRUE(mine.Apply(LevelJson::Tree::parse(R"({"do": "delete", "piece": "Tap"})"), error)) << error;
    ASSERT_TRUE(mine.Save(error)) << error;
    ASSERT_TRUE(mine.Apply(LevelJson::Tree::parse(R"({"do": "add", "template": "key"})"), error)) << error;
    // By now the file differs from the one that was opened, through the document's own first save.
    // This passes only if a save takes what it wrote as the new state to compare the disk with.
    ASSERT_TRUE(mine.Save(error)) << error;
    EXPECT_EQ(Read(_dir / "levels" / "popart_n_003.json"), mine.Text());
    // Neither the refused save nor the successful ones may leave a temporary file among the
    // levels.
    for (const auto& entry : fs::directory_iterator(_dir / "levels"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Every piece of the palette, and every ground picture, is one the game loads.
TEST_F(EditorDocumentTest, EveryPalettePieceLoads) {
    // This document is made from a name without Open, so it does not start from a level file's
    // contents.
    EditorDocument document("popart_n_020");
    std::string error;
    for (const EditorPalette::Entry& entry : EditorPalette::Entries())
        EXPECT_TRUE(document.Apply({{"do", "add"}, {"template", entry.id}, {"at", {20, 30}}}, error)) << entry.id << ": " << error;
    // With an empty list the loop below would pass without trying a single picture.
    ASSERT_FALSE(EditorPalette::GroundPictures().empty());
    for (const std::string& picture : EditorPalette::GroundPictures())
        EXPECT_TRUE(document.Apply({{"do", "set"}, {"piece", "Ground"}, {"component", "GroundPicture"}, {"field", "picture"},
                                    {"value", picture}}, error)) << picture << ": " << error;
    // The counts agree when the new document starts with no pieces and each add makes exactly one,
    // all of them at the same spot.
    EXPECT_EQ(document.Pieces().size(), EditorPalette::Entries().size());
}
