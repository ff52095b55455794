#pragma once
#include "platform/runtime/MathTypes.h"

/// RGB <-> HSV as the engine converts colours: hue, saturation and value each in 0..1, hue in turns.
class ColorHSV {
public:
    /// Greys give hue 0 and saturation 0; black gives value 0.
    static void RGBToHSV(ColorF rgb, float& h, float& s, float& v);
    /// Alpha 1. Hues outside 0..1 wrap (1.25 is 0.25), so hue offsets can be added without care.
    static ColorF HSVToRGB(float h, float s, float v);
};
