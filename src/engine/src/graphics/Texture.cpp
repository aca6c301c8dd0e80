/*
 * Joins a surface with the description of the image on it, still or animated, and answers queries
 * for size, frame timing, texture rectangles and pixel addresses. The texture holds a reference to
 * its surface, while its description is deleted with it only if that is marked as owned. For an
 * animation m_Data and m_Animation point to one object, which is deleted through m_Data. The
 * constructor and the assignment set the surface first and then call TakeDescriptions, since a
 * missing description is made from the surface's size.
 */
#include "vx/graphics/Texture.h"

#include "vx/graphics/Surface.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/Assert.h"
#include "vx/res/AnimImageAssetDescV3.h"

#include <cmath>

namespace vx::graphics
{

namespace
{

// The base image of an animation: the description of the factory's texture with that id.
const res::CImageAssetDesc* FindImageDescription(const IdString& imageId)
{
    // Handed to Validate as its lookup. The result still belongs to the texture found; it is null
    // without a factory, a texture or a description.
    if (!g_GraphicsFactory)
    {
        return nullptr;
    }
    const CTexture* texture = g_GraphicsFactory->GetTexture(imageId);
    return texture ? texture->m_Data : nullptr;
}

// The assertion every size query of a texture without description gives.
uint16_t AssertNoData()
{
    misc::AssertFailed(u"%s", u"src\\engine\\include\\vx\\gui\\../graphics/texture", __LINE__, u"m_Data");
    return 0;
}

} // namespace

// An animation takes precedence and serves as the image too; image counts only without one.
CTexture::CTexture(CSurface* surface, res::CImageAssetDesc* image, res::CAnimImageAssetDescV3* animation)
    : m_Surface(surface)
{
    if (m_Surface)
    {
        m_Surface->AddRef();
    }
    TakeDescriptions(animation ? animation : image, animation);
}

// The base starts afresh, so the copy does not share the original's owner. The assignment begins
// with Release, so the members must already be null here.
CTexture::CTexture(const CTexture& other) : std::enable_shared_from_this<CTexture>()
{
    *this = other;
}

CTexture& CTexture::operator=(const CTexture& other)
{
    // Release would otherwise drop the very surface and description that are about to be copied.
    if (this == &other)
    {
        return *this;
    }
    Release();
    m_Surface = other.m_Surface;
    if (m_Surface)
    {
        m_Surface->AddRef();
    }
    res::CImageAssetDesc* image = other.m_Data;
    res::CAnimImageAssetDescV3* animation = other.m_Animation;
    // An owned description is cloned, so that each texture deletes its own; a shared one is passed
    // on as a pointer.
    if (image && image->IsOwned())
    {
        if (animation)
        {
            // Cloned by its full type, as a copy made as CImageAssetDesc would lose the animation
            // part.
            animation = new res::CAnimImageAssetDescV3(*animation);
            image = animation;
        }
        else
        {
            image = new res::CImageAssetDesc(*image);
        }
    }
    TakeDescriptions(image, animation);
    return *this;
}

// Leaves the texture without surface and description: sizes then give 0 with an assertion, until
// an assignment fills it again.
void CTexture::Release()
{
    if (m_Surface)
    {
        m_Surface->Release();
    }
    res::CXmlAssetDesc::DeleteIfOwned(m_Data);
    m_Surface = nullptr;
    m_Data = nullptr;
    m_Animation = nullptr;
}

void CTexture::TakeDescriptions(res::CImageAssetDesc* image, res::CAnimImageAssetDescV3* animation)
{
    // Callers pass an animation as image as well, so null means that neither was given.
    if (!image)
    {
        MakeOwnDescription();
        return;
    }
    // A shared description may be a read-only record: only an owned copy is completed.
    if (animation)
    {
        // A shared description that is already validated is used as it is, which saves the copy.
        if (!animation->IsOwned() && !animation->IsAnimationValidated())
        {
            animation = new res::CAnimImageAssetDescV3(*animation);
        }
        image = animation;
    }
    else if (!image->IsOwned() && !image->IsValidated())
    {
        image = new res::CImageAssetDesc(*image);
    }
    m_Data = image;
    m_Animation = animation;
    // Whatever still has to be completed is an owned object by now, so a shared record is not
    // written to.
    m_Data->Validate(FindImageDescription);
}

void CTexture::MakeOwnDescription()
{
    auto* own = new res::CImageAssetDesc();
    if (m_Surface)
    {
        own->SetImageSize(res::CXmlSize(m_Surface->GetWidth(), m_Surface->GetHeight()));
    }
    own->Validate(FindImageDescription);
    m_Data = own;
    m_Animation = nullptr;
}

// An animation answers with the size of a frame, not with that of the surface that holds its
// frames.
uint16_t CTexture::GetWidth() const
{
    if (!m_Data)
    {
        return AssertNoData();
    }
    return m_Animation ? m_Animation->GetFrames().initialFrameSize.width : m_Data->GetInitialSize().width;
}

uint16_t CTexture::GetHeight() const
{
    if (!m_Data)
    {
        return AssertNoData();
    }
    return m_Animation ? m_Animation->GetFrames().initialFrameSize.height : m_Data->GetInitialSize().height;
}

bool CTexture::HasTrimmedFrames() const
{
    return m_Animation && m_Animation->HasOwnFrameSizes();
}

// Item is a place in the sequence, whose number then selects the rectangle: in a sequence 0, 2, 1
// item 1 gives rects[2]. An item or number out of range falls back to entry 0.
res::CImageAssetDesc::Rect CTexture::GetFrameRect(int32_t item) const
{
    if (!m_Animation)
    {
        return m_Data ? m_Data->GetTexRect() : res::CImageAssetDesc::Rect{};
    }
    const res::CXmlAnimSequence& sequence = m_Animation->GetSequence();
    const res::CXmlAnimPartsV2& frames = m_Animation->GetFrames();
    const uint32_t index = item >= 0 && item < sequence.count ? static_cast<uint32_t>(item) : 0;
    const uint32_t frame = sequence.items[index].number;
    return frames.rects[frame < frames.count ? frame : 0];
}

// Takes the delays off the time until it turns negative. With delays of 100, 50 and 200, time 120
// leaves 20, then -30, which is item 1; time 100 leaves exactly 0 and is item 1 too. A time past
// the last delay gives -1. Needs an animation.
int32_t CTexture::ScanForward(int32_t timeMs) const
{
    const res::CXmlAnimSequence& sequence = m_Animation->GetSequence();
    int64_t rest = timeMs;
    for (int32_t i = 0; i < sequence.count; ++i)
    {
        rest -= sequence.items[i].delay;
        if (rest < 0)
        {
            return i;
        }
    }
    return -1;
}

// Plays the items from the last to the first: with the same delays time 120 is item 2, and 220
// leaves 20 and is item 1.
int32_t CTexture::ScanBackward(int32_t timeMs) const
{
    const res::CXmlAnimSequence& sequence = m_Animation->GetSequence();
    int64_t rest = timeMs;
    for (int32_t i = sequence.count - 1; i >= 0; --i)
    {
        rest -= sequence.items[i].delay;
        if (rest < 0)
        {
            return i;
        }
    }
    return -1;
}

// Returns a place in the sequence, not a frame number; -1 stands for an empty sequence.
int32_t CTexture::GetFrameIndex(uint32_t timeMs) const
{
    using Sequence = res::CXmlAnimSequence;
    if (!m_Animation)
    {
        return 0;
    }
    const Sequence& sequence = m_Animation->GetSequence();
    // Relies on Once being the lowest and BackwardPingPong the highest of the type values.
    if (sequence.type < Sequence::Once || sequence.type > Sequence::BackwardPingPong)
    {
        return 0;
    }
    if (sequence.count == 0)
    {
        return -1;
    }
    const uint32_t total = sequence.total;
    // Guards the division and the remainder below.
    if (total == 0)
    {
        return 0;
    }
    const auto inCycle = static_cast<int32_t>(timeMs % total);
    // With a total of 350, time 470 is 120 into cycle 1, an odd one, so PingPong scans backward;
    // time 820 is 120 into cycle 2 and scans forward again.
    const bool oddCycle = (timeMs / total) % 2 != 0;
    switch (sequence.type)
    {
    case Sequence::Once:
        // After one pass the last item stays.
        if (static_cast<int64_t>(static_cast<int32_t>(timeMs)) >= static_cast<int64_t>(total))
        {
            return sequence.count - 1;
        }
        return ScanForward(static_cast<int32_t>(timeMs));
    case Sequence::Loop:
        return ScanForward(inCycle);
    case Sequence::PingPong:
        // The item at the turn ends one cycle and begins the next, so it is shown for twice its
        // delay.
        return oddCycle ? ScanBackward(inCycle) : ScanForward(inCycle);
    case Sequence::BackwardLoop:
        return ScanBackward(inCycle);
    default: // backward pingpong
        return oddCycle ? ScanForward(inCycle) : ScanBackward(inCycle);
    }
}

// Adds up the delays before the item, in forward order: with 100, 50 and 200 item 2 starts at 150.
// An item out of range gives 0.
uint32_t CTexture::GetFrameStartTime(int32_t item) const
{
    if (!m_Animation)
    {
        return 0;
    }
    const res::CXmlAnimSequence& sequence = m_Animation->GetSequence();
    if (item < 0 || item >= sequence.count)
    {
        return 0;
    }
    uint32_t start = 0;
    for (int32_t i = 0; i < item; ++i)
    {
        start += sequence.items[i].delay;
    }
    return start;
}

// Offsets are in drawn units, sizes are fractions of the frame. For a frame 100 wide drawn 200
// wide, a drawX of 10 becomes 20 and a part 50 wide gives 0.5. The frame indexes the parts
// directly, not through the sequence.
CTexture::CPlacement CTexture::GetFramePlacement(float width, float height, int32_t frame) const
{
    if (!m_Animation)
    {
        return {};
    }
    const res::CXmlAnimPartsV2& frames = m_Animation->GetFrames();
    const res::CXmlAnimPart& part =
        frames.frames[frame >= 0 && static_cast<uint32_t>(frame) < frames.count ? frame : 0];
    return {width / frames.initialFrameSize.width * part.drawX,
            height / frames.initialFrameSize.height * part.drawY,
            static_cast<float>(part.width) / frames.frameSize.width,
            static_cast<float>(part.height) / frames.frameSize.height};
}

uint8_t* CTexture::GetPixelAddress(uint32_t x, uint32_t y, int32_t item) const
{
    if (!m_Surface || !m_Surface->GetPixels() || !m_Data)
    {
        return nullptr;
    }
    // Both are at least 1 past this point, so the divisions below are safe.
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    if (x >= width || y >= height)
    {
        return nullptr;
    }
    // The point in pixels of the frame's source rectangle.
    uint64_t frameX = 0;
    uint64_t frameY = 0;
    if (m_Animation)
    {
        const res::CXmlAnimPartsV2& frames = m_Animation->GetFrames();
        if (HasTrimmedFrames())
        {
            const res::CXmlAnimPart& part =
                frames.frames[item >= 0 && static_cast<uint32_t>(item) < frames.count ? item : 0];
            // Points left of or above the trimmed part have no pixel; x and y are unsigned, so the
            // subtraction below would wrap for them.
            if (x < part.drawX || y < part.drawY)
            {
                return nullptr;
            }
            x -= part.drawX;
            y -= part.drawY;
        }
        // Scales from the reported size to the source size: x 50 of 100 in a source 200 wide is
        // 100. The product is 64-bit, so it cannot overflow.
        frameX = uint64_t{x} * frames.frameSize.width / width;
        frameY = uint64_t{y} * frames.frameSize.height / height;
    }
    else
    {
        frameX = uint64_t{x} * m_Data->GetLogicalSize().width / width;
        frameY = uint64_t{y} * m_Data->GetLogicalSize().height / height;
    }

    const res::CImageAssetDesc::Rect rect = GetFrameRect(item);
    const float surfaceWidth = m_Surface->GetWidth();
    const float surfaceHeight = m_Surface->GetHeight();
    // The rectangle's edges are fractions of the surface: 0.25 to 0.5 of 256 pixels spans 64.
    // Rounding keeps a float just below 64 from losing a column.
    const auto spanX = static_cast<uint64_t>(std::lround(surfaceWidth * (rect[2] - rect[0])));
    const auto spanY = static_cast<uint64_t>(std::lround(surfaceHeight * (rect[3] - rect[1])));
    if (frameX >= spanX || frameY >= spanY)
    {
        return nullptr;
    }
    const uint64_t px = static_cast<uint64_t>(surfaceWidth * rect[0]) + frameX;
    const uint64_t py = static_cast<uint64_t>(surfaceHeight * rect[1]) + frameY;
    if (px >= m_Surface->GetWidth() || py >= m_Surface->GetHeight())
    {
        return nullptr;
    }
    // Rows follow each other without padding, 4 bytes a pixel: pixel (2, 1) of a surface 256 wide
    // is at byte 1032.
    return m_Surface->GetPixels() + (py * m_Surface->GetWidth() + px) * 4;
}

} // namespace vx::graphics
