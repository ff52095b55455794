#pragma once

/// Makes the level-play components known to scene files by their type names.
void RegisterLevelComponents();
