/*
 * Builds a WebM file in memory from the inside out. An EBML element carries its size before its
 * content, so each parent is collected in a buffer of its own and wrapped by Element once
 * complete. WriteWebm puts the info and the tracks into the segment, gathers blocks in a cluster,
 * moves each finished cluster to the segment and wraps the segment last. The frames must come in
 * time order, as blocks store their time relative to their cluster.
 */
#include "WebmWriter.h"

#include <algorithm>
#include <cstring>

namespace vx::tools::art
{

namespace
{

using Bytes = std::vector<uint8_t>;

// Ids already hold their length marker, so just the leading zero bytes are dropped: 0x4286 becomes
// 42 86 and 0xE7 one byte.
void AppendId(Bytes& out, uint32_t id)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        if ((id >> shift) != 0 || shift == 0)
            out.push_back(static_cast<uint8_t>(id >> shift));
    }
}

// Every size is written in 8 bytes: simple, and legal EBML.
void AppendSize(Bytes& out, uint64_t size)
{
    // The 1 marks a size of eight bytes and leaves 56 bits for the value: 300 becomes 01 00 00 00
    // 00 00 01 2C.
    out.push_back(0x01);
    for (int shift = 48; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(size >> shift));
}

void Element(Bytes& out, uint32_t id, const Bytes& body)
{
    AppendId(out, id);
    AppendSize(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
}

// The value takes eight big-endian bytes however small it is; Signed and Float rely on this width.
void Unsigned(Bytes& out, uint32_t id, uint64_t value)
{
    Bytes body;
    for (int shift = 56; shift >= 0; shift -= 8)
        body.push_back(static_cast<uint8_t>(value >> shift));
    Element(out, id, body);
}

void Signed(Bytes& out, uint32_t id, int64_t value)
{
    Unsigned(out, id, static_cast<uint64_t>(value));
}

void Float(Bytes& out, uint32_t id, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Unsigned(out, id, bits);
}

void Text(Bytes& out, uint32_t id, const std::string& text)
{
    Element(out, id, Bytes(text.begin(), text.end()));
}

Bytes EbmlHeader()
{
    Bytes body;
    Unsigned(body, 0x4286, 1);
    Unsigned(body, 0x42F7, 1);
    Unsigned(body, 0x42F2, 4);
    Unsigned(body, 0x42F3, 8);
    Text(body, 0x4282, "webm");
    Unsigned(body, 0x4287, 2);
    Unsigned(body, 0x4285, 2);
    Bytes out;
    Element(out, 0x1A45DFA3, body);
    return out;
}

Bytes Info(const SWebmLayout& layout)
{
    Bytes body;
    Unsigned(body, 0x2AD7B1, layout.timecodeScale);
    if (layout.duration)
        Float(body, 0x4489, *layout.duration);
    Text(body, 0x4D80, "vx-test");
    Text(body, 0x5741, "vx-test");
    Bytes out;
    Element(out, 0x1549A966, body);
    return out;
}

Bytes VideoTrack(const SWebmLayout& layout, uint64_t number)
{
    Bytes picture;
    Unsigned(picture, 0xB0, layout.width);
    Unsigned(picture, 0xBA, layout.height);
    Bytes body;
    Unsigned(body, 0xD7, number);
    Unsigned(body, 0x73C5, number);
    Unsigned(body, 0x83, layout.videoTrackType);
    Text(body, 0x86, layout.codecId);
    if (layout.defaultDuration)
        Unsigned(body, 0x23E383, *layout.defaultDuration);
    Element(body, 0xE0, picture);
    Bytes out;
    Element(out, 0xAE, body);
    return out;
}

Bytes AudioTrack()
{
    Bytes sound;
    Float(sound, 0xB5, 8000.0);
    Unsigned(sound, 0x9F, 1);
    Bytes body;
    Unsigned(body, 0xD7, 1);
    Unsigned(body, 0x73C5, 1);
    Unsigned(body, 0x83, 2);
    Text(body, 0x86, "A_VORBIS");
    Element(body, 0xE1, sound);
    Bytes out;
    Element(out, 0xAE, body);
    return out;
}

// A block body: track number as a one-byte varint, relative time code, flags, the frame.
Bytes BlockBody(uint64_t track, int16_t relative, uint8_t flags, const Bytes& frame)
{
    const auto time = static_cast<uint16_t>(relative);
    Bytes body(4 + frame.size());
    // The top bit marks a one-byte number, so track 2 becomes 0x82; the track must stay below 127.
    body[0] = static_cast<uint8_t>(0x80 | track);
    body[1] = static_cast<uint8_t>(time >> 8);
    body[2] = static_cast<uint8_t>(time);
    body[3] = flags;
    std::copy(frame.begin(), frame.end(), body.begin() + 4);
    return body;
}

void AppendBlock(Bytes& cluster, const SWebmLayout& layout, uint64_t track, int16_t relative, bool key,
                 const Bytes& frame)
{
    if (!layout.blockGroups)
    {
        Element(cluster, 0xA3, BlockBody(track, relative, key ? 0x80 : 0x00, frame));
        return;
    }
    // A block in a group has no key flag: a frame counts as a key frame when its group holds no
    // reference, so the reference marks the others.
    Bytes group;
    Element(group, 0xA1, BlockBody(track, relative, 0x00, frame));
    if (!key)
        Signed(group, 0xFB, -1);
    Element(cluster, 0xA0, group);
}

} // namespace

std::vector<uint8_t> WriteWebm(const SWebmLayout& layout, const std::vector<SWebmFrame>& frames)
{
    const uint64_t videoTrack = layout.leadingAudioTrack ? 2 : 1;

    Bytes tracks;
    if (layout.leadingAudioTrack)
        tracks = AudioTrack();
    const Bytes video = VideoTrack(layout, videoTrack);
    tracks.insert(tracks.end(), video.begin(), video.end());

    Bytes segment = Info(layout);
    Element(segment, 0x1654AE6B, tracks);

    Bytes cluster;
    int64_t clusterTime = 0;
    const auto flush = [&]
    {
        // The first key frame flushes before anything was gathered, and that must not leave an
        // empty cluster.
        if (cluster.empty())
            return;
        Bytes body;
        Unsigned(body, 0xE7, static_cast<uint64_t>(clusterTime));
        body.insert(body.end(), cluster.begin(), cluster.end());
        Element(segment, 0x1F43B675, body);
        cluster.clear();
    };
    for (const SWebmFrame& frame : frames)
    {
        // Relative times are 16 bits wide, at most 32767. After a key frame at 0 a frame at 30000
        // still joins its cluster, and one at 30001 starts a new one with relative time 0.
        if (frame.key || frame.timecode - clusterTime > 30000)
        {
            // Must run before clusterTime changes, as it writes the old cluster's time.
            flush();
            clusterTime = frame.timecode;
        }
        const auto relative = static_cast<int16_t>(frame.timecode - clusterTime);
        if (layout.leadingAudioTrack)
            AppendBlock(cluster, layout, 1, relative, true, Bytes{1, 2, 3, 4});
        AppendBlock(cluster, layout, videoTrack, relative, frame.key, frame.data);
    }
    flush();

    Bytes out = EbmlHeader();
    Element(out, 0x18538067, segment);
    return out;
}

} // namespace vx::tools::art
