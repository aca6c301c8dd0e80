/*
 * Implements a Direct3D 9 style device on top of Backend calls: it validates arguments, keeps the
 * state tables and bindings, and leaves the GPU work to the backend. Initialize sizes the back
 * buffer and restores the default state; drawing then needs SetFVF and an open scene, and Present
 * needs the scene closed. Textures, surfaces, queries and shaders register with the device as
 * children, and it deletes itself once both its own references and its children are gone. After a
 * loss, draws and clears skip the backend until Reset succeeds.
 */
#include "platform/gfx/Device.h"

#include "platform/gfx/Direct3D.h"
#include "platform/gfx/PixelFormat.h"

namespace vx::platform::gfx
{
namespace
{

constexpr uint32_t Value(auto enumerator)
{
    return static_cast<uint32_t>(enumerator);
}

bool IsBlend(uint32_t v)
{
    return v == Value(Blend::Zero) || v == Value(Blend::One) || v == Value(Blend::SrcAlpha) ||
           v == Value(Blend::InvSrcAlpha);
}
bool IsAny(uint32_t)
{
    return true;
}
bool IsCull(uint32_t v)
{
    return v >= Value(Cull::None) && v <= Value(Cull::Ccw);
}
bool IsOp(uint32_t v)
{
    return v >= Value(TextureOp::Disable) && v <= Value(TextureOp::Modulate);
}
bool IsArg(uint32_t v)
{
    return v <= Value(TextureArg::Texture);
}
bool IsAddress(uint32_t v)
{
    return v == Value(TextureAddress::Wrap) || v == Value(TextureAddress::Clamp);
}
bool IsFilter(uint32_t v)
{
    return v <= Value(TextureFilter::Linear);
}

// A row serves two users: RestoreDefaultState writes `defaultValue`, and the setter tests new
// values with `valid`. A state without a row is refused by its setter.
template <typename T> struct StateRule
{
    T type;
    uint32_t defaultValue; // stage 0 for stage states
    bool (*valid)(uint32_t);
};

// Direct3D 9's defaults for a device without a depth buffer.
constexpr StateRule<RenderState> s_RenderStates[] = {
    {RenderState::ZEnable, 0, IsAny},
    {RenderState::ZWriteEnable, 1, IsAny},
    {RenderState::SrcBlend, Value(Blend::One), IsBlend},
    {RenderState::DestBlend, Value(Blend::Zero), IsBlend},
    {RenderState::CullMode, Value(Cull::Ccw), IsCull},
    {RenderState::DitherEnable, 0, IsAny},
    {RenderState::AlphaBlendEnable, 0, IsAny},
    {RenderState::SpecularEnable, 0, IsAny},
    {RenderState::Clipping, 1, IsAny},
    {RenderState::Lighting, 1, IsAny},
    {RenderState::SeparateAlphaBlendEnable, 0, IsAny},
    {RenderState::SrcBlendAlpha, Value(Blend::One), IsBlend},
    {RenderState::DestBlendAlpha, Value(Blend::Zero), IsBlend},
};

// Stage 0 defaults; stages above 0 disable both operations and use their own coordinate index.
constexpr StateRule<TextureStageState> s_StageStates[] = {
    {TextureStageState::ColorOp, Value(TextureOp::Modulate), IsOp},
    {TextureStageState::ColorArg1, Value(TextureArg::Texture), IsArg},
    {TextureStageState::ColorArg2, Value(TextureArg::Current), IsArg},
    {TextureStageState::AlphaOp, Value(TextureOp::SelectArg1), IsOp},
    {TextureStageState::AlphaArg1, Value(TextureArg::Texture), IsArg},
    {TextureStageState::AlphaArg2, Value(TextureArg::Current), IsArg},
    {TextureStageState::TexCoordIndex, 0, IsAny},
};

constexpr StateRule<SamplerState> s_SamplerStates[] = {
    {SamplerState::AddressU, Value(TextureAddress::Wrap), IsAddress},
    {SamplerState::AddressV, Value(TextureAddress::Wrap), IsAddress},
    {SamplerState::MagFilter, Value(TextureFilter::Point), IsFilter},
    {SamplerState::MinFilter, Value(TextureFilter::Point), IsFilter},
    {SamplerState::MipFilter, Value(TextureFilter::None), IsFilter},
};

// Null for a type that has no row, which the setters turn into ErrInvalidCall.
template <typename T, size_t N> const StateRule<T>* FindRule(const StateRule<T> (&rules)[N], T type)
{
    for (const StateRule<T>& rule : rules)
    {
        if (rule.type == type)
        {
            return &rule;
        }
    }
    return nullptr;
}

// Vertices a draw of `count` primitives reads.
uint32_t VertexCount(PrimitiveType type, uint32_t count)
{
    // Ten triangles read 30 vertices as a list, but 12 as a strip or fan, where each one after the
    // first adds a single vertex.
    switch (type)
    {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return count * 2;
    case PrimitiveType::LineStrip:
        return count + 1;
    case PrimitiveType::TriangleList:
        return count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return count + 2;
    }
    // Reached for a value outside the enumeration; DrawPrimitiveUP refuses a count of 0.
    return 0;
}

bool IsRenderTargetFormat(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::A4R4G4B4 || format == Format::R5G6B5 ||
           format == Format::A1R5G5B5;
}

uint64_t IdOf(const DeviceChild* child)
{
    // A null object is traced as 0.
    return child ? child->Id() : 0;
}

} // namespace

// ---- resources ----

DeviceChild::DeviceChild(Device& device) : m_Device(&device), m_Id(device.AddChild()) {}

DeviceChild::~DeviceChild()
{
    // The backend object must go first, because ReleaseChild may delete the device it was created
    // through.
    m_Backend.reset();
    m_Device->ReleaseChild();
}

Texture::Texture(Device& device, const SurfaceDesc& desc) : DeviceChild(device), m_Desc(desc)
{
    if (desc.pool == Pool::Default)
    {
        // Reset refuses to run while this count is above zero, so default-pool textures must be
        // released before it.
        ++device.m_DefaultPoolTextures;
    }
}

// Runs before the base destructor, whose ReleaseChild may delete the device that holds this
// counter.
Texture::~Texture()
{
    if (m_Desc.pool == Pool::Default)
    {
        --GetDevice().m_DefaultPoolTextures;
    }
}

HResult Texture::LockRect(uint32_t level, LockedRect* locked, const void* rect, uint32_t flags)
{
    return GetDevice().LockTexture(*this, level, locked, rect, flags);
}

HResult Texture::UnlockRect(uint32_t level)
{
    return GetDevice().UnlockTexture(*this, level);
}

HResult Texture::WriteLevel(uint32_t level, std::span<const uint8_t> bytes)
{
    return GetDevice().WriteTexture(*this, level, bytes);
}

HResult Texture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const
{
    // Level 0 is the sole level, since CreateTexture accepts nothing but one level.
    if (level != 0 || !desc)
    {
        return ErrInvalidCall;
    }
    *desc = m_Desc;
    return Ok;
}

// Creates a new Surface on each successful call, so two calls give two objects with different ids
// for the same texture.
HResult Texture::GetSurfaceLevel(uint32_t level, Ref<Surface>* surface)
{
    if (level != 0 || !surface)
    {
        return ErrInvalidCall;
    }
    *surface = Ref<Surface>(new Surface(GetDevice(), this));
    return Ok;
}

HResult Texture::ReadLevelBgra8(uint32_t level, std::span<uint8_t> destination)
{
    return GetDevice().ReadTexture(*this, level, destination);
}

Surface::Surface(Device& device, Texture* container) : DeviceChild(device), m_Container(container) {}

HResult Surface::GetDesc(SurfaceDesc* desc) const
{
    if (!desc)
    {
        return ErrInvalidCall;
    }
    // A surface without a container is the back buffer. Its size is read from the device at the
    // time of the call, so it follows a Reset.
    if (m_Container)
    {
        *desc = m_Container->Desc();
        return Ok;
    }
    *desc = {Format::X8R8G8B8, UsageRenderTarget, Pool::Default, GetDevice().BackBufferWidth(),
             GetDevice().BackBufferHeight()};
    return Ok;
}

Query::Query(Device& device) : DeviceChild(device) {}

HResult Query::Issue(uint32_t flags)
{
    return GetDevice().IssueQuery(*this, flags);
}

HResult Query::GetData(void*, uint32_t, uint32_t flags)
{
    return GetDevice().QueryData(*this, flags);
}

Shader::Shader(Device& device, std::string code, bool pixel)
    : DeviceChild(device), m_Code(std::move(code)), m_Pixel(pixel)
{
}

void Shader::SetUniform(std::string_view name, std::span<const float> values)
{
    auto it = m_Uniforms.try_emplace(std::string(name)).first;
    // The name may have held integers before; clearing them leaves one kind of value per name.
    it->second.ints.clear();
    it->second.floats.assign(values.begin(), values.end());
    ++m_UniformVersion;
}

void Shader::SetUniform(std::string_view name, std::span<const int32_t> values)
{
    auto it = m_Uniforms.try_emplace(std::string(name)).first;
    it->second.floats.clear();
    it->second.ints.assign(values.begin(), values.end());
    ++m_UniformVersion;
}

void Shader::RestoreDefaultUniforms()
{
    m_Uniforms.clear();
    ++m_UniformVersion;
    // Equal to m_UniformVersion until the next SetUniform raises that one, which tells untouched
    // defaults from later writes.
    m_DefaultsVersion = m_UniformVersion;
}

// ---- device ----

Device::Device(Direct3D& direct3D) : m_Direct3D(&direct3D) {}

Device::~Device() = default;

void Device::Trace(std::string_view, std::initializer_list<uint64_t>) {}

const PlatformConfig& Device::Config() const
{
    return m_Direct3D->Config();
}

uint32_t Device::AddChild()
{
    ++m_ChildRefs;
    // Ids count upwards, so that of a destroyed child is not handed out again short of
    // wrap-around.
    return m_NextId++;
}

void Device::ReleaseChild()
{
    // The last child deletes the device if the device's own references are gone too. m_Releasing
    // holds this back while OnLastRelease drops the bindings, since that function still uses the
    // object and makes its own check afterwards.
    if (--m_ChildRefs == 0 && RefCount() == 0 && !m_Releasing)
    {
        delete this;
    }
}

// Drops the device's references to its own children first; a bound texture or the back buffer
// would otherwise keep m_ChildRefs above zero and the device alive for good. If children are still
// held outside, deletion waits for the last ReleaseChild.
void Device::OnLastRelease()
{
    m_Releasing = true;
    ReleaseBindings();
    m_Releasing = false;
    if (m_ChildRefs == 0)
    {
        delete this;
    }
}

void Device::ReleaseBindings()
{
    for (Ref<Texture>& texture : m_Textures)
    {
        texture = nullptr;
    }
    m_VertexShader = nullptr;
    m_PixelShader = nullptr;
    m_RenderTarget = nullptr;
    m_BackBuffer = nullptr;
    Touch();
}

HResult Device::Initialize(PresentParameters* params)
{
    if (!params || params->backBufferCount > 1 ||
        (params->backBufferFormat != Format::X8R8G8B8 && params->backBufferFormat != Format::Unknown))
    {
        return ErrInvalidCall;
    }
    uint32_t width = params->backBufferWidth;
    uint32_t height = params->backBufferHeight;
    // One missing side is enough to ask the drawable for both, so a windowed request for 0 x 720
    // does not insist on the 720. A minimized window's zero becomes 1.
    if (params->windowed && (width == 0 || height == 0))
    {
        GetDrawableSize(&width, &height);
        width = width ? width : 1;
        height = height ? height : 1;
    }
    // Still zero here means a fullscreen request without a size, which is refused.
    if (width == 0 || height == 0)
    {
        return ErrInvalidCall;
    }
    if (const HResult result = BackendResize(width, height); Failed(result))
    {
        return result;
    }
    // The size and format in effect go back to the caller. This comes after BackendResize, so a
    // failure leaves both the parameters and the stored size as they were.
    params->backBufferWidth = m_BackBufferWidth = width;
    params->backBufferHeight = m_BackBufferHeight = height;
    params->backBufferFormat = Format::X8R8G8B8;
    m_Direct3D->SetMaxTextureSize(BackendMaxTextureSize());
    // Kept across resets, so the back buffer stays the same object. It must exist before
    // RestoreDefaultState, which makes it the render target.
    if (!m_BackBuffer)
    {
        m_BackBuffer = Ref<Surface>(new Surface(*this, nullptr));
    }
    RestoreDefaultState();
    return Ok;
}

void Device::RestoreDefaultState()
{
    for (const auto& rule : s_RenderStates)
    {
        m_RenderStates[Value(rule.type)] = rule.defaultValue;
    }
    for (uint32_t stage = 0; stage < StageCount; ++stage)
    {
        for (const auto& rule : s_StageStates)
        {
            m_StageStates[stage][Value(rule.type)] = rule.defaultValue;
        }
        // Overrides the stage 0 values just written: stage 2, for example, starts with both
        // operations disabled and TexCoordIndex 2.
        if (stage > 0)
        {
            m_StageStates[stage][Value(TextureStageState::ColorOp)] = Value(TextureOp::Disable);
            m_StageStates[stage][Value(TextureStageState::AlphaOp)] = Value(TextureOp::Disable);
            m_StageStates[stage][Value(TextureStageState::TexCoordIndex)] = stage;
        }
        for (const auto& rule : s_SamplerStates)
        {
            m_SamplerStates[stage][Value(rule.type)] = rule.defaultValue;
        }
        m_Textures[stage] = nullptr;
    }
    m_VertexShader = nullptr;
    m_PixelShader = nullptr;
    // No vertex format is set, so DrawPrimitiveUP refuses to draw until SetFVF is called again.
    m_Fvf = 0;
    m_RenderTarget = m_BackBuffer;
    m_InScene = false;
    Touch();
}

bool Device::BackBufferHeldOutside() const
{
    // The device itself holds one reference, and a second while the back buffer is also the render
    // target. A count of 3 against 2 therefore means that somebody outside holds it.
    const uint32_t own = 1 + (m_RenderTarget == m_BackBuffer ? 1 : 0);
    return m_BackBuffer && m_BackBuffer->RefCount() > own;
}

HResult Device::TestCooperativeLevel()
{
    Trace("TestCooperativeLevel", {});
    switch (m_Status)
    {
    case Status::Operational:
        return Ok;
    case Status::NotReset:
        return ErrDeviceNotReset;
    case Status::Lost:
        // After SimulateLoss(2), two calls return ErrDeviceLost and the third ErrDeviceNotReset,
        // which tells the caller to try Reset. The status itself stays Lost until Reset changes
        // it.
        if (m_LossCalls > 0)
        {
            --m_LossCalls;
            return ErrDeviceLost;
        }
        return ErrDeviceNotReset;
    }
    return Ok;
}

HResult Device::Reset(PresentParameters* params)
{
    Trace("Reset", {params ? params->backBufferWidth : 0u, params ? params->backBufferHeight : 0u,
                    params ? params->windowed : 1u});
    // Refused until TestCooperativeLevel has counted the loss calls down to zero; Reset does not
    // count them down, and the status is left alone.
    if (IsLost() && m_LossCalls > 0)
    {
        return ErrDeviceLost;
    }
    HResult result = m_Direct3D->GetFaults().Take(Call::Reset);
    // As in Direct3D 9, default-pool resources and outside references to the back buffer must be
    // released before a reset.
    if (Succeeded(result) && (m_DefaultPoolTextures > 0 || BackBufferHeldOutside()))
    {
        result = ErrInvalidCall;
    }
    if (Succeeded(result))
    {
        result = Initialize(params);
    }
    // A failure that gets this far leaves the device NotReset, even if it was operational before
    // the call.
    m_Status = Failed(result) ? Status::NotReset : Status::Operational;
    return result;
}

HResult Device::GetDeviceCaps(Caps* caps)
{
    return m_Direct3D->GetDeviceCaps(AdapterDefault, DeviceType::Hal, caps);
}

HResult Device::GetRenderTarget(uint32_t index, Ref<Surface>* surface)
{
    Trace("GetRenderTarget", {index});
    // An injected fault is looked up before the arguments are checked, so its code wins over
    // ErrInvalidCall.
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::GetRenderTarget); Failed(fault))
    {
        return fault;
    }
    if (Unusable() || index != 0 || !surface)
    {
        return ErrInvalidCall;
    }
    *surface = m_RenderTarget;
    return Ok;
}

