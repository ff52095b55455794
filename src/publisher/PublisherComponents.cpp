/*
 * Ties each publisher component type to the name scene files use for it, so call this before
 * loading such scenes.
 */
#include "publisher/PublisherComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "publisher/CrossPromo.h"
#include "publisher/NativeAd.h"
#include "publisher/NativeAdClickHandler.h"

void RegisterPublisherComponents() {
    ComponentRegistry::Register<CrossPromo>("CrossPromo");
    ComponentRegistry::Register<NativeAd>("NativeAd");
    ComponentRegistry::Register<NativeAdClickHandler>("NativeAdClickHandler");
}
