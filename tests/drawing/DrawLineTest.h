#pragma once
#include <memory>
#include "../fluid/FluidTest.h"
#include "drawing/DrawCollider.h"
#include "drawing/DrawColliderManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

/// A headless engine with physics, the phone-sized camera, a fresh native shape space (as a level root
/// makes), and a drawn-line manager over a line template like the game's: a kinematic body, the stroke
/// and its 4-unit outline on two children, points relative to the line object.
class DrawLineTest : public FluidTest {
protected:
    static constexpr float kOutlineWidth = 4;

    void SetUp() override {
        FluidTest::SetUp();
        FluidPlugin::RecreateShapeSpace();
        camera = MakeCamera();
        lineTemplate = GameObject::CreateTemplate("DrawLine");
        lineTemplate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        LineRenderer* stroke = Child(*lineTemplate, "Line", 3);
        LineRenderer* outline = Child(*lineTemplate, "Outline", kOutlineWidth);
        auto* draw = lineTemplate->AddComponent<DrawCollider>();
        draw->line = stroke;
        draw->outline = outline;

        // Inactive while its fields are set, so that the pool is made from the template.
        GameObject* o = GameObject::Create("DrawColliderManager");
        o->SetActive(false);
        manager = o->AddComponent<DrawColliderManager>();
        manager->template_ = lineTemplate.get();
        o->SetActive(true);
    }
    LineRenderer* Child(GameObject& parent, const char* name, float width) {
        std::unique_ptr<GameObject> child = GameObject::CreateTemplate(name);
        auto* r = child->AddComponent<LineRenderer>();
        r->startWidth = r->endWidth = width;
        r->useWorldSpace = false;
        child->transform()->SetParent(parent.transform());
        _children.push_back(std::move(child));
        return r;
    }

    /// Pixels of a world point, as the input service would report it.
    Vec2 Screen(Vec2 world) const { return camera->WorldToScreenPoint(Vec3(world)).xy(); }

    /// One pointer event at a world point, seen by the manager as the drawing surface forwards it.
    void Pointer(PointerEvent::Kind kind, Vec2 world) {
        const Vec2 pixel = Screen(world);
        switch (kind) {
        case PointerEvent::Kind::Press: manager->OnMouseDown(pixel); break;
        case PointerEvent::Kind::Drag: manager->OnMouseDrag(pixel); break;
        case PointerEvent::Kind::Release: manager->OnMouseUp(pixel); break;
        }
    }

    Camera* camera = nullptr;
    // Template children live outside every scene: owned here, and freed after the template.
    std::vector<std::unique_ptr<GameObject>> _children;
    std::unique_ptr<GameObject> lineTemplate;
    DrawColliderManager* manager = nullptr;
};
