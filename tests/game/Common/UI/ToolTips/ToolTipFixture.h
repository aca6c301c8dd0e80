/*
 * Builds a small GUI on a manual clock in which a tool tip can be attached to a target and driven
 * by pointer moves. The constructor publishes the factory and the game time group through two
 * globals and offers a GUI asset held in a string; AttachAt then makes a target and a tip from one
 * of its templates. MoveTo feeds the pointer to the parent widget and After lets the delay run, so
 * a test attaches, moves, waits and then looks at the tip's flags, position or children.
 */
#pragma once

#include "Common/UI/ToolTips/TipWidget.h"
#include "Misc/GameTimeGroup.h"

#include "../UiFixture.h"

#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include "vx/gui/GuiFactory.h"

namespace game::test
{

// Panels of 100 x 50 whose point (10, 40) lands on the target's centre, on a screen of 1024 x 768: a target
// in a parent window-sized widget.
class CToolTipFixture : public CUiFixture
{
protected:
    CToolTipFixture()
    {
        vx::test::CGuiXml registersKinds("<widget/>");
        vx::test::RegisterProbeKind();
        // The globals point at objects of this fixture and its base, which are already built when
        // this body runs; the destructor clears both.
        g_GuiFactory = &m_Factory;
        g_GameTimeGroup = m_Game;
        for (const char* image : {"tip_back", "grain", "milk", "bread", "bakery_01", "bakery_02", "bakery_03", "bakery_10"})
            EXPECT_EQ(m_Images.Add(image, 100, 50), vx::res::ResOk) << image;
        // The templates differ in what a tip has to cope with: "tip" names no delay, "eager" a
        // negative one, and "bare" has neither a background nor a text. "map_tool_tip" holds a
        // title of 150 in a panel of 100, so its content is wider than the panel.
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Factory, "tips", R"(<GUI>
            <layout_widget id="tip" width="100" height="50" tip_point="10 40" reverse_offset="7 9" delta="10">
                <image_widget id="tool_back" image="tip_back" width="100" height="50" abs_pos="true"/>
                <probe_widget id="text_container" width="80" height="30" abs_pos="true"/>
            </layout_widget>
            <layout_widget id="bare" width="100" height="50"/>
            <layout_widget id="eager" width="100" height="50" tip_point="10 40" delay="-5">
                <image_widget id="tool_back" image="tip_back" width="100" height="50" abs_pos="true"/>
                <probe_widget id="text_container" width="80" height="30" abs_pos="true"/>
            </layout_widget>
            <layout_widget id="map_tool_tip" width="100" height="50" insets="12 8">
                <image_widget id="tool_back" image="tip_back" width="100" height="50" abs_pos="true"/>
                <probe_widget id="text_container" width="100" height="30" abs_pos="true">
                    <label_widget id="title" width="150" height="30" abs_pos="true"/>
                </probe_widget>
            </layout_widget>
            <layout_widget id="house_tool_tip" width="200" height="100">
                <label_widget id="title" width="100" height="20"/>
                <image_widget id="house_image" width="40" height="40"/>
                <image_widget id="release_product" width="20" height="20"/>
                <image_widget id="raw_product_0" width="20" height="20"/>
                <image_widget id="raw_product_1" width="20" height="20"/>
                <image_widget id="raw_product_2" width="20" height="20"/>
                <label_widget id="release_count" width="30" height="20"/>
                <label_widget id="raw_count_0" width="30" height="20"/>
                <label_widget id="raw_count_1" width="30" height="20"/>
            </layout_widget>
            <layout_widget id="service_tool_tip" width="200" height="100">
                <label_widget id="title" width="100" height="20"/>
                <label_widget id="desc" width="100" height="20"/>
                <image_widget id="service_image" width="40" height="40"/>
            </layout_widget>
            <layout_widget id="simple_tool_tip" width="100" height="50">
                <label_widget id="text" width="100" height="30"/>
            </layout_widget>
        </GUI>)", "<GUITemplates/>"),
                  vx::res::ResOk);
        // AttachAt hands the parent to the tip, and this size sets the edges that panels turn away
        // from: with a target centre at x 985, an unmirrored panel would reach 985 - 10 + 100 =
        // 1075, past 1024.
        m_Parent->SetSize(1024.0f, 768.0f);
        m_Parent->m_LogNotices = false;
    }
    ~CToolTipFixture() override
    {
        // The body runs before the members are destroyed, so the globals are null by the time
        // m_Factory goes.
        g_GameTimeGroup = nullptr;
        g_GuiFactory = nullptr;
    }

    // A target of 50 x 50 at the point, with a tip attached.
    vx::misc::CPtr<CTipWidget> AttachAt(float x, float y, const char* templateId = "tip")
    {
        // Replaces the last target in m_Target, but the parent keeps holding the old one until its
        // children are removed.
        m_Target = vx::test::CProbeWidget::Make(nullptr, "target", x, y, 50.0f);
        m_Parent->AddChild(m_Target);
        vx::misc::CPtr<CTipWidget> tip = new CTipWidget(vx::IdString(templateId));
        tip->Attach(nullptr, m_Target.Get(), nullptr, m_Parent.Get());
        return tip;
    }

    // Pointer moves in the parent's coordinates: hit-tested, then to the listeners.
    void MoveTo(int x, int y)
    {
        m_Parent->OnMouseMove({x, y}, 0, false);
        m_Parent->OnMouseMove({x, y}, 0, true);
    }
    // A frame later by ms, and one more at the same time: a finished delay calls back at the update after.
    void After(int64_t ms)
    {
        // The second frame moves the clock by 0 ms, so waits add up exactly: After(999) and
        // After(2) make 1001 ms.
        Frame(*m_Parent, ms);
        Frame(*m_Parent);
    }
    static bool Hidden(const CTipWidget& tip) { return (tip.m_Flags & vx::gui::CBaseWidget::FlagHidden) != 0; }
    vx::graphics::CTexture* Texture(const char* id) { return m_Rendering.Factory().GetTexture(vx::IdString(id)); }

    vx::test::CResourceManagerScope m_Manager;
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Factory;
    vx::test::CImageAssets m_Images{m_Rendering.Factory()};
    // Declared after the factory and the images, so the fixture lets go of its widgets before
    // those are destroyed.
    vx::misc::CPtr<vx::test::CProbeWidget> m_Parent = vx::test::CProbeWidget::Make(nullptr, "parent");
    vx::misc::CPtr<vx::test::CProbeWidget> m_Target;
};

} // namespace game::test
