/*
 * Clones widgets that were built by their constructors or setters and checks that each clone owns
 * a full set of parts. A table gives, for a slider, a scroll bar, a progress bar and a check box,
 * how to make one, how to list its parts and a call that uses them. One loop then clones each
 * widget, compares the parts pairwise with the source's, and uses, renders and clones the clone
 * again.
 */
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ProgressBarWidget.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/gui/SliderWidget.h"

#include "support/gui/WidgetBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CWidget;

graphics::CImage Image(const char* id)
{
    return graphics::CImage(IdString(id));
}

// Widgets made in code hold their parts as plain children, with no layout box whose clone would bring them.
class guiCodeMadeClone : public testing::Test, protected CWidgetBench
{
protected:
    guiCodeMadeClone()
    {
        // Every picture named in the table below has to be registered here.
        for (const char* id : {"track", "thumb", "up", "down", "frame", "fill", "box", "check"})
            EXPECT_EQ(m_Images.Add(id, 20, 20), res::ResOk);
    }
};

TEST_F(guiCodeMadeClone, ACloneHasItsOwnCopiesOfEveryPartAndWorks)
{
    // Both widgets of a pair go through the same parts function, so equal indexes mean the same
    // part.
    struct SCase
    {
        const char* name;
        std::function<misc::CPtr<CWidget>()> make;
        std::function<std::vector<const CWidget*>(const CWidget&)> parts;
        std::function<void(CWidget&)> use; // what crashed on a clone without parts
    };
    const SCase cases[] = {
        {"slider",
         [] { return misc::CPtr<CWidget>(new gui::CSliderWidget(Image("track"), Image("thumb"), IdString("s"))); },
         [](const CWidget& w)
         {
             // A cast to a reference throws when the type is wrong, so a clone that came out as
             // another class fails the test here.
             const auto& slider = dynamic_cast<const gui::CSliderWidget&>(w);
             return std::vector<const CWidget*>{slider.GetTrack().Get(), slider.GetThumb().Get()};
         },
         [](CWidget& w) { dynamic_cast<gui::CSliderWidget&>(w).SetValueFromX(10.0f); }},
        {"scroll bar",
         []
         {
             return misc::CPtr<CWidget>(new gui::CScrollWidget(Image("track"), Image("thumb"), Image("up"),
                                                               Image("down"), IdString("bar")));
         },
         [](const CWidget& w)
         {
             const auto& bar = dynamic_cast<const gui::CScrollWidget&>(w);
             // The thumb and both end buttons are listed with the back, since each is reached
             // through a getter of its own.
             return std::vector<const CWidget*>{bar.GetBack().Get(), bar.GetThumb().Get(), bar.GetTopButton().Get(),
                                                bar.GetBottomButton().Get()};
         },
         [](CWidget& w)
         {
             auto& bar = dynamic_cast<gui::CScrollWidget&>(w);
             // The maximum is set first, so that 4 lies within the range.
             bar.SetMaxValue(10.0f);
             bar.SetValue(4.0f);
         }},
        {"progress bar",
         []
         {
             const misc::CPtr<gui::CProgressBarWidget> bar = new gui::CProgressBarWidget(IdString("p"));
             // The constructor takes only the id; the frame and fill pictures are given
             // afterwards.
             bar->SetImages(Image("frame"), Image("fill"));
             // The returned pointer is made before bar goes out of scope, so the widget always has
             // an owner.
             return misc::CPtr<CWidget>(bar.Get());
         },
         [](const CWidget& w)
         {
             const auto& bar = dynamic_cast<const gui::CProgressBarWidget&>(w);
             return std::vector<const CWidget*>{bar.GetFrame().Get(), bar.GetFill().Get()};
         },
         [](CWidget& w) { dynamic_cast<gui::CProgressBarWidget&>(w).SetValue(0.5f); }},
        {"check box",
         []
         {
             return misc::CPtr<CWidget>(
                 new gui::CCheckboxWidget(Image("box"), Image("check"), u"Sound", IdString("c")));
         },
         [](const CWidget& w)
         {
             const auto& box = dynamic_cast<const gui::CCheckboxWidget&>(w);
             return std::vector<const CWidget*>{box.GetBox().Get(), box.GetCheck().Get(), box.GetLabel().Get()};
         },
         [](CWidget& w) { dynamic_cast<gui::CCheckboxWidget&>(w).SetChecked(true, true); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const misc::CPtr<CWidget> source = c.make();
        // Guards the premise of the test: with a layout box the clone could get its parts that
        // way, and the checks below would prove nothing.
        ASSERT_EQ(source->GetLayoutBox(), nullptr);
        const misc::CPtr<CWidget> clone = gui::CloneWidget(*source);
        ASSERT_TRUE(clone);
        const std::vector<const CWidget*> own = c.parts(*clone);
        const std::vector<const CWidget*> theirs = c.parts(*source);
        // The loop indexes both lists by one counter, so unequal lengths must stop the test.
        ASSERT_EQ(own.size(), theirs.size());
        for (size_t i = 0; i < own.size(); ++i)
        {
            // The part is read two lines further on, so a null one must end the test and not just
            // be noted.
            ASSERT_NE(own[i], nullptr) << i;
            EXPECT_NE(own[i], theirs[i]) << i;
            // A part that still hung under the source, or under nothing, would pass the check for
            // a different address but fail here.
            EXPECT_EQ(own[i]->m_Parent, clone.Get()) << i;
            EXPECT_EQ(own[i]->GetId(), theirs[i]->GetId()) << i;
        }
        // Catches children that were copied twice or left behind, which the named parts alone
        // would not show.
        EXPECT_EQ(clone->m_Children.size(), source->m_Children.size());
        // The clone is used inside a tree, as a widget on screen would be.
        m_Root->AddChild(clone);
        c.use(*clone);
        clone->Render(m_Rendering.Renderer());
        // A clone of the clone finds its parts as children and copies none twice.
        EXPECT_EQ(gui::CloneWidget(*clone)->m_Children.size(), source->m_Children.size());
    }
}

} // namespace
} // namespace vx::test
