/*
 * Checks the sampling kernels of the outline and blur effects as plain numbers, with no device or
 * renderer. Both BuildWeights functions return a flat list of taps, three floats each: two offsets
 * and a weight. The tests cover the limits on kernel size, the order and offsets of the taps, the
 * sums of the weights and spreads that cannot be used as given.
 */
#include "vx/graphics/effects/GaussianBlurEffect.h"
#include "vx/graphics/effects/OutlineEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace vx::graphics
{
namespace
{

// Weights sit at indices 2, 5, 8 and so on, after the two offsets of their tap.
float WeightSum(const std::vector<float>& taps)
{
    float sum = 0.0f;
    for (size_t i = 2; i < taps.size(); i += 3)
        sum += taps[i];
    return sum;
}

// A negative value turns into a huge unsigned one, so -1 ends at the upper limit (6 or 13) and not
// at the lower (1 or 2).
TEST(EffectKernelsTest, OutlineRadiusAndBlurSizeAreLimitedAsUnsigned)
{
    const std::pair<int32_t, uint32_t> radii[] = {{0, 1}, {20, 6}, {-1, 6}, {3, 3}};
    for (const auto& [given, limited] : radii)
        EXPECT_EQ(COutlineEffect::LimitRadius(given), limited) << given;
    const std::pair<int32_t, uint32_t> sizes[] = {{1, 2}, {40, 13}, {-1, 13}, {5, 5}};
    for (const auto& [given, limited] : sizes)
        EXPECT_EQ(CGaussianBlurEffect::LimitSize(given), limited) << given;
}

// A radius r gives (2r + 1) squared taps: 9 for 1, 49 for 3 and 169 for 6. The centre of 49 taps
// is number 24.
TEST(EffectKernelsTest, SolidOutlineWeightsAreOneInsideTheRadiusAndGradientOnesAddUpToFour)
{
    const std::vector<float> solid = COutlineEffect::BuildWeights(COutlineEffect::OutlineSolid, 1);
    ASSERT_EQ(solid.size(), 9u * 3);
    // Corners lie at sqrt(2) > 1: outside.
    const float expected[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    for (size_t tap = 0; tap < 9; ++tap)
        EXPECT_EQ(solid[tap * 3 + 2], expected[tap]) << tap;
    EXPECT_EQ(solid[0], -1.0f);
    EXPECT_EQ(solid[1], -1.0f);

    const std::vector<float> gradient = COutlineEffect::BuildWeights(COutlineEffect::OutlineGradient, 3);
    ASSERT_EQ(gradient.size(), 49u * 3);
    EXPECT_NEAR(WeightSum(gradient), 4.0f, 1e-5f);
    EXPECT_EQ(gradient[24 * 3 + 2], 0.0f); // the centre is at distance 0
    EXPECT_EQ(COutlineEffect::BuildWeights(COutlineEffect::OutlineSolid, 6).size(), 169u * 3);
}

TEST(EffectKernelsTest, BlurOffsetsAreHalfTexelsAroundTheCentreAndWeightsAddUpToOne)
{
    const std::vector<float> taps = CGaussianBlurEffect::BuildWeights(3, 0.5f);
    ASSERT_EQ(taps.size(), 9u * 3);
    // Tap i lies at i - 1.5. The first offset follows the outer index, so tap 1 (i = 0, j = 1) is
    // at (-1.5, -0.5).
    const float offsets[3] = {-1.5f, -0.5f, 0.5f};
    for (uint32_t i = 0; i < 3; ++i)
    {
        for (uint32_t j = 0; j < 3; ++j)
        {
            EXPECT_EQ(taps[(j + i * 3) * 3], offsets[i]);
            EXPECT_EQ(taps[(j + i * 3) * 3 + 1], offsets[j]);
        }
    }
    EXPECT_NEAR(WeightSum(taps), 1.0f, 1e-6f);
}

TEST(EffectKernelsTest, UnusableSpreadsGiveAFiniteKernelAndANegativeOneEqualsItsMagnitude)
{
    // Each of these would break a plain Gaussian by a division by zero, a NaN or an underflow of
    // all weights. The kernel expected instead shares the whole weight among the nearest taps, 4 x
    // 0.25 = 1, and leaves the corner at 0.
    for (const float k : {0.0f, std::numeric_limits<float>::quiet_NaN(), 1e-6f, -INFINITY})
    {
        const std::vector<float> taps = CGaussianBlurEffect::BuildWeights(3, k);
        for (size_t i = 2; i < taps.size(); i += 3)
            EXPECT_TRUE(std::isfinite(taps[i])) << k;
        EXPECT_NEAR(WeightSum(taps), 1.0f, 1e-6f) << k;
        // Size 3 has four taps nearest the centre (at -0.5 and 0.5).
        EXPECT_FLOAT_EQ(taps[(1 + 1 * 3) * 3 + 2], 0.25f) << k;
        EXPECT_FLOAT_EQ(taps[2], 0.0f) << k;
    }
    // The whole kernels are compared, so the sign of the spread may not influence any tap.
    EXPECT_EQ(CGaussianBlurEffect::BuildWeights(5, -0.5f), CGaussianBlurEffect::BuildWeights(5, 0.5f));
}

} // namespace
} // namespace vx::graphics
