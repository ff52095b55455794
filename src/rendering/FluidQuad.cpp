/*
 * Stretches a one-unit quad over the main camera's view. Awake supplies any missing mesh or
 * renderer, and LateUpdate then fits the object to the camera through its transform alone, leaving
 * the mesh as it is.
 */
#include "rendering/FluidQuad.h"

#include <memory>
#include <vector>
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"

namespace {
std::shared_ptr<Mesh> UnitQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<Vec3>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUVs(std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

void FluidQuad::Awake() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    if (!filter->sharedMesh) filter->sharedMesh = UnitQuad();
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
}

void FluidQuad::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 camPos = cam->transform()->position();
    Transform* t = transform();
    // Its own z is kept, so following the camera does not change its depth.
    t->SetPosition({camPos.x, camPos.y, t->position().z});
    float height = 2 * cam->orthographicSize;
    // orthographicSize is half the view height: size 5 on a 1920 x 1080 screen gives height 10 and
    // width 10 / 0.5625 = 17.8.
    t->SetLocalScale({height / ((float)Screen::height / (float)Screen::width), height, 1});
}

MeshRenderer* FluidQuad::meshRenderer() const { return GetComponent<MeshRenderer>(); }
