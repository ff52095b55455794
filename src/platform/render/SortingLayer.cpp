/*
 * Keeps one process-wide list of layer names, in which a name's index is its sort value.
 */
#include "platform/render/SortingLayer.h"
#include <algorithm>

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list{"Default"};
    return list;
}
} // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayer::layers() { return List(); }

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const auto& list = List();
    auto it = std::find(list.begin(), list.end(), name);
    // SetLayers makes sure "Default" is in the list, so this second search succeeds and the index
    // is valid.
    if (it == list.end()) it = std::find(list.begin(), list.end(), "Default");
    return (int)(it - list.begin());
}
