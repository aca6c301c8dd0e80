#include "GameApplication.h"

#include "Misc/GameSettings.h"
#include "SampleScreen.h"
#include "profiles/ProfileManager.h"

#include "vx/app/D3D9AppGraphics.h"
#include "vx/app/InputManager.h"
#include "vx/app/ResAppResources.h"
#include "vx/app/StandaloneApplicationWindows.h"
#include "vx/core/FrameLimiter.h"
#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/gui/gestures/TapGestureRecognizer.h"
#include "vx/misc/ThreadPool.h"
#include "vx/res/factories/StringsFactory.h"

#include <algorithm>
#include <memory>

namespace game
{
namespace
{

constexpr int kDesignHeight = CGameApplication::DesignHeight;
constexpr int kSourceWidth = CGameApplication::DesignWidth; // until the display mode is applied
constexpr int kSquareSourceWidth = 2048;
constexpr float kMinAspect = 1.35f;
constexpr float kMaxAspect = 1.77777f;
constexpr uint32_t kFramesPerSecond = 60;
constexpr const char* kDefaultProfile = "Windows";
// The name of the profile a first start creates.
constexpr int32_t kFirstProfileNameString = 1155;
// Device texture memory of the game's levels: trimming starts at the high mark and stops at the low one.
constexpr uint32_t kLowMemoryMark = 0x10000000;  // 256 MiB
constexpr uint32_t kHighMemoryMark = 0x30000000; // 768 MiB

vx::IdString ResourceProfile()
{
    const std::string& profile = GetGameSettings().GetString(vx::IdString("profile_id"));
    return vx::IdString(profile.empty() ? kDefaultProfile : profile.c_str());
}

bool IsSquareMode()
{
    return GetGameSettings().GetString(vx::IdString("mode")) == "square";
}

} // namespace

CGameApplication::CGameApplication()
    : CApplication(ResourceProfile(), std::make_unique<vx::app::CD3D9AppGraphics>(),
                   std::make_unique<vx::app::CAppResources>())
{
}

CGameApplication::~CGameApplication()
{
    // The shell goes with this object; release everything that uses it first.
    CApplication::Shutdown();
    m_SystemIntegration = nullptr;
}

bool CGameApplication::Init()
{
    m_Shell = std::make_unique<vx::app::CStandaloneApplicationWindows>();
    m_SystemIntegration = m_Shell.get();
    GetGraphics().DisableAspectKeeping(GetRenderer());
    GetGraphics().SetSourceSize(GetRenderer(), IsSquareMode() ? kSquareSourceWidth : kSourceWidth,
                                kDesignHeight);
    vx::core::SetFrameLimit(kFramesPerSecond);
    if (!CApplication::Init())
        return false;

    GetThreadPool()->Start();
    if (vx::graphics::CGraphicsFactory* graphics = vx::graphics::GetGraphicsFactory())
    {
        graphics->m_LowMemoryMark = kLowMemoryMark;
        graphics->m_HighMemoryMark = kHighMemoryMark;
    }
    AddGestureRecognizers();
    SetWindowTitle(vx::fs::CApplicationInfo::Instance().GetWindowTitle());
    vx::core::CRect work;
    m_SystemIntegration->GetWorkArea(work);
    LoadProfiles(work.Width(), work.Height());
    g_GameTimeGroup = vx::core::CTimeSystem::Instance().CreateGroup("game");
    SetRootWidget(new CSampleScreen(vx::core::CTimeSystem::Instance()));
    return true;
}

void CGameApplication::AddGestureRecognizers()
{
    // The tap first: a short click then reports its tap before the drag's end.
    vx::gui::gestures::CGestureRecognizers& recognizers = GetInputManager().GetGestureRecognizers();
    recognizers.Add(std::make_shared<vx::gui::gestures::CTapGestureRecognizer>(), m_SystemIntegration);
    recognizers.Add(std::make_shared<vx::gui::gestures::CDragGestureRecognizer>(), m_SystemIntegration);
}

void CGameApplication::Shutdown()
{
    CProfileManager::Instance().SaveSettings();
    CApplication::Shutdown();
}

void CGameApplication::LoadProfiles(int workWidth, int workHeight)
{
    CProfileManager& profiles = CProfileManager::Instance();
    profiles.LoadProfiles();
    ApplyDisplayMode(workWidth, workHeight);
    if (profiles.GetProfileCount() == 0)
    {
        const char16_t* name =
            g_StringsFactory ? g_StringsFactory->GetString(kFirstProfileNameString) : nullptr;
        profiles.AddProfile(CProfile::Name(name));
    }
    CProfile* current = profiles.GetCurrentProfile();
    profiles.SetCurrentProfile(current ? current : profiles.GetProfile(0));
    profiles.SaveSettings();
    if (CProfile* profile = profiles.GetCurrentProfile())
        profile->ApplySavedSettings();
}

void CGameApplication::ApplyDisplayMode(int workWidth, int workHeight)
{
    if (workWidth <= 0 || workHeight <= 0)
    {
        workWidth = kSourceWidth;
        workHeight = kDesignHeight;
    }
    const float aspect = static_cast<float>(workWidth) / workHeight;
    const float clamped = std::clamp(aspect, kMinAspect, kMaxAspect);
    const int sourceWidth = IsSquareMode() ? kSquareSourceWidth : static_cast<int>(kDesignHeight * clamped);
    GetGraphics().SetSourceSize(GetRenderer(), sourceWidth, kDesignHeight);
    // Full screen at the desktop size, or a window of the work area's own aspect.
    if (CProfileManager::Instance().IsFullscreen())
        ChangeVideoMode(true, false, 0, 0);
    else
        ChangeVideoMode(false, false, static_cast<int>(aspect * kDesignHeight), kDesignHeight);
}

} // namespace game

vx::core::CTimeGroup* g_GameTimeGroup = nullptr;
