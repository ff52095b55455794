#include "drawing/DrawCollider.h"

#include "drawing/MeshToPolygon2DCollider.h"
#include "fluid/ChipmunkCollider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "sound/SoundEvents.h"

void DrawCollider::Awake() {
    if (!line && _lineObject) line = _lineObject->GetComponent<LineRenderer>();
    if (!outline && _outlineObject) outline = _outlineObject->GetComponent<LineRenderer>();
    if (!line || !outline) Log::Error("{}: DrawCollider needs both a line and an outline LineRenderer", gameObject()->name);
}

void DrawCollider::MouseDown(Vec2 pixel) {
    const Vec3 p = PositionFromMousePos(Vec3(pixel));
    _drawPathMode = true;
    StartDrawPath({p.x, p.y, z}, {p.x, p.y, outlineZ});
}

void DrawCollider::MouseDrag(Vec2 pixel) {
    if (!_drawPathMode) return;
    const Vec3 p = PositionFromMousePos(Vec3(pixel));
    DrawPath({p.x, p.y, z}, {p.x, p.y, outlineZ});
}

void DrawCollider::MouseUp(Vec2 pixel) {
    if (!_drawPathMode) return;
    // The stroke ends where the finger lifted: the release moves the last point there like a drag.
    MouseDrag(pixel);
    _drawPathMode = false;
    CreateColliderWithPoints();
}

void DrawCollider::StartDrawPath(Vec3 pos, Vec3 outlinePos) {
    if (Rigidbody2D* body = Body()) {
        body->SetSimulated(false);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->SetRotation(0);
        body->SetPosition({0, 0});
    }
    // With the object at the origin and unrotated, the stroke's world points are also its shape's
    // local coordinates.
    Transform* t = transform();
    t->SetPosition({0, 0, t->position().z});
    t->SetRotation(Quat{});

    _path.clear();
    _outlinePath.clear();
    _path.push_back(pos);
    _path.push_back(pos);
    _outlinePath.push_back(outlinePos);
    _outlinePath.push_back(outlinePos);
    RefreshRenderers();
}

void DrawCollider::DrawPath(Vec3 pos, Vec3 outlinePos) {
    // A drag arriving with no stroke started has nothing to move.
    if (_path.size() < 2) return;
    // The ink runs out: past the longest stroke a finger draws, a replay's zig-zag of thousands of points
    // would make every collision query walk them all.
    if (_path.size() >= kMaxPoints) return;
    const size_t last = _path.size() - 1;
    _path[last] = pos;
    _outlinePath[last] = outlinePos;
    if (Vec3::Distance(pos, _path[last - 1]) < segmentLength) return;
    // The moving point becomes fixed and a new moving point starts where it is. Between steps the
    // renderers are left alone, so the stroke grows in whole segments.
    _path.push_back(pos);
    _outlinePath.push_back(outlinePos);
    RefreshRenderers();
}

void DrawCollider::StopDrawPath() { CreateColliderWithPoints(); }

void DrawCollider::CreateColliderWithPoints() {
    GameObject* go = gameObject();
    Mesh mesh;
    // The ribbon as shown (up to the last fixed step); the native segments below also take the moving point.
    if (outline) outline->BakeMesh(mesh);
    MeshToPolygon2DCollider::AddOrUpdatePolygonCollider(go, mesh);
    go->layer = LayerMask::NameToLayer("Colliders");
    if (Rigidbody2D* body = Body()) body->SetSimulated(true);

    auto exporter = std::make_unique<ChipmunkCollider>();
    exporter->DoNotAddColliderShapes = true;
    auto* chipmunk = static_cast<ChipmunkCollider*>(go->AttachComponent(std::move(exporter)));
    const float radius = outline ? outline->startWidth * 0.5f : 0;
    chipmunk->AddSegmentsShape(_outlinePath, radius, false);
    SoundEvents::Instance().Play(SoundEvent::StrokeSolid);
}

void DrawCollider::Clear() {
    _path.clear();
    _outlinePath.clear();
    _drawPathMode = false;
    // A removed exporter stays on the object until the end of the frame; it is disabled first so that a
    // second Clear in the same frame (a level reset clears line 0 twice) does not remove it twice.
    for (ChipmunkCollider* c : gameObject()->GetComponents<ChipmunkCollider>())
        if (c->enabled()) {
            c->SetEnabled(false);
            GameObject::Destroy(c);
        }
    if (Rigidbody2D* body = Body()) body->SetSimulated(false);
    RefreshRenderers();
}

Vec3 DrawCollider::PositionFromMousePos(Vec3 mousePos) {
    const Camera* camera = Camera::main();
    return camera ? camera->ScreenToWorldPoint(mousePos) : mousePos;
}

Rigidbody2D* DrawCollider::Body() const { return GetComponent<Rigidbody2D>(); }

void DrawCollider::RefreshRenderers() {
    if (line) line->SetPositions(_path);
    if (outline) outline->SetPositions(_outlinePath);
}

void DrawCollider::ReadFields(FieldReader& f) {
    f.Read("segmentLength", segmentLength, 0.01f, FieldReader::kMaxSize);
    f.Read("z", z);
    f.Read("outlineZ", outlineZ);
    f.ReadRef("line", _lineObject);
    f.ReadRef("outline", _outlineObject);
}

void DrawCollider::RemapReferences(const CloneMap& map) {
    Remap(line, map);
    Remap(outline, map);
    Remap(_lineObject, map);
    Remap(_outlineObject, map);
}
