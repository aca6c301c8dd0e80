#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qe::scripts
{

class CBlockBase;
class CInputSet;

// Every block of a level in level order (scene scripts in order, each scene's blocks in array order), with
// an index by guid; built once the blocks exist.
class CBlockLookup
{
public:
    explicit CBlockLookup(std::vector<CBlockBase*> blocks);

    // The blocks whose guid is one of the set's expected guids, in level order, each once.
    std::vector<CBlockBase*> FindAll(const CInputSet& guids) const;
    // Gives every block the blocks that wait for it, in level order, each once: the same lists as asking
    // every block about every block, in time linear in the blocks and their inputs.
    void AssignListeners() const;

    const std::vector<CBlockBase*>& GetBlocks() const { return m_Blocks; }

private:
    std::vector<CBlockBase*> m_Blocks;
    // Positions in m_Blocks by guid, ascending.
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_ByGuid;
};

} // namespace qe::scripts
