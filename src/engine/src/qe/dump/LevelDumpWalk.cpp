/*
 * Checks a binary level section from its header down to the last object and reports the fields to
 * a visitor if there is one. Each level of the walk proves that a header fits before reading it,
 * then checks its count and size words against the bytes left, and only then descends. Sizes
 * travel back up through the size parameters, and Records uses them to find the next record and to
 * insist that the last one ends exactly at its container's end. The first failed check logs a
 * refusal with the field's path and ends the walk.
 */
#include "qe/dump/LevelDumpWalk.h"

#include "DumpWalker.h"

#include "qe/dump/LevelLayout.h"
#include "qe/QuestNames.h"
#include "vx/misc/Log.h"
#include "vx/misc/String.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace qe
{

namespace
{

namespace L = layout;

const char* KindName(L::RecordType type)
{
    switch (type)
    {
    case L::RecordType::Group:
        return "group";
    case L::RecordType::Area:
        return "area";
    case L::RecordType::Image:
        return "image";
    case L::RecordType::Clip:
        return "clip";
    case L::RecordType::Video:
        return "video";
    }
    // Reached only for a value outside the enum, which Object refuses before TypeData asks for a
    // name.
    return "data";
}

// One walk over a level section.
class CLevelWalker : private CDumpWalker
{
public:
    CLevelWalker(const vx::misc::CByteView& file, ILevelDumpVisitor* visitor) : CDumpWalker(file, visitor, "Level") {}

    // With prebuilt set, a script section must follow the level section directly; otherwise bytes
    // after the level section are ignored.
    bool Walk(bool prebuilt);

private:
    // count floats at offset, each finite; false with the refusal logged.
    bool Floats(uint64_t offset, std::string_view field, int count);
    // Takes exact bounds: the record has to fill start to end completely.
    bool Level(uint64_t start, uint64_t end);
    bool Scene(uint64_t start, uint64_t end, uint64_t& size);
    // depth is the number of groups around the object, 0 for one that lies directly in a scene.
    // size receives the bytes of the whole record, including all type data.
    bool Object(uint64_t start, uint64_t end, uint32_t depth, uint64_t& size);
    // size receives the bytes of the type data alone; Object adds its own head, properties and
    // label.
    bool TypeData(uint64_t start, uint64_t end, L::RecordType type, uint32_t depth, uint64_t& size);
    // The asset id, colour, offset and size that images, clips and videos share.
    bool Visual(uint64_t start, uint64_t end, std::string_view idName, uint64_t dataSize, uint64_t& size);
};

// Does no range check of its own, so the caller must have shown that 4 * count bytes fit.
bool CLevelWalker::Floats(uint64_t offset, std::string_view field, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        const float value = m_File.F32(offset + 4 * i);
        // A NaN or an infinity would pass every size check, so it is refused here, at the offset
        // of the very number that is wrong.
        if (!std::isfinite(value))
            return Fail(offset + 4 * i, field, "%g is not a finite number", value);
        char number[32];
        std::snprintf(number, sizeof(number), "%s%g", i ? " " : "", value);
        text += number;
    }
    if (m_Visitor)
        Show(offset, field, text);
    return true;
}

bool CLevelWalker::Walk(bool prebuilt)
{
    // Without this check, the magic and length words below could lie outside the file.
    if (!m_File.Contains(0, L::section::HeaderSize))
        return Fail(0, "section", "%" PRIu64 " bytes hold no section header", m_File.Size());
    const uint32_t magic = m_File.U32(L::section::Magic);
    if (m_Visitor)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08X", magic);
        Show(L::section::Magic, "magic", text);
    }
    if (magic != L::LevelMagic)
        return Fail(L::section::Magic, "magic", "0x%08X is not a level section of version %u", magic,
                    L::FormatVersion);
    const uint32_t length = U32(L::section::Length, "length");
    // The lower bound lets Level read its header without a check of its own, and the upper bound
    // keeps every later end inside the file.
    if (length < L::section::HeaderSize + L::level::HeaderSize || length > m_File.Size())
        return Fail(L::section::Length, "length", "%u is not between %u and the %" PRIu64 " bytes of the file",
                    length, L::section::HeaderSize + L::level::HeaderSize, m_File.Size());
    if (prebuilt)
    {
        // The script section begins where the level section ends, so its magic is looked for at
        // offset length.
        if (!m_File.Contains(length, L::section::ScriptMagicSize) || m_File.U32(length) != L::ScriptMagic)
            return Fail(length, "script", "no script section follows the level section");
    }
    // From here on, length and not the file size is the limit, so no record can reach into what
    // follows the section.
    return Level(L::section::HeaderSize, length);
}

