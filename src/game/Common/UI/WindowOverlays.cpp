/*
 * Keeps one process-wide list of makers, which Install replaces whole and AddTo walks in order.
 */
#include "Common/UI/WindowOverlays.h"

#include <utility>

namespace game
{
namespace
{

std::vector<CWindowOverlays::Maker>& Makers()
{
    // Built on first use, so it is ready whenever Install runs.
    static std::vector<CWindowOverlays::Maker> s_Makers;
    return s_Makers;
}

} // namespace

void CWindowOverlays::Install(std::vector<Maker> makers)
{
    Makers() = std::move(makers);
}

void CWindowOverlays::AddTo(vx::gui::CBaseWidget& window)
{
    for (const Maker maker : Makers())
        window.AddChild(maker(window.GetSize()));
}

} // namespace game
