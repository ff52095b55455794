#pragma once
#include <string>
#include <vector>

/// The named sorting layers, back to front. Renderers name theirs; unknown names sort as "Default".
class SortingLayer {
public:
    /// Replaces the list; "Default" is added at the front when missing.
    static void SetLayers(std::vector<std::string> namesBackToFront);
    static const std::vector<std::string>& layers();
    /// Position in the list (larger draws later, in front).
    static int GetLayerValueFromName(const std::string& name);
};
