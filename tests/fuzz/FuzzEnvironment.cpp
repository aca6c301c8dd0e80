#include "vx/misc/Log.h"

namespace
{

// Before any input: the log writes its lines to nowhere (errors still reach stderr), so that millions of
// inputs neither fill the temporary folder nor share one log file between parallel runs.
const bool s_QuietLog = vx::misc::CLog::Instance().Reopen(u"/dev/null");

} // namespace
