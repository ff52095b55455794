#include "rendering/ColorHSV.h"

#include <cmath>

namespace {
// `offset` is the sextant of the dominant channel (0 red, 2 green, 4 blue); c1 - c2 turns within it.
void FromDominant(float offset, float dominant, float c1, float c2, float& h, float& s, float& v) {
    v = dominant;
    if (v == 0) {
        s = 0;
        h = 0;
        return;
    }
    float smallest = c1 > c2 ? c2 : c1;
    float diff = v - smallest;
    if (diff != 0) {
        s = diff / v;
        h = offset + (c1 - c2) / diff;
    } else {
        s = 0;
        h = offset + (c1 - c2);
    }
    h /= 6;
    if (h < 0) h += 1;
}
} // namespace

void ColorHSV::RGBToHSV(ColorF rgb, float& h, float& s, float& v) {
    if (rgb.b > rgb.g && rgb.b > rgb.r) FromDominant(4, rgb.b, rgb.r, rgb.g, h, s, v);
    else if (rgb.g > rgb.r) FromDominant(2, rgb.g, rgb.b, rgb.r, h, s, v);
    else FromDominant(0, rgb.r, rgb.g, rgb.b, h, s, v);
}

ColorF ColorHSV::HSVToRGB(float h, float s, float v) {
    if (s == 0) return {v, v, v, 1};
    if (v == 0) return {0, 0, 0, 1};
    h -= std::floor(h);
    float h6 = h * 6;
    int sector = (int)std::floor(h6);
    if (sector >= 6) sector = 0;  // h just below 1 can round up to h·6 = 6: that is red again
    float f = h6 - (float)sector;
    float p = v * (1 - s);
    float q = v * (1 - s * f);
    float t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}
