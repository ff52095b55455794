// Level files give items their pictures by name.

#include <gtest/gtest.h>
#include "../../platform/EngineTest.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "rendering/ArtSprite.h"
#include "rendering/LevelArtComponents.h"

namespace {

class ArtSpriteScene : public EngineTest {
protected:
    // Into a loaded scene, so the components are created as in a level.
    bool Load(const std::string& components, Scene*& scene, std::string& error) {
        scene = SceneManager::CreateScene("level");
        RegisterArtComponents();
        return SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"name": "Fly", "components": [)" + components + "]}]}"),
                                     "level.json", *scene, &error);
    }
};

TEST_F(ArtSpriteScene, GivesTheObjectsSpriteRendererThePicture) {
    Scene* scene = nullptr;
    std::string error;
    ASSERT_TRUE(Load(R"({"type": "ArtSprite", "art": "fly", "size": 32})", scene, error)) << error;
    const auto* renderer = scene->objects().front()->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite);
    EXPECT_FLOAT_EQ(renderer->sprite->size().x, 32);
    // Sharp on the widest phones: at least 3.4 texture pixels per world unit.
    EXPECT_GE(renderer->sprite->pixelsPerUnit, 3.4f);
    // Loaded once per name and size.
    EXPECT_EQ(ArtSprite::Get("fly", 32), renderer->sprite);
    EXPECT_NE(ArtSprite::Get("fly", 20), renderer->sprite);
}

TEST_F(ArtSpriteScene, BadFieldsNameTheFieldAndThePicture) {
    struct Case {
        const char* component;
        const char* field;
    };
    for (const Case& c : {Case{R"({"type": "ArtSprite", "art": "no_such_art"})", "no_such_art.svg"},
                          Case{R"({"type": "ArtSprite"})", "art"}, Case{R"({"type": "ArtSprite", "art": "coin", "size": 0})", "size"},
                          // Rasterised at 4 pixels a unit, 4000 would be 16 000 pixels a side (a gigabyte).
                          Case{R"({"type": "ArtSprite", "art": "coin", "size": 4000})", "field \"size\": 4000 is outside 0..1024"},
                          Case{R"({"type": "ArtSprite", "art": "../../../../dev/zero"})", "is not a name inside the assets folder"}}) {
        SCOPED_TRACE(c.component);
        Scene* scene = nullptr;
        std::string error;
        EXPECT_FALSE(Load(c.component, scene, error));
        EXPECT_NE(error.find("level.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

} // namespace
