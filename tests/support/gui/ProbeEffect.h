#pragma once

#include "vx/gui/Effect.h"

#include <functional>
#include <string>
#include <vector>

namespace vx::test
{

// An effect that writes "<name> Start|Update|Before|After" into a shared log, finishes when told, and makes
// no copies.
class CProbeEffect final : public gui::CEffect
{
public:
    CProbeEffect(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

    void Start(gui::CBaseWidget& widget) override;
    void Update(gui::CBaseWidget& widget) override;
    void BeforeRender(gui::CBaseWidget& widget, graphics::CRenderer& renderer) override;
    void AfterRender(gui::CBaseWidget& widget, graphics::CRenderer& renderer) override;

    // The next Update finishes the effect.
    bool m_FinishInUpdate = false;
    // Runs inside Update, after it is logged.
    std::function<void(gui::CBaseWidget&)> m_OnUpdate;

private:
    void Note(const char* hook, const gui::CBaseWidget& widget);

    std::vector<std::string>& m_Log;
    std::string m_Name;
};

} // namespace vx::test
