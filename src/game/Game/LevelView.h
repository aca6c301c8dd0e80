#pragma once

namespace game
{

// The view of the running level, one at a time: what the windows use of it. The level simulation builds
// the rest of it.
class CLevelView
{
public:
    CLevelView();
    ~CLevelView();
    CLevelView(const CLevelView&) = delete;
    CLevelView& operator=(const CLevelView&) = delete;

    // The running level view; null outside a level.
    static CLevelView* Instance();

    // A nestable pause of the running level: each true needs a false.
    void SetPaused(bool pause);
    int GetPauseCount() const { return m_PauseCount; }

private:
    int m_PauseCount = 0;
};

} // namespace game
