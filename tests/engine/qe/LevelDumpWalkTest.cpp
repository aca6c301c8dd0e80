/*
 * Checks the walks that validate a dump before any record of it is read. The fixture compiles the
 * sample level once per test into bytes; the tests cut or patch copies of them, run the level walk
 * and, where it accepts, build a level from the same bytes. Because each copy has its exact size,
 * a read too far is caught even when the results look right. Refusals are also checked by the log,
 * which names the field and its offset. Dumps too deeply nested for XML are assembled by hand.
 */
#include "ExactCopy.h"
#include "QeFixture.h"

#include "support/ScopedEffectsRegistry.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/dump/IdImage.h"
#include "qe/dump/LevelDumpWalk.h"
#include "qe/dump/LevelLayout.h"
#include "qe/dump/ScriptDumpWalk.h"
#include "qe/objects/SceneObject.h"
#include "vx/misc/LittleEndian.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace
{

using namespace qe;
namespace L = qe::layout;

// The sample level as a prebuilt dump, and copies of it in heap buffers of their exact size, so that a read
// past the end is an address-sanitizer fault.
class LevelDumpWalk : public qe::test::CQeFixture
{
protected:
    LevelDumpWalk()
    {
        // The sample is loaded through the ordinary compiler, so the bytes follow the current
        // layout. Only the copy in m_Sample outlives the constructor.
        CLevelData sample(m_Sources.Providers(), m_Time);
        EXPECT_TRUE(sample.Load(vx::CPathString(vx::misc::Utf8ToWide(VX_SAMPLE_LEVEL))));
        m_Sample = sample.GetPrebuiltDump();
    }

    using SBuffer = qe::test::SExactCopy;
    static SBuffer Copy(const std::vector<uint8_t>& bytes, size_t size) { return qe::test::ExactCopy(bytes, size); }

    // Builds a level from a section the walk accepted, reading every record.
    size_t BuildLevel(const vx::misc::CByteView& section)
    {
        // The level dies before the return, so the section has to stay valid only for the length
        // of this call.
        CLevel level(nullptr, m_Time);
        level.Load(CLevelRecord::OfSection(section), nullptr, m_Unloaded);
        size_t objects = 0;
        for (const std::unique_ptr<CScene>& scene : level.GetScenes())
            objects += scene->GetObjects().size();
        return objects;
    }

    // The offset of the first object record of the first scene.
    static constexpr uint64_t FirstObject = L::section::HeaderSize + L::level::HeaderSize + L::scene::HeaderSize;

    vx::test::CScopedEffectsRegistry m_Effects{vx::misc::Utf8ToWide(VX_RENDER_EFFECTS)};
    // Never loaded: CLevel::Load takes a level data argument, but here the records come from the
    // section passed in.
    CLevelData m_Unloaded{m_Sources.Providers(), m_Time};
    std::vector<uint8_t> m_Sample;
};

// The level walk refuses every prefix that cuts the level section or the script magic after it, and the
// script walk every prefix that cuts the script section.
TEST_F(LevelDumpWalk, TheSampleDumpPassesAndEveryPrefixOfItIsRefused)
{
    ASSERT_GT(m_Sample.size(), FirstObject);
    const auto walk = [](const SBuffer& buffer) {
        // The order matters: the length word is used to find the script section only after the
        // level walk has accepted it. The argument true makes the walk ask for the script magic
        // behind the level section too.
        return WalkLevelDump(buffer.View(), true) &&
               WalkScriptDump(buffer.View().From(buffer.View().U32(L::section::Length)));
    };
    EXPECT_TRUE(walk(Copy(m_Sample, m_Sample.size())));
    const uint32_t length = vx::misc::CByteView(m_Sample.data(), m_Sample.size()).U32(L::section::Length);
    // Every size from 0 up to one byte less than the whole is tried. The one skipped ends right
    // after the script magic and is valid.
    for (size_t size = 0; size < m_Sample.size(); ++size)
        if (size != length + L::section::ScriptMagicSize) // a script section without levels
            EXPECT_FALSE(walk(Copy(m_Sample, size))) << size;
}

TEST_F(LevelDumpWalk, DamagedBytesAreRefusedOrLoadedButNeverReadPastTheEnd)
{
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    vx::misc::Srand(2029);
    int accepted = 0;
    for (int flip = 0; flip < 2000; ++flip)
    {
        SBuffer buffer = Copy(m_Sample, m_Sample.size());
        // The quotient scales the random number to 0 .. size - 1, so the index stays inside the
        // sample.
        const size_t at = static_cast<size_t>(vx::misc::Rand()) * m_Sample.size() / (vx::misc::RandMax + 1);
        // The mask is 1 to 255 and never 0, so the byte really changes.
        buffer.bytes[at] ^= static_cast<uint8_t>(1 + vx::misc::Rand() % 255);
        // Only dumps that the walk accepts are loaded, in the order the engine relies on: reading
        // the records presupposes checked sizes and counts.
        if (WalkLevelDump(buffer.View(), true))
        {
            ++accepted;
            BuildLevel(buffer.View());
        }
    }
    // Texts, floats and flags take any byte; sizes, counts, capacities and types do not.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 2000);
}

TEST_F(LevelDumpWalk, AReadOnlyMappingLoads)
{
    const std::string path = (m_Sources.Root() / "_b_mapped.xml").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened again below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(m_Sample.data()), m_Sample.size());
    const int file = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    // PROT_READ makes a write into the dump during loading a fault. The mapping stays valid after
    // the descriptor is closed.
    void* mapped = ::mmap(nullptr, m_Sample.size(), PROT_READ, MAP_PRIVATE, file, 0);
    ::close(file);
    ASSERT_NE(mapped, MAP_FAILED);
    const vx::misc::CByteView view(static_cast<const uint8_t*>(mapped), m_Sample.size());
    EXPECT_TRUE(WalkLevelDump(view, true));
    // The level built here is gone before the mapping is released.
    EXPECT_GT(BuildLevel(view), 0u);
    ::munmap(mapped, m_Sample.size());
}

