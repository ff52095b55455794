#include "platform/scene/Scene.h"
#include <algorithm>
#include "platform/scene/GameObject.h"

Scene::~Scene() {
    // Children first would be tidier, but the whole set goes at once: unhook parents so no child is left
    // pointing at a freed parent while the vector is destroyed.
    for (auto& o : _objects) o->_scene = nullptr;
    _objects.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (!o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::CreateObject(const std::string& name) {
    return Adopt(GameObject::CreateTemplate(name));
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* o = object.get();
    o->_scene = this;
    _objects.push_back(std::move(object));
    return o;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == object; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    _objects.erase(it);
    return out;
}

void Scene::Activate() {
    _loaded = true;
    for (GameObject* root : GetRootGameObjects())
        if (root->activeSelf()) root->PropagateActivation(true);
}
