/*
 * Runs the life cycle of an object tree: activation, attaching components, copying and queued
 * destruction. Component callbacks run here only when CanRun holds, and _awoken and _enableCalled
 * record what has been called, so SetActive, reparenting, AttachComponent and Instantiate can lead
 * into the same steps without repeating one. Instantiate builds and remaps a whole copy with
 * callbacks held back, then activates it from the root. Destroy merely hands the request to
 * SceneWorld.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// The components are still alive in this body and are freed right after it, so unregistering them
// has to happen here.
GameObject::~GameObject() {
    for (auto& c : _components) SceneWorld::Unregister(c.get());
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

// False for a template, which has no scene, for an object whose scene is not loaded, and for a
// copy still being built.
bool GameObject::CanRun() const { return _scene && _scene->_loaded && !_building; }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool was = activeInHierarchy();
    _activeSelf = active;
    // Under an inactive parent the effective state is false before and after, so only the flag
    // changes and no callback runs.
    if (was != activeInHierarchy()) PropagateActivation(!was);
}

// The argument must be sampled before the move; the state after it is read here.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy != activeInHierarchy()) PropagateActivation(!wasActiveInHierarchy);
}

void GameObject::PropagateActivation(bool active) {
    if (CanRun()) {
        // Index loops: a callback may add a component to this object.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_destroyed) continue;
            if (active) {
                if (!c->_awoken) {
                    // Set before the call, so a callback that re-enters this method does not run
                    // Awake twice.
                    c->_awoken = true;
                    c->Awake();
                }
                // Awake may have disabled the component or deactivated the object, so both are
                // checked after it.
                if (c->_enabled && !c->_enableCalled && activeInHierarchy()) {
                    c->_enableCalled = true;
                    c->OnEnable();
                }
            } else {
                if (c->_enableCalled) {
                    c->_enableCalled = false;
                    c->OnDisable();
                }
                // As an engine does: deactivating an object ends its components' routines.
                c->StopAllRoutines();
            }
        }
    }
    // A copy, because a callback may change the child list during the walk. A child that is itself
    // switched off is skipped with its subtree: its effective state was false and stays so.
    std::vector<Transform*> children = _transform.children();
    for (Transform* child : children)
        if (child->gameObject()->_activeSelf) child->gameObject()->PropagateActivation(active);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    if (_scene) SceneWorld::Register(c);
    // Otherwise _awoken stays false, and a later activation runs Awake.
    if (CanRun() && activeInHierarchy()) {
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && !c->_enableCalled && !c->_destroyed && activeInHierarchy()) {
            c->_enableCalled = true;
            c->OnEnable();
        }
    }
    return c;
}

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    return scene->CreateObject(name);
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(const std::string& name) {
    return std::unique_ptr<GameObject>(new GameObject(name));
}

namespace {
GameObject* CopyTree(const GameObject& from, Scene* scene, Transform* parent, CloneMap& map,
                     std::vector<GameObject*>& made, const std::function<GameObject*(Scene*, const std::string&)>& create) {
    GameObject* to = create(scene, from.name);
    made.push_back(to);
    // RemapReferences later looks up the copy of an object through this entry.
    map[&from] = to;
    to->layer = from.layer;
    if (!from.activeSelf()) to->SetActive(false);
    Transform* t = to->transform();
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(from.transform()->localPosition());
    t->SetLocalRotation(from.transform()->localRotation());
    t->SetLocalScale(from.transform()->localScale());
    for (const auto& c : from.components())
        if (!c->gameObject()->destroyed()) to->AttachComponent(c->Clone());
    for (Transform* child : from.transform()->children())
        if (!child->gameObject()->destroyed()) CopyTree(*child->gameObject(), scene, t, map, made, create);
    return to;
}
} // namespace

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    // A parent that is a template has no scene, so the copy goes to the active one.
    if (!scene) scene = SceneManager::GetActiveScene();
    CloneMap map;
    std::vector<GameObject*> made;
    // Build the whole copy first so that Awake sees every copied field and child.
    auto create = [](Scene* s, const std::string& n) {
        GameObject* o = s->Adopt(std::unique_ptr<GameObject>(new GameObject(n)));
        // Makes CanRun false, so AttachComponent stores the cloned components without waking them.
        o->_building = true;
        return o;
    };
    GameObject* root = CopyTree(original, scene, parent, map, made, create);
    root->name = original.name + "(Clone)";
    // Needs the finished map, as a component may refer to an object copied after its own.
    for (GameObject* o : made)
        for (auto& c : o->_components) c->RemapReferences(map);
    // Cleared on the whole tree before activation, since PropagateActivation asks CanRun of each
    // object it reaches.
    for (GameObject* o : made) o->_building = false;
    // A copy that starts inactive is left unawoken until something activates it.
    if (root->activeInHierarchy()) root->PropagateActivation(true);
    return root;
}

void GameObject::Destroy(GameObject* object) {
    // Null is ignored, and so is an object already pending.
    if (object && !object->_destroyPending) SceneWorld::QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component && !component->_destroyed) SceneWorld::QueueDestroy(component);
}

void GameObject::AddDestroyListener(std::function<void(GameObject*)> listener) { SceneWorld::AddDestroyListener(std::move(listener)); }

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    ForEachLoadedObject(false, [&](const GameObject& o) {
        // The walk cannot be stopped early, so later matches are passed over and the first one in
        // scene order wins.
        if (!found && o.name == name) found = const_cast<GameObject*>(&o);
    });
    return found;
}

void GameObject::ForEachInTree(bool includeInactive, const std::function<void(const GameObject&)>& fn) const {
    // Ends the descent at an inactive object, since nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy()) return;
    fn(*this);
    for (Transform* c : _transform.children()) c->gameObject()->ForEachInTree(includeInactive, fn);
}

void GameObject::ForEachLoadedObject(bool includeInactive, const std::function<void(const GameObject&)>& fn) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* s = SceneManager::GetSceneAt(i);
        for (GameObject* root : s->GetRootGameObjects()) root->ForEachInTree(includeInactive, fn);
    }
}
