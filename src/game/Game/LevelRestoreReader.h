#pragma once

namespace game
{

class CLevelSavableState;
class CLevelView;

// Reads a level save of the current version back into its level view: first the view's own values, the
// objects' lists and the services, then, once the definition's houses stand, the houses' states.
class CLevelRestoreReader
{
public:
    CLevelRestoreReader(CLevelView& view, const CLevelSavableState& state) : m_View(view), m_State(state) {}

    void ReadBeforeHouses();
    // The i-th record of an id goes to the i-th house of that id, in placement order; a record without its
    // house is skipped.
    void ReadHouses();

private:
    void ReadValues();
    void ReadGoals();
    void ReadServices();
    void ReadProducts();

    CLevelView& m_View;
    const CLevelSavableState& m_State;
};

} // namespace game
