#pragma once

#include <filesystem>

namespace vx::test
{

// Makes a folder the working directory while it lives, for code that reads paths relative to it.
class CScopedWorkingDirectory
{
public:
    explicit CScopedWorkingDirectory(const std::filesystem::path& folder)
        : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CScopedWorkingDirectory() { std::filesystem::current_path(m_Previous); }
    CScopedWorkingDirectory(const CScopedWorkingDirectory&) = delete;
    CScopedWorkingDirectory& operator=(const CScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path m_Previous;
};

} // namespace vx::test
