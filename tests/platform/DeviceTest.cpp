/*
 * Tests the Direct3D 9 style device on two backends, one that records and one that runs headless
 * on GL, and the Direct3D object that creates it. The fixture creates a small windowed device for
 * each test, and the tests then drive it through its calls and check result codes, state and the
 * number of live resources. Much of this concerns Reset: which references block it, what a refused
 * Reset leaves behind and how a lost device comes back. The last tests need no device and check
 * what the Direct3D object reports from its configuration.
 */
#include "platform/gfx/Device.h"
#include "platform/gfx/Direct3D.h"
#include "platform/gfx/GlDevice.h"
#include "platform/gfx/RecordingDevice.h"

#include "support/GfxTestVertex.h"

#include <gtest/gtest.h>

#include <functional>

namespace vx::platform::gfx
{

// The backend as the tests name it; beside the enum, where the test framework's printer finds it.
static void PrintTo(Backend backend, std::ostream* out)
{
    *out << (backend == Backend::Recording ? "Recording" : "Gl");
}

namespace
{

using test::DrawQuad;
using test::Quad;

// Each test in this class runs once per backend, so it may check only what both backends have in
// common.
class DeviceTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        PlatformConfig config;
        config.backend = GetParam();
        config.drawableWidth = 64;
        config.drawableHeight = 48;
        m_Direct3D = Direct3DCreate9(SdkVersion, config);
        ASSERT_TRUE(m_Direct3D);
        // CreateDevice writes the chosen back buffer size into these parameters. They are kept in
        // a member so that a test can read the result.
        m_Params = WindowedParams();
        ASSERT_EQ(m_Direct3D->CreateDevice(0, DeviceType::Hal, 0, CreateSoftwareVertexProcessing, &m_Params,
                                           &m_Device),
                  Ok);
        // The vertex format has to be set before DrawQuad is used. A Reset returns the device to
        // its defaults, so a test that draws afterwards should not count on it.
        ASSERT_EQ(m_Device->SetFVF(FvfXyzrhwDiffuseSpecularTex1), Ok);
    }

    // The back buffer size is not set here, which leaves the choice to the device.
    static PresentParameters WindowedParams()
    {
        PresentParameters params;
        params.backBufferFormat = Format::X8R8G8B8;
        params.backBufferCount = 1;
        params.windowed = true;
        params.presentationInterval = PresentIntervalImmediate;
        return params;
    }

    Ref<Texture> MakeTexture(Pool pool, uint32_t usage = 0)
    {
        Ref<Texture> texture;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. One level of 8 by 8 texels at 4 bytes each takes 256 bytes, the size
        // the tests below use.
        EXPECT_EQ(m_Device->CreateTexture(8, 8, 1, usage, Format::A8R8G8B8, pool, &texture), Ok);
        return texture;
    }

    HResult Reset()
    {
        // A fresh copy each time, because the device writes sizes back into the parameters it is
        // given.
        PresentParameters params = WindowedParams();
        return m_Device->Reset(&params);
    }

    void ExpectDefaults()
    {
        struct RenderDefault
        {
            RenderState state;
            uint32_t value;
        };
        // The expected values are plain numbers, not enumerators, so a change to the numbering of
        // the enums fails here as well.
        const RenderDefault renderDefaults[] = {
            {RenderState::AlphaBlendEnable, 0}, {RenderState::SrcBlend, 2},
            {RenderState::DestBlend, 1},        {RenderState::CullMode, 3},
            {RenderState::Lighting, 1},         {RenderState::DitherEnable, 0},
            {RenderState::SrcBlendAlpha, 2},    {RenderState::DestBlendAlpha, 1},
        };
        for (const RenderDefault& entry : renderDefaults)
        {
            EXPECT_EQ(m_Device->GetRenderStateValue(entry.state), entry.value)
                << "render state " << static_cast<uint32_t>(entry.state);
        }
        EXPECT_EQ(m_Device->GetStageStateValue(0, TextureStageState::ColorOp), 4u);
        EXPECT_EQ(m_Device->GetStageStateValue(0, TextureStageState::AlphaOp), 2u);
        // Stage 1 differs from stage 0: its colour operation has another default, and its
        // coordinate index equals its own stage number.
        EXPECT_EQ(m_Device->GetStageStateValue(1, TextureStageState::ColorOp), 1u);
        EXPECT_EQ(m_Device->GetStageStateValue(1, TextureStageState::TexCoordIndex), 1u);
        EXPECT_EQ(m_Device->GetSamplerStateValue(0, SamplerState::MinFilter), 1u);
        EXPECT_EQ(m_Device->GetSamplerStateValue(1, SamplerState::AddressU), 1u);
        EXPECT_EQ(m_Device->GetBoundTexture(0), nullptr);
        EXPECT_EQ(m_Device->GetBoundPixelShader(), nullptr);
        EXPECT_EQ(m_Device->GetCurrentRenderTarget(), m_Device->GetBackBufferSurface());
    }

