#pragma once

#include "gamestate/statebase/Savable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace game::test
{

// The member names a state saves, sorted.
inline std::vector<std::string> SavedKeys(const gamestate::ISavable& state)
{
    Json::Value saved;
    state.Save(saved);
    return saved.getMemberNames();
}

inline std::vector<std::string> Sorted(std::vector<std::string> keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A state and the keys of its table.
struct SKeysCase
{
    const char* name;
    const gamestate::ISavable& state;
    std::vector<std::string> keys;
};

// Every state saves exactly the keys of its table.
inline void ExpectTableKeys(std::initializer_list<SKeysCase> cases)
{
    for (const SKeysCase& c : cases)
        EXPECT_EQ(SavedKeys(c.state), Sorted(c.keys)) << c.name;
}

} // namespace game::test