// Checks the level record and then its scenes.
bool CLevelWalker::Level(uint64_t start, uint64_t end)
{
    const CPart part(m_Path, "level");
    if (!Image(start + L::level::Id, "id", L::IdImageCapacity) ||
        !Image(start + L::level::Packages, "packages", L::PackagesImageCapacity))
        return false;
    const uint32_t count = U32(start + L::level::SceneCount, "scene_count");
    const uint32_t size = U32(start + L::level::Size, "bytes");
    // The record must fill the section exactly, so its size is the section length less the section
    // header: a length of 1000 with a 16-byte header would need 984.
    if (size != end - start)
        return Fail(start + L::level::Size, "bytes", "%u, not the %" PRIu64 " bytes of the section's record", size,
                    end - start);
    // Refuses an impossible count before the loop starts. The product is taken in 64 bits, as a
    // large count would wrap in 32 and slip through; the subtraction cannot wrap, because Walk
    // made sure of room for the level header.
    if (uint64_t{count} * L::scene::HeaderSize > size - L::level::HeaderSize)
        return Fail(start + L::level::SceneCount, "scene_count", "%u scenes do not fit into %u bytes", count,
                    size - L::level::HeaderSize);
    return Records(start + L::level::HeaderSize, end, count, "scene",
                   [this](uint64_t at, uint64_t limit, uint64_t& sceneSize) { return Scene(at, limit, sceneSize); });
}

// Checks one scene and all its objects; Records in Level passes the offset where the previous
// scene ended.
bool CLevelWalker::Scene(uint64_t start, uint64_t end, uint64_t& size)
{
    if (!Fits(start, L::scene::HeaderSize, end))
        return Fail(start, "bytes", "a scene header does not fit into the %" PRIu64 " bytes left", end - start);
    if (!Image(start + L::scene::Id, "id", L::IdImageCapacity) ||
        !Image(start + L::scene::Packages, "packages", L::PackagesImageCapacity))
        return false;
    ShowGuid(start + L::scene::Guid, "guid");
    U32(start + L::scene::Flags, "flags");
    // Any value is valid for these words, so they are read only when someone wants to see them.
    if (m_Visitor)
    {
        std::string size2 = std::to_string(int32_t(m_File.U32(start + L::scene::Width))) + ' ' +
                            std::to_string(int32_t(m_File.U32(start + L::scene::Height)));
        Show(start + L::scene::Width, "size", size2);
        std::string area;
        for (uint32_t i = 0; i < 4; ++i)
            area += (i ? " " : "") + std::to_string(int32_t(m_File.U32(start + L::scene::WorkArea + 4 * i)));
        Show(start + L::scene::WorkArea, "work_area", area);
    }
    const uint32_t count = U32(start + L::scene::ObjectCount, "object_count");
    const uint32_t sceneSize = U32(start + L::scene::Size, "bytes");
    // This has to precede the count check: a size below the header size would make the subtraction
    // there wrap to a huge number.
    if (!CheckSize(start + L::scene::Size, sceneSize, L::scene::HeaderSize, start, end))
        return false;
    if (uint64_t{count} * L::object::HeadSize > sceneSize - L::scene::HeaderSize)
        return Fail(start + L::scene::ObjectCount, "object_count", "%u objects do not fit into %u bytes", count,
                    sceneSize - L::scene::HeaderSize);
    size = sceneSize;
    // The scene's own end becomes the limit for its objects, so none can run on into the next
    // scene.
    return Records(start + L::scene::HeaderSize, start + sceneSize, count, "object",
                   [this](uint64_t at, uint64_t limit, uint64_t& objectSize) {
                       return Object(at, limit, 0, objectSize);
                   });
}

