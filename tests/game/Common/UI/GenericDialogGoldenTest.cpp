/*
 * Tests the generic dialog as the built pack supplies it, with the pack's layout, strings, font
 * and images. The fixture sets up clock, host and widget kinds, loads a window and then clears the
 * log, so the tests start from a quiet state. One test inspects freshly created dialogs without
 * showing them, one shows a dialog modally, steps the clock with Run and compares drawn pictures,
 * and a parametrised one looks up the characters of some texts in the font for each language.
 */
#include "Common/UI/DarkWidget.h"
#include "Common/UI/GenericDialog.h"
#include "GameWidgetKinds.h"

#include "game/GamePackFixture.h"

#include "UiFixture.h"

#include "support/ScopedTimeSystem.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiXml.h"

#include "qe/actions/Action.h"
#include "vx/graphics/Font.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

using vx::gui::CBaseWidget;

// Both axes shrink by nearly the same factor, 960 / 2732 = 0.3514 and 540 / 1536 = 0.3516, so the
// proportions are kept almost exactly.
constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 540;
constexpr float kScreenWidth = 2732.0f;
constexpr float kScreenHeight = 1536.0f;

// The game's Gui from the built pack: a full-screen game window showing the meadow, on the design's virtual
// screen drawn into 960 x 540, with the groups "game" and "qe_actions" on a manual clock.
class GenericDialogPack : public CGamePackFixture
{
protected:
    explicit GenericDialogPack(const char* language = "en") : CGamePackFixture(language, kWidth, kHeight)
    {
        SkipClockStart(m_Time);
        m_Host.m_ScreenSize = {kScreenWidth, kScreenHeight};
        RegisterGameWidgets();
        const vx::test::CGuiXml window(
            R"(<window id="farm" fullscreen="true">
                   <image_widget id="back" image="bg_meadow" width="2732" height="1536"/>
               </window>)");
        m_Window->LoadFromXml(window.Element(), *m_Gui.GetTemplates(vx::IdString("gui")));
        // Drops whatever the loading logged; the log check in the layout test then covers only
        // what its dialogs write.
        m_Log.Clear();
    }

    // The clock moves before each update, so an update sees the new time. A length that is no
    // multiple of 10 is rounded up: 15 gives two steps, 20 ms.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 10)
        {
            m_Time.Advance(10);
            m_Window->Update();
        }
    }

    // Comes first because the two groups below are initialised from it. Members go in reverse
    // order, so the window is released while the clock still exists.
    vx::test::CScopedTimeSystem m_Time;
    vx::core::CTimeGroup* m_Game = m_Time.Time().CreateGroup("game");
    vx::core::CTimeGroup* m_Actions = &qe::actions::ActionsGroup(m_Time.Time());
    vx::test::CFakeGuiHost m_Host;
    vx::misc::CPtr<CWindow> m_Window = new CWindow();
};

TEST_F(GenericDialogPack, TheLayoutHasEveryPartWithItsLookAndText)
{
    for (const int mode : {CGenericDialog::ModeOk, CGenericDialog::ModeOkCancel, CGenericDialog::ModeYesNo})
    {
        const vx::misc::CPtr<CGenericDialog> dialog = CGenericDialog::Create(mode);
        ASSERT_NE(dialog->m_Message, nullptr);
        EXPECT_NE(dialog->m_Message->m_Font, nullptr);
        dialog->SetMessage(956);
        EXPECT_EQ(dialog->m_Message->GetText(), m_Strings->ExpandReferences("$956"));
        ASSERT_TRUE(dialog->GetBackground());
        EXPECT_NE(dialog->GetBackground()->GetImage().m_Texture, nullptr);
        size_t shown = 0;
        for (const vx::gui::CButtonWidget* button : dialog->m_Buttons)
        {
            // A slot is null when the mode has no such button.
            if (!button)
                continue;
            ++shown;
            ASSERT_TRUE(button->GetLabel());
            EXPECT_NE(button->GetLabel()->m_Font, nullptr);
            EXPECT_FALSE(button->GetLabel()->GetText().empty());
            EXPECT_NE(button->GetLabel()->GetText()[0], u'$');
            EXPECT_NE(button->GetStateImage(vx::gui::CButtonWidget::StateNormal)->GetImage().m_Texture, nullptr);
            // Inside the frame, below the message.
            EXPECT_GE(button->GetPosition().Y, dialog->m_Message->GetPosition().Y + dialog->m_Message->m_Size.Y);
            EXPECT_LE(button->GetPosition().X + button->m_Size.X, dialog->m_Size.X);
            EXPECT_LE(button->GetPosition().Y + button->m_Size.Y, dialog->m_Size.Y);
        }
        EXPECT_EQ(shown, mode == CGenericDialog::ModeOk ? 1u : 2u);
    }
    for (const vx::test::CLogCapture::Line& line : m_Log.Lines())
        EXPECT_LT(line.level, 2) << line.category << ": " << line.text;
}

// The quit question over the dimmed meadow once it has appeared; Escape drops it and the meadow is undimmed.
TEST_F(GenericDialogPack, TheQuitQuestionOverTheDimmedWindowThenTheWindowAlone)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    const vx::misc::CPtr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ModeYesNo);
    dialog->SetMessage(956);
    m_Window->ShowModal(dialog);
    // Long enough for the appearing to end; the assertion on the exact dim alpha keeps the picture
    // from being taken in mid-effect.
    Run(700);
    ASSERT_EQ(m_Window->m_DarkWidget->m_DarkColor.a, CWindow::DimAlpha);
    EXPECT_TRUE(DrawsAsGolden(*m_Window, kScreenWidth, kScreenHeight, "game/generic_dialog"));

    EXPECT_TRUE(m_Window->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
    // One step is enough, because Escape drops the dialog without a hide effect.
    Run(10);
    ASSERT_EQ(m_Window->GetModal().Get(), nullptr);
    EXPECT_EQ(m_Window->m_DarkWidget->m_DarkColor.a, 0);
    EXPECT_TRUE(DrawsAsGolden(*m_Window, kScreenWidth, kScreenHeight, "game/window_after_dialog"));
}

class GenericDialogLanguage : public GenericDialogPack, public testing::WithParamInterface<const char*>
{
protected:
    // GetParam is static, so it can be called here before the WithParamInterface base is
    // constructed.
    GenericDialogLanguage() : GenericDialogPack(GetParam()) {}
};

// Every character of the dialog's texts has a glyph in the game's font.
TEST_P(GenericDialogLanguage, TheGameFontCoversTheMessagesAndCaptions)
{
    const vx::graphics::CFont* font = m_Fonts.GetFont(vx::IdString("font_text"));
    ASSERT_NE(font, nullptr);
    for (const int id : {34, 956, 9060, 9061, 9062, 9063})
    {
        const std::u16string text = m_Strings->ExpandReferences("$" + std::to_string(id));
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_NE(text[0], u'!') << id << " is missing";
        // EXPECT rather than ASSERT, so one run names each character that has no glyph.
        for (const char16_t c : text)
            EXPECT_NE(font->FindGlyph(c), nullptr) << id << " U+" << int(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GenericDialogLanguage, testing::Values("en", "de"));

} // namespace
} // namespace game::test