HResult Device::SetRenderTarget(uint32_t index, Surface* surface)
{
    Trace("SetRenderTarget", {index, IdOf(surface)});
    if (Unusable() || index != 0 || !surface || &surface->GetDevice() != this)
    {
        return ErrInvalidCall;
    }
    // IsBackBuffer has to be tested first, because the back buffer has no container to ask for its
    // usage.
    if (!surface->IsBackBuffer() && (surface->GetContainer()->Desc().usage & UsageRenderTarget) == 0)
    {
        return ErrInvalidCall;
    }
    m_RenderTarget = Ref<Surface>(surface);
    Touch();
    return Ok;
}

HResult Device::SetRenderState(RenderState state, uint32_t value)
{
    Trace("SetRenderState", {Value(state), value});
    const auto* rule = FindRule(s_RenderStates, state);
    if (Unusable() || !rule || !rule->valid(value))
    {
        return ErrInvalidCall;
    }
    // Only states with a row in s_RenderStates get this far, so an arbitrary number cast to
    // RenderState never becomes an index here.
    m_RenderStates[Value(state)] = value;
    Touch();
    return Ok;
}

HResult Device::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value)
{
    Trace("SetTextureStageState", {stage, Value(type), value});
    const auto* rule = FindRule(s_StageStates, type);
    if (Unusable() || stage >= StageCount || !rule || !rule->valid(value))
    {
        return ErrInvalidCall;
    }
    // Both indices were checked above: the stage against StageCount, the type by having a rule.
    m_StageStates[stage][Value(type)] = value;
    Touch();
    return Ok;
}

