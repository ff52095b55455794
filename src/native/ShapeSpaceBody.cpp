#include "native/ShapeSpaceBody.h"

#include "native/ShapeSpaceMath.h"

#include <algorithm>
#include <cmath>

using namespace ShapeSpaceMath;

ShapeSpaceBody::ShapeSpaceBody() { _collided.reserve(InitialContactRoom); }

void ShapeSpaceBody::SetPose(FluidVec2 position, float angle, bool active) {
    _position = position;
    _cos = std::cos(angle);
    _sin = std::sin(angle);
    _active = active ? 1 : 0;
    ++_poseRevision;
}

FluidVec2 ShapeSpaceBody::ToWorld(FluidVec2 local) const { return _position + Rotate(local, _cos, _sin); }

void ShapeSpaceBody::RecordContact(FluidParticle* particle, size_t limit) {
    if (_collided.size() >= limit) return;
    // Grown by doubling, so a list settles at its busiest pass and later passes reuse the room.
    if (_collided.size() == _collided.capacity()) _collided.reserve(std::min(limit, 2 * _collided.capacity()));
    _collided.push_back(particle);
}
