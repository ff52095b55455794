/*
 * Covers scenes from loading to teardown, whether made by a registered builder or read from JSON,
 * and what a failed load leaves behind. The fixture registers the Tap component, the scene folder,
 * a named layer and two builders. Tests then either queue loads on SceneManager and step frames
 * until they complete, or call SceneLoader directly and inspect the error text. A queued load does
 * its work on a later frame, so Frames must run before a test looks at the result.
 */
#include "../EngineTest.h"
#include <fstream>
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace {
// Has fields of several kinds, from numbers and vectors to a reference and a list, so a scene file
// can get each kind wrong. The defaults are also the values expected when a file leaves a field
// out.
class Tap : public ComponentOf<Tap> {
public:
    int particlePerSecond = 10;
    float delay = 0;
    float radius = 1;
    Vec2 direction{0, -1};
    Transform* target = nullptr;
    std::vector<Vec2> path;
    // Set by Awake and not read from files, so it shows whether the component has been woken.
    bool awoken = false;
    void Awake() override { awoken = true; }
    void ReadFields(FieldReader& r) override {
        r.Read("particlePerSecond", particlePerSecond);
        r.Read("delay", delay);
        // Carries explicit limits, which the error quotes: a radius of -1 is reported as outside
        // 0..100.
        r.Read("radius", radius, 0.0f, 100.0f);
        r.Read("direction", direction);
        // The file gives an object's path and the field receives that object's Transform. The
        // object may come later in the file, so target cannot be relied on until the whole file
        // has been read.
        r.ReadRef("target", target);
        r.Read("path", path);
    }
};

class Waiter : public ComponentOf<Waiter> {
public:
    bool done = false;
    // Lies below any real frame number, so a routine that did not finish also fails the comparison
    // with the asking frame.
    int doneFrame = -1;
};

// Suspends until the load completes, then writes to the Waiter. It holds only a reference, so the
// component must outlive the wait.
Routine LoadThenMark(Waiter& w) {
    co_await SceneManager::LoadSceneAsync("level", LoadSceneMode::Additive);
    w.done = true;
    w.doneFrame = Time::frameCount;
}

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Tap>("Tap");
        SceneManager::SetSearchFolders({std::string(POURLINE_TEST_DATA_DIR) + "/scenes"});
        LayerMask::Define(8, "Colliders");  // a layer the test scenes name, as a game would
        // Builders let "main" and "level" load with no file on disk. "level" brings a Tap, which
        // tests look up by type to see whether that scene is present.
        SceneManager::RegisterBuilder("main", [](Scene& s) { s.CreateObject("Game"); });
        SceneManager::RegisterBuilder("level", [](Scene& s) { s.CreateObject("Level")->AddComponent<Tap>(); });
    }
    // Loads doc into a scene of its own and insists that the load fails and leaves no objects, so
    // each test of bad input checks the cleanup as well. The message is returned for the caller to
    // match.
    std::string LoadError(const nlohmann::json& doc) {
        Scene scene("broken");
        std::string error;
        EXPECT_FALSE(SceneLoader::LoadJson(doc, "broken.json", scene, &error));
        EXPECT_TRUE(scene.objects().empty());
        return error;
    }
};
} // namespace

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadCompleteOnALaterFrame) {
    SceneManager::LoadSceneAsync("main");
    Frames(1);
    ASSERT_EQ(SceneManager::sceneCount(), 1);

    AsyncOperation op = SceneManager::LoadSceneAsync("level", LoadSceneMode::Additive);
    EXPECT_FALSE(op.isDone());
    // Neither the handle nor the scene list may change inside the call itself; both change during
    // the next frame.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    Frames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(op.error().empty());
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "level");
    // Awake has already run by the time the operation reports that it is done.
    EXPECT_TRUE(GameObject::FindObjectOfType<Tap>()->awoken);

    AsyncOperation un = SceneManager::UnloadSceneAsync("level");
    EXPECT_FALSE(un.isDone());
    Frames(1);
    EXPECT_TRUE(un.isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::FindObjectOfType<Tap>(), nullptr);
}

TEST_F(SceneManagerTest, SingleLoadReplacesEveryScene) {
    SceneManager::LoadSceneAsync("main");
    // Both requests are waiting before the frame starts, and one frame is enough to complete them.
    SceneManager::LoadSceneAsync("level", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_EQ(SceneManager::sceneCount(), 2);
    SceneManager::LoadSceneAsync("main", LoadSceneMode::Single);
    Frames(1);
    ASSERT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->name(), "main");
}

