#include "vx/graphics/Flash.h"

#include <algorithm>

namespace vx::graphics
{

std::vector<CFlash*> g_FlashMovies;

CFlash::CFlash(std::u16string_view moviePath, uint32_t width, uint32_t height, const IdString& soundId)
{
    g_FlashMovies.push_back(this);
    LoadMovie(moviePath, width, height, soundId);
}

CFlash::~CFlash()
{
    g_FlashMovies.erase(std::find(g_FlashMovies.begin(), g_FlashMovies.end(), this));
}

// Without a control no movie is taken: size, surface and sound stay as they are.
bool CFlash::LoadMovie(std::u16string_view, uint32_t, uint32_t, const IdString&)
{
    return false;
}

// Playing, stopping and pausing act on the control and its sound; without one there is nothing to change.
void CFlash::Play() {}

void CFlash::Stop() {}

void CFlash::Resume() {}

void CFlash::PauseAll(bool) {}

std::u16string CFlash::GetPauseCount() const
{
    return {};
}

CTexture* CFlash::RenderToTexture()
{
    return nullptr;
}

} // namespace vx::graphics
