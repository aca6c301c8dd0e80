/*
 * Keeps the markers of available and unavailable blocks in two lists, each sorted by block
 * address, and passes drawing and pointer input on to them. Setting a block's state goes through
 * Move, which takes it out of the opposite list first, so a block has at most one marker. Searches
 * visit the unavailable list before the available one. The tooltip font is looked up on first use
 * and shared through one static slot.
 */
#include "qe/scripts/CheatMarkers.h"

#include "qe/scripts/BlockBase.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <optional>

namespace qe::scripts
{

namespace
{

const vx::IdString CheatFontId("cheatfont");

// The slot has three states: empty before any lookup, null after a failed one, and otherwise the
// font.
std::optional<const vx::graphics::CFont*>& CheatFontSlot()
{
    static std::optional<const vx::graphics::CFont*> s_Font;
    return s_Font;
}

auto ByBlock(const CBlockBase* block)
{
    return [block](const CCheat& cheat) { return &cheat.GetBlock() == block; };
}

} // namespace

const vx::graphics::CFont* GetCheatFont()
{
    std::optional<const vx::graphics::CFont*>& slot = CheatFontSlot();
    if (!slot)
    {
        // A failed lookup is stored as null too, so the search and its message are not repeated
        // until ResetCheatFont empties the slot.
        slot = g_FontsFactory ? g_FontsFactory->GetFont(CheatFontId) : nullptr;
        if (!*slot)
            vx::misc::ReportMessage(vx::misc::LogInfo, "Warning",
                                    "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    }
    return *slot;
}

void ResetCheatFont()
{
    CheatFontSlot().reset();
}

void CCheatMarkers::SetAvailable(CBlockBase& block, CSceneObject* object)
{
    Move(block, object, true);
}

void CCheatMarkers::SetUnavailable(CBlockBase& block, CSceneObject* object)
{
    Move(block, object, false);
}

void CCheatMarkers::DropUnavailable(const CBlockBase& block)
{
    Discard(m_Unavailable, block);
}

void CCheatMarkers::Move(CBlockBase& block, CSceneObject* object, bool available)
{
    // This must come before CountOn below, or the block's old marker would count as another one on
    // the object. A block that changes state with the object's sole marker thus gets count 0 and
    // no offset.
    Discard(available ? m_Unavailable : m_Available, block);
    std::vector<CCheat>& list = available ? m_Available : m_Unavailable;
    const auto at = std::lower_bound(list.begin(), list.end(), &block,
                                     [](const CCheat& cheat, const CBlockBase* b)
                                     { return std::less<const CBlockBase*>()(&cheat.GetBlock(), b); });
    // A block that is already in the right list keeps its marker, with its position and hover
    // state; the object passed in is then ignored.
    if (at != list.end() && &at->GetBlock() == &block)
        return;
    list.insert(at, CCheat(block, object, available, CountOn(object)));
}

void CCheatMarkers::Discard(std::vector<CCheat>& list, const CBlockBase& block)
{
    std::erase_if(list, ByBlock(&block));
}

int32_t CCheatMarkers::CountOn(const CSceneObject* object) const
{
    // Both lists count, since markers of either state on one object share the same row of offsets.
    const auto on = [object](const CCheat& cheat) { return cheat.GetObject() == object; };
    return int32_t(std::count_if(m_Available.begin(), m_Available.end(), on) +
                   std::count_if(m_Unavailable.begin(), m_Unavailable.end(), on));
}

// Calls visit on markers until one returns true and skips the rest, so a visitor with side
// effects, such as UpdateHover, does not reach the markers after the first hit.
template <typename Visit> bool CCheatMarkers::FindFirst(Visit visit)
{
    for (std::vector<CCheat>* list : {&m_Unavailable, &m_Available})
        for (CCheat& cheat : *list)
            if (visit(cheat))
                return true;
    return false;
}

void CCheatMarkers::Draw(vx::graphics::CRenderer& renderer) const
{
    if (!m_Enabled)
        return;
    const vx::graphics::CFont* const font = GetCheatFont();
    for (const std::vector<CCheat>* list : {&m_Unavailable, &m_Available})
    {
        for (const CCheat& cheat : *list)
            cheat.DrawBox(renderer);
        // The tooltips of a list wait until all its boxes are drawn, so that no box of the same
        // list covers them. Without a font the boxes still appear.
        if (font)
            for (const CCheat& cheat : *list)
                cheat.DrawTooltip(renderer, *font);
    }
}

bool CCheatMarkers::OnPointerMove(const vx::core::CVector2& point)
{
    if (!m_Enabled)
        return false;
    const vx::graphics::CFont* const font = GetCheatFont();
    // Without a font no hover state is updated, as UpdateHover needs one to measure the text.
    return font && FindFirst([&](CCheat& cheat) { return cheat.UpdateHover(point, *font); });
}

bool CCheatMarkers::OnClick(const vx::core::CVector2& point)
{
    if (!m_Enabled)
        return false;
    CBlockBase* target = nullptr;
    FindFirst(
        [&](CCheat& cheat)
        {
            if (cheat.Contains(point))
                target = &cheat.GetBlock();
            return target != nullptr;
        });
    // Activating may move the block's own marker between the lists: it runs after the search.
    if (target)
        target->Activate();
    return target != nullptr;
}

} // namespace qe::scripts