TEST_F(SceneManagerTest, ALoadCanBeAwaitedByARoutine) {
    SceneManager::LoadSceneAsync("main");
    Frames(1);
    Waiter* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    w->StartRoutine(LoadThenMark(*w));
    int asked = Time::frameCount;
    // Three frames leave room for the load and for the routine to resume after it. The test
    // requires a later frame than the asking one, without fixing which.
    Frames(3);
    EXPECT_TRUE(w->done);
    EXPECT_GT(w->doneFrame, asked);
}

TEST_F(SceneManagerTest, JsonSceneBuildsObjectsComponentsAndReferences) {
    AsyncOperation op = SceneManager::LoadSceneAsync("two_taps");
    Frames(1);
    ASSERT_TRUE(op.error().empty()) << op.error();
    // Passing true includes inactive objects; the second tap is switched off and would otherwise
    // be missed.
    auto taps = GameObject::FindObjectsOfType<Tap>(true);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]->particlePerSecond, 150);
    EXPECT_EQ(taps[0]->direction, (Vec2{1, 0}));
    // position() is in world space, so the parent's offset is part of the value.
    EXPECT_FLOAT_EQ(taps[0]->transform()->position().x, 12.0f) << "child of a parent at x = 10";
    ASSERT_NE(taps[0]->target, nullptr);
    EXPECT_EQ(taps[0]->target->gameObject()->name, "Fly");
    EXPECT_EQ(taps[1]->particlePerSecond, 10) << "missing fields keep their defaults";
    EXPECT_FALSE(taps[1]->gameObject()->activeSelf());
    // SetUp defined layer 8 as "Colliders", so the name in the scene file must come back as that
    // number.
    EXPECT_EQ(taps[0]->gameObject()->layer, 8);
}

// Each case breaks one thing and gives the part of the message that must appear. Objects are
// located by the names of their parents, as in "Level/Tap", and components by index and type. A
// misspelt field is an error rather than being ignored.
TEST_F(SceneManagerTest, BadSceneFilesNameTheFileObjectAndField) {
    struct Case {
        const char* doc;
        const char* mustContain;
    };
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, hence "not a finite number".
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits. A single scale of 5000 is spread
    // over three axes before the range check, so the message shows [5000, 5000, 5000].
    Case cases[] = {
        {R"({"objects": [{"name": "Level", "children": [{"name": "Tap", "components": [{"type": "Tap", "particlePerSecond": "many"}]}]}]})",
         "broken.json: object \"Level/Tap\", components[0] (Tap), field \"particlePerSecond\": expected an integer"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Pump"}]}]})", "unknown component type \"Pump\""},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "particlesPerSecond": 3}]}]})",
         "field \"particlesPerSecond\": not a field of this component"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "target": "Nowhere"}]}]})",
         "field \"target\": no object at \"Nowhere\""},
        {R"({"objects": [{"name": "Tap", "layer": "Lava"}]})", "object \"Tap\", field \"layer\""},
        {R"({"things": []})", "field \"objects\""},
        // Numbers a float cannot hold would reach the physics as infinities.
        {R"({"objects": [{"name": "Wall", "position": [1e39, 0]}]})", "object \"Wall\", field \"position\": 1e+39 is not a finite number"},
        {R"({"objects": [{"name": "Wall", "rotation": 1e39}]})", "object \"Wall\", field \"rotation\": 1e+39 is not a finite number"},
        {R"({"objects": [{"name": "Wall", "scale": [1, -1e39]}]})", "object \"Wall\", field \"scale\": -1e+39 is not a finite number"},
        {R"({"objects": [{"name": "Wall", "scale": 5000}]})", "object \"Wall\", field \"scale\": [5000, 5000, 5000] is outside -1000..1000"},
        {R"({"objects": [{"name": "Wall", "position": [2e6, 0]}]})", "field \"position\": [2000000, 0, 0] is outside"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "delay": -1e39}]}]})",
         "object \"Tap\", components[0] (Tap), field \"delay\": -1e+39 is not a finite number"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "direction": [0, 1e300]}]}]})", "field \"direction\": 1e+300 is not a finite"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "radius": 1e30}]}]})", "field \"radius\": 1e+30 is outside 0..100"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "radius": -1}]}]})", "field \"radius\": -1 is outside 0..100"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "particlePerSecond": 4294967296}]}]})",
         "field \"particlePerSecond\": 4294967296 is outside"},
        {R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "particlePerSecond": 1.5}]}]})", "field \"particlePerSecond\": expected an integer"},
        {R"({"objects": [{"name": "Tap", "layer": 4294967296}]})", "object \"Tap\", field \"layer\""},
        {R"({"objects": [{"name": "Wall", "position": "here"}]})", "object \"Wall\", field \"position\": expected [x, y]"},
        {R"({"objects": [{"name": "Wall", "children": {"name": "Brick"}}]})", "object \"Wall\", field \"children\": expected an array"},
        {R"({"objects": [7]})", "broken.json: object \"GameObject\": expected an object"},
    };
    for (const Case& c : cases) {
        // The documents are all well-formed JSON, so parsing succeeds and the failure comes from
        // the loader.
        std::string error = LoadError(nlohmann::json::parse(c.doc));
        EXPECT_NE(error.find(c.mustContain), std::string::npos) << error;
    }
}