    Ref<Direct3D> m_Direct3D;
    Ref<Device> m_Device;
    PresentParameters m_Params;
};

TEST_P(DeviceTest, WindowedZeroSizeTakesTheDrawableSize)
{
    EXPECT_EQ(m_Params.backBufferWidth, 64u);
    EXPECT_EQ(m_Params.backBufferHeight, 48u);
    EXPECT_EQ(m_Device->BackBufferWidth(), 64u);
}

TEST_P(DeviceTest, AFullScreenResetResizesTheBackBuffer)
{
    PresentParameters params = WindowedParams();
    params.windowed = false;
    params.backBufferWidth = 32;
    params.backBufferHeight = 16;
    ASSERT_EQ(m_Device->Reset(&params), Ok);
    SurfaceDesc desc;
    m_Device->GetBackBufferSurface()->GetDesc(&desc);
    EXPECT_EQ(desc.width, 32u);
    EXPECT_EQ(desc.height, 16u);
    const std::vector<uint8_t> frame = m_Device->CaptureBackBuffer();
    // A backend may have no pixels to give and return an empty frame. If it does return one, it
    // must have the new size, 32 by 16 at 4 bytes, which is 2048 bytes and not the 12288 of the
    // old 64 by 48.
    EXPECT_TRUE(frame.empty() || frame.size() == 32u * 16u * 4u);
}

TEST_P(DeviceTest, AnEmptyDrawableGivesAOneByOneBackBuffer)
{
    PlatformConfig config;
    config.backend = GetParam();
    config.drawableWidth = 0;
    config.drawableHeight = 0;
    Ref<Direct3D> direct3D = Direct3DCreate9(SdkVersion, config);
    PresentParameters params = WindowedParams();
    Ref<Device> device;
    ASSERT_EQ(direct3D->CreateDevice(0, DeviceType::Hal, 0, 0, &params, &device), Ok);
    // A size of zero is raised to 1 and written back, so a caller that divides by the size does
    // not meet a zero.
    EXPECT_EQ(params.backBufferWidth, 1u);
    EXPECT_EQ(params.backBufferHeight, 1u);
}

TEST_P(DeviceTest, DefaultsHoldAfterCreationAndAfterReset)
{
    ExpectDefaults();
    // The texture stays referenced through the Reset below, which shows that a managed texture
    // does not block it, unlike the render targets in the next tests.
    Ref<Texture> texture = MakeTexture(Pool::Managed);
    m_Device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_Device->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    m_Device->SetSamplerState(0, SamplerState::MinFilter, static_cast<uint32_t>(TextureFilter::Linear));
    m_Device->SetTextureStageState(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
    // Reset must undo the binding too; ExpectDefaults checks that stage 0 holds no texture.
    m_Device->SetTexture(0, texture.Get());
    ASSERT_EQ(Reset(), Ok);
    ExpectDefaults();
}

TEST_P(DeviceTest, ResetIsRefusedWhileARenderTargetLives)
{
    Ref<Texture> target = MakeTexture(Pool::Default, UsageRenderTarget);
    EXPECT_EQ(Reset(), ErrInvalidCall);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ErrDeviceNotReset);
    // A refused Reset does not leave the device as it was. Until a Reset succeeds, even a plain
    // state change is refused.
    EXPECT_EQ(m_Device->SetRenderState(RenderState::Lighting, 0), ErrInvalidCall);
    // The only reference goes, and with it the texture, so the next Reset finds nothing in its
    // way.
    target = nullptr;
    EXPECT_EQ(Reset(), Ok);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), Ok);
}

