/*
 * Plays a queue of pictures one after another, each as a fade in, a hold and a fade out. Every
 * step is an action whose end callback starts the following one. Attaching the widget to a parent
 * begins the chain, OnUpdate drives the action list, and the end of a fade out pops the front
 * picture and loops back until the queue is empty. m_Running names the one step whose end still
 * counts, so a skip can cancel it and start the next picture at once.
 */
#include "MainMenu/Branch.h"

#include "Misc/GameScreen.h"

#include "qe/actions/AlphaAction.h"
#include "qe/actions/DelayAction.h"
#include "vx/core/Color.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileEntry.h"
#include "vx/fs/FileManager.h"
#include "vx/graphics/Image.h"
#include "vx/graphics/ImageTexture.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Texture.h"
#include "vx/gui/ImageWidget.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <vector>

namespace game
{
namespace
{

const vx::IdString s_BranchId("branch");
const vx::core::TimeGroupName s_HoldGroup("game");
constexpr const char16_t* s_LogoMask = u"*.png";

} // namespace

CBranch::CBranch(const vx::CPathString& folder)
    : vx::gui::CWidget(s_BranchId, 0, EventMouseDown, AnchorLeft | AnchorTop), m_Image(new vx::gui::CImageWidget())
{
    LoadLogos(folder);
    m_Image->SetStretchType(vx::gui::CImageWidget::StretchMaximum);
    // The branch takes the presses itself.
    m_Image->SetFlags(FlagDisabled);
    // m_Image keeps its own reference beside the child list's, so the destructor can still reach
    // the widget.
    AddChild(vx::misc::CPtr<vx::gui::CWidget>(m_Image.Get()));
}

CBranch::~CBranch()
{
    // The running action carries this branch as callback data and may be fading the image, so it
    // is stopped before the members go. With m_Running already null, an end reported during
    // CancelAll is ignored.
    CancelStep();
    m_Actions.CancelAll();
    // The image borrows the logo's texture.
    m_Image->SetImageObject(vx::graphics::CImage(nullptr));
}

void CBranch::LoadLogos(const vx::CPathString& folder)
{
    std::vector<vx::fs::CFileEntry> files;
    vx::fs::CFileManager::Instance().FindFiles(files, folder, s_LogoMask, true, true);
    for (const vx::fs::CFileEntry& file : files)
    {
        std::shared_ptr<vx::graphics::CTexture> texture = vx::graphics::LoadTexture(file.path);
        // ShowNext divides by the width, so a picture without one must not enter the queue.
        if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        {
            VX_LOG("game", vx::misc::LogWarning, "The logo '%s' cannot be loaded; it is left out",
                   vx::misc::ToUtf8(file.path.Text()).c_str());
            continue;
        }
        m_Logos.push_back(std::move(texture));
    }
}

void CBranch::SetParent(vx::gui::CBaseWidget* parent)
{
    vx::gui::CWidget::SetParent(parent);
    if (parent)
    {
        // The size is set before ShowNext, which centres the picture on it.
        SetPosition(0.0f, 0.0f);
        const vx::core::CVector2& size = parent->GetSize();
        SetSize(size.X, size.Y);
    }
    // Reached with a null parent too: the front logo then starts again from its fade in.
    ShowNext(0);
}

void CBranch::ShowNext(int32_t lateBy)
{
    CancelStep();
    if (m_Logos.empty())
    {
        m_Finished = true;
        m_Image->SetImageObject(vx::graphics::CImage(nullptr));
        return;
    }
    vx::graphics::CTexture& texture = *m_Logos.front();
    m_Image->SetImageObject(vx::graphics::CImage(&texture));
    // As wide as the logical screen, in the picture's proportions, centred on the branch.
    const float width = CGameScreen::GetScreenSize().X;
    // A 512 x 256 picture on a logical screen 1024 wide becomes 1024 x 512; on a branch of 1024 x
    // 768 it sits at (0, 128).
    const float height = static_cast<float>(texture.GetHeight()) * width / static_cast<float>(texture.GetWidth());
    m_Image->SetSize(width, height);
    m_Image->SetPosition((GetSize().X - width) * 0.5f, (GetSize().Y - height) * 0.5f);
    RunStep(EStep::FadeIn, lateBy);
}

void CBranch::RunStep(EStep step, int32_t lateBy)
{
    qe::actions::ActionPtr action;
    switch (step)
    {
    case EStep::FadeIn:
        action = new qe::actions::CAlphaAction(0.0f, 1.0f, *m_Image, FadeTime);
        break;
    case EStep::Hold:
        action = new qe::actions::CDelayAction(HoldTime, vx::core::CTimeSystem::Instance().FindGroup(s_HoldGroup));
        break;
    case EStep::FadeOut:
        action = new qe::actions::CAlphaAction(1.0f, 0.0f, *m_Image, FadeTime);
        break;
    }
    // Both are set before the action is handed to the list, so its callback finds the step it
    // belongs to.
    m_Step = step;
    m_Running = action;
    m_Actions.Run(action, &CBranch::OnStepFinished, this, false);
    // The fades and the hold run on different clocks, so each step starts on its own group's clock, as late
    // as the one before it ended late.
    action->Start(action->Now() - lateBy);
}

void CBranch::OnStepFinished(void* data, const qe::actions::ActionPtr& action)
{
    auto& branch = *static_cast<CBranch*>(data);
    // The end of a cancelled or replaced step must not advance the sequence.
    if (action != branch.m_Running)
        return;
    // A fade started at 5000 with a duration of 1000 ends at 6000; noticed at 6016, it is 16 ms
    // late and the hold starts 16 ms back on its own clock. An early end counts as 0.
    const int64_t end = int64_t(action->GetStartTime()) + action->GetDuration();
    const auto lateBy = static_cast<int32_t>(std::clamp<int64_t>(action->Now() - end, 0, INT32_MAX));
    switch (branch.m_Step)
    {
    case EStep::FadeIn:
        branch.RunStep(EStep::Hold, lateBy);
        break;
    case EStep::Hold:
        branch.RunStep(EStep::FadeOut, lateBy);
        break;
    case EStep::FadeOut:
        // Cleared first, so that ShowNext does not mark the finished action as cancelled.
        branch.m_Running = nullptr;
        branch.m_Logos.pop_front();
        branch.ShowNext(lateBy);
        break;
    }
}

void CBranch::CancelStep()
{
    if (m_Running)
        m_Running->MarkCancelled();
    m_Running = nullptr;
}

// The base class sees the press first; only an unhandled press outside the listeners' delivery
// skips, so one press drops one logo at most.
bool CBranch::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // The listeners' delivery follows the hit-tested one of the same press.
    if (!vx::gui::CWidget::OnMouseDown(point, button, modifiers, listener) && !listener)
        Skip();
    return true;
}

