#pragma once

#include "qe/actions/Action.h"
#include "qe/actions/ActionList.h"
#include "vx/gui/Widget.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace vx::graphics
{
class CTexture;
}

namespace vx::gui
{
class CImageWidget;
}

namespace game
{

// The logos shown over black before the main menu: every PNG of a folder, its subfolders included, sorted by
// name, each as wide as the logical screen and centred. A logo fades in (FadeTime on "qe_actions"), stays
// (HoldTime on "game") and fades out. A press skips the current logo; once none is left the branch is
// finished, draws nothing and takes every press until its owner lets it go. Attaching it to a parent sizes it
// to the parent and starts the first logo.
class CBranch final : public vx::gui::CWidget
{
public:
    static constexpr const char16_t* Folder = u"branches";
    static constexpr uint32_t FadeTime = 1000; // ms
    static constexpr uint32_t HoldTime = 2000; // ms

    // Loads the folder's pictures; a missing folder gives none.
    explicit CBranch(const vx::CPathString& folder = vx::CPathString(Folder));
    ~CBranch() override;

    void SetParent(vx::gui::CBaseWidget* parent) override;
    // Skips the current logo; every press is taken.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener) override;
    // Black over the whole branch, then the logo; nothing once finished.
    void Render(vx::graphics::CRenderer& renderer) override;
    void OnUpdate() override;

    // Drops the current logo for the next one, or finishes when none is left.
    void Skip();
    bool IsFinished() const { return m_Finished; }
    // The logos still to show, the current one included.
    size_t GetLogoCount() const { return m_Logos.size(); }
    const vx::gui::CImageWidget& GetImage() const { return *m_Image; }

private:
    // The fade in, the hold and the fade out of the current logo.
    enum class EStep
    {
        FadeIn,
        Hold,
        FadeOut,
    };

    void LoadLogos(const vx::CPathString& folder);
    // Drops the running step and shows the first logo, its fade starting lateBy ms ago, or finishes without
    // one.
    void ShowNext(int32_t lateBy);
    // Runs the step on the image, starting it where the last one ended on its own group's clock.
    void RunStep(EStep step, int32_t lateBy);
    static void OnStepFinished(void* data, const qe::actions::ActionPtr& action);
    void CancelStep();

    std::deque<std::shared_ptr<vx::graphics::CTexture>> m_Logos;
    vx::misc::CPtr<vx::gui::CImageWidget> m_Image;
    qe::actions::CActionList m_Actions;
    qe::actions::ActionPtr m_Running;
    EStep m_Step = EStep::FadeIn;
    bool m_Finished = false;
};

} // namespace game
