#pragma once

#include "platform/shell/DisplayMode.h"
#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/core/Vector2.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/FloatRect.h"
#include "vx/graphics/PixelRect.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/RenderContext.h"
#include "vx/graphics/RenderWindow.h"
#include "vx/graphics/UvRect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vx::graphics
{

using CDisplayMode = vx::platform::CDisplayMode;

class CShader;
class CSurface;
class CTexture;
class CFont;
class CTextRender;

struct CViewport
{
    float m_X = 0.0f; // pixels
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;

    bool operator==(const CViewport&) const = default;
};

// The letterbox mapping of a source (virtual screen) size onto a window: K scales virtual units to pixels,
// offset is the width of the bars. A zero source side means the source size is unset.
void ComputeAspect(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight, bool keepAspect,
                   core::CVector2& aspectK, core::CVector2& aspectOffset);

// The object handed to every render call. It maps the virtual screen (the source size) onto the back
// buffer: a virtual point (x, y) lands at pixel (x * K.X + offset.X, y * K.Y + offset.Y). It keeps the
// device alive across loss and display changes and begins every frame.
class CRenderer
{
public:
    // How the renderer asks the application for a video-mode change (fullscreen, 32-bit colour, w, h).
    using VideoModeChange = std::function<bool(bool, bool, int, int)>;

    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // The shell whose window the device draws into and whose client size a window takes; and how a
    // pending full-screen display change reaches the application.
    void SetShell(IRenderWindow* shell) { m_Shell = shell; }
    void SetVideoModeChange(VideoModeChange change) { m_VideoModeChange = std::move(change); }

    CViewport GetViewport() const;
    void SetSourceSize(int width, int height);
    void DisableAspectKeeping();

    // False: nothing may be drawn this frame.
    bool BeginFrame();
    bool CheckDevice();
    // Creates or resets the device and what derives from it; always true (a missing device is retried
    // by the next CheckDevice).
    bool InitGraphics();
    void ReleaseGraphics(bool keepDevice);

    void SetTransform(const core::CMatrix3& matrix) { m_Context.SetTransform(matrix); }
    void PushTransform() { m_Context.PushTransform(); }
    void PopTransform() { m_Context.PopTransform(); }
    void SetColor(const core::CColor& color) { m_Context.SetColor(color); }
    void PushColor() { m_Context.PushColor(); }
    void PopColor() { m_Context.PopColor(); }
    void SetShader(std::shared_ptr<CShader> shader) { m_Context.SetShader(std::move(shader)); }
    // Null selects the back buffer.
    void SetRenderTarget(CSurface* surface);
    void ResetBindings();

    // Draw operations, in the current transform's coordinates. Each builds its vertices, transforms and
    // clips them and queues them in the batcher. Nothing is drawn for a colour of alpha 0, while the colour
    // stack's top has alpha 0, or for a texture without surface. frame is a sequence item; still textures
    // ignore it.
    void DrawLine(const core::CVector2& from, const core::CVector2& to, const core::CColor& color);
    // Clipped triangles are then held inside the back buffer.
    void FillQuad(const CQuad& quad, const core::CColor& color);
    void DrawTexture(const CTexture* texture, const CFloatRect& destination, int32_t frame,
                     const core::CColor& color);
    // At (0, 0) in the texture's own size.
    void DrawTextureAtOrigin(const CTexture* texture, int32_t frame, const core::CColor& color);
    void DrawTextureUvPart(const CTexture* texture, const CFloatRect& destination, const CUvRect& uv,
                           const core::CColor& color);
    // A source of zero width or height is the whole first frame or image.
    void DrawTexturePart(const CTexture* texture, const CFloatRect& destination, const CPixelRect& source,
                         const core::CColor& color);
    // Four triangles around the crossing of the quad's bimedians.
    void DrawTextureQuad(const CTexture* texture, const CQuad& quad, int32_t frame,
                         const core::CColor& color);
    void DrawTextureQuadPart(const CTexture* texture, const CQuad& quad, const CUvRect& uv,
                             const core::CColor& color);
    // The source as a 3 x 3 grid: corners keep their size, edges repeat along one axis, the centre along
    // both.
    void DrawTextureTiled(const CTexture* texture, const CFloatRect& destination, int32_t frame,
                          const core::CColor& color);
    void DrawTexturePixelPartTiled(const CTexture* texture, const CFloatRect& destination,
                                   const CPixelRect& source, const core::CColor& color);
    void DrawTexturePartTiled(const CTexture* texture, const CFloatRect& destination, const CUvRect& uv,
                              const core::CColor& color);

    // Text at (x, y) (truncated) in a 1000 x 1000 rectangle, no flags and no selection; empty text draws
    // nothing.
    void DrawText(const CFont& font, const char16_t* text, float x, float y, const core::CColor& textColor,
                  const core::CColor& backgroundColor);
    void DrawString(const CFont& font, std::u16string_view text, float x, float y,
                    const core::CColor& textColor, const core::CColor& backgroundColor);

    // Two triangles: (x, y), (x + w, y), (x, y + h) and (x, y + h), (x + w, y), (x + w, y + h).
    static void BuildRectVertices(CVertex* out, const CFloatRect& destination, const CUvRect& uv,
                                  uint32_t color);
    // Twelve vertices: four triangles fanned around the quad's centre.
    static void BuildQuadVertices(CVertex* out, const CQuad& quad, const CUvRect& uv, uint32_t color);

    // The batcher state of a textured draw: the shader, blend modes, the surface and the mask.
    void ApplyTextureState(CSurface* surface);
    // The stage textures of an untextured draw: none, and the mask.
    void ApplyColorState();

    // The SDL window id of the shell's window; 0 without one.
    uint32_t GetWindowHandle() const;

    CRenderContext& GetContext() { return m_Context; }
    CD3D9Batcher& GetBatcher() { return *m_Batcher; }
    // The one text renderer of drawing and measuring.
    CTextRender& GetTextRender() { return *m_TextRender; }

    bool m_KeepAspect = true;
    bool m_IsFullscreen = false;
    int32_t m_Width = 0; // back buffer, pixels
    int32_t m_Height = 0;
    bool m_Is32BitColor = false;
    std::vector<CDisplayMode> m_DisplayModes;
    CRenderContext m_Context;
    std::unique_ptr<CD3D9Batcher> m_Batcher;
    std::unique_ptr<CTextRender> m_TextRender;
    bool m_DeviceLost = false;
    bool m_ClippingDisabled = false;
    int32_t m_SourceWidth = 0; // virtual screen
    int32_t m_SourceHeight = 0;
    core::CVector2 m_AspectK = {1.0f, 1.0f};
    core::CVector2 m_AspectOffset = {0.0f, 0.0f};
    // A settings or desktop change asks for the display configuration to be applied again.
    bool m_DisplayChangePending = false;
    // A pending change was taken up; the next video-mode change that switches full screen releases the
    // device.
    bool m_DisplayChangeTaken = false;
    bool m_PendingIs32BitColor = false;
    CSurface* m_RenderTarget = nullptr; // not owned; null = the back buffer

private:
    void ApplyDisplayMapping();
    // Both stage textures and the render target go back to none and the back buffer on the device; the
    // batcher lets go of what it holds of the device.
    void UnbindDeviceResources();
    bool IsVisible(const core::CColor& color) const;
    // The colour of textured vertices: the stack's top, modulated unless the colour is all 255.
    uint32_t ModulateColor(const core::CColor& color) const;
    // Transforms and clips the built vertices in place; the number left.
    uint32_t TransformAndClip(CVertex* vertices, uint32_t count, uint32_t capacity);
    // Transforms, clips and queues textured triangles.
    void PushTextured(const CTexture& texture, CVertex* vertices, uint32_t count, uint32_t capacity);
    void ApplyUntexturedState();
    // Writes "tex_scale" (1 / the surface's size), sending the waiting quads first when it changes.
    void ApplyTexScale(CShader& shader, const CSurface& surface);
    void ApplyMaskState();

    IRenderWindow* m_Shell = nullptr;
    VideoModeChange m_VideoModeChange;
};

} // namespace vx::graphics
