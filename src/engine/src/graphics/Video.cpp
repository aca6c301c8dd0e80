/*
 * Brings the pictures of a playback into a texture and draws it. Loaded takes the outcome of a
 * load, makes the surface if there is none and writes the first picture. Advance then moves the
 * playback's time, and Draw refreshes the texture before drawing.
 */
#include "vx/graphics/Video.h"

#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include <algorithm>

namespace vx::graphics
{

bool CVideo::Load(const uint8_t*, uint64_t, const uint8_t*, uint64_t)
{
    return false;
}

bool CVideo::Load(const uint8_t*, uint64_t)
{
    return false;
}

bool CVideo::Loaded(bool loaded)
{
    if (!loaded)
        return false;
    // A loose surface: it is not marked evicted, so trimming leaves it alone and nothing reloads it.
    if (!m_Texture.m_Surface && g_GraphicsFactory)
    {
        CSurface* surface = g_GraphicsFactory->CreateSurface(static_cast<uint16_t>(GetWidth()),
                                                             static_cast<uint16_t>(GetHeight()), false);
        if (surface)
            m_Texture = CTexture(surface, nullptr, nullptr);
    }
    WritePicture();
    return true;
}

void CVideo::Unload()
{
    Playback().Unload();
    m_Texture.Release();
}

void CVideo::Seek(uint32_t time)
{
    if (Playback().Seek(time))
        WritePicture();
}

void CVideo::Advance()
{
    // A negative delta is held at 0, as -5 cast to uint32_t would be a jump of over four billion.
    Playback().Advance(static_cast<uint32_t>(std::max(m_TimeSystem.GetLastFrameDelta(), 0)));
}

void CVideo::Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& color)
{
    if (!IsLoaded())
        return;
    Refresh();
    // A negative width or height stands for the video's own.
    const float drawnWidth = width < 0.0f ? static_cast<float>(GetWidth()) : width;
    const float drawnHeight = height < 0.0f ? static_cast<float>(GetHeight()) : height;
    renderer.DrawTexture(&m_Texture, {x, y, drawnWidth, drawnHeight}, -1, color);
}

void CVideo::Refresh()
{
    const CSurface* surface = m_Texture.m_Surface;
    // A surface without device texture is filled again from the current picture, even while
    // paused.
    if (surface && !surface->GetDeviceTexture())
        WritePicture();
    if (!Playback().IsPaused() && Playback().Update())
        WritePicture();
}

void CVideo::WritePicture()
{
    // Without a surface or a picture the texture stays as it is.
    if (m_Texture.m_Surface && Playback().GetPicture())
        m_Texture.m_Surface->Upload(Playback().GetPicture());
}

} // namespace vx::graphics
