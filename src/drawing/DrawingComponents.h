#pragma once

/// Makes the line-drawing components known to scene files by their type names.
void RegisterDrawingComponents();
