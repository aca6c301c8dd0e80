#pragma once

namespace gamestate
{

// What loading a save file found.
enum ELoadResult : int
{
    LoadOk = 0,      // loaded, and the checksum matches
    LoadNoFile = 1,  // nothing at the path
    LoadInvalid = 2, // unreadable, not JSON, without the state's member, or a checksum that does not match
};

} // namespace gamestate
