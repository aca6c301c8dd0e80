#pragma once

#include <filesystem>
#include <string>

namespace vx::test
{

// A whole file's bytes; empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& text);
// A whole XML file's text after its declaration, for merging it into another document.
std::string ReadXmlBody(const std::filesystem::path& path);

} // namespace vx::test
