#pragma once
#include "platform/kit/KitConfig.h"

/// The start-up configuration the game hands the publisher kit (appKey, the three ad unit ids, all "" by
/// default, and attributionApiKey).
using OrvexConfig = KitConfig;
