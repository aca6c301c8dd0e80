#pragma once

#include "vx/graphics/Flash.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <string_view>

namespace vx::gui
{

// A vector-animation movie stretched over the widget's rectangle, played once: when the player reports
// the end, the movie rewinds and stops on its first frame. A widget made by the kind registry has no movie
// until its owner loads one. Where the platform has no movie player the movie stays inert, and the widget
// draws only its children.
class CFlashWidget : public CWidget
{
public:
    CFlashWidget(std::u16string_view moviePath = {}, uint32_t width = 0, uint32_t height = 0,
                 const IdString& soundId = IdString(), const IdString& id = IdString());

    // Loads the movie and takes its size.
    virtual void LoadMovie(std::u16string_view moviePath, uint32_t width, uint32_t height,
                           const IdString& soundId);

    // The children, then the movie's current frame.
    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    // A movie cannot be copied: no widget.
    CWidget* Clone() const override { return nullptr; }

    const graphics::CFlash& GetMovie() const { return m_Flash; }

private:
    graphics::CFlash m_Flash;
};

} // namespace vx::gui