TEST_P(DeviceTest, ResetIsRefusedWhileABoundRenderTargetLives)
{
    Ref<Texture> target = MakeTexture(Pool::Default, UsageRenderTarget);
    Ref<Surface> surface;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), Ok);
    ASSERT_EQ(m_Device->SetRenderTarget(0, surface.Get()), Ok);
    // Both local references are dropped, but the device still holds the bound surface, and the
    // surface keeps its texture alive.
    target = nullptr;
    surface = nullptr;
    EXPECT_EQ(Reset(), ErrInvalidCall);
    // The back buffer has to be bound again before Reset is called. After the refusal it is too
    // late, since this call is refused as well.
    ASSERT_EQ(m_Device->SetRenderTarget(0, m_Device->GetBackBufferSurface()), ErrInvalidCall)
        << "only Reset works after a failed Reset";
    EXPECT_EQ(m_Device->LiveResourceCount(), 3u) << "back buffer, target surface and its texture";
}

TEST_P(DeviceTest, ResetIsRefusedWhileABackBufferReferenceLives)
{
    Ref<Surface> backBuffer;
    // No render target was set, so this returns the back buffer with a reference of its own. That
    // one reference is enough to block a Reset, even though it creates no new resource.
    ASSERT_EQ(m_Device->GetRenderTarget(0, &backBuffer), Ok);
    EXPECT_EQ(Reset(), ErrInvalidCall);
    backBuffer = nullptr;
    EXPECT_EQ(Reset(), Ok);
}

TEST_P(DeviceTest, SimulatedLossAnswersLostThenNotResetUntilReset)
{
    // The 2 is the number of TestCooperativeLevel calls that answer ErrDeviceLost. The Reset
    // between them fails too but does not use up the count, so the third such call is the first to
    // answer ErrDeviceNotReset.
    m_Device->SimulateLoss(2);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ErrDeviceLost);
    EXPECT_EQ(Reset(), ErrDeviceLost);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ErrDeviceLost);
    EXPECT_EQ(m_Device->BeginScene(), Ok);
    EXPECT_EQ(DrawQuad(*m_Device, Quad(0, 0, 8, 8)), Ok) << "draws are dropped, not refused";
    EXPECT_EQ(m_Device->EndScene(), Ok);
    // Present is where a frame loop learns of the loss, because the scene and draw calls before it
    // still return Ok.
    EXPECT_EQ(m_Device->Present(), ErrDeviceLost);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ErrDeviceNotReset);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ErrDeviceNotReset);
    EXPECT_EQ(Reset(), Ok);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), Ok);
    EXPECT_EQ(m_Device->Present(), Ok);
}

TEST_P(DeviceTest, FailNextFailsExactlyOneCallOfItsKind)
{
    // One managed texture serves the lock, unlock and write cases. From the default pool it could
    // not be locked, and as a render target it would block the Reset case.
    Ref<Texture> texture = MakeTexture(Pool::Managed);
    struct Case
    {
        Call call;
        std::function<HResult()> invoke;
    };
    const Case cases[] = {
        {Call::CreateDevice,
         [&]
         {
             PresentParameters params = WindowedParams();
             Ref<Device> other;
             // The failure is armed on m_Device but has to reach a call on m_Direct3D, so the two
             // share what FailNext sets.
             return m_Direct3D->CreateDevice(0, DeviceType::Hal, 0, 0, &params, &other);
         }},
        {Call::Reset, [&] { return Reset(); }},
        {Call::GetDeviceCaps,
         [&]
         {
             Caps caps;
             return m_Device->GetDeviceCaps(&caps);
         }},
        {Call::GetRenderTarget,
         [&]
         {
             Ref<Surface> surface;
             return m_Device->GetRenderTarget(0, &surface);
         }},
        {Call::BeginScene,
         [&]
         {
             const HResult result = m_Device->BeginScene();
             if (Succeeded(result))
             {
                 // Closes the scene that was opened, so that the cases after this one do not run
                 // inside it. After a failure there is no scene to end.
                 m_Device->EndScene();
             }
             return result;
         }},
        {Call::Present, [&] { return m_Device->Present(); }},
        {Call::CreateQuery,
         [&]
         {
             Ref<Query> query;
             return m_Device->CreateQuery(QueryType::Event, &query);
         }},
        {Call::CreateTexture,
         [&]
         {
             Ref<Texture> other;
             return m_Device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &other);
         }},
        {Call::Lock,
         [&]
         {
             LockedRect locked;
             const HResult result = texture->LockRect(0, &locked, nullptr, 0);
             if (Succeeded(result))
             {
                 // Leaves the texture unlocked for the cases that follow.
                 texture->UnlockRect(0);
             }
             return result;
         }},
        {Call::Unlock,
         [&]
         {
             LockedRect locked;
             // Only the result of UnlockRect is returned. The lock has to come first on both runs,
             // as there is nothing to unlock without it.
             texture->LockRect(0, &locked, nullptr, 0);
             return texture->UnlockRect(0);
         }},
        {Call::WriteLevel, [&] { return texture->WriteLevel(0, std::vector<uint8_t>(8 * 8 * 4)); }},
    };
    const HResult code = ErrDriverInternal;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.call));
        // Arms a single failure. The first invoke uses it up and returns the code, and the second
        // must succeed with nothing else done in between.
        m_Device->FailNext(c.call, code);
        EXPECT_EQ(c.invoke(), code);
        if (c.call == Call::Reset)
        {
            // A failed Reset leaves the device waiting for a good one. The second invoke below
            // supplies it, and the cases after it rely on that.
            ASSERT_EQ(m_Device->TestCooperativeLevel(), ErrDeviceNotReset);
        }
        EXPECT_EQ(c.invoke(), Ok);
    }
}

