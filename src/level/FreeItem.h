#pragma once
#include "platform/scene/Component.h"

/// Marks an item (coin, key, crystal, hidden coin) that the level gives the player on purpose, such as a coin
/// in the tap's own stream on a teaching level. Level validation fails a level whose items are collected
/// without a stroke, unless they carry this mark.
class FreeItem : public ComponentOf<FreeItem> {};
