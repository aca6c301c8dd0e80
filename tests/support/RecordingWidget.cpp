/*
 * Turns a widget's input handlers into lines of a log. Each handler only names its event and packs
 * its arguments; Record builds the line, applies the side effects the test asked for and supplies
 * the answer. The lifecycle methods bypass Record and write only when m_LogLifecycle is set, with
 * the widget's name in front.
 */
#include "support/RecordingWidget.h"

namespace vx::test
{
namespace
{

// Long long holds both int and uint32_t values without narrowing, so handlers can mix them in one
// braced list. Each number brings its leading space.
std::string Args(std::initializer_list<long long> values)
{
    std::string text;
    for (const long long value : values)
        text += " " + std::to_string(value);
    return text;
}

} // namespace

// Point is null for keyboard events, which have no position. OnMouseDown at (10,20) with button 0
// and modifiers 4 gives "Down (10,20) 0 4 hit", or "listener" at the end on that pass.
bool CRecordingWidget::Record(const std::string& slot, const Point* point, const std::string& args,
                              bool listener)
{
    std::string line = slot;
    if (point)
        line += " (" + std::to_string(point->m_X) + "," + std::to_string(point->m_Y) + ")";
    line += args + (listener ? " listener" : " hit");
    m_Log.push_back(line);
    // Only a hit call sets the flag; a listener call leaves it alone.
    if (!listener && m_DetachOnFirstPass)
        m_Flags |= FlagDetached;
    // Runs after the line is logged and the flag set, so lines written by the callback follow this
    // one. The answer is read last, which lets the callback change it for the current call.
    if (m_OnCall)
        m_OnCall();
    return m_Answer;
}

bool CRecordingWidget::OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return Record("Char", nullptr, Args({character, modifiers, keyData}), listener);
}
bool CRecordingWidget::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return Record("KeyDown", nullptr, Args({key, modifiers, keyData}), listener);
}
bool CRecordingWidget::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return Record("KeyUp", nullptr, Args({key, modifiers, keyData}), listener);
}
bool CRecordingWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    return Record("Move", &point, Args({modifiers}), listener);
}
bool CRecordingWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return Record("Down", &point, Args({button, modifiers}), listener);
}
bool CRecordingWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return Record("Up", &point, Args({button, modifiers}), listener);
}
bool CRecordingWidget::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    return Record("DoubleClick", &point, Args({modifiers}), listener);
}
bool CRecordingWidget::OnMouseWheel(const Point& point, int steps, uint32_t modifiers, bool listener)
{
    return Record("Wheel", &point, Args({steps, modifiers}), listener);
}
bool CRecordingWidget::OnTap(const Point& point, bool listener)
{
    return Record("Tap", &point, "", listener);
}
bool CRecordingWidget::OnDrag(const Point& point, float speed, int state, bool listener)
{
    // Speed needs the explicit cast and loses its fraction: 2.7 is logged as 2.
    return Record("Drag", &point, Args({static_cast<long long>(speed), state}), listener);
}

void CRecordingWidget::OnUpdate()
{
    if (m_LogLifecycle)
        m_Log.push_back(m_Name + " OnUpdate");
}

void CRecordingWidget::Open()
{
    if (m_LogLifecycle)
        m_Log.push_back(m_Name + " Open");
}

bool CRecordingWidget::Close()
{
    if (m_LogLifecycle)
        m_Log.push_back(m_Name + " Close");
    // Agrees to close whether or not it logs; m_Answer has no say here.
    return true;
}

} // namespace vx::test