TEST_P(DeviceTest, DefaultPoolTexturesRefuseLocksAndReads)
{
    Ref<Texture> target = MakeTexture(Pool::Default, UsageRenderTarget);
    LockedRect locked;
    // Even a discarding lock, which asks for no old contents, is refused for this pool.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, LockDiscard), ErrInvalidCall);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    EXPECT_EQ(target->ReadLevelBgra8(0, pixels), ErrInvalidCall);
}

TEST_P(DeviceTest, AManagedLevelReadBeforeItIsWrittenIsZero)
{
    Ref<Texture> read = MakeTexture(Pool::Managed);
    // The filler is not zero, so zeros afterwards must have been written by the read.
    std::vector<uint8_t> pixels(8 * 8 * 4, 0xEE);
    ASSERT_EQ(read->ReadLevelBgra8(0, pixels), Ok);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8 * 8 * 4, 0));

    // A second, untouched texture, so that the lock meets a level that no read has filled before.
    Ref<Texture> locked = MakeTexture(Pool::Managed);
    LockedRect rect;
    ASSERT_EQ(locked->LockRect(0, &rect, nullptr, LockReadOnly), Ok);
    EXPECT_EQ(
        std::vector<uint8_t>(static_cast<uint8_t*>(rect.bits), static_cast<uint8_t*>(rect.bits) + 8 * 8 * 4),
        std::vector<uint8_t>(8 * 8 * 4, 0));
    EXPECT_EQ(locked->UnlockRect(0), Ok);
}

TEST_P(DeviceTest, WriteLevelReplacesTheWholeLevelOfAManagedTexture)
{
    Ref<Texture> texture = MakeTexture(Pool::Managed);
    std::vector<uint8_t> written(8 * 8 * 4);
    // 7 and 256 have no common factor, so the 256 bytes take each value once and a shifted or
    // repeated part would show. At i = 37 the product 259 wraps to 3.
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<uint8_t>(i * 7);
    // One byte short of the level, 255 instead of 256: a partial write is refused, not padded.
    EXPECT_EQ(texture->WriteLevel(0, std::span<const uint8_t>(written).first(written.size() - 1)),
              ErrInvalidCall);
    ASSERT_EQ(texture->WriteLevel(0, written), Ok);
    std::vector<uint8_t> pixels(written.size());
    ASSERT_EQ(texture->ReadLevelBgra8(0, pixels), Ok);
    EXPECT_EQ(pixels, written);

    Ref<Texture> target = MakeTexture(Pool::Default, UsageRenderTarget);
    EXPECT_EQ(target->WriteLevel(0, written), ErrInvalidCall);
}

TEST_P(DeviceTest, ALockWithoutDiscardHoldsTheCurrentTexels)
{
    Ref<Texture> texture = MakeTexture(Pool::Managed);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, LockDiscard), Ok);
    // 8 texels of 4 bytes fill a row with no padding, which is why the loops may run through all
    // 256 bytes in one go.
    EXPECT_EQ(locked.pitch, 32);
    for (int i = 0; i < 8 * 8 * 4; ++i)
    {
        static_cast<uint8_t*>(locked.bits)[i] = static_cast<uint8_t>(i);
    }
    ASSERT_EQ(texture->UnlockRect(0), Ok);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, LockReadOnly), Ok);
    for (int i = 0; i < 8 * 8 * 4; ++i)
    {
        ASSERT_EQ(static_cast<uint8_t*>(locked.bits)[i], static_cast<uint8_t>(i)) << i;
    }
    EXPECT_EQ(texture->UnlockRect(0), Ok);
}

