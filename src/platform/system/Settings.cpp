/*
 * Holds one JSON document for the whole process; Load and Set replace it whole, which invalidates
 * pointers Find returned earlier.
 */
#include "platform/system/Settings.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

namespace {
nlohmann::json g_root = nlohmann::json::object();
}

bool Settings::Load(const std::string& path, std::string* error) {
    std::string text;
    if (!Files::ReadAll(path, text, error, Files::kMaxSettingsBytes)) return false;
    nlohmann::json doc;
    if (!JsonText::Parse(text, path, doc, error)) return false;
    if (!doc.is_object()) {
        if (error) *error = path + ": the top level must be an object";
        return false;
    }
    // Reached only after every check has passed, so a failed load keeps the previous values.
    g_root = std::move(doc);
    return true;
}

const nlohmann::json& Settings::Root() { return g_root; }

const nlohmann::json* Settings::Find(const std::string& path) {
    const nlohmann::json* node = &g_root;
    size_t start = 0;
    // For "fluid/capacity", start goes 0, then 6. The <= lets an empty path or trailing slash look
    // up an empty key.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string key = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Arrays are not indexed, so a path through one yields nullptr.
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return node;
}

void Settings::Set(nlohmann::json root) { g_root = std::move(root); }
