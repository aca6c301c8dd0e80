#pragma once

#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Faults.h"
#include "platform/gfx/PlatformConfig.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Shader.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/Types.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::gfx
{

class Direct3D;

// The device core: argument checks, Direct3D 9's default states, reference counts, pool rules, loss,
// reset and fault injection. Backends (GlDevice, RecordingDevice) execute what passes the core.
//
// Main thread only. The device lives while anyone holds it or any of its resources; when the last outside
// reference goes, it drops everything it has bound.
class Device : public RefCounted
{
public:
    HResult TestCooperativeLevel();
    HResult Reset(PresentParameters* params);
    HResult GetDeviceCaps(Caps* caps);

    HResult GetRenderTarget(uint32_t index, Ref<Surface>* surface);
    HResult SetRenderTarget(uint32_t index, Surface* surface);

    HResult SetRenderState(RenderState state, uint32_t value);
    HResult SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value);
    HResult SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value);
    HResult SetTexture(uint32_t stage, Texture* texture);
    HResult SetFVF(uint32_t fvf);

    HResult CreateVertexShader(std::string_view code, Ref<VertexShader>* shader);
    HResult CreatePixelShader(std::string_view code, Ref<PixelShader>* shader);
    // Whether a stage's code compiles on this device, with the compiler's log when it does not; devices
    // that keep no programs accept any code.
    virtual bool CheckShaderCode(std::string_view code, bool pixel, std::string* error);
    HResult SetVertexShader(VertexShader* shader);
    HResult SetPixelShader(PixelShader* shader);

    HResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride);
    // flags: ClearTarget only (there is no depth or stencil buffer); colour 0xAARRGGBB.
    HResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
    HResult BeginScene();
    HResult EndScene();
    HResult CreateQuery(QueryType type, Ref<Query>* query);
    HResult Present();

    // levels must be 1; RENDERTARGET needs Pool::Default, every other texture is MANAGED or DEFAULT.
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                          Pool pool, Ref<Texture>* texture);

    // Test controls. TestCooperativeLevel answers ErrDeviceLost for `calls` calls, then ErrDeviceNotReset
    // until a Reset succeeds; meanwhile draws are dropped and Present answers ErrDeviceLost.
    void SimulateLoss(uint32_t calls);
    void FailNext(Call call, HResult code);
    // A render target (or the back buffer, alpha 255) as blue, green, red, alpha, top row first; empty when
    // the backend keeps no pixels.
    virtual std::vector<uint8_t> CaptureSurface(Surface& surface) = 0;
    std::vector<uint8_t> CaptureBackBuffer() { return CaptureSurface(*m_BackBuffer); }

    // State as the backends read it.
    uint32_t GetRenderStateValue(RenderState state) const;
    uint32_t GetStageStateValue(uint32_t stage, TextureStageState type) const;
    uint32_t GetSamplerStateValue(uint32_t sampler, SamplerState type) const;
    Texture* GetBoundTexture(uint32_t stage) const { return m_Textures[stage].Get(); }
    Surface* GetCurrentRenderTarget() const { return m_RenderTarget.Get(); }
    Surface* GetBackBufferSurface() const { return m_BackBuffer.Get(); }
    VertexShader* GetBoundVertexShader() const { return m_VertexShader.Get(); }
    PixelShader* GetBoundPixelShader() const { return m_PixelShader.Get(); }
    uint32_t BackBufferWidth() const { return m_BackBufferWidth; }
    uint32_t BackBufferHeight() const { return m_BackBufferHeight; }
    // Changes whenever any state above changes, so a backend can skip re-applying unchanged state.
    uint64_t StateSerial() const { return m_StateSerial; }

    // Number of resources alive on this device.
    uint32_t LiveResourceCount() const { return m_ChildRefs; }