TEST_F(LevelDumpWalk, AStoredHashOfZeroIsComputedAsideAndAWrongOneIsRefused)
{
    // The door's first property key: "render_effect".
    const uint64_t hash = FirstObject + L::object::HeadSize + L::property::Key + L::ImageHashOffset;
    SBuffer unhashed = Copy(m_Sample, m_Sample.size());
    // A stored 0 means that no hash was written, so the walk has nothing to compare and accepts
    // the key.
    vx::misc::WriteLeU16(&unhashed.bytes[hash], 0);
    ASSERT_TRUE(WalkLevelDump(unhashed.View(), true));
    CLevel level(nullptr, m_Time);
    level.Load(CLevelRecord::OfSection(unhashed.View()), nullptr, m_Unloaded);
    const CSceneObject* door = level.GetScenes().front()->FindObject(vx::IdString("door"));
    ASSERT_NE(door, nullptr);
    // The effect is found through the property whose hash was cleared, so the lookup must have
    // worked the hash out. The buffer is declared before the level and therefore outlives it.
    EXPECT_NE(door->GetRenderEffect(), nullptr);

    SBuffer wrong = Copy(m_Sample, m_Sample.size());
    // One flipped bit gives a hash that does not belong to the text.
    vx::misc::WriteLeU16(&wrong.bytes[hash], vx::IdString("render_effect").Hash() ^ 0x10);
    m_Log.Clear();
    EXPECT_FALSE(WalkLevelDump(wrong.View(), true));
    // The log gives the start of the key's image, and the hash lies four bytes into it, hence hash
    // - 4.
    EXPECT_EQ(m_Log.CountContaining("level.scene[0].object[0].property[0].key at offset " + std::to_string(hash - 4)),
              1u);
}

TEST_F(LevelDumpWalk, SizeWordsOfZeroAreRefused)
{
    struct Case
    {
        const char* name;
        uint64_t offset;
        const char* field;
    };
    const uint64_t scene = L::section::HeaderSize + L::level::HeaderSize;
    // Each of these sizes includes at least a header, so 0 can not be right. The log must name the
    // field by its path and give the offset of the word itself.
    const Case cases[] = {
        {"the level's size", L::section::HeaderSize + L::level::Size, "level.bytes"},
        {"the first scene's size", scene + L::scene::Size, "level.scene[0].bytes"},
        {"the section's length", L::section::Length, "length"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SBuffer buffer = Copy(m_Sample, m_Sample.size());
        vx::misc::WriteLeU32(&buffer.bytes[c.offset], 0);
        m_Log.Clear();
        EXPECT_FALSE(WalkLevelDump(buffer.View(), true));
        EXPECT_EQ(m_Log.CountContaining(std::string(c.field) + " at offset " + std::to_string(c.offset)), 1u);
    }
}

TEST_F(LevelDumpWalk, ANonFiniteFloatIsRefusedAndAHugeOneLoads)
{
    // The first object's data, an image's, a clip's or a video's: its offset is at the same place.
    const vx::misc::CByteView sample(m_Sample.data(), m_Sample.size());
    // Images, clips and videos keep their offset at the same place in their data; with another
    // kind the patch below would land on something else.
    const uint32_t type = sample.U32(FirstObject + L::object::Type);
    ASSERT_TRUE(type == uint32_t(L::RecordType::Image) || type == uint32_t(L::RecordType::Clip) ||
                type == uint32_t(L::RecordType::Video));
    // The data follows head, properties and label. With one property and no label it would start
    // 216 + 192 = 408 bytes into the object.
    const uint64_t data = FirstObject + L::object::HeadSize +
                          uint64_t{sample.U32(FirstObject + L::object::PropertyCount)} * L::property::Size +
                          sample.U32(FirstObject + L::object::LabelSize);
    // The second float of the pair, so the walk has to check y as well as x; the log then gives
    // the offset of y, not that of the pair.
    const uint64_t offsetY = data + L::image::Offset + 4;
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SBuffer buffer = Copy(m_Sample, m_Sample.size());
        vx::misc::WriteLeU32(&buffer.bytes[offsetY], std::bit_cast<uint32_t>(value));
        m_Log.Clear();
        EXPECT_FALSE(WalkLevelDump(buffer.View(), true));
        EXPECT_EQ(m_Log.CountContaining(".offset at offset " + std::to_string(offsetY)), 1u);
    }
    SBuffer huge = Copy(m_Sample, m_Sample.size());
    // 1e20 is finite but larger than a 64-bit integer can hold, so building the level must cope
    // with it wherever it works with positions.
    vx::misc::WriteLeU32(&huge.bytes[offsetY], std::bit_cast<uint32_t>(1e20f));
    ASSERT_TRUE(WalkLevelDump(huge.View(), true));
    EXPECT_GT(BuildLevel(huge.View()), 0u);
}

