#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// The game on SDL's dummy video driver, with private data, runtime and temporary folders, as child processes:
// no other game on the machine holds its single-instance lock or sees its files.
class GameSession : public ::testing::Test
{
protected:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override;
    void TearDown() override;

    // Starts the game with these variables set too; its stderr goes to the file when one is named.
    pid_t Start(const Environment& environment = {}, const std::filesystem::path& stderrFile = {}) const;
    static int Wait(pid_t child);
    // The game's "log.vxlog" in the data folder; empty when there is none.
    std::string Log() const;
    // The running instance listens for hand-overs once it has claimed the product.
    bool WaitForClaim() const;

    vx::test::CTempDir m_Data;
    vx::test::CTempDir m_Runtime;
    vx::test::CTempDir m_Temp;
    pid_t m_First = -1; // killed at the end when it still runs
};
