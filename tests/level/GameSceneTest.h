#pragma once
#include <memory>
#include "../fluid/FluidTest.h"
#include "LevelTestFolder.h"
#include "fluid/ChipmunkCollider.h"
#include "level/Game.h"
#include "level/LevelComponents.h"
#include "level/LevelObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

/// A main scene with a camera, a still liquid and the game controller, and a level scene opened beside
/// it (as while authoring), so the controller takes the level on its first frame without a load.
class GameSceneTest : public FluidTest {
protected:
    void SetUp() override {
        FluidTest::SetUp();
        RegisterLevelComponents();  // animation events call the items' methods by name
        _folder = std::make_unique<LevelTestFolder>();
        Tween::Init();
        Tween::Install();
        Scene* master = SceneManager::CreateScene("MasterScene");
        SceneManager::SetActiveScene(master);
        MakeCamera();
        fluid = MakeFluid(Section(500));
        game = GameObject::Create("Game")->AddComponent<Game>();
        game->fluid = fluid;
        level = SceneManager::CreateScene("TestLevel");
        SceneManager::SetActiveScene(level);
        root = GameObject::Create("Level");
        root->AddComponent<LevelObject>();
    }
    void TearDown() override {
        Tween::Clear();
        FluidTest::TearDown();
        _folder.reset();
    }
    /// An item with a trigger circle and its native shape, under the level root.
    template <class Item> Item* AddItem(const char* name, Vec2 at, float radius = 12) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(root->transform());
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetIsTrigger(true);  // as level files have it, so the native shape is a trigger too
        o->AddComponent<ChipmunkCollider>();
        return o->AddComponent<Item>();
    }

    Fluid* fluid = nullptr;
    Game* game = nullptr;
    Scene* level = nullptr;
    GameObject* root = nullptr;

protected:
    std::unique_ptr<LevelTestFolder> _folder;
};
