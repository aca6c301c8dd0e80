/*
 * Shows a Flash movie inside a widget: the movie renders to a texture, which is then drawn over
 * the widget's area. Loading a movie also sets the widget to the requested size, and the update
 * step stops a movie whose playback has ended.
 */
#include "vx/gui/FlashWidget.h"

#include "vx/graphics/PixelRect.h"
#include "vx/graphics/Renderer.h"

#include <algorithm>
#include <limits>

namespace vx::gui
{
namespace
{

int16_t PixelSpan(uint32_t size)
{
    // The limit is applied before the cast: 40000 becomes 32767, where a bare cast would turn it
    // into -25536.
    return static_cast<int16_t>(std::min<uint32_t>(size, std::numeric_limits<int16_t>::max()));
}

} // namespace

CFlashWidget::CFlashWidget(std::u16string_view moviePath, uint32_t width, uint32_t height,
                           const IdString& soundId, const IdString& id)
    : CWidget(id), m_Flash({}, 0, 0, IdString())
{
    // Not the virtual call: a derived kind is not built yet.
    CFlashWidget::LoadMovie(moviePath, width, height, soundId);
}

void CFlashWidget::LoadMovie(std::u16string_view moviePath, uint32_t width, uint32_t height,
                             const IdString& soundId)
{
    m_Flash.LoadMovie(moviePath, width, height, soundId);
    SetSize(static_cast<float>(width), static_cast<float>(height));
}

void CFlashWidget::Render(graphics::CRenderer& renderer)
{
    CBaseWidget::Render(renderer);
    const graphics::CTexture* texture = m_Flash.RenderToTexture();
    if (!texture)
        return;
    // The target is the widget's current size and the source is the movie's own, so resizing the
    // widget scales the picture.
    const core::CVector2& size = GetSize();
    renderer.DrawTexturePart(texture, {0.0f, 0.0f, size.X, size.Y},
                             {0, 0, PixelSpan(m_Flash.GetWidth()), PixelSpan(m_Flash.GetHeight())},
                             core::CColor(255, 255, 255, 255));
}

void CFlashWidget::OnUpdate()
{
    if (m_Flash.GetState() == graphics::CFlash::StatePlaying && !m_Flash.IsPlaying())
        m_Flash.Stop();
}

} // namespace vx::gui
