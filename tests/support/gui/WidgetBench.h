#pragma once

#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/TestRendering.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/TestCursorHost.h"

#include <string>
#include <string_view>
#include <vector>

namespace vx::test
{

// What a widget test stands on: game time on a manual clock, a recording audio manager, the resource
// manager with image assets on a recording renderer, the process-wide cursor manager, and a 400 x 300 probe
// root named "root" whose log holds the named events its children raise.
class CWidgetBench
{
public:
    CWidgetBench()
    {
        TestCursors();
        m_Root->SetSize(400, 300);
    }

    // Both deliveries of the root, hit-tested then to listeners, as the input manager makes them; points
    // in the root's coordinates.
    void Move(int x, int y)
    {
        for (const bool listener : {false, true})
            m_Root->CWidget::OnMouseMove({x, y}, 0, listener);
    }
    void Down(int x, int y, int button = 0)
    {
        for (const bool listener : {false, true})
            m_Root->CWidget::OnMouseDown({x, y}, button, 0, listener);
    }
    void Up(int x, int y, int button = 0)
    {
        for (const bool listener : {false, true})
            m_Root->CWidget::OnMouseUp({x, y}, button, 0, listener);
    }
    void DoubleClick(int x, int y)
    {
        for (const bool listener : {false, true})
            m_Root->CWidget::OnDoubleClick({x, y}, 0, listener);
    }

    // The named events the root heard, "<name> from <sender id>", in order.
    std::vector<std::string> Events() const
    {
        const std::string prefix = "root Event ";
        std::vector<std::string> events;
        for (const std::string& line : m_Log)
            if (line.rfind(prefix, 0) == 0)
                events.push_back(line.substr(prefix.size()));
        return events;
    }
    size_t CountEvents(std::string_view name) const
    {
        const std::string prefix = std::string(name) + " from";
        size_t count = 0;
        for (const std::string& event : Events())
            count += event.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    // The ids of the sounds played, in order.
    std::vector<std::string> Sounds() const
    {
        const std::string prefix = "PlaySound ";
        std::vector<std::string> sounds;
        for (const CRecordingAudioManager::SCall& call : m_Audio.CallsStartingWith(prefix))
            sounds.push_back(
                call.text.substr(prefix.size(), call.text.find(' ', prefix.size()) - prefix.size()));
        return sounds;
    }

    CScopedTimeSystem m_Time;
    CRecordingAudioManager m_Audio{m_Time.Time()};
    CResourceManagerScope m_Manager;
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Root = new CProbeWidget(&m_Log, "root");
};

} // namespace vx::test
