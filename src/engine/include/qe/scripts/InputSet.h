#pragma once

#include "vx/misc/ByteView.h"

#include <cstdint>
#include <vector>

namespace qe::scripts
{

// One list of block guids a block waits for, read in place from its record, and the guids received so far
// (sorted, no duplicates). Complete once every expected guid has arrived; an empty list is complete at once.
class CInputSet
{
public:
    CInputSet() = default;
    // The count guids at offset of the record.
    CInputSet(const vx::misc::CByteView& record, uint64_t offset, uint32_t count);

    // Records an expected guid and answers whether the set is now complete; an unexpected guid changes
    // nothing and answers false.
    bool Add(uint64_t guid);
    bool Contains(uint64_t guid) const;
    bool IsComplete() const { return m_Received.size() == m_Count; }
    bool ExpectsAny() const { return m_Count != 0; }
    void Clear() { m_Received.clear(); }

    uint32_t GetExpectedCount() const { return m_Count; }
    uint64_t GetExpected(uint32_t index) const;

private:
    vx::misc::CByteView m_Expected;
    uint32_t m_Count = 0;
    std::vector<uint64_t> m_Received;
};

} // namespace qe::scripts
