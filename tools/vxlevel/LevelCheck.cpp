/*
 * Checks one level for mistakes in its XML files, some of which would still compile.
 * CLevelCheck::Check compiles the level and its scripts, loads every scene the level names, and
 * only then checks scene by scene: guids, flags, objects and masks, script blocks and their
 * commands. Add records what is found in m_Issues under the current m_File, and Report turns that
 * into text. m_File and m_CheckedScene say which scene is being looked at, so they must be set
 * before a check method runs. Check appends to its lists without clearing them, so one object
 * serves one level.
 */
#include "LevelCheck.h"

#include "qe/GuidToId.h"
#include "qe/QuestNames.h"
#include "qe/dump/LevelDumpWalk.h"
#include "qe/dump/LevelXmlNames.h"
#include "qe/dump/ScriptCompiler.h"
#include "qe/dump/ScriptDumpWalk.h"
#include "qe/dump/ScriptXmlNames.h"
#include "qe/scripts/CommandNumbers.h"
#include "qe/scripts/CommandRegistry.h"
#include "qe/scripts/ObjectPath.h"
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
using Kind = qe::scripts::ParameterKind;

constexpr size_t GuidCharacters = 11; // the twelfth and later characters change no guid
constexpr uint16_t NotDrawn = 2 | 4;  // hidden or inactive

// Splits at white space and does not test that the pieces are numbers: "1 x 02" gives three
// strings. They stay text because the leading zero that HasLeadingZero looks for would be lost in
// a conversion. Empty text gives an empty list.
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
    // A digit must follow the zero, so "-07" and "010" count, but "0", "0.5" and "0x10" do not.
    // The cast matters because isdigit is undefined for a negative char.
    return number.size() > 1 && number[0] == '0' && std::isdigit(static_cast<unsigned char>(number[1]));
}

bool IsGuidCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+';
}

constexpr char CloseEvent[] = "close";

bool IsBlock(const CSettingsGroup& element)
{
    // Goes through the compiler's own block kinds instead of a list of names, so a kind added
    // there is recognised here too.
    for (uint32_t k = 0; k < qe::layout::script::BlockKindCount; ++k)
        if (element.Name().Equals(qe::xml::BlockElement(qe::layout::script::BlockKind(k))))
            return true;
    return false;
}

bool IsNamedAnyOf(const CSettingsGroup& element, std::initializer_list<const IdString*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const IdString* name) { return element.Name().Equals(*name); });
}

// CheckBlock takes the children of such an element as references to blocks by guid. An element
// that is missing from this list has its references left unchecked.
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

// The pointers do not own the elements: they hold for as long as the document that contains them.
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
    // Goes down through nested groups, so a block's "object" may name an object at any depth. That
    // is wider than FindObject, which looks at one level, as command parameters need.
    for (const CSettingsGroup::Ptr& object : list.Children())
    {
        ids.push_back(object->GetAttribute(qe::xml::Id));
        if (object->Name().Equals(qe::xml::Group))
            CollectObjectIds(*object, ids);
    }
}

// The object of the list (an "objects" element or a group) with the id; null without one.
const CSettingsGroup* FindObject(const CSettingsGroup* list, std::string_view id)
{
    // A null list is accepted so that callers can pass the result of FindChild straight on; it
    // gives null, as for an id that is not there. Only direct children are looked at, and the
    // first one with the id wins.
    if (list)
        for (const CSettingsGroup::Ptr& object : list->Children())
            if (object->GetAttribute(qe::xml::Id) == id)
                return object.get();
    return nullptr;
}

bool IsCommandsGroup(const CSettingsGroup& command)
{
    return IsNamedAnyOf(command, {&qe::xml::Parallel, &qe::xml::Sequence});
}

// "1 parameter", "1 or 2 parameters".
std::string CountsText(const qe::scripts::CCommandParameters& parameters)
{
    std::string text;
    const size_t forms = parameters.GetFormCount();
    // Joins the parameter counts with commas and puts "or" before the last: forms of 1, 2 and 4
    // parameters give "1, 2 or 4 parameters". The singular is used only when there is a single
    // form with one parameter.
    for (size_t i = 0; i < forms; ++i)
    {
        if (i > 0)
            text += i + 1 == forms ? " or " : ", ";
        text += std::to_string(parameters.GetForm(i).size());
    }
    const bool one = forms == 1 && parameters.GetForm(0).size() == 1;
    return text + (one ? " parameter" : " parameters");
}