// Walks the head, the properties, the label and the type data in that order. Each part starts
// where the one before it ends, so the counts and sizes in the head must be checked before the
// next offset is used.
bool CLevelWalker::Object(uint64_t start, uint64_t end, uint32_t depth, uint64_t& size)
{
    namespace O = L::object;
    if (!Fits(start, O::HeadSize, end))
        return Fail(start, "head", "an object head does not fit into the %" PRIu64 " bytes left", end - start);
    if (!Image(start + O::Id, "id", L::IdImageCapacity) || !Image(start + O::Class, "ctype", L::IdImageCapacity))
        return false;
    U32(start + O::Flags, "object_flags");
    ShowGuid(start + O::Guid, "guid");
    const uint32_t labelSize = U32(start + O::LabelSize, "label_size");
    const uint32_t type = U32(start + O::Type, "type");
    const uint32_t count = U32(start + O::PropertyCount, "property_count");
    // The record types are consecutive, so two comparisons cover them. The cast to the enum
    // further down relies on this.
    if (type < uint32_t(L::RecordType::Group) || type > uint32_t(L::RecordType::Video))
        return Fail(start + O::Type, "type", "%u is not a record type 1 to 5", type);
    const uint64_t properties = start + O::HeadSize;
    // The head is known to fit, so end - properties cannot wrap. Passing this also keeps label at
    // or before end.
    if (uint64_t{count} * L::property::Size > end - properties)
        return Fail(start + O::PropertyCount, "property_count", "%u properties do not fit into the %" PRIu64
                    " bytes left", count, end - properties);
    for (uint32_t i = 0; i < count; ++i)
    {
        const CPart part(m_Path, "property", i);
        const uint64_t at = properties + uint64_t{i} * L::property::Size;
        if (!Image(at + L::property::Key, "key", L::IdImageCapacity) ||
            !Image(at + L::property::Value, "value", L::IdImageCapacity))
            return false;
    }
    const uint64_t label = properties + uint64_t{count} * L::property::Size;
    // The whole area must lie before the limit, which makes the search for a terminator below stay
    // within bounds.
    if (labelSize % O::LabelAlignment != 0 || !Fits(label, labelSize, end))
        return Fail(start + O::LabelSize, "label_size", "%u is not a multiple of %u inside the %" PRIu64
                    " bytes left", labelSize, O::LabelAlignment, end - label);
    if (labelSize != 0)
    {
        const auto* text = reinterpret_cast<const char*>(m_File.Data() + label);
        // A terminator inside the area is required because the text is then read as a C string,
        // which would otherwise run on into the type data.
        if (!std::memchr(text, 0, labelSize))
            return Fail(label, "label", "no terminator inside its %u bytes", labelSize);
        if (m_Visitor)
            Show(label, "label", '"' + std::string(text) + '"');
    }
    uint64_t dataSize = 0;
    if (!TypeData(label + labelSize, end, L::RecordType(type), depth, dataSize))
        return false;
    // With start at 100, properties ending at 300, a label area of 8 and 60 bytes of data, this
    // gives 300 + 8 + 60 - 100 = 268.
    size = label + labelSize + dataSize - start;
    return true;
}

bool CLevelWalker::Visual(uint64_t start, uint64_t end, std::string_view idName, uint64_t dataSize, uint64_t& size)
{
    // dataSize is the full size for the kind, so this one check also covers the words TypeData
    // reads after the shared fields.
    if (!Fits(start, dataSize, end))
        return Fail(start, "data", "%" PRIu64 " bytes of data do not fit into the %" PRIu64 " left", dataSize,
                    end - start);
    if (!Image(start, idName, L::IdImageCapacity))
        return false;
    if (m_Visitor)
    {
        std::string color;
        // Four signed 16-bit components lie two bytes apart, the way PutColor stores them.
        for (uint32_t i = 0; i < 4; ++i)
            color += (i ? " " : "") + std::to_string(int16_t(m_File.U16(start + L::image::Color + 2 * i)));
        Show(start + L::image::Color, "color_rgba", color);
    }
    size = dataSize;
    return Floats(start + L::image::Offset, "offset", 2) && Floats(start + L::image::Size, "size", 2);
}

