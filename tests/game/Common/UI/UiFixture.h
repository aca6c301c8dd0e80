#pragma once

#include "support/ScopedTimeSystem.h"
#include "support/TestRendering.h"
#include "support/gui/ScopedDebugRender.h"

#include "qe/actions/Action.h"
#include "vx/core/TimeGroup.h"
#include "vx/gui/BaseWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game::test
{

// A new time system's game clock starts 20 ms after its own clock: from here every ms of the clock counts.
inline void SkipClockStart(vx::test::CScopedTimeSystem& time)
{
    time.Advance(20);
}

// The game's widgets on a manual clock: the groups "game" and "qe_actions" of a time system of the test's
// own, a recording renderer and no widget outlines.
class CUiFixture : public testing::Test
{
protected:
    CUiFixture()
        : m_Game(m_Time.Time().CreateGroup("game")), m_Actions(&qe::actions::ActionsGroup(m_Time.Time()))
    {
        SkipClockStart(m_Time);
    }


    // Moves the clock by ms, then runs one update and one draw of the widget.
    void Frame(vx::gui::CBaseWidget& widget, int64_t ms = 0)
    {
        m_Time.Advance(ms);
        widget.Update();
        widget.Draw(m_Rendering.Renderer());
    }

    vx::graphics::CRenderContext& Context() { return m_Rendering.Renderer().GetContext(); }

    // The pixel bounds and the first colour (0xAARRGGBB) of everything drawn since the last call; no vertices
    // give colour 0 and an empty box.
    struct SDrawnBox
    {
        float m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
        uint32_t m_Color = 0;
        size_t m_Vertices = 0;
    };
    SDrawnBox DrawnBox()
    {
        const std::vector<vx::graphics::CVertex> drawn = m_Rendering.Drawn();
        SDrawnBox box;
        box.m_Vertices = drawn.size();
        if (drawn.empty())
            return box;
        box = {drawn[0].x, drawn[0].y, drawn[0].x, drawn[0].y, drawn[0].diffuse, drawn.size()};
        for (const vx::graphics::CVertex& vertex : drawn)
        {
            box.m_Left = std::min(box.m_Left, vertex.x);
            box.m_Top = std::min(box.m_Top, vertex.y);
            box.m_Right = std::max(box.m_Right, vertex.x);
            box.m_Bottom = std::max(box.m_Bottom, vertex.y);
        }
        return box;
    }

    vx::test::CScopedTimeSystem m_Time;
    vx::core::CTimeGroup* m_Game;
    vx::core::CTimeGroup* m_Actions;
    vx::test::CTestRendering m_Rendering{vx::platform::gfx::Backend::Recording};
    vx::test::CScopedDebugRender m_NoOutlines{false};
};

} // namespace game::test
