// libFuzzer target for scene loading: any bytes must give a scene or an error naming what is wrong, never a
// crash, a hang or a sanitizer report. Every component a scene file can name is registered, so each one's
// field reading is exercised too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <nlohmann/json.hpp>
#include "app/GameApp.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GameApp::RegisterComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    Scene scene("Fuzz");
    std::string error;
    if (!SceneLoader::LoadJson(doc, "fuzz.json", scene, &error) && (error.empty() || !scene.objects().empty()))
        std::abort();  // a failed load must say why and leave nothing half-built
    return 0;
}
