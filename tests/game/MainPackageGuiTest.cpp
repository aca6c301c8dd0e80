/*
 * Loads windows and tooltip templates from the built game pack and checks that the parts the game
 * code looks up are there, with the right class, picture and text. Each test gets a new fixture,
 * creates a window or widget, fills it through m_Gui or the widget's own calls, and then finds
 * children by id. Expected texts come from m_Strings by reference number, so rewording a string in
 * the pack does not break a test. The tests also read the fixture's log and accept lines below
 * level 2 only.
 */
#include "MainMenu/SampleDialog.h"

#include "Common/UI/LoadingDialog.h"
#include "Common/UI/ToolTips/BonusToolTipWidget.h"
#include "Common/UI/ToolTips/MapToolTipWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Dialogues/DialogueWidget.h"
#include "Game/HouseToolTipWidget.h"
#include "GameWidgetKinds.h"
#include "Shop/ServiceToolTipWidget.h"
#include "Shop/ShopItemHouse.h"
#include "Tutorial/TutorialWidget.h"

#include "GamePackFixture.h"

#include "support/LogCapture.h"
#include "support/ScopedApplicationInfo.h"

#include "vx/core/Settings.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"
#include "vx/gui/ClipButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ComboBoxWidget.h"
#include "vx/gui/DragBoxWidget.h"
#include "vx/gui/ImageBoxWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/ListWidget.h"
#include "vx/gui/ProgressBarWidget.h"
#include "vx/gui/RenderControlWidget.h"
#include "vx/gui/ScrollWidget.h"
#include "vx/gui/SliderWidget.h"
#include "vx/gui/TabWidget.h"
#include "vx/gui/TableWidget.h"
#include "vx/gui/ViewWidget.h"
#include "vx/misc/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace vx;

// The windows and templates of the main package's Gui, from the built "game.pack".
class MainPackageGuiTest : public game::test::CGamePackFixture
{
protected:
    MainPackageGuiTest() : CGamePackFixture("en", 960, 540) {}
};

