/*
 * Parses JSON text into a value and turns both ways the reader can fail, an error result and an
 * exception, into a log message and false.
 */
#include "gamestate/statebase/marshal/FromData.h"

#include "vx/misc/Log.h"

#include <json/reader.h>

namespace gamestate::marshal
{
namespace
{

void LogFailure(const std::string& messages)
{
    vx::misc::CLog::Instance().Message("gamestate", vx::misc::LogError, "marshal::FromData %s",
                                       messages.c_str());
}

} // namespace

bool FromData(Json::Value& out, const char* begin, const char* end)
{
    // Strict mode refuses comments and accepts only an object or array as the root.
    Json::Reader reader(Json::Features::strictMode());
    try
    {
        if (reader.parse(begin, end, out, false))
            return true;
        LogFailure(reader.getFormattedErrorMessages());
    }
    catch (const Json::Exception& error)
    {
        // Nesting beyond the reader's stack limit throws.
        LogFailure(error.what());
    }
    return false;
}

} // namespace gamestate::marshal
