#pragma once

#include <cstdint>

namespace qe
{
class CScene;
}

namespace qe::scripts
{

// A small timed operation a block runs: created from a command record, advanced once per frame until it
// reports done, then destroyed by its owner. Many commands have their first effect, or all of it, when they
// are built.
class CCommandBase
{
public:
    explicit CCommandBase(CScene& scene) : m_Scene(scene) {}
    virtual ~CCommandBase() = default;
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;

    // One frame's step; sets done when finished.
    virtual void Update() = 0;

    bool IsDone() const { return m_Done; }
    CScene& GetScene() const { return m_Scene; }

protected:
    // The last frame's delta (ms) of the time system the scene's level clock lives in.
    int32_t GetFrameDelta() const;
    // Takes one frame delta off the remaining time, never below 0; true once it reaches 0.
    bool CountDown(int32_t& remainingMs) const;

    bool m_Done = false;

private:
    CScene& m_Scene;
};

} // namespace qe::scripts
