#pragma once

/// Makes the render components known to scene files by their type names.
void RegisterRenderComponents();
