#pragma once

#include "platform/gfx/Device.h"
#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlPrograms.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace vx::platform::gfx
{

// The OpenGL 3.3 core backend. The back buffer is always a framebuffer object, unflipped (row 0 of the
// target is row 0 of its memory); Present blits it into the window flipped in y and swaps.
class GlDevice final : public Device
{
public:
    // Null when no context can be made (the reason is on stderr).
    static Ref<Device> CreateHeadless(Direct3D& direct3D);
    static Ref<Device> CreateOnWindow(Direct3D& direct3D, SDL_Window* window);
    ~GlDevice() override;

    std::vector<uint8_t> CaptureSurface(Surface& surface) override;
    // The window's framebuffer after the last Present (blue, green, red, alpha, top row first). Read from
    // the back buffer, which the software rasteriser's swap copies rather than exchanges.
    std::vector<uint8_t> CaptureWindow(uint32_t* width, uint32_t* height);
    std::string GetGlRenderer() const;
    std::string GetGlVersion() const;
    // GL names held by resources (textures, framebuffers, shaders, programs, syncs).
    uint32_t LiveGlNames() const { return m_LiveNames; }

    void Activate() { m_Context->Activate(); }
    void ForgetShader(uint32_t shaderId);
    uint32_t& LiveNames() { return m_LiveNames; }

private:
    GlDevice(Direct3D& direct3D, std::unique_ptr<GlContext> context);
    void CreateFixedObjects();

    void GetDrawableSize(uint32_t* width, uint32_t* height) override;
    bool CheckShaderCode(std::string_view code, bool pixel, std::string* error) override;
    HResult BackendResize(uint32_t width, uint32_t height) override;
    void BackendDraw(PrimitiveType type, uint32_t primitiveCount, uint32_t vertexCount,
                     const uint8_t* vertices) override;
    void BackendClear(uint32_t color) override;
    HResult BackendPresent() override;
    std::unique_ptr<BackendObject> BackendCreateTexture(const Texture& texture) override;
    void BackendUpload(Texture& texture, const uint8_t* level) override;
    void BackendDownload(const Texture& texture, uint8_t* level) override;
    void BackendReadBgra8(const Texture& texture, uint8_t* pixels) override;
    std::unique_ptr<BackendObject> BackendCreateShader(const Shader& shader) override;
    std::unique_ptr<BackendObject> BackendCreateQuery() override;
    void BackendIssue(Query& query) override;
    bool BackendQueryDone(Query& query, bool flush) override;
    uint32_t BackendMaxTextureSize() override { return m_MaxTextureSize; }

    uint32_t FramebufferOf(const Surface& surface);
    void BindTarget();
    void ApplyDrawState();
    void BindForMaintenance(const Texture& texture);

    std::unique_ptr<GlContext> m_Context;
    std::unique_ptr<GlPrograms> m_Programs;
    uint32_t m_LiveNames = 0;
    uint32_t m_MaxTextureSize = 0;

    uint32_t m_VertexArray = 0;
    uint32_t m_VertexBuffer = 0;
    uint32_t m_WhiteTexture = 0;
    std::array<uint32_t, StageCount> m_Samplers{};
    uint32_t m_BackTexture = 0;
    uint32_t m_BackFramebuffer = 0;

    uint32_t m_BoundFramebuffer = ~0u;
    uint32_t m_TargetWidth = 0;
    uint32_t m_TargetHeight = 0;
    uint64_t m_AppliedSerial = 0;
    GlProgram* m_Program = nullptr;
};

} // namespace vx::platform::gfx