TEST_P(DeviceTest, ABoundTextureLivesUntilUnbound)
{
    // The count is compared with this starting value, since the device has resources of its own
    // such as the back buffer.
    const uint32_t before = m_Device->LiveResourceCount();
    Ref<Texture> texture = MakeTexture(Pool::Managed);
    ASSERT_EQ(m_Device->SetTexture(0, texture.Get()), Ok);
    texture = nullptr;
    // The binding alone keeps the texture alive now.
    EXPECT_EQ(m_Device->LiveResourceCount(), before + 1);
    ASSERT_EQ(m_Device->SetTexture(0, nullptr), Ok);
    EXPECT_EQ(m_Device->LiveResourceCount(), before);
}

TEST_P(DeviceTest, TheDeviceOutlivesItsLastReferenceWhileResourcesLive)
{
    Ref<Texture> texture = MakeTexture(Pool::Managed);
    // Binding makes the device hold the texture while the texture needs the device. Dropping the
    // outside references must still free both, or this pair would keep itself alive.
    m_Device->SetTexture(0, texture.Get());
    m_Device = nullptr;
    SurfaceDesc desc;
    EXPECT_EQ(texture->GetLevelDesc(0, &desc), Ok);
    EXPECT_EQ(desc.width, 8u);
    texture = nullptr; // frees the device; the sanitiser checks nothing is left
}

// The names come from PrintTo, so the tests end in Recording and Gl. Test names must differ, so a
// further backend needs a text of its own there.
INSTANTIATE_TEST_SUITE_P(Backends, DeviceTest, ::testing::Values(Backend::Recording, Backend::Headless),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(Direct3DTest, ModesComeFromTheConfigurationWhenHeadless)
{
    PlatformConfig config;
    config.backend = Backend::Recording;
    config.modes = {{800, 600, 60, Format::X8R8G8B8}, {1920, 1080, 60, Format::X8R8G8B8}};
    Ref<Direct3D> direct3D = Direct3DCreate9(SdkVersion, config);
    ASSERT_EQ(direct3D->GetAdapterModeCount(0, Format::X8R8G8B8), 2u);
    DisplayMode mode;
    ASSERT_EQ(direct3D->EnumAdapterModes(0, Format::X8R8G8B8, 1, &mode), Ok);
    EXPECT_EQ(mode.width, 1920u);
    // Indexes start at 0, so 2 is the first one past the two configured modes.
    EXPECT_EQ(direct3D->EnumAdapterModes(0, Format::X8R8G8B8, 2, &mode), ErrInvalidCall);
    // Modes are counted per format, and none was configured with this one.
    EXPECT_EQ(direct3D->GetAdapterModeCount(0, Format::A8R8G8B8), 0u);
}

TEST(Direct3DTest, AnEmptyModeListStillOffersOneMode)
{
    PlatformConfig config;
    config.backend = Backend::Recording;
    config.modes.clear();
    Ref<Direct3D> direct3D = Direct3DCreate9(SdkVersion, config);
    // A caller can thus count on at least one mode to choose from for this format.
    EXPECT_EQ(direct3D->GetAdapterModeCount(0, Format::X8R8G8B8), 1u);
}

TEST(Direct3DTest, OnlyTheSdkVersionOfTheEngineIsAccepted)
{
    // The refusal is an empty reference, not an error code, so callers must test the result before
    // using it.
    EXPECT_FALSE(Direct3DCreate9(31, PlatformConfig{}));
}

TEST(Direct3DTest, CapsComeFromTheDeviceOrTheOverride)
{
    PlatformConfig config;
    config.backend = Backend::Recording;
    config.maxTextureSize = 2048;
    Ref<Direct3D> direct3D = Direct3DCreate9(SdkVersion, config);
    Caps caps;
    ASSERT_EQ(direct3D->GetDeviceCaps(0, DeviceType::Hal, &caps), Ok);
    EXPECT_EQ(caps.maxTextureWidth, 2048u);
    // Zero means no override. With this backend and no device created, there is then nothing to
    // take the caps from. The object is created anew because the changed configuration has to be
    // passed in again.
    config.maxTextureSize = 0;
    direct3D = Direct3DCreate9(SdkVersion, config);
    EXPECT_EQ(direct3D->GetDeviceCaps(0, DeviceType::Hal, &caps), ErrNotAvailable);
}

} // namespace
} // namespace vx::platform::gfx