HResult Device::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value)
{
    Trace("SetSamplerState", {sampler, Value(type), value});
    const auto* rule = FindRule(s_SamplerStates, type);
    if (Unusable() || sampler >= StageCount || !rule || !rule->valid(value))
    {
        return ErrInvalidCall;
    }
    m_SamplerStates[sampler][Value(type)] = value;
    Touch();
    return Ok;
}

// This getter and the two below index directly, without the setters' checks, so the state must be
// a listed one and the stage or sampler below StageCount.
uint32_t Device::GetRenderStateValue(RenderState state) const
{
    return m_RenderStates[Value(state)];
}

uint32_t Device::GetStageStateValue(uint32_t stage, TextureStageState type) const
{
    return m_StageStates[stage][Value(type)];
}

uint32_t Device::GetSamplerStateValue(uint32_t sampler, SamplerState type) const
{
    return m_SamplerStates[sampler][Value(type)];
}

HResult Device::SetTexture(uint32_t stage, Texture* texture)
{
    Trace("SetTexture", {stage, IdOf(texture)});
    if (Unusable() || stage >= StageCount || (texture && &texture->GetDevice() != this))
    {
        return ErrInvalidCall;
    }
    // A texture that was never written is filled with zeros before it can be sampled. Null skips
    // this and just clears the stage.
    if (texture && !IsLost())
    {
        DefineLevel(*texture);
    }
    m_Textures[stage] = Ref<Texture>(texture);
    Touch();
    return Ok;
}

