#pragma once

#include <string>

namespace vx::tools
{

// Reads a clip file: a prebuilt block as it is, clip XML (its first non-blank byte is '<') compiled. False
// with the fault when the file cannot be read, does not compile or the block is not valid.
bool ReadClipBlock(const std::string& path, std::string& block, std::string& fault);

// Compiles clip XML into a block file: "<out>.tmp" is written, then renamed over out.
bool BuildClip(const std::string& in, const std::string& out, std::string& fault);

// The header, every record's fields and its sub-records, one per line with their block offsets.
std::string DumpClipBlock(const std::string& block);

} // namespace vx::tools
