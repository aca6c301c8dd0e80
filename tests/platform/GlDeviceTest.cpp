/*
 * Draws small quads through the Direct3D 9 style device into a headless back buffer and compares
 * the captured pixels with known values. The fixture gives a test its own device. Texels go in
 * through a locked level, drawing runs between BeginScene and EndScene after a black clear, and
 * the captured frame comes back as BGRA bytes that are read as 0xAARRGGBB. Other tests read a
 * texture level back directly, or count the live GL names to see that references are dropped.
 */
#include "platform/gfx/GlDevice.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/PixelFormat.h"

#include "support/GfxTestVertex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vx::platform::gfx
{
namespace
{

using test::DrawQuad;
using test::Quad;

// The 64 by 64 quad drawn at (10, 20) ends at (74, 84), so this size leaves a border of clear
// colour on all four sides to check.
constexpr uint32_t s_Width = 128;
constexpr uint32_t s_Height = 96;

// Expects tightly packed rows with the top row first, and does no bounds check, so x must stay
// below width and y inside the image. With width 128, pixel (5, 2) starts at byte (2 * 128 + 5) *
// 4 = 1044.
uint32_t PixelAt(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t x, uint32_t y)
{
    uint32_t value = 0;
    // Copying avoids an unaligned read through a cast pointer. The bytes B, G, R, A give
    // 0xAARRGGBB on a little-endian machine.
    std::memcpy(&value, bgra.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
    return value; // 0xAARRGGBB
}

class GlDeviceTest : public ::testing::Test
{
protected:
    // A failed assertion here makes gtest skip the test body, so the tests may use m_Device
    // without checking it.
    void SetUp() override
    {
        PlatformConfig config;
        config.backend = Backend::Headless;
        config.drawableWidth = s_Width;
        config.drawableHeight = s_Height;
        m_Direct3D = Direct3DCreate9(SdkVersion, config);
        PresentParameters params;
        params.windowed = true;
        ASSERT_EQ(m_Direct3D->CreateDevice(0, DeviceType::Hal, 0, 0, &params, &m_Device), Ok);
        // The cast is unchecked and relies on the headless backend creating a GlDevice. The
        // pointer holds no reference of its own and is valid as long as m_Device is.
        m_Gl = static_cast<GlDevice*>(m_Device.Get());
        // Vertices in this format are already transformed, so quad corners are given directly in
        // pixels of the render target.
        m_Device->SetFVF(FvfXyzrhwDiffuseSpecularTex1);
        // Without culling, the winding order of the quads cannot make them disappear.
        m_Device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    }

    // Fills level 0 with one copy, so bytes must hold the full size that LayoutOf gives, and the
    // locked rows must be packed the same way. For A8R8G8B8 at 64 by 64 that is 256 * 64 = 16384
    // bytes. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    Ref<Texture> MakeTexture(uint32_t width, uint32_t height, Format format, const void* bytes)
    {
        Ref<Texture> texture;
        EXPECT_EQ(m_Device->CreateTexture(width, height, 1, 0, format, Pool::Managed, &texture), Ok);
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, LockDiscard), Ok);
        std::memcpy(locked.bits, bytes, LayoutOf(format, width, height).Size());
        EXPECT_EQ(texture->UnlockRect(0), Ok);
        return texture;
    }

    // Gives every texel of a 64 by 64 image its own colour, so a shift, flip or swapped axis shows
    // up. Red holds x * 4 and green y * 4, which fit a byte up to 63 (252); a larger image would
    // spill into the next channel. Texel (3, 5) is 0xFF0C1460, its blue being (3 ^ 5) * 16 = 0x60.
    static std::vector<uint32_t> Pattern(uint32_t width, uint32_t height)
    {
        std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
        for (uint32_t y = 0; y < height; ++y)
        {
            for (uint32_t x = 0; x < width; ++x)
            {
                texels[y * width + x] = 0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) & 15) * 16;
            }
        }
        return texels;
    }

    // The assertions leave this helper but not the calling test. If BeginScene fails, draw is not
    // called and the test goes on to its own checks.
    void Frame(const std::function<void()>& draw)
    {
        ASSERT_EQ(m_Device->BeginScene(), Ok);
        m_Device->Clear(ClearTarget, 0xFF000000u, 0, 0);
        draw();
        ASSERT_EQ(m_Device->EndScene(), Ok);
    }

    // Members are destroyed in reverse order, so m_Device drops its reference before m_Direct3D
    // does.
    Ref<Direct3D> m_Direct3D;
    Ref<Device> m_Device;
    GlDevice* m_Gl = nullptr;
};

