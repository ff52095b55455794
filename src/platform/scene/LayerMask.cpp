/*
 * Keeps one shared table of 32 layer names and maps names to slot numbers, bit masks and back.
 */
#include "platform/scene/LayerMask.h"
#include <array>

namespace {
std::array<std::string, 32>& Names() {
    // The engine's built-in layers; the game names the others with Define.
    static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& n = Names();
    // Unnamed slots hold an empty string, so an empty name is refused instead of matching one.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    // With the built-in names, "Default" (0) and "UI" (5) give 1 | 32 = 33.
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[layer] = name;
}
