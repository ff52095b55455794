#pragma once
#include "platform/scene/Component.h"

/// Marks a native-advert view for the ad network; it adds nothing of its own.
class NativeAd : public ComponentOf<NativeAd> {};
