/*
 * Tints the key images by how many keys UserProgress holds, read again on each Update, so a change
 * in the count needs no call here.
 */
#include "screens/TopKeys.h"
#include <algorithm>
#include <string>
#include "platform/ui/Image.h"
#include "progression/UserProgress.h"
#include "screens/Widgets.h"

void TopKeys::Awake() { Instance = this; }

void TopKeys::Start() {
    keys.clear();
    for (int i = 0; i < 3; ++i)
        if (auto* key = Widgets::Find<Image>(transform(), "Key" + std::to_string(i))) keys.push_back(key);
    Refresh();
}

void TopKeys::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TopKeys::Show() { gameObject()->SetActive(true); }

void TopKeys::Hide() { gameObject()->SetActive(false); }

void TopKeys::Refresh() {
    // Capped at the slots found. One held key leaves only the first slot opaque.
    int held = std::min(UserProgress::Instance().KeysCount(), (int)keys.size());
    for (int i = 0; i < (int)keys.size(); ++i) keys[i]->color = {1, 1, 1, i < held ? 1.0f : kMissingAlpha};
}
