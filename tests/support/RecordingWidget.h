#pragma once

#include "vx/gui/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace vx::test
{

// A root window that logs every input slot call as "Slot (x,y) args listener", and every Open, Close and
// OnUpdate; it can detach itself during the hit-tested pass.
class CRecordingWidget final : public gui::CWindow
{
public:
    explicit CRecordingWidget(std::vector<std::string>& log, std::string name = "root")
        : m_Log(log), m_Name(std::move(name))
    {
    }

    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int steps, uint32_t modifiers, bool listener) override;
    bool OnTap(const Point& point, bool listener) override;
    bool OnDrag(const Point& point, float speed, int state, bool listener) override;
    void OnUpdate() override;
    void Open() override;
    bool Close() override;

    // Sets FlagDetached during the next hit-tested pass.
    bool m_DetachOnFirstPass = false;
    // What every slot answers.
    bool m_Answer = false;
    // Whether OnUpdate, Open and Close are logged.
    bool m_LogLifecycle = true;
    // Runs inside every slot call, after it is logged.
    std::function<void()> m_OnCall;

private:
    bool Record(const std::string& slot, const Point* point, const std::string& args, bool listener);

    std::vector<std::string>& m_Log;
    std::string m_Name;
};

} // namespace vx::test
