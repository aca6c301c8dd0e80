#pragma once

#include "vx/core/Color.h"
#include "vx/graphics/BlendMode.h"
#include "vx/graphics/Vertex.h"

#include "platform/gfx/Query.h"
#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vx::graphics
{

class CShader;

// Caches the device state the engine uses, collects vertices of equal state into one buffer and sends
// them with one draw when something changes, and runs the scene (begin, clear, end, present).
class CD3D9Batcher
{
public:
    static constexpr uint32_t StageCount = 2;
    static constexpr uint32_t StateSlots = 25;
    static constexpr uint32_t VertexCapacity = 6000;
    static constexpr uint32_t NoPrimitive = 0x7FFFFFFF;

    // One texture stage: the bound texture (not owned) and state values by slot. Slots 1-6 and 11 are
    // texture-stage states of that type; 13, 14, 16, 17 and 18 are sampler states; the rest are never sent.
    struct CStageState
    {
        platform::gfx::Texture* m_Texture = nullptr;
        uint32_t m_States[StateSlots] = {};

        // Field by field: the record has padding after the pointer.
        bool operator==(const CStageState& other) const;
    };

    CD3D9Batcher();

    // After every device creation or reset: fixed render states, default stage states, all sent.
    bool InitDeviceState();
    // Before the device is reset or released: lets go of the frame-end query, which holds the device.
    void ReleaseDeviceObjects();

    void SetBlendMode(BlendMode mode);
    void SetAlphaBlendMode(AlphaBlendMode mode);
    // Held until replaced, so a shader released elsewhere stays valid while desired or applied.
    void SetShader(std::shared_ptr<CShader> shader);
    void SetStageTexture(uint32_t stage, platform::gfx::Texture* texture);
    void SetStageState(uint32_t stage, uint32_t slot, uint32_t value);
    // Null selects the back buffer.
    void SetRenderTarget(platform::gfx::Texture* texture);

    void ApplyStates(bool force);
    void ApplyBlendMode(bool force);
    bool StatesDiffer() const;

    // Outside a scene nothing happens. A primitive is never split across two draws.
    void PushVertices(PrimitiveType kind, const CVertex* vertices, uint32_t count);
    void Flush();
    // Clears the current render target; also used for effect targets.
    void Clear(const core::CColor& color);
    bool BeginScene();
    bool EndScene();

    const CStageState& GetDesiredStage(uint32_t stage) const { return m_Desired[stage]; }
    BlendMode GetDesiredBlendMode() const { return m_BlendDesired; }
    AlphaBlendMode GetDesiredAlphaBlendMode() const { return m_AlphaDesired; }
    CShader* GetDesiredShader() const { return m_ShaderDesired.get(); }
    platform::gfx::Texture* GetDesiredRenderTarget() const { return m_RenderTargetDesired; }
    bool IsInScene() const { return m_InScene; }
    // Cleared by an effect that replays a capture, so the content's draws are dropped; set again after.
    void SetInScene(bool inScene) { m_InScene = inScene; }
    uint32_t GetVertexCount() const { return m_VertexCount; }

private:
    template <typename T> void SetDesired(T& desired, T value);
    void SendAlphaMode(AlphaBlendMode mode);
    void ClearStageTextures();

    bool m_UseEventQuery = true;
    // Issued after every frame and waited for after Present; made once per device.
    platform::gfx::Ref<platform::gfx::Query> m_Query;
    std::array<uint32_t, 7> m_VerticesPerPrimitive{};
    std::array<uint32_t, 7> m_MinimumVertices{};
    bool m_Dirty = false;
    bool m_InScene = false;
    uint32_t m_StageCount = StageCount;
    std::array<CStageState, StageCount> m_Desired{};
    std::array<CStageState, StageCount> m_Applied{};
    BlendMode m_BlendDesired = BlendNormal;
    uint32_t m_BlendApplied = 0; // 0 until first sent
    AlphaBlendMode m_AlphaDesired = AlphaBlendAdditive;
    uint32_t m_AlphaApplied = 0;
    std::shared_ptr<CShader> m_ShaderDesired;
    std::shared_ptr<CShader> m_ShaderApplied;
    platform::gfx::Texture* m_RenderTargetDesired = nullptr;
    platform::gfx::Texture* m_RenderTargetApplied = nullptr;
    uint32_t m_PrimitiveType = NoPrimitive;
    uint32_t m_VertexFormat = 0;
    uint32_t m_VertexSize = 0;
    uint32_t m_VertexCount = 0;
    std::array<CVertex, VertexCapacity> m_Vertices;
};

} // namespace vx::graphics
