#pragma once

#include "gamestate/statebase/marshal/FromData.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace gamestate::test
{

// The JSON value of a text that must parse.
inline Json::Value Parse(const std::string& text)
{
    Json::Value value;
    const bool parsed = marshal::FromData(value, text.data(), text.data() + text.size());
    EXPECT_TRUE(parsed) << text;
    return value;
}

} // namespace gamestate::test