HResult Device::SetFVF(uint32_t fvf)
{
    Trace("SetFVF", {fvf});
    // One vertex layout is supported, and DrawPrimitiveUP insists on both this format and its
    // exact stride.
    if (Unusable() || fvf != FvfXyzrhwDiffuseSpecularTex1)
    {
        return ErrInvalidCall;
    }
    m_Fvf = fvf;
    return Ok;
}

template <typename T> HResult Device::CreateShader(std::string_view code, Ref<T>* shader)
{
    if (Unusable() || !shader || code.empty())
    {
        return ErrInvalidCall;
    }
    // The object comes first because the backend builds from it. If that fails, the local
    // reference drops the object and the caller's *shader is left untouched.
    Ref<T> created(new T(*this, std::string(code)));
    std::unique_ptr<BackendObject> backend = BackendCreateShader(*created);
    if (!backend)
    {
        return ErrInvalidCall;
    }
    created->SetBackend(std::move(backend));
    *shader = std::move(created);
    return Ok;
}

HResult Device::CreateVertexShader(std::string_view code, Ref<VertexShader>* shader)
{
    Trace("CreateVertexShader", {code.size()});
    return CreateShader(code, shader);
}

HResult Device::CreatePixelShader(std::string_view code, Ref<PixelShader>* shader)
{
    Trace("CreatePixelShader", {code.size()});
    return CreateShader(code, shader);
}

