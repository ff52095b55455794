#pragma once
#include "platform/scene/Component.h"

/// Sits on native-advert views so that presses land on them; the ad network handles the click itself.
class NativeAdClickHandler : public ComponentOf<NativeAdClickHandler> {
public:
    void OnPointerDown() {}
};
