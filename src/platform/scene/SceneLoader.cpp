#include "platform/scene/SceneLoader.h"
#include <cmath>
#include <functional>
#include <fmt/format.h>
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Scene.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

namespace {
struct Context {
    std::string file;
    Scene& scene;
    std::vector<std::function<void()>> deferred;
    std::function<GameObject*(const std::string&)> create;
};

// A thousandfold is more than any art is ever blown up; beyond it a scale is a typo.
constexpr float kMaxScale = 1000.0f;

void CheckRange(const FieldReader& fields, const char* name, Vec3 v, float limit) {
    if (std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit)
        fields.Fail(name, fmt::format("[{}, {}, {}] is outside -{}..{}", v.x, v.y, v.z, limit, limit));
}

GameObject* ResolvePath(Scene& scene, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : scene.GetRootGameObjects()) {
        // Several roots may share a name, so a root whose children lack the rest of the path is
        // passed over and the search goes on. "Tap/Nozzle" splits into "Tap" and "Nozzle".
        if (root->name != first) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void BuildObject(const nlohmann::json& o, const std::string& parentPath, Transform* parent, int depth, Context& ctx) {
    std::string name = o.is_object() && o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string where = ctx.file + ": object \"" + path + "\"";
    if (!o.is_object()) throw SceneLoadError(where + ": expected an object");
    // Objects are built recursively, and so are activation and destruction later: a damaged file must
    // not be able to run the stack out.
    if (depth > SceneLoader::kMaxDepth)
        throw SceneLoadError(where + ": objects nest deeper than " + std::to_string(SceneLoader::kMaxDepth) + " levels");

    GameObject* go = ctx.create(name);
    if (parent) go->transform()->SetParent(parent, false);

    std::vector<std::function<void()>> unused;
    FieldReader fields(o, where, &unused, nullptr);
    std::string ignoredName;
    fields.Read("name", ignoredName);
    if (const nlohmann::json* layer = fields.Take("layer")) {
        int l = -1;
        if (layer->is_string()) l = LayerMask::NameToLayer(layer->get<std::string>());
        else if (layer->is_number_integer()) FieldReader(o, where, &unused, nullptr).Read("layer", l, 0, 31);
        if (l < 0) fields.Fail("layer", "expected a layer name or a number 0..31");
        go->layer = l;
    }
    bool active = true;
    fields.Read("active", active);
    Vec3 position;
    fields.Read("position", position);
    CheckRange(fields, "position", position, FieldReader::kMaxSize);
    go->transform()->SetLocalPosition(position);
    if (const nlohmann::json* r = fields.Take("rotation")) {
        Vec3 euler;
        FieldReader sub(o, where, &unused, nullptr);
        if (r->is_number()) sub.Read("rotation", euler.z);
        else sub.Read("rotation", euler);
        go->transform()->SetLocalEulerAngles(euler);
    }
    if (const nlohmann::json* s = fields.Take("scale")) {
        Vec3 scale{1, 1, 1};
        FieldReader sub(o, where, &unused, nullptr);
        if (s->is_number()) {
            sub.Read("scale", scale.x);
            scale = {scale.x, scale.x, scale.x};
        } else {
            sub.Read("scale", scale);
            if (!s->is_array() || s->size() < 3) scale.z = 1;
        }
        CheckRange(sub, "scale", scale, kMaxScale);
        go->transform()->SetLocalScale(scale);
    }
    const nlohmann::json* components = fields.Take("components");
    const nlohmann::json* children = fields.Take("children");
    fields.CheckAllRead();

    if (components) {
        if (!components->is_array()) fields.Fail("components", "expected an array");
        for (size_t i = 0; i < components->size(); ++i) {
            const nlohmann::json& c = (*components)[i];
            std::string cwhere = where + ", components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw SceneLoadError(cwhere + ", field \"type\": expected the component's type name");
            std::string type = c["type"].get<std::string>();
            std::unique_ptr<Component> comp = ComponentRegistry::Create(type);
            if (!comp) throw SceneLoadError(cwhere + ", field \"type\": unknown component type \"" + type + "\"");
            cwhere += " (" + type + ")";
            // Fields are copied and compared while they are read, each level of nesting a level of recursion.
            if (!JsonText::DepthWithin(c, JsonText::kMaxDepth))
                throw SceneLoadError(cwhere + ": values nest deeper than " + std::to_string(JsonText::kMaxDepth) + " levels");
            FieldReader reader(c, cwhere, &ctx.deferred, [&ctx](const std::string& p) { return ResolvePath(ctx.scene, p); });
            comp->ReadFields(reader);
            reader.CheckAllRead();
            go->AttachComponent(std::move(comp));
        }
    }
    if (!active) go->SetActive(false);
    if (children) {
        if (!children->is_array()) fields.Fail("children", "expected an array");
        for (const nlohmann::json& child : *children) BuildObject(child, path, go->transform(), depth + 1, ctx);
    }
}
} // namespace

bool SceneLoader::LoadJson(const nlohmann::json& doc, const std::string& file, Scene& scene, std::string* error) {
    // No callbacks until the whole file is built: a component awoken early would see unresolved
    // references, and one that registered itself somewhere would be left behind if the load then fails.
    Context ctx{file, scene, {}, [&scene](const std::string& name) {
                    GameObject* o = scene.CreateObject(name);
                    o->_building = true;
                    return o;
                }};
    // A file may be loaded into a scene that is already running (the screens go into the main scene):
    // what this load made sits after `first`, and only that is ours to undo.
    const size_t first = scene.objects().size();
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw SceneLoadError(file + ", field \"objects\": expected an array of objects");
        for (const nlohmann::json& o : doc["objects"]) BuildObject(o, "", nullptr, 1, ctx);
        for (auto& resolve : ctx.deferred) resolve();
    } catch (const SceneLoadError& e) {
        if (error) *error = e.what();
        // Leave nothing half-built behind. Nothing made here has run a callback, so nothing outside the
        // scene can still point at it.
        while (scene.objects().size() > first) scene.Release(scene.objects().back().get());
        return false;
    }
    std::vector<GameObject*> roots;
    for (size_t i = first; i < scene.objects().size(); ++i) {
        GameObject* o = scene.objects()[i].get();
        o->_building = false;
        if (!o->transform()->parent()) roots.push_back(o);
    }
    // A scene still loading wakes its objects when it completes; a running one gets them now.
    if (scene.isLoaded())
        for (GameObject* root : roots)
            if (root->activeSelf()) root->PropagateActivation(true);
    return true;
}

bool SceneLoader::LoadFile(const std::string& path, Scene& scene, std::string* error) {
    std::string text;
    if (!Files::ReadAll(path, text, error, Files::kMaxSceneBytes)) return false;
    nlohmann::json doc;
    if (!JsonText::Parse(text, path, doc, error)) return false;
    return LoadJson(doc, path, scene, error);
}
