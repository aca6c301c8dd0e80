/*
 * Collects vertices of one primitive kind and draws them through Direct3D 9 in batches that last
 * until a state or the kind changes, or the buffer fills. The setters only record desired states;
 * the applied records mirror what the device was last told, and ApplyStates sends the differences.
 * PushVertices compares the two and draws the buffered vertices under the old states before new
 * ones go out. InitDeviceState has to run on a new or reset device first; after that a frame goes
 * from BeginScene through the pushes to EndScene, which presents it.
 */
#include "vx/graphics/D3D9Batcher.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/D3D9Log.h"
#include "vx/graphics/shaders/D3D9Shader.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <cstring>

namespace vx::graphics
{
namespace gfx = platform::gfx;

namespace
{

constexpr uint32_t Value(auto enumerator)
{
    return static_cast<uint32_t>(enumerator);
}

enum class SlotKind
{
    Stage,
    Sampler,
};

// Links an index in CStageState::m_States to the Direct3D call and state type it is sent with; an
// index without a row is never sent.
struct Slot
{
    uint32_t slot;
    SlotKind kind;
    uint32_t type; // texture-stage or sampler state type
    // Current in stage 0 means the diffuse colour, so Modulate gives texture times vertex colour;
    // Disable in stage 1 ends the chain there.
    uint32_t stage0Default;
    uint32_t stage1Default;
};

constexpr uint32_t Modulate = Value(gfx::TextureOp::Modulate);
constexpr uint32_t Disable = Value(gfx::TextureOp::Disable);
constexpr uint32_t Texture = Value(gfx::TextureArg::Texture);
constexpr uint32_t Current = Value(gfx::TextureArg::Current);
constexpr uint32_t Clamp = Value(gfx::TextureAddress::Clamp);
constexpr uint32_t Linear = Value(gfx::TextureFilter::Linear);
constexpr uint32_t NoFilter = Value(gfx::TextureFilter::None);

// The slots the batcher sends, with the states of its two stages after InitDeviceState.
constexpr Slot s_Slots[] = {
    {1, SlotKind::Stage, Value(gfx::TextureStageState::ColorOp), Modulate, Disable},
    {2, SlotKind::Stage, Value(gfx::TextureStageState::ColorArg1), Texture, Texture},
    {3, SlotKind::Stage, Value(gfx::TextureStageState::ColorArg2), Current, Current},
    {4, SlotKind::Stage, Value(gfx::TextureStageState::AlphaOp), Modulate, Disable},
    {5, SlotKind::Stage, Value(gfx::TextureStageState::AlphaArg1), Texture, Texture},
    {6, SlotKind::Stage, Value(gfx::TextureStageState::AlphaArg2), Current, Current},
    {11, SlotKind::Stage, Value(gfx::TextureStageState::TexCoordIndex), 0, 0},
    {13, SlotKind::Sampler, Value(gfx::SamplerState::AddressU), Clamp, Clamp},
    {14, SlotKind::Sampler, Value(gfx::SamplerState::AddressV), Clamp, Clamp},
    {16, SlotKind::Sampler, Value(gfx::SamplerState::MagFilter), Linear, Linear},
    {17, SlotKind::Sampler, Value(gfx::SamplerState::MinFilter), Linear, Linear},
    {18, SlotKind::Sampler, Value(gfx::SamplerState::MipFilter), NoFilter, NoFilter},
};

struct BlendPair
{
    gfx::Blend source;
    gfx::Blend destination;
};

// With source 0.5, source alpha 0.5 and 0.4 already in the target, BlendNone gives 0.5,
// BlendAdditive 0.25 + 0.4 = 0.65 and the default 0.25 + 0.2 = 0.45.
BlendPair ColorBlend(BlendMode mode)
{
    switch (mode)
    {
    case BlendNone:
        return {gfx::Blend::One, gfx::Blend::Zero};
    case BlendAdditive:
        return {gfx::Blend::SrcAlpha, gfx::Blend::One};
    default:
        return {gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha};
    }
}

// Never returns AlphaBlendFollowRGB, so AlphaBlend gets a mode with factors of its own.
AlphaBlendMode AlphaModeFollowing(BlendMode mode)
{
    switch (mode)
    {
    case BlendNone:
        return AlphaBlendNone;
    case BlendAdditive:
        return AlphaBlendAdditive;
    default:
        return AlphaBlendNormal;
    }
}

// Source alpha 0.5 over an opaque target leaves 0.25 + 0.5 = 0.75 with the default pair; the
// additive pair gives 1.25, which an 8-bit target clamps to 1 and so stays opaque.
BlendPair AlphaBlend(AlphaBlendMode mode)
{
    switch (mode)
    {
    case AlphaBlendNone:
        return {gfx::Blend::One, gfx::Blend::Zero};
    case AlphaBlendAdditive:
        return {gfx::Blend::SrcAlpha, gfx::Blend::One};
    default:
        return {gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha};
    }
}

// D3D's primitive count for n buffered vertices of a kind.
uint32_t PrimitiveCount(uint32_t kind, uint32_t vertices)
{
    // Incomplete primitives drop out: 7 vertices make 2 triangles in a list and 5 in a strip or
    // fan. The checks before the subtractions keep the unsigned count from wrapping, as 1 - 2
    // would.
    switch (kind)
    {
    case TriangleList:
        return vertices / 3;
    case LineList:
        return vertices / 2;
    case LineStrip:
        return vertices >= 2 ? vertices - 1 : 0;
    case TriangleStrip:
    case RenderTriangleFan:
        return vertices >= 3 ? vertices - 2 : 0;
    default:
        return vertices;
    }
}

// Fetched anew on each use because the holder can release or recreate the device; null while there
// is none.
gfx::Device* Device()
{
    return CD3D9DeviceHolder::Instance().m_Device.Get();
}

} // namespace

bool CD3D9Batcher::CStageState::operator==(const CStageState& other) const
{
    return m_Texture == other.m_Texture &&
           std::equal(std::begin(m_States), std::end(m_States), other.m_States);
}

CD3D9Batcher::CD3D9Batcher()
{
    // Both tables are indexed by primitive kind: the step at which a batch may be cut, and the
    // fewest vertices that draw anything. A triangle list has 3 and 3, a triangle strip 1 and 3.
    m_VerticesPerPrimitive = {0, 1, 2, 1, 3, 1, 1};
    m_MinimumVertices = {0, 1, 2, 2, 3, 3, 3};
}

// m_Dirty is only a hint: setting a texture from A to B and back leaves it true, and StatesDiffer
// then tells PushVertices that no flush is needed.
template <typename T> void CD3D9Batcher::SetDesired(T& desired, T value)
{
    m_Dirty = m_Dirty || desired != value;
    desired = value;
}

void CD3D9Batcher::SetBlendMode(BlendMode mode)
{
    SetDesired(m_BlendDesired, mode);
}

void CD3D9Batcher::SetAlphaBlendMode(AlphaBlendMode mode)
{
    SetDesired(m_AlphaDesired, mode);
}

void CD3D9Batcher::SetShader(std::shared_ptr<CShader> shader)
{
    // The comparison has to come before the move, which leaves `shader` empty.
    m_Dirty = m_Dirty || m_ShaderDesired != shader;
    m_ShaderDesired = std::move(shader);
}

// The batcher keeps a raw pointer and no reference, so the texture must live until another is set
// and applied.
void CD3D9Batcher::SetStageTexture(uint32_t stage, gfx::Texture* texture)
{
    SetDesired(m_Desired[stage].m_Texture, texture);
}

void CD3D9Batcher::SetStageState(uint32_t stage, uint32_t slot, uint32_t value)
{
    SetDesired(m_Desired[stage].m_States[slot], value);
}

void CD3D9Batcher::SetRenderTarget(gfx::Texture* texture)
{
    SetDesired(m_RenderTargetDesired, texture);
}

// EndScene makes a new query when it finds none and m_UseEventQuery is still set.
void CD3D9Batcher::ReleaseDeviceObjects()
{
    m_Query = nullptr;
}

// Brings records and device to one known start. It is needed after each creation or reset, since
// Direct3D then has its own default states while the applied records still describe the earlier
// ones.
bool CD3D9Batcher::InitDeviceState()
{
    gfx::Device* device = Device();
    if (!device)
    {
        return false;
    }
    m_Dirty = false;
    m_BlendDesired = BlendNormal;
    m_BlendApplied = 0;
    m_AlphaDesired = AlphaBlendAdditive;
    m_AlphaApplied = 0;
    m_ShaderDesired.reset();
    m_ShaderApplied.reset();
    m_RenderTargetDesired = m_RenderTargetApplied = nullptr;

    struct Fixed
    {
        gfx::RenderState state;
        uint32_t value;
    };
    // The vertices arrive already in screen space, so lighting, depth and clipping are off, and
    // without culling a mirrored quad draws whatever its winding. Of these states only the four
    // blend factors change later, in ApplyBlendMode.
    const Fixed fixedStates[] = {
        {gfx::RenderState::AlphaBlendEnable, 1},
        {gfx::RenderState::SrcBlend, Value(gfx::Blend::SrcAlpha)},
        {gfx::RenderState::DestBlend, Value(gfx::Blend::InvSrcAlpha)},
        {gfx::RenderState::SeparateAlphaBlendEnable, 1},
        {gfx::RenderState::SrcBlendAlpha, Value(gfx::Blend::SrcAlpha)},
        {gfx::RenderState::DestBlendAlpha, Value(gfx::Blend::One)},
        {gfx::RenderState::Lighting, 0},
        {gfx::RenderState::SpecularEnable, 0},
        {gfx::RenderState::ZWriteEnable, 0},
        {gfx::RenderState::ZEnable, 0},
        {gfx::RenderState::CullMode, Value(gfx::Cull::None)},
        {gfx::RenderState::Clipping, 0},
        {gfx::RenderState::DitherEnable, 0},
    };
    for (const Fixed& entry : fixedStates)
    {
        device->SetRenderState(entry.state, entry.value);
    }
    device->SetFVF(gfx::FvfXyzrhwDiffuseSpecularTex1);

    for (uint32_t stage = 0; stage < StageCount; ++stage)
    {
        m_Desired[stage] = {};
        for (const Slot& slot : s_Slots)
        {
            m_Desired[stage].m_States[slot.slot] = stage == 0 ? slot.stage0Default : slot.stage1Default;
        }
    }
    // Forced, because an applied record may equal the desired value although the device no longer
    // has it.
    ApplyStates(true);
    return true;
}

// Sends what differs from the applied records, or everything when forced, and updates them. It
// does not flush, so vertices still buffered at this point would be drawn with the new states.
void CD3D9Batcher::ApplyStates(bool force)
{
    gfx::Device* device = Device();
    if (!device)
    {
        return;
    }
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        CStageState& desired = m_Desired[stage];
        CStageState& applied = m_Applied[stage];
        for (const Slot& slot : s_Slots)
        {
            const uint32_t value = desired.m_States[slot.slot];
            if (!force && value == applied.m_States[slot.slot])
            {
                continue;
            }
            if (slot.kind == SlotKind::Stage)
            {
                device->SetTextureStageState(stage, static_cast<gfx::TextureStageState>(slot.type), value);
            }
            else
            {
                device->SetSamplerState(stage, static_cast<gfx::SamplerState>(slot.type), value);
            }
            applied.m_States[slot.slot] = value;
        }
    }
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        if (force || m_Desired[stage].m_Texture != m_Applied[stage].m_Texture)
        {
            device->SetTexture(stage, m_Desired[stage].m_Texture);
            m_Applied[stage].m_Texture = m_Desired[stage].m_Texture;
        }
    }
    if (force || m_RenderTargetDesired != m_RenderTargetApplied)
    {
        if (!m_RenderTargetDesired)
        {
            // Direct3D 9 accepts no null for target 0, so a null texture stands for the holder's
            // back buffer.
            device->SetRenderTarget(0, CD3D9DeviceHolder::Instance().m_BackBuffer.Get());
        }
        else
        {
            // The device takes its own reference to the target, so this one may end with the
            // block.
            gfx::Ref<gfx::Surface> surface;
            if (gfx::Succeeded(m_RenderTargetDesired->GetSurfaceLevel(0, &surface)))
            {
                device->SetRenderTarget(0, surface.Get());
            }
        }
        m_RenderTargetApplied = m_RenderTargetDesired;
    }
    if (force || m_ShaderDesired != m_ShaderApplied)
    {
        m_ShaderApplied = m_ShaderDesired;
        auto* shader = static_cast<CD3D9Shader*>(m_ShaderApplied.get());
        // A shader gets its missing device objects when it is bound; a null shader puts the device
        // back on the fixed-function pipeline.
        if (shader && shader->MissesDeviceObjects())
        {
            shader->CreateDeviceObjects();
        }
        device->SetVertexShader(shader ? shader->GetVertexShaderObject() : nullptr);
        device->SetPixelShader(shader ? shader->GetPixelShaderObject() : nullptr);
    }
    ApplyBlendMode(force);
}

