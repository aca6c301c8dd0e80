/*
 * Turns a level's settings document and the scene files it names into one binary level section.
 * Compile writes the section header and the level record, then each scene, its objects and,
 * through groups, their children, depth first. Each record is staged, filled and flushed before
 * the next begins, since all share the writer's single stage. Container sizes are patched in once
 * their contents are flushed. The first refusal stops the whole compile, and m_File holds the file
 * name that refusals should give at that moment.
 */
#include "qe/dump/LevelCompiler.h"

#include "qe/GuidToId.h"
#include "qe/QuestNames.h"
#include "qe/dump/IdImage.h"
#include "qe/dump/LevelLayout.h"
#include "qe/dump/LevelXmlNames.h"
#include "vx/core/Settings.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

namespace qe
{

namespace
{

namespace L = layout;
using vx::core::CSettingsGroup;

void PutU32(uint8_t* out, uint32_t value)
{
    vx::misc::WriteLeU32(out, value);
}

void PutFloat(uint8_t* out, float value)
{
    // The bit pattern is stored as it is: 1.0f becomes the word 0x3F800000.
    PutU32(out, std::bit_cast<uint32_t>(value));
}

void PutVector(uint8_t* out, const std::array<float, 2>& value)
{
    PutFloat(out, value[0]);
    PutFloat(out + 4, value[1]);
}

void PutColor(uint8_t* out, const vx::core::CColor& color)
{
    const int16_t components[] = {color.r, color.g, color.b, color.a};
    // The components are signed; the cast keeps their bits, so -1 is stored as 0xFFFF and the walk
    // reads it back as -1.
    for (size_t i = 0; i < std::size(components); ++i)
        vx::misc::WriteLeU16(out + 2 * i, static_cast<uint16_t>(components[i]));
}

uint32_t FlipWord(const CSettingsGroup& element, const vx::IdString& key)
{
    // Only text equal to xml::True counts as set; any other spelling gives 0 without a refusal.
    return element.GetAttribute(key) == xml::True ? 1 : 0;
}

// "%i %i %i %i": numbers that cannot be read stay 0.
std::array<int32_t, 4> ReadRect(const CSettingsGroup& element, const vx::IdString& key)
{
    std::array<int32_t, 4> rect{};
    std::sscanf(element.GetAttribute(key).c_str(), "%i %i %i %i", &rect[0], &rect[1], &rect[2], &rect[3]);
    return rect;
}

// The record type of an object element's kind; 0 for any other element.
uint32_t RecordTypeOf(const CSettingsGroup& element)
{
    const vx::core::CSettingsKey name = element.Name();
    const std::pair<const vx::IdString*, L::RecordType> kinds[] = {
        {&xml::Group, L::RecordType::Group}, {&xml::Area, L::RecordType::Area},
        {&xml::Image, L::RecordType::Image}, {&xml::Clip, L::RecordType::Clip},
        {&xml::Video, L::RecordType::Video},
    };
    for (const auto& [kind, type] : kinds)
        if (name.Equals(*kind))
            return uint32_t(type);
    return 0;
}

// The children of a group that may be missing.
const CSettingsGroup::ChildList& ChildrenOf(const CSettingsGroup* group)
{
    return group ? group->Children() : vx::core::g_EmptySettingsGroup.Children();
}

bool IsProperties(const CSettingsGroup& element)
{
    return element.Name().Equals(xml::Properties);
}

// The bytes of a label area: the text, then 1 to 4 zero bytes up to the next whole word.
uint32_t LabelAreaSize(size_t length)
{
    // The added 1 guarantees a terminator. With four-byte words, 5 characters give (5 / 4 + 1) * 4
    // = 8 bytes, three of them zero, and 4 characters also give 8, four of them zero.
    return static_cast<uint32_t>((length / L::object::LabelAlignment + 1) * L::object::LabelAlignment);
}

} // namespace

CLevelCompiler::CLevelCompiler(const vx::fs::CFileAccessProviders& providers, LevelIssueReport report)
    : CDumpCompiler(std::move(report)), m_Providers(providers)
{
}

vx::CPathString CLevelCompiler::FolderOf(const vx::CPathString& path)
{
    // Both slash kinds separate, and the separator stays in the result: "a/b.xml" gives "a/",
    // while a bare "b.xml" gives an empty folder.
    const size_t separator = path.Text().find_last_of(u"/\\");
    return vx::CPathString(separator == std::u16string::npos ? std::u16string() : path.Text().substr(0, separator + 1),
                           path.Location());
}

const CSettingsGroup& CLevelCompiler::LevelElement(const CSettingsGroup& document)
{
    const CSettingsGroup* level = document.FindChild(xml::Level, false);
    // A document without a level element yields the shared empty group, so callers can read
    // attributes and children without a null check.
    return level ? *level : vx::core::g_EmptySettingsGroup;
}

std::vector<const CSettingsGroup*> CLevelCompiler::SceneElements(const CSettingsGroup& level)
{
    // The pointers borrow from the document, which has to outlive the list. Groups are flattened
    // one level deep: a scene followed by a group of two gives three entries. The order here
    // becomes the order of the scene records, and the grouping itself is not stored.
    std::vector<const CSettingsGroup*> scenes;
    const CSettingsGroup* list = level.FindChild(xml::Scenes, false);
    for (const CSettingsGroup::Ptr& child : ChildrenOf(list))
    {
        if (child->Name().Equals(xml::Scene))
            scenes.push_back(child.get());
        else if (child->Name().Equals(xml::Group))
            for (const CSettingsGroup::Ptr& member : child->Children())
                scenes.push_back(member.get());
    }
    return scenes;
}

vx::CPathString CLevelCompiler::SceneFilePath(const vx::CPathString& folder, std::string_view sceneId)
{
    return folder.Join(vx::misc::Utf8ToWide(std::string(sceneId) + xml::SceneFileExtension));
}

bool CLevelCompiler::WritePackages(const CSettingsGroup& element, uint8_t* out)
{
    // The length is checked first because WritePackagesImage would shorten the text without
    // telling anyone.
    if (!CheckLength(element, xml::Packages, L::PackagesMaxLength))
        return false;
    WritePackagesImage(out, element.GetAttribute(xml::Packages));
    return true;
}

bool CLevelCompiler::ReadDecimal(const CSettingsGroup& element, const vx::IdString& key, int32_t& value)
{
    // A missing attribute is no error and leaves value alone, so the caller sets the default
    // before the call. Only an attribute that is present but unreadable is refused.
    if (element.FindAttribute(key) && !element.ReadInt(key, value))
        return Refuse(element, "attribute '" + std::string(key.Text()) + "': '" + element.GetAttribute(key) +
                                   "' is not a decimal number");
    return true;
}

bool CLevelCompiler::WriteVector(const CSettingsGroup& element, const vx::IdString& key, uint8_t* out)
{
    // The numbers go through a local, so nothing reaches out unless both were read.
    std::array<float, 2> value{};
    if (!element.ReadFloatVector(key, value))
        return Refuse(element, "attribute '" + std::string(key.Text()) + "': '" + element.GetAttribute(key) +
                                   "' is not two finite numbers");
    PutVector(out, value);
    return true;
}

bool CLevelCompiler::ReadAngle(const CSettingsGroup& element, float& value)
{
    // As in ReadDecimal, a missing attribute keeps the caller's default, which is 0 in both places
    // that call this.
    if (element.FindAttribute(xml::Angle) && !element.ReadFloat(xml::Angle, value))
        return Refuse(element, "attribute 'angle': '" + element.GetAttribute(xml::Angle) + "' is not a number");
    return true;
}

// Compiles the whole level and assigns out only at the very end, so a refusal leaves the caller's
// bytes untouched. The scene count and the record size are patched last, because the size depends
// on everything that the scenes add.
bool CLevelCompiler::Compile(const CSettingsGroup& document, const vx::CPathString& path, std::vector<uint8_t>& out)
{
    m_File = PathText(path);
    // A fresh writer drops chunks or staged bytes left by an earlier compile that stopped halfway.
    m_Writer = CDumpWriter();
    uint8_t* const header = m_Writer.Stage(L::section::HeaderSize);
    PutU32(header + L::section::Magic, L::LevelMagic);
    // The header is flushed alone so that the total taken next marks the start of the level
    // record. Its length word stays 0 until Finish fills it in.
    m_Writer.FlushChunk();

    const CSettingsGroup& level = LevelElement(document);
    // The total counts flushed bytes only, so it equals the record's start offset as long as
    // nothing is staged yet.
    const uint64_t before = m_Writer.GetTotal();
    uint8_t* const record = m_Writer.Stage(L::level::HeaderSize);
    if (!WriteId(level, xml::Id, record + L::level::Id) || !WritePackages(level, record + L::level::Packages))
        return false;
    // This reference is used again after many more chunks have been added, so the writer's chunk
    // container must not move its elements when it grows.
    CDumpChunk& levelChunk = m_Writer.FlushChunk();

    const vx::CPathString folder = FolderOf(path);
    const std::vector<const CSettingsGroup*> scenes = SceneElements(level);
    for (const CSettingsGroup* scene : scenes)
        if (!CompileSceneXml(folder, *scene))
            return false;
    // Sizes are stored as 32-bit words. Scene and group sizes are parts of this total, so the one
    // check here covers those patched earlier as well.
    if (m_Writer.GetTotal() > std::numeric_limits<uint32_t>::max())
        return Refuse(level, "the level takes more than 4 GiB");
    levelChunk.PatchU32(L::level::SceneCount, static_cast<uint32_t>(scenes.size()));
    levelChunk.PatchU32(L::level::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    out = m_Writer.Finish();
    return true;
}

// Loads the scene file named by the element's id and appends that scene's record, followed by its
// objects. The id comes from the level document, while every stored field comes from the scene
// element found in the scene file.
bool CLevelCompiler::CompileSceneXml(const vx::CPathString& folder, const CSettingsGroup& naming)
{
    const std::string& id = naming.GetAttribute(xml::Id);
    if (!CheckLength(naming, xml::Id, L::IdMaxLength))
        return false;
    const vx::CPathString path = SceneFilePath(folder, id);
    // m_File moves to the scene file once that is loaded, so refusals inside the scene name the
    // right file. The level's name is kept here and put back before the next scene.
    const std::string levelFile = m_File;
    vx::core::CSettings settings;
    if (!vx::fs::LoadSettingsXml(settings, path, m_Providers))
        return Refuse(naming, "the scene file '" + PathText(path) + "' can not be read");
    m_File = PathText(path);
    const CSettingsGroup* scene = settings.FindChildByAttribute(xml::Scene, xml::Id, id, false);
    if (!scene)
    {
        // The naming element belongs to the level file, so the refusal has to carry that file's
        // name again.
        m_File = levelFile;
        return Refuse(naming, "the scene file '" + PathText(path) + "' holds no scene '" + id + "'");
    }

    const uint64_t before = m_Writer.GetTotal();
    uint8_t* const record = m_Writer.Stage(L::scene::HeaderSize);
    int32_t flags = 0;
    // A refusal from here on leaves m_File at the scene file. That does no harm, as the compile
    // ends and the next Compile sets the name anew.
    if (!WriteId(*scene, xml::Id, record + L::scene::Id) || !WritePackages(*scene, record + L::scene::Packages) ||
        !ReadDecimal(*scene, xml::Flags, flags))
        return false;
    vx::misc::WriteLeU64(record + L::scene::Guid, GuidToId(scene->GetAttribute(xml::Guid)));
    PutU32(record + L::scene::Flags, static_cast<uint32_t>(flags));
    const std::array<int32_t, 2> size = scene->GetIntVector(xml::Size);
    PutU32(record + L::scene::Width, static_cast<uint32_t>(size[0]));
    PutU32(record + L::scene::Height, static_cast<uint32_t>(size[1]));
    const std::array<int32_t, 4> workArea = ReadRect(*scene, xml::WorkArea);
    for (size_t i = 0; i < workArea.size(); ++i)
        PutU32(record + L::scene::WorkArea + 4 * i, static_cast<uint32_t>(workArea[i]));
    const CSettingsGroup* objects = scene->FindChild(xml::Objects, false);
    // Every child is counted, whatever its name. The count still matches the records, because
    // CompileObjectXml refuses an unknown kind instead of skipping it.
    PutU32(record + L::scene::ObjectCount, objects ? static_cast<uint32_t>(objects->Children().size()) : 0);
    // The header must leave the stage before the objects, which stage their own data. Its size
    // word is patched through this reference after the loop.
    CDumpChunk& sceneChunk = m_Writer.FlushChunk();

    for (const CSettingsGroup::Ptr& object : ChildrenOf(objects))
        if (!CompileObjectXml(*object))
            return false;
    // The size covers the header as well as the objects, since the starting total was taken before
    // the header was flushed.
    sceneChunk.PatchU32(L::scene::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    m_File = levelFile;
    return true;
}

// Writes one object as its common part followed by the data of its kind. Groups come back here for
// each child, so nesting in the document becomes recursion.
bool CLevelCompiler::CompileObjectXml(const CSettingsGroup& element)
{
    const uint32_t type = RecordTypeOf(element);
    if (type == 0)
        return Refuse(element, "'" + std::string(element.Name().Text()) +
                                   "' is no object kind: group, area, image, clip or video");
    return CompileObjectProperties(element, type) && CompileTypeData(element, type);
}

bool CLevelCompiler::CompileObjectProperties(const CSettingsGroup& element, uint32_t type)
{
    namespace O = L::object;
    // The properties are gathered first because their number decides the size to stage. Children
    // with another name are left out of both the count and the record.
    std::vector<const CSettingsGroup*> properties;
    for (const CSettingsGroup::Ptr& child : ChildrenOf(element.FindChild(xml::Properties, false)))
        if (child->Name().Equals(xml::Property))
            properties.push_back(child.get());
    const std::string& label = element.GetAttribute(xml::Label);
    // An empty label takes no bytes at all, not even a terminator; the walk skips the label when
    // the size is 0.
    const uint32_t labelSize = label.empty() ? 0 : LabelAreaSize(label.size());
    // Head, properties and label form one staged block, so together they have to fit the stage.
    const size_t size = O::HeadSize + properties.size() * L::property::Size + labelSize;
    uint8_t* const head = Stage(element, size, "the object head with its properties and label");
    if (!head)
        return false;
    int32_t flags = 0;
    if (!WriteId(element, xml::Id, head + O::Id) || !WriteId(element, xml::Class, head + O::Class) ||
        !ReadDecimal(element, xml::ObjectFlags, flags))
        return false;
    PutU32(head + O::Flags, static_cast<uint32_t>(flags));
    vx::misc::WriteLeU64(head + O::Guid, GuidToId(element.GetAttribute(xml::Guid)));
    PutU32(head + O::LabelSize, labelSize);
    PutU32(head + O::Type, type);
    PutU32(head + O::PropertyCount, static_cast<uint32_t>(properties.size()));
    uint8_t* at = head + O::HeadSize;
    // The property records follow the head without gaps; when the loop ends, at points to the
    // label area.
    for (const CSettingsGroup* property : properties)
    {
        if (!WriteId(*property, xml::Key, at + L::property::Key) ||
            !WriteId(*property, xml::Value, at + L::property::Value))
            return false;
        at += L::property::Size;
    }
    std::memcpy(at, label.data(), label.size()); // the stage is zero-filled: the padding is there
    m_Writer.FlushChunk();
    return true;
}

bool CLevelCompiler::CompileTypeData(const CSettingsGroup& element, uint32_t type)
{
    switch (L::RecordType(type))
    {
    case L::RecordType::Group:
        return CompileGroup(element);
    case L::RecordType::Area:
        return CompileArea(element);
    // RecordTypeOf has already turned unknown elements away, so image, clip and video are what
    // remains.
    default:
        return CompileVisual(element, type);
    }
}

bool CLevelCompiler::CompileVisual(const CSettingsGroup& element, uint32_t type)
{
    // Images, clips and videos share the asset id, colour, offset and size words.
    static_assert(L::clip::Color == L::image::Color && L::video::Size == L::image::Size);
    const L::RecordType kind = L::RecordType(type);
    // Videos use the clip size: both kinds add five four-byte words after the shared fields. The
    // two sizes must stay equal, because the walk measures a video by its own constant.
    const size_t size = kind == L::RecordType::Image ? L::image::DataSize : L::clip::DataSize;
    uint8_t* const data = Stage(element, size, "the object data");
    if (!data)
        return false;
    const vx::IdString& idKey =
        kind == L::RecordType::Image ? xml::ImageId : kind == L::RecordType::Clip ? xml::ClipId : xml::VideoId;
    vx::core::CColor color; // white when absent
    element.ReadColor(xml::Color, color);
    float angle = 0.0f;
    // The angle is read here for all three kinds but written in the switch, because its place
    // differs between them.
    if (!WriteId(element, idKey, data + L::image::ImageId) || !ReadAngle(element, angle))
        return false;
    PutColor(data + L::image::Color, color);
    if (!WriteVector(element, xml::Offset, data + L::image::Offset) ||
        !WriteVector(element, xml::Size, data + L::image::Size))
        return false;
    switch (kind)
    {
    case L::RecordType::Image:
        PutFloat(data + L::image::Angle, angle);
        PutU32(data + L::image::FlipH, FlipWord(element, xml::FlipH));
        PutU32(data + L::image::FlipV, FlipWord(element, xml::FlipV));
        break;
    case L::RecordType::Clip:
    {
        int32_t animation = 1; // animated unless told otherwise
        if (!ReadDecimal(element, xml::AnimationFlags, animation))
            return false;
        PutFloat(data + L::clip::Angle, angle);
        PutU32(data + L::clip::UseAlpha, FlipWord(element, xml::UseAlpha));
        // Only bit 0 matters to a clip: 1 and 3 both store 1, while 2 stores 0.
        PutU32(data + L::clip::Animated, animation & 1);
        PutU32(data + L::clip::FlipH, FlipWord(element, xml::FlipH));
        PutU32(data + L::clip::FlipV, FlipWord(element, xml::FlipV));
        break;
    }
    default:
    {
        // Unlike a clip, a video without the attribute gets neither flag.
        int32_t animation = 0;
        if (!ReadDecimal(element, xml::AnimationFlags, animation))
            return false;
        PutU32(data + L::video::AutoPlay, animation & 1);
        // Bit 0 is auto play and bit 1 is loop: 3 sets both, and 2 gives a loop without auto play.
        PutU32(data + L::video::Loop, (animation >> 1) & 1);
        PutFloat(data + L::video::Angle, angle);
        PutU32(data + L::video::FlipH, FlipWord(element, xml::FlipH));
        PutU32(data + L::video::FlipV, FlipWord(element, xml::FlipV));
        break;
    }
    }
    m_Writer.FlushChunk();
    return true;
}

bool CLevelCompiler::CompileArea(const CSettingsGroup& element)
{
    // Only direct children named as points count; others, such as the properties, are passed over
    // without a refusal.
    std::vector<const CSettingsGroup*> points;
    for (const CSettingsGroup::Ptr& child : element.Children())
        if (child->Name().Equals(xml::Point))
            points.push_back(child.get());
    uint8_t* const head = Stage(element, L::area::HeadSize, "the area head");
    float angle = 0.0f;
    if (!head || !ReadAngle(element, angle) || !WriteVector(element, xml::Offset, head + L::area::Offset) ||
        !WriteVector(element, xml::Size, head + L::area::Size))
        return false;
    PutFloat(head + L::area::Angle, angle);
    PutU32(head + L::area::PointCount, static_cast<uint32_t>(points.size()));
    // Flushing the head first gives the points the whole stage, so the limit on their number does
    // not depend on the head.
    m_Writer.FlushChunk();

    // An area without points stages 0 bytes and adds an empty chunk, which changes nothing in the
    // joined result.
    uint8_t* at = Stage(element, points.size() * L::area::PointSize,
                        ("the " + std::to_string(points.size()) + " points of the area").c_str());
    if (!at)
        return false;
    for (const CSettingsGroup* point : points)
    {
        if (!WriteVector(*point, xml::Offset, at))
            return false;
        at += L::area::PointSize;
    }
    m_Writer.FlushChunk();
    return true;
}

// Writes the group head, then every child as a full object record. The head holds the child count
// at once, but its size can be patched only after the children, and any groups inside them, are
// done.
bool CLevelCompiler::CompileGroup(const CSettingsGroup& element)
{
    std::vector<const CSettingsGroup*> children;
    for (const CSettingsGroup::Ptr& child : element.Children())
        if (!IsProperties(*child))
            children.push_back(child.get());
    const uint64_t before = m_Writer.GetTotal();
    uint8_t* const head = Stage(element, L::group::HeadSize, "the group head");
    if (!head)
        return false;
    PutU32(head + L::group::ChildCount, static_cast<uint32_t>(children.size()));
    CDumpChunk& groupChunk = m_Writer.FlushChunk();
    for (const CSettingsGroup* child : children)
        if (!CompileObjectXml(*child))
            return false;
    // The size includes the head: with 8 bytes of head and 300 bytes of children, 308 is stored.
    groupChunk.PatchU32(L::group::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    return true;
}

} // namespace qe
