#pragma once

/// Registers the user-interface components under their type names for scene and screen files.
void RegisterUiComponents();