TEST_F(GlDeviceTest, ATextureDrawnOneToOneReadsBackAsItsTexels)
{
    const std::vector<uint32_t> texels = Pattern(64, 64);
    Ref<Texture> texture = MakeTexture(64, 64, Format::A8R8G8B8, texels.data());
    // Linear filtering must give the same result as point sampling here, which holds only if
    // samples land on texel centres. Half a texel off, it would blend neighbours and miss the
    // exact values.
    for (const TextureFilter filter : {TextureFilter::Point, TextureFilter::Linear})
    {
        m_Device->SetSamplerState(0, SamplerState::MinFilter, static_cast<uint32_t>(filter));
        m_Device->SetSamplerState(0, SamplerState::MagFilter, static_cast<uint32_t>(filter));
        m_Device->SetTexture(0, texture.Get());
        Frame([&] { DrawQuad(*m_Device, Quad(10, 20, 74, 84)); });
        const std::vector<uint8_t> frame = m_Device->CaptureBackBuffer();
        for (uint32_t y = 0; y < s_Height; ++y)
        {
            for (uint32_t x = 0; x < s_Width; ++x)
            {
                // The quad's right and bottom edges are exclusive: pixel (10, 20) shows texel 0,
                // pixel (73, 83) shows texel 4095, and column 74 must still be the clear colour.
                const bool inside = x >= 10 && x < 74 && y >= 20 && y < 84;
                const uint32_t expected = inside ? texels[(y - 20) * 64 + (x - 10)] : 0xFF000000u;
                // ASSERT stops at the first wrong pixel instead of reporting up to 12288 of them.
                ASSERT_EQ(PixelAt(frame, s_Width, x, y), expected)
                    << "filter " << static_cast<int>(filter) << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(GlDeviceTest, EveryFormatRoundTripsThroughLockAndReadBack)
{
    struct Case
    {
        Format format;
        uint32_t width, height;
    };
    // The Dxt1 case has a height of 6, which is not a multiple of the block size, so its last row
    // of blocks is partly outside the image.
    const Case cases[] = {
        {Format::A8R8G8B8, 6, 5}, {Format::A4R4G4B4, 6, 5}, {Format::R5G6B5, 6, 5}, {Format::A1R5G5B5, 6, 5},
        {Format::A8, 6, 5},       {Format::Dxt1, 8, 6},     {Format::Dxt3, 8, 8},   {Format::Dxt5, 8, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<uint32_t>(c.format));
        std::vector<uint8_t> bytes(LayoutOf(c.format, c.width, c.height).Size());
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            // The factor 37 is odd, so the values repeat only after 256 bytes. They start 11, 48,
            // 85 and wrap modulo 256.
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        }
        Ref<Texture> texture = MakeTexture(c.width, c.height, c.format, bytes.data());
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, LockReadOnly), Ok);
        // Comparing the raw bytes first separates an upload error from a conversion error in the
        // BGRA comparison below.
        EXPECT_EQ(std::memcmp(locked.bits, bytes.data(), bytes.size()), 0) << "raw level after upload";
        texture->UnlockRect(0);

        std::vector<uint8_t> expected(c.width * c.height * 4);
        // ConvertToBgra8 serves as the reference that the device's own read-back is measured
        // against.
        ConvertToBgra8(c.format, c.width, c.height, bytes.data(), expected.data());
        std::vector<uint8_t> actual(expected.size());
        ASSERT_EQ(texture->ReadLevelBgra8(0, actual), Ok);
        // S3TC decoders round the interpolated colours differently, by a step or two.
        const int tolerance = IsBlockFormat(c.format) ? 2 : 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            // The bytes are promoted to int before the subtraction, so a negative difference
            // reaches abs intact.
            ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance) << "byte " << i;
        }
    }
}

