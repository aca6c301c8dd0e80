/*
 * Reads a link from an XML file and opens it on request. The constructor stores the link
 * unchecked; OpenMoreGames converts it to UTF-8 and checks it at each call.
 */
#include "Misc/Links.h"

#include "platform/shell/OpenUrl.h"

#include "vx/core/Settings.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr const char* s_Category = "game";

bool IsWebAddress(std::string_view url)
{
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    return web && std::none_of(url.begin(), url.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

} // namespace

CLinks& CLinks::Instance()
{
    static CLinks* s_Links = new CLinks(vx::CPathString(u"link.xml"));
    return *s_Links;
}

CLinks::CLinks(const vx::CPathString& path)
{
    vx::core::CSettings settings;
    vx::fs::LoadSettingsXml(settings, path);
    // Without a first element the link stays empty, and OpenMoreGames then has nothing to open.
    if (const vx::core::CSettingsGroup* links = settings.FirstChild())
        links->ReadWString(vx::IdString("more_games_link"), m_MoreGamesLink);
}

void CLinks::OpenMoreGames() const
{
    if (m_MoreGamesLink.empty())
        return;
    const std::string url = vx::misc::WideToUtf8(m_MoreGamesLink);
    if (!IsWebAddress(url))
    {
        // Unlike the message below, this one leaves out the address, which may hold control
        // characters here.
        VX_LOG(s_Category, vx::misc::LogWarning,
               "more_games_link is not an http or https address: not opened");
        return;
    }
    if (!vx::platform::OpenUrl(url.c_str()))
        VX_LOG(s_Category, vx::misc::LogWarning, "more_games_link %s could not be opened", url.c_str());
}

} // namespace game
