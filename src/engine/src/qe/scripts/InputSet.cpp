/*
 * Tracks which guids of a fixed list have arrived. The expected ones are read from the record's
 * bytes on demand; the received ones are kept sorted and without duplicates.
 */
#include "qe/scripts/InputSet.h"

#include "qe/dump/ScriptLayout.h"

#include <algorithm>

namespace qe::scripts
{

CInputSet::CInputSet(const vx::misc::CByteView& record, uint64_t offset, uint32_t count)
    : m_Expected(record.Part(offset, uint64_t{count} * layout::script::GuidSize)), m_Count(count)
{
    m_Received.reserve(count);
}

uint64_t CInputSet::GetExpected(uint32_t index) const
{
    return layout::script::GuidAt(m_Expected, 0, index);
}

bool CInputSet::Contains(uint64_t guid) const
{
    for (uint32_t i = 0; i < m_Count; ++i)
        if (GetExpected(i) == guid)
            return true;
    return false;
}

bool CInputSet::Add(uint64_t guid)
{
    if (!Contains(guid))
        return false;
    const auto at = std::lower_bound(m_Received.begin(), m_Received.end(), guid);
    if (at == m_Received.end() || *at != guid)
        m_Received.insert(at, guid);
    // A repeated guid is not stored again, but it still returns true if the set is complete.
    return IsComplete();
}

} // namespace qe::scripts