// Relies on ApplyBlendMode having checked that there is a device.
void CD3D9Batcher::SendAlphaMode(AlphaBlendMode mode)
{
    gfx::Device* device = Device();
    const BlendPair pair = AlphaBlend(mode);
    device->SetRenderState(gfx::RenderState::DestBlendAlpha, Value(pair.destination));
    device->SetRenderState(gfx::RenderState::SrcBlendAlpha, Value(pair.source));
}

// Alpha has to come before colour, because the FollowRGB test needs m_BlendApplied to hold the old
// colour mode. A change from BlendNormal to BlendAdditive while following sends SrcAlpha and One
// for both.
void CD3D9Batcher::ApplyBlendMode(bool force)
{
    gfx::Device* device = Device();
    if (!device)
    {
        return;
    }
    // FollowRGB sends the alpha mode of the colour mode whenever either changes; any other alpha mode is
    // sent when it changes.
    if (m_AlphaDesired == AlphaBlendFollowRGB)
    {
        if (force || m_AlphaApplied != AlphaBlendFollowRGB || m_BlendApplied != m_BlendDesired)
        {
            SendAlphaMode(AlphaModeFollowing(m_BlendDesired));
        }
    }
    else if (force || m_AlphaApplied != m_AlphaDesired)
    {
        SendAlphaMode(m_AlphaDesired);
    }
    m_AlphaApplied = m_AlphaDesired;

    if (!force && m_BlendApplied == m_BlendDesired)
    {
        return;
    }
    const BlendPair pair = ColorBlend(m_BlendDesired);
    device->SetRenderState(gfx::RenderState::DestBlend, Value(pair.destination));
    device->SetRenderState(gfx::RenderState::SrcBlend, Value(pair.source));
    m_BlendApplied = m_BlendDesired;
}

