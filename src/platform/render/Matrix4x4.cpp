/*
 * Builds transform and projection matrices, multiplies them and applies them to points and
 * directions. Vectors are columns, so in A * B the right-hand matrix acts first. A new matrix
 * starts as the identity, and the builders write just the entries that differ from it.
 */
#include "platform/render/Matrix4x4.h"

Matrix4x4 Matrix4x4::TRS(Vec3 p, Quat q, Vec3 s) {
    // The images of the unit axes are the columns of the rotation; scaling each column by its own
    // factor gives R * S without a matrix product.
    Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    Matrix4x4 r;
    r.m[0] = x.x * s.x; r.m[1] = x.y * s.x; r.m[2] = x.z * s.x;
    r.m[4] = y.x * s.y; r.m[5] = y.y * s.y; r.m[6] = y.z * s.y;
    r.m[8] = z.x * s.z; r.m[9] = z.y * s.z; r.m[10] = z.z * s.z;
    r.m[12] = p.x; r.m[13] = p.y; r.m[14] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    // Each pair of bounds must differ, since the difference is the divisor. For l = 0 and r = 800,
    // m[0] is 0.0025 and m[12] is -1, so x = 0 maps to -1 and x = 800 to 1.
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = 2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

// Assumes an affine matrix: w is neither computed nor divided by.
Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as a direction has no position.
Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z, m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    const Matrix4x4& a = *this;
    // Cofactors of the first row serve twice: they give the determinant and, divided by it, the
    // first column of the inverse.
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // A matrix that flattens space, such as a scale of 0 on one axis, has no inverse and yields
    // the identity.
    if (det == 0) return {};
    float id = 1 / det;
    Matrix4x4 r;
    r(0, 0) = c00 * id;
    r(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * id;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * id;
    r(1, 0) = c01 * id;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * id;
    r(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * id;
    r(2, 0) = c02 * id;
    r(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * id;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * id;
    Vec3 t{a(0, 3), a(1, 3), a(2, 3)};
    // The inverse translation is the old one negated and sent through the inverted 3x3 part: scale
    // 2 with translation 6 gives scale 0.5 with translation -3.
    for (int row = 0; row < 3; ++row) r(row, 3) = -(r(row, 0) * t.x + r(row, 1) * t.y + r(row, 2) * t.z);
    return r;
}
