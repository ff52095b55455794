/*
 * Loads screens from JSON text and checks both the working result and the error messages.
 * Component and method names are registered in SetUp, because the loader finds types and click
 * targets by those strings. ScreenWith supplies one fixed object tree in which just the click
 * binding varies, so a failure can be traced to that binding. Clicks are then sent as pointer
 * events at the screen's centre and counted by the Menu component.
 */
#include <nlohmann/json.hpp>
#include "UiTest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/MethodRegistry.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiComponents.h"

namespace {
// Counts its calls, so a test can tell which copy of the component a click reached.
struct Menu : ComponentOf<Menu> {
    int plays = 0;
    void OnPlay() { ++plays; }
};

// A canvas with a button bound to Menu.OnPlay on the "Controller" object; `binding` replaces the binding.
nlohmann::json ScreenWith(const nlohmann::json& binding) {
    // The binding is inserted as a JSON value by a patch, so malformed ones can be passed too. The
    // path relies on the order in the text: child 1 is "Play" and its component 2 is the Button.
    // Moving either one means changing the path.
    return nlohmann::json::parse(R"({"objects": [
        {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Controller", "components": [{"type": "Menu"}]},
            {"name": "Play", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                {"type": "Button", "onClick": []}]}]}]})")
        .patch(nlohmann::json::array({{{"op", "add"}, {"path", "/objects/0/children/1/components/2/onClick/0"}, {"value", binding}}}));
}
} // namespace

class ScreenFileTest : public UiTest {
protected:
    // The base set-up runs first. The name "Menu" must be the same in both registries and in the
    // JSON, since the binding's `component` is used to look up the method.
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiComponents();
        ComponentRegistry::Register<Menu>("Menu");
        MethodRegistry::Register<Menu>("Menu", "OnPlay", &Menu::OnPlay);
    }
};

TEST_F(ScreenFileTest, AClickCallsTheBoundMethodAlsoOnCopies) {
    Scene* scene = SceneManager::CreateScene("menu");
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadJson(ScreenWith({{"object", "Screen/Controller"}, {"component", "Menu"}, {"method", "OnPlay"}}),
                                      "menu.json", *scene, &error)) << error;
    Frames(1);
    // The pointer is taken while there is one "Controller"; after the copy, a search by name could
    // match either.
    Menu* menu = GameObject::Find("Controller")->GetComponent<Menu>();
    // (270, 480) is the centre of the 540 × 960 screen and so of the 200 × 100 button.
    Pointer(PointerEvent::Kind::Press, {270, 480});
    Pointer(PointerEvent::Kind::Release, {270, 480});
    EXPECT_EQ(menu->plays, 1);

    // A copy of the screen calls its own controller, not the original's.
    GameObject* copy = GameObject::Instantiate(*GameObject::Find("Screen"));
    // The copy lies exactly over the original, so it needs the higher order for the same click to
    // reach its button.
    copy->GetComponent<Canvas>()->sortingOrder = 1;
    Frames(1);
    Pointer(PointerEvent::Kind::Press, {270, 480});
    Pointer(PointerEvent::Kind::Release, {270, 480});
    EXPECT_EQ(menu->plays, 1);
    EXPECT_EQ(copy->transform()->Find("Controller")->gameObject()->GetComponent<Menu>()->plays, 2) << "copied at 1, then clicked";
}

TEST_F(ScreenFileTest, BindingErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        nlohmann::json binding;
        const char* field;
        const char* says;
    };
    // A binding without "object" is looked up on the button's own object, which is why the third
    // message names "Screen/Play". The last row is complete and valid apart from one extra key:
    // unknown fields are refused, not ignored, so that a misspelt one is noticed.
    const Case cases[] = {
        {{{"object", "Screen/Nobody"}, {"component", "Menu"}, {"method", "OnPlay"}}, "object", "no object at \"Screen/Nobody\""},
        {{{"object", "Screen/Controller"}, {"component", "Shop"}, {"method", "OnPlay"}}, "component", "\"Shop\""},
        {{{"component", "Menu"}, {"method", "OnPlay"}}, "component", "no component \"Menu\" on \"Screen/Play\""},
        {{{"object", "Screen/Controller"}, {"component", "Menu"}, {"method", "OnPaly"}}, "method", "it has: OnPlay"},
        {{{"object", "Screen/Controller"}, {"component", "Menu"}}, "method", "expected the name"},
        {{{"object", "Screen/Controller"}, {"component", "Menu"}, {"method", "OnPlay"}, {"methd", "x"}}, "methd", "not a field"},
    };
    for (const Case& c : cases) {
        // A new scene per row keeps the emptiness check below independent of the rows before it.
        Scene scene("menu");
        std::string error;
        EXPECT_FALSE(SceneLoader::LoadJson(ScreenWith(c.binding), "screens/menu.json", scene, &error)) << c.binding.dump();
        EXPECT_NE(error.find("screens/menu.json"), std::string::npos) << error;
        EXPECT_NE(error.find("object \"Screen/Play\""), std::string::npos) << error;
        EXPECT_NE(error.find("onClick[0], field \"" + std::string(c.field) + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(scene.objects().empty()) << "nothing half-built is left";
    }
}

TEST_F(ScreenFileTest, ARawImageReadsItsUvRectAndRefusesOneOfTheWrongSize) {
    // `uv` is pasted in as raw text, so the same screen can carry a list of the wrong length.
    auto screen = [](const char* uv) {
        return nlohmann::json::parse(std::string(R"({"objects": [{"name": "View", "components": [
            {"type": "RectTransform"}, {"type": "RawImage", "raycastTarget": false, "uvRect": )") + uv + "}]}]}");
    };
    Scene good("view");
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadJson(screen("[0, 1, 1, -1]"), "scenes/view.json", good, &error)) << error;
    const auto* raw = good.objects().front()->GetComponent<RawImage>();
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->uvRect.height, -1) << "a negative height mirrors the texture";
    EXPECT_FALSE(raw->raycastTarget);
    Scene bad("view");
    // Three numbers cannot fill x, y, width and height; the load fails and does not fall back to a
    // default for the missing one.
    EXPECT_FALSE(SceneLoader::LoadJson(screen("[0, 0, 1]"), "scenes/view.json", bad, &error));
    EXPECT_NE(error.find("scenes/view.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"uvRect\""), std::string::npos) << error;
}
