#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::graphics
{

// One block of the followed video track, as indexed when the stream opens. Time codes are in the
// segment's time-code units (milliseconds for the streams the engine plays).
struct SWebMBlock
{
    int64_t m_Timecode = 0;
    uint64_t m_FramePosition = 0; // first frame's byte offset in the stream, checked against its size
    uint32_t m_FrameSize = 0;
    bool m_Key = false;
};

// A position in the blocks of one track. After a rewind the cursor stands before the first block: the next
// step takes that block itself. Before the first step and after the last block there is no current block.
class WebMBlockCursor
{
public:
    WebMBlockCursor(const std::vector<SWebMBlock>& blocks, int64_t duration);

    // Moves to the following block; null (and no current block) at the end of the track.
    const SWebMBlock* NextBlock();
    const SWebMBlock* GetCurrent() const;

    // The current block's time code; 0 without a current block.
    int64_t GetTimecode() const;
    // Up to the next block's time code (or the segment duration after the last); 0 without a current block.
    int64_t GetDuration() const;
    bool Contains(int64_t time) const;

    // Time code and duration of the block the next step would take; both 0 when there is none.
    void PeekNext(int64_t& timecode, int64_t& duration) const;

    void Rewind();
    void SetEntry(size_t entry);

    // Places the cursor for showing time. Returns the block to start from (null when time is not below the
    // duration). run says that blocks must be decoded from there, runLength of them including the first.
    // decodedTimecode is the time code of the picture the decoder holds (-1 for none): a run restarts at it.
    const SWebMBlock* SeekTo(int64_t time, int64_t decodedTimecode, bool& run, uint32_t& runLength);

    void PushPosition();
    void PopPosition();

private:
    struct SPosition
    {
        size_t m_Entry;
        bool m_BeforeFirst;
    };

    size_t NextIndex() const;
    int64_t DurationOf(size_t index) const;
    bool BlockContains(size_t index, int64_t time) const;
    size_t FindKeyBackwards(int64_t time) const;
    size_t FindKeyForwards(int64_t time) const;

    const std::vector<SWebMBlock>* m_Blocks;
    int64_t m_Duration;
    size_t m_Entry = 0; // m_Blocks.size() past the last block
    bool m_BeforeFirst = true;
    std::vector<SPosition> m_Saved;
};

} // namespace vx::graphics
