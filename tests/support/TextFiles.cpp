/*
 * Reads and writes whole files in binary mode, so that line endings reach the tests unchanged.
 */
#include "support/TextFiles.h"

#include <fstream>
#include <iterator>

namespace vx::test
{

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadXmlBody(const std::filesystem::path& path)
{
    std::string body = ReadTextFile(path);
    // Only a declaration at the very start is cut: <?xml version="1.0"?><A/> becomes <A/>. A line
    // break after it stays.
    if (body.starts_with("<?xml"))
        body.erase(0, body.find("?>") + 2);
    return body;
}

} // namespace vx::test