bool CD3D9Batcher::StatesDiffer() const
{
    return m_RenderTargetDesired != m_RenderTargetApplied || m_ShaderDesired != m_ShaderApplied ||
           m_BlendDesired != m_BlendApplied || m_AlphaDesired != m_AlphaApplied || m_Desired != m_Applied;
}

// Copies the vertices, so the caller may reuse its array at once. Outside a scene or with an
// unknown kind the call does nothing.
void CD3D9Batcher::PushVertices(PrimitiveType kind, const CVertex* vertices, uint32_t count)
{
    if (!m_InScene || kind < PointList || kind > RenderTriangleFan)
    {
        return;
    }
    if ((m_Dirty && StatesDiffer()) || kind != m_PrimitiveType ||
        m_VertexFormat != gfx::FvfXyzrhwDiffuseSpecularTex1 || m_VertexSize != sizeof(CVertex))
    {
        // The buffered vertices belong to the old states and the old kind, so they are drawn
        // before either changes.
        Flush();
        ApplyStates(false);
        m_PrimitiveType = kind;
        m_VertexFormat = gfx::FvfXyzrhwDiffuseSpecularTex1;
        m_VertexSize = sizeof(CVertex);
    }
    uint32_t room = VertexCapacity - m_VertexCount;
    while (room < count)
    {
        // The part that still fits is cut to whole steps: with room for 7 vertices of a triangle
        // list, 6 are copied and one place stays empty. If less than one primitive fits, nothing
        // is copied and the flush alone makes room.
        room -= room % m_VerticesPerPrimitive[kind];
        if (room < m_MinimumVertices[kind])
        {
            room = 0;
        }
        std::memcpy(&m_Vertices[m_VertexCount], vertices, room * sizeof(CVertex));
        m_VertexCount += room;
        vertices += room;
        count -= room;
        Flush();
        room = VertexCapacity;
    }
    std::memcpy(&m_Vertices[m_VertexCount], vertices, count * sizeof(CVertex));
    m_VertexCount += count;
    // Desired and applied states agree by now, so the next push can skip the full comparison
    // unless a setter changes something.
    m_Dirty = false;
}