// Whether the value reads as the kind; texts and names always do.
bool ReadsAs(Kind kind, std::string_view value)
{
    switch (kind)
    {
    case Kind::Number:
        return qe::scripts::IsNumber(value);
    case Kind::Integer:
        return qe::scripts::IsInteger(value);
    // Paths, object ids and scenes pass here whatever they hold, because whether they name
    // something is for FindMissing to find out.
    default:
        return true;
    }
}

std::string KindName(Kind kind)
{
    // Without a default branch a compiler can warn when a new kind is not handled. Text leaves the
    // switch and shares the return at the end.
    switch (kind)
    {
    case Kind::Number:
        return "number";
    case Kind::Integer:
        return "integer";
    case Kind::Path:
        return "path";
    case Kind::ObjectId:
        return "object id";
    case Kind::Scene:
        return "scene";
    case Kind::Text:
        break;
    }
    return "text";
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

std::string NoScene(std::string_view id)
{
    return "the level has no scene " + Quoted(id);
}

// Two parameters that fit the command's form only the other way round.
std::string SwappedText(const std::string& command, Kind first,
                        const std::vector<qe::CScriptCompiler::Parameter>& parameters)
{
    // Needs exactly two parameters, in the order in which they are stored.
    const auto& [firstKey, firstValue] = parameters[0];
    const auto& [secondKey, secondValue] = parameters[1];
    const std::string order = Quoted(firstKey) + " (" + Quoted(firstValue) + ") comes first and " +
                              Quoted(secondKey) + " (" + Quoted(secondValue) + ") second";
    // The prefixes make the sorted order the reading order. With the keys "id" and "speed" stored
    // in that order but read the other way round, the advice is 'a_speed' and 'b_id', which puts
    // speed first.
    const std::string names = "'a_" + std::string(secondKey) + "' and 'b_" + std::string(firstKey) + "'";
    return command + " reads its " + KindName(first) + " first, but " + order +
           ": attributes are stored sorted by name, then child elements in order; name them in reading "
           "order, as " +
           names + ", or give them as child elements in that order";
}

bool IsDrawn(const CSettingsGroup& element)
{
    int32_t flags = 0;
    element.ReadInt(qe::xml::ObjectFlags, flags);
    // Either bit is enough: flags of 5 leave 4 after the mask and are not drawn, while flags of 1
    // leave 0 and are drawn.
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
    // One line for each issue, in the order of recording: the compilers' issues come first, then
    // those of the scenes, then the placeholder warnings. Without issues the text is empty.
    std::string report;
    for (const SCheckIssue& issue : m_Issues)
        report += issue.where.file + ": " + issue.where.element + ": " + (issue.error ? "error: " : "warning: ") +
                  issue.where.text + "\n";
    return report;
}

void CLevelCheck::Add(bool error, const CSettingsGroup& element, const std::string& text)
{
    // The file comes from m_File, not from the element, so whoever moves on to another document
    // has to update m_File first. Issues from the compilers do not pass through here, as they
    // carry their own place.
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
    // Both compilers report through this one function, and whatever they report counts as an
    // error. It captures this object, so the compilers must not outlive it; they are local to this
    // call.
    const qe::LevelIssueReport report = [this](const qe::SLevelIssue& issue) { m_Issues.push_back({true, issue}); };
    qe::CLevelCompiler compiler(m_Providers, report);
    std::vector<uint8_t> section;
    // The walk reads back the bytes just written, as a test of the compiler's output. It runs only
    // after a successful compile, since otherwise there is no complete section to walk.
    if (compiler.Compile(document, levelPath, section) &&
        !qe::WalkLevelDump(misc::CByteView(section.data(), section.size()), false))
        Add(true, level, "the compiled level does not pass the level walk");
    const CPathString folder = qe::CLevelCompiler::FolderOf(levelPath);
    // Runs even when the level did not compile, so one call shows the issues of both.
    qe::CScriptCompiler scripts(m_Providers, report);
    std::vector<uint8_t> scriptSection;
    if (scripts.Compile(document, folder, scriptSection) &&
        !qe::WalkScriptDump(misc::CByteView(scriptSection.data(), scriptSection.size())))
        Add(true, level, "the compiled scripts do not pass the script walk");

    // Commands name objects of other scenes: every scene is read before any is checked.
    for (const CSettingsGroup* naming : qe::CLevelCompiler::SceneElements(level))
    {
        // The reference is used only until the next scene is added, because growing the list may
        // move its entries. For the same reason m_CheckedScene is pointed into the list only once
        // it is complete.
        SSceneSource& source = m_Scenes.emplace_back();
        source.id = naming->GetAttribute(qe::xml::Id);
        const CPathString scenePath = qe::CLevelCompiler::SceneFilePath(folder, source.id);
        source.file = qe::PathText(scenePath);
        // The document lives on the heap, so source.scene, which points into it, stays valid when
        // the entry itself is moved.
        source.document = std::make_unique<core::CSettings>();
        if (fs::LoadSettingsXml(*source.document, scenePath, m_Providers)) // else the compiler refused it
            source.scene =
                source.document->FindChildByAttribute(qe::xml::Scene, qe::xml::Id, source.id, false);
    }
    for (const SSceneSource& source : m_Scenes)
    {
        // The entry stays in m_Scenes all the same: FindScene still finds its id, so commands that
        // name this scene are not reported as naming a scene the level lacks.
        if (!source.scene)
            continue;
        m_File = source.file;
        m_CheckedScene = &source;
        CheckScene(*source.scene);
    }
    // The placeholder warnings concern the level as a whole and are reported under its own file,
    // not under that of the last scene. The hosts were gathered by CheckScene in the order of the
    // level's scene elements, which makes the front one the first; a scene that could not be read
    // is not among them.
    m_File = levelFile;
    m_CheckedScene = nullptr;
    if (m_PlaceholderHosts.empty())
        Add(false, level, "no scene sets flag bit 0 to host the placeholders: the first scene will");
    else if (m_PlaceholderHosts.size() > 1)
        Add(false, level, std::to_string(m_PlaceholderHosts.size()) +
                              " scenes set flag bit 0: only the first, '" + m_PlaceholderHosts.front() +
                              "', hosts the placeholders");
}

void CLevelCheck::CheckScene(const CSettingsGroup& scene)
{
    // The list is a member because scene guids must differ across the whole level, while
    // CheckScripts uses a new list for the blocks of each scene.
    CheckGuid(scene, "scene", m_SceneGuids);
    int32_t flags = 0;
    // Only bit 0 is looked at: flags of 5 make the scene a host, flags of 4 do not.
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
    // Returns before the comparison, so several elements without a guid each get this warning but
    // are not called duplicates of one another. They are not added to the list either, so nothing
    // can refer to them by guid.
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
    // Compares ids, not texts, because different spellings can give one id: two guids that agree
    // in their first eleven characters collide. This is an error, where the findings above are
    // warnings. The duplicate is not added, so a third one is again reported against the first.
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
    // Three levels are looked at: what stands under "scripts", the members of its columns, and the
    // members of those. The first two are collected for checking; a block on the third gets a
    // warning and nothing else, since checking its contents would say nothing about what runs.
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
    // The guids of all blocks are gathered before any block is checked, because a block may refer
    // to one that stands later in the file.
    std::vector<std::pair<uint64_t, std::string>> guids;
    for (const CSettingsGroup* block : blocks)
        CheckGuid(*block, "block", guids);
    std::vector<uint64_t> known;
    for (const auto& [guid, id] : guids)
        known.push_back(guid);
    // Stays empty when the scene has no objects element, and then each block that names an object
    // is reported.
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
    // An empty attribute is no finding: a block need not belong to an object.
    if (!object.empty() && std::find(objects.begin(), objects.end(), object) == objects.end())
        Add(true, block, "object '" + object + "' names no object of the scene");
    if (block.Name().Equals(qe::xml::SceneEventBlock))
    {
        const std::string& event = block.GetAttribute(qe::xml::Event);
        if (event != qe::xml::OpenEvent && event != CloseEvent)
            Add(false, block, "event '" + event + "' is neither 'open' nor 'close': the block runs on close");
    }
    // Looks each item up by id, so a reference counts as found even when its text differs from the
    // block's guid only from the twelfth character on. The blocks are those of the current scene,
    // so a guid from another scene is an error.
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
        else if (IsCommandsContainer(*child))
        {
            if (child->Children().size() > 1)
                Add(false, *child,
                    std::to_string(child->Children().size()) + " commands: only the first, '" +
                        std::string(child->FirstChild()->Name().Text()) +
                        "', compiles (a sequence or parallel holds more)");
            // Checks just the first child, the one that compiles; the others have been named in
            // the warning above. An empty container has no first child and is passed over.
            if (const CSettingsGroup* command = child->FirstChild())
                CheckCommand(*command);
        }
    }
}

