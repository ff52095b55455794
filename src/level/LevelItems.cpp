/*
 * Gathers bonus items of four unrelated component types into one list of object and collected
 * flag, built afresh on each call, so the flags are a snapshot.
 */
#include "level/LevelItems.h"
#include "level/Crystal.h"
#include "level/HiddenCoin.h"
#include "level/Key.h"
#include "level/Star.h"
#include "platform/scene/GameObject.h"

std::vector<LevelItems::Item> LevelItems::All() {
    std::vector<Item> items;
    // Takes the collected test as a parameter because Key exposes a method where the others have a
    // field.
    auto add = [&](auto found, auto collected) {
        for (auto* item : found) items.push_back({item->gameObject(), collected(item)});
    };
    add(GameObject::FindObjectsOfType<Star>(true), [](Star* s) { return s->Collected; });
    add(GameObject::FindObjectsOfType<Key>(true), [](Key* k) { return k->isCollected(); });
    add(GameObject::FindObjectsOfType<Crystal>(true), [](Crystal* c) { return c->Collected; });
    add(GameObject::FindObjectsOfType<HiddenCoin>(true), [](HiddenCoin* h) { return h->Collected; });
    return items;
}

bool LevelItems::AllCollected() {
    const std::vector<Item> items = All();
    // Without this, a level with no items would count as fully collected.
    if (items.empty()) return false;
    for (const Item& item : items)
        if (!item.collected) return false;
    return true;
}