TEST_F(MainPackageGuiTest, TheWelcomeDialogLoadsFromTheGuiAsset)
{
    ASSERT_TRUE(m_Gui.HasResource(IdString("gui")));
    // A non-null result does not prove that the element was found: the shared empty settings group
    // has an address too, so it is ruled out separately below.
    const core::CSettingsGroup* element = m_Gui.FindGuiGroup(IdString("gui"), IdString("window"), "sample_dialog");
    ASSERT_NE(element, nullptr);
    EXPECT_NE(element, &core::g_EmptySettingsGroup);
    // The dialog has to stay alive for the whole test. The raw pointers taken below from temporary
    // results of FindChild are kept valid by the widget tree, not by those temporaries.
    const misc::CPtr<gui::CWindow> dialog = new game::CSampleDialog();
    ASSERT_TRUE(m_Gui.LoadWindow(game::CSampleDialog::LayoutId, dialog.Get()));
    const misc::CPtr<gui::CWidget> title = dialog->FindChild(IdString("title"), true);
    const misc::CPtr<gui::CWidget> wheat = dialog->FindChild(IdString("wheat"), true);
    ASSERT_TRUE(title && wheat);
    // A cast to a reference throws when the widget has another class, while the pointer casts
    // further down give null and stop at their ASSERT_NE.
    EXPECT_EQ(dynamic_cast<gui::CLabelWidget&>(*title).GetText(), m_Strings->ExpandReferences("$9001"));
    EXPECT_NE(dynamic_cast<gui::CLabelWidget&>(*title).m_Font, nullptr);
    // A texture on the image shows that the picture was resolved, not merely that the layout names
    // one.
    EXPECT_NE(dynamic_cast<gui::CImageWidget&>(*wheat).GetImage().m_Texture, nullptr);
    ASSERT_TRUE(dialog->GetBackground());
    EXPECT_NE(dialog->GetBackground()->GetImage().m_Texture, nullptr);
    EXPECT_TRUE(dialog->GetToolTipLabel());
    EXPECT_TRUE(dialog->GetToolTipBackground());
    // The wheat lies under the title, both inside the frame, whose middle is a whole number of 16-unit
    // steps.
    EXPECT_GE(wheat->GetPosition().Y, title->GetPosition().Y + title->m_Size.Y);
    EXPECT_LE(wheat->GetPosition().Y + wheat->m_Size.Y, dialog->m_Size.Y);
    EXPECT_LE(title->GetPosition().X + title->m_Size.X, dialog->m_Size.X);
    // The 32 units are a 16-unit border on both sides, and the rest must divide evenly. A width of
    // 512 leaves 480, which is 30 steps; a width of 520 would leave a remainder of 8. The cast
    // drops any fraction before the division.
    EXPECT_EQ((static_cast<int>(dialog->m_Size.X) - 32) % 16, 0);
    EXPECT_EQ((static_cast<int>(dialog->m_Size.Y) - 32) % 16, 0);

    // The OK button: four looks cut from its strip, fading into each other over 150 ms, labelled.
    const auto* ok = dynamic_cast<const gui::CButtonWidget*>(dialog->FindChild(IdString("ok"), true).Get());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetStatesMask(), "nopd");
    EXPECT_EQ(ok->m_FadeTime, 150.0f);
    // Each state is asserted before it is dereferenced, and the state number in the message tells
    // which look is absent.
    for (uint32_t state = 0; state < gui::CButtonWidget::StateCount; ++state)
    {
        ASSERT_TRUE(ok->GetStateImage(state)) << state;
        EXPECT_NE(ok->GetStateImage(state)->GetImage().m_Texture, nullptr) << state;
    }
    ASSERT_TRUE(ok->GetLabel());
    EXPECT_EQ(ok->GetLabel()->GetText(), m_Strings->ExpandReferences("$9060"));
    EXPECT_NE(ok->GetLabel()->m_Font, nullptr);
    EXPECT_EQ(ok->m_Push.m_PressSound, IdString("snd_click"));
    EXPECT_LE(ok->GetPosition().Y + ok->m_Size.Y, dialog->m_Size.Y);

    // The check box: its four pictures and its caption, unchecked.
    const auto* music = dynamic_cast<const gui::CCheckboxWidget*>(dialog->FindChild(IdString("music"), true).Get());
    ASSERT_NE(music, nullptr);
    // All four pictures are checked although the box starts unchecked, since the check mark and
    // the gray pair are needed only in other states and would otherwise go unnoticed.
    for (const gui::CImageWidget* part : {music->GetBox().Get(), music->GetCheck().Get(), music->GetGrayBox().Get(),
                                          music->GetGrayCheck().Get()})
    {
        ASSERT_NE(part, nullptr);
        EXPECT_NE(part->GetImage().m_Texture, nullptr);
    }
    EXPECT_EQ(music->GetLabel()->GetText(), m_Strings->ExpandReferences("$9005"));
    EXPECT_FALSE(music->IsChecked());
    EXPECT_EQ(music->GetCheckTime(), 150);
    // The slider halfway along its 480-unit track.
    const auto* volume = dynamic_cast<const gui::CSliderWidget*>(dialog->FindChild(IdString("volume"), true).Get());
    ASSERT_NE(volume, nullptr);
    // Exact comparison is fine here because 0.5 and 480 have exact float values.
    EXPECT_EQ(volume->GetValue(), 0.5f);
    EXPECT_EQ(volume->m_Size.X, 480.0f);
    EXPECT_NE(volume->GetThumb()->GetImage().m_Texture, nullptr);
    EXPECT_NE(volume->GetTrack()->GetImage().m_Texture, nullptr);
    // The progress bar, filled by the dialog to 0.4 of its width.
    const auto* harvest =
        dynamic_cast<const gui::CProgressBarWidget*>(dialog->FindChild(game::CSampleDialog::ProgressId, true).Get());
    ASSERT_NE(harvest, nullptr);
    EXPECT_EQ(harvest->GetValue(), game::CSampleDialog::kProgress);
    // The fill's width is a product with 0.4, which floats cannot hold exactly, so this comparison
    // allows for rounding, while the value above must equal the constant itself. A bar 200 units
    // wide would have a fill of 80.
    EXPECT_FLOAT_EQ(harvest->GetFill()->m_Size.X, harvest->m_Size.X * game::CSampleDialog::kProgress);
    EXPECT_NE(harvest->GetFill()->GetImage().m_Texture, nullptr);
    EXPECT_NE(harvest->GetFrame()->GetImage().m_Texture, nullptr);
    // The vertical scroll bar: ten values in pages of three, at 2, its thumb a page of its track long.
    const auto* pages = dynamic_cast<const gui::CScrollWidget*>(dialog->FindChild(IdString("pages"), true).Get());
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->m_Vertical);
    EXPECT_EQ(pages->m_MaxValue, 10.0f);
    EXPECT_EQ(pages->m_PageSize, 3.0f);
    EXPECT_EQ(pages->m_Value, 2.0f);
    EXPECT_EQ(pages->m_Size.Y, 112.0f);
    // Thumb and end buttons are button widgets with a picture for each state; just the normal one
    // is required here.
    for (const gui::CButtonWidget* part :
         {pages->GetThumb().Get(), pages->GetTopButton().Get(), pages->GetBottomButton().Get()})
        EXPECT_NE(part->GetStateImage(gui::CButtonWidget::StateNormal)->GetImage().m_Texture, nullptr);
    // The clip button: three clips, the disabled look sharing the resting one's widget.
    const auto* sheaf = dynamic_cast<const gui::CClipButtonWidget*>(dialog->FindChild(IdString("sheaf"), true).Get());
    ASSERT_NE(sheaf, nullptr);
    for (uint32_t state = 0; state < gui::CClipButtonWidget::StateCount; ++state)
    {
        ASSERT_TRUE(sheaf->GetStateWidget(state)) << state;
        EXPECT_FALSE(sheaf->GetStateWidget(state)->m_Clip.GetObjects().empty()) << state;
    }
    EXPECT_EQ(sheaf->GetStateWidget(gui::CClipButtonWidget::StateDisabled),
              sheaf->GetStateWidget(gui::CClipButtonWidget::StateNormal));
    // The hover look must be a widget of its own. Without this check, a button that used one clip
    // for every state would pass the sharing check above as well.
    EXPECT_NE(sheaf->GetStateWidget(gui::CClipButtonWidget::StateOver),
              sheaf->GetStateWidget(gui::CClipButtonWidget::StateNormal));
    // Every control lies inside the dialog's frame.
    for (const char* id : {"wheat", "name", "music", "sheaf", "volume", "harvest", "pages", "ok"})
    {
        // Absolute positions are used so that a control nested in another widget is still measured
        // against the dialog. The 16-unit border is kept free on every side: in a dialog 512 wide,
        // a control may start at 16 and must end by 496.
        const misc::CPtr<gui::CWidget> widget = dialog->FindChild(IdString(id), true);
        ASSERT_TRUE(widget) << id;
        const core::CVector2 at = widget->GetAbsolutePosition(false);
        EXPECT_GE(at.X, 16.0f) << id;
        EXPECT_GE(at.Y, 16.0f) << id;
        EXPECT_LE(at.X + widget->m_Size.X, dialog->m_Size.X - 16.0f) << id;
        EXPECT_LE(at.Y + widget->m_Size.Y, dialog->m_Size.Y - 16.0f) << id;
    }
    // The log is not cleared in this test, so whatever the fixture's capture held before the
    // dialog was loaded counts too.
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// This window needs no class of its own: a plain CWindow is filled from the layout, so what is
// found below comes from the asset and not from game code.
TEST_F(MainPackageGuiTest, TheWidgetSamplesWindowLoadsItsPicturesFromTheGuiAsset)
{
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(IdString("sample_widgets"), window.Get()));
    // A missing id gives null, and a dynamic_cast of null is null again, so an absent widget and
    // one of the wrong class both stop at the ASSERT_NE that follows each lookup.
    const auto find = [&](const char* id) { return window->FindChild(IdString(id), true); };

    const auto* frame = dynamic_cast<const gui::CImageBoxWidget*>(find("framed_wheat").Get());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetFrame().m_Texture, nullptr);
    EXPECT_EQ(frame->m_Insets.m_Left, 16.0f);

    const auto* strip = dynamic_cast<const gui::CDragBoxWidget*>(find("animal_strip").Get());
    ASSERT_NE(strip, nullptr);
    // The drag box has a single child, the container that moves, and the icons sit inside that.
    // Both counts are asserted before the children are used; five icons over 500 units come to 100
    // units each.
    ASSERT_EQ(strip->m_Children.size(), 1u);
    const gui::CWidget& icons = *strip->m_Children[0];
    ASSERT_EQ(icons.m_Children.size(), 5u);
    EXPECT_EQ(icons.GetSize().X, 500.0f);
    for (const misc::CPtr<gui::CWidget>& icon : icons.m_Children)
        EXPECT_NE(dynamic_cast<const gui::CImageWidget&>(*icon).GetImage().m_Texture, nullptr);
    EXPECT_EQ(strip->GetStickMode(), gui::CDragBoxWidget::StickModeByWay);

    const auto* map = dynamic_cast<const gui::CViewWidget*>(find("farm_map").Get());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->GetContent());
    EXPECT_EQ(map->GetContent()->m_Children.size(), 1u);
    // At scale 1 the content is 2048 units wide, more than the 960 the fixture is set up with, so
    // the view has something to scroll over.
    EXPECT_EQ(map->GetController().m_ContentSize.X, 2048.0f);
    EXPECT_EQ(map->GetController().GetScale().X, 1.0f);

    const auto* round = dynamic_cast<const gui::CRenderControlWidget*>(find("round_farm").Get());
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetMaskId(), IdString("gui_round_mask"));
    ASSERT_EQ(round->m_Effects.size(), 1u);
    // The widget gives its mask as an id, and a matching id says nothing about the image behind
    // it, so the factory is asked whether that resource exists.
    EXPECT_TRUE(m_Factory.HasResource(IdString("gui_round_mask")));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

