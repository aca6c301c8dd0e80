#pragma once

#include "gamestate/statebase/CrcProtectedFile.h"
#include "gamestate/statebase/LoadResult.h"
#include "gamestate/statebase/SavableGameState.h"
#include "gamestate/statebase/SavableSlot.h"
#include "gamestate/statebase/SavableValue.h"

#include "vx/misc/Crc32.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gamestate
{

// The top-level node of a save file: the state T as "base_state" and the CRC-32 "crc" of the styled text
// of {"base_state": ...}. The checksum covers the program's own text of the values, not the file's bytes,
// so a re-indented file with reordered members still loads while any changed value is found.
template <typename T> class CCrcProtectedState final : public CSavableGameState
{
public:
    explicit CCrcProtectedState(const vx::IdString& stateId) : CSavableGameState(nullptr, stateId) {}

    using CSavableGameState::Load;
    using CSavableGameState::Save;

    T& GetBaseState() { return *m_BaseState; }
    const T& GetBaseState() const { return *m_BaseState; }
    int32_t GetCrc() const { return m_Crc.Get(); }

    uint32_t ComputeCrc() const { return Checksum(crcfile::ChecksumText(*m_BaseState)); }

    // Signs the base state and answers the file's text.
    std::string SignedText()
    {
        const std::string checksumText = crcfile::ChecksumText(*m_BaseState);
        m_Crc = static_cast<int32_t>(Checksum(checksumText));
        return crcfile::FileText(GetId(), checksumText, m_Crc.Get());
    }

    // Signs the base state and writes the file atomically; false keeps the old file.
    bool Save(const vx::CPathString& path) { return crcfile::WriteFile(path, SignedText()); }

    // The file is read into a scratch state. Only a state whose checksum matches becomes the base state,
    // taken over whole (references to the old one do not survive); otherwise the base state stays as it
    // was.
    ELoadResult Load(const vx::CPathString& path)
    {
        Json::Value member;
        if (const ELoadResult read = crcfile::ReadStateMember(path, GetId(), member); read != LoadOk)
            return read;
        CCrcProtectedState scratch(GetId());
        scratch.CSavableGameState::Load(member);
        if (scratch.ComputeCrc() != static_cast<uint32_t>(scratch.GetCrc()))
            return LoadInvalid;
        m_BaseState.swap(scratch.m_BaseState);
        m_Crc = scratch.GetCrc();
        return LoadOk;
    }

private:
    static uint32_t Checksum(const std::string& text) { return vx::misc::Crc32(text.data(), text.size()); }

    std::unique_ptr<T> m_BaseState = std::make_unique<T>(nullptr, crcfile::BaseStateId);
    CSavableSlot<T> m_BaseSlot{this, crcfile::BaseStateId, m_BaseState};
    CSavable<int32_t> m_Crc{this, "crc"};
};

} // namespace gamestate
