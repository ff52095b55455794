#pragma once
#include "platform/runtime/MathTypes.h"

/// A 4x4 float matrix, column-major (m[column * 4 + row]) as GL wants it uploaded.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    /// Maps x in [left, right], y in [bottom, top] and z in [zNear, zFar] to -1..1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    /// Inverse of an affine matrix (last row 0 0 0 1); the transforms and views this engine builds are.
    Matrix4x4 InverseAffine() const;
};