// Draws with the states the device has now and sends no pending ones. The buffer is emptied even
// when there is no device or no whole primitive, so those vertices are dropped, not kept for
// later.
void CD3D9Batcher::Flush()
{
    if (m_VertexCount == 0)
    {
        return;
    }
    const uint32_t primitives = PrimitiveCount(m_PrimitiveType, m_VertexCount);
    gfx::Device* device = Device();
    if (device && primitives > 0)
    {
        // DrawPrimitiveUP has finished with the caller's memory when it returns, so the buffer can
        // be refilled straight away.
        device->DrawPrimitiveUP(static_cast<gfx::PrimitiveType>(m_PrimitiveType), primitives,
                                m_Vertices.data(), sizeof(CVertex));
    }
    m_VertexCount = 0;
}

void CD3D9Batcher::Clear(const core::CColor& color)
{
    // Earlier vertices must reach the old target before it is wiped, and a pending render target
    // must be bound for the clear to hit it.
    Flush();
    ApplyStates(false);
    if (gfx::Device* device = Device())
    {
        device->Clear(gfx::ClearTarget, color.ToArgb(), 0.0f, 0);
    }
}

void CD3D9Batcher::ClearStageTextures()
{
    for (uint32_t stage = 0; stage < m_StageCount; ++stage)
    {
        SetStageTexture(stage, nullptr);
    }
}

