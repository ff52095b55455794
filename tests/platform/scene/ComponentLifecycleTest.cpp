/*
 * Pins down when and in what order component callbacks run, by having each Recorder append its tag
 * and the callback's name to one global log that the tests compare as a list. Tests build objects,
 * clear the log, then trigger a change or run a frame, so a comparison covers just the steps since
 * the last clear. SetActive calls back at once, while Start, the updates and destruction wait for
 * a frame. Holder covers copying instead: it shows which field values Awake sees and where
 * references point afterwards.
 */
#include <string>
#include <vector>
#include "../EngineTest.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {
// Global, so its entries outlive a single test; SetUp empties it to keep one test's callbacks out
// of the next.
std::vector<std::string> g_log;

class Recorder : public ComponentOf<Recorder> {
public:
    std::string tag = "r";
    int order = 0;
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    int ExecutionOrder() const override { return order; }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
    // The parent is set before the component is added, and tag and order after it. Callbacks that
    // run inside AddComponent therefore still log under the default tag "r", which is why tests
    // clear the log once their objects are built.
    Recorder* Make(const std::string& name, const std::string& tag, int order = 0, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->transform()->SetParent(parent);
        auto* r = o->AddComponent<Recorder>();
        r->tag = tag;
        r->order = order;
        return r;
    }
};
} // namespace

// Lower order runs first: -10, then the two zeros in creation order, then 100. Each phase finishes
// for all four components before the next one starts. The order is assigned after AddComponent and
// must still count.
TEST_F(LifecycleTest, UpdatesFollowExecutionOrderThenCreationOrder) {
    Make("a", "late", 100);
    Make("b", "early", -10);
    Make("c", "mid1");
    Make("d", "mid2");
    g_log.clear();
    Frames(1);
    std::vector<std::string> expected = {"early.Start", "mid1.Start", "mid2.Start", "late.Start",
                                         "early.Update", "mid1.Update", "mid2.Update", "late.Update",
                                         "early.LateUpdate", "mid1.LateUpdate", "mid2.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationReenables) {
    Recorder* parent = Make("parent", "p");
    Recorder* child = Make("child", "c", 0, parent->transform());
    Frames(1);
    g_log.clear();

    parent->gameObject()->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // activeSelf is the object's own flag and stays true; activeInHierarchy also depends on the
    // parent.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    g_log.clear();
    Frames(1);
    EXPECT_TRUE(g_log.empty()) << "inactive objects get no Update";

    // Switching the child off under an inactive parent logs nothing, since it was already disabled
    // through the parent.
    child->gameObject()->SetActive(false);
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnEnable"})) << "an inactive child stays disabled";
    g_log.clear();
    child->gameObject()->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
    GameObject* o = GameObject::Create("sleeper");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    // Awake has not run yet, so this tag is in place when it does and the entries read "s" rather
    // than "r".
    r->tag = "s";
    EXPECT_TRUE(g_log.empty());
    Frames(1);
    EXPECT_TRUE(g_log.empty());
    o->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    g_log.clear();
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

// Destroying the parent takes the child with it. Cleanup finishes OnDisable and OnDestroy for one
// object before moving to the next, and both pointers dangle after that frame.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Recorder* a = Make("a", "a");
    Recorder* b = Make("b", "b", 0, a->transform());
    Frames(1);
    g_log.clear();
    GameObject::Destroy(a->gameObject());
    EXPECT_EQ(SceneManager::GetActiveScene()->objects().size(), 2u) << "still there until the frame ends";
    EXPECT_TRUE(g_log.empty());
    Frames(1);
    // The frame still updates them, then the cleanup runs children first.
    std::vector<std::string> expected = {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                         "b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(g_log, expected);
    EXPECT_TRUE(SceneManager::GetActiveScene()->objects().empty());
    (void)b;
}

TEST_F(LifecycleTest, DisablingAComponentStopsOnlyItsUpdates) {
    Recorder* r = Make("a", "a");
    Frames(1);
    g_log.clear();
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDisable"}));
    g_log.clear();
    r->SetEnabled(true);
    Frames(1);
    // Start is absent: enabling again does not repeat it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

namespace {
class Holder : public ComponentOf<Holder> {
public:
    int value = 0;
    Transform* target = nullptr;
    // Stays -1 until Awake runs; after that it holds what value was at that moment.
    int awakeSawValue = -1;
    void Awake() override { awakeSawValue = value; }
    // Points target at the matching object in the copy; without this the clone would still refer
    // to the template's child.
    void RemapReferences(const CloneMap& map) override { Remap(target, map); }
};
} // namespace

TEST_F(LifecycleTest, InstantiateCopiesTheTreeWithComponentsAndRemapsInnerReferences) {
    auto tpl = GameObject::CreateTemplate("Chest");
    tpl->layer = 9;
    tpl->transform()->SetLocalPosition({1, 2, 0});
    auto* h = tpl->AddComponent<Holder>();
    h->value = 7;
    GameObject* lid = GameObject::CreateTemplate("Lid").release();
    std::unique_ptr<GameObject> lidOwner(lid);
    // A template's children live with the template; here the child is parented for the copy only.
    lid->transform()->SetParent(tpl->transform(), false);
    lid->AddComponent<Recorder>()->tag = "lid";
    h->target = lid->transform();
    EXPECT_EQ(h->awakeSawValue, -1) << "templates get no callbacks";

    GameObject* copy = GameObject::Instantiate(*tpl);
    EXPECT_EQ(copy->name, "Chest(Clone)");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(copy->transform()->localPosition(), (Vec3{1, 2, 0}));
    ASSERT_EQ(copy->transform()->childCount(), 1);
    Holder* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, h);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->awakeSawValue, 7) << "Awake runs after the fields were copied";
    EXPECT_EQ(ch->target, copy->transform()->GetChild(0)) << "points at the copy's child, not the template's";
    // The tag reads "lid", so the Recorder's fields were also copied before its Awake, and both
    // callbacks ran inside Instantiate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"lid.Awake", "lid.OnEnable"}));
    // lidOwner owns the child, so the link is undone before tpl and lidOwner are destroyed at the
    // end of the scope.
    lid->transform()->SetParent(nullptr, false);
}

TEST_F(LifecycleTest, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    Make("a", "a");
    Recorder* b = Make("b", "b");
    b->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 2u);
}

// The component still gets its updates in the frame that removes it, and the second request adds
// no second OnDisable or OnDestroy.
TEST_F(LifecycleTest, DestroyingAComponentTwiceInOneFrameRemovesItOnce) {
    Recorder* a = Make("a", "a");
    Frames(1);
    g_log.clear();
    GameObject::Destroy(a);
    GameObject::Destroy(a);
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 0u);
}