void CBranch::Skip()
{
    if (m_Logos.empty())
    {
        m_Finished = true;
        return;
    }
    m_Logos.pop_front();
    // A skip is not overdue, so the next fade starts now.
    ShowNext(0);
}

bool CBranch::OnMouseMove(const Point& /*point*/, uint32_t /*modifiers*/, bool /*listener*/)
{
    return true;
}

bool CBranch::OnMouseUp(const Point& /*point*/, int /*button*/, uint32_t /*modifiers*/, bool /*listener*/)
{
    return true;
}

bool CBranch::OnDoubleClick(const Point& /*point*/, uint32_t /*modifiers*/, bool /*listener*/)
{
    return true;
}

void CBranch::Render(vx::graphics::CRenderer& renderer)
{
    if (m_Finished)
        return;
    // Paired with PopColor, so the white set here does not reach whatever is drawn next. The early
    // return stays above it to keep the pair balanced.
    renderer.PushColor();
    renderer.SetColor(vx::core::CColor(255, 255, 255, 255));
    const vx::core::CVector2& size = GetSize();
    renderer.FillQuad({{{0.0f, 0.0f}, {size.X, 0.0f}, {size.X, size.Y}, {0.0f, size.Y}}},
                      vx::core::CColor(0, 0, 0, 255));
    vx::gui::CWidget::Render(renderer);
    renderer.PopColor();
}

void CBranch::OnUpdate()
{
    m_Actions.Update();
}

} // namespace game
