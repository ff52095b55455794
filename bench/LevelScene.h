#pragma once
// The benches' level-like scene: a camera over a phone-sized screen, a Fluid, and a container of 20
// static polygon walls (a floor of 8 slabs, 4 pieces up each side, 4 slanted ledges) holding a block of
// liquid that is let go and settled for 300 frames.

#include <cstdio>
#include <string>
#include "platform/engine/EngineContext.h"
#include "common/GameSetup.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "fluid/FluidPlugin.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/system/Assets.h"
#include "platform/system/Settings.h"

class LevelScene {
public:
    // Inner faces of the container (world units): the lower part of a 320 x 568 screen centred on the origin.
    static constexpr float kLeft = -150, kRight = 150, kFloor = -270;
    static constexpr float kThickness = 10;

    /// Resets the engine and builds the scene with `particles` particles (also the fluid's capacity).
    /// With `shapeSpace` every wall is exported into the native shape space as well, as a level's walls are.
    static Fluid* Build(int particles, bool shapeSpace) {
        GameSetup::Apply();
        EngineContext::Reset();
        SceneManager::Install();
        SceneWorld::Install();
        Physics2D::Install();
        Random::InitState(3);
        Screen::width = 540;
        Screen::height = 960;
        std::string error;
        if (!Settings::Load(Assets::Path("settings.json"), &error)) std::fprintf(stderr, "%s\n", error.c_str());
        nlohmann::json root = Settings::Root();
        root["fluid"]["capacity"] = particles;
        Settings::Set(root);
        // As a level's root does before its colliders export themselves.
        if (shapeSpace) FluidPlugin::RecreateShapeSpace();

        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 284;
        Fluid* fluid = GameObject::Create("Fluid")->AddComponent<Fluid>();
        Container(shapeSpace);
        // A block of liquid 3 units apart over the floor.
        const int columns = (int)((kRight - kLeft - 4) / 3);
        for (int i = 0; i < particles; ++i)
            fluid->AddParticle({kLeft + 2 + 3.0f * (float)(i % columns), kFloor + 2 + 3.0f * (float)(i / columns)}, {0, 0},
                               0, false);
        for (int frame = 0; frame < 300; ++frame) App::Instance().RunFrame(App::kFixedFrameTime);
        return fluid;
    }

private:
    static void Wall(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const char* layer, bool shapeSpace) {
        GameObject* o = GameObject::Create("Wall");
        o->layer = LayerMask::NameToLayer(layer);
        o->AddComponent<PolygonCollider2D>()->SetPoints({a, b, c, d});
        if (shapeSpace) o->AddComponent<ChipmunkCollider>();
    }

    static void Container(bool shapeSpace) {
        const float slab = (kRight - kLeft) / 8;
        for (int i = 0; i < 8; ++i) {
            const float x0 = kLeft + slab * (float)i, x1 = x0 + slab;
            Wall({x0, kFloor - kThickness}, {x0, kFloor}, {x1, kFloor}, {x1, kFloor - kThickness}, "Default", shapeSpace);
        }
        for (int i = 0; i < 4; ++i) {
            const float y0 = kFloor - kThickness + 100.0f * (float)i, y1 = y0 + 100;
            Wall({kLeft - kThickness, y0}, {kLeft - kThickness, y1}, {kLeft, y1}, {kLeft, y0}, "Colliders", shapeSpace);
            Wall({kRight, y0}, {kRight, y1}, {kRight + kThickness, y1}, {kRight + kThickness, y0}, "Colliders", shapeSpace);
        }
        for (int i = 0; i < 4; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float x = side * 110, y = 40.0f + 60.0f * (float)i;
            Wall({x - 30, y + 10 * side}, {x - 30, y + 10 * side + 4}, {x + 30, y - 10 * side + 4}, {x + 30, y - 10 * side},
                 "Colliders", shapeSpace);
        }
    }
};
