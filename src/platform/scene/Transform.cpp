/*
 * Stores each transform relative to its parent and derives world values by walking up the parent
 * chain on every call. The setters go the other way, converting a world value into the parent's
 * space. SetParent keeps both sides of the link, _parent and the parent's _children, in step.
 */
#include "platform/scene/Transform.h"
#include <algorithm>
#include "platform/scene/GameObject.h"

// A zero scale axis yields 0 instead of infinity or NaN.
static Vec3 DivideSafe(Vec3 a, Vec3 s) {
    auto d = [](float x, float y) { return y != 0 ? x / y : 0.0f; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}

Vec3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void Transform::SetPosition(Vec3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quat Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(Quat q) { SetLocalRotation(_parent ? _parent->rotation().inverse() * q : q); }

Vec3 Transform::lossyScale() const { return _parent ? Vec3::Scale(_parent->lossyScale(), _localScale) : _localScale; }

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scale, then rotate, then move: at (10, 0, 0), unrotated with scale 2, the point (1, 0, 0)
    // lands at (12, 0, 0). InverseTransformPoint undoes the steps in reverse order.
    Vec3 local = _localPosition + _localRotation * Vec3::Scale(_localScale, p);
    return _parent ? _parent->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    Vec3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    return DivideSafe(_localRotation.inverse() * (inParent - _localPosition), _localScale);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refuses a parent from its own subtree, since a cycle would make the walks up the chain
    // endless.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    bool wasActive = _gameObject->activeInHierarchy();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        _localPosition = _parent ? _parent->InverseTransformPoint(pos) : pos;
        _localRotation = _parent ? _parent->rotation().inverse() * rot : rot;
        // A world scale of 6 under a parent scaled by 2 becomes 3.
        _localScale = _parent ? DivideSafe(scale, _parent->lossyScale()) : scale;
    }
    MarkChanged();
    _gameObject->OnParentChanged(wasActive);
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->_gameObject->name != first) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return (int)(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(s.begin() + GetSiblingIndex());
    // The index counts after removal: moving A in [A, B, C] to 2 gives [B, C, A], and 99 does the
    // same.
    index = std::clamp(index, 0, (int)s.size());
    s.insert(s.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::MarkChanged() {
    hasChanged = true;
    for (Transform* c : _children) c->MarkChanged();
}
