/*
 * Helpers for the clip tests, covering both ends of a test. FirstRecord turns a built block into a
 * record that CRecordingObject can attach, with CNoPaths as its path lookup, so the base class
 * runs without an image or a renderer. CallWords and CallArguments then reduce the audio manager's
 * recorded call texts to words and numbers that are easy to compare.
 */
#pragma once

#include "vx/anim/Clip.h"
#include "vx/anim/ClipObject.h"
#include "vx/anim/ClipsFactory.h"
#include "vx/core/TimeSystem.h"
#include "vx/res/ResourceManager.h"
#include "vx/res/ResourceNames.h"

#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"

#include "support/ClipFixture.h"
#include "support/FactoryTestSupport.h"
#include "support/RecordingAudioManager.h"
#include "support/TestRendering.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test
{

// The audio calls as short words: "play <name>", "seek", "stop", "pause", "resume", "volume".
inline std::vector<std::string> CallWords(const CRecordingAudioManager& audio)
{
    // The space that ends each prefix keeps a longer call name from matching. A call whose prefix
    // is not listed adds no word, so indexes into the words and into CallTexts agree only while
    // each recorded call is listed.
    static const std::pair<const char*, const char*> s_Words[] = {
        {"SetPosition ", "seek"}, {"StopSound ", "stop"},  {"SetVolume ", "volume"},
        {"PauseSound ", "pause"}, {"PlaySound ", "play "},
    };
    std::vector<std::string> words;
    for (const std::string& text : audio.CallTexts())
    {
        for (const auto& [prefix, word] : s_Words)
        {
            // Searching backwards from position 0 can match at the start of the text only, which
            // makes this a prefix test.
            if (text.rfind(prefix, 0) != 0)
                continue;
            // "PlaySound " is 10 characters long, so the name runs from there to the next space,
            // or to the end if there is none: "PlaySound hum 1" becomes "play hum". A pause call
            // counts as "pause" when its text ends in "true" and as "resume" otherwise.
            if (std::string(word) == "play ")
                words.push_back(word + text.substr(10, text.find(' ', 10) - 10));
            else if (std::string(word) == "pause")
                words.push_back(text.ends_with("true") ? "pause" : "resume");
            else
                words.push_back(word);
        }
    }
    return words;
}

// The id and the first number after it of a by-id call ("SetPosition 3 0.3": 3 and 0.3).
struct SCallArguments
{
    int32_t id;
    double value;
};
inline SCallArguments CallArguments(const std::string& text)
{
    SCallArguments arguments{0, 0.0};
    // The first conversion skips the call name without storing it. Parts that cannot be read keep
    // the zeros set above.
    std::sscanf(text.c_str(), "%*s %d %lf", &arguments.id, &arguments.value);
    return arguments;
}

// A file of tests/fixtures/anim as text; empty when it cannot be read.
inline std::string ReadAnimFixture(const std::string& name)
{
    std::ifstream file(std::string(VX_ANIM_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    // If the file did not open, nothing is inserted and the result stays empty. Binary mode keeps
    // line endings as stored.
    text << file.rdbuf();
    return text.str();
}

// Opaque in the left half of a 20-pixel-wide picture.
inline bool LeftHalf(uint32_t x, uint32_t)
{
    return x < 10;
}

// A clip object kind that logs every setter call with its clock, for walk tables.
class CRecordingObject final : public anim::CClipObject
{
public:
    explicit CRecordingObject(core::CTimeSystem& time, std::vector<std::string>* log = nullptr)
        : anim::CClipObject(time), m_Log(log)
    {
    }

    void Render(graphics::CRenderer&) override {}
    core::CVector2 GetPosition() const override { return position; }
    void SetPosition(const core::CVector2& p) override
    {
        position = p;
        // std::to_string writes six decimals, so a move to (1, 2) logs "position 1.000000
        // 2.000000".
        Log("position " + std::to_string(p.X) + " " + std::to_string(p.Y));
    }
    anim::CCorners GetCorners() const override { return corners; }
    void SetCorners(const anim::CCorners& c) override { corners = c; }
    void ResetCorners() override {}
    float GetAngle() const override { return angle; }
    void SetAngle(float a) override { angle = a; }
    core::CColor GetColor() const override { return color; }
    void SetColor(const core::CColor& c) override { color = c; }
    bool GetAdditive() const override { return additive; }
    void SetAdditive(bool a) override { additive = a; }
    uint32_t GetFlags() const override { return flags; }
    void SetFlags(uint32_t f) override { flags = f; }
    uint32_t GetControlFlags() const override { return controlFlags; }
    void SetControlFlags(uint32_t f) override { controlFlags = f; }
    std::string_view GetTypeName() const override { return "recording"; }
    std::unique_ptr<anim::CClipObject> Clone() const override
    {
        // The copy takes over the log pointer too, so a clone writes to the same log as its
        // original.
        return std::make_unique<CRecordingObject>(*this);
    }

    core::CVector2 position;
    anim::CCorners corners{};
    float angle = 0.0f;
    core::CColor color;
    bool additive = false;
    uint32_t flags = 0;
    uint32_t controlFlags = 0;

private:
    void Log(const std::string& line)
    {
        if (m_Log)
            m_Log->push_back(line);
    }
    // Not owned and may be null, which turns logging off; otherwise the vector must outlive the
    // object and its clones.
    std::vector<std::string>* m_Log;
};

// Resolves no path.
class CNoPaths final : public anim::CClipObject::LoadPathHelper
{
public:
    anim::CPathObject* FindPath(const IdString&) const override { return nullptr; }
};

// The first record of the asset's block, shared from a copy of the block.
inline anim::CClipRecord FirstRecord(const std::string& block)
{
    std::shared_ptr<uint8_t[]> copy(new uint8_t[block.size()]);
    std::copy(block.begin(), block.end(), copy.get());
    // A record begins with its own size, and the first one follows the block header directly. The
    // block must therefore hold a header and at least one record.
    const uint32_t size = misc::CByteView(copy.get(), block.size()).U32(anim::SClipBlockLayout::HeaderSize);
    // The record takes over the shared pointer, so the copied bytes live as long as the record
    // does. The size is read before this line because copy is empty after the move.
    return anim::CClipRecord(std::move(copy), anim::SClipBlockLayout::HeaderSize, size);
}

} // namespace vx::test
