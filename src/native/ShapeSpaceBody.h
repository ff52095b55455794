#pragma once
// A body of the shape space: a pose shared by its shapes and the list of particles that touched them in
// the last collision pass. Handed to the game as an opaque handle (declared in FluidPlugin.h).

#include "native/FluidPlugin.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ShapeSpaceBody {
    ShapeSpaceBody();

    // Angle in radians; only its cosine and sine are kept, for the shapes' world forms.
    void SetPose(FluidVec2 position, float angle, bool active);

    // Body-local point to world units.
    FluidVec2 ToWorld(FluidVec2 local) const;

    bool IsActive() const { return _active != 0; }
    // Counts pose updates, so shapes can tell whether their world form is still current.
    uint32_t PoseRevision() const { return _poseRevision; }

    // Appends a contact unless the list already holds `limit` entries: the caller's output buffer has room
    // for the particle capacity only, and a particle touching several shapes of one body is listed once per
    // shape, so without the bound a pass could report more entries than that.
    void RecordContact(FluidParticle* particle, size_t limit);
    void ClearContacts() { _collided.clear(); }
    const std::vector<FluidParticle*>& Contacts() const { return _collided; }

private:
    // Room reserved when the body is created; the list doubles from there when a pass needs more.
    static constexpr size_t InitialContactRoom = 100;

    FluidVec2 _position{0.0f, 0.0f};
    float _cos = 1.0f;
    float _sin = 0.0f;
    int32_t _active = 1;
    uint32_t _poseRevision = 0;
    std::vector<FluidParticle*> _collided;
};
