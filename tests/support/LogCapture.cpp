/*
 * Records the lines of a log for as long as the capture lives, by registering as its observer.
 * OnLogLine appends under a mutex and the queries take the same mutex, so logging threads and the
 * test can overlap. The log must outlive the capture, which unregisters through its reference.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace vx::test
{

CLogCapture::CLogCapture(misc::CLog& log) : m_Log(log)
{
    // Registered in the body, when the members exist and a line can already arrive.
    m_Log.AddObserver(this);
}

CLogCapture::~CLogCapture()
{
    m_Log.RemoveObserver(this);
}

std::vector<CLogCapture::Line> CLogCapture::Lines() const
{
    const std::lock_guard lock(m_Mutex);
    // The copy is made before the lock is released, so the caller's lines don't change with later
    // logging.
    return m_Lines;
}

size_t CLogCapture::Count(const std::string& category, int level, const std::string& text) const
{
    const std::lock_guard lock(m_Mutex);
    return std::count_if(m_Lines.begin(), m_Lines.end(),
                         [&](const Line& line)
                         { return line.category == category && line.level == level && line.text == text; });
}

size_t CLogCapture::CountContaining(const std::string& part) const
{
    const std::lock_guard lock(m_Mutex);
    return std::count_if(m_Lines.begin(), m_Lines.end(),
                         [&](const Line& line) { return line.text.find(part) != std::string::npos; });
}

size_t CLogCapture::CountAssertions(const std::string& expression) const
{
    // Matches up to the file name, so the count doesn't depend on source paths or line numbers.
    // The closing quote keeps "x" from matching "x > 0".
    const std::string head = "Assertion failed \"" + expression + "\", file ";
    const std::lock_guard lock(m_Mutex);
    return std::count_if(m_Lines.begin(), m_Lines.end(),
                         [&](const Line& line)
                         { return line.category == "assert" && line.text.starts_with(head); });
}

size_t CLogCapture::CountAtLeast(int level) const
{
    const std::lock_guard lock(m_Mutex);
    return std::count_if(m_Lines.begin(), m_Lines.end(),
                         [&](const Line& line) { return line.level >= level; });
}

void CLogCapture::Clear()
{
    const std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

void CLogCapture::OnLogLine(const char* category, int level, std::string_view text)
{
    const std::lock_guard lock(m_Mutex);
    // The text is copied because a string_view does not own its characters.
    m_Lines.push_back({category, level, std::string(text)});
}

} // namespace vx::test
