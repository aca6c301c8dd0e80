#include "LevelCheck.h"

#include "qe/GuidToId.h"
#include "qe/QuestNames.h"
#include "qe/dump/LevelDumpWalk.h"
#include "qe/dump/LevelXmlNames.h"
#include "qe/dump/ScriptCompiler.h"
#include "qe/dump/ScriptDumpWalk.h"
#include "qe/dump/ScriptXmlNames.h"
#include "vx/fs/SettingsXml.h"

#include <algorithm>
#include <initializer_list>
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

constexpr char CloseEvent[] = "close";

bool IsBlock(const CSettingsGroup& element)
{
    for (uint32_t k = 0; k < qe::layout::script::BlockKindCount; ++k)
        if (element.Name().Equals(qe::xml::BlockElement(qe::layout::script::BlockKind(k))))
            return true;
    return false;
}

bool IsNamedAnyOf(const CSettingsGroup& element, std::initializer_list<const IdString*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const IdString* name) { return element.Name().Equals(*name); });
}

bool IsInputList(const CSettingsGroup& element)
{
    return IsNamedAnyOf(element, {&qe::xml::ConditionInputs, &qe::xml::UnblockInputs, &qe::xml::BlockInputs,
                                  &qe::xml::LoopBlocks, &qe::xml::Inputs});
}

bool IsCommandsContainer(const CSettingsGroup& element)
{
    return IsNamedAnyOf(element, {&qe::xml::CorrectCommands, &qe::xml::IncorrectCommands, &qe::xml::Commands,
                                  &qe::xml::PreOpenCommands, &qe::xml::PostOpenCommands});
}

std::vector<const CSettingsGroup*> ChildrenOf(const CSettingsGroup& element)
{
    std::vector<const CSettingsGroup*> children;
    for (const CSettingsGroup::Ptr& child : element.Children())
        children.push_back(child.get());
    return children;
}

// The ids of the objects of the list and of their groups' children.
void CollectObjectIds(const CSettingsGroup& list, std::vector<std::string>& ids)
{
    for (const CSettingsGroup::Ptr& object : list.Children())
    {
        ids.push_back(object->GetAttribute(qe::xml::Id));
        if (object->Name().Equals(qe::xml::Group))
            CollectObjectIds(*object, ids);
    }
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
    const qe::LevelIssueReport report = [this](const qe::SLevelIssue& issue) { m_Issues.push_back({true, issue}); };
    qe::CLevelCompiler compiler(m_Providers, report);
    std::vector<uint8_t> section;
    if (compiler.Compile(document, levelPath, section) &&
        !qe::WalkLevelDump(misc::CByteView(section.data(), section.size()), false))
        Add(true, level, "the compiled level does not pass the level walk");
    const CPathString folder = qe::CLevelCompiler::FolderOf(levelPath);
    qe::CScriptCompiler scripts(m_Providers, report);
    std::vector<uint8_t> scriptSection;
    if (scripts.Compile(document, folder, scriptSection) &&
        !qe::WalkScriptDump(misc::CByteView(scriptSection.data(), scriptSection.size())))
        Add(true, level, "the compiled scripts do not pass the script walk");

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
    CheckGuid(scene, "scene", m_SceneGuids);
    int32_t flags = 0;
    if (scene.ReadInt(qe::xml::Flags, flags) && (flags & 1) != 0)
        m_PlaceholderHosts.push_back(scene.GetAttribute(qe::xml::Id));
    CheckLeadingZeros(scene, qe::xml::Size, "");
    CheckLeadingZeros(scene, qe::xml::WorkArea, "");
    if (const CSettingsGroup* objects = scene.FindChild(qe::xml::Objects, false))
        CheckObjects(*objects);
    CheckScripts(scene);
}

