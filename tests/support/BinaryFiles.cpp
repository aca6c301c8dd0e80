/*
 * Reads and writes whole files as raw bytes for tests.
 */
#include "support/BinaryFiles.h"

#include <fstream>
#include <iterator>

namespace vx::test
{

std::vector<uint8_t> ReadBinaryFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is closed at the end of this statement, so the file can be read back as
    // soon as the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vx::test
