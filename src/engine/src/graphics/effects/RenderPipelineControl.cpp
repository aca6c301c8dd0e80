/*
 * Wraps the drawing between Begin and End in an effect. In on-start mode it changes the render
 * state before the content and restores it after. The capturing modes draw the content into a
 * texture and put that on the previous target in End: on-stop captures on each pass, while once
 * and snapshot reuse their first capture. If no texture can be made, the pass falls back to
 * on-start. m_InPass locks the setters between Begin and End, and m_PassMode holds the mode chosen
 * for the current pass.
 */
#include "vx/graphics/effects/RenderPipelineControl.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/AppRenderer.h"
#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/graphics/factories/ShadersFactory.h"
#include "vx/graphics/shaders/Shader.h"
#include "vx/misc/Log.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace vx::graphics
{
namespace
{

// The largest side that survives the cast to uint16_t in CreateRenderTarget.
constexpr int32_t s_MaxTargetSide = 65535;

template <typename T> struct SNamed
{
    std::string_view name;
    T value;
};

constexpr SNamed<int32_t> s_Modes[] = {
    {"none", CRenderPipelineControl::ModeNone},         {"on-start", CRenderPipelineControl::ModeOnStart},
    {"on-stop", CRenderPipelineControl::ModeOnStop},    {"once", CRenderPipelineControl::ModeOnce},
    {"snapshot", CRenderPipelineControl::ModeSnapshot},
};
constexpr SNamed<int32_t> s_BlendModes[] = {
    {"none", BlendNone}, {"normal", BlendNormal}, {"additive", BlendAdditive}};
constexpr SNamed<int32_t> s_AlphaBlendModes[] = {
    {"none", AlphaBlendNone},
    {"normal", AlphaBlendNormal},
    {"additive", AlphaBlendAdditive},
    {"follow-rgb", AlphaBlendFollowRGB},
};

// The value of the attribute in the table; false when absent or not listed.
template <size_t N>
bool ReadNamed(const core::CSettingsGroup& group, const IdString& key, const SNamed<int32_t> (&table)[N],
               int32_t& out)
{
    const core::SettingsAttribute* attribute = group.FindAttribute(key);
    if (!attribute)
        return false;
    for (const SNamed<int32_t>& entry : table)
    {
        if (attribute->value.Text() == entry.name)
        {
            // The output is written on a match alone, so callers can pass a member and keep its
            // value when nothing matches.
            out = entry.value;
            return true;
        }
    }
    return false;
}

// A number of a transformation step: absent or empty reads 0; false when it does not convert.
bool ReadStepNumber(const core::CSettingsGroup& step, const IdString& key, float& out)
{
    out = 0.0f;
    return !step.FindAttribute(key) || step.ReadFloat(key, out);
}

// Multiplying a transform by this cancels the screen matrix, leaving coordinates in target pixels.
core::CMatrix3 InverseScreen(const CRenderer& renderer)
{
    core::CMatrix3 inverse;
    renderer.m_Context.GetScreenMatrix().Inverse(inverse);
    return inverse;
}

constexpr core::CColor s_White(255, 255, 255, 255);

} // namespace

// Numbers are separated by white space. Parsing stops at the first one that fails and the rest
// stay 0, so "0 0 100 0" sets two points and leaves the others at the origin.
CClipQuad ParseClipQuad(const char* text)
{
    float v[8] = {};
    std::sscanf(text, "%f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    return {CClipPoint{v[0], v[1]}, CClipPoint{v[2], v[3]}, CClipPoint{v[4], v[5]}, CClipPoint{v[6], v[7]}};
}

CRenderPipelineControl::CRenderPipelineControl() = default;

CRenderPipelineControl::CRenderPipelineControl(int32_t mode) : m_Mode(mode), m_PassMode(mode)
{
    RecreateRenderTarget();
}

// Copies the configuration but no pass state. The copy shares the shader, gets a render target of
// its own, and has to capture its content again.
CRenderPipelineControl::CRenderPipelineControl(const CRenderPipelineControl& other)
    : m_ClearRenderTarget(other.m_ClearRenderTarget), m_SaveState(other.m_SaveState),
      m_TransformSet(other.m_TransformSet), m_ColorSet(other.m_ColorSet),
      m_BlendModeSet(other.m_BlendModeSet), m_AlphaBlendModeSet(other.m_AlphaBlendModeSet),
      m_ClippingSet(other.m_ClippingSet), m_SizeSet(other.m_SizeSet), m_AdjustSize(other.m_AdjustSize),
      m_Mode(other.m_Mode), m_PassMode(other.m_Mode), m_Relative(other.m_Relative), m_Shader(other.m_Shader),
      m_Transform(other.m_Transform), m_Color(other.m_Color), m_BlendMode(other.m_BlendMode),
      m_AlphaBlendMode(other.m_AlphaBlendMode), m_ClipQuad(other.m_ClipQuad),
      m_ClearColor(other.m_ClearColor), m_SecondPassClearColor(other.m_SecondPassClearColor),
      m_RenderTargetSize(other.m_RenderTargetSize)
{
    RecreateRenderTarget();
}

CRenderPipelineControl::~CRenderPipelineControl() = default;

std::unique_ptr<CRenderPipelineControl> CRenderPipelineControl::Clone() const
{
    return std::make_unique<CRenderPipelineControl>(*this);
}

// Drops the render target and its capture even when the mode stays the same.
void CRenderPipelineControl::SetMode(int32_t mode)
{
    if (m_InPass)
        return;
    m_Mode = m_PassMode = mode;
    RecreateRenderTarget();
}

// Without a shaders factory the weak pointer stays empty, and SetShader then clears the current
// shader.
void CRenderPipelineControl::LoadShaderAsset(const IdString& id)
{
    if (m_InPass)
        return;
    std::weak_ptr<CShader> shader;
    if (g_ShadersFactory)
        shader = g_ShadersFactory->GetShader(id);
    SetShader(shader);
}

// Takes a strong reference, so the shader lives as long as the effect uses it. An expired pointer
// clears it.
void CRenderPipelineControl::SetShader(const std::weak_ptr<CShader>& shader)
{
    if (m_InPass)
        return;
    m_Shader = shader.lock();
}

void CRenderPipelineControl::SetTransform(const core::CMatrix3& transform)
{
    if (m_InPass)
        return;
    m_Transform = transform;
    m_TransformSet = true;
}

void CRenderPipelineControl::SetClipping(const CClipQuad& quad)
{
    if (m_InPass)
        return;
    m_ClipQuad = quad;
    m_ClippingSet = true;
}

void CRenderPipelineControl::SetSaveState(bool saveState)
{
    if (!m_InPass)
        m_SaveState = saveState;
}

// Attributes that are absent leave the current values alone, so settings can be laid over an
// already configured effect. Does nothing during a pass.
void CRenderPipelineControl::LoadSettings(const core::CSettingsGroup& group)
{
    if (m_InPass)
        return;
    // Holds back RecreateRenderTarget while values change one by one. Otherwise SetMode would
    // build a target before the new size is read; the call at the end builds it once from the
    // final values.
    m_Loading = true;

    int32_t mode = m_Mode;
    if (ReadNamed(group, IdString("mode"), s_Modes, mode))
        SetMode(mode);
    if (group.FindAttribute(IdString("shader")))
        LoadShaderAsset(group.GetAttributeId(IdString("shader")));
    if (group.ReadColor(IdString("color"), m_Color))
        m_ColorSet = true;
    // The temporary string gives the parser null-terminated text and lives until the call returns.
    if (const core::SettingsAttribute* clipping = group.FindAttribute(IdString("clipping")))
        SetClipping(ParseClipQuad(std::string(clipping->value.Text()).c_str()));
    if (ReadNamed(group, IdString("blendmode"), s_BlendModes, m_BlendMode))
        m_BlendModeSet = true;
    if (ReadNamed(group, IdString("blendmode_alpha"), s_AlphaBlendModes, m_AlphaBlendMode))
        m_AlphaBlendModeSet = true;
    group.ReadBool(IdString("rtclear"), m_ClearRenderTarget);
    group.ReadColor(IdString("rtclear_color"), m_ClearColor);
    group.ReadColor(IdString("rtclear_color_2nd_pass"), m_SecondPassClearColor);
    group.ReadBool(IdString("savestate"), m_SaveState);
    LoadTransformations(group);
    group.ReadBool(IdString("relative"), m_Relative);
    if (group.FindAttribute(IdString("rtsize")))
    {
        m_RenderTargetSize = group.GetIntVector(IdString("rtsize"));
        m_SizeSet = true;
    }
    group.ReadBool(IdString("adjust_rtsize"), m_AdjustSize);

    LoadEffectSettings(group);
    m_Loading = false;
    RecreateRenderTarget();
}

// Steps are multiplied in document order, so the first is applied to a point first: offset 10
// followed by scale 2 takes x = 1 to 22. A step with an unknown name or a number that does not
// convert is skipped and the others still count.
void CRenderPipelineControl::LoadTransformations(const core::CSettingsGroup& group)
{
    const core::CSettingsGroup* transformations = group.FindChild(IdString("transformations"), false);
    if (!transformations || transformations->Children().empty())
        return;
    core::CMatrix3 matrix;
    for (const core::CSettingsGroup::Ptr& step : transformations->Children())
    {
        const std::string_view name = step->Name().Text();
        float a = 0.0f;
        float b = 0.0f;
        core::CMatrix3 factor;
        if (name == "offset")
        {
            if (!ReadStepNumber(*step, IdString("dx"), a) || !ReadStepNumber(*step, IdString("dy"), b))
                continue;
            factor.SetTranslation(a, b);
        }
        else if (name == "scale")
        {
            if (!ReadStepNumber(*step, IdString("kx"), a) || !ReadStepNumber(*step, IdString("ky"), b))
                continue;
            factor.SetScale(a, b);
        }
        else if (name == "rotate")
        {
            if (!ReadStepNumber(*step, IdString("angle"), a))
                continue;
            // Settings give degrees and the matrix takes radians: 90 becomes about 1.571.
            factor.SetRotation(a * std::numbers::pi_v<float> / 180.0f);
        }
        else
        {
            continue;
        }
        matrix *= factor;
    }
    // Reached even if all the steps were skipped; the transform is then the identity but still
    // counts as set.
    SetTransform(matrix);
}

// The screen matrix scales the size when adjustment is on, an explicit size was given and a
// renderer exists. Rounding up keeps partly covered pixels: 101 at scale 1.5 is 151.5 and becomes
// 152. The matrix's translation plays no part in a size.
std::array<int32_t, 2> CRenderPipelineControl::GetRenderTargetSize() const
{
    const CRenderer* renderer = GetAppRenderer();
    if (!m_AdjustSize || !m_SizeSet || !renderer)
        return m_RenderTargetSize;
    const core::CMatrix3& s = renderer->m_Context.GetScreenMatrix();
    const float w = static_cast<float>(m_RenderTargetSize[0]);
    const float h = static_cast<float>(m_RenderTargetSize[1]);
    return {static_cast<int32_t>(std::ceil(s.m[0] * w + s.m[3] * h)),
            static_cast<int32_t>(std::ceil(s.m[1] * w + s.m[4] * h))};
}

// Returns null for a size out of range, a missing factory or a surface that can't be created.
std::shared_ptr<CTexture> CRenderPipelineControl::CreateRenderTarget() const
{
    const std::array<int32_t, 2> size = GetRenderTargetSize();
    if (size[0] < 1 || size[1] < 1 || size[0] > s_MaxTargetSide || size[1] > s_MaxTargetSide)
        return nullptr;
    CGraphicsFactory* factory = GetGraphicsFactory();
    CSurface* surface =
        factory ? factory->CreateSurface(static_cast<uint16_t>(size[0]), static_cast<uint16_t>(size[1]), true)
                : nullptr;
    if (!surface)
        return nullptr;
    auto texture = std::make_shared<CTexture>(surface, nullptr, nullptr);
    // With a device present the surface must also yield a device texture. Without a device it is
    // accepted as it is.
    if (CD3D9DeviceHolder::Instance().m_Device && !surface->GetDeviceTexture())
        return nullptr; // the texture's release hands the surface back to the factory
    return texture;
}

// Without an explicit size the target follows the application renderer.
std::array<int32_t, 2> CRenderPipelineControl::WantedSize() const
{
    const CRenderer* renderer = GetAppRenderer();
    if (!m_SizeSet && renderer)
        return {renderer->m_Width, renderer->m_Height};
    return m_RenderTargetSize;
}

// Throws away the old target and any capture, then builds a new target if the mode needs one. The
// raw surface pointer belongs to the texture, so the two must be reset and set together.
void CRenderPipelineControl::RecreateRenderTarget()
{
    if (m_Loading)
        return;
    m_RenderTarget.reset();
    m_RenderTargetSurface = nullptr;
    m_Captured = false;
    m_OnceKeepsFirst = false;
    if (!IsCapturingMode(m_Mode))
        return;
    // Stored first because CreateRenderTarget works out its size from this member.
    m_RenderTargetSize = WantedSize();
    m_RenderTarget = CreateRenderTarget();
    m_TargetFailed = !m_RenderTarget;
    if (m_RenderTarget)
    {
        m_RenderTargetSurface = m_RenderTarget->m_Surface;
        m_TargetFresh = true;
        m_TargetFailureLogged = false;
    }
    else
    {
        // EnsureRenderTarget compares these with the present size and device to decide whether
        // another attempt makes sense.
        m_FailedSize = GetRenderTargetSize();
        m_FailedDevice = CD3D9DeviceHolder::Instance().m_Device.Get();
    }
}

bool CRenderPipelineControl::EnsureRenderTarget(CRenderer&)
{
    // A lost target takes its captured image with it. Recreating it clears m_Captured, so once and
    // snapshot capture again; on-stop redraws its content on each pass anyway and keeps its
    // target.
    const bool lost = m_RenderTargetSurface && !m_RenderTargetSurface->GetDeviceTexture();
    if (lost && m_Mode != ModeOnStop)
        RecreateRenderTarget();
    if (!m_RenderTarget)
    {
        std::array<int32_t, 2> wanted = WantedSize();
        // GetRenderTargetSize reads the member, so the wanted size is swapped in for the call and
        // the old one swapped back right after.
        std::swap(wanted, m_RenderTargetSize);
        const std::array<int32_t, 2> scaled = GetRenderTargetSize();
        std::swap(wanted, m_RenderTargetSize);
        // After a failure, creation is retried when the scaled size or the device has changed, not
        // on each Begin.
        if (!m_TargetFailed || scaled != m_FailedSize ||
            CD3D9DeviceHolder::Instance().m_Device.Get() != m_FailedDevice)
            RecreateRenderTarget();
    }
    if (m_RenderTarget)
        return true;
    // Logs once per run of failures; a successful creation resets the flag.
    if (!m_TargetFailureLogged)
    {
        VX_LOG("graphics", misc::LogWarning,
               "Render effect has no render target of %i x %i: drawing directly", m_FailedSize[0],
               m_FailedSize[1]);
        m_TargetFailureLogged = true;
    }
    return false;
}

// Remembers the previous target for End to restore. A new target is cleared to transparent black
// even when clearing is turned off, since its first contents are not defined; later passes then
// draw over what is there.
void CRenderPipelineControl::BeginCapture(CRenderer& renderer)
{
    m_SavedRenderTarget = renderer.m_RenderTarget;
    renderer.SetRenderTarget(m_RenderTargetSurface);
    if (m_ClearRenderTarget || m_TargetFresh)
        renderer.GetBatcher().Clear(m_ClearRenderTarget ? m_ClearColor : core::CColor(0, 0, 0, 0));
    m_TargetFresh = false;
}

// Replaces the transform so that the screen offset cancels out and the content starts at the
// target's origin. With screen scale 2 and offset 10 the inverse offset is -5, and x ends at (x -
// 5) * 2 + 10 = 2x. Clipping is turned off as well; EndRelative restores both.
void CRenderPipelineControl::BeginRelative(CRenderer& renderer)
{
    if (!m_Relative)
        return;
    m_SavedTransform = renderer.m_Context.GetTransform();
    const core::CMatrix3 inverse = InverseScreen(renderer);
    core::CMatrix3 translation;
    translation.SetTranslation(inverse.m[6], inverse.m[7]);
    renderer.m_Context.SetTransform(translation);
    m_SavedClippingDisabled = renderer.m_ClippingDisabled;
    renderer.m_ClippingDisabled = true;
}

void CRenderPipelineControl::EndRelative(CRenderer& renderer)
{
    if (!m_Relative)
        return;
    renderer.m_Context.SetTransform(m_SavedTransform);
    renderer.m_ClippingDisabled = m_SavedClippingDisabled;
}

// Outside a scene this returns without opening a pass, which makes the matching End do nothing
// too.
void CRenderPipelineControl::Begin(CRenderer& renderer)
{
    CD3D9Batcher& batcher = renderer.GetBatcher();
    if (!batcher.IsInScene())
        return;
    // Drawing batched so far must go out under the old state and target.
    batcher.Flush();
    m_PassMode = m_Mode;
    // Decided afresh on each pass, so the configured mode returns once a target can be made.
    if (IsCapturingMode(m_Mode) && !EnsureRenderTarget(renderer))
        m_PassMode = ModeOnStart;
    m_InPass = true;
    switch (m_PassMode)
    {
    case ModeOnStart:
        ApplyState(renderer);
        break;
    case ModeOnStop:
        BeginCapture(renderer);
        break;
    case ModeOnce:
    case ModeSnapshot:
        if (m_Captured)
        {
            // The capture is already there, so the scene flag is lowered until End. Nested effects
            // see it too, and their Begin returns at once.
            batcher.SetInScene(false);
            break;
        }
        BeginCapture(renderer);
        BeginRelative(renderer);
        break;
    default:
        break;
    }
    OnBegin(renderer);
}

void CRenderPipelineControl::ApplyDrawRestore(CRenderer& renderer)
{
    ApplyState(renderer);
    DrawRenderTarget(renderer);
    RestoreState(renderer);
}

// The first pass runs the capture through the effect into a second texture, which then replaces
// it, so later passes draw the finished image without applying the state again. If the second
// texture can't be made, the plain capture is kept and the effect applied at each draw.
void CRenderPipelineControl::EndOnce(CRenderer& renderer)
{
    CD3D9Batcher& batcher = renderer.GetBatcher();
    if (m_Captured)
    {
        batcher.SetInScene(true);
    }
    else
    {
        if (std::shared_ptr<CTexture> second = CreateRenderTarget())
        {
            renderer.SetRenderTarget(second->m_Surface);
            batcher.Clear(m_SecondPassClearColor);
            ApplyState(renderer);
            renderer.DrawTextureAtOrigin(m_RenderTarget.get(), -1, s_White);
            // Its flush sends the draw before the assignment below releases the texture being
            // drawn.
            RestoreState(renderer);
            m_RenderTarget = std::move(second);
            m_RenderTargetSurface = m_RenderTarget->m_Surface;
        }
        else
        {
            m_OnceKeepsFirst = true;
        }
        renderer.SetRenderTarget(m_SavedRenderTarget);
        EndRelative(renderer);
        m_Captured = true;
    }
    if (m_OnceKeepsFirst)
        ApplyDrawRestore(renderer);
    else
        DrawRenderTarget(renderer);
}

// Works from m_PassMode, not m_Mode, so a pass that fell back to on-start is closed the same way.
void CRenderPipelineControl::End(CRenderer& renderer)
{
    if (!m_InPass)
        return;
    OnEnd(renderer);
    switch (m_PassMode)
    {
    case ModeOnStart:
        RestoreState(renderer);
        break;
    case ModeOnStop:
        // The previous target must return before the capture is drawn, or the texture would be
        // drawn into itself.
        renderer.SetRenderTarget(m_SavedRenderTarget);
        ApplyState(renderer);
        renderer.DrawTextureAtOrigin(m_RenderTarget.get(), -1, s_White);
        RestoreState(renderer);
        break;
    case ModeOnce:
        EndOnce(renderer);
        break;
    case ModeSnapshot:
        if (m_Captured)
        {
            renderer.GetBatcher().SetInScene(true);
        }
        else
        {
            renderer.SetRenderTarget(m_SavedRenderTarget);
            EndRelative(renderer);
            m_Captured = true;
        }
        ApplyDrawRestore(renderer);
        break;
    default:
        break;
    }
    // Cleared after the drawing, so the hooks can't change the configuration halfway through.
    m_InPass = false;
    renderer.GetBatcher().Flush();
}

// Order matters: the state is pushed before the first change, and ApplyShader runs after m_Shader
// is set so that a derived effect can replace it. SetSaveState is refused during a pass, which
// keeps this push and the pop in RestoreState paired.
void CRenderPipelineControl::ApplyState(CRenderer& renderer)
{
    CRenderContext& context = renderer.m_Context;
    if (m_SaveState)
        context.PushState();
    const int32_t mode = ActiveMode();
    // Here the captured image is drawn, so the current transform is replaced and the screen matrix
    // cancelled. The other modes add their transform to the current one.
    if (mode == ModeOnStop || mode == ModeOnce)
    {
        const core::CMatrix3 own = m_TransformSet ? m_Transform : core::CMatrix3();
        context.SetTransform(own * InverseScreen(renderer));
    }
    else if (m_TransformSet)
    {
        context.MultiplyTransform(m_Transform);
    }
    if (m_ColorSet)
        context.SetColor(m_Color);
    if (m_BlendModeSet)
        context.SetBlendMode(static_cast<BlendMode>(m_BlendMode));
    if (m_AlphaBlendModeSet)
        context.SetAlphaBlendMode(static_cast<AlphaBlendMode>(m_AlphaBlendMode));
    if (m_ClippingSet)
        context.IntersectClip(m_ClipQuad[0], m_ClipQuad[1], m_ClipQuad[2], m_ClipQuad[3]);
    if (m_Shader)
        renderer.SetShader(m_Shader);
    ApplyShader(renderer);
    if (m_Shader)
        m_Shader->m_PixelConstantsCurrent = true;
}

// OnRestore runs while the effect's state is still in force; the pop follows it.
void CRenderPipelineControl::RestoreState(CRenderer& renderer)
{
    OnRestore(renderer);
    if (m_SaveState)
        renderer.m_Context.PopState();
    renderer.GetBatcher().Flush();
}

// The push and pop keep the placement from reaching later drawing.
void CRenderPipelineControl::DrawRenderTarget(CRenderer& renderer)
{
    renderer.PushTransform();
    PlaceRenderTarget(renderer);
    renderer.DrawTextureAtOrigin(m_RenderTarget.get(), -1, s_White);
    renderer.PopTransform();
}

// Sets the transform under which the captured texture lands where its content belongs. A plain
// target covers the screen from its origin, so the inverse screen matrix is enough.
void CRenderPipelineControl::PlaceRenderTarget(CRenderer& renderer)
{
    CRenderContext& context = renderer.m_Context;
    const core::CMatrix3 inverse = InverseScreen(renderer);
    if (!m_Relative)
    {
        context.SetTransform(inverse);
        return;
    }
    // A relative target holds content already enlarged by the screen scale. This undoes the scale
    // and then applies the current transform: at scale 2, target pixel 20 becomes local 10,
    // whatever the screen offset.
    const core::CMatrix3& screen = context.GetScreenMatrix();
    core::CMatrix3 translation;
    translation.SetTranslation(screen.m[6], screen.m[7]);
    context.SetTransform(translation * inverse * context.GetTransform());
}

} // namespace vx::graphics
