#include "screens/ScreenHost.h"
#include "screens/TopCoins.h"

void ScreenHost::StopCoinEffect() {
    if (TopCoins::Instance) TopCoins::Instance->FinishFlyIns();
}
