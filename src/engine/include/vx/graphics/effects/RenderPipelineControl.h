#pragma once

#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/graphics/ClipPolygon.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::platform::gfx
{
class Device;
}

namespace vx::graphics
{

class CRenderer;
class CShader;
class CSurface;
class CTexture;

using CClipQuad = std::array<CClipPoint, 4>;

// "%f %f %f %f %f %f %f %f": four corners; numbers that cannot be read stay 0.
CClipQuad ParseClipQuad(const char* text);

// Wraps the drawing of some content between Begin and End and changes how it reaches the screen: by
// changing the renderer's state around it (on-start), or by capturing it into a render target of its
// own and drawing that back every frame (on-stop) or from a cached capture (once, snapshot). The base of
// every render effect, and the effect of class "basic". While in a pass every setter is ignored.
//
// A capturing control needs a usable render target (1..65535 pixels a side, with a device texture when a
// device exists); without one it draws directly, as on-start, and says so once.
class CRenderPipelineControl
{
public:
    enum Mode : int32_t
    {
        ModeNone = 0,
        ModeOnStart = 1,
        ModeOnStop = 2,
        ModeOnce = 3,
        ModeSnapshot = 4,
    };

    // Mode on-start; creates nothing.
    CRenderPipelineControl();
    explicit CRenderPipelineControl(int32_t mode);
    // Every setting; no render target of the other's, no capture.
    CRenderPipelineControl(const CRenderPipelineControl& other);
    CRenderPipelineControl& operator=(const CRenderPipelineControl&) = delete;
    virtual ~CRenderPipelineControl();

    virtual void SetMode(int32_t mode);
    // The shader asset of that id, loaded by the shaders factory when needed; none when it does not exist.
    virtual void LoadShaderAsset(const IdString& id);
    virtual void SetShader(const std::weak_ptr<CShader>& shader);
    virtual std::unique_ptr<CRenderPipelineControl> Clone() const;
    // Classes read their own keys here.
    virtual void LoadEffectSettings(const core::CSettingsGroup& /*group*/) {}
    // Classes bind their own shader and constants here; runs inside ApplyState.
    virtual void ApplyShader(CRenderer& /*renderer*/) {}
    virtual void OnRestore(CRenderer& /*renderer*/) {}
    virtual void OnBegin(CRenderer& /*renderer*/) {}
    virtual void OnEnd(CRenderer& /*renderer*/) {}

    // The keys of the group's attributes, then LoadEffectSettings; the render target is made once.
    void LoadSettings(const core::CSettingsGroup& group);
    void SetTransform(const core::CMatrix3& transform);
    void SetClipping(const CClipQuad& quad);
    void SetSaveState(bool saveState);

    // In matching pairs on one renderer within a frame; nesting different controls is allowed. Outside a
    // scene Begin opens no pass and End does nothing.
    void Begin(CRenderer& renderer);
    void End(CRenderer& renderer);
    void ApplyState(CRenderer& renderer);
    void RestoreState(CRenderer& renderer);

    // The stored size, scaled by the screen transform (rounded up) when adjusting an explicit size.
    std::array<int32_t, 2> GetRenderTargetSize() const;
    void RecreateRenderTarget();
    // Null when the size or the device cannot hold a target. A new target's first use clears it.
    std::shared_ptr<CTexture> CreateRenderTarget() const;
    void DrawRenderTarget(CRenderer& renderer);
    void PlaceRenderTarget(CRenderer& renderer);

    bool IsInPass() const { return m_InPass; }
    int32_t GetMode() const { return m_Mode; }
    bool IsCaptured() const { return m_Captured; }
    const std::shared_ptr<CShader>& GetShader() const { return m_Shader; }
    const std::shared_ptr<CTexture>& GetRenderTarget() const { return m_RenderTarget; }
    const core::CColor& GetColor() const { return m_Color; }

protected:
    // The mode of the pass under way (a capture without a target runs on-start), else the mode.
    int32_t ActiveMode() const { return m_InPass ? m_PassMode : m_Mode; }
    bool IsCapturingMode(int32_t mode) const { return mode >= ModeOnStop && mode <= ModeSnapshot; }

private:
    // A usable render target for this pass, made again when it is missing or lost and something that
    // decides it changed since the last failure.
    bool EnsureRenderTarget(CRenderer& renderer);
    // Saves the renderer's target, selects the own one and clears it.
    void BeginCapture(CRenderer& renderer);
    void BeginRelative(CRenderer& renderer);
    void EndRelative(CRenderer& renderer);
    void EndOnce(CRenderer& renderer);
    void ApplyDrawRestore(CRenderer& renderer);
    void LoadTransformations(const core::CSettingsGroup& group);
    std::array<int32_t, 2> WantedSize() const;

    CSurface* m_SavedRenderTarget = nullptr;
    bool m_InPass = false;
    bool m_ClearRenderTarget = true;
    bool m_SaveState = true;
    bool m_TransformSet = false;
    bool m_ColorSet = false;
    bool m_BlendModeSet = false;
    bool m_AlphaBlendModeSet = false;
    bool m_ClippingSet = false;
    bool m_SizeSet = false;
    bool m_AdjustSize = true;
    bool m_Captured = false;
    core::CMatrix3 m_SavedTransform;
    bool m_SavedClippingDisabled = false;
    bool m_Loading = false;
    int32_t m_Mode = ModeOnStart;
    int32_t m_PassMode = ModeOnStart;
    bool m_Relative = false;
    std::shared_ptr<CShader> m_Shader;
    core::CMatrix3 m_Transform;
    core::CColor m_Color = core::CColor(255, 255, 255, 255);
    int32_t m_BlendMode = 0;
    int32_t m_AlphaBlendMode = 0;
    CClipQuad m_ClipQuad{};
    core::CColor m_ClearColor = core::CColor(0, 0, 0, 0);
    core::CColor m_SecondPassClearColor = core::CColor(0, 0, 0, 0);
    std::array<int32_t, 2> m_RenderTargetSize = {0, 0};
    CSurface* m_RenderTargetSurface = nullptr;
    std::shared_ptr<CTexture> m_RenderTarget;

    bool m_TargetFresh = false;    // never drawn into: the first capture clears it
    bool m_OnceKeepsFirst = false; // once mode's second target failed: the first is drawn every frame
    bool m_TargetFailed = false;   // the last attempt gave no target
    bool m_TargetFailureLogged = false;
    std::array<int32_t, 2> m_FailedSize = {0, 0};
    const platform::gfx::Device* m_FailedDevice = nullptr;
};

} // namespace vx::graphics
