#pragma once

#include "vx/core/Color.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/VideoPlayback.h"

#include <cstdint>

namespace vx::graphics
{

class CRenderer;

// A video asset as the scene engine plays it: loaded from one or two streams held in memory, moved on by
// the frame time, paused (nested) and sought. Its picture lives in a loose surface of the video's size,
// made by the graphics factory when the video loads and drawn through the texture over it.
class CVideo
{
public:
    virtual ~CVideo() = default;
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // A colour stream with its alpha stream; only translucent videos take them.
    virtual bool Load(const uint8_t* colour, uint64_t colourSize, const uint8_t* mask, uint64_t maskSize);
    // One colour stream; only opaque videos take it.
    virtual bool Load(const uint8_t* data, uint64_t size);

    // Stops decoding and releases the streams' pictures and the surface.
    void Unload();
    void Pause() { Playback().Pause(); }
    void Resume() { Playback().Resume(); }
    void Seek(uint32_t time);
    // Moves the time on by the time system's last frame delta; the owner calls it once per frame.
    void Advance();
    // Shows the picture of the current time in {x, y, width, height}; a negative width or height is the
    // video's own. Nothing is drawn while the video is not loaded.
    void Draw(CRenderer& renderer, float x, float y, float width, float height, const core::CColor& color);
    // White: the picture as it is.
    void Draw(CRenderer& renderer, float x, float y, float width, float height)
    {
        Draw(renderer, x, y, width, height, core::CColor());
    }
    void Draw(CRenderer& renderer, float x, float y) { Draw(renderer, x, y, -1.0f, -1.0f, core::CColor()); }

    uint32_t GetTime() const { return Playback().GetTime(); }
    // Milliseconds; 0 for an unloaded video or a stream of one frame.
    uint32_t GetDuration() const { return Playback().GetDuration(); }
    uint32_t GetWidth() const { return Playback().GetWidth(); }
    uint32_t GetHeight() const { return Playback().GetHeight(); }
    void SetLooping(bool loop) { Playback().SetLooping(loop); }
    bool IsLoaded() const { return Playback().IsLoaded(); }

    // The texture over the video's surface; without a surface (no graphics factory, or a size the device
    // refuses) it has none.
    const CTexture& GetTexture() const { return m_Texture; }

protected:
    explicit CVideo(const core::CTimeSystem& timeSystem) : m_TimeSystem(timeSystem) {}

    virtual CVideoPlayback& Playback() = 0;
    virtual const CVideoPlayback& Playback() const = 0;
    // After a load: the surface is made when the video has none, and the first picture written into it.
    bool Loaded(bool loaded);

private:
    // Brings the surface to the picture of the current time (the time stands still while paused). A
    // surface that lost its device texture gets the shown picture again.
    void Refresh();
    void WritePicture();

    const core::CTimeSystem& m_TimeSystem;
    CTexture m_Texture; // holds the surface's only reference
};

} // namespace vx::graphics
