/*
 * Draws for a Direct3D-style device through an OpenGL 3.3 core context, either headless or on a
 * window. The base class calls the Backend methods, and those that touch GL first activate the
 * context. Draws then pass through BindTarget and ApplyDrawState, which send state to GL only when
 * the state serial or the target has changed. That caching rests on m_AppliedSerial,
 * m_BoundFramebuffer, the target size and m_Program, so code that changes GL behind them must
 * reset them. Textures are uploaded and read on a spare texture unit, and m_LiveNames counts the
 * GL names held by resources.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/gfx/GlDevice.h"

#include "platform/gfx/Direct3D.h"
#include "platform/gfx/EglContext.h"
#include "platform/gfx/GlObjects.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/SdlGlContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace vx::platform::gfx
{
namespace
{

// Pairs a Direct3D format with the GL storage format and with the layout of the bytes passed in
// and out. A zero transferFormat is what sends the texture methods down their compressed paths.
struct GlFormat
{
    Format format;
    GLenum internalFormat;
    GLenum transferFormat; // 0 for compressed formats
    GLenum transferType;
};

// The first row doubles as the fallback of GlFormatOf. Direct3D names packed channels from the
// highest bit down, and BGRA with a _REV type matches that by putting blue in the lowest bits:
// 0xF00F in A4R4G4B4 is alpha 15, red 0, green 0, blue 15.
constexpr GlFormat s_GlFormats[] = {
    {Format::A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE},
    {Format::A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {Format::R5G6B5, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {Format::A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {Format::A8, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {Format::Dxt1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0},
    {Format::Dxt3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
    {Format::Dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
};

const GlFormat& GlFormatOf(Format format)
{
    for (const GlFormat& entry : s_GlFormats)
    {
        if (entry.format == format)
        {
            return entry;
        }
    }
    // A format without a row is handled as A8R8G8B8, so a new format needs its own row before
    // textures use it.
    return s_GlFormats[0];
}

// The unit uploads and read-backs bind to, so the stage bindings stay as applied.
constexpr GLenum s_MaintenanceUnit = GL_TEXTURE0 + StageCount;
// The longest a flushing query poll blocks: far beyond any frame; the caller asks again after it.
constexpr GLuint64 s_FlushedQueryWaitNs = 1'000'000'000;

// Values without a case, Blend::One among them, become GL_ONE.
GLenum BlendFactor(uint32_t blend)
{
    switch (static_cast<Blend>(blend))
    {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

GLenum PrimitiveMode(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enumerators listed above.
    return GL_TRIANGLES;
}

void SetEnabled(GLenum capability, bool enabled)
{
    if (enabled)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

// Wrapping is the fallback: any address value other than Clamp repeats the texture.
GLint AddressMode(uint32_t address)
{
    return address == static_cast<uint32_t>(TextureAddress::Clamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

GLint FilterMode(uint32_t filter)
{
    return filter == static_cast<uint32_t>(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST;
}

} // namespace

GlTexture::~GlTexture()
{
    // The deletes act on the current context, so the owning device's context must be current
    // whichever thread state the last release finds.
    device.Activate();
    if (framebuffer)
    {
        glDeleteFramebuffers(1, &framebuffer);
        --device.LiveNames();
    }
    glDeleteTextures(1, &name);
    --device.LiveNames();
}

GlShader::~GlShader()
{
    device.Activate();
    // Goes first because programs linked from this shader are found by its id, and the device may
    // still hold a pointer to one of them.
    device.ForgetShader(id);
    glDeleteShader(name);
    --device.LiveNames();
}

GlQuery::~GlQuery()
{
    // The sync exists only once the query has been issued, so an unissued query is destroyed
    // without touching GL.
    if (sync)
    {
        device.Activate();
        glDeleteSync(static_cast<GLsync>(sync));
        --device.LiveNames();
    }
}

Ref<Device> GlDevice::CreateHeadless(Direct3D& direct3D)
{
    std::unique_ptr<EglContext> context = EglContext::Create();
    if (!context)
    {
        return nullptr;
    }
    return Ref<Device>(new GlDevice(direct3D, std::move(context)));
}

Ref<Device> GlDevice::CreateOnWindow(Direct3D& direct3D, SDL_Window* window)
{
    std::unique_ptr<SdlGlContext> context = SdlGlContext::Create(window);
    if (!context)
    {
        return nullptr;
    }
    return Ref<Device>(new GlDevice(direct3D, std::move(context)));
}

// GlPrograms receives a reference to m_LiveNames before that member is initialised, because
// m_Programs is declared earlier. Its constructor may therefore keep the reference but must not
// count through it.
GlDevice::GlDevice(Direct3D& direct3D, std::unique_ptr<GlContext> context)
    : Device(direct3D), m_Context(std::move(context)), m_Programs(std::make_unique<GlPrograms>(m_LiveNames))
{
    CreateFixedObjects();
}

void GlDevice::CreateFixedObjects()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    m_MaxTextureSize = static_cast<uint32_t>(maxSize);

    // Rows are passed tightly packed in both directions. With GL's default alignment of 4, a row
    // of three R5G6B5 pixels would be taken as 8 bytes instead of 6.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);

    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    // This buffer stays bound: the attribute pointers below capture it, and BackendDraw refills
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    constexpr GLsizei stride = FvfXyzrhwDiffuseSpecularTex1Size;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    // The colour is a 32-bit ARGB value whose bytes lie in memory as blue, green, red, alpha.
    // GL_BGRA reorders them and normalisation maps 255 to 1.0. The four bytes at offset 20 are not
    // read, so texture coordinates start at 24.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(24));

    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &m_WhiteTexture);
    glActiveTexture(s_MaintenanceUnit);
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    // With the level range cut to level 0, a texture that has a single level is complete whatever
    // minifying filter applies.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);

    // Sampler objects override the parameters stored in a texture, so one texture can be bound to
    // two stages with different filtering and addressing.
    glGenSamplers(StageCount, m_Samplers.data());
    glGenTextures(1, &m_BackTexture);
    glBindTexture(GL_TEXTURE_2D, m_BackTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &m_BackFramebuffer);
}

GlDevice::~GlDevice()
{
    Activate();
    // Comes before the programs are released, because a shader destroyed at this point calls
    // ForgetShader, which uses m_Programs.
    ReleaseBindings();
    m_Programs.reset();
    glDeleteFramebuffers(1, &m_BackFramebuffer);
    glDeleteTextures(1, &m_BackTexture);
    glDeleteSamplers(StageCount, m_Samplers.data());
    glDeleteTextures(1, &m_WhiteTexture);
    glDeleteBuffers(1, &m_VertexBuffer);
    glDeleteVertexArrays(1, &m_VertexArray);
    // The context goes last, since the deletes above need it.
    m_Context.reset();
}

std::string GlDevice::GetGlRenderer() const
{
    m_Context->Activate();
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

std::string GlDevice::GetGlVersion() const
{
    m_Context->Activate();
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

// Forget may erase the entry that m_Program points to, so the pointer is dropped with it. A zero
// m_AppliedSerial makes the next draw look a program up again, which relies on StateSerial() not
// being 0 at that time.
void GlDevice::ForgetShader(uint32_t shaderId)
{
    m_Programs->Forget(shaderId);
    m_Program = nullptr;
    m_AppliedSerial = 0;
}

void GlDevice::GetDrawableSize(uint32_t* width, uint32_t* height)
{
    if (m_Context->HasWindow())
    {
        m_Context->GetDrawableSize(width, height);
        return;
    }
    *width = Config().drawableWidth;
    *height = Config().drawableHeight;
}

// Reallocates the storage of the same texture and attaches it to the same framebuffer, so both
// names survive a resize. New storage has undefined contents, hence the clear to opaque black. An
// incomplete framebuffer is reported as lack of video memory.
HResult GlDevice::BackendResize(uint32_t width, uint32_t height)
{
    Activate();
    glActiveTexture(s_MaintenanceUnit);
    glBindTexture(GL_TEXTURE_2D, m_BackTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_BackTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        return ErrOutOfVideoMemory;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    m_BoundFramebuffer = m_BackFramebuffer;
    m_AppliedSerial = 0;
    return Ok;
}

uint32_t GlDevice::FramebufferOf(const Surface& surface)
{
    if (surface.IsBackBuffer())
    {
        return m_BackFramebuffer;
    }
    GlTexture& object = surface.GetContainer()->BackendAs<GlTexture>();
    // Most textures need no framebuffer, so it is made on first use and then kept until ~GlTexture
    // deletes it.
    if (!object.framebuffer)
    {
        glGenFramebuffers(1, &object.framebuffer);
        ++m_LiveNames;
        glBindFramebuffer(GL_FRAMEBUFFER, object.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, object.name, 0);
        // The value ~0u means that the binding is unknown, which makes the next BindTarget bind
        // again instead of trusting the old record.
        m_BoundFramebuffer = ~0u;
    }
    return object.framebuffer;
}

// Binds the current render target and fits the viewport to it, skipping GL calls when nothing
// differs. Going from a 640 x 480 back buffer to a 256 x 256 texture changes both; going between
// two textures of equal size changes only the framebuffer.
void GlDevice::BindTarget()
{
    const Surface* target = GetCurrentRenderTarget();
    const uint32_t framebuffer = FramebufferOf(*target);
    uint32_t width = BackBufferWidth();
    uint32_t height = BackBufferHeight();
    if (!target->IsBackBuffer())
    {
        width = target->GetContainer()->Desc().width;
        height = target->GetContainer()->Desc().height;
    }
    if (framebuffer != m_BoundFramebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        m_BoundFramebuffer = framebuffer;
    }
    if (width != m_TargetWidth || height != m_TargetHeight)
    {
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        m_TargetWidth = width;
        m_TargetHeight = height;
        // The vertex stage divides by the target size, a uniform that ApplyDrawState sets only in
        // its serial block. Resetting the serial makes that block run again.
        m_AppliedSerial = 0;
    }
}

void GlDevice::ApplyDrawState()
{
    // Must precede the serial check, because a new target size resets m_AppliedSerial and the
    // uniform below uses the size stored here.
    BindTarget();
    if (m_AppliedSerial != StateSerial())
    {
        SetEnabled(GL_BLEND, GetRenderStateValue(RenderState::AlphaBlendEnable) != 0);
        const GLenum source = BlendFactor(GetRenderStateValue(RenderState::SrcBlend));
        const GLenum destination = BlendFactor(GetRenderStateValue(RenderState::DestBlend));
        if (GetRenderStateValue(RenderState::SeparateAlphaBlendEnable))
        {
            glBlendFuncSeparate(source, destination,
                                BlendFactor(GetRenderStateValue(RenderState::SrcBlendAlpha)),
                                BlendFactor(GetRenderStateValue(RenderState::DestBlendAlpha)));
        }
        else
        {
            // Applies the colour factors to alpha as well, which is what blending without separate
            // alpha means.
            glBlendFunc(source, destination);
        }
        // The unflipped mapping keeps the sign of a triangle's area, so D3D's clockwise is GL's
        // counter-clockwise: culling D3D's counter-clockwise faces culls GL's back faces.
        const uint32_t cull = GetRenderStateValue(RenderState::CullMode);
        SetEnabled(GL_CULL_FACE, cull != static_cast<uint32_t>(Cull::None));
        glCullFace(cull == static_cast<uint32_t>(Cull::Cw) ? GL_FRONT : GL_BACK);
        SetEnabled(GL_DITHER, GetRenderStateValue(RenderState::DitherEnable) != 0);

        for (uint32_t stage = 0; stage < StageCount; ++stage)
        {
            const Texture* texture = GetBoundTexture(stage);
            glActiveTexture(GL_TEXTURE0 + stage);
            // White samples as 1.0 in all channels, so a stage that multiplies by a missing
            // texture leaves its other argument unchanged.
            glBindTexture(GL_TEXTURE_2D, texture ? texture->BackendAs<GlTexture>().name : m_WhiteTexture);
            const GLuint sampler = m_Samplers[stage];
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                                AddressMode(GetSamplerStateValue(stage, SamplerState::AddressU)));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                                AddressMode(GetSamplerStateValue(stage, SamplerState::AddressV)));
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                                FilterMode(GetSamplerStateValue(stage, SamplerState::MagFilter)));
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                FilterMode(GetSamplerStateValue(stage, SamplerState::MinFilter)));
            glBindSampler(stage, sampler);
        }

        m_Program =
            m_Programs->Get(GetBoundVertexShader(), GetBoundPixelShader(), GlPrograms::FixedStageKey(*this));
        // The program is null when a stage did not compile or the link failed. The serial is still
        // recorded below, so the lookup is not repeated until the state changes, and BackendDraw
        // skips its draws meanwhile.
        if (m_Program)
        {
            glUseProgram(m_Program->name);
            // Uniform values belong to the program object, so a newly selected program needs the
            // size even if the target has stayed the same.
            glUniform2f(m_Program->targetSize, static_cast<float>(m_TargetWidth),
                        static_cast<float>(m_TargetHeight));
        }
        m_AppliedSerial = StateSerial();
    }
    if (m_Program)
    {
        // Stays outside the serial check because uniforms have version numbers of their own. The
        // program is current here: it was made so when the serial block last ran.
        m_Programs->UploadUniforms(*m_Program, GetBoundVertexShader(), GetBoundPixelShader());
    }
}

void GlDevice::BackendDraw(PrimitiveType type, uint32_t, uint32_t vertexCount, const uint8_t* vertices)
{
    Activate();
    ApplyDrawState();
    if (!m_Program)
    {
        return;
    }
    // Respecifying the whole buffer gives this draw fresh storage, so vertices always start at
    // offset 0 and earlier draws still queued keep their data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * FvfXyzrhwDiffuseSpecularTex1Size,
                 vertices, GL_STREAM_DRAW);
    glDrawArrays(PrimitiveMode(type), 0, static_cast<GLsizei>(vertexCount));
}

void GlDevice::BackendClear(uint32_t color)
{
    Activate();
    BindTarget();
    // Extracts one byte of an ARGB colour as a fraction: 0x80FF0000 gives red 1.0, green 0, blue 0
    // and alpha 128 / 255, about 0.5.
    const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 255) / 255.0f; };
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    glClear(GL_COLOR_BUFFER_BIT);
}

HResult GlDevice::BackendPresent()
{
    Activate();
    if (!m_Context->HasWindow())
    {
        // Without a swap, nothing else here would push the queued commands to the GPU.
        glFlush();
        return Ok;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    m_Context->GetDrawableSize(&width, &height);
    // Linear filtering is kept for a real change of size; at equal sizes nearest copies pixels
    // exactly.
    const bool stretched = width != BackBufferWidth() || height != BackBufferHeight();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_BackFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The destination runs from height down to 0. In a window 480 rows high, memory row 0 lands in
    // GL row 479, which is the top.
    glBlitFramebuffer(0, 0, static_cast<GLint>(BackBufferWidth()), static_cast<GLint>(BackBufferHeight()), 0,
                      static_cast<GLint>(height), static_cast<GLint>(width), 0, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    // The read and draw bindings now differ, so no single framebuffer name describes them.
    m_BoundFramebuffer = ~0u;
    m_Context->Swap();
    return Ok;
}

// Returns four bytes per pixel in blue, green, red, alpha order with row 0 first. No flip is
// needed since targets are stored unflipped. A texture surface may gain its framebuffer here even
// if it was never drawn to.
std::vector<uint8_t> GlDevice::CaptureSurface(Surface& surface)
{
    Activate();
    SurfaceDesc desc;
    surface.GetDesc(&desc);
    std::vector<uint8_t> pixels(static_cast<size_t>(desc.width) * desc.height * 4);
    const uint32_t framebuffer = FramebufferOf(surface);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_BoundFramebuffer = framebuffer;
    glReadPixels(0, 0, static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // The back buffer is stored with an alpha channel that draws and clears can change, while its
    // Direct3D format has none, so captures report it as opaque.
    if (surface.IsBackBuffer())
    {
        for (size_t i = 3; i < pixels.size(); i += 4)
        {
            pixels[i] = 255; // X8R8G8B8
        }
    }
    return pixels;
}

std::vector<uint8_t> GlDevice::CaptureWindow(uint32_t* width, uint32_t* height)
{
    Activate();
    m_Context->GetDrawableSize(width, height);
    const size_t rowBytes = static_cast<size_t>(*width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * *height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(*width), static_cast<GLsizei>(*height), GL_BGRA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    m_BoundFramebuffer = ~0u;
    std::vector<uint8_t> pixels(bottomUp.size());
    for (uint32_t y = 0; y < *height; ++y)
    {
        // GL reads the window from the bottom up, so rows are copied in reverse: with a height of
        // 3, output row 0 comes from row 2.
        std::memcpy(pixels.data() + y * rowBytes, bottomUp.data() + (*height - 1 - y) * rowBytes, rowBytes);
    }
    return pixels;
}

// Leaves the maintenance unit active, so code that binds a stage texture afterwards must choose
// its own unit first, as ApplyDrawState does.
void GlDevice::BindForMaintenance(const Texture& texture)
{
    glActiveTexture(s_MaintenanceUnit);
    glBindTexture(GL_TEXTURE_2D, texture.BackendAs<GlTexture>().name);
}

std::unique_ptr<BackendObject> GlDevice::BackendCreateTexture(const Texture& texture)
{
    Activate();
    const SurfaceDesc& desc = texture.Desc();
    const GlFormat& format = GlFormatOf(desc.format);
    GLuint name = 0;
    glGenTextures(1, &name);
    ++m_LiveNames;
    // From here the object owns the name, so the failing return below also deletes the texture and
    // takes it off the count.
    auto object = std::make_unique<GlTexture>(*this, name);
    glActiveTexture(s_MaintenanceUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (desc.format == Format::A8)
    {
        // The alpha byte is stored in the red channel; the swizzle makes shaders see it as (0, 0,
        // 0, alpha).
        const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    // Compressed levels are always given their bytes; an uncompressed MANAGED level gets storage only, its
    // contents come with the first write (or the device's zeroing before a read).
    const bool zeroed = !format.transferFormat || desc.pool == Pool::Default;
    const std::vector<uint8_t> zeros(zeroed ? LayoutOf(desc.format, desc.width, desc.height).Size() : 0, 0);
    const auto width = static_cast<GLsizei>(desc.width);
    const auto height = static_cast<GLsizei>(desc.height);
    // Empties GL's error flags, so that the check after the allocation reports only what the
    // allocation did.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (format.transferFormat)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), width, height, 0,
                     format.transferFormat, format.transferType, zeroed ? zeros.data() : nullptr);
    }
    else
    {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0,
                               static_cast<GLsizei>(zeros.size()), zeros.data());
    }
    if (glGetError() != GL_NO_ERROR)
    {
        return nullptr;
    }
    return object;
}

// Replaces the whole of level 0 within its existing storage. The caller's bytes must be in the
// texture's own format, with rows packed without padding.
void GlDevice::BackendUpload(Texture& texture, const uint8_t* level)
{
    Activate();
    const SurfaceDesc& desc = texture.Desc();
    const GlFormat& format = GlFormatOf(desc.format);
    BindForMaintenance(texture);
    const auto width = static_cast<GLsizei>(desc.width);
    const auto height = static_cast<GLsizei>(desc.height);
    if (format.transferFormat)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format.transferFormat, format.transferType,
                        level);
        return;
    }
    glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format.internalFormat,
                              static_cast<GLsizei>(LayoutOf(desc.format, desc.width, desc.height).Size()),
                              level);
}

// The inverse of BackendUpload: returns level 0 in the texture's own format, still compressed if
// it is stored so. The caller's buffer must hold the full level.
void GlDevice::BackendDownload(const Texture& texture, uint8_t* level)
{
    Activate();
    const GlFormat& format = GlFormatOf(texture.Desc().format);
    BindForMaintenance(texture);
    if (format.transferFormat)
    {
        glGetTexImage(GL_TEXTURE_2D, 0, format.transferFormat, format.transferType, level);
        return;
    }
    glGetCompressedTexImage(GL_TEXTURE_2D, 0, level);
}

void GlDevice::BackendReadBgra8(const Texture& texture, uint8_t* pixels)
{
    Activate();
    BindForMaintenance(texture);
    const SurfaceDesc& desc = texture.Desc();
    if (desc.format != Format::A8)
    {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    // Reading a texture back ignores its swizzle, so an A8 texture would return its alpha as red.
    // It is read as plain red and spread out instead: a stored 128 becomes the bytes 0, 0, 0, 128.
    const size_t count = static_cast<size_t>(desc.width) * desc.height;
    std::vector<uint8_t> alpha(count);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    for (size_t i = 0; i < count; ++i)
    {
        pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 0;
        pixels[i * 4 + 3] = alpha[i];
    }
}

// Compiles the code and discards the result at once, so the name never enters the live count.
bool GlDevice::CheckShaderCode(std::string_view code, bool pixel, std::string* error)
{
    Activate();
    const uint32_t name =
        GlPrograms::CompileStage(pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER, std::string(code), error);
    if (name)
    {
        glDeleteShader(name);
    }
    return name != 0;
}

std::unique_ptr<BackendObject> GlDevice::BackendCreateShader(const Shader& shader)
{
    Activate();
    std::string error;
    const uint32_t name = GlPrograms::CompileStage(
        shader.IsPixelShader() ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER, shader.Code(), &error);
    if (!name)
    {
        return nullptr;
    }
    // Counted only after a successful compile; ~GlShader takes it off again.
    ++m_LiveNames;
    return std::make_unique<GlShader>(*this, name, shader.Id());
}

// Makes no GL object yet; the sync comes with BackendIssue.
std::unique_ptr<BackendObject> GlDevice::BackendCreateQuery()
{
    return std::make_unique<GlQuery>(*this);
}

void GlDevice::BackendIssue(Query& query)
{
    Activate();
    GlQuery& object = query.BackendAs<GlQuery>();
    // A fence signals once and cannot be reused, so issuing again replaces it and the query then
    // tracks the newer point in the command stream.
    if (object.sync)
    {
        glDeleteSync(static_cast<GLsync>(object.sync));
        --m_LiveNames;
    }
    object.sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++m_LiveNames;
}

bool GlDevice::BackendQueryDone(Query& query, bool flush)
{
    Activate();
    GlQuery& object = query.BackendAs<GlQuery>();
    if (!object.sync)
    {
        // A query that was never issued has nothing to wait for and counts as done.
        return true;
    }
    // A flushing poll waits in the driver, so a caller that asks until the commands are done sleeps instead
    // of spinning; a failed wait counts as done, so that no caller waits forever.
    const GLenum status = flush ? glClientWaitSync(static_cast<GLsync>(object.sync),
                                                   GL_SYNC_FLUSH_COMMANDS_BIT, s_FlushedQueryWaitNs)
                                : glClientWaitSync(static_cast<GLsync>(object.sync), 0, 0);
    // Both signalled results and a failed wait differ from the timeout, so all three end the
    // caller's polling. Without flush the timeout is 0 and the call only looks at the present
    // state.
    return status != GL_TIMEOUT_EXPIRED;
}

} // namespace vx::platform::gfx
