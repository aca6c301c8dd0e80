#pragma once

#include "vx/gui/DebugRender.h"

#include <optional>

namespace vx::test
{

// Widget outlines on or off for one test, whatever the application settings say.
class CScopedDebugRender
{
public:
    explicit CScopedDebugRender(bool on) : m_Previous(gui::OverrideDebugRender(on)) {}
    ~CScopedDebugRender() { gui::OverrideDebugRender(m_Previous); }
    CScopedDebugRender(const CScopedDebugRender&) = delete;
    CScopedDebugRender& operator=(const CScopedDebugRender&) = delete;

private:
    std::optional<bool> m_Previous;
};

} // namespace vx::test
