#pragma once

/// Makes the liquid renderers and the screen and sprite effects known to scene files by their type names.
void RegisterRenderingComponents();
