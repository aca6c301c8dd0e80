#pragma once

#include "support/FakeSystemIntegration.h"

#include "vx/app/InputHost.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/CursorManager.h"

namespace vx::test
{

// An input host over a fake shell, a renderer whose mapping the test sets and a cursor manager of its own.
class CFakeInputHost final : public app::IInputHost
{
public:
    app::CSystemIntegration& GetShell() override { return m_Shell; }
    const graphics::CRenderer& GetRenderer() override { return m_Renderer; }
    gui::CCursorManager& GetCursorManager() override { return m_Cursors; }
    bool IsShowing() override { return m_Showing; }

    // A back buffer of the size with the mapping of a virtual screen: offset pixels of bars, scale
    // pixels per virtual unit.
    void SetMapping(int width, int height, float offsetX, float offsetY, float scaleX = 1.0f,
                    float scaleY = 1.0f)
    {
        m_Renderer.m_Width = width;
        m_Renderer.m_Height = height;
        m_Renderer.m_AspectOffset = {offsetX, offsetY};
        m_Renderer.m_AspectK = {scaleX, scaleY};
    }

    CFakeSystemIntegration m_Shell;
    graphics::CRenderer m_Renderer;
    bool m_Showing = true;
    gui::CCursorManager m_Cursors{*this};
};

} // namespace vx::test