TEST_F(GlDeviceTest, A4R4G4B4GreenReadsBackAsOpaqueGreen)
{
    // The nibbles are A = 15, R = 0, G = 15, B = 0. Widening 15 to 8 bits gives 15 * 17 = 255,
    // hence the bytes 0, 255, 0, 255 in B, G, R, A order.
    const uint16_t green = 0xF0F0;
    Ref<Texture> texture = MakeTexture(1, 1, Format::A4R4G4B4, &green);
    uint8_t pixel[4] = {};
    ASSERT_EQ(texture->ReadLevelBgra8(0, pixel), Ok);
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
}

// GL counts framebuffer rows from the bottom and Direct3D from the top. The red band covers rows 0
// to 7, so an upside-down result would swap the colours found at rows 2 and 30.
TEST_F(GlDeviceTest, ARenderTargetDrawnIntoThenSampledComesOutUpright)
{
    Ref<Texture> target;
    ASSERT_EQ(m_Device->CreateTexture(32, 32, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              Ok);
    Ref<Surface> surface;
    target->GetSurfaceLevel(0, &surface);
    Ref<Surface> backBuffer;
    m_Device->GetRenderTarget(0, &backBuffer);
    ASSERT_EQ(m_Device->BeginScene(), Ok);
    m_Device->SetRenderTarget(0, surface.Get());
    m_Device->Clear(ClearTarget, 0xFF0000FFu, 0, 0);     // blue
    DrawQuad(*m_Device, Quad(0, 0, 32, 8, 0xFFFF0000u)); // red band on top
    // The target has to be unbound before it is sampled, because GL leaves reading a texture that
    // is being drawn into undefined.
    m_Device->SetRenderTarget(0, backBuffer.Get());
    m_Device->Clear(ClearTarget, 0xFF000000u, 0, 0);
    m_Device->SetTexture(0, target.Get());
    DrawQuad(*m_Device, Quad(0, 0, 32, 32));
    ASSERT_EQ(m_Device->EndScene(), Ok);
    m_Device->SetTexture(0, nullptr);
    const std::vector<uint8_t> frame = m_Device->CaptureBackBuffer();
    EXPECT_EQ(PixelAt(frame, s_Width, 5, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(frame, s_Width, 5, 30), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, AReleasedTextureStillDrawsWhileBound)
{
    const uint32_t red = 0xFFFF0000u;
    Ref<Texture> texture = MakeTexture(1, 1, Format::A8R8G8B8, &red);
    m_Device->SetTexture(0, texture.Get());
    // This drops the test's own reference, so the device's binding has to keep the texture alive
    // until the draw.
    texture = nullptr;
    Frame([&] { DrawQuad(*m_Device, Quad(0, 0, 4, 4)); });
    EXPECT_EQ(PixelAt(m_Device->CaptureBackBuffer(), s_Width, 1, 1), red);
}

TEST_F(GlDeviceTest, ReleasedObjectsFreeTheirGlNames)
{
    // Taken after SetUp, so names the device already holds are part of the baseline.
    const uint32_t before = m_Gl->LiveGlNames();
    {
        Ref<Texture> target;
        m_Device->CreateTexture(16, 16, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &target);
        Ref<Surface> surface;
        target->GetSurfaceLevel(0, &surface);
        Ref<PixelShader> shader;
        ASSERT_EQ(
            m_Device->CreatePixelShader("#version 330 core\nin vec4 vColor;\nin vec2 tex;\nout vec4 c;\n"
                                        "void main() { c = vColor; }\n",
                                        &shader),
            Ok);
        Ref<Query> query;
        m_Device->CreateQuery(QueryType::Event, &query);
        Frame(
            [&]
            {
                m_Device->SetRenderTarget(0, surface.Get());
                m_Device->SetPixelShader(shader.Get());
                DrawQuad(*m_Device, Quad(0, 0, 4, 4));
                // Shader and render target are unbound before the scope ends, so that the device's
                // bindings do not keep them alive past the local references.
                m_Device->SetPixelShader(nullptr);
                m_Device->SetRenderTarget(0, m_Device->GetBackBufferSurface());
            });
        query->Issue(IssueEnd);
        EXPECT_GE(m_Gl->LiveGlNames(), before + 5) << "texture, framebuffer, shader, program, sync";
    }
    // The references went with the scope above, so the count must match exactly here, while the
    // check inside it accepts extra names.
    EXPECT_EQ(m_Gl->LiveGlNames(), before);
}

// Draws three frames with the shader bound throughout: blue from the initialiser in the source,
// red after SetUniform, then blue again. A changed value therefore has to reach the next draw
// without the shader being set again.
TEST_F(GlDeviceTest, APixelShaderUsesItsLatchedUniformsAndItsDefaults)
{
    Ref<PixelShader> shader;
    ASSERT_EQ(m_Device->CreatePixelShader("#version 330 core\nin vec4 vColor;\nin vec2 tex;\nout vec4 c;\n"
                                          "uniform vec4 tint = vec4(0.0, 0.0, 1.0, 1.0);\n"
                                          "void main() { c = tint; }\n",
                                          &shader),
              Ok);
    m_Device->SetPixelShader(shader.Get());
    Frame([&] { DrawQuad(*m_Device, Quad(0, 0, 4, 4)); });
    EXPECT_EQ(PixelAt(m_Device->CaptureBackBuffer(), s_Width, 1, 1), 0xFF0000FFu) << "link-time value";
    const float red[] = {1, 0, 0, 1};
    shader->SetUniform("tint", red);
    Frame([&] { DrawQuad(*m_Device, Quad(0, 0, 4, 4)); });
    EXPECT_EQ(PixelAt(m_Device->CaptureBackBuffer(), s_Width, 1, 1), 0xFFFF0000u);
    shader->RestoreDefaultUniforms();
    Frame([&] { DrawQuad(*m_Device, Quad(0, 0, 4, 4)); });
    EXPECT_EQ(PixelAt(m_Device->CaptureBackBuffer(), s_Width, 1, 1), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, AShaderThatDoesNotCompileIsRefused)
{
    Ref<PixelShader> shader;
    EXPECT_EQ(m_Device->CreatePixelShader("#version 330 core\nvoid main() { nonsense; }\n", &shader),
              ErrInvalidCall);
    // A refused compile must also leave the output reference empty.
    EXPECT_FALSE(shader);
}

// A flushing poll waits in the driver until the frame is done: its first answer is done.
TEST_F(GlDeviceTest, AFlushingQueryPollWaitsForTheFrame)
{
    Ref<Query> query;
    ASSERT_EQ(m_Device->CreateQuery(QueryType::Event, &query), Ok);
    Frame(
        [&]
        {
            // Two hundred full-size quads give the driver enough work that the frame is unlikely
            // to be finished by the time of the poll.
            for (int quad = 0; quad < 200; ++quad)
                DrawQuad(*m_Device, Quad(0, 0, s_Width, s_Height));
        });
    ASSERT_EQ(query->Issue(IssueEnd), Ok);
    // A null buffer of size 0 asks for the status alone.
    EXPECT_EQ(query->GetData(nullptr, 0, GetDataFlush), Ok);
    // Once the query has completed, a poll without the flush flag must report it done as well.
    EXPECT_EQ(query->GetData(nullptr, 0, 0), Ok);
}

} // namespace
} // namespace vx::platform::gfx
