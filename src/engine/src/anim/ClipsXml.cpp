/*
 * Compiles clip XML into the binary block that clip records are read from. The XML reader calls
 * Start, Attribute and End as it goes: Start appends a record with default values, Attribute
 * overwrites single fields and End closes what is open. Tables map each element and attribute name
 * to a kind, type and offset, so a plain new field needs only a table row. Document order becomes
 * block order, since bytes are only ever added at the end. A refusal leaves its text in the
 * compiler, and the entry function logs it unless it was reported before.
 */
#include "vx/anim/ClipsXml.h"

#include "vx/anim/ClipBlock.h"
#include "vx/misc/Log.h"
#include "vx/core/Color.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/TextConversion.h"
#include "vx/misc/XmlReader.h"
#include "vx/misc/ClampedDecimal.h"
#include "vx/res/ResourceNames.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace vx::anim
{
namespace
{

using misc::XmlElement;
using misc::XmlSlice;
using L = SClipRecordLayout;

// Attribute values longer than this are refused, as are identifiers that IdString cannot hold.
constexpr size_t MaxValueLength = 1022;
using CClipText = String<char, STextRecordLayout::TextCapacity>;

// Tells Put how to turn an attribute's text into bytes.
enum class Value
{
    Float,
    Floats2,
    Floats4,
    Floats8,
    Int,
    Color,    // an int32 taken as 0xAARRGGBB, stored as u16 r, g, b, a
    TrueByte, // 1 for exactly "true"
    NonZeroByte,
    Id,
    Text,
};

// The offset counts from the base passed to Put: the block for header attributes, the object's
// record or the open sub-record for the others.
struct SAttribute
{
    std::string_view name;
    Value value;
    uint32_t offset;
};

constexpr SAttribute s_HeaderAttributes[] = {
    {"x", Value::Float, SClipBlockLayout::RectOffset},
    {"y", Value::Float, SClipBlockLayout::RectOffset + 4},
    {"w", Value::Float, SClipBlockLayout::RectOffset + 8},
    {"h", Value::Float, SClipBlockLayout::RectOffset + 12},
};

// Attributes open to every object kind. Attribute searches them before the kind's own table, so a
// kind cannot give one of these names another meaning.
constexpr SAttribute s_ObjectAttributes[] = {
    {"id", Value::Id, L::IdOffset},
    {"p", Value::Floats2, L::PositionOffset},
    {"py", Value::Floats8, L::CornersOffset},
    {"a", Value::Float, L::AngleOffset},
    {"c", Value::Color, L::ColorOffset},
    {"add_b", Value::TrueByte, L::AdditiveOffset},
    {"flip", Value::Int, L::FlagsOffset},
    {"uflags", Value::Int, L::UserFlagsOffset},
    {"vis", Value::TrueByte, L::VisibleOffset},
    {"at", Value::Int, L::PlayModeOffset},
    {"ad", Value::Int, L::DirectionOffset},
    {"path", Value::Id, L::PathIdOffset},
    {"snap", Value::TrueByte, L::SnapOffset},
};

constexpr SAttribute s_ImageAttributes[] = {{"i_id", Value::Id, SImageRecordLayout::ImageIdOffset}};
constexpr SAttribute s_NestedClipAttributes[] = {{"clip_id", Value::Id, SNestedClipRecordLayout::ClipIdOffset}};
constexpr SAttribute s_ParticleAttributes[] = {
    {"p_id", Value::Id, SParticleRecordLayout::ParticleIdOffset},
    {"adv_time", Value::Int, SParticleRecordLayout::AdvanceTimeOffset},
    {"fix_emit", Value::TrueByte, SParticleRecordLayout::FixedEmitterOffset},
    {"scale", Value::TrueByte, SParticleRecordLayout::ScaleOffset},
};
constexpr SAttribute s_TextAttributes[] = {
    {"ft", Value::Id, STextRecordLayout::FontIdOffset},
    {"tx_fl", Value::Int, STextRecordLayout::TextFlagsOffset},
    {"bnd", Value::Floats4, STextRecordLayout::BoxOffset},
    {"bk", Value::Id, STextRecordLayout::BackgroundIdOffset},
    {"bk_c", Value::Color, STextRecordLayout::BackgroundColorOffset},
    {"ins", Value::Floats4, STextRecordLayout::InsetsOffset},
    {"tx", Value::Text, STextRecordLayout::TextOffset},
};
constexpr SAttribute s_PathAttributes[] = {{"closed", Value::NonZeroByte, SPathRecordLayout::ClosedOffset}};

constexpr SAttribute s_KeypointAttributes[] = {
    {"t", Value::Int, SKeypointLayout::TimeOffset},
    {"p", Value::Floats2, SKeypointLayout::PositionOffset},
    {"k", Value::Float, SKeypointLayout::PathParameterOffset},
    {"py", Value::Floats8, SKeypointLayout::CornersOffset},
    {"a", Value::Float, SKeypointLayout::AngleOffset},
    {"c", Value::Color, SKeypointLayout::ColorOffset},
    {"fl", Value::Int, SKeypointLayout::FlagsOffset},
    {"cf", Value::Int, SKeypointLayout::ControlFlagsOffset},
    {"itpl", Value::TrueByte, SKeypointLayout::InterpolateOffset},
};
// Serves both 'sd' and 'kpid', whose entries have the same layout.
constexpr SAttribute s_KeyNameAttributes[] = {
    {"k", Value::Int, SKeyNameLayout::KeyOffset},
    {"id", Value::Id, SKeyNameLayout::NameOffset},
};
// Here 'a' is a pair of floats, while in objects and keypoints it is a single one.
constexpr SAttribute s_PathPointAttributes[] = {
    {"p1", Value::Floats2, SPathRecordLayout::LeavingOffset},
    {"p2", Value::Floats2, SPathRecordLayout::ArrivingOffset},
    {"a", Value::Floats2, SPathRecordLayout::AnchorOffset},
};

// An element that opens a record, the kind number written into it and the attributes that only
// this kind takes.
struct SObjectElement
{
    std::string_view name;
    uint32_t kind;
    std::span<const SAttribute> attributes;
};

constexpr SObjectElement s_ObjectElements[] = {
    {"path", RecordPath, s_PathAttributes},
    {"image", RecordImage, s_ImageAttributes},
    {"particle", RecordParticle, s_ParticleAttributes},
    {"clip", RecordClip, s_NestedClipAttributes},
    {"text", RecordText, s_TextAttributes},
};

// Sub-records in the one order the block can hold them.
enum class Sub
{
    None,
    PathPoint,
    Keypoint,
    SoundPoint,
    NamedKeypoint,
};

// The count offset points to a byte in the owning object's record, not in the sub-record itself.
struct SSubElement
{
    std::string_view name;
    Sub sub;
    uint32_t size;
    uint32_t countOffset;
    std::span<const SAttribute> attributes;
    const char* limitMessage;
};

constexpr SSubElement s_SubElements[] = {
    {"p", Sub::PathPoint, SPathRecordLayout::PointSize, SPathRecordLayout::PointCountOffset, s_PathPointAttributes,
     "ClipsXmlParser - path can't have more than 255 points, aborting"},
    {"kp", Sub::Keypoint, SKeypointLayout::Size, L::KeypointCountOffset, s_KeypointAttributes,
     "ClipsXmlParser - clip can't have more than 255 keypoints, aborting"},
    {"sd", Sub::SoundPoint, SKeyNameLayout::Size, L::SoundPointCountOffset, s_KeyNameAttributes,
     "ClipsXmlParser - clip can't have more than 255 soundpoints, aborting"},
    {"kpid", Sub::NamedKeypoint, SKeyNameLayout::Size, L::NamedKeypointCountOffset, s_KeyNameAttributes,
     "ClipsXmlParser - clip can't have more than 255 named keypoints, aborting"},
};

constexpr std::string_view s_Root = "Clip";

const SAttribute* FindAttribute(std::span<const SAttribute> table, std::string_view name)
{
    for (const SAttribute& attribute : table)
    {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

const SObjectElement* FindObjectElement(std::string_view name, int depth)
{
    for (const SObjectElement& element : s_ObjectElements)
    {
        // A path is an object only as a direct child of the root.
        if (element.name == name && (element.kind != RecordPath || depth == 1))
            return &element;
    }
    return nullptr;
}

const SSubElement* FindSubElement(std::string_view name)
{
    for (const SSubElement& element : s_SubElements)
    {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

void PutF32(uint8_t* out, float value)
{
    misc::WriteLeU32(out, std::bit_cast<uint32_t>(value));
}

void PutColor(uint8_t* out, const core::CColor& color)
{
    // Components are signed; the cast keeps their bits and ReadColor casts them back, so -1 is
    // stored as 0xFFFF and read as -1.
    const int16_t components[] = {color.r, color.g, color.b, color.a};
    for (const int16_t c : components)
    {
        misc::WriteLeU16(out, static_cast<uint16_t>(c));
        out += 2;
    }
}

void PutId(uint8_t* out, std::string_view text)
{
    res::WriteIdRecord(IdString(text), out);
}

void LogNotANumber(std::string_view name, const std::string& value)
{
    // The name is a view without a terminator, so its length is passed along with it.
    VX_LOG(res::ResLog, misc::LogWarning, "Clip attribute '%.*s' is not a number: '%s'",
           static_cast<int>(name.size()), name.data(), value.c_str());
}

// Reads up to `count` blank-separated floats over the stored ones; missing fields keep theirs. A text with no
// number, or with a NaN or an infinity among its numbers, is no number: the fields keep theirs (a single one
// becomes 0).
void PutFloats(uint8_t* out, int count, std::string_view name, const std::string& value)
{
    static constexpr const char* s_Formats[] = {"%f", "%f %f", "%f %f %f %f", "%f %f %f %f %f %f %f %f"};
    float stored[8];
    for (int i = 0; i < count; ++i)
        stored[i] = std::bit_cast<float>(misc::ReadLeU32({out + 4 * i, 4}, 0));
    float f[8];
    // Starting from the stored values is what lets a short text keep the rest: with four fields
    // and the text '5 6', the last two stay as they were.
    std::copy_n(stored, count, f);
    // The count has to be 1, 2, 4 or 8; its trailing zero bits then give the format's index 0, 1,
    // 2 or 3.
    const int format = std::countr_zero(static_cast<unsigned>(count));
    // All eight pointers are passed whatever the format; sscanf ignores those it has no conversion
    // for.
    const int read = std::sscanf(value.c_str(), s_Formats[format], &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                                 &f[6], &f[7]);
    // sscanf answers 0 for text that is no number and a negative value for an empty one, so both
    // count as unreadable.
    if (read <= 0 || !std::all_of(f, f + read, [](float v) { return std::isfinite(v); }))
    {
        LogNotANumber(name, value);
        std::copy_n(stored, count, f);
        f[0] = count == 1 ? 0.0f : f[0];
    }
    for (int i = 0; i < count; ++i)
        PutF32(out + 4 * i, f[i]);
}

// A text that is no number gives 0 and a warning, not a refusal. A colour written that way ends
// with all four components 0.
int32_t ReadInt(std::string_view name, const std::string& value)
{
    const std::optional<int32_t> number = misc::ParseClampedInt32(value);
    if (!number)
        LogNotANumber(name, value);
    return number.value_or(0);
}

// Holds the state of one run. The open object and sub-record are remembered by offsets into
// m_Block, because the vector may move its bytes whenever it grows.
class CClipCompiler
{
public:
    // False with the fault set; the fault is not logged yet.
    bool Compile(const char* text, size_t size)
    {
        const int parsed = misc::ParseXml(text, size, this, &OnStart, &OnAttribute, nullptr, &OnEnd, nullptr);
        // Looked at before the parser's own result, so that the exact reason from a callback is
        // not replaced by the general message about bad XML.
        if (!m_Fault.empty())
            return false;
        if (!parsed)
            return Refuse("", "the text is not well-formed XML");
        if (!m_RootClosed)
            return Refuse(s_Root, "the text ends before the root closes");
        return true;
    }

    const std::vector<uint8_t>& Block() const { return m_Block; }
    const std::string& Fault() const { return m_Fault; }
    bool FaultIsReported() const { return m_Reported; }

private:
    // The reader takes plain functions; self is the compiler that Compile passed to ParseXml.
    static bool OnStart(void* self, XmlElement* stack, int depth)
    {
        return static_cast<CClipCompiler*>(self)->Start(stack[depth].Name(), depth);
    }
    static bool OnEnd(void* self, XmlElement* stack, int depth)
    {
        static_cast<CClipCompiler*>(self)->End(stack[depth].Name(), depth);
        return true;
    }
    static bool OnAttribute(void* self, XmlElement* stack, int depth, XmlSlice name, XmlSlice value, bool)
    {
        return static_cast<CClipCompiler*>(self)->Attribute(stack[depth].Name(), depth, name.View(), value.View());
    }

    bool Start(std::string_view name, int depth)
    {
        if (name == s_Root)
        {
            if (depth != 0)
                return Refuse(name, "'Clip' stands below the root");
            // The header starts as zeros. Its size field is filled in by End, when the total is
            // known.
            m_Block.assign(SClipBlockLayout::HeaderSize, 0);
            m_Block.reserve(4096);
            m_Object = nullptr;
            m_Sub = Sub::None;
            m_RootClosed = false;
            return true;
        }
        if (depth == 0)
            return Refuse(name, "the root is not 'Clip'");
        if (const SObjectElement* object = FindObjectElement(name, depth))
            return StartObject(name, *object);
        if (const SSubElement* sub = FindSubElement(name))
            return StartSub(name, *sub);
        // An unknown element adds nothing to the block and is no error.
        return true;
    }

    bool StartObject(std::string_view name, const SObjectElement& object)
    {
        if (m_Object)
            return Refuse(name, "an object starts inside an object");
        // A path is opened with room for no points; each 'p' adds its own bytes later.
        const uint32_t size = KindPartSize(object.kind, 0);
        m_RecordStart = static_cast<uint32_t>(m_Block.size());
        if (!Grow(name, size))
            return false;
        // Set only once the record's bytes exist, because Refuse reads the id from the record of
        // an open object.
        m_Object = &object;
        uint8_t* record = Record();
        misc::WriteLeU32(record + L::SizeOffset, size);
        misc::WriteLeU32(record + L::KindOffset, object.kind);
        // Grow leaves zeros. Ids, colours and texts are written out, so that a field whose
        // attribute is absent holds the proper default of its type.
        PutId(record + L::IdOffset, {});
        PutId(record + L::PathIdOffset, {});
        PutColor(record + L::ColorOffset, core::CColor());
        switch (object.kind)
        {
        case RecordText:
            PutId(record + STextRecordLayout::FontIdOffset, {});
            PutId(record + STextRecordLayout::BackgroundIdOffset, {});
            PutColor(record + STextRecordLayout::BackgroundColorOffset, core::CColor());
            CClipText().WriteRecord(record + STextRecordLayout::TextOffset);
            break;
        case RecordPath:
            break;
        default:
            PutId(record + SImageRecordLayout::ImageIdOffset, {}); // every other kind names one asset here
            break;
        }
        return true;
    }

    bool StartSub(std::string_view name, const SSubElement& sub)
    {
        if (!m_Object)
            return Refuse(name, "a sub-record outside an object");
        if (sub.sub == Sub::PathPoint && m_Object->kind != RecordPath)
            return Refuse(name, "a path point in a record that is not a path");
        if (m_Sub != Sub::None)
            return Refuse(name, "a sub-record inside a sub-record");
        // An earlier kind may not follow a later one: after an 'sd' its count is 1, so a 'kp' is
        // refused, while another 'sd' passes as only greater kinds are tested. The path point
        // count exists only in path records and is never read here for others, as nothing comes
        // before it in the order.
        for (const SSubElement& later : s_SubElements)
        {
            if (later.sub > sub.sub && Record()[later.countOffset] != 0)
                return Refuse(name, "sub-records out of the order p, kp, sd, kpid");
        }
        // The count is a single byte, and one more would wrap it to 0.
        if (Record()[sub.countOffset] == L::MaxSubRecords)
        {
            misc::ReportMessage(misc::LogError, "Error", "%s", sub.limitMessage);
            // The message is already out, so ParseClipsXml must not log it again.
            m_Reported = true;
            return Refuse(name, sub.limitMessage);
        }
        m_SubOffset = static_cast<uint32_t>(m_Block.size());
        if (!Grow(name, sub.size))
            return false;
        // Fetched after Grow, since the resize may have moved the block and left an earlier
        // pointer dangling.
        uint8_t* record = Record();
        ++record[sub.countOffset];
        // The record's size includes its sub-records, so it grows with each one.
        misc::WriteLeU32(record + L::SizeOffset, misc::ReadLeU32({record, 4}, 0) + sub.size);
        // Path points and keypoints stay all zero instead: a 'kp' without 'c' has the colour
        // components 0, not those of a default CColor.
        if (sub.sub == Sub::SoundPoint || sub.sub == Sub::NamedKeypoint)
            PutId(m_Block.data() + m_SubOffset + SKeyNameLayout::NameOffset, {});
        // From here until End, Attribute writes to the sub-record and no longer to the object.
        m_Sub = sub.sub;
        m_SubAttributes = sub.attributes;
        return true;
    }

    void End(std::string_view name, int depth)
    {
        // Sub-records do not nest, so the name of the open kind is enough to recognise its end.
        if (const SSubElement* sub = FindSubElement(name); sub && sub->sub == m_Sub)
        {
            m_Sub = Sub::None;
            return;
        }
        // The depth matters as in Start: a 'path' deeper than the root's children opened no record
        // and must not close the object around it.
        if (FindObjectElement(name, depth) && m_Object)
        {
            m_Object = nullptr;
            return;
        }
        if (name == s_Root && depth == 0)
        {
            // The terminator follows the last record, and only then is the size final and written
            // to the header.
            m_Block.resize(m_Block.size() + SClipBlockLayout::TerminatorSize, 0);
            misc::WriteLeU32(m_Block.data() + SClipBlockLayout::SizeOffset, static_cast<uint32_t>(m_Block.size()));
            m_RootClosed = true;
        }
    }

    bool Attribute(std::string_view element, int depth, std::string_view name, std::string_view value)
    {
        if (value.size() > MaxValueLength)
            return Refuse(element, "an attribute value passes 1,022 bytes");
        if (depth == 0)
        {
            // With a value other than 'true' the name falls through to the header table, which
            // lacks it, and the flag stays clear.
            if (name == "absolute_transform" && value == "true")
                m_Block[SClipBlockLayout::FlagsOffset] |= SClipBlockLayout::AbsoluteTransform;
            else if (const SAttribute* attribute = FindAttribute(s_HeaderAttributes, name))
                return Put(element, *attribute, value, m_Block.data());
            return true;
        }
        // Has to come before the object's tables: the object is still open, and a keypoint's 'p'
        // or 'a' would otherwise land in its record.
        if (m_Sub != Sub::None)
        {
            const SAttribute* attribute = FindAttribute(m_SubAttributes, name);
            return !attribute || Put(element, *attribute, value, m_Block.data() + m_SubOffset);
        }
        if (!m_Object)
            return true;
        const SAttribute* attribute = FindAttribute(s_ObjectAttributes, name);
        if (!attribute)
            attribute = FindAttribute(m_Object->attributes, name);
        // A name found in neither table is passed over without a message.
        return !attribute || Put(element, *attribute, value, Record());
    }

    // Only identifiers and texts can end the compile here, by their length; a bad number just logs
    // a warning.
    bool Put(std::string_view element, const SAttribute& attribute, std::string_view value, uint8_t* base)
    {
        uint8_t* const field = base + attribute.offset;
        const std::string text(value); // the readers need a terminated copy
        switch (attribute.value)
        {
        case Value::Float:
            PutFloats(field, 1, attribute.name, text);
            break;
        case Value::Floats2:
            PutFloats(field, 2, attribute.name, text);
            break;
        case Value::Floats4:
            PutFloats(field, 4, attribute.name, text);
            break;
        case Value::Floats8:
            PutFloats(field, 8, attribute.name, text);
            break;
        case Value::Int:
            misc::WriteLeU32(field, static_cast<uint32_t>(ReadInt(attribute.name, text)));
            break;
        case Value::Color:
            PutColor(field, core::CColor::FromArgb(static_cast<uint32_t>(ReadInt(attribute.name, text))));
            break;
        case Value::TrueByte:
            *field = value == "true" ? 1 : 0;
            break;
        case Value::NonZeroByte:
            *field = ReadInt(attribute.name, text) != 0 ? 1 : 0;
            break;
        case Value::Id:
            // The longest identifier that passes has 87 characters.
            if (value.size() >= IdString::Capacity())
                return Refuse(element, "an identifier reaches 88 characters");
            PutId(field, value);
            break;
        case Value::Text:
        {
            const std::string ansi = misc::Utf8ToAnsi(value);
            // Measured after the conversion, because the length can change: a letter that takes
            // two bytes in UTF-8 may take one in the ANSI code page.
            if (ansi.size() >= CClipText::Capacity())
                return Refuse(element, "a text passes 55 bytes");
            CClipText(std::string_view(ansi)).WriteRecord(field);
            break;
        }
        }
        return true;
    }

    // The block grows by zeroed bytes at its end, where the open record or sub-record lies.
    bool Grow(std::string_view element, uint32_t bytes)
    {
        // Counts the terminator in advance, so that closing the root cannot push the block over
        // the limit.
        if (m_Block.size() + bytes + SClipBlockLayout::TerminatorSize > MaxClipBlockSize)
            return Refuse(element, "the block would pass 1 MiB");
        m_Block.resize(m_Block.size() + bytes, 0);
        return true;
    }

    // Valid only until the block grows, so callers fetch it anew after Grow.
    uint8_t* Record() { return m_Block.data() + m_RecordStart; }

    // Answers false every time, so that callers can return it directly. A 'kp' after an 'sd' in
    // object 'door' gives: sub-records out of the order p, kp, sd, kpid (element 'kp', object
    // 'door').
    bool Refuse(std::string_view element, std::string_view what)
    {
        m_Fault.assign(what);
        if (!element.empty())
            m_Fault.append(" (element '").append(element).append("'");
        if (m_Object)
        {
            IdString id;
            res::ReadIdRecord(misc::CByteView(Record(), L::CommonSize), L::IdOffset, id);
            // A fault without an element name, such as bad XML in the middle of an object, lets
            // the object open the bracket itself.
            m_Fault.append(element.empty() ? " (" : ", ").append("object '").append(id.Text()).append("'");
        }
        if (!element.empty() || m_Object)
            m_Fault.append(")");
        return false;
    }

    std::vector<uint8_t> m_Block;
    const SObjectElement* m_Object = nullptr; // the open object record
    // Where the open object's record begins in m_Block; it has a meaning only while m_Object is
    // set.
    uint32_t m_RecordStart = 0;
    Sub m_Sub = Sub::None; // the open sub-record
    // Where the open sub-record begins, likewise only while m_Sub is not None.
    uint32_t m_SubOffset = 0;
    std::span<const SAttribute> m_SubAttributes;
    bool m_RootClosed = false;
    bool m_Reported = false;
    std::string m_Fault;
};

} // namespace

// On failure the fault is filled and out stays as it was; on success it is the other way round.
// The caller owns the array and finds its length in the block's header.
bool ParseClipsXml(const char* text, size_t size, std::unique_ptr<std::byte[]>& out, std::string& fault)
{
    CClipCompiler compiler;
    if (!compiler.Compile(text, size))
    {
        fault = compiler.Fault();
        if (!compiler.FaultIsReported())
            VX_LOG(res::ResLog, misc::LogError, "Clip XML refused: %s", fault.c_str());
        return false;
    }
    const std::vector<uint8_t>& block = compiler.Block();
    // The bytes are left uninitialised, as the copy below fills them all.
    out = std::make_unique_for_overwrite<std::byte[]>(block.size());
    std::memcpy(out.get(), block.data(), block.size());
    return true;
}

// For callers that need only success or failure; the reason still reaches the log or the message.
bool ParseClipsXml(const char* text, size_t size, std::unique_ptr<std::byte[]>& out)
{
    std::string fault;
    return ParseClipsXml(text, size, out, fault);
}

} // namespace vx::anim
