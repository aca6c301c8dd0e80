/*
 * Decodes one object of a scene from its bytes without unpacking the whole. The record is a fixed
 * part, a run of properties, a label and then data whose layout depends on the type, so nearly
 * everything after the properties is located through DataOffset. GetSize adds the length of that
 * data, which gives the distance to whatever follows the record. The getters for typed data do not
 * check the type, so the caller picks the one that fits GetType.
 */
#include "qe/dump/ObjectRecord.h"

#include "qe/dump/IdImage.h"

#include <bit>
#include <cstring>

namespace qe
{

namespace
{

// Four 16-bit words at offset + 0, 2, 4 and 6. They are signed, so a stored 0xFFFF comes back as
// -1, not 65535.
vx::core::CColor ReadColor(const vx::misc::CByteView& bytes, uint64_t offset)
{
    const auto component = [&](uint64_t index) { return static_cast<int16_t>(bytes.U16(offset + 2 * index)); };
    return vx::core::CColor(component(0), component(1), component(2), component(3));
}

} // namespace

vx::IdString CObjectRecord::GetId() const
{
    return ReadIdImage(m_Bytes, layout::object::Id);
}

bool CObjectRecord::IdEquals(const vx::IdString& id) const
{
    return IdImageEquals(m_Bytes, layout::object::Id, id);
}

vx::IdString CObjectRecord::GetClassName() const
{
    return ReadIdImage(m_Bytes, layout::object::Class);
}

// The index must be below GetPropertyCount; it is not checked here.
vx::IdString CObjectRecord::GetPropertyKey(uint32_t index) const
{
    return ReadIdImage(m_Bytes, PropertyOffset(index) + layout::property::Key);
}

vx::IdString CObjectRecord::GetPropertyValue(uint32_t index) const
{
    return ReadIdImage(m_Bytes, PropertyOffset(index) + layout::property::Value);
}

// Compares keys in place and builds an id only for the hit. With duplicate keys the first one
// wins, and value is left untouched when nothing matches.
bool CObjectRecord::FindProperty(const vx::IdString& key, vx::IdString& value) const
{
    const uint32_t count = GetPropertyCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (IdImageEquals(m_Bytes, PropertyOffset(i) + layout::property::Key, key))
        {
            value = GetPropertyValue(i);
            return true;
        }
    }
    return false;
}

std::string_view CObjectRecord::GetLabel() const
{
    // The label starts where a property one past the last would be.
    const vx::misc::CByteView label = m_Bytes.Part(PropertyOffset(GetPropertyCount()), m_Bytes.U32(layout::object::LabelSize));
    const auto* text = reinterpret_cast<const char*>(label.Data());
    // LabelSize is the room taken, not the text length: the text ends at the first zero byte or,
    // without one, at the end of the room. "Door" in 8 bytes gives a view of 4. The view points
    // into the record's bytes and must not outlive them.
    return text ? std::string_view(text, strnlen(text, label.Size())) : std::string_view();
}

// Properties and label both vary in length, so this is worked out on each call. If the properties
// end at byte 200 and the label takes 16, the data starts at 216.
uint64_t CObjectRecord::DataOffset() const
{
    return PropertyOffset(GetPropertyCount()) + m_Bytes.U32(layout::object::LabelSize);
}

float CObjectRecord::Float(uint64_t offset) const
{
    return std::bit_cast<float>(m_Bytes.U32(offset));
}

SVisualData CObjectRecord::GetImageData() const
{
    namespace image = layout::image;
    const uint64_t data = DataOffset();
    SVisualData visual;
    visual.assetId = ReadIdImage(m_Bytes, data + image::ImageId);
    visual.color = ReadColor(m_Bytes, data + image::Color);
    visual.offset = {Float(data + image::Offset), Float(data + image::Offset + 4)};
    visual.size = {Float(data + image::Size), Float(data + image::Size + 4)};
    visual.angle = Float(data + image::Angle);
    visual.flipH = m_Bytes.U32(data + image::FlipH) != 0;
    visual.flipV = m_Bytes.U32(data + image::FlipV) != 0;
    return visual;
}

SVisualData CObjectRecord::GetClipData() const
{
    namespace clip = layout::clip;
    static_assert(clip::ClipId == layout::image::ImageId && clip::Offset == layout::image::Offset &&
                  clip::Angle == layout::image::Angle);
    const uint64_t data = DataOffset();
    // GetImageData also fills the flips from the image offsets; they are read again below from the
    // clip's own.
    SVisualData visual = GetImageData(); // the same asset, colour and placement words
    visual.useAlpha = m_Bytes.U32(data + clip::UseAlpha) != 0;
    visual.animated = m_Bytes.U32(data + clip::Animated) != 0;
    visual.flipH = m_Bytes.U32(data + clip::FlipH) != 0;
    visual.flipV = m_Bytes.U32(data + clip::FlipV) != 0;
    return visual;
}

SVisualData CObjectRecord::GetVideoData() const
{
    namespace video = layout::video;
    static_assert(video::VideoId == layout::image::ImageId && video::Size == layout::image::Size);
    const uint64_t data = DataOffset();
    SVisualData visual = GetImageData();
    visual.autoPlay = m_Bytes.U32(data + video::AutoPlay) != 0;
    visual.loop = m_Bytes.U32(data + video::Loop) != 0;
    // The angle and flips set by GetImageData came from image offsets, so they are replaced here.
    visual.angle = Float(data + video::Angle);
    visual.flipH = m_Bytes.U32(data + video::FlipH) != 0;
    visual.flipV = m_Bytes.U32(data + video::FlipV) != 0;
    return visual;
}

SAreaData CObjectRecord::GetAreaData() const
{
    namespace area = layout::area;
    const uint64_t data = DataOffset();
    SAreaData result;
    result.offset = {Float(data + area::Offset), Float(data + area::Offset + 4)};
    result.size = {Float(data + area::Size), Float(data + area::Size + 4)};
    result.angle = Float(data + area::Angle);
    result.pointCount = m_Bytes.U32(data + area::PointCount);
    return result;
}

// Points follow the area head back to back, two floats each. The index must be below the
// pointCount from GetAreaData.
vx::core::CVector2 CObjectRecord::GetAreaPoint(uint32_t index) const
{
    const uint64_t point = DataOffset() + layout::area::HeadSize + uint64_t{index} * layout::area::PointSize;
    return {Float(point), Float(point + 4)};
}

CObjectRecord CObjectRecord::GetFirstChild() const
{
    const uint64_t data = DataOffset();
    const uint32_t groupSize = m_Bytes.U32(data + layout::group::Size);
    // The stored group size counts its own head, so the children get what remains after it.
    return CObjectRecord(m_Bytes.Part(data + layout::group::HeadSize, groupSize - layout::group::HeadSize));
}

uint64_t CObjectRecord::GetSize() const
{
    const uint64_t data = DataOffset();
    switch (GetType())
    {
    case layout::RecordType::Group:
        return data + m_Bytes.U32(data + layout::group::Size);
    case layout::RecordType::Area:
        // Widened to 64 bits before multiplying, so a large point count can not wrap the product.
        return data + layout::area::HeadSize +
               uint64_t{m_Bytes.U32(data + layout::area::PointCount)} * layout::area::PointSize;
    case layout::RecordType::Image:
        return data + layout::image::DataSize;
    case layout::RecordType::Clip:
        return data + layout::clip::DataSize;
    case layout::RecordType::Video:
        return data + layout::video::DataSize;
    }
    return m_Bytes.Size(); // not a record the walk accepts: nothing follows
}

} // namespace qe
