#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::graphics
{

class CTexture;

// Host of one vector-animation movie drawn into a texture. This platform has no movie player control, so
// every movie stays inert: nothing loads, plays or draws, and the callers' paths for a missing control apply.
class CFlash
{
public:
    enum State : int
    {
        StatePaused = 0,
        StatePlaying = 1,
        StateStopped = 2,
    };

    CFlash(std::u16string_view moviePath, uint32_t width, uint32_t height, const IdString& soundId);
    virtual ~CFlash();
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;

    // False without a control or with an empty path; nothing is created then.
    bool LoadMovie(std::u16string_view path, uint32_t width, uint32_t height, const IdString& soundId);
    void Play();
    void Stop();
    void Resume();
    // The movie's own "pause_count" variable; empty without a control.
    std::u16string GetPauseCount() const;
    // The movie's current picture; null without a control, surface or view.
    CTexture* RenderToTexture();

    bool IsPlaying() const { return false; }
    State GetState() const { return m_State; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

    // Pauses (true) or resumes (false) every movie of the process; pauses nest.
    static void PauseAll(bool pause);

private:
    State m_State = StateStopped;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// Every live movie, in order of creation.
extern std::vector<CFlash*> g_FlashMovies;

} // namespace vx::graphics
