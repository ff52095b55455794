// libFuzzer target for screen files as the game meets them: the bytes are a screen file in a scene folder,
// loaded through the scene manager beside a host that answers as the game does, activated (Awake, OnEnable,
// Start) and run for a few frames. Any bytes must give a running screen or a logged error naming the file,
// never a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "FuzzEngine.h"
#include "screens/ScreenHost.h"

namespace {
class Host : public ScreenHost {
public:
    Level CurrentLevel() const override {
        Level l;
        l.name = "level_003";
        l.number = 3;
        l.current = true;
        return l;
    }
    std::vector<Level> Levels() const override {
        std::vector<Level> out;
        for (int i = 0; i < 5; ++i) {
            Level l;
            l.name = "level_00" + std::to_string(i + 1);
            l.number = i + 1;
            l.completed = i < 2;
            l.current = i == 2;
            l.locked = i > 2;
            out.push_back(l);
        }
        return out;
    }
    void LoadNextLevel() override {}
    void LoadLevel(const std::string&) override {}
    void ApplySkin(const Skin&) override {}
    void StopConfetti() override {}
    bool UnlockedBuild() const override { return false; }
};
Host g_host;
std::string g_file;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEngine::InitOnce();
    SceneManager::SetSearchFolders({FuzzEngine::Scratch().string()});
    g_file = (FuzzEngine::Scratch() / "FuzzScreen.json").string();
    ScreenHost::Current = &g_host;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(g_file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FuzzEngine::Start();
    SceneManager::LoadSceneAsync("FuzzScreen", LoadSceneMode::Additive);
    FuzzEngine::Frames(3);
    FuzzEngine::Stop();
    return 0;
}
