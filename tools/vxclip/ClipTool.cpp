/*
 * Reads, compiles and prints clip blocks. ReadClipBlock takes either XML, which it compiles, or a
 * binary block, which it validates; BuildClip compiles XML and writes the block to a file. Both
 * return false with the reason in fault when they fail. DumpClipBlock walks a block record by
 * record and prints the fields with byte offsets from the block's start; it does no validation
 * itself, so its input must be a valid block, such as ReadClipBlock yields.
 */
#include "ClipTool.h"

#include "vx/anim/ClipBlock.h"
#include "vx/anim/ClipRecord.h"
#include "vx/anim/ClipsXml.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

namespace vx::tools
{
namespace
{

using anim::SClipBlockLayout;
using anim::SClipRecordLayout;
using misc::CByteView;

const char* KindName(uint32_t kind)
{
    // The index is the record kind's number, so the order must follow it. Unknown kinds give an
    // empty name; DumpRecord prints the number beside it.
    static constexpr const char* s_Names[] = {"", "path", "image", "particle", "clip", "text"};
    return kind < std::size(s_Names) ? s_Names[kind] : "";
}

std::string Floats(const CByteView& bytes, uint64_t offset, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        // %g keeps six significant digits, so 0.1234567 prints as 0.123457: the dump is not a way
        // to restore exact values.
        char number[32];
        std::snprintf(number, sizeof(number), "%s%g", i ? " " : "", bytes.F32(offset + 4 * i));
        text += number;
    }
    return text;
}

std::string Color(const CByteView& bytes, uint64_t offset)
{
    std::ostringstream text;
    text << bytes.U16(offset) << ' ' << bytes.U16(offset + 2) << ' ' << bytes.U16(offset + 4) << ' '
         << bytes.U16(offset + 6);
    return text.str();
}

std::string Id(const anim::CClipRecord& record, uint32_t offset)
{
    return "'" + std::string(record.ReadId(offset).Text()) + "'";
}

// Prints the fields that depend on the record's kind, and nothing for a kind without a case.
// Offsets inside the record count from its start, so at, its place in the block, is added where an
// offset is printed. Single bytes pass through int, as a stream would print them as characters.
void DumpKindPart(std::ostringstream& out, const anim::CClipRecord& record, uint64_t at)
{
    const CByteView& r = record.Bytes();
    switch (record.GetKind())
    {
    case anim::RecordImage:
        out << "  image id " << Id(record, anim::SImageRecordLayout::ImageIdOffset) << '\n';
        break;
    case anim::RecordClip:
        out << "  clip id " << Id(record, anim::SNestedClipRecordLayout::ClipIdOffset) << '\n';
        break;
    case anim::RecordParticle:
        out << "  particle id " << Id(record, anim::SParticleRecordLayout::ParticleIdOffset) << ", advance time "
            << r.I32(anim::SParticleRecordLayout::AdvanceTimeOffset) << ", fixed emitter "
            << int(r.U8(anim::SParticleRecordLayout::FixedEmitterOffset)) << ", scale "
            << int(r.U8(anim::SParticleRecordLayout::ScaleOffset)) << '\n';
        break;
    case anim::RecordText:
    {
        using T = anim::STextRecordLayout;
        String<char, T::TextCapacity> text;
        text.ReadRecord(r.Data() + T::TextOffset, T::TextRecordSize);
        out << "  font " << Id(record, T::FontIdOffset) << ", text flags " << r.U32(T::TextFlagsOffset) << ", box "
            << Floats(r, T::BoxOffset, 4) << ", background " << Id(record, T::BackgroundIdOffset) << ", colour "
            << Color(r, T::BackgroundColorOffset) << ", insets " << Floats(r, T::InsetsOffset, 4) << ", text '"
            << text.Text() << "'\n";
        break;
    }
    case anim::RecordPath:
    {
        using P = anim::SPathRecordLayout;
        const uint32_t points = r.U8(P::PointCountOffset);
        out << "  path closed " << int(r.U8(P::ClosedOffset)) << ", points " << points << '\n';
        for (uint32_t i = 0; i < points; ++i)
        {
            const uint64_t p = P::PointsOffset + P::PointSize * i;
            out << "  path point at " << at + p << ": p1 " << Floats(r, p + P::LeavingOffset, 2) << ", p2 "
                << Floats(r, p + P::ArrivingOffset, 2) << ", a " << Floats(r, p + P::AnchorOffset, 2) << '\n';
        }
        break;
    }
    default:
        break;
    }
}

void DumpRecord(std::ostringstream& out, const anim::CClipRecord& record, uint64_t at)
{
    using L = SClipRecordLayout;
    const CByteView& r = record.Bytes();
    out << "record at " << at << ": kind " << record.GetKind() << " (" << KindName(record.GetKind()) << "), size "
        << r.Size() << ", id " << Id(record, L::IdOffset) << ", p " << Floats(r, L::PositionOffset, 2) << ", py "
        << Floats(r, L::CornersOffset, 8) << ", a " << Floats(r, L::AngleOffset, 1) << ", c "
        << Color(r, L::ColorOffset) << ", flip " << record.GetFlags() << ", uflags " << record.GetUserFlags()
        << ", at " << record.GetPlayMode() << ", ad " << record.GetDirection() << ", path "
        << Id(record, L::PathIdOffset) << ", snap " << int(r.U8(L::SnapOffset)) << ", add_b "
        << int(r.U8(L::AdditiveOffset)) << ", vis " << int(r.U8(L::VisibleOffset)) << ", keypoints "
        << record.GetKeypointCount() << ", sound points " << record.GetSoundPointCount() << ", named keypoints "
        << record.GetNamedKeypointCount() << '\n';
    DumpKindPart(out, record, at);

    using K = anim::SKeypointLayout;
    const CByteView keypoints = record.GetKeypoints();
    // The keypoint view points into the record's own bytes, so the pointer difference is its
    // offset there. For a record at 100 with keypoints 240 bytes in, first is 340.
    const uint64_t first = at + static_cast<uint64_t>(keypoints.Data() - r.Data());
    for (uint32_t i = 0; i < record.GetKeypointCount(); ++i)
    {
        const CByteView k = keypoints.From(uint64_t{K::Size} * i);
        out << "  keypoint at " << first + K::Size * i << ": t " << k.I32(K::TimeOffset) << ", p "
            << Floats(k, K::PositionOffset, 2) << ", k " << Floats(k, K::PathParameterOffset, 1) << ", py "
            << Floats(k, K::CornersOffset, 8) << ", a " << Floats(k, K::AngleOffset, 1) << ", c "
            << Color(k, K::ColorOffset) << ", fl " << k.U32(K::FlagsOffset) << ", cf " << k.U32(K::ControlFlagsOffset)
            << ", itpl " << int(k.U8(K::InterpolateOffset)) << '\n';
    }
    const uint32_t sounds = record.GetSoundPointCount();
    // Sound points and named keypoints form one array right after the keypoints, sound points
    // first. With two sound points and one named keypoint, i is 0 and 1 for the sounds and 2 for
    // the name.
    for (uint32_t i = 0; i < sounds + record.GetNamedKeypointCount(); ++i)
    {
        out << (i < sounds ? "  sound point at " : "  named keypoint at ")
            << first + keypoints.Size() + uint64_t{anim::SKeyNameLayout::Size} * i << ": k " << record.GetKeyNameKey(i)
            << ", id '" << record.GetKeyName(i).Text() << "'\n";
    }
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& fault)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Inserting nothing sets the fail bit, so a file that did not open ends up here without a test
    // of its own.
    if (!(text << file.rdbuf()) && !file.eof())
    {
        fault = "can not be read";
        return false;
    }
    bytes = text.str();
    return true;
}