void CLevelCheck::CheckGuid(const CSettingsGroup& element, const char* kind,
                            std::vector<std::pair<uint64_t, std::string>>& guids)
{
    const std::string& guid = element.GetAttribute(qe::xml::Guid);
    if (guid.empty())
    {
        Add(false, element, std::string("the ") + kind + " has no guid: its id is 0");
        return;
    }
    if (guid.size() > GuidCharacters)
        Add(false, element, "guid '" + guid + "' has " + std::to_string(guid.size()) +
                                " characters: from the twelfth on they change nothing");
    if (!std::all_of(guid.begin(), guid.end(), IsGuidCharacter))
        Add(false, element, "guid '" + guid + "' holds characters other than 0-9, A-Z, a-z and '+': they count as 0");
    const uint64_t id = qe::GuidToId(guid);
    const auto same =
        std::find_if(guids.begin(), guids.end(), [id](const auto& known) { return known.first == id; });
    if (same != guids.end())
        Add(true, element, "guid '" + guid + "' is the guid of " + kind + " '" + same->second + "' too");
    else
        guids.emplace_back(id, element.GetAttribute(qe::xml::Id));
}

void CLevelCheck::CheckScripts(const CSettingsGroup& scene)
{
    const CSettingsGroup* scripts = scene.FindChild(qe::xml::Scripts, false);
    if (!scripts)
        return;
    // The blocks the compiler reads: under "scripts", and in the columns of what stands there.
    std::vector<const CSettingsGroup*> blocks;
    for (const CSettingsGroup::Ptr& child : scripts->Children())
    {
        if (IsBlock(*child))
            blocks.push_back(child.get());
        for (const CSettingsGroup* member : qe::CScriptCompiler::ColumnMembers(*child))
        {
            if (IsBlock(*member))
                blocks.push_back(member);
            for (const CSettingsGroup* deeper : qe::CScriptCompiler::ColumnMembers(*member))
                if (IsBlock(*deeper))
                    Add(false, *deeper, "the block lies deeper than one column: it is never compiled");
        }
    }
    std::vector<std::pair<uint64_t, std::string>> guids;
    for (const CSettingsGroup* block : blocks)
        CheckGuid(*block, "block", guids);
    std::vector<uint64_t> known;
    for (const auto& [guid, id] : guids)
        known.push_back(guid);
    std::vector<std::string> objects;
    if (const CSettingsGroup* list = scene.FindChild(qe::xml::Objects, false))
        CollectObjectIds(*list, objects);
    for (const CSettingsGroup* block : blocks)
        CheckBlock(*block, objects, known);
}

void CLevelCheck::CheckBlock(const CSettingsGroup& block, const std::vector<std::string>& objects,
                             const std::vector<uint64_t>& blocks)
{
    const std::string& object = block.GetAttribute(qe::xml::Object);
    if (!object.empty() && std::find(objects.begin(), objects.end(), object) == objects.end())
        Add(true, block, "object '" + object + "' names no object of the scene");
    if (block.Name().Equals(qe::xml::SceneEventBlock))
    {
        const std::string& event = block.GetAttribute(qe::xml::Event);
        if (event != qe::xml::OpenEvent && event != CloseEvent)
            Add(false, block, "event '" + event + "' is neither 'open' nor 'close': the block runs on close");
    }
    const auto checkGuids = [&](const std::vector<const CSettingsGroup*>& items, const char* what) {
        for (const CSettingsGroup* item : items)
        {
            const std::string& guid = item->GetAttribute(qe::xml::Guid);
            if (std::find(blocks.begin(), blocks.end(), qe::GuidToId(guid)) == blocks.end())
                Add(true, *item, std::string(what) + " guid '" + guid + "' names no block of the scene");
        }
    };
    checkGuids(qe::CScriptCompiler::ColumnMembers(block), "member");
    for (const CSettingsGroup::Ptr& child : block.Children())
    {
        if (IsInputList(*child))
            checkGuids(ChildrenOf(*child), "input");
        else if (IsCommandsContainer(*child) && child->Children().size() > 1)
            Add(false, *child, std::to_string(child->Children().size()) + " commands: only the first, '" +
                                   std::string(child->FirstChild()->Name().Text()) +
                                   "', compiles (a sequence or parallel holds more)");
    }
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
