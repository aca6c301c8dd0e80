/*
 * Stands in for the application's graphics layer: most calls append a line to a log shared with
 * other recorders, so a test can check the order across them. Calls that have an answer take it
 * from public fields, which the test sets beforehand. The renderer is touched only where the
 * application would read the result back: display modes, source size and aspect keeping.
 */
#pragma once

#include "support/CallLog.h"

#include "vx/app/AppGraphics.h"
#include "vx/graphics/Renderer.h"

#include <vector>

namespace vx::test
{

// Records the application's graphics calls and draws nothing.
class CRecordingAppGraphics final : public app::IAppGraphics
{
public:
    // Holds the log by reference, so the log must outlive this object.
    explicit CRecordingAppGraphics(CCallLog& calls) : m_Calls(calls) {}

    struct CQuad
    {
        core::CVector2 m_Points[4];
        core::CColor m_Color;
    };

    void EnumerateDisplayModes(graphics::CRenderer& renderer) override
    {
        m_Calls.push_back("EnumerateDisplayModes");
        // Replaces the renderer's list with a copy; change m_Modes before this call to offer other
        // modes.
        renderer.m_DisplayModes = m_Modes;
    }
    bool InitGraphics(graphics::CRenderer&, app::CSystemIntegration&) override
    {
        m_Calls.push_back("InitGraphics");
        return m_InitResult;
    }
    void ReleaseGraphics(graphics::CRenderer&, bool keepDevice) override
    {
        // The flag shows in the text, so a test can tell a release that keeps the device from a
        // full one.
        m_Calls.push_back(keepDevice ? "ReleaseGraphics(keep)" : "ReleaseGraphics");
    }
    void PrepareWindowedReset(graphics::CRenderer&, app::CSystemIntegration&, int, int) override
    {
        m_Calls.push_back("PrepareWindowedReset");
    }
    void SetSourceSize(graphics::CRenderer& renderer, int width, int height) override
    {
        // Writes no log line, like DisableAspectKeeping; tests check these two through the
        // renderer's fields.
        renderer.m_SourceWidth = width;
        renderer.m_SourceHeight = height;
    }
    void DisableAspectKeeping(graphics::CRenderer& renderer) override { renderer.m_KeepAspect = false; }
    bool BeginFrame(graphics::CRenderer&) override
    {
        m_Calls.push_back("BeginFrame");
        return m_BeginResult;
    }
    void FillQuad(graphics::CRenderer&, const core::CVector2 (&points)[4], const core::CColor& color) override
    {
        m_Calls.push_back("FillQuad");
        // Keeps points and colour by value, one entry per "FillQuad" line and in the same order.
        m_Quads.push_back({{points[0], points[1], points[2], points[3]}, color});
    }
    void EndFrame(graphics::CRenderer&) override { m_Calls.push_back("EndFrame"); }
    void PauseMovies(bool pause) override
    {
        m_Calls.push_back(pause ? "PauseMovies(true)" : "PauseMovies(false)");
    }

    std::vector<graphics::CDisplayMode> m_Modes = {{1024, 768, true}, {1920, 1080, true}};
    // Set to false to play out a failed start; m_BeginResult does the same for a frame that cannot
    // begin.
    bool m_InitResult = true;
    bool m_BeginResult = true;
    std::vector<CQuad> m_Quads;

private:
    CCallLog& m_Calls;
};

} // namespace vx::test
