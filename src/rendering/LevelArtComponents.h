#pragma once

/// Makes the level art components known to scene files by their type names.
void RegisterArtComponents();
