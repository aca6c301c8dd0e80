/*
 * Checks the 3x3 matrix through the points it maps and through its nine entries. Translation sits
 * in entries 6 and 7, so a point acts as a row vector and a product applies its left operand
 * first. Mapped points and round trips are compared within 1e-5, because sines and divisions
 * round.
 */
#include "vx/core/Matrix3.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vx::core
{
namespace
{

void ExpectMaps(const CMatrix3& matrix, float x, float y, float wantX, float wantY)
{
    float outX = 0;
    float outY = 0;
    matrix.TransformPoint(x, y, outX, outY);
    EXPECT_NEAR(outX, wantX, 1e-5f);
    EXPECT_NEAR(outY, wantY, 1e-5f);
}

void ExpectNear(const CMatrix3& got, const CMatrix3& want)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << "entry " << i;
}

TEST(Matrix3Test, BuildersFillTheDocumentedEntries)
{
    CMatrix3 m;
    m.SetTranslation(3, -4);
    EXPECT_EQ(m, CMatrix3(1, 0, 0, 0, 1, 0, 3, -4, 1));
    m.SetScale(2, 5);
    EXPECT_EQ(m, CMatrix3(2, 0, 0, 0, 5, 0, 0, 0, 1));
    m.SetIdentity();
    EXPECT_EQ(m, CMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1));
}

TEST(Matrix3Test, QuarterTurnMapsXAxisOntoYAxis)
{
    CMatrix3 m;
    m.SetRotation(std::numbers::pi_v<float> / 2);
    ExpectMaps(m, 1, 0, 0, 1);
}

TEST(Matrix3Test, ProductAppliesLeftOperandFirst)
{
    CMatrix3 scale;
    scale.SetScale(2, 2);
    CMatrix3 move;
    move.SetTranslation(10, 0);

    // Scaling takes (1, 1) to (2, 2) and the move then gives (12, 2); swapped, the move gives (11,
    // 1) first and scaling makes it (22, 2).
    ExpectMaps(scale * move, 1, 1, 12, 2);
    ExpectMaps(move * scale, 1, 1, 22, 2);
}

TEST(Matrix3Test, InPlaceProductMayUseItselfAsOperand)
{
    // The product must be worked out from the old entries: one overwritten too early would feed
    // into later sums.
    CMatrix3 m(1, 2, 0, 3, 4, 0, 5, 6, 1);
    const CMatrix3 expected = m * m;
    m *= m;
    EXPECT_EQ(m, expected);
}

TEST(Matrix3Test, InverseUndoesAnAffineTransform)
{
    CMatrix3 rotate;
    rotate.SetRotation(0.7f);
    CMatrix3 scale;
    scale.SetScale(3, 0.5f);
    CMatrix3 move;
    move.SetTranslation(-8, 12);
    const CMatrix3 transform = rotate * scale * move;

    CMatrix3 inverse;
    transform.Inverse(inverse);
    ExpectNear(transform * inverse, CMatrix3());
    ExpectNear(inverse * transform, CMatrix3());
}

TEST(Matrix3Test, InverseOfSingularMatrixIsIdentity)
{
    CMatrix3 flat;
    flat.SetScale(0, 1);
    // The nines prove that the call itself writes the identity.
    CMatrix3 inverse(9, 9, 9, 9, 9, 9, 9, 9, 9);
    flat.Inverse(inverse);
    EXPECT_EQ(inverse, CMatrix3());
}

} // namespace
} // namespace vx::core
