#include "Game/UI/GameWindow.h"

#include "Common/UI/LoadingDialog.h"
#include "Game/SceneFit.h"
#include "Game/UI/PlaneDialog.h"
#include "Game/UI/ShipmentDialog.h"
#include "Game/levels/LevelInfo.h"

#include "vx/gui/GuiFactory.h"
#include "vx/misc/Log.h"

#include <utility>

namespace game
{
namespace
{

constexpr char s_Log[] = "game";

} // namespace

const vx::IdString CGameWindow::LayoutId("main_game_window");

void CGameWindow::Open(const CLevelInfo& level, vx::gui::CWindow& parent)
{
    const vx::misc::CPtr<CLoadingDialog> loading = new CLoadingDialog();
    vx::misc::CPtr<vx::gui::CWindow> opener(&parent);
    loading->m_OnLoaded = [&level, opener](const std::shared_ptr<vx::res::CPackagePrefetchCtx>& packages)
    { opener->ShowModal(vx::misc::CPtr<vx::gui::CWindow>(new CGameWindow(level, packages))); };
    loading->AddPackage(PackageId).ShowModalOver(parent);
}

CGameWindow::CGameWindow(const CLevelInfo& level, std::shared_ptr<vx::res::CPackagePrefetchCtx> packages)
    : m_Packages(std::move(packages)), m_LevelView(*this, level)
{
    Setup();
}

CGameWindow::~CGameWindow() = default;

void CGameWindow::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG(s_Log, vx::misc::LogError, "The level window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    if (ISceneFit* fit = m_LevelView.GetSceneFit())
        fit->Fit();
}

void CGameWindow::Open()
{
    CWindow::Open();
    m_LevelView.Activate();
}

void CGameWindow::Dismiss()
{
    m_LevelView.Save();
    CWindow::Dismiss();
}

void CGameWindow::OnLeaveParent()
{
    CWindow::OnLeaveParent();
    m_LevelView.Deactivate();
}

bool CGameWindow::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    if (!CWindow::OnMouseMove(point, modifiers, listener) && !listener)
        m_LevelView.OnMouseMove(static_cast<float>(point.m_X), static_cast<float>(point.m_Y));
    return true;
}

bool CGameWindow::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    if (CWindow::OnMouseDown(point, button, modifiers, listener))
        return true;
    if (button != 0 || listener)
        return false;
    return m_LevelView.OnMouseDown({}, static_cast<float>(point.m_X), static_cast<float>(point.m_Y));
}

void CGameWindow::Render(vx::graphics::CRenderer& renderer)
{
    if (ISceneFit* fit = m_LevelView.GetSceneFit())
        fit->Render(renderer);
    CWindow::Render(renderer);
}

void CGameWindow::OnUpdate()
{
    CWindow::OnUpdate();
    m_LevelView.Update();
}

void CGameWindow::ShowGoldTime(bool show, int seconds)
{
    VX_LOG(s_Log, vx::misc::LogDetail, "Level window: gold time %s, %d s", show ? "shown" : "hidden",
           seconds);
}

void CGameWindow::ShowSilverTime(bool show, int seconds)
{
    VX_LOG(s_Log, vx::misc::LogDetail, "Level window: silver time %s, %d s", show ? "shown" : "hidden",
           seconds);
}

void CGameWindow::ShowBronzeTime()
{
    VX_LOG(s_Log, vx::misc::LogDetail, "Level window: bronze time shown");
}

void CGameWindow::FillGoalsTable(const CLevelGoals& /*goals*/)
{
    VX_LOG(s_Log, vx::misc::LogDetail, "Level window: goals table filled");
}

void CGameWindow::UpdateGoalsTable()
{
    VX_LOG(s_Log, vx::misc::LogDetail, "Level window: goals table updated");
}

void CGameWindow::StartSavedLevel()
{
    m_LevelView.Start();
    m_LevelView.StartIntro();
}

void CGameWindow::OpenStartLevelDialog()
{
    VX_LOG(s_Log, vx::misc::LogInfo, "Level window: no start-level dialog yet, level %d starts at once",
           m_LevelView.GetLevelInfo().GetName());
    StartSavedLevel();
}

void CGameWindow::OpenEndLevelDialog()
{
    VX_LOG(s_Log, vx::misc::LogInfo, "Level window: no end-level dialog yet");
}

void CGameWindow::OpenGoalsDialog(int levelNumber, const CLevelGoals& /*goals*/)
{
    VX_LOG(s_Log, vx::misc::LogInfo, "Level window: no goals dialog yet (level %d)", levelNumber);
}

void CGameWindow::ShowShipmentDialog(CDepot& depot, CCar& truck)
{
    CShipmentDialog::Show(depot, truck, *this);
}

void CGameWindow::ShowPlaneDialog(CAirplane& airplane)
{
    CPlaneDialog::Show(airplane, *this);
}

} // namespace game
