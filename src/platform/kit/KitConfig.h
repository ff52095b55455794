#pragma once
#include <string>

/// What the game hands the publisher kit when it starts it. The keys are build settings, never literals in
/// code (see KitSettings).
struct KitConfig {
    std::string appKey;
    std::string attributionApiKey;  ///< 32 upper-case letters and digits
};
