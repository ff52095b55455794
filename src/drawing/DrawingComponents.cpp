#include "drawing/DrawingComponents.h"

// The drawn-line components register here as they are added; the geometry helpers are not components.
void RegisterDrawingComponents() {}
