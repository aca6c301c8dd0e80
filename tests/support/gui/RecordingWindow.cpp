/*
 * Turns the two tool-tip requests into log lines, converting the text to UTF-8 so that tests can
 * compare it with plain strings.
 */
#include "support/gui/RecordingWindow.h"

#include "vx/misc/TextConversion.h"

namespace vx::test
{

void CRecordingWindow::ShowToolTip(const Point& point, const std::u16string& text)
{
    m_Log.push_back(m_Name + " ShowToolTip (" + std::to_string(point.m_X) + "," + std::to_string(point.m_Y) +
                    ") " + misc::WideToUtf8(text));
}

void CRecordingWindow::HideToolTip()
{
    m_Log.push_back(m_Name + " HideToolTip");
}

} // namespace vx::test
