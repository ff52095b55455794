#include "platform/system/Assets.h"

namespace {
std::string g_root = std::string(POURLINE_ASSETS_DIR) + "/";
}

const std::string& Assets::Root() { return g_root; }

void Assets::SetRoot(const std::string& dir) {
    g_root = dir;
    if (!g_root.empty() && g_root.back() != '/') g_root += '/';
}
