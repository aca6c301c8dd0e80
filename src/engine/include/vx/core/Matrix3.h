#pragma once

namespace vx::core
{

// A 3 x 3 transform, row-major (row 0 = m[0] m[1] m[2]). Points are row vectors: (x, y) maps to
// (x*m[0] + y*m[3] + m[6], x*m[1] + y*m[4] + m[7]); the translation lives in row 2 and A * B applies A first.
class CMatrix3
{
public:
    CMatrix3() { SetIdentity(); }
    CMatrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
    }

    static CMatrix3 Translation(float tx, float ty) { return {1, 0, 0, 0, 1, 0, tx, ty, 1}; }
    static CMatrix3 Scaling(float sx, float sy) { return {sx, 0, 0, 0, sy, 0, 0, 0, 1}; }

    void SetIdentity();
    void SetTranslation(float tx, float ty);
    void SetScale(float sx, float sy);
    // Radians; with y pointing down the screen a positive angle turns clockwise.
    void SetRotation(float angle);

    CMatrix3& operator*=(const CMatrix3& other);
    CMatrix3 operator*(const CMatrix3& other) const;

    float Determinant() const;
    // The inverse by cofactors; a singular matrix gives the identity.
    void Inverse(CMatrix3& result) const;

    void TransformPoint(float x, float y, float& outX, float& outY) const;

    bool operator==(const CMatrix3& other) const = default;

    float m[9];
};

} // namespace vx::core
