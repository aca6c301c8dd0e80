#include "vx/graphics/ParticleXml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vx::graphics
{
namespace
{

CParticleReading Read(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n" + body;
    CParticleReading reading;
    EXPECT_EQ(misc::ParseXml(xml.data(), xml.size(), &reading, &OnParticleElement, &OnParticleAttribute,
                             nullptr, nullptr, nullptr),
              1);
    return reading;
}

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

TEST(ParticleXmlTest, TheLastStartedElementDecides)
{
    EXPECT_EQ(
        std::string(
            Read("<list><particle tex_id=\"a\"/><particle tex_id=\"b\"/></list>").current->texId.CStr()),
        "b");
    EXPECT_FALSE(Read("<list><particle tex_id=\"a\"/><other/></list>").current);
}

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
    EXPECT_FALSE(read.Read(bytes, sizeof(bytes) - 1));
    bytes[CParticleEmitterDesc::TexIdOffset + 2] = 12; // capacity no longer 88
    EXPECT_FALSE(read.Read(bytes, sizeof(bytes)));
}

} // namespace
} // namespace vx::graphics
