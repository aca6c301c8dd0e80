#pragma once

#include "vx/gui/Window.h"

#include <string>
#include <vector>

namespace vx::test
{

// A window that writes its tool-tip requests into a shared log: "<name> ShowToolTip (x,y) <text>" and
// "<name> HideToolTip".
class CRecordingWindow : public gui::CWindow
{
public:
    CRecordingWindow(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

    void ShowToolTip(const Point& point, const std::u16string& text) override;
    void HideToolTip() override;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

} // namespace vx::test