bool IsXml(const std::string& bytes)
{
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string::npos && bytes[first] == '<';
}

// The compiler keeps a field whose number it cannot take (not a number, not finite) and warns; for the tool
// each such warning is an error.
class CNumberWarnings final : public misc::ILogObserver
{
public:
    // The log is handed this object's address, so the destructor must take it back, and a copy
    // would be an observer that was never added.
    CNumberWarnings() { misc::CLog::Instance().AddObserver(this); }
    ~CNumberWarnings() override { misc::CLog::Instance().RemoveObserver(this); }
    CNumberWarnings(const CNumberWarnings&) = delete;
    CNumberWarnings& operator=(const CNumberWarnings&) = delete;

    void OnLogLine(const char* /*category*/, int level, std::string_view text) override
    {
        // The match is on the message text, so the wording of the warning matters: if it changed,
        // Compile would accept such fields. Several warnings are joined into one fault.
        if (level >= misc::LogWarning && text.find("is not a number") != std::string_view::npos)
            m_Lines += (m_Lines.empty() ? "" : "; ") + std::string(text);
    }

    const std::string& Lines() const { return m_Lines; }

private:
    std::string m_Lines;
};

bool Compile(const std::string& xml, std::string& block, std::string& fault)
{
    std::unique_ptr<std::byte[]> compiled;
    const CNumberWarnings warnings;
    if (!anim::ParseClipsXml(xml.data(), xml.size(), compiled, fault))
        return false;
    if (!warnings.Lines().empty())
    {
        fault = warnings.Lines();
        return false;
    }
    // The array does not carry its length; the block's first four bytes do.
    const uint32_t size = CByteView(reinterpret_cast<const uint8_t*>(compiled.get()), 4).U32(0);
    block.assign(reinterpret_cast<const char*>(compiled.get()), size);
    return true;
}

} // namespace

