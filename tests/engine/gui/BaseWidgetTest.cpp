#include "vx/gui/BaseWidget.h"
#include "vx/gui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using Point = CBaseWidget::Point;

struct CToLocalCase
{
    const char* m_Name;
    core::CVector2 m_Position;
    core::CMatrix3 m_Transform;
    Point m_Point;
    Point m_Expected;
};

core::CMatrix3 Scale(float sx, float sy)
{
    core::CMatrix3 m;
    m.SetScale(sx, sy);
    return m;
}

core::CMatrix3 Rotation(float angle)
{
    core::CMatrix3 m;
    m.SetRotation(angle);
    return m;
}

TEST(guiBaseWidgetToLocal, InvertsPositionAndTransformRoundingHalfAwayFromZero)
{
    const CToLocalCase cases[] = {
        {"exact position", {10.7f, -3.7f}, {}, {11, 0}, {0, 4}},
        {"negative half", {0.5f, 0.5f}, {}, {-1, 0}, {-2, -1}},
        {"scale", {10, 20}, Scale(2, 4), {30, 60}, {10, 10}},
        {"rounded scale", {0, 0}, Scale(4, 4), {2, -2}, {1, -1}},
        {"quarter turn", {0, 0}, Rotation(static_cast<float>(M_PI / 2)), {0, 10}, {10, 0}},
        {"singular is the identity", {1, 1}, Scale(0, 0), {5, 6}, {4, 5}},
    };
    for (const CToLocalCase& c : cases)
    {
        CBaseWidget widget;
        widget.m_Position = c.m_Position;
        widget.m_Transform = c.m_Transform;
        EXPECT_EQ(widget.ToLocal(c.m_Point), c.m_Expected) << c.m_Name;
    }
}

class CUpdateLogWidget final : public gui::CWidget
{
public:
    CUpdateLogWidget(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void OnUpdate() override { m_Log.push_back(m_Name); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

TEST(guiBaseWidgetUpdate, DropsDetachedChildrenUpdatesTheOthersThenItselfUnlessDisabled)
{
    std::vector<std::string> log;
    misc::CPtr<CUpdateLogWidget> root = new CUpdateLogWidget(log, "root");
    misc::CPtr<CUpdateLogWidget> kept = new CUpdateLogWidget(log, "kept");
    misc::CPtr<CUpdateLogWidget> detached = new CUpdateLogWidget(log, "detached");
    misc::CPtr<CUpdateLogWidget> disabled = new CUpdateLogWidget(log, "disabled");
    misc::CPtr<CUpdateLogWidget> grandchild = new CUpdateLogWidget(log, "grandchild");
    disabled->m_Children.push_back(grandchild);
    root->m_Children = {kept, detached, disabled};
    detached->m_Flags = CBaseWidget::FlagDetached;
    disabled->m_Flags = CBaseWidget::FlagDisabled;

    root->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "grandchild", "root"}));
    ASSERT_EQ(root->m_Children.size(), 2u);
    EXPECT_EQ(detached->GetRefCount(), 1u);
}

} // namespace
} // namespace vx::test
