#pragma once

#include "gamestate/statebase/CrcProtectedState.h"

#include "support/GoldenText.h"
#include "support/LogCapture.h"
#include "support/PrivateDataHome.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game::test
{

// One save file of a state class in a folder of its own.
class StateFileFixture : public ::testing::Test
{
protected:
    StateFileFixture() { vx::test::UsePrivateDataHome(); }

    vx::CPathString File() const { return vx::CPathString(m_File.u16string()); }

    // Saves the state, reads the file back into a fresh state and saves that again: the text must not
    // change. Answers the text.
    template <typename T> std::string SaveAndResave(gamestate::CCrcProtectedState<T>& saved)
    {
        EXPECT_TRUE(saved.Save(File()));
        const std::string text = vx::test::ReadTextFile(m_File);
        gamestate::CCrcProtectedState<T> loaded(saved.GetId());
        EXPECT_EQ(loaded.Load(File()), gamestate::LoadOk);
        EXPECT_TRUE(loaded.Save(File()));
        EXPECT_EQ(vx::test::ReadTextFile(m_File), text);
        return text;
    }

    vx::test::CTempDir m_Dir;
    std::filesystem::path m_File = m_Dir.Path() / "state.json";
    vx::test::CLogCapture m_Log;
};

} // namespace game::test
