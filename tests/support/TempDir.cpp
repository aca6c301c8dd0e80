/*
 * Makes a uniquely named temporary folder and deletes it at the end.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace vx::test
{

CTempDir::CTempDir()
{
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vxtest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", std::make_error_code(std::errc::io_error));
    m_Path = pattern;
}

CTempDir::~CTempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

} // namespace vx::test
