/*
 * Shows one award as an item with picture, texts, progress and a button that pays out the prize.
 * Refresh finds the award by m_AwardId in the current list and fills the named parts, and a press
 * on the button reaches Collect through OnEvent. The award itself holds the state; m_CanCollect
 * only repeats it, and Collect tests the award again before paying.
 */
#include "Awards/AwardWidget.h"

#include "Awards/Awards.h"
#include "Awards/AwardsPlayer.h"
#include "Common/UI/Widget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <string>

namespace game
{
namespace
{

const vx::IdString s_AwardImageId("award");
const vx::IdString s_ProgressImageId("progress");
const vx::IdString s_NameId("name");
const vx::IdString s_DescriptionId("desc");
const vx::IdString s_ProgressLabelId("progress_label");
const vx::IdString s_GetId("get");
const vx::IdString s_GlowId("glow_effect");
const vx::IdString s_ProgressBack("award_progress_back");
const vx::IdString s_ProgressFull("award_progress_full");
// Counted in characters: "150 / 1000" takes 10 of them, and a text over the limit is cut at its
// end.
constexpr size_t s_MaxProgressChars = 14;
constexpr size_t s_MaxPrizeChars = 10;

// Gives null, after an assertion, when the part is missing or of another type, so callers test the
// result before use.
template <typename T> T* Part(const vx::gui::CWidget& widget, const vx::IdString& name, const char16_t* text)
{
    T* const part = dynamic_cast<T*>(widget.FindChild(name, true).Get());
    VX_ASSERT_MSG(part, text);
    return part;
}

std::u16string Wide(const std::string& text)
{
    return vx::misc::Utf8ToWide(text);
}

} // namespace

// Changes the button's own state and the general widget flag together, to keep the two in step.
void SetButtonEnabled(vx::gui::CButtonWidget& button, bool enabled)
{
    button.SetDisabled(!enabled);
    if (enabled)
        button.ClearFlags(vx::gui::CBaseWidget::FlagDisabled);
    else
        button.SetFlags(vx::gui::CBaseWidget::FlagDisabled);
}

const vx::IdString CAwardWidget::TemplateId("award_item");

void CAwardWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    const vx::gui::CGuiFactory::SAsset* asset =
        vx::gui::GetGuiFactory() ? g_GuiFactory->FindAssetWithElement(TemplateId) : nullptr;
    // Stays null without a factory or a matching asset; the item then loads from its own element
    // alone.
    const vx::core::CSettingsGroup* own = asset ? asset->m_Elements.at(TemplateId) : nullptr;
    if (!own)
        VX_LOG("gui", vx::misc::LogError, "The award item's template '%s' is missing", TemplateId.CStr());
    // The template itself is a plain widget; only an element built on it loads it first.
    else if (own != &group)
        vx::gui::CWidget::LoadFromXml(*own, *asset->m_Templates);
    // Comes after the template, so that the element's own settings are applied on top of it.
    vx::gui::CWidget::LoadFromXml(group, templates);
    ArrangeWholeBox(*this);
}

// Looks the award up at each call instead of keeping a pointer. The result is null when there is
// no award list or the id is empty.
CAward* CAwardWidget::FindAward() const
{
    CAwards* awards = CurrentAwards();
    return awards && !m_AwardId.empty() ? awards->GetAward(m_AwardId) : nullptr;
}

void CAwardWidget::Refresh()
{
    // An item without an award id has nothing to show, and this is not treated as an error.
    if (m_AwardId.empty())
        return;
    auto* picture = Part<vx::gui::CImageWidget>(*this, s_AwardImageId, u"image");
    auto* progress = Part<vx::gui::CImageWidget>(*this, s_ProgressImageId, u"progress");
    auto* name = Part<vx::gui::CLabelWidget>(*this, s_NameId, u"name");
    auto* description = Part<vx::gui::CLabelWidget>(*this, s_DescriptionId, u"desc");
    auto* progressLabel = Part<vx::gui::CLabelWidget>(*this, s_ProgressLabelId, u"progress_lbl");
    auto* get = Part<vx::gui::CButtonWidget>(*this, s_GetId, u"get_button");
    // The glow is optional: unlike the parts above, it is fetched without an assertion.
    vx::gui::CWidget* glow = FindChild(s_GlowId, true).Get();
    const CAward* award = FindAward();
    VX_ASSERT_MSG(award, u"award");
    if (!award)
        return;
    // This gives three cases. At 3 of 5 the button is visible but disabled; at 5 of 5 it is
    // enabled and the glow shows; once the prize is collected, both are hidden.
    m_CanCollect = award->IsComplete() && !award->m_TokensCollected;
    if (progress)
        progress->SetImage(award->IsComplete() ? s_ProgressFull : s_ProgressBack);
    if (picture)
        picture->SetImage(vx::IdString(award->m_Widget));
    if (name)
        name->SetText(award->GetName());
    if (description)
        description->SetText(award->GetDescription());
    if (progressLabel)
        progressLabel->SetText(
            Wide(std::to_string(award->m_Progress) + " / " + std::to_string(award->m_Target)).substr(0, s_MaxProgressChars));
    if (get)
    {
        if (const auto& label = get->GetLabel())
            label->SetText(Wide("+" + std::to_string(award->m_Prize)).substr(0, s_MaxPrizeChars));
        SetHidden(*get, award->m_TokensCollected);
        SetButtonEnabled(*get, m_CanCollect);
    }
    if (glow)
        SetHidden(*glow, !m_CanCollect);
}

void CAwardWidget::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Only a press of the "get" button is handled here; other events go on to the base class.
    if (name == vx::gui::CPushBehaviour::EventPressed && sender && sender->GetId().Equals(s_GetId))
    {
        Collect(sender);
        return;
    }
    vx::gui::CWidget::OnEvent(name, sender);
}

// The button must not be null; OnEvent tests the sender before calling.
void CAwardWidget::Collect(vx::gui::CWidget* button)
{
    CAward* award = FindAward();
    IAwardsPlayer* player = IAwardsPlayer::Current();
    // Only a complete award whose prize is still there pays, however often the button is pressed.
    if (!award || !player || !award->IsComplete() || award->m_TokensCollected)
        return;
    player->AddTokens(award->m_Prize);
    // Marked before SaveAll, so that the tokens and the mark are both in place when the saving
    // starts.
    award->m_TokensCollected = true;
    award->m_Shown = true;
    m_CanCollect = false;
    // The item is brought up to date directly, without a Refresh: the glow goes at once, and the
    // button after the saving.
    if (vx::gui::CWidget* glow = FindChild(s_GlowId, true).Get())
        SetHidden(*glow, true);
    player->SaveAll();
    if (auto* get = dynamic_cast<vx::gui::CButtonWidget*>(button))
        SetButtonEnabled(*get, false);
    SetHidden(*button, true);
    // Goes straight to the base handler, past this class's own OnEvent, with the button as the
    // sender.
    vx::gui::CWidget::OnEvent("sync", button);
}

} // namespace game
