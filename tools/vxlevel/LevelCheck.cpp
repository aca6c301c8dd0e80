#include "LevelCheck.h"

#include "qe/GuidToId.h"
#include "qe/QuestNames.h"
#include "qe/dump/LevelDumpWalk.h"
#include "qe/dump/LevelXmlNames.h"
#include "vx/fs/SettingsXml.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vx::tools::level
{

namespace
{

using core::CSettingsGroup;

constexpr size_t GuidCharacters = 11; // the twelfth and later characters change no guid
constexpr uint16_t NotDrawn = 2 | 4;  // hidden or inactive

std::vector<std::string> Numbers(std::string_view text)
{
    std::vector<std::string> numbers;
    std::istringstream in{std::string(text)};
    for (std::string number; in >> number;)
        numbers.push_back(number);
    return numbers;
}

// "%i" reads a number with a leading zero as octal.
bool HasLeadingZero(std::string_view number)
{
    if (!number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix(1);
    return number.size() > 1 && number[0] == '0' && std::isdigit(static_cast<unsigned char>(number[1]));
}

bool IsGuidCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+';
}

bool IsDrawn(const CSettingsGroup& element)
{
    int32_t flags = 0;
    element.ReadInt(qe::xml::ObjectFlags, flags);
    return (flags & NotDrawn) == 0;
}

} // namespace

size_t CLevelCheck::CountErrors() const
{
    return static_cast<size_t>(
        std::count_if(m_Issues.begin(), m_Issues.end(), [](const SCheckIssue& issue) { return issue.error; }));
}

std::string CLevelCheck::Report() const
{
    std::string report;
    for (const SCheckIssue& issue : m_Issues)
        report += issue.where.file + ": " + issue.where.element + ": " + (issue.error ? "error: " : "warning: ") +
                  issue.where.text + "\n";
    return report;
}

void CLevelCheck::Add(bool error, const CSettingsGroup& element, const std::string& text)
{
    m_Issues.push_back({error, {m_File, qe::DescribeElement(element), text}});
}

void CLevelCheck::Check(const CPathString& levelPath)
{
    const std::string levelFile = qe::PathText(levelPath);
    m_File = levelFile;
    core::CSettings document;
    if (!fs::LoadSettingsXml(document, levelPath, m_Providers))
    {
        Add(true, document, "the file can not be read or parsed");
        return;
    }
    const CSettingsGroup& level = qe::CLevelCompiler::LevelElement(document);
    qe::CLevelCompiler compiler(m_Providers, [this](const qe::SLevelIssue& issue) { m_Issues.push_back({true, issue}); });
    std::vector<uint8_t> section;
    if (compiler.Compile(document, levelPath, section) &&
        !qe::WalkLevelDump(misc::CByteView(section.data(), section.size()), false))
        Add(true, level, "the compiled level does not pass the level walk");

    const CPathString folder = qe::CLevelCompiler::FolderOf(levelPath);
    for (const CSettingsGroup* naming : qe::CLevelCompiler::SceneElements(level))
    {
        const std::string& id = naming->GetAttribute(qe::xml::Id);
        const CPathString scenePath = qe::CLevelCompiler::SceneFilePath(folder, id);
        core::CSettings sceneFile;
        if (!fs::LoadSettingsXml(sceneFile, scenePath, m_Providers))
            continue; // the compiler refused it
        if (const CSettingsGroup* scene = sceneFile.FindChildByAttribute(qe::xml::Scene, qe::xml::Id, id, false))
        {
            m_File = qe::PathText(scenePath);
            CheckScene(*scene);
            m_File = levelFile;
        }
    }
    if (m_PlaceholderHosts.empty())
        Add(false, level, "no scene sets flag bit 0 to host the placeholders: the first scene will");
    else if (m_PlaceholderHosts.size() > 1)
        Add(false, level, std::to_string(m_PlaceholderHosts.size()) +
                              " scenes set flag bit 0: only the first, '" + m_PlaceholderHosts.front() +
                              "', hosts the placeholders");
}

void CLevelCheck::CheckScene(const CSettingsGroup& scene)
{
    CheckGuid(scene);
    int32_t flags = 0;
    if (scene.ReadInt(qe::xml::Flags, flags) && (flags & 1) != 0)
        m_PlaceholderHosts.push_back(scene.GetAttribute(qe::xml::Id));
    CheckLeadingZeros(scene, qe::xml::Size, "");
    CheckLeadingZeros(scene, qe::xml::WorkArea, "");
    if (const CSettingsGroup* objects = scene.FindChild(qe::xml::Objects, false))
        CheckObjects(*objects);
}

void CLevelCheck::CheckGuid(const CSettingsGroup& scene)
{
    const std::string& guid = scene.GetAttribute(qe::xml::Guid);
    if (guid.empty())
    {
        Add(false, scene, "the scene has no guid: its id is 0");
        return;
    }
    if (guid.size() > GuidCharacters)
        Add(false, scene, "guid '" + guid + "' has " + std::to_string(guid.size()) +
                              " characters: from the twelfth on they change nothing");
    if (!std::all_of(guid.begin(), guid.end(), IsGuidCharacter))
        Add(false, scene, "guid '" + guid + "' holds characters other than 0-9, A-Z, a-z and '+': they count as 0");
    const uint64_t id = qe::GuidToId(guid);
    const auto same = std::find_if(m_SceneGuids.begin(), m_SceneGuids.end(),
                                   [id](const auto& known) { return known.first == id; });
    if (same != m_SceneGuids.end())
        Add(true, scene, "guid '" + guid + "' is the guid of scene '" + same->second + "' too");
    else
        m_SceneGuids.emplace_back(id, scene.GetAttribute(qe::xml::Id));
}

void CLevelCheck::CheckObjects(const CSettingsGroup& list)
{
    CheckMaskOrder(list);
    for (const CSettingsGroup::Ptr& object : list.Children())
    {
        if (object->FindAttribute(qe::xml::Color))
            CheckColor(*object);
        if (object->Name().Equals(qe::xml::Group))
            CheckObjects(*object);
    }
}

void CLevelCheck::CheckMaskOrder(const CSettingsGroup& list)
{
    // Drawing runs back to front, so a run reads "mask_end", its objects, then "mask_begin" in the file.
    std::vector<const CSettingsGroup*> openEnds;
    for (const CSettingsGroup::Ptr& object : list.Children())
    {
        const std::string& className = object->GetAttribute(qe::xml::Class);
        const bool begin = className == qe::MaskBeginClass, end = className == qe::MaskEndClass;
        if (!begin && !end)
            continue;
        if (!IsDrawn(*object))
            continue; // never drawn: it opens or closes nothing
        if (end)
            openEnds.push_back(object.get());
        else if (openEnds.empty())
            Add(true, *object, "mask_begin has no drawn mask_end before it in the file: its run never closes");
        else
            openEnds.pop_back();
    }
    for (const CSettingsGroup* end : openEnds)
        Add(true, *end, "mask_end has no drawn mask_begin after it in the file: it closes no run");
}

void CLevelCheck::CheckColor(const CSettingsGroup& element)
{
    const std::string& color = element.GetAttribute(qe::xml::Color);
    if (color.empty())
    {
        Add(false, element, "attribute 'color' is empty: the object is transparent");
        return;
    }
    if (color[0] != '#')
        return;
    const std::vector<std::string> numbers = Numbers(std::string_view(color).substr(1));
    if (numbers.size() > 4)
        Add(false, element, "attribute 'color': '" + color + "' holds more than four numbers: the rest is ignored");
    CheckLeadingZeros(element, qe::xml::Color, "#");
}

void CLevelCheck::CheckLeadingZeros(const CSettingsGroup& element, const IdString& key, const char* prefix)
{
    std::string_view text = element.GetAttribute(key);
    if (text.starts_with(prefix))
        text.remove_prefix(std::char_traits<char>::length(prefix));
    for (const std::string& number : Numbers(text))
    {
        if (HasLeadingZero(number))
        {
            Add(false, element, "attribute '" + std::string(key.Text()) + "': '" + number +
                                    "' has a leading zero and reads as octal");
            return;
        }
    }
}

} // namespace vx::tools::level
