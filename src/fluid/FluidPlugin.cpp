#include "fluid/FluidPlugin.h"

#include <string>
#include "platform/runtime/Log.h"

void FluidPlugin::OnDebugCallback(const char* request, int32_t size) {
    // The module sends raw bytes with a count; a null pointer or a negative count carries no text.
    const std::string message = request && size > 0 ? std::string(request, static_cast<size_t>(size)) : std::string();
    Log::Debug("fluid module: {}", message);
}
