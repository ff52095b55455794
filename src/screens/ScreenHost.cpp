/*
 * Searches for the host afresh on each call and keeps no pointer. The default StopCoinEffect has
 * TopCoins finish its fly-ins, or does nothing without one.
 */
#include "screens/ScreenHost.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "screens/TopCoins.h"

ScreenHost* ScreenHost::Find(const char* asker) {
    if (ScreenHost* host = GameObject::FindObjectOfType<ScreenHost>(true)) return host;
    Log::Error("screens: {} finds no screen host in the loaded scenes", asker);
    return nullptr;
}

ScreenHost* ScreenHost::Present() { return GameObject::FindObjectOfType<ScreenHost>(true); }

void ScreenHost::StopCoinEffect() {
    if (TopCoins::Instance) TopCoins::Instance->FinishFlyIns();
}
