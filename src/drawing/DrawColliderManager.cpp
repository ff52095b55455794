/*
 * Keeps a growing pool of lines copied from one template and passes pointer events to the current
 * one. Awake fills the pool, OnAfterLevelLoaded clears it and readies the first line, and each
 * release moves on to the next. Without a current line, pointer events only update LastDrawTime.
 */
#include "drawing/DrawColliderManager.h"

#include "drawing/DrawCollider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void DrawColliderManager::Awake() {
    if (!template_) {
        Log::Error("{}: DrawColliderManager has no line template; nothing can be drawn", gameObject()->name);
        return;
    }
    for (int i = 0; i < kInitialPoolSize; ++i) {
        DrawCollider* c = NewDrawCollider();
        if (!c) return;
        _allColliders.push_back(c);
    }
}

void DrawColliderManager::OnMouseDown(Vec2 pixel) {
    if (_currentLine) _currentLine->MouseDown(pixel);
    LastDrawTime = Time::time;
}

void DrawColliderManager::OnMouseDrag(Vec2 pixel) {
    if (_currentLine) _currentLine->MouseDrag(pixel);
    LastDrawTime = Time::time;
}

void DrawColliderManager::OnMouseUp(Vec2 pixel) {
    if (_currentLine) {
        // The stroke must become solid first, as the next call replaces _currentLine.
        _currentLine->MouseUp(pixel);
        OnDrawLineCompleted(_currentLine);
    }
    LastDrawTime = Time::time;
}

void DrawColliderManager::OnAfterLevelLoaded() {
    for (DrawCollider* c : _allColliders) {
        c->Clear();
        c->gameObject()->SetActive(false);
    }
    _currentCollider = 0;
    _currentLine = _allColliders.empty() ? nullptr : _allColliders[0];
    if (_currentLine) EnableDrawCollider(_currentLine);
}

void DrawColliderManager::OnDrawLineCompleted(DrawCollider*) {
    _currentCollider += 1;
    // With 3 lines in the pool, finishing the third makes the index 3, so one copy is added there.
    while (_currentCollider >= (int)_allColliders.size()) {
        DrawCollider* c = NewDrawCollider();
        if (!c) {  // the template was unusable (logged): no current line
            _currentLine = nullptr;
            return;
        }
        _allColliders.push_back(c);
    }
    _currentLine = _allColliders[_currentCollider];
    EnableDrawCollider(_currentLine);
}

DrawCollider* DrawColliderManager::NewDrawCollider() {
    if (!template_) return nullptr;
    GameObject* instance = GameObject::Instantiate(*template_, transform());
    auto* c = instance->GetComponent<DrawCollider>();
    if (!c) {
        Log::Error("{}: the line template '{}' carries no DrawCollider", gameObject()->name, template_->name);
        // The useless copy is removed and null returned, so callers must check before storing the
        // result.
        GameObject::Destroy(instance);
    }
    return c;
}

void DrawColliderManager::EnableDrawCollider(DrawCollider* c) {
    // Cleared while a pooled line is still inactive, so it doesn't appear with an old stroke.
    c->Clear();
    c->gameObject()->SetActive(true);
}

void DrawColliderManager::ReadFields(FieldReader& f) { f.ReadRef("template", template_); }

void DrawColliderManager::RemapReferences(const CloneMap& map) { Remap(template_, map); }
