#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vx::test
{

// A whole file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadBinaryFile(const std::filesystem::path& path);
void WriteBinaryFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace vx::test
