#pragma once
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"

class GameObject;

/// Position, rotation and scale of an object relative to its parent; world values are derived.
class Transform {
public:
    explicit Transform(GameObject* owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return _gameObject; }

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; MarkChanged(); }
    Quat localRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q) { _localRotation = q; MarkChanged(); }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; MarkChanged(); }
    /// Degrees.
    Vec3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vec3 lossyScale() const;
    /// Rotates by Euler degrees in local space.
    void Rotate(Vec3 deg) { SetLocalRotation(_localRotation * Quat::Euler(deg)); }

    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    Transform* parent() const { return _parent; }
    /// Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return (int)_children.size(); }
    Transform* GetChild(int i) const { return _children[i]; }
    const std::vector<Transform*>& children() const { return _children; }
    /// A direct child by name, or a '/'-separated path of names.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    /// Set by any change of this transform or an ancestor; physics and renderers clear it after syncing.
    bool hasChanged = true;

private:
    void MarkChanged();

    GameObject* _gameObject;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};