TEST_F(MainPackageGuiTest, TheWidgetSamplesWindowLoadsItsListsTableAndTabsFromTheGuiAsset)
{
    const misc::CPtr<gui::CWindow> window = new gui::CWindow();
    ASSERT_TRUE(m_Gui.LoadWindow(IdString("sample_widgets"), window.Get()));
    const auto find = [&](const char* id) { return window->FindChild(IdString(id), true); };

    const auto* crops = dynamic_cast<const gui::CListWidget*>(find("crops").Get());
    ASSERT_NE(crops, nullptr);
    ASSERT_NE(crops->m_Font, nullptr);
    ASSERT_EQ(crops->GetLineCount(), 5);
    EXPECT_EQ(crops->GetLineText(0), m_Strings->ExpandReferences("$9110"));
    EXPECT_NE(crops->m_Background->GetImage().m_Texture, nullptr);
    // The number of visible lines is a float and can include part of a line: 4.5 would mean that
    // the fifth crop is cut in half, so at least 5.0 is needed.
    EXPECT_GE(crops->GetVisibleLines(), 5.0f) << "every crop shows";

    const auto* seasons = dynamic_cast<const gui::CComboBoxWidget*>(find("seasons").Get());
    ASSERT_NE(seasons, nullptr);
    // The combo box is put together from three widgets. All of them must exist before the list and
    // label are read below.
    ASSERT_TRUE(seasons->m_List && seasons->m_Label && seasons->m_Button);
    EXPECT_EQ(seasons->m_List->GetLineCount(), 4);
    EXPECT_EQ(seasons->m_Label->GetText(), m_Strings->ExpandReferences("$9120"));
    EXPECT_FALSE(seasons->IsListOpen());

    // The title row stays over five prices, three of them shown.
    const auto* prices = dynamic_cast<const gui::CTableWidget*>(find("prices").Get());
    ASSERT_NE(prices, nullptr);
    // Six rows are the title and the five prices, since the fixed title counts as a row.
    EXPECT_EQ(prices->m_RowCount, 6);
    EXPECT_EQ(prices->m_ColumnCount, 2);
    EXPECT_TRUE(prices->HasFixedTitle());
    ASSERT_TRUE(prices->m_ScrollWidget);
    // With fewer rows shown than the table holds, the scroll bar has to be visible. Its existence
    // alone is not enough, because a hidden one is still a widget.
    EXPECT_FALSE(prices->m_ScrollWidget->m_Flags & gui::CBaseWidget::FlagHidden);

    const auto* tabs = dynamic_cast<const gui::CTabWidget*>(find("farm_tabs").Get());
    ASSERT_NE(tabs, nullptr);
    // Tabs are numbered from 0, so the selected one is the first and m_Tabs[1] is the second; the
    // count guards that index.
    ASSERT_EQ(tabs->m_Tabs.size(), 2u);
    EXPECT_EQ(tabs->m_Selected, 0);
    ASSERT_TRUE(tabs->m_Tabs[1].m_Button->GetLabel());
    EXPECT_EQ(tabs->m_Tabs[1].m_Button->GetLabel()->GetText(), m_Strings->ExpandReferences("$9141"));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

TEST_F(MainPackageGuiTest, TheTooltipTemplatesHoldEveryPartTheirTooltipsFill)
{
    // The two bakery elements describe one house from two sides: the first has its name, picture
    // and an upgrade, the second its production type, raw materials and upgrades. Both go to the
    // shop item's constructor, in that order.
    const std::string catalogue = R"(<?xml version="1.0"?><c><bakery name="$9003" image="gui_wheat"><upgrade/></bakery>
        <bakery production_type="combine"><raw_materials><m/></raw_materials><upgrades><upgrade/></upgrades>
        </bakery></c>)";
    core::CSettings elements;
    ASSERT_TRUE(elements.LoadXmlText(catalogue.data(), catalogue.size(), CPathString(u"catalogue")));
    // The parsed settings are declared before the item, so they outlive it. FirstChild is the root
    // element c, and its children 0 and 1 are the two bakery elements.
    game::CShopItemHouse bakery(*elements.FirstChild()->Children()[0], *elements.FirstChild()->Children()[1]);
    bakery.m_ProductImage = IdString("gui_wheat");
    bakery.m_RawMaterials = {IdString("gui_wheat"), IdString("gui_wheat")};
    // Clearing here leaves out messages from parsing the catalogue and building the item, so the
    // check at the end covers the tooltips, the tutorial and the dialogue.
    m_Log.Clear();
    const misc::CPtr<game::CSimpleToolTipWidget> simple = new game::CSimpleToolTipWidget();
    simple->SetText(u"$9003");
    const misc::CPtr<game::CSimpleToolTipWidget> big = new game::CSimpleToolTipWidget(IdString("simple_tool_tip_big"));
    big->SetText(u"$9001");
    const misc::CPtr<game::CBonusToolTipWidget> bonus = new game::CBonusToolTipWidget();
    bonus->SetTitle(u"$9002").SetText(u"$9003");
    const misc::CPtr<game::CMapToolTipWidget> map = new game::CMapToolTipWidget();
    map->SetText(u"$9002");
    const misc::CPtr<game::CServiceToolTipWidget> service = new game::CServiceToolTipWidget();
    service->SetText(&bakery).ShowAt(100.0f, 300.0f);
    const misc::CPtr<game::CHouseToolTipWidget> house = new game::CHouseToolTipWidget();
    // SetHouse takes no argument, so the item it shows must be in m_Item beforehand. The item is a
    // local declared earlier, which keeps it alive longer than this tooltip pointer.
    house->m_Item = &bakery;
    house->SetHouse();
    // A braced list needs one element type, so each tooltip pointer is first converted to a
    // pointer to the common base.
    for (const misc::CPtr<game::CTipWidget>& tip :
         {misc::CPtr<game::CTipWidget>(simple.Get()), misc::CPtr<game::CTipWidget>(big.Get()),
          misc::CPtr<game::CTipWidget>(bonus.Get()), misc::CPtr<game::CTipWidget>(map.Get()),
          misc::CPtr<game::CTipWidget>(service.Get()), misc::CPtr<game::CTipWidget>(house.Get())})
    {
        EXPECT_TRUE(tip->FindChild(IdString("tool_back"), true)) << tip->GetId().CStr();
        EXPECT_TRUE(tip->FindChild(IdString("text_container"), false)) << tip->GetId().CStr();
    }
    // The six tooltips above are checked without an explicit load. These two are told which
    // template to use, and the returned flag shows whether it loaded.
    const misc::CPtr<game::CTutorialWidget> tutorial = new game::CTutorialWidget();
    EXPECT_TRUE(tutorial->LoadFromTemplate(IdString("tutorial")));
    const misc::CPtr<game::CDialogueWidget> dialogue = new game::CDialogueWidget();
    EXPECT_TRUE(dialogue->LoadFromTemplate(IdString("dialogue")));
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

TEST_F(MainPackageGuiTest, TheLoadingWindowHasItsPartsAndEveryHintItsText)
{
    // The dialog looks for the language's logo.
    const test::CScopedApplicationInfo info(R"(<settings language="en"/>)");
    // Registration has to come before the dialog is created, because the constructor is the only
    // step between here and the checks of its parts. The log is cleared afterwards, so messages
    // from registering do not count.
    game::RegisterGameWidgets();
    m_Log.Clear();
    const misc::CPtr<game::CLoadingDialog> dialog = new game::CLoadingDialog();
    EXPECT_NE(dialog->m_ProgressMessage, nullptr);
    EXPECT_NE(dialog->m_LoadingMessage, nullptr);
    EXPECT_NE(dialog->m_LoadingWrapper, nullptr);
    EXPECT_NE(dialog->m_Cloud, nullptr);
    EXPECT_NE(dialog->m_Back, nullptr);
    // The log is read before the hints are expanded, so it covers the building of the dialog
    // alone.
    for (const test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
    for (const std::string& hint : dialog->m_Hints)
    {
        // Hints are stored as narrow strings and must be widened before their references can be
        // expanded. A reference without a text would come back empty or still start with '$', and
        // either result fails.
        const std::u16string text = m_Strings->ExpandReferences(misc::AnsiToWide(hint));
        EXPECT_FALSE(text.empty() || text[0] == u'$') << hint;
    }
}

} // namespace