bool Device::CheckShaderCode(std::string_view, bool, std::string*)
{
    return true;
}

HResult Device::SetVertexShader(VertexShader* shader)
{
    Trace("SetVertexShader", {IdOf(shader)});
    // Null is allowed and unbinds the shader; a shader of another device is refused.
    if (Unusable() || (shader && &shader->GetDevice() != this))
    {
        return ErrInvalidCall;
    }
    m_VertexShader = Ref<VertexShader>(shader);
    Touch();
    return Ok;
}

HResult Device::SetPixelShader(PixelShader* shader)
{
    Trace("SetPixelShader", {IdOf(shader)});
    if (Unusable() || (shader && &shader->GetDevice() != this))
    {
        return ErrInvalidCall;
    }
    m_PixelShader = Ref<PixelShader>(shader);
    Touch();
    return Ok;
}

HResult Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                uint32_t stride)
{
    Trace("DrawPrimitiveUP", {Value(type), primitiveCount, stride});
    const uint32_t vertexCount = VertexCount(type, primitiveCount);
    if (Unusable() || !m_InScene || vertexCount == 0 || !vertices || m_Fvf != FvfXyzrhwDiffuseSpecularTex1 ||
        stride != FvfXyzrhwDiffuseSpecularTex1Size)
    {
        return ErrInvalidCall;
    }
    // While lost, the call succeeds without drawing, so a frame can run through to Present, which
    // reports the loss.
    if (!IsLost())
    {
        BackendDraw(type, primitiveCount, vertexCount, static_cast<const uint8_t*>(vertices));
    }
    return Ok;
}

