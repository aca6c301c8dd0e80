/*
 * Picks one of three jobs from the argument list and returns its exit code: compiling a level into
 * a dump file, printing a level's fields, or checking levels for issues. Each job builds its own
 * file providers. Compiling and printing both go through CLevelData::Load, while checking is left
 * to CLevelCheck. Messages are appended to the caller's strings instead of being printed here.
 */
#include "LevelCommand.h"

#include "LevelCheck.h"

#include "qe/LevelData.h"
#include "qe/dump/LevelDumpWalk.h"
#include "qe/dump/ScriptDumpWalk.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/FileAccessProviders.h"
#include "vx/fs/GamePackManager.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/XmlBinding.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vx::tools::level
{

namespace
{

constexpr const char* Usage = "usage: vxlevel <level.xml> <out _b_*.xml>\n"
                              "       vxlevel --dump <file>\n"
                              "       vxlevel --check [--werror] <level.xml>...\n";

CPathString PathOf(const std::string& text)
{
    return CPathString(misc::Utf8ToWide(text));
}

// The working folder's files, and absolute paths; never packs or the common data folder.
class CToolFiles
{
public:
    CToolFiles() : m_Providers(fs::CFileAccessProviders::SRoots{}, m_Packs) {}
    const fs::CFileAccessProviders& Providers() const { return m_Providers; }

private:
    // Declared before m_Providers because members are constructed in declaration order and the
    // providers' constructor is handed this manager.
    fs::CGamePackManager m_Packs;
    fs::CFileAccessProviders m_Providers;
};

// One line per field: its offset in its section, where it lies (after the prefix) and its value.
class CDumpPrinter final : public qe::ILevelDumpVisitor
{
public:
    CDumpPrinter(std::string& out, std::string_view prefix) : m_Out(out), m_Prefix(prefix) {}
    void OnField(uint64_t offset, std::string_view path, std::string_view value) override
    {
        char number[32];
        // The offset is right-aligned in at least 8 columns. The largest 64-bit value has 20
        // digits, so with two spaces and the terminator it still fits the 32 bytes.
        std::snprintf(number, sizeof(number), "%8" PRIu64 "  ", offset);
        m_Out.append(number).append(m_Prefix).append(path).append(" = ").append(value).append("\n");
    }

private:
    std::string& m_Out;
    const std::string_view m_Prefix;
};

bool IsPrebuiltName(const std::string& path)
{
    // Only the last path component counts, so a prefix on a folder's name does not make the output
    // acceptable.
    const std::string name = std::filesystem::path(path).filename().string();
    return res::HasBinDumpPrefix(name) && name.size() > 4 && name.ends_with(".xml");
}

int Compile(const std::string& source, const std::string& out, std::string& err)
{
    // Tested before anything is loaded, and answered with 2 because the command line is wrong, not
    // the level.
    if (!IsPrebuiltName(out))
    {
        err += "vxlevel: '" + out + "' is no prebuilt dump's name (_b_*.xml)\n";
        return 2;
    }
    const CToolFiles files;
    qe::CLevelData data(files.Providers(), core::CTimeSystem::Instance());
    if (!data.Load(PathOf(source)))
    {
        err += "vxlevel: '" + source + "' does not compile\n";
        return 1;
    }
    const std::vector<uint8_t> dump = data.GetPrebuiltDump();
    // A failed write touches only this file, so an earlier dump at out stays as it was until the
    // rename.
    const std::string temporary = out + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
        // Flushing brings out errors still hidden in the buffer. A stream that could not be opened
        // lands here too.
        if (!file.flush())
        {
            err += "vxlevel: '" + temporary + "' can not be written\n";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 1;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, out, renamed);
    if (renamed)
    {
        // The message is built first because the removal below reuses the same error code and
        // overwrites it.
        err += "vxlevel: '" + temporary + "' can not become '" + out + "': " + renamed.message() + "\n";
        std::filesystem::remove(temporary, renamed);
        return 1;
    }
    return 0;
}

int Dump(const std::string& path, std::string& out, std::string& err)
{
    const CToolFiles files;
    qe::CLevelData data(files.Providers(), core::CTimeSystem::Instance());
    if (!data.Load(PathOf(path)))
    {
        err += "vxlevel: '" + path + "' is no level\n";
        return 1;
    }
    // Each section is printed on its own, with offsets from its start, so that the sources and their dump
    // print the same text.
    CDumpPrinter levelPrinter(out, "");
    CDumpPrinter scriptPrinter(out, "script.");
    const misc::CByteView& section = data.GetLevelSection();
    // The scripts are walked only when the level walk succeeds. The printers append as they go, so
    // fields visited before a failure stay in out.
    return qe::WalkLevelDump(section.Part(0, section.U32(4)), false, &levelPrinter) &&
                   qe::WalkScriptDump(data.GetScriptSection(), &scriptPrinter)
               ? 0
               : 1;
}

int Check(const std::vector<std::string>& paths, bool warningsFail, std::string& out)
{
    const CToolFiles files;
    size_t errors = 0, warnings = 0;
    for (const std::string& path : paths)
    {
        // A new checker for each level keeps issues and seen guids from carrying over to the next.
        CLevelCheck check(files.Providers());
        check.Check(PathOf(path));
        out += check.Report();
        errors += check.CountErrors();
        warnings += check.CountWarnings();
    }
    out += std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings\n";
    // With 0 errors and 2 warnings the answer is 0, or 1 under --werror.
    return errors > 0 || (warningsFail && warnings > 0) ? 1 : 0;
}

} // namespace

int RunLevelCommand(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    if (args.size() == 2 && args[0] == "--dump")
        return Dump(args[1], out, err);
    if (!args.empty() && args[0] == "--check")
    {
        // The flag counts only directly after --check; further on it would be taken for a level
        // path.
        const bool warningsFail = args.size() > 1 && args[1] == "--werror";
        const std::vector<std::string> paths(args.begin() + (warningsFail ? 2 : 1), args.end());
        if (!paths.empty())
            return Check(paths, warningsFail, out);
    }
    else if (args.size() == 2 && !args[0].starts_with("--"))
        return Compile(args[0], args[1], err);
    // Reached also by --check with no path left, with or without --werror, and by --dump without
    // exactly one path.
    err += Usage;
    return 2;
}

} // namespace vx::tools::level