bool ReadClipBlock(const std::string& path, std::string& block, std::string& fault)
{
    std::string bytes;
    if (!ReadFile(path, bytes, fault))
        return false;
    if (IsXml(bytes))
        return Compile(bytes, block, fault);
    // Comes before the size is read, because a short file might not even hold those four bytes.
    if (const auto invalid = anim::ValidateClipBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
    {
        fault = anim::DescribeClipBlockFault(*invalid);
        return false;
    }
    // Keeps as many bytes as the block states for itself; whatever follows them in the file is
    // dropped.
    block = bytes.substr(0, CByteView(reinterpret_cast<const uint8_t*>(bytes.data()), 4).U32(0));
    return true;
}

bool BuildClip(const std::string& in, const std::string& out, std::string& fault)
{
    std::string xml;
    std::string block;
    // Compiles without asking IsXml, so a binary block as input goes to the XML parser.
    if (!ReadFile(in, xml, fault) || !Compile(xml, block, fault))
        return false;
    // Written beside the target and then renamed, so a failed write leaves an existing output as
    // it was.
    const std::string temporary = out + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        // A file that did not open fails here as well, and the flush brings out errors the buffer
        // would hold back.
        if (!file.write(block.data(), static_cast<std::streamsize>(block.size())) || !file.flush())
        {
            // Windows, for one, may refuse to remove a file that is still open.
            file.close();
            std::filesystem::remove(temporary);
            fault = "can not write '" + temporary + "'";
            return false;
        }
    }
    // With an error code the call does not throw, so the temporary file can be removed and the
    // fault reported.
    std::error_code error;
    std::filesystem::rename(temporary, out, error);
    if (error)
    {
        std::filesystem::remove(temporary);
        fault = "can not rename '" + temporary + "': " + error.message();
        return false;
    }
    return true;
}

std::string DumpClipBlock(const std::string& block)
{
    const CByteView view(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    std::ostringstream out;
    out << "header at 0: size " << view.U32(SClipBlockLayout::SizeOffset) << ", flags "
        << view.U32(SClipBlockLayout::FlagsOffset) << ", rect " << Floats(view, SClipBlockLayout::RectOffset, 4)
        << '\n';
    // The records take a shared array, so the block is copied once for all of them.
    std::shared_ptr<uint8_t[]> copy(new uint8_t[block.size()]);
    std::copy(block.begin(), block.end(), copy.get());
    uint64_t at = SClipBlockLayout::HeaderSize;
    // Each record starts with its size, and a zero size ends the walk. With records of 200 and 120
    // bytes the second begins 200 bytes after the header and the terminator 320 after it.
    for (; view.U32(at) != 0; at += view.U32(at))
        DumpRecord(out, anim::CClipRecord(copy, at, view.U32(at)), at);
    out << "terminator at " << at << '\n';
    return out.str();
}

} // namespace vx::tools