HResult Device::Clear(uint32_t flags, uint32_t color, float, uint32_t)
{
    Trace("Clear", {flags, color});
    // Just the color target can be cleared; the unnamed depth and stencil arguments are ignored.
    if (Unusable() || flags != ClearTarget)
    {
        return ErrInvalidCall;
    }
    if (!IsLost())
    {
        BackendClear(color);
    }
    return Ok;
}

HResult Device::BeginScene()
{
    Trace("BeginScene", {});
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::BeginScene); Failed(fault))
    {
        return fault;
    }
    // Scenes do not nest: a second BeginScene fails until EndScene has closed the first.
    if (Unusable() || m_InScene)
    {
        return ErrInvalidCall;
    }
    m_InScene = true;
    return Ok;
}

HResult Device::EndScene()
{
    Trace("EndScene", {});
    if (Unusable() || !m_InScene)
    {
        return ErrInvalidCall;
    }
    m_InScene = false;
    return Ok;
}

HResult Device::CreateQuery(QueryType type, Ref<Query>* query)
{
    Trace("CreateQuery", {Value(type)});
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::CreateQuery); Failed(fault))
    {
        return fault;
    }
    // Tested before the null check below, so a caller probing for support gets the refusal for
    // other types.
    if (Unusable() || type != QueryType::Event)
    {
        return ErrInvalidCall;
    }
    if (!query)
    {
        return Ok; // asks only whether the type is supported
    }
    Ref<Query> created(new Query(*this));
    created->SetBackend(BackendCreateQuery());
    *query = std::move(created);
    return Ok;
}

