#include "Common/UI/LoadingDialog.h"

#include "Common/UI/LayoutWidget.h"
#include "Common/UI/Widget.h"
#include "GameApplication.h"

#include "qe/actions/AlphaAction.h"
#include "qe/actions/SequenceAction.h"
#include "vx/core/TimeGroup.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Random.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"

namespace game
{
namespace
{

const vx::IdString s_Layout("loading_window");
const vx::IdString s_ProgressMessageId("progress_message");
const vx::IdString s_LoadingMessageId("loading_message");
const vx::IdString s_WrapperId("loading_wrapper");
constexpr uint32_t s_PulseHalf = 500; // ms

// The hints in the order they are shown; 169 and 172 are no hints.
const char* const s_Hints[] = {"$160", "$161", "$162", "$163", "$164", "$165", "$166", "$167",
                               "$168", "$170", "$171", "$173", "$174", "$175", "$176"};

} // namespace

CLoadingDialog::CLoadingDialog()
    : m_PrefetchCtx(std::make_shared<vx::res::CPackagePrefetchCtx>()), m_Hints(std::begin(s_Hints), std::end(s_Hints))
{
    LoadFromTemplate(s_Layout);
    m_ProgressMessage = GetWidget<vx::gui::CLabelWidget>(s_ProgressMessageId);
    m_LoadingMessage = GetWidget<vx::gui::CLabelWidget>(s_LoadingMessageId);
    ArrangeWholeBox(*this);
    StartPulse();
}

CLoadingDialog::~CLoadingDialog()
{
    if (m_OnLoaded)
        m_OnLoaded(m_PrefetchCtx);
}

CLoadingDialog& CLoadingDialog::AddPackage(const char* name)
{
    if (vx::res::CResourceManager* manager = g_ResourceManager)
        manager->PrefetchPackage(vx::IdString(name), m_PrefetchCtx);
    return *this;
}

CLoadingDialog& CLoadingDialog::ShowModalOver(vx::gui::CWindow& parent)
{
    CenterWidget(*this, parent);
    parent.ShowModal(vx::misc::CPtr<vx::gui::CWindow>(this));
    return *this;
}

void CLoadingDialog::StartPulse()
{
    m_LoadingWrapper = GetWidget<CLayoutWidget>(s_WrapperId);
    if (m_PulseAction)
        m_PulseAction->MarkCancelled();
    m_PulseAction = nullptr;
    if (!m_LoadingWrapper)
        return;
    m_PulseAction = new qe::actions::CSequenceAction(
        new qe::actions::CAlphaAction(1.0f, 0.5f, *m_LoadingWrapper, s_PulseHalf),
        new qe::actions::CAlphaAction(0.5f, 1.0f, *m_LoadingWrapper, s_PulseHalf));
    m_Actions.Run(m_PulseAction, OnPulseDone, this, true);
}

void CLoadingDialog::OnPulseDone(void* data, const qe::actions::ActionPtr& /*action*/)
{
    static_cast<CLoadingDialog*>(data)->StartPulse();
}

void CLoadingDialog::OnUpdate()
{
    CWindow::OnUpdate();
    m_Actions.Update();
    ShowNextHint();
    // A link to a package gone meanwhile is reported by the context and counts as loaded.
    if (m_PrefetchCtx->AreAllLoaded())
        SetFlags(FlagDetached);
}

void CLoadingDialog::ShowNextHint()
{
    if (m_Hints.empty() || !g_GameTimeGroup)
        return;
    const int32_t now = g_GameTimeGroup->GetTotal();
    if (m_NextHintTime != -1 && m_NextHintTime >= now)
        return;
    m_NextHintTime = now + vx::misc::Rand() % 1500 + 500;
    if (m_ProgressMessage)
        m_ProgressMessage->SetText(vx::misc::AnsiToWide(m_Hints.front()));
    m_Hints.erase(m_Hints.begin());
}

} // namespace game
