#pragma once
#include <string>
#include <initializer_list>

/// The 32 named object layers. The engine names its built-ins ("Default" is 0, "Ignore Raycast" 2, "UI" 5);
/// the game names its own with Define before it loads a scene.
class LayerMask {
public:
    /// -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    /// Bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<const char*> names);
    /// Names a layer slot (0..31).
    static void Define(int layer, const std::string& name);
};
