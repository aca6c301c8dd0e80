#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::tools
{

// Builds a ".pack" from the regular files below a folder: hidden files and folders are skipped, each file
// is named by its path relative to the folder in UTF-16 with 'A'-'Z' lowered, the table is sorted by
// 16-bit units, and each file's data follows the table 16-byte aligned. The output is written to
// "<out>.tmp" and renamed into place, so a failed build leaves no pack behind; identical input gives
// identical bytes.
class CPackWriter
{
public:
    // False on any error; GetError then names the file and the fault.
    bool Build(const std::filesystem::path& folder, const std::filesystem::path& out);

    const std::string& GetError() const { return m_Error; }
    // Entries the engine will not treat as the author probably meant (".pkg" entries it never registers).
    const std::vector<std::string>& GetWarnings() const { return m_Warnings; }

private:
    struct SInput
    {
        std::u16string name;
        std::filesystem::path path;
        uint64_t size = 0;
        uint64_t offset = 0;
    };

    bool Collect(const std::filesystem::path& folder);
    bool AddInput(const std::filesystem::path& folder, const std::filesystem::path& path);
    bool CheckUniqueNames();
    bool Place();
    void Warn(const std::filesystem::path& out);
    bool Write(const std::filesystem::path& out);
    bool Fail(std::string error);

    std::vector<SInput> m_Inputs;
    uint64_t m_PackSize = 0;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
};

} // namespace vx::tools
