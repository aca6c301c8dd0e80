/*
 * Builds the alpha mask block that CAlphaBindump reads. BuildAlphaMask turns a decoded picture
 * into one byte per pixel at the image's initial size, and WriteAlphaBindump sorts such masks by
 * id, compresses them into runs and writes the table in front. Masks with only one state get no
 * runs.
 */
#include "vx/res/AlphaBindumpWriter.h"

#include "vx/res/AlphaBindump.h"
#include "vx/res/AnimImageAssetDescV3.h"

#include <algorithm>

namespace vx::res
{
namespace
{

constexpr uint32_t kMaxSide = 0xFFFF;

// Writes the low 16 bits, low byte first; higher bits are dropped.
void PutU16(uint8_t* out, uint32_t value)
{
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
}

void PutU32(uint8_t* out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out + 2, value >> 16);
}

// Runs of one state, each at most kMaxRun pixels, as u16 words with the opaque bit on top.
void AppendRuns(const std::vector<uint8_t>& opaque, std::vector<uint8_t>& out)
{
    // Two opaque pixels and a transparent one give the words 0x8002 and 0x0001. A run longer than
    // kMaxRun continues in another word of the same state.
    size_t i = 0;
    while (i < opaque.size())
    {
        const bool state = opaque[i] != 0;
        size_t length = 1;
        while (i + length < opaque.size() && length < CAlphaBindump::kMaxRun &&
               (opaque[i + length] != 0) == state)
            ++length;
        // Makes room for the word first, because PutU16 writes into existing bytes.
        out.push_back(0);
        out.push_back(0);
        PutU16(&out[out.size() - 2], uint32_t(length) | (state ? 0x8000u : 0u));
        i += length;
    }
}

// Opaque when the picture pixel exists and its alpha byte is not 0.
uint8_t IsOpaque(const imagelib::CDecodedImage& picture, uint64_t x, uint64_t y)
{
    if (x >= picture.GetWidth() || y >= picture.GetHeight())
        return 0;
    // Four bytes per pixel, with alpha as the last.
    return picture.GetPixels()[(y * picture.GetWidth() + x) * 4 + 3] != 0;
}

} // namespace

// Returns false and leaves the mask untouched if the size is zero, the picture has no pixels or
// the animation has no frames.
bool BuildAlphaMask(const CImageAssetDesc& image, const imagelib::CDecodedImage& picture, SAlphaMask& mask)
{
    const auto* animation = dynamic_cast<const CAnimImageAssetDescV3*>(&image);
    const CXmlSize size = animation ? animation->GetFrames().initialFrameSize : image.GetInitialSize();
    if (size.IsZero() || !picture.GetPixels() || (animation && animation->GetFrames().count == 0))
        return false;

    mask.m_Id = image.GetId();
    mask.m_Width = size.width;
    mask.m_Height = size.height;
    mask.m_Opaque.assign(size_t(size.width) * size.height, 0);
    uint8_t* out = mask.m_Opaque.data();
    if (animation)
    {
        // Only the first frame counts for an animation. It covers part of the initial size, and
        // pixels outside it keep the 0 set above.
        const CXmlAnimPart& frame = animation->GetFrames().frames[0];
        for (uint32_t y = 0; y < size.height; ++y)
            for (uint32_t x = 0; x < size.width; ++x, ++out)
                if (x >= frame.drawX && x - frame.drawX < frame.width && y >= frame.drawY &&
                    y - frame.drawY < frame.height)
                    *out = IsOpaque(picture, frame.x + x - frame.drawX, frame.y + y - frame.drawY);
        return true;
    }

    const CXmlPos& pos = image.GetLogicalPos();
    const CXmlSize& logical = image.GetLogicalSize();
    for (uint32_t y = 0; y < size.height; ++y)
        for (uint32_t x = 0; x < size.width; ++x, ++out)
            *out = IsOpaque(picture, pos.x + uint64_t(x) * logical.width / size.width,
                            pos.y + uint64_t(y) * logical.height / size.height);
    return true;
}

bool WriteAlphaBindump(std::vector<SAlphaMask> masks, std::vector<uint8_t>& out)
{
    // All masks are checked before the output is touched, so a refusal leaves it as it was. Sides
    // must fit the 16-bit fields of the entry.
    for (const SAlphaMask& mask : masks)
        if (mask.m_Width > kMaxSide || mask.m_Height > kMaxSide ||
            mask.m_Opaque.size() != size_t(mask.m_Width) * mask.m_Height)
            return false;
    // CAlphaBindump::Find searches by halving and needs this order. Masks with equal ids keep
    // their given order.
    std::stable_sort(masks.begin(), masks.end(),
                     [](const SAlphaMask& a, const SAlphaMask& b)
                     { return IdString::Compare(a.m_Id, b.m_Id) < 0; });

    const size_t tableEnd = CAlphaBindump::kHeaderSize + CAlphaBindump::kEntrySize * masks.size();
    // The whole table is reserved first, so runs appended behind it have final offsets from the
    // start of the block.
    out.assign(tableEnd, 0);
    PutU32(&out[0], CAlphaBindump::kMagic);
    PutU32(&out[4], uint32_t(masks.size()));
    for (size_t i = 0; i < masks.size(); ++i)
    {
        const SAlphaMask& mask = masks[i];
        const bool first = !mask.m_Opaque.empty() && mask.m_Opaque[0] != 0;
        // An empty mask also counts as uniform, with a transparent state.
        const bool uniform = std::all_of(mask.m_Opaque.begin(), mask.m_Opaque.end(),
                                         [first](uint8_t pixel) { return (pixel != 0) == first; });
        const size_t runStart = out.size();
        if (!uniform)
            AppendRuns(mask.m_Opaque, out);

        // Taken only after AppendRuns, which can reallocate the vector and would leave an earlier
        // pointer dangling.
        uint8_t* entry = &out[CAlphaBindump::kHeaderSize + CAlphaBindump::kEntrySize * i];
        mask.m_Id.WriteRecord(entry);
        PutU16(entry + 96, mask.m_Width);
        PutU16(entry + 98, mask.m_Height);
        PutU32(entry + 100, uniform ? 0 : uint32_t(runStart));
        // Nothing was appended for a uniform mask, so its size comes out as 0.
        PutU32(entry + 104, uint32_t(out.size() - runStart));
        entry[108] = uniform;
        entry[109] = first;
        // HitTest reads 1 as x + y * width, the order in which BuildAlphaMask fills the pixels.
        entry[110] = 1; // row order
    }
    return true;
}

} // namespace vx::res
