#include "Common/UI/LoadingDialog.h"

#include "Common/UI/LayoutWidget.h"
#include "Common/UI/Widget.h"
#include "Misc/GameResources.h"
#include "Misc/GameTimeGroup.h"

#include "qe/actions/AlphaAction.h"
#include "qe/actions/SequenceAction.h"
#include "vx/anim/ClipViewObject.h"
#include "vx/anim/ImageObject.h"
#include "vx/core/TimeGroup.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Log.h"
#include "vx/misc/Random.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"

#include <chrono>

namespace game
{
namespace
{

const vx::IdString s_Layout("loading_window");
const vx::IdString s_ProgressMessageId("progress_message");
const vx::IdString s_LoadingMessageId("loading_message");
const vx::IdString s_WrapperId("loading_wrapper");
const vx::IdString s_CloudId("cloud");
const vx::IdString s_BackId("back");
const vx::IdString s_LogoObject("logo copy 1");
const vx::IdString s_MainMenuObject("clip main_menu_anim 1"); // the cloud's nested clip with the logo
constexpr uint32_t s_PulseHalf = 500; // ms
// The part of each frame the packages may take: half of a frame at 60 frames a second, so that the dialog
// still draws every frame while they load in as few frames as their assets allow.
constexpr std::chrono::milliseconds s_LoadBudget(8);

// The hints in the order they are shown; 169 and 172 are no hints.
const char* const s_Hints[] = {"$160", "$161", "$162", "$163", "$164", "$165", "$166", "$167",
                               "$168", "$170", "$171", "$173", "$174", "$175", "$176"};

// The clip's object of that name as a T (a clip object of that kind); null, logged, when it has none.
template <typename T>
T* FindClipObject(const vx::anim::CClip& clip, const vx::IdString& name, const char* kind)
{
    T* const object = dynamic_cast<T*>(clip.FindObject(name));
    if (!object)
        VX_LOG("gui", vx::misc::LogWarning, "Loading clip '%s' has no %s object '%s'; it goes without the logo",
               clip.GetId().CStr(), kind, name.CStr());
    return object;
}

void PutLogo(const vx::anim::CClip& clip, vx::graphics::CTexture& logo)
{
    if (auto* image = FindClipObject<vx::anim::CImageObject>(clip, s_LogoObject, "image"))
        image->SetTexture(&logo);
}

} // namespace

CLoadingDialog::CLoadingDialog()
    : m_PrefetchCtx(std::make_shared<vx::res::CPackagePrefetchCtx>()), m_Hints(std::begin(s_Hints), std::end(s_Hints)),
      m_Logo(LoadLocalizedImage(u"logo"))
{
    Setup();
}

void CLoadingDialog::Setup()
{
    LoadFromTemplate(s_Layout);
    m_ProgressMessage = GetWidget<vx::gui::CLabelWidget>(s_ProgressMessageId);
    m_LoadingMessage = GetWidget<vx::gui::CLabelWidget>(s_LoadingMessageId);
    m_Cloud = GetWidget<vx::gui::CClipWidget>(s_CloudId);
    m_Back = GetWidget<vx::gui::CClipWidget>(s_BackId);
    if (m_Logo)
        ShowLogo(*m_Logo);
    if (m_Cloud)
    {
        m_Cloud->m_Clip.SetTime(0);
        m_Cloud->m_Clip.Pause();
    }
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

void CLoadingDialog::ShowLogo(vx::graphics::CTexture& logo)
{
    if (m_Back)
        PutLogo(m_Back->m_Clip, logo);
    if (!m_Cloud)
        return;
    if (auto* nested = FindClipObject<vx::anim::CClipViewObject>(m_Cloud->m_Clip, s_MainMenuObject, "clip"))
        PutLogo(nested->GetClip(), logo);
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
    m_PrefetchCtx->LoadFor(s_LoadBudget);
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
