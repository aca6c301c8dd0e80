#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vx::anim
{

// The largest block clip XML may compile to.
inline constexpr size_t MaxClipBlockSize = 1u << 20;

// Compiles clip XML into one flat clip description block (see ClipBlock.h) and hands out a copy of
// exactly its size. The root element is "Clip"; its objects list their sub-records in the order path
// points, keypoints, sound points, named keypoints. False, with no block, for XML that is not
// well-formed or that the block cannot hold (nesting, order, sizes, counts): `fault` then names the
// fault, its element and the open object, and the fault is logged once.
bool ParseClipsXml(const char* text, size_t size, std::unique_ptr<std::byte[]>& out, std::string& fault);
bool ParseClipsXml(const char* text, size_t size, std::unique_ptr<std::byte[]>& out);

} // namespace vx::anim
