// libFuzzer target for animation controllers: the bytes are a controller file read as the loader reads
// it; one that is accepted drives an Animator on an activated scene object with children (a rectangle, an
// image, a sprite renderer, a text) through every state for a second each. Refusals must be exceptions
// naming the field, never a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include "FuzzEngine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Image.h"
#include "platform/ui/MethodRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
GameObject* Child(GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEngine::InitOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::shared_ptr<const AnimatorController> controller;
    try {
        controller = AnimatorController::FromJson(doc, "fuzz.anim.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    FuzzEngine::Start();
    SceneManager::CreateScene("Fuzz");
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<RectTransform>();
    root->AddComponent<Image>();
    GameObject* content = Child(root, "Content");
    content->AddComponent<RectTransform>();
    content->AddComponent<Text>();
    Child(content, "Icon")->AddComponent<SpriteRenderer>();
    Child(root, "Glow")->AddComponent<Image>();
    Animator* animator = root->AddComponent<Animator>();
    // As the scene loader does: a controller whose events name no method of the object is refused.
    bool bound = true;
    for (const auto& [name, clip] : controller->states)
        for (const AnimationClip::Event& e : clip.events)
            bound = bound && MethodRegistry::Check(*root, e.component, e.method).empty();
    if (bound) {
        animator->SetController(controller);
        for (const auto& [name, clip] : controller->states) {
            animator->Play(name);
            FuzzEngine::Frames(60);
        }
    }
    FuzzEngine::Stop();
    return 0;
}
