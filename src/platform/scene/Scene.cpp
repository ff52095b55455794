#include "platform/scene/Scene.h"
#include <algorithm>
#include "platform/scene/GameObject.h"

Scene::~Scene() {
    // Children first would be tidier, but the whole set goes at once: unhook parents so no child is left
    // pointing at a freed parent while the vector is destroyed.
    for (auto& o : _objects)
        if (o) o->_scene = nullptr;
    _objects.clear();
}

const std::vector<std::unique_ptr<GameObject>>& Scene::objects() const {
    Compact();
    return _objects;
}

void Scene::Compact() const {
    if (_holes == 0) return;
    std::erase_if(_objects, [](const auto& o) { return !o; });
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_sceneSlot = i;
    _holes = 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (o && !o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::CreateObject(const std::string& name) {
    return Adopt(GameObject::CreateTemplate(name));
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* o = object.get();
    o->_scene = this;
    o->_sceneSlot = _objects.size();
    _objects.push_back(std::move(object));
    return o;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    if (!object || object->_sceneSlot >= _objects.size() || _objects[object->_sceneSlot].get() != object) return nullptr;
    std::unique_ptr<GameObject> out = std::move(_objects[object->_sceneSlot]);
    if (object->_sceneSlot + 1 == _objects.size()) {
        _objects.pop_back();
        while (!_objects.empty() && !_objects.back()) {
            _objects.pop_back();
            --_holes;
        }
    } else {
        ++_holes;
        // Amortised: a compaction follows at least as many releases as it moves objects.
        if (_holes * 2 > _objects.size()) Compact();
    }
    return out;
}

void Scene::Activate() {
    _loaded = true;
    for (GameObject* root : GetRootGameObjects())
        if (root->activeSelf()) root->PropagateActivation(true);
}