void CLevelCheck::CheckCommand(const CSettingsGroup& command)
{
    // A sequence or parallel is no command itself, so it is not looked up in the registry. Its
    // children are checked in turn, to any depth of nesting.
    if (IsCommandsGroup(command))
    {
        for (const CSettingsGroup::Ptr& child : command.Children())
            CheckCommand(*child);
        return;
    }
    const std::string name(command.Name().Text());
    const qe::scripts::CCommandRegistry::SCommand* known = qe::scripts::GetCommandRegistry().Find(name);
    if (!known)
    {
        Add(true, command, "'" + name + "' is no registered command: it runs nothing");
        return;
    }
    const std::vector<qe::CScriptCompiler::Parameter> parameters =
        qe::CScriptCompiler::CommandParameters(command);
    const uint32_t count = static_cast<uint32_t>(parameters.size());
    // Must come before FormOf, which is asked for the form with this count, and before
    // CheckParameters, which indexes the parameters by the positions of the form. A wrong count is
    // a warning, an unknown command an error.
    if (!known->parameters.Reads(count))
    {
        Add(false, command,
            name + " reads " + CountsText(known->parameters) + ", not " + std::to_string(count) +
                ": it does nothing");
        return;
    }
    CheckParameters(command, known->parameters.FormOf(count), parameters);
}

