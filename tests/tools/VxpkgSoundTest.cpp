/*
 * Runs the package builder over generated sound sources and checks its verdicts. Playable sounds
 * must pack without a warning, while unplayable ones must fail with an exact message and leave no
 * package behind. Tests that build load the sound groups first, because the type attribute of a
 * sound is checked against them. The fixture's builder and temporary folder are shared by the
 * steps and cases within one test.
 */
#include "PackageSourceTest.h"

#include "support/OggWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fsys = std::filesystem;
using namespace vx;

class vxpkgSoundTest : public test::CPackageSourceTest
{
protected:
    vxpkgSoundTest() : CPackageSourceTest("sounds") {}

    // Declares one custom group, "ambience", and returns the builder's result so that the caller
    // can assert on it with the builder's error text.
    bool UseGroups()
    {
        const fsys::path path = m_Temp.Path() / "custom_sound_groups.xml";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the builder reads it.
        std::ofstream(path) << R"(<?xml version="1.0"?><CustomSoundGroups>)"
                            << R"(<sound_group id="ambience" numeric_id="4"/></CustomSoundGroups>)";
        return m_Builder.UseSoundGroups(path);
    }
};

TEST_F(vxpkgSoundTest, PacksMonoAndStereoOggInKnownGroups)
{
    Write("mono.ogg", test::COggWriter(1, 22050).Tone(0.2));
    Write("stereo.ogg", test::COggWriter(2, 44100).Tone(0.2));
    ASSERT_TRUE(UseGroups()) << m_Builder.GetError();
    // The type 'Sound' is accepted although the groups file does not declare it; 'ambience' comes
    // from that file.
    ASSERT_TRUE(m_Builder.Build(Manifest("<Sound id='a' file='mono.ogg' type='Sound' max_concurrent_sound_play='1'/>"
                                         "<Sound id='b' file='stereo.ogg' type='ambience' "
                                         "max_concurrent_sound_play='1'/>"),
                                m_Temp.Path() / "sounds.pkg"))
        << m_Builder.GetError();
    EXPECT_TRUE(m_Builder.GetWarnings().empty());
}

TEST_F(vxpkgSoundTest, RefusesSoundsTheEngineCanNotPlayNamingTheId)
{
    ASSERT_TRUE(UseGroups()) << m_Builder.GetError();
    std::vector<uint8_t> wave(400, 0);
    // The length is given because the literal holds zero bytes. The size field 0x188 is 392, the
    // 400 bytes less the 8 before the field's end, so the header agrees with the file's length.
    std::memcpy(wave.data(), "RIFF\x88\x01\0\0WAVEfmt ", 16);
    Write("click.wav", wave);
    Write("surround.ogg", test::COggWriter(3, 44100).Tone(0.2));
    // A playable stereo sound, so that the misspelt type is the one thing wrong in its case.
    Write("good.ogg", test::COggWriter(2, 44100).Tone(0.2));
    Write("empty.ogg", test::COggWriter(2, 44100).Tone(0.0));
    const struct
    {
        std::string asset;
        std::string error;
    } cases[] = {
        {"<Sound id='wave' file='click.wav' max_concurrent_sound_play='1'/>",
         "Sound 'wave': 'click.wav' is not an Ogg Vorbis sound"},
        {"<Sound id='surround' file='surround.ogg' max_concurrent_sound_play='1'/>",
         "Sound 'surround': 'surround.ogg' has 3 channels, not 1 or 2"},
        {"<Sound id='empty' file='empty.ogg' max_concurrent_sound_play='1'/>", "Sound 'empty': 'empty.ogg' lasts no time"},
        {"<Sound id='misspelt' file='good.ogg' type='ambiance' max_concurrent_sound_play='1'/>",
         "Sound 'misspelt': type 'ambiance' is no sound group"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asset);
        EXPECT_FALSE(m_Builder.Build(Manifest(c.asset), m_Temp.Path() / "out.pkg"));
        // The whole message is compared, so text left over from the preceding case would fail here
        // too.
        EXPECT_EQ(m_Builder.GetError(), c.error);
        EXPECT_FALSE(fsys::exists(m_Temp.Path() / "out.pkg"));
    }
}

TEST_F(vxpkgSoundTest, AGroupsFileThatCanNotBeReadIsRefused)
{
    EXPECT_FALSE(m_Builder.UseSoundGroups(m_Temp.Path() / "missing.xml"));
    EXPECT_NE(m_Builder.GetError().find("can not read sound groups"), std::string::npos);
}

} // namespace