// A level section of one scene holding groups nested depth deep, the innermost empty (XML nests too little to
// write it).
std::vector<uint8_t> NestedGroups(uint32_t depth)
{
    // 216 + 8 = 224 bytes for each group, which has neither properties nor a label.
    constexpr uint32_t GroupRecord = L::object::HeadSize + L::group::HeadSize;
    const uint32_t sceneSize = L::scene::HeaderSize + depth * GroupRecord;
    const uint32_t length = L::section::HeaderSize + L::level::HeaderSize + sceneSize;
    // Filled with zeros, so fields not written below, such as property counts and label sizes,
    // read as 0.
    std::vector<uint8_t> bytes(length, 0);
    uint8_t* at = bytes.data();
    vx::misc::WriteLeU32(at + L::section::Magic, L::LevelMagic);
    vx::misc::WriteLeU32(at + L::section::Length, length);
    at += L::section::HeaderSize;
    vx::IdString("L").WriteRecord(at + L::level::Id);
    WritePackagesImage(at + L::level::Packages, "");
    vx::misc::WriteLeU32(at + L::level::SceneCount, 1);
    // The level's size leaves out the section header, which the length above includes.
    vx::misc::WriteLeU32(at + L::level::Size, L::level::HeaderSize + sceneSize);
    at += L::level::HeaderSize;
    vx::IdString("S").WriteRecord(at + L::scene::Id);
    WritePackagesImage(at + L::scene::Packages, "");
    vx::misc::WriteLeU32(at + L::scene::ObjectCount, 1);
    vx::misc::WriteLeU32(at + L::scene::Size, sceneSize);
    at += L::scene::HeaderSize;
    for (uint32_t level = 0; level < depth; ++level)
    {
        vx::IdString("g").WriteRecord(at + L::object::Id);
        vx::IdString().WriteRecord(at + L::object::Class);
        vx::misc::WriteLeU32(at + L::object::Type, uint32_t(L::RecordType::Group));
        at += L::object::HeadSize;
        // A group's size covers its own 8 bytes and all groups inside it. For a depth of 3 the
        // words are 8 + 2 * 224 = 456, then 232, then 8, and the innermost has no child.
        vx::misc::WriteLeU32(at + L::group::Size, L::group::HeadSize + (depth - 1 - level) * GroupRecord);
        vx::misc::WriteLeU32(at + L::group::ChildCount, level + 1 < depth ? 1 : 0);
        at += L::group::HeadSize;
    }
    return bytes;
}

TEST_F(LevelDumpWalk, GroupsNestAtMostSixtyFourDeep)
{
    const std::vector<uint8_t> deepest = NestedGroups(64);
    // The argument is false because no script section follows these bytes. A depth of 64 passes
    // and 65 is the first to fail.
    EXPECT_TRUE(WalkLevelDump(Copy(deepest, deepest.size()).View(), false));
    const std::vector<uint8_t> tooDeep = NestedGroups(65);
    EXPECT_FALSE(WalkLevelDump(Copy(tooDeep, tooDeep.size()).View(), false));
    EXPECT_EQ(m_Log.CountContaining("groups nest deeper than 64"), 1u);
}

TEST_F(LevelDumpWalk, AnotherVersionOfEitherSectionIsRefusedWithItsVersions)
{
    const uint32_t length = vx::misc::CByteView(m_Sample.data(), m_Sample.size()).U32(L::section::Length);
    struct Case
    {
        const char* name;
        size_t versionByte;
        const char* message;
    };
    // The version is the last byte of each magic word: byte 3 of the file for the level section,
    // and byte 3 after the level section's length for the script section.
    const Case cases[] = {
        {"level section", 3, "quest level bindump is corrupted or has incompatible version. Supported version 2, "
                             "version in bindump 3."},
        {"script section", length + 3, "quest level script bindump is corrupted or has incompatible version. "
                                       "Supported version 2, version in bindump 3."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = m_Sample;
        // The rest of the dump stays intact, so the version alone is the reason for refusing it.
        bytes[c.versionByte] = 3;
        m_Log.Clear();
        EXPECT_FALSE(LoadPrebuilt(bytes, "levels/_b_v3.xml"));
        EXPECT_EQ(m_Log.CountContaining(c.message), 1u);
        EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Can not load level data for path 'levels/_b_v3.xml'"), 1u);
    }
}

} // namespace
