/*
 * Checks how particle emitter descriptions are filled from XML attributes and from fixed-size
 * binary records. The XML tests go through one helper that runs the parser with the two particle
 * callbacks and hands back the reading state, whose current description is empty unless the last
 * started element was a particle. The record tests write a description to bytes, damage some of
 * them where a refusal is wanted, and read them into a second description. Tests that count log
 * lines must have their capture in place before the parse.
 */
#include "vx/graphics/ParticleXml.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace vx::graphics
{
namespace
{

// Puts an XML declaration before the body and parses the whole text into a fresh reading. A parse
// result other than 1 is reported without stopping, so callers assert that current is set before
// they follow it.
CParticleReading Read(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n" + body;
    CParticleReading reading;
    EXPECT_EQ(misc::ParseXml(xml.data(), xml.size(), &reading, &OnParticleElement, &OnParticleAttribute,
                             nullptr, nullptr, nullptr),
              1);
    return reading;
}

// The id attribute is not taken into the description: "ignored" is given, yet desc.id stays empty.
// Fields without an attribute keep what the constructor gave them.
TEST(ParticleXmlTest, AParticleWithOnlyATextureHasTheDefaults)
{
    const CParticleReading reading = Read("<particle id=\"ignored\" tex_id=\"spark\"/>");
    ASSERT_TRUE(reading.current);
    const CParticleEmitterDesc& desc = *reading.current;
    EXPECT_EQ(std::string(desc.texId.CStr()), "spark");
    EXPECT_TRUE(desc.id.IsEmpty());
    EXPECT_EQ(desc.emission, 0.0f);
    EXPECT_EQ(desc.reserved, CParticleEmitterDesc::ReservedDefault);
    EXPECT_EQ(desc.startColor, core::CColor());
    EXPECT_EQ(desc.baseVarColor, core::CColor());
}

// Colours are one decimal number split into bytes with alpha on top. 16711680 is 0x00FF0000, so
// red is 255 and alpha 0, while -1 sets every byte. 4294967296 is held to 0x7FFFFFFF, which leaves
// 127 for alpha. A float without digits, such as direction "x", keeps its old value.
TEST(ParticleXmlTest, FillsEveryValueForm)
{
    const CParticleReading reading =
        Read("<particle flags=\"4608\" pos=\"1.5 -2\" spin=\"1 2 3\" emission=\"12.5\" direction=\"x\""
             " start_color=\"-1\" mid_color=\"16711680\" end_color=\"4294967296\" emiter_type=\"1\"/>");
    ASSERT_TRUE(reading.current);
    const CParticleEmitterDesc& desc = *reading.current;
    EXPECT_EQ(desc.flags, 0x1200u);
    EXPECT_EQ(desc.pos[0], 1.5f);
    EXPECT_EQ(desc.pos[1], -2.0f);
    EXPECT_EQ(desc.spin[2], 3.0f);
    EXPECT_EQ(desc.spin[3], 0.0f); // missing numbers leave the field as it was
    EXPECT_EQ(desc.emission, 12.5f);
    EXPECT_EQ(desc.direction, 0.0f);
    EXPECT_EQ(desc.emitterType, 1);
    EXPECT_EQ(desc.startColor, core::CColor(255, 255, 255, 255));
    EXPECT_EQ(desc.midColor, core::CColor(255, 0, 0, 0));
    EXPECT_EQ(desc.endColor, core::CColor(255, 255, 255, 127)); // held to int32 before the split
}

// The unsigned flags field is held to the signed range too, so its largest value from XML is
// 0x7fffffff and not 0xffffffff.
TEST(ParticleXmlTest, IntegersBeyondInt32AreHeldAtItsEnds)
{
    // Wrapped to 32 bits these would read 1, 1215752191 and -1.
    const CParticleReading reading = Read("<particle emiter_type=\"4294967297\" flags=\"99999999999\""
                                          " max_life_particles=\"-4294967297\"/>");
    ASSERT_TRUE(reading.current);
    EXPECT_EQ(reading.current->emitterType, INT32_MAX);
    EXPECT_EQ(reading.current->flags, 0x7fffffffu);
    EXPECT_EQ(reading.current->maxLifeParticles, INT32_MIN);
}

// A list stops at its first refused number but keeps those before it: pos "1 nan 3" stores 1 and
// leaves the rest. Each refused attribute gives one line, here life_time_min, emission, spread,
// pos and size, which makes five. 1e39 is finite as a double but exceeds the float maximum of
// about 3.4e38.
TEST(ParticleXmlTest, NonFiniteFloatsAreLoggedAndLeaveTheirFields)
{
    test::CLogCapture log;
    const CParticleReading reading =
        Read("<particle life_time_min=\"nan\" emission=\"inf\" spread=\"1e39\" pos=\"1 nan 3\""
             " size=\"1 2 -inf 4 5\" direction=\"0x1p1\" life_time_max=\"1e30\"/>");
    ASSERT_TRUE(reading.current);
    const CParticleEmitterDesc& desc = *reading.current;
    EXPECT_EQ(desc.lifeTimeMin, 0.0f);
    EXPECT_EQ(desc.emission, 0.0f);
    EXPECT_EQ(desc.spread, 0.0f); // beyond the float range
    EXPECT_EQ(desc.pos[0], 1.0f);
    EXPECT_EQ(desc.pos[1], 0.0f);
    EXPECT_EQ(desc.size[1], 2.0f);
    EXPECT_EQ(desc.size[2], 0.0f);
    EXPECT_EQ(desc.size[3], 0.0f); // the numbers after the refused one are not read
    EXPECT_EQ(desc.direction, 2.0f); // hex floats read as numbers
    EXPECT_EQ(desc.lifeTimeMax, 1e30f);
    EXPECT_EQ(log.CountContaining("is not a finite number"), 5u);
}

// Whole numbers and colours without digits still read as 0, each with a line naming the attribute.
TEST(ParticleXmlTest, IntegersAndColoursWithoutDigitsReadAsZeroWithALine)
{
    // The five lines come from every attribute but end_color, whose -1 is a proper number. Unlike
    // a refused float, a refused colour is overwritten: base_var_color loses its default and
    // becomes 0 in all four channels.
    test::CLogCapture log;
    const CParticleReading reading =
        Read("<particle max_life_particles=\"nan\" flags=\"inf\" emiter_type=\"-inf\" start_color=\"nan\""
             " base_var_color=\"red\" end_color=\"-1\"/>");
    ASSERT_TRUE(reading.current);
    const CParticleEmitterDesc& desc = *reading.current;
    EXPECT_EQ(desc.maxLifeParticles, 0);
    EXPECT_EQ(desc.flags, 0u);
    EXPECT_EQ(desc.emitterType, 0);
    EXPECT_EQ(desc.startColor, core::CColor(0, 0, 0, 0));
    EXPECT_EQ(desc.baseVarColor, core::CColor(0, 0, 0, 0));
    EXPECT_EQ(desc.endColor, core::CColor(255, 255, 255, 255));
    EXPECT_EQ(log.CountContaining("is not a number"), 5u);
    EXPECT_EQ(log.CountContaining("attribute 'max_life_particles' is not a number: 'nan'"), 1u);
    EXPECT_EQ(log.CountContaining("attribute 'base_var_color' is not a number: 'red'"), 1u);
}

// Each started element replaces the state of the one before, so an element of another name after a
// particle leaves no current description, even though that particle was complete.
TEST(ParticleXmlTest, TheLastStartedElementDecides)
{
    // The temporary reading lives until the end of the full expression, and std::string copies the
    // text before then.
    EXPECT_EQ(
        std::string(
            Read("<list><particle tex_id=\"a\"/><particle tex_id=\"b\"/></list>").current->texId.CStr()),
        "b");
    EXPECT_FALSE(Read("<list><particle tex_id=\"a\"/><other/></list>").current);
}

// Comparing the two byte images covers the whole record, including the fields this test neither
// sets nor checks by name.
TEST(ParticleEmitterDescTest, AWrittenRecordReadsBackTheSameBytes)
{
    CParticleEmitterDesc desc;
    desc.id = "fire";
    desc.texId = "spark";
    desc.spread = 0.25f;
    desc.midColor = core::CColor(1, 2, 3, 4);
    uint8_t bytes[CParticleEmitterDesc::RecordSize];
    desc.Write(bytes);

    CParticleEmitterDesc read;
    ASSERT_TRUE(read.Read(bytes, sizeof(bytes)));
    uint8_t again[sizeof(bytes)];
    read.Write(again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof(bytes)), 0);
    EXPECT_EQ(read.id, desc.id);
    EXPECT_EQ(read.midColor, desc.midColor);
}

TEST(ParticleEmitterDescTest, RefusesShortRecordsAndMalformedIds)
{
    CParticleEmitterDesc desc;
    uint8_t bytes[CParticleEmitterDesc::RecordSize];
    desc.Write(bytes);
    CParticleEmitterDesc read;
    // The length is tried on unaltered bytes, so the one missing byte is the only reason for the
    // refusal. The next step then damages the id in a buffer of full length.
    EXPECT_FALSE(read.Read(bytes, sizeof(bytes) - 1));
    bytes[CParticleEmitterDesc::TexIdOffset + 2] = 12; // capacity no longer 88
    EXPECT_FALSE(read.Read(bytes, sizeof(bytes)));
}

// One float field to spoil. The offset is taken from the struct but applied to the record bytes,
// so the cases depend on both having the same layout for these fields.
struct NonFiniteFieldCase
{
    const char* name;
    size_t offset;
    float value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const NonFiniteFieldCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParticleEmitterDescNonFiniteTest : public testing::TestWithParam<NonFiniteFieldCase>
{
};

// A refused record must not be half applied: the target keeps its earlier emission whichever field
// was bad, including fields read after emission.
TEST_P(ParticleEmitterDescNonFiniteTest, RefusesTheRecordAndKeepsTheDescription)
{
    CParticleEmitterDesc desc;
    desc.id = "fire";
    uint8_t bytes[CParticleEmitterDesc::RecordSize];
    desc.Write(bytes);
    // Copied with memcpy because the byte array promises no alignment for a float or a 32-bit
    // word.
    const uint32_t word = std::bit_cast<uint32_t>(GetParam().value);
    std::memcpy(bytes + GetParam().offset, &word, sizeof(word));
    CParticleEmitterDesc read;
    // A marker that differs from the default emission of 0 held by the record, so a partial read
    // would show.
    read.emission = 7.0f;
    EXPECT_FALSE(read.Read(bytes, sizeof(bytes)));
    EXPECT_EQ(read.emission, 7.0f);
}

constexpr float s_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float s_Inf = std::numeric_limits<float>::infinity();

// The cases mix NaN with both infinities, and single floats with array elements. Size + 16 bytes
// is index 4, the fifth float of size. The lambda turns each name into a test name suffix, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParticleEmitterDescNonFiniteTest,
    testing::Values(NonFiniteFieldCase{"PosX", offsetof(CParticleEmitterDesc, pos), s_NaN},
                    NonFiniteFieldCase{"LifeTimeMin", offsetof(CParticleEmitterDesc, lifeTimeMin), s_NaN},
                    NonFiniteFieldCase{"Emission", offsetof(CParticleEmitterDesc, emission), s_Inf},
                    NonFiniteFieldCase{"SystemLifeTime", offsetof(CParticleEmitterDesc, systemLifeTime), -s_Inf},
                    NonFiniteFieldCase{"WindDirection", offsetof(CParticleEmitterDesc, windDirection), s_NaN},
                    NonFiniteFieldCase{"LastSize", offsetof(CParticleEmitterDesc, size) + 16, s_Inf},
                    NonFiniteFieldCase{"WindY", offsetof(CParticleEmitterDesc, windY), s_NaN}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx::graphics
