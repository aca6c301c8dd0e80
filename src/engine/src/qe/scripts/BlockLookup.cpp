/*
 * Finds blocks by guid and wires each block to those that wait for it. The constructor indexes the
 * blocks by position, and AssignListeners turns the expected inputs around: a block naming a guid
 * becomes a listener of every block with that guid.
 */
#include "qe/scripts/BlockLookup.h"

#include "qe/scripts/BlockBase.h"

#include <algorithm>

namespace qe::scripts
{

CBlockLookup::CBlockLookup(std::vector<CBlockBase*> blocks) : m_Blocks(std::move(blocks))
{
    m_ByGuid.reserve(m_Blocks.size());
    // Several blocks may share a guid, so each guid keeps a list of positions.
    for (uint32_t i = 0; i < m_Blocks.size(); ++i)
        m_ByGuid[m_Blocks[i]->GetGuid()].push_back(i);
}

std::vector<CBlockBase*> CBlockLookup::FindAll(const CInputSet& guids) const
{
    std::vector<uint32_t> positions;
    for (uint32_t i = 0; i < guids.GetExpectedCount(); ++i)
        if (const auto found = m_ByGuid.find(guids.GetExpected(i)); found != m_ByGuid.end())
            positions.insert(positions.end(), found->second.begin(), found->second.end());
    // Sorting restores the blocks' original order and makes duplicates adjacent for unique:
    // positions 2, 0, 2 become 0, 2.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<CBlockBase*> blocks;
    blocks.reserve(positions.size());
    for (const uint32_t position : positions)
        blocks.push_back(m_Blocks[position]);
    return blocks;
}

void CBlockLookup::AssignListeners() const
{
    // Listeners of each block by position, filled in level order of the listening block, each listener once.
    std::vector<std::vector<CBlockBase*>> listeners(m_Blocks.size());
    // Holds the last listener added to each target. Listeners are handled one after another, so
    // that single value is enough to spot a repeat; UINT32_MAX stands for none yet.
    std::vector<uint32_t> lastListener(m_Blocks.size(), UINT32_MAX);
    for (uint32_t listener = 0; listener < m_Blocks.size(); ++listener)
        for (const CInputSet* set : m_Blocks[listener]->GetInputSets())
            for (uint32_t i = 0; i < set->GetExpectedCount(); ++i)
            {
                const auto found = m_ByGuid.find(set->GetExpected(i));
                // An expected guid that no block carries is passed over.
                if (found == m_ByGuid.end())
                    continue;
                for (const uint32_t target : found->second)
                    if (lastListener[target] != listener)
                    {
                        lastListener[target] = listener;
                        listeners[target].push_back(m_Blocks[listener]);
                    }
            }
    // Blocks that nobody waits for receive an empty list.
    for (uint32_t i = 0; i < m_Blocks.size(); ++i)
        m_Blocks[i]->SetListeners(std::move(listeners[i]));
}

} // namespace qe::scripts
