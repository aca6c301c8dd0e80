/*
 * Shows one dialogue at a time, phrase by phrase, in a left or a right bubble. A dialogue arrives
 * through the hub's DialogueStarted event, and its current phrase is written into the bubble of
 * its side before the widget appears. While the widget is visible and the dialogue's triggers are
 * met, it takes the mouse events itself: a release moves to the next phrase, or hides the widget
 * after the last. The widget does not own the dialogue and lets go of it once hidden.
 */
#include "Dialogues/DialogueWidget.h"

#include "Core/GameEvents.h"
#include "Dialogues/Dialogue.h"

#include "Common/UI/FindDescendantAs.h"

#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"
#include "vx/res/factories/StringsFactory.h"

#include <utility>

namespace game
{
namespace
{

const vx::IdString s_Template("dialogue");
const vx::IdString s_Left("left");
const vx::IdString s_Right("right");
const vx::IdString s_Phrase("phrase");
const vx::IdString s_ActorName("actor_name");
const vx::IdString s_ActorImage("actor_image");
constexpr std::u16string_view s_NameMark = u"%name";

// One source shared by all dialogue widgets, created at first use and returned by reference so
// that InstallPlayerName can replace it.
CDialogueWidget::NameSource& PlayerName()
{
    static CDialogueWidget::NameSource s_Source;
    return s_Source;
}

// The phrase's text in the player's language, its first "%name" replaced by the player's name.
std::u16string PhraseText(const std::u16string& textId)
{
    std::u16string text = g_StringsFactory ? g_StringsFactory->ExpandReferences(textId) : textId;
    // One search, so a "%name" inside the inserted name stays as it is. Without a name source the
    // mark is cut out: "Hi, %name!" becomes "Hi, !".
    const size_t mark = text.find(s_NameMark);
    if (mark != std::u16string::npos)
        text.replace(mark, s_NameMark.size(), PlayerName() ? PlayerName()() : std::u16string());
    return text;
}

} // namespace

CDialogueWidget::CDialogueWidget()
{
    CGameEvents::Instance().DialogueStarted.Subscribe(this,
                                                      [this](CDialogue* dialogue) { OnDialogueStarted(dialogue); });
    // Advance and CompleteAndHide just call Hide and leave the clean-up to this handler.
    m_OnHidden.Subscribe(this,
                         [this](CLayoutWidget*)
                         {
                             ClearFlags(FlagDisabled);
                             m_Dialogue.reset();
                         });
}

CDialogueWidget::~CDialogueWidget()
{
    // Both subscriptions capture this, so they must end before the object does.
    m_OnHidden.Unsubscribe(this);
    CGameEvents::Instance().UnsubscribeAll(this);
}

void CDialogueWidget::InstallPlayerName(NameSource source)
{
    PlayerName() = std::move(source);
}

vx::misc::CPtr<vx::gui::CWidget> CDialogueWidget::MakeOverlay(const vx::core::CVector2& windowSize)
{
    const vx::misc::CPtr<CDialogueWidget> dialogue = new CDialogueWidget();
    dialogue->LoadFromTemplate(s_Template);
    // Size and flags follow the template so that they override whatever it sets.
    dialogue->SetSize(windowSize.X, windowSize.Y);
    dialogue->SetFlags(FlagHidden | FlagDisabled);
    return dialogue;
}

void CDialogueWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    CLayoutWidget::LoadFromXml(group, templates);
    // The sides are looked up after the base class has loaded the children. Either may be null,
    // which ShowPhrase allows for.
    m_Left = FindDescendantAs<CLayoutWidget>(*this, s_Left);
    m_Right = FindDescendantAs<CLayoutWidget>(*this, s_Right);
    m_Dialogue.reset();
}

void CDialogueWidget::SetDialogue(CDialogue* dialogue)
{
    VX_ASSERT_MSG(dialogue, u"(_dialogue) && \"Dialogue can't be null.\"");
    if (!dialogue)
        return;
    // This needs a dialogue held by a shared_ptr, as the manager's are.
    m_Dialogue = dialogue->weak_from_this();
    // The phrase is written before Show, so the widget does not appear with the previous text.
    ShowPhrase();
    Show(false);
}

void CDialogueWidget::ShowPhrase()
{
    const CDialogue* dialogue = GetDialogue();
    const CDialoguePhrase* phrase = dialogue ? dialogue->GetCurrentPhrase() : nullptr;
    VX_ASSERT_MSG(phrase, u"(m_Dialogue && m_Dialogue->GetCurrentPhrase()) && \"Dialogue and phrase can't be null.\"");
    if (!phrase)
        return;
    // Both sides are hidden first because the next phrase may come from the other side.
    for (CLayoutWidget* bubble : {m_Left, m_Right})
    {
        if (bubble)
            bubble->SetFlags(FlagHidden);
    }
    CLayoutWidget* bubble = phrase->IsRight() ? m_Right : m_Left;
    if (!bubble)
        return;
    bubble->ClearFlags(FlagHidden);
    // The search starts at the bubble, not the widget, since both sides use the same child ids. A
    // bubble may lack any of the three children.
    if (auto* text = FindDescendantAs<vx::gui::CLabelWidget>(*bubble, s_Phrase))
        text->SetText(PhraseText(phrase->GetText()));
    if (auto* name = FindDescendantAs<vx::gui::CLabelWidget>(*bubble, s_ActorName))
        name->SetText(phrase->GetActorName());
    if (auto* image = FindDescendantAs<vx::gui::CImageWidget>(*bubble, s_ActorImage))
        image->SetImage(phrase->GetActorImage());
}

void CDialogueWidget::Advance()
{
    CDialogue* dialogue = GetDialogue();
    if (!dialogue || dialogue->IsCompleted())
        return;
    if (dialogue->NextPhrase())
        ShowPhrase();
    else
        Hide(false);
}

void CDialogueWidget::CompleteAndHide()
{
    CDialogue* dialogue = GetDialogue();
    if (!dialogue || dialogue->IsCompleted())
        return;
    // Complete must come before Hide, whose hidden handler drops the dialogue.
    dialogue->Complete();
    Hide(false);
}

bool CDialogueWidget::TakesPointer() const
{
    const CDialogue* dialogue = GetDialogue();
    return !(m_Flags & FlagHidden) && dialogue && dialogue->AreTriggersMet();
}

bool CDialogueWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    return TakesPointer() || CLayoutWidget::OnMouseMove(point, modifiers, listener);
}

// A press is taken but changes nothing; the phrase moves on at the release, wherever it happens
// and whichever button it is.
bool CDialogueWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return TakesPointer() || CLayoutWidget::OnMouseDown(point, button, modifiers, listener);
}

bool CDialogueWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (!TakesPointer())
        return CLayoutWidget::OnMouseUp(point, button, modifiers, listener);
    Advance();
    return true;
}

// The hub tells every dialogue widget, so each one picks out the dialogues meant for its parent
// window. A widget without a parent takes none.
void CDialogueWidget::OnDialogueStarted(CDialogue* dialogue)
{
    if (dialogue && dialogue->AreTriggersMet() && m_Parent && m_Parent->GetId().Equals(dialogue->GetWindowId()))
        SetDialogue(dialogue);
}

} // namespace game
