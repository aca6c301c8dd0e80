#pragma once

#include "Awards/Awards.h"

#include "support/FactoryTestSupport.h"

#include "vx/core/Settings.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace game::test
{

// Targets and prizes of award1..award15 for an inline resource "awards"; an empty target text gives
// value="".
struct SAwardSpec
{
    std::string m_Target = "100";
    int32_t m_Prize = 1;
};
using AwardSpecs = std::array<SAwardSpec, 15>;

// The resource's text: award<n> with image "award_<nn>", picture "medal_<n>", name string 100 + n and
// description string 200 + n.
inline std::string AwardsXml(const AwardSpecs& specs)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<awards>\n";
    for (size_t i = 0; i < specs.size(); ++i)
    {
        const std::string n = std::to_string(i + 1);
        xml += "  <award" + n + " text=\"" + std::to_string(101 + i) + "\" congratulation_text=\"" +
               std::to_string(201 + i) + "\" image=\"award_" + (i + 1 < 10 ? "0" : "") + n +
               "\" widget=\"medal_" + n + "\" value=\"" + specs[i].m_Target + "\" prize=\"" +
               std::to_string(specs[i].m_Prize) + "\"/>\n";
    }
    return xml + "</awards>\n";
}

inline std::unique_ptr<vx::core::CSettings> ParseAwards(const std::string& xml)
{
    auto settings = std::make_unique<vx::core::CSettings>();
    const std::string text = xml.rfind("<?xml", 0) == 0 ? xml : vx::test::XmlText(xml);
    settings->LoadXmlText(text.data(), text.size(), vx::CPathString(u"awards"));
    return settings;
}

// The awards' catalogue from that text while alive, so that profiles built meanwhile have those awards.
class CScopedAwardsCatalogue
{
public:
    explicit CScopedAwardsCatalogue(const std::string& xml) { CAwards::UseCatalogue(ParseAwards(xml)); }
    ~CScopedAwardsCatalogue() { CAwards::UseCatalogue(nullptr); }
    CScopedAwardsCatalogue(const CScopedAwardsCatalogue&) = delete;
    CScopedAwardsCatalogue& operator=(const CScopedAwardsCatalogue&) = delete;
};

} // namespace game::test
