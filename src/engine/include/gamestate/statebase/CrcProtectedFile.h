#pragma once

#include "gamestate/statebase/LoadResult.h"
#include "gamestate/statebase/Savable.h"

#include "vx/misc/PathString.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <json/value.h>
#include <string>

// The file side of checksum-protected states, shared by every state class.
namespace gamestate::crcfile
{

// The member that holds the saved state in the checksummed object and in the file.
constexpr const char* BaseStateId = "base_state";

// The styled text of {"base_state": <the state>}, whose CRC-32 signs the state.
std::string ChecksumText(const ISavable& baseState);

// The file's text {"<stateId>": {"base_state": ..., "crc": crc}}: the checksum text one level deeper,
// with the checksum beside the state.
std::string FileText(const vx::IdString& stateId, const std::string& checksumText, int32_t crc);

// Writes the text atomically; a failure keeps the old file and reports the assertion "0".
bool WriteFile(const vx::CPathString& path, const std::string& text);

// Reads the file and hands out its member named stateId: LoadOk, or LoadNoFile / LoadInvalid with the
// file's faults reported.
ELoadResult ReadStateMember(const vx::CPathString& path, const vx::IdString& stateId, Json::Value& member);

} // namespace gamestate::crcfile