void CLevelCheck::CheckParameters(const CSettingsGroup& command, std::span<const Kind> form,
                                  const std::vector<qe::CScriptCompiler::Parameter>& parameters)
{
    const std::string name(command.Name().Text());
    for (size_t i = 0; i < form.size(); ++i)
    {
        const auto& [key, value] = parameters[i];
        if (!ReadsAs(form[i], value))
        {
            // Tried only for two parameters. For a form of a number and then a text, the values
            // 'box' and '5' fail at the first position but fit when exchanged, so a single message
            // explains the order and the return keeps further messages for the same mistake away.
            const bool swapped = form.size() == 2 && ReadsAs(form[0], parameters[1].second) &&
                                 ReadsAs(form[1], parameters[0].second);
            if (swapped)
            {
                Add(false, command, SwappedText(name, form[0], parameters));
                return;
            }
            Add(false, command,
                "parameter " + Quoted(key) + ": " + Quoted(value) + " is no " + KindName(form[i]) +
                    ", which " + name + " reads there");
            continue;
        }
        // Reached only by a value that reads as its kind. A reference that leads nowhere is an
        // error, while a value of the wrong kind is a warning.
        const std::string missing = FindMissing(form[i], value);
        if (!missing.empty())
            Add(true, command,
                name + " " + KindName(form[i]) + " " + Quoted(value) + " names nothing: " + missing);
    }
}

const CLevelCheck::SSceneSource* CLevelCheck::FindScene(std::string_view id) const
{
    // Searches all scenes of the level, also those whose file could not be read, so the caller
    // must test the scene pointer of the result before using it.
    const auto found = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                                    [id](const SSceneSource& scene) { return scene.id == id; });
    return found != m_Scenes.end() ? &*found : nullptr;
}