HResult Device::IssueQuery(Query& query, uint32_t flags)
{
    Trace("Issue", {query.Id(), flags});
    if (Unusable() || flags != IssueEnd)
    {
        return ErrInvalidCall;
    }
    query.m_Issued = true;
    if (!IsLost())
    {
        BackendIssue(query);
    }
    return Ok;
}

HResult Device::QueryData(Query& query, uint32_t flags)
{
    Trace("GetData", {query.Id(), flags});
    // Tested first, so a caller polling a lost device gets ErrDeviceLost and can stop waiting.
    if (IsLost())
    {
        return ErrDeviceLost;
    }
    if (Unusable())
    {
        return ErrInvalidCall;
    }
    // False means not finished yet. A query that was never issued has nothing to wait for and
    // counts as done, without asking the backend.
    if (!query.m_Issued || BackendQueryDone(query, (flags & GetDataFlush) != 0))
    {
        return Ok;
    }
    return False;
}

HResult Device::Present()
{
    Trace("Present", {});
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::Present); Failed(fault))
    {
        return fault;
    }
    if (IsLost())
    {
        return ErrDeviceLost;
    }
    // EndScene must come before Present; an open scene makes the call fail.
    if (Unusable() || m_InScene)
    {
        return ErrInvalidCall;
    }
    return BackendPresent();
}

HResult Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                              Pool pool, Ref<Texture>* texture)
{
    Trace("CreateTexture", {width, height, levels, usage, Value(format), Value(pool)});
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::CreateTexture); Failed(fault))
    {
        return fault;
    }
    const uint32_t maxSize = BackendMaxTextureSize();
    const bool renderTarget = (usage & UsageRenderTarget) != 0;
    // Render target is the sole usage flag accepted, and `usage & ~UsageRenderTarget` catches any
    // other bit. A render target must also be in the default pool and have one of the formats
    // IsRenderTargetFormat lists.
    if (Unusable() || !texture || width == 0 || height == 0 || width > maxSize || height > maxSize ||
        levels != 1 || (usage & ~UsageRenderTarget) != 0 || !IsTextureFormat(format) ||
        (renderTarget && (pool != Pool::Default || !IsRenderTargetFormat(format))))
    {
        return ErrInvalidCall;
    }
    Ref<Texture> created(new Texture(*this, {format, usage, pool, width, height}));
    std::unique_ptr<BackendObject> backend = BackendCreateTexture(*created);
    if (!backend)
    {
        return ErrOutOfVideoMemory;
    }
    created->SetBackend(std::move(backend));
    // Default-pool textures cannot be locked or written through the device, so they count as
    // defined from the start. Textures of other pools begin undefined, and DefineLevel zero-fills
    // them when their contents are first needed.
    created->m_Defined = pool == Pool::Default;
    *texture = std::move(created);
    return Ok;
}

// The shared gate for locking, writing and reading a level: it refuses levels other than 0 and
// default-pool textures.
HResult Device::CheckReadable(const Texture& texture, uint32_t level) const
{
    if (Unusable() || level != 0 || texture.m_Desc.pool == Pool::Default)
    {
        return ErrInvalidCall;
    }
    return Ok;
}

