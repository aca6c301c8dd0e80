#pragma once

#include "Common/UI/Window.h"

#include "qe/actions/ActionList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx::graphics
{
class CTexture;
}

namespace vx::gui
{
class CClipWidget;
class CLabelWidget;
}

namespace vx::res
{
class CPackagePrefetchCtx;
}

namespace game
{

class CLayoutWidget;

// The window shown while the packages of the next screen load: a still cloud and a backdrop, both showing
// the language's logo, a pulsing "loading" element and a new hint every half to two seconds. The packages
// load in the background, as many assets a frame as half a frame's time allows. Once every package has
// loaded it leaves; its destruction hands the packages to m_OnLoaded, which builds the next screen. Escape
// does not close it.
class CLoadingDialog : public CWindow
{
public:
    using LoadedCallback = std::function<void(const std::shared_ptr<vx::res::CPackagePrefetchCtx>& packages)>;

    // Loads the language's logo, then sets up.
    CLoadingDialog();
    // Calls m_OnLoaded with the packages.
    ~CLoadingDialog() override;

    // Loads the layout "loading_window", puts the logo into its clips, holds the cloud on its first frame and
    // starts the pulse; no tutorial overlay, no dialogue bubble.
    void Setup() override;

    // The actions, the next hint when it is due, a share of the loading, then the leaving once everything
    // has loaded.
    void OnUpdate() override;
    void Dismiss() override {}

    // Starts loading the package in the background.
    CLoadingDialog& AddPackage(const char* name);
    // Centred on the parent, as its modal window.
    CLoadingDialog& ShowModalOver(vx::gui::CWindow& parent);
    // The wrapper "loading_wrapper" fades to half and back within a second, again and again.
    void StartPulse();
    // The logo image objects of the clips "back" and "cloud" (inside its nested main menu clip) draw the
    // texture, which the caller keeps alive.
    void ShowLogo(vx::graphics::CTexture& logo);

    LoadedCallback m_OnLoaded;
    std::shared_ptr<vx::res::CPackagePrefetchCtx> m_PrefetchCtx;
    vx::gui::CLabelWidget* m_ProgressMessage = nullptr; // the layout's
    vx::gui::CLabelWidget* m_LoadingMessage = nullptr;
    std::vector<std::string> m_Hints; // string references not shown yet, in order
    int32_t m_NextHintTime = -1;      // ms of the group "game"; -1 before the first
    qe::actions::CActionList m_Actions;
    qe::actions::ActionPtr m_PulseAction;
    CLayoutWidget* m_LoadingWrapper = nullptr;
    vx::gui::CClipWidget* m_Cloud = nullptr; // the layout's
    vx::gui::CClipWidget* m_Back = nullptr;
    std::shared_ptr<vx::graphics::CTexture> m_Logo; // the language's; null without one

private:
    static void OnPulseDone(void* data, const qe::actions::ActionPtr& action);
    void ShowNextHint();
};

} // namespace game
