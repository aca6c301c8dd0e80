#include "vx/graphics/WebMBlockCursor.h"

namespace vx::graphics
{

WebMBlockCursor::WebMBlockCursor(const std::vector<SWebMBlock>& blocks, int64_t duration)
    : m_Blocks(&blocks), m_Duration(duration)
{
}

size_t WebMBlockCursor::NextIndex() const
{
    if (m_Entry >= m_Blocks->size())
        return m_Blocks->size();
    return m_BeforeFirst ? m_Entry : m_Entry + 1;
}

const SWebMBlock* WebMBlockCursor::NextBlock()
{
    m_Entry = NextIndex();
    m_BeforeFirst = false;
    return GetCurrent();
}

const SWebMBlock* WebMBlockCursor::GetCurrent() const
{
    if (m_BeforeFirst || m_Entry >= m_Blocks->size())
        return nullptr;
    return &(*m_Blocks)[m_Entry];
}

int64_t WebMBlockCursor::DurationOf(size_t index) const
{
    const int64_t end = index + 1 < m_Blocks->size() ? (*m_Blocks)[index + 1].m_Timecode : m_Duration;
    return end - (*m_Blocks)[index].m_Timecode;
}

bool WebMBlockCursor::BlockContains(size_t index, int64_t time) const
{
    const int64_t start = (*m_Blocks)[index].m_Timecode;
    return start <= time && time < start + DurationOf(index);
}

int64_t WebMBlockCursor::GetTimecode() const
{
    const SWebMBlock* block = GetCurrent();
    return block ? block->m_Timecode : 0;
}

int64_t WebMBlockCursor::GetDuration() const
{
    return GetCurrent() ? DurationOf(m_Entry) : 0;
}

bool WebMBlockCursor::Contains(int64_t time) const
{
    return GetCurrent() && BlockContains(m_Entry, time);
}

void WebMBlockCursor::PeekNext(int64_t& timecode, int64_t& duration) const
{
    const size_t next = NextIndex();
    if (next >= m_Blocks->size())
    {
        timecode = 0;
        duration = 0;
        return;
    }
    timecode = (*m_Blocks)[next].m_Timecode;
    duration = DurationOf(next);
}

void WebMBlockCursor::Rewind()
{
    m_Entry = 0;
    m_BeforeFirst = true;
}

void WebMBlockCursor::SetEntry(size_t entry)
{
    m_Entry = entry;
    m_BeforeFirst = false;
}

void WebMBlockCursor::PushPosition()
{
    m_Saved.push_back({m_Entry, m_BeforeFirst});
}

void WebMBlockCursor::PopPosition()
{
    m_Entry = m_Saved.back().m_Entry;
    m_BeforeFirst = m_Saved.back().m_BeforeFirst;
    m_Saved.pop_back();
}

// The last key frame at or before time. Without one (time before the first block, or a stream that does not
// start on a key frame) the first block is the only place to start.
size_t WebMBlockCursor::FindKeyBackwards(int64_t time) const
{
    size_t candidate = 0;
    for (size_t i = 0; i < m_Blocks->size() && (*m_Blocks)[i].m_Timecode <= time; ++i)
    {
        if ((*m_Blocks)[i].m_Key)
            candidate = i;
    }
    return candidate;
}

// A key frame after the current block at or before time, when a later key frame shows the search is over;
// otherwise the current block, whose picture the decoder holds.
size_t WebMBlockCursor::FindKeyForwards(int64_t time) const
{
    size_t candidate = m_Entry;
    for (size_t i = m_Entry + 1; i < m_Blocks->size(); ++i)
    {
        if (!(*m_Blocks)[i].m_Key)
            continue;
        if ((*m_Blocks)[i].m_Timecode > time)
            return candidate;
        candidate = i;
    }
    return m_Entry;
}

const SWebMBlock* WebMBlockCursor::SeekTo(int64_t time, int64_t decodedTimecode, bool& run,
                                          uint32_t& runLength)
{
    run = false;
    runLength = 0;
    if (time >= m_Duration || m_Blocks->empty())
        return nullptr;
    if (Contains(time))
        return GetCurrent();

    const bool backwards = !GetCurrent() || time < GetTimecode();
    SetEntry(backwards ? FindKeyBackwards(time) : FindKeyForwards(time));
    if (Contains(time))
        return GetCurrent();

    // Count the blocks up to the one showing time; the decoder's own picture is a better start than any key.
    size_t start = m_Entry;
    runLength = 1;
    for (size_t i = m_Entry + 1; i < m_Blocks->size() && (*m_Blocks)[i].m_Timecode <= time; ++i)
    {
        ++runLength;
        if ((*m_Blocks)[i].m_Timecode == decodedTimecode)
        {
            start = i;
            runLength = 1;
        }
    }
    SetEntry(start);
    run = true;
    return GetCurrent();
}

} // namespace vx::graphics