HResult Device::LockTexture(Texture& texture, uint32_t level, LockedRect* locked, const void* rect,
                            uint32_t flags)
{
    Trace("LockRect", {texture.Id(), level, flags});
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::Lock); Failed(fault))
    {
        return fault;
    }
    // `rect` must be null because a lock covers the whole level, and a second lock is refused
    // since it would replace the staging memory the first caller is using.
    if (Failed(CheckReadable(texture, level)) || !locked || rect || texture.m_Locked)
    {
        return ErrInvalidCall;
    }
    const LevelLayout layout = LayoutOf(texture.m_Desc.format, texture.m_Desc.width, texture.m_Desc.height);
    // Left undefined: a discarding lock's caller writes every byte, any other lock reads them all back.
    texture.m_Staging.reset(new uint8_t[layout.Size()]);
    // DefineLevel runs before the download, so a texture that was never written reads back as
    // zeros.
    if ((flags & LockDiscard) == 0)
    {
        DefineLevel(texture);
        BackendDownload(texture, texture.m_Staging.get());
    }
    texture.m_Locked = true;
    // Kept for UnlockTexture, which uses them to decide whether to upload.
    texture.m_LockFlags = flags;
    locked->pitch = static_cast<int32_t>(layout.pitch);
    // Points into the staging memory, which UnlockTexture frees, so the caller must not use it
    // after unlocking.
    locked->bits = texture.m_Staging.get();
    return Ok;
}

HResult Device::UnlockTexture(Texture& texture, uint32_t level)
{
    Trace("UnlockRect", {texture.Id(), level});
    if (!texture.m_Locked || level != 0)
    {
        return ErrInvalidCall;
    }
    // The lock ends whatever happens next. An injected Unlock fault skips the upload, so the
    // caller's edits are dropped along with the staging memory.
    texture.m_Locked = false;
    HResult result = m_Direct3D->GetFaults().Take(Call::Unlock);
    // A read-only lock is not uploaded, so changes made to its bits are lost.
    if (Succeeded(result) && (texture.m_LockFlags & LockReadOnly) == 0)
    {
        BackendUpload(texture, texture.m_Staging.get());
        texture.m_Defined = true;
    }
    texture.m_Staging.reset();
    return result;
}

HResult Device::WriteTexture(Texture& texture, uint32_t level, std::span<const uint8_t> bytes)
{
    Trace("WriteLevel", {texture.Id(), level});
    if (const HResult fault = m_Direct3D->GetFaults().Take(Call::WriteLevel); Failed(fault))
    {
        return fault;
    }
    // A locked texture is refused because its later unlock could upload the staging copy over
    // these bytes. The source must cover the full LayoutOf size; a longer span is accepted.
    if (Failed(CheckReadable(texture, level)) || texture.m_Locked ||
        bytes.size() < LayoutOf(texture.m_Desc.format, texture.m_Desc.width, texture.m_Desc.height).Size())
    {
        return ErrInvalidCall;
    }
    BackendUpload(texture, bytes.data());
    texture.m_Defined = true;
    return Ok;
}

HResult Device::ReadTexture(Texture& texture, uint32_t level, std::span<uint8_t> destination)
{
    Trace("ReadLevelBgra8", {texture.Id(), level});
    // The output takes 4 bytes per pixel whatever the texture's own format: 64 x 32 needs 8192
    // bytes. The cast makes the product size_t, so large dimensions do not overflow 32 bits.
    if (Failed(CheckReadable(texture, level)) ||
        destination.size() < static_cast<size_t>(texture.m_Desc.width) * texture.m_Desc.height * 4)
    {
        return ErrInvalidCall;
    }
    DefineLevel(texture);
    BackendReadBgra8(texture, destination.data());
    return Ok;
}

// Uploads zeros to a texture with no contents yet, when it is bound, read or locked without
// discard. Once m_Defined is set, by this or by a real upload, it does nothing.
void Device::DefineLevel(Texture& texture)
{
    if (texture.m_Defined)
    {
        return;
    }
    Trace("ZeroLevel", {texture.Id()});
    const std::vector<uint8_t> zeros(
        LayoutOf(texture.m_Desc.format, texture.m_Desc.width, texture.m_Desc.height).Size(), 0);
    BackendUpload(texture, zeros.data());
    texture.m_Defined = true;
}

// `calls` is how many TestCooperativeLevel calls report the loss before a Reset is let through;
// with 0, Reset can be tried at once.
void Device::SimulateLoss(uint32_t calls)
{
    m_Status = Status::Lost;
    m_LossCalls = calls;
}

void Device::FailNext(Call call, HResult code)
{
    m_Direct3D->FailNext(call, code);
}

} // namespace vx::platform::gfx
