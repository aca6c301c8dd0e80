/*
 * Packs a folder tree into a single file: a header, a table of fixed-size entries, then the files'
 * bytes at aligned offsets. Build runs the steps in a fixed order over the shared input list:
 * collecting fills and sorts it, the uniqueness test relies on that sorting, placing assigns
 * offsets, and writing trusts those offsets and the recorded sizes. A failing step stores its
 * message through Fail and ends the build, while warnings never stop it.
 */
#include "PackWriter.h"

#include "vx/fs/GamePackView.h"
#include "vx/misc/String.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace vx::tools
{
namespace
{

namespace fs = std::filesystem;
using View = vx::fs::CGamePackView;
using EntryName = String<char16_t, View::NameCapacity>;

constexpr uint64_t s_DataAlignment = 16;
// The largest value a 32-bit field can hold; sizes and offsets are stored in such fields.
constexpr uint64_t s_MaxPackSize = 0xFFFFFFFF;
constexpr std::u16string_view s_PackageExtension = u".pkg";
constexpr const char* s_GamePackName = "game.pack";

// Stores the low 32 bits, least significant byte first: 0x01020304 becomes 04 03 02 01. Higher
// bits would be dropped silently, which the size limit in Place rules out for the values written
// here.
void PutU32(std::vector<uint8_t>& bytes, uint64_t offset, uint64_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The same lowering as the engine's lookups.
std::u16string LowerName(std::u16string name)
{
    for (char16_t& unit : name)
        unit = View::LowerNameUnit(unit);
    return name;
}

bool IsHidden(const fs::path& path)
{
    return path.filename().string().starts_with('.');
}

// Expects a name already lowered, as the inputs' names are, so a file ending in ".PKG" matches
// too.
bool IsPackage(std::u16string_view name)
{
    return name.ends_with(s_PackageExtension);
}

std::string Quoted(const fs::path& path)
{
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

} // namespace

bool CPackWriter::Build(const fs::path& folder, const fs::path& out)
{
    // Results of an earlier build are dropped, so one writer can be used again.
    m_Inputs.clear();
    m_Warnings.clear();
    m_Error.clear();
    if (!Collect(folder) || !CheckUniqueNames() || !Place())
        return false;
    Warn(out);
    return Write(out);
}

bool CPackWriter::Collect(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return Fail(Quoted(folder) + " is not a folder");
    fs::recursive_directory_iterator it(folder, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    {
        if (IsHidden(it->path()))
        {
            // Without this the walk would still descend into a hidden folder and pack the files
            // inside it.
            if (it->is_directory(error))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(error) && !AddInput(folder, it->path()))
            return false;
    }
    // Covers both a walk that could not start and one that broke off midway, so a partial listing
    // is never packed.
    if (error)
        return Fail("cannot list " + Quoted(folder) + ": " + error.message());
    // Directory order is unspecified; sorting makes the entry order repeatable and puts equal
    // names side by side for CheckUniqueNames.
    std::sort(m_Inputs.begin(), m_Inputs.end(),
              [](const SInput& a, const SInput& b) { return a.name < b.name; });
    return true;
}

bool CPackWriter::AddInput(const fs::path& folder, const fs::path& path)
{
    const std::string relative = path.lexically_relative(folder).generic_string();
    const std::u16string wide = misc::Utf8ToWide(relative);
    // A name that does not survive the trip to UTF-16 and back would be stored altered, so it is
    // refused.
    if (misc::WideToUtf8(wide) != relative)
        return Fail(Quoted(path) + ": the name is not valid UTF-8");
    // The limit counts UTF-16 units, so a character outside the basic plane takes two.
    if (wide.size() > View::MaxNameLength)
        return Fail(Quoted(path) + ": the name has " + std::to_string(wide.size()) +
                    " UTF-16 units, at most " + std::to_string(View::MaxNameLength) + " fit");
    std::error_code error;
    const uint64_t size = fs::file_size(path, error);
    if (error)
        return Fail(Quoted(path) + ": " + error.message());
    // The offset stays 0 until Place sets it. The size taken now is what Write later holds the
    // copied byte count against.
    m_Inputs.push_back({LowerName(wide), path, size, 0});
    return true;
}

// Lookups lower the name, so two files differing only in 'A'-'Z' case would hide one another.
bool CPackWriter::CheckUniqueNames()
{
    const auto same = std::adjacent_find(m_Inputs.begin(), m_Inputs.end(),
                                         [](const SInput& a, const SInput& b) { return a.name == b.name; });
    if (same == m_Inputs.end())
        return true;
    return Fail(Quoted(same->path) + " and " + Quoted(std::next(same)->path) + " give the same entry name '" +
                misc::WideToUtf8(same->name) + "'");
}

bool CPackWriter::Place()
{
    uint64_t end = View::HeaderSize + uint64_t{View::EntrySize} * m_Inputs.size();
    for (SInput& input : m_Inputs)
    {
        // Rounds up to the next multiple of 16: an end of 100 gives 112, and 112 stays 112. An
        // empty file gets an offset too but does not move the end.
        input.offset = (end + s_DataAlignment - 1) / s_DataAlignment * s_DataAlignment;
        end = input.offset + input.size;
        // Testing after each file keeps the 64-bit sum small and lets the message name the file
        // that crossed the limit.
        if (end > s_MaxPackSize)
            return Fail(Quoted(input.path) + ": the pack would exceed 4 GiB - 1 bytes");
    }
    m_PackSize = end;
    return true;
}

void CPackWriter::Warn(const fs::path& out)
{
    const bool isGamePack = out.filename() == s_GamePackName;
    for (const SInput& input : m_Inputs)
    {
        if (!IsPackage(input.name))
            continue;
        // The stem is the whole lowered relative path, so a dot in a folder name counts as well:
        // "a.b/ui.pkg" draws the warning just as "ui.core.pkg" does.
        const std::u16string_view stem(input.name.data(), input.name.size() - s_PackageExtension.size());
        if (stem.find(u'.') != std::u16string_view::npos)
            m_Warnings.push_back(Quoted(input.path) + ": a '.' before \".pkg\" keeps the package from being "
                                                      "registered");
        if (!isGamePack)
            m_Warnings.push_back(Quoted(input.path) + ": packages are registered only from \"game.pack\"");
    }
}

bool CPackWriter::Write(const fs::path& out)
{
    // Starts at the same size Place began counting from, so the first offset lies at or beyond the
    // table's end.
    std::vector<uint8_t> table(View::HeaderSize + uint64_t{View::EntrySize} * m_Inputs.size(), 0);
    PutU32(table, 0, View::Magic);
    PutU32(table, View::EntryCountOffset, m_Inputs.size());
    PutU32(table, View::PackSizeOffset, m_PackSize);
    PutU32(table, View::CharSizeOffset, View::CharSize);
    for (std::size_t i = 0; i < m_Inputs.size(); ++i)
    {
        const uint64_t entry = View::HeaderSize + uint64_t{View::EntrySize} * i;
        EntryName name(m_Inputs[i].name);
        name.UpdateHash();
        name.WriteRecord(table.data() + entry);
        PutU32(table, entry + View::DataSizeOffset, m_Inputs[i].size);
        PutU32(table, entry + View::DataOffsetOffset, m_Inputs[i].offset);
    }

    fs::path temporary = out;
    temporary += ".tmp";
    const auto discardTemporary = [&temporary]
    {
        // A failed removal is ignored so that the error being reported stays the one that caused
        // it.
        std::error_code ignored;
        fs::remove(temporary, ignored);
    };
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        uint64_t position = table.size();
        std::vector<char> buffer(1 << 16);
        for (const SInput& input : m_Inputs)
        {
            // Place put each offset at or after the previous end, so the difference is 0 to 15 and
            // cannot wrap below zero.
            const std::vector<char> padding(input.offset - position, '\0');
            file.write(padding.data(), static_cast<std::streamsize>(padding.size()));
            std::ifstream source(input.path, std::ios::binary);
            uint64_t copied = 0;
            while (source && file)
            {
                source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                // The last read usually comes up short and ends the loop, yet its bytes still
                // count, hence gcount instead of the buffer size.
                file.write(buffer.data(), source.gcount());
                copied += static_cast<uint64_t>(source.gcount());
            }
            // Catches a file that shrank or grew since its size was recorded. Either would break
            // the offsets already written in the table.
            if (copied != input.size || !file)
            {
                file.close();
                discardTemporary();
                return Fail(Quoted(input.path) + ": could not be copied whole (changed while packing?)");
            }
            position = input.offset + input.size;
        }
        // Closing writes out what is still buffered, so the stream's state is tested only
        // afterwards.
        file.close();
        if (!file)
        {
            discardTemporary();
            return Fail(Quoted(temporary) + ": could not be written");
        }
    }
    std::error_code error;
    // The finished pack takes its final name only here; until then an existing file at out is
    // untouched.
    fs::rename(temporary, out, error);
    if (error)
    {
        discardTemporary();
        return Fail(Quoted(out) + ": " + error.message());
    }
    return true;
}

// Returning false lets callers store the message and leave in one statement.
bool CPackWriter::Fail(std::string error)
{
    m_Error = std::move(error);
    return false;
}

} // namespace vx::tools
