/*
 * Builds, combines and decomposes the quaternions used for rotation. Euler multiplies three
 * AngleAxis turns, and eulerAngles reverses that same order, so the two must change together.
 */
#include "platform/runtime/MathTypes.h"

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation order z, then x, then y: q = qy * qx * qz.
    Quat qx = AngleAxis(xDeg, {1, 0, 0});
    Quat qy = AngleAxis(yDeg, {0, 1, 0});
    Quat qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    float len = axis.magnitude();
    // An axis with no usable length gives the identity rotation instead of a division by zero.
    if (len < 1e-8f) return {};
    float half = deg * kDeg2Rad * 0.5f;
    // Dividing by the length here lets callers pass an axis that is not normalised.
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one end makes the blend take the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    float s0, s1;
    // For nearly equal ends sin(th) nears zero, so plain linear weights are used and the final
    // normalisation restores unit length.
    if (d > 0.9995f) { s0 = 1 - t; s1 = t; }
    else {
        float th = std::acos(d), sn = std::sin(th);
        s0 = std::sin((1 - t) * th) / sn;
        s1 = std::sin(t * th) / sn;
    }
    Quat r{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler(): angles in [0, 360).
    float sinX = 2 * (w * x - y * z);
    float ex, ey, ez;
    // Near x = ±90 degrees, y and z turn about the same axis, so z is fixed at 0 and y carries the
    // whole turn.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * kRad2Deg;
    }
    // fmod keeps the sign, so -90 stays -90 and then becomes 270.
    auto wrap = [](float a) { a = std::fmod(a, 360.0f); return a < 0 ? a + 360.0f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}
