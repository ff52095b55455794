#include "publisher/OrvexApp.h"
#include <optional>
#include "platform/kit/KitSettings.h"
#include "platform/kit/LocalKit.h"
#include "platform/runtime/App.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/ui/Text.h"
#include "publisher/OrvexConfig.h"

namespace {
std::unique_ptr<LocalKit> g_kit;
OrvexGameConfig g_config;
std::optional<bool> g_rewardedGranted;  // the command line's choice, which wins over the settings file
uint64_t g_tickHookedInto = 0;  // the app generation whose frame runs the kit's tick
} // namespace

void OrvexApp::init() {
    // Once per app: an app reset drops its hooks, and the kit made after it must tick again.
    if (g_tickHookedInto != App::Instance().generation()) {
        g_tickHookedInto = App::Instance().generation();
        App::Instance().AddHook(FramePhase::Update, &OrvexApp::Tick);
    }
    if (g_kit) return;
    KitSettings settings = KitSettings::Load(Assets::Path("kit_settings.json"));
    g_kit = std::make_unique<LocalKit>(LocalKit::Paths{Assets::Path("remote_config.json"), DataFolder::Path() + "remote_config.json",
                                                       Assets::Path("localisation/en.json"), DataFolder::Path() + "kit_state.json"},
                                       settings);
    if (g_rewardedGranted) g_kit->SetRewardedGranted(*g_rewardedGranted);
    // A player in a window sees where the adverts go; headless runs answer at once.
    g_kit->SetAdvertsOnScreen(!App::Instance().options().headless);
    Text::localizer = [](const std::string& key) { return g_kit ? g_kit->LocalizedText(key) : key; };
    OrvexConfig config;
    config.appKey = settings.appKey;
    config.attributionApiKey = settings.attributionApiKey;
    g_kit->Start(config);
    g_config = OrvexGameConfig{};
    g_config.Merge(g_kit->GameSettings());
}

PublisherKit& OrvexApp::Kit() {
    if (!g_kit) init();
    return *g_kit;
}

const OrvexGameConfig& OrvexApp::GameConfig() { return g_config; }

void OrvexApp::SetRewardedGranted(bool granted) {
    g_rewardedGranted = granted;
    if (g_kit) g_kit->SetRewardedGranted(granted);
}

void OrvexApp::Tick() {
    if (g_kit) g_kit->Tick();
}

// Tick finds no kit afterwards and does nothing, so the hook can stay.
void OrvexApp::Shutdown() {
    g_kit.reset();
    Text::localizer = nullptr;
    g_config = OrvexGameConfig{};
    g_rewardedGranted.reset();
}