protected:
    explicit Device(Direct3D& direct3D);
    ~Device() override;

    // Resolves the back-buffer size and brings the device into its default state.
    HResult Initialize(PresentParameters* params);

    const PlatformConfig& Config() const;

    // Drops every binding; the destructors of backends call it while their context still exists.
    void ReleaseBindings();

    // One API call and its arguments (resources by Id, 0 for none), before it executes.
    virtual void Trace(std::string_view call, std::initializer_list<uint64_t> args);

    // The windowed back buffer size when the parameters leave it 0.
    virtual void GetDrawableSize(uint32_t* width, uint32_t* height) = 0;
    virtual HResult BackendResize(uint32_t width, uint32_t height) = 0;
    virtual void BackendDraw(PrimitiveType type, uint32_t primitiveCount, uint32_t vertexCount,
                             const uint8_t* vertices) = 0;
    virtual void BackendClear(uint32_t color) = 0;
    virtual HResult BackendPresent() = 0;
    // Storage for the level: zero for DEFAULT textures, left undefined for MANAGED ones.
    virtual std::unique_ptr<BackendObject> BackendCreateTexture(const Texture& texture) = 0;
    virtual void BackendUpload(Texture& texture, const uint8_t* level) = 0;
    virtual void BackendDownload(const Texture& texture, uint8_t* level) = 0;
    virtual void BackendReadBgra8(const Texture& texture, uint8_t* pixels) = 0;
    // Null when the code does not compile.
    virtual std::unique_ptr<BackendObject> BackendCreateShader(const Shader& shader) = 0;
    virtual std::unique_ptr<BackendObject> BackendCreateQuery() = 0;
    virtual void BackendIssue(Query& query) = 0;
    virtual bool BackendQueryDone(Query& query, bool flush) = 0;
    virtual uint32_t BackendMaxTextureSize() = 0;

private:
    friend class Direct3D;
    friend class DeviceChild;
    friend class Texture;
    friend class Query;

    enum class Status
    {
        Operational,
        Lost,     // until the loss calls run out, then reset-able
        NotReset, // a Reset failed: only Reset, TestCooperativeLevel and Release work
    };

    void OnLastRelease() override;
    uint32_t AddChild();
    void ReleaseChild();
    void RestoreDefaultState();
    bool BackBufferHeldOutside() const;
    bool IsLost() const { return m_Status == Status::Lost; }
    bool Unusable() const { return m_Status == Status::NotReset; }
    void Touch() { ++m_StateSerial; }

    // Lock rules shared by LockRect and ReadLevelBgra8.
    HResult CheckReadable(const Texture& texture, uint32_t level) const;
    HResult LockTexture(Texture& texture, uint32_t level, LockedRect* locked, const void* rect,
                        uint32_t flags);
    HResult UnlockTexture(Texture& texture, uint32_t level);
    HResult WriteTexture(Texture& texture, uint32_t level, std::span<const uint8_t> bytes);
    HResult ReadTexture(Texture& texture, uint32_t level, std::span<uint8_t> destination);
    // Zeroes a level that was never written, before anything reads it.
    void DefineLevel(Texture& texture);
    HResult IssueQuery(Query& query, uint32_t flags);
    HResult QueryData(Query& query, uint32_t flags);
    template <typename T> HResult CreateShader(std::string_view code, Ref<T>* shader);

    Ref<Direct3D> m_Direct3D;
    Status m_Status = Status::Operational;
    uint32_t m_LossCalls = 0;
    bool m_InScene = false;
    bool m_Releasing = false;
    uint32_t m_ChildRefs = 0;
    uint32_t m_NextId = 1;
    uint32_t m_DefaultPoolTextures = 0;
    uint64_t m_StateSerial = 1;

    uint32_t m_BackBufferWidth = 0;
    uint32_t m_BackBufferHeight = 0;
    Ref<Surface> m_BackBuffer;
    Ref<Surface> m_RenderTarget;

    std::array<uint32_t, 256> m_RenderStates{};
    std::array<std::array<uint32_t, 12>, StageCount> m_StageStates{};
    std::array<std::array<uint32_t, 8>, StageCount> m_SamplerStates{};
    std::array<Ref<Texture>, StageCount> m_Textures;
    Ref<VertexShader> m_VertexShader;
    Ref<PixelShader> m_PixelShader;
    uint32_t m_Fvf = 0;
};

} // namespace vx::platform::gfx