TEST_F(SceneManagerTest, ObjectsNestAsDeepAsALevelNeedsAndNoDeeper) {
    // Wraps one "leaf" in depth objects named "o", so the chain holds depth + 1 objects. The
    // second loop closes what the first opened: depth 1 gives one "o" whose children array holds
    // the leaf.
    auto nested = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i) text += R"({"name": "o", "children": [)";
        text += R"({"name": "leaf"})";
        for (int i = 0; i < depth; ++i) text += "]}";
        return nlohmann::json::parse(text + "]}");
    };
    Scene fits("fits");
    std::string error;
    // kMaxDepth - 1 wrappers plus the leaf make exactly kMaxDepth levels, the deepest chain
    // accepted. With the 100 quoted in the message below, that is 99 + 1.
    EXPECT_TRUE(SceneLoader::LoadJson(nested(SceneLoader::kMaxDepth - 1), "deep.json", fits, &error)) << error;
    EXPECT_EQ(fits.objects().size(), (size_t)SceneLoader::kMaxDepth);
    // Deep enough to run the stack out in a sanitizer build when the depth went unchecked.
    for (int depth : {SceneLoader::kMaxDepth, 20000}) {
        error = LoadError(nested(depth));
        std::string path = "object \"o";
        // Together with the first "o" this spells kMaxDepth names, the levels that are allowed.
        // The next name is the first object too deep: the leaf when depth equals kMaxDepth,
        // another "o" at 20000.
        for (int i = 1; i < SceneLoader::kMaxDepth; ++i) path += "/o";
        // Searching with rfind from position 0 can match only at the start, so this is a prefix
        // test. The output is cut to 200 characters because the path is long.
        EXPECT_EQ(error.rfind("broken.json: " + path + "/" + (depth == SceneLoader::kMaxDepth ? "leaf" : "o") +
                                  "\": objects nest deeper than 100 levels", 0), 0u) << error.substr(0, 200);
    }
}

TEST_F(SceneManagerTest, AFailedLoadIsReportedAndTheGameKeepsRunning) {
    Log::SetQuiet(true);
    SceneManager::LoadSceneAsync("main");
    AsyncOperation op = SceneManager::LoadSceneAsync("no_such_level", LoadSceneMode::Additive);
    Frames(2);
    Log::SetQuiet(false);
    EXPECT_TRUE(op.isDone());
    EXPECT_NE(op.error().find("no_such_level"), std::string::npos);
    // The one scene is "main"; the failed additive load does not leave an empty scene beside it.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneManagerTest, AFileLoadedIntoARunningSceneUndoesOnlyItsOwnObjectsWhenItFails) {
    SceneManager::LoadSceneAsync("level");
    Frames(2);
    Scene* running = SceneManager::GetActiveScene();
    ASSERT_NE(running, nullptr);
    // Stands for what the game already had running; the same pointer must still be there after the
    // failed load.
    Tap* host = running->objects().front()->GetComponent<Tap>();
    ASSERT_TRUE(host && host->awoken);

    // The second object's component fails after the first object's has been built.
    const nlohmann::json broken = nlohmann::json::parse(R"({"objects": [
        {"name": "Screen", "components": [{"type": "Tap"}]},
        {"name": "Broken", "components": [{"type": "Tap", "radius": -1}]}]})");
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadJson(broken, "screen.json", *running, &error));
    EXPECT_NE(error.find("screen.json: object \"Broken\""), std::string::npos) << error;
    // "Screen" was built without error before "Broken" failed, yet it has to go too, leaving the
    // one object from the builder.
    ASSERT_EQ(running->objects().size(), 1u);
    EXPECT_EQ(running->objects().front()->GetComponent<Tap>(), host);

    // A good file's components wake once its references are resolved, not while it is half built.
    const nlohmann::json good = nlohmann::json::parse(R"({"objects": [
        {"name": "Screen", "components": [{"type": "Tap", "target": "Later"}]}, {"name": "Later"}]})");
    // "Screen" refers to "Later", which follows it in the file, so the reference can be resolved
    // only after both objects exist.
    EXPECT_TRUE(SceneLoader::LoadJson(good, "screen.json", *running, &error)) << error;
    ASSERT_EQ(running->objects().size(), 3u);
    // New objects are appended in file order behind the existing one: index 0 is the host's
    // object, 1 is "Screen" and 2 is "Later".
    Tap* screen = running->objects()[1]->GetComponent<Tap>();
    EXPECT_TRUE(screen->awoken);
    EXPECT_EQ(screen->target, running->objects()[2]->transform());
}

