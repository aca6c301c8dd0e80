#pragma once

#include "qe/scripts/Cheat.h"

#include <vector>

namespace qe::scripts
{

// The developer markers of one scene's blocks: one list for available blocks, one for the others, each
// ordered by block address with at most one marker per block. The lists follow the blocks at all times;
// drawing, hovering and clicking happen only while the switch is on (off unless a test turns it on).
class CCheatMarkers
{
public:
    // Moves the block's marker into the available (or unavailable) list: a marker in the other list is
    // discarded, and a new one, placed from the object now, is made unless the block already has one here.
    void SetAvailable(CBlockBase& block, CSceneObject* object);
    void SetUnavailable(CBlockBase& block, CSceneObject* object);
    // Discards the block's marker of the unavailable list.
    void DropUnavailable(const CBlockBase& block);

    // The unavailable list's boxes and then their tooltips, then the same for the available list.
    void Draw(vx::graphics::CRenderer& renderer) const;
    // True when a marker is hovered; needs "cheatfont".
    bool OnPointerMove(const vx::core::CVector2& point);
    // Activates the block of the first marker under the point, unavailable ones first, whatever the block's
    // state; true when one was.
    bool OnClick(const vx::core::CVector2& point);

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    const std::vector<CCheat>& GetAvailable() const { return m_Available; }
    const std::vector<CCheat>& GetUnavailable() const { return m_Unavailable; }

private:
    void Move(CBlockBase& block, CSceneObject* object, bool available);
    static void Discard(std::vector<CCheat>& list, const CBlockBase& block);
    int32_t CountOn(const CSceneObject* object) const;
    // Unavailable markers first, then available ones.
    template <typename Visit> bool FindFirst(Visit visit);

    std::vector<CCheat> m_Available;
    std::vector<CCheat> m_Unavailable;
    bool m_Enabled = false;
};

// "cheatfont", looked up once (a missing font is reported once); null when it does not exist.
const vx::graphics::CFont* GetCheatFont();
// Forgets the looked-up font, so that the next GetCheatFont looks again (tests).
void ResetCheatFont();

} // namespace qe::scripts
