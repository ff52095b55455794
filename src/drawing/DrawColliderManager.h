#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class DrawCollider;
class GameObject;

/// Owns the pool of drawn lines (10 at first, one more whenever the last one is used), keeps one of them
/// current, routes the drawing surface's press, drag and release to it, and moves on to a fresh line after
/// each release. A level load resets the pool.
class DrawColliderManager : public ComponentOf<DrawColliderManager> {
public:
    /// Lines made when the manager is created.
    static constexpr int kInitialPoolSize = 10;

    /// The line object template (`template` in scene files); every instance must carry a DrawCollider.
    GameObject* template_ = nullptr;
    /// Engine time (seconds) of the last press, drag or release; the level-failed check reads it.
    float LastDrawTime = 0;

    /// The drawing surface's press, drag and release, each at its own screen position (pixels).
    void OnMouseDown(Vec2 pixel);
    void OnMouseDrag(Vec2 pixel);
    void OnMouseUp(Vec2 pixel);
    /// Clears and deactivates every line, then makes line 0 current and ready.
    void OnAfterLevelLoaded();
    /// Advances to the next line, growing the pool when needed (the argument is not used).
    void OnDrawLineCompleted(DrawCollider* drawCollider);
    /// A new instance of the template under this object.
    DrawCollider* NewDrawCollider();
    /// Clears the line and activates its object.
    void EnableDrawCollider(DrawCollider* c);

    const std::vector<DrawCollider*>& allColliders() const { return _allColliders; }
    int currentCollider() const { return _currentCollider; }
    DrawCollider* currentLine() const { return _currentLine; }

    void Awake() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::vector<DrawCollider*> _allColliders;  // creation order; never shrinks
    int _currentCollider = 0;
    DrawCollider* _currentLine = nullptr;  // _allColliders[_currentCollider] once a level has been reset
};