TEST_F(SceneManagerTest, AFieldNestedTooDeepFailsTheLoadNamingTheComponent) {
    // As a damaged file gives it: the parser itself takes any depth; reading the field must not recurse on it.
    std::string deep = R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "path": )";
    // Nests 200000 arrays where path expects a list of points, far beyond the 512 levels named in
    // the error.
    deep += std::string(200000, '[') + std::string(200000, ']') + "}]}]}";
    std::string error = LoadError(nlohmann::json::parse(deep));
    EXPECT_EQ(error, "broken.json: object \"Tap\", components[0] (Tap): values nest deeper than 512 levels");
    // Shallow nesting stays under the limit and gets an ordinary field error: path[0] is [[1, 2]],
    // an array around a point where the point itself is wanted.
    error = LoadError(nlohmann::json::parse(R"({"objects": [{"name": "Tap", "components": [{"type": "Tap", "path": [[[1, 2]]]}]}]})"));
    EXPECT_NE(error.find("components[0] (Tap).path[0], field \"item\": expected [x, y]"), std::string::npos) << error;
}

TEST_F(SceneManagerTest, DestroyingObjectsKeepsTheOthersInCreationOrder) {
    Scene* scene = SceneManager::CreateScene("many");
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i) made.push_back(GameObject::Create("o" + std::to_string(i), scene));
    // Gives the objects at 0, 3, 6 up to 27 the next one as a child, so 0 holds 1 and 27 holds 28.
    // The rest, including 30 to 39, stay roots without children.
    for (int i = 0; i < 10; ++i) made[(size_t)i * 3 + 1]->transform()->SetParent(made[(size_t)i * 3]->transform(), false);
    // Roots first, last, from the middle: each leaves its children's order and everyone else's alone.
    for (int i : {0, 39, 20, 21, 5, 6, 8}) {
        // The object is gone as soon as this returns, so its slot is cleared to keep the dead
        // pointer out of the lists compared below.
        SceneWorld::DestroyNow(made[(size_t)i]);
        made[(size_t)i] = nullptr;
        // Applies to 0, 21 and 6, so destroying 21 also clears 22. 39 is divisible by 3 too but
        // was given no child, hence the bound of 30.
        if (i % 3 == 0 && i < 30) made[(size_t)i + 1] = nullptr;  // went with its parent
    }
    std::vector<GameObject*> left;
    for (GameObject* o : made)
        if (o) left.push_back(o);
    std::vector<GameObject*> held;
    for (auto& o : scene->objects()) held.push_back(o.get());
    // left keeps the creation order, so this checks both which objects remain and how they are
    // ordered. Seven destroyed directly and three children leave 30 of the 40.
    EXPECT_EQ(held, left);
    GameObject* late = GameObject::Create("late", scene);
    EXPECT_EQ(scene->objects().back().get(), late);
    SceneManager::Reset();
}

TEST_F(SceneManagerTest, ANumberNoFloatHoldsIsAnErrorNamingTheFile) {
    const std::string path = ::testing::TempDir() + "huge_number.json";
    std::ofstream(path) << R"({"objects": [{"name": "Tap", "position": [7e7777, 0, 0]}]})";
    Scene scene("huge");
    std::string error;
    EXPECT_FALSE(SceneLoader::LoadFile(path, scene, &error));
    // 7e7777 is too large even for a double, so the JSON parser rejects it before the loader reads
    // a field. The message therefore names the file and not an object.
    EXPECT_NE(error.find(path + ": number overflow"), std::string::npos) << error;
    EXPECT_TRUE(scene.objects().empty());
}
