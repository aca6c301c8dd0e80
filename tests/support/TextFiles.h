#pragma once

#include <filesystem>
#include <string>

namespace vx::test
{

// A whole file's bytes; empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

} // namespace vx::test
