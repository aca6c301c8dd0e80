#pragma once

namespace game
{

class CLevelSavableState;
class CLevelView;

// Fills the level save from its level view: the view's own values, its goals and bonuses, the objects'
// lists, the services and the houses.
class CLevelSaveWriter
{
public:
    explicit CLevelSaveWriter(const CLevelView& view) : m_View(view) {}

    void Write(CLevelSavableState& state) const;

private:
    void WriteValues(CLevelSavableState& state) const;
    void WriteServices(CLevelSavableState& state) const;

    const CLevelView& m_View;
};

} // namespace game