// Checks the part of an object that depends on its type and hands back its size. Images, clips and
// videos have a fixed size, an area's follows from its point count, and a group states its own.
bool CLevelWalker::TypeData(uint64_t start, uint64_t end, L::RecordType type, uint32_t depth, uint64_t& size)
{
    const CPart part(m_Path, KindName(type));
    switch (type)
    {
    case L::RecordType::Image:
        if (!Visual(start, end, "image_id", L::image::DataSize, size) || !Floats(start + L::image::Angle, "angle", 1))
            return false;
        U32(start + L::image::FlipH, "flip_h");
        U32(start + L::image::FlipV, "flip_v");
        return true;
    case L::RecordType::Clip:
        if (!Visual(start, end, "clip_id", L::clip::DataSize, size) || !Floats(start + L::clip::Angle, "angle", 1))
            return false;
        U32(start + L::clip::UseAlpha, "use_alpha");
        U32(start + L::clip::Animated, "animated");
        U32(start + L::clip::FlipH, "flip_h");
        U32(start + L::clip::FlipV, "flip_v");
        return true;
    case L::RecordType::Video:
        if (!Visual(start, end, "video_id", L::video::DataSize, size))
            return false;
        U32(start + L::video::AutoPlay, "auto_play");
        U32(start + L::video::Loop, "loop");
        if (!Floats(start + L::video::Angle, "angle", 1))
            return false;
        U32(start + L::video::FlipH, "flip_h");
        U32(start + L::video::FlipV, "flip_v");
        return true;
    case L::RecordType::Area:
    {
        if (!Fits(start, L::area::HeadSize, end))
            return Fail(start, "data", "an area head does not fit into the %" PRIu64 " bytes left", end - start);
        if (!Floats(start + L::area::Offset, "offset", 2) || !Floats(start + L::area::Size, "size", 2) ||
            !Floats(start + L::area::Angle, "angle", 1))
            return false;
        // The count is read only after the head is known to fit, and the bytes left after the head
        // then limit it.
        const uint32_t count = U32(start + L::area::PointCount, "point_count");
        const uint64_t points = start + L::area::HeadSize;
        if (uint64_t{count} * L::area::PointSize > end - points)
            return Fail(start + L::area::PointCount, "point_count", "%u points do not fit into the %" PRIu64
                        " bytes left", count, end - points);
        for (uint32_t i = 0; i < count; ++i)
        {
            const CPart point(m_Path, "point", i);
            if (!Floats(points + uint64_t{i} * L::area::PointSize, "offset", 2))
                return false;
        }
        // An area stores no size word, so the count, already checked against the limit, determines
        // it.
        size = L::area::HeadSize + uint64_t{count} * L::area::PointSize;
        return true;
    }
    case L::RecordType::Group:
    {
        // Bounds the recursion between Object and TypeData, so a deeply nested dump cannot exhaust
        // the stack. A limit of 2 would accept groups at depths 0 and 1 and refuse a third inside
        // them; objects of other kinds are not held to it.
        if (depth >= L::group::MaxDepth)
            return Fail(start, "data", "groups nest deeper than %u", L::group::MaxDepth);
        if (!Fits(start, L::group::HeadSize, end))
            return Fail(start, "data", "a group head does not fit into the %" PRIu64 " bytes left", end - start);
        const uint32_t groupSize = U32(start + L::group::Size, "bytes");
        const uint32_t count = U32(start + L::group::ChildCount, "child_count");
        if (!CheckSize(start + L::group::Size, groupSize, L::group::HeadSize, start, end))
            return false;
        // CheckSize has ensured that the size covers the head, so the subtraction cannot wrap.
        // Each child needs at least an object head, which caps the count.
        if (uint64_t{count} * L::object::HeadSize > groupSize - L::group::HeadSize)
            return Fail(start + L::group::ChildCount, "child_count", "%u children do not fit into %u bytes", count,
                        groupSize - L::group::HeadSize);
        size = groupSize;
        // The children must fill the group exactly, and none may pass the group's own end even if
        // the scene goes on.
        return Records(start + L::group::HeadSize, start + groupSize, count, "child",
                       [this, depth](uint64_t at, uint64_t limit, uint64_t& childSize) {
                           return Object(at, limit, depth + 1, childSize);
                       });
    }
    }
    return false; // the type was checked before
}

} // namespace

// Answers whether the section is well formed. A null visitor is allowed: the same checks run, but
// nothing is shown.
bool WalkLevelDump(const vx::misc::CByteView& file, bool prebuilt, ILevelDumpVisitor* visitor)
{
    return CLevelWalker(file, visitor).Walk(prebuilt);
}

} // namespace qe
