/*
 * Builds, multiplies and inverts 3x3 matrices for 2D points. Elements lie row by row and points
 * are row vectors, so translation sits in m[6] and m[7], and in a * b the transform a applies
 * first.
 */
#include "vx/core/Matrix3.h"

#include <cmath>

namespace vx::core
{

void CMatrix3::SetIdentity()
{
    *this = CMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

void CMatrix3::SetTranslation(float tx, float ty)
{
    *this = CMatrix3(1, 0, 0, 0, 1, 0, tx, ty, 1);
}

void CMatrix3::SetScale(float sx, float sy)
{
    *this = CMatrix3(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

void CMatrix3::SetRotation(float angle)
{
    // The angle is in radians; a quarter turn takes (1, 0) to (0, 1).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = CMatrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

CMatrix3 CMatrix3::operator*(const CMatrix3& other) const
{
    CMatrix3 result;
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            result.m[row * 3 + col] = m[row * 3] * other.m[col] + m[row * 3 + 1] * other.m[3 + col] +
                                      m[row * 3 + 2] * other.m[6 + col];
        }
    }
    return result;
}

CMatrix3& CMatrix3::operator*=(const CMatrix3& other)
{
    // The product reads from copies, so other may be *this.
    *this = *this * other;
    return *this;
}

float CMatrix3::Determinant() const
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[6] * m[5]) +
           m[2] * (m[3] * m[7] - m[6] * m[4]);
}

void CMatrix3::Inverse(CMatrix3& result) const
{
    const float det = Determinant();
    // Only an exact zero counts as singular and yields the identity; a tiny determinant still goes
    // through the division.
    if (det == 0.0f)
    {
        result.SetIdentity();
        return;
    }
    const float f = 1.0f / det;
    // All nine values are computed before the assignment, so result may be this same matrix.
    result = CMatrix3(
        (m[4] * m[8] - m[5] * m[7]) * f, (m[2] * m[7] - m[1] * m[8]) * f, (m[1] * m[5] - m[2] * m[4]) * f,
        (m[5] * m[6] - m[3] * m[8]) * f, (m[0] * m[8] - m[2] * m[6]) * f, (m[2] * m[3] - m[0] * m[5]) * f,
        (m[3] * m[7] - m[4] * m[6]) * f, (m[1] * m[6] - m[0] * m[7]) * f, (m[0] * m[4] - m[1] * m[3]) * f);
}

void CMatrix3::TransformPoint(float x, float y, float& outX, float& outY) const
{
    // The point's third coordinate counts as 1 and the third column is ignored, so this suits
    // affine matrices only.
    outX = x * m[0] + y * m[3] + m[6];
    outY = x * m[1] + y * m[4] + m[7];
}

} // namespace vx::core