std::string CLevelCheck::FindMissing(Kind kind, std::string_view value) const
{
    const auto objectsOf = [](const SSceneSource& source)
    { return source.scene->FindChild(qe::xml::Objects, false); };
    const auto noObject = [](const SSceneSource& source, std::string_view id)
    { return "scene " + Quoted(source.id) + " has no top-level object " + Quoted(id); };
    // Returns the reason as text, or an empty string when the target exists or the kind refers to
    // nothing, as with numbers and plain text. It must run while a scene is being checked, because
    // an object id, and a path without a scene, are looked up in m_CheckedScene.
    switch (kind)
    {
    case Kind::Scene:
        return FindScene(value) ? std::string() : NoScene(value);
    case Kind::ObjectId:
        return FindObject(objectsOf(*m_CheckedScene), value) ? std::string()
                                                             : noObject(*m_CheckedScene, value);
    case Kind::Path:
        break;
    default:
        return {};
    }
    const qe::scripts::SObjectPath path = qe::scripts::SplitObjectPath(value);
    const SSceneSource* const scene = path.scene ? FindScene(*path.scene) : m_CheckedScene;
    // Reading path.scene is allowed here: m_CheckedScene is set during the check of a scene, so a
    // null result can come only from a path that named one.
    if (!scene)
        return NoScene(*path.scene);
    if (!scene->scene)
        return {}; // its file was refused: what it holds is unknown
    const CSettingsGroup* const object = FindObject(objectsOf(*scene), path.object);
    if (!path.child)
        return object ? std::string() : noObject(*scene, path.object);
    // A child is looked for in a top-level group and among its direct children, so an object of
    // another class in that place is reported as a missing group.
    if (!object || !object->Name().Equals(qe::xml::Group))
        return "scene " + Quoted(scene->id) + " has no top-level group " + Quoted(path.object);
    return FindObject(object, *path.child)
               ? std::string()
               : "group " + Quoted(path.object) + " has no child " + Quoted(*path.child);
}

void CLevelCheck::CheckObjects(const CSettingsGroup& list)
{
    // Called once for each list, so the masks of a group are matched among its own children: a
    // mask_end in a group is not closed by a mask_begin outside it.
    CheckMaskOrder(list);
    for (const CSettingsGroup::Ptr& object : list.Children())
    {
        // Asks whether the attribute is present, because an object without a colour is no finding
        // while one with an empty colour is.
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
    // Works as a stack: each drawn mask_end is pushed and each drawn mask_begin takes off the
    // latest. For end, begin, begin the second begin finds the stack empty and is reported; for
    // end, end, begin the first end is left over and is reported after the loop.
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
    // Only the form with '#' holds a list of numbers; other values are left alone.
    if (color[0] != '#')
        return;
    // The '#' is cut off first, since it would stick to the first number. "#255 0 0 0 9" gives
    // five numbers and a warning; fewer than four give none here.
    const std::vector<std::string> numbers = Numbers(std::string_view(color).substr(1));
    if (numbers.size() > 4)
        Add(false, element, "attribute 'color': '" + color + "' holds more than four numbers: the rest is ignored");
    CheckLeadingZeros(element, qe::xml::Color, "#");
}

void CLevelCheck::CheckLeadingZeros(const CSettingsGroup& element, const IdString& key, const char* prefix)
{
    std::string_view text = element.GetAttribute(key);
    // An empty prefix matches and removes nothing, which is how "size" and "work_area" are passed.
    // For a colour the '#' must go, or a zero right behind it would be missed: in "#010 0 0 0" the
    // first number is 010, which reads as 8.
    if (text.starts_with(prefix))
        text.remove_prefix(std::char_traits<char>::length(prefix));
    for (const std::string& number : Numbers(text))
    {
        if (HasLeadingZero(number))
        {
            Add(false, element, "attribute '" + std::string(key.Text()) + "': '" + number +
                                    "' has a leading zero and reads as octal");
            // One warning for each attribute is enough, so the first such number ends the search.
            return;
        }
    }
}

} // namespace vx::tools::level