bool CD3D9Batcher::BeginScene()
{
    gfx::Device* device = Device();
    if (!device)
    {
        return false;
    }
    if (const gfx::HResult result = device->BeginScene(); gfx::Failed(result))
    {
        LogD3D9Failure(misc::LogDetail, "Begin scene", result);
        return false;
    }
    // After a Present with the Discard swap effect the back buffer's contents are undefined, so
    // each scene starts from a full clear.
    Clear(core::CColor(0, 0, 0, 255));
    m_InScene = true;
    ClearStageTextures();
    ApplyStates(true);
    m_VertexCount = 0;
    // No pushed kind equals this, so the first push of the scene takes the flush-and-apply branch.
    m_PrimitiveType = NoPrimitive;
    return true;
}

bool CD3D9Batcher::EndScene()
{
    // The last batch has to be drawn while the device is still inside its scene.
    Flush();
    // Only the desired records change here; the device keeps its textures until the next
    // ApplyStates.
    ClearStageTextures();
    gfx::Device* device = Device();
    if (!device)
    {
        m_InScene = false;
        return true;
    }
    device->EndScene();

    if (m_UseEventQuery && !m_Query)
    {
        if (const gfx::HResult result = device->CreateQuery(gfx::QueryType::Event, &m_Query);
            gfx::Failed(result))
        {
            LogD3D9Failure(misc::LogWarning, "Create query", result);
        }
        // A failed creation turns the query off, so later frames neither try again nor wait.
        m_UseEventQuery = m_Query != nullptr;
    }
    if (m_Query)
    {
        // The event signals once the GPU has finished the commands issued before it, so the wait
        // after Present keeps the CPU from queueing frames ahead.
        m_Query->Issue(gfx::IssueEnd);
    }
    const gfx::HResult presented = device->Present();
    if (gfx::Failed(presented))
    {
        LogD3D9Failure(misc::LogDetail, "Present", presented);
        m_Query = nullptr; // a lost device's query goes with it
    }
    else if (m_Query)
    {
        // The device blocks inside each flushing poll; an error (the device was lost) ends the wait.
        gfx::HResult done = gfx::False;
        do
        {
            done = m_Query->GetData(nullptr, 0, gfx::GetDataFlush);
        } while (done == gfx::False);
        if (gfx::Failed(done))
        {
            m_Query = nullptr;
        }
    }
    m_InScene = false;
    return true;
}

} // namespace vx::graphics
