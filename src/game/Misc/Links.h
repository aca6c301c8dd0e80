#pragma once

#include "vx/misc/PathString.h"

#include <string>

namespace game
{

// The game's outside links from "link.xml": the attributes of its first element. Only "more_games_link"
// has a use; a missing file or attribute leaves the link empty.
class CLinks
{
public:
    // The links of "link.xml" in the working folder, read on first use.
    static CLinks& Instance();

    explicit CLinks(const vx::CPathString& path);
    CLinks(const CLinks&) = delete;
    CLinks& operator=(const CLinks&) = delete;

    // Opens the more-games link with the desktop's handler. Only an "http://" or "https://" address free of
    // control characters is opened; another one is logged and ignored, an empty one does nothing.
    void OpenMoreGames() const;

    const std::u16string& GetMoreGamesLink() const { return m_MoreGamesLink; }

private:
    std::u16string m_MoreGamesLink;
};

} // namespace game
