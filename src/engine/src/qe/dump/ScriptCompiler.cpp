/*
 * Turns the scripts of a level's scenes from XML into one binary image: a magic, a level record,
 * then per scene a record with its blocks grouped by kind. Each piece is staged, filled and
 * flushed to the writer; sizes, counts and offsets known only later are patched into the flushed
 * header chunk. Headers take their counts from the same lookups that the body writers use, so the
 * two must change together. A false from any step ends the whole compile, and the output is
 * assigned only on success.
 */
#include "qe/dump/ScriptCompiler.h"

#include "qe/GuidToId.h"
#include "qe/dump/LevelCompiler.h"
#include "qe/dump/LevelXmlNames.h"
#include "qe/dump/ScriptXmlNames.h"
#include "vx/core/Settings.h"
#include "vx/fs/SettingsXml.h"
#include "vx/misc/LittleEndian.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace qe
{

namespace
{

namespace L = layout;
namespace S = layout::script;
using S::BlockKind;
using vx::core::CSettingsGroup;
using Elements = std::vector<const CSettingsGroup*>;

void PutU32(uint8_t* out, uint32_t value)
{
    vx::misc::WriteLeU32(out, value);
}

uint32_t Count(size_t count)
{
    return static_cast<uint32_t>(count);
}

// The children of the element's first child of that name; none without one.
Elements ChildrenOf(const CSettingsGroup& element, const vx::IdString& name)
{
    Elements children;
    if (const CSettingsGroup* list = element.FindChild(name, false))
        for (const CSettingsGroup::Ptr& child : list->Children())
            children.push_back(child.get());
    return children;
}

// Must agree with ChildrenOf, which yields the elements the body writes: both look at the first
// child of that name and count all its children, whatever they are called. No list and an empty
// list both give 0.
uint32_t InputCount(const CSettingsGroup& element, const vx::IdString& list)
{
    const CSettingsGroup* inputs = element.FindChild(list, false);
    return inputs ? Count(inputs->Children().size()) : 0;
}

// The command of the element's first commands container of that name: its first child.
const CSettingsGroup* CommandOf(const CSettingsGroup& element, const vx::IdString& container)
{
    const CSettingsGroup* commands = element.FindChild(container, false);
    return commands ? commands->FirstChild() : nullptr;
}

uint32_t FlagIf(bool condition, uint32_t flag)
{
    return condition ? flag : 0;
}

// An empty container counts as no command. CompileContainer decides through the same CommandOf, so
// the flag is set exactly when a command is written to the body.
uint32_t HasCommandFlag(const CSettingsGroup& element, const vx::IdString& container, uint32_t flag)
{
    return FlagIf(CommandOf(element, container) != nullptr, flag);
}

uint32_t IgnoredByHintFlag(const CSettingsGroup& element, uint32_t flag)
{
    return FlagIf(element.GetAttribute(xml::IgnoredByHint) == xml::True, flag);
}

// Counts the element's direct Commands children, the same ones CompileReactions writes a record
// for, including those without a command.
uint32_t ReactionCount(const CSettingsGroup& element)
{
    return Count(element.CountChildren(xml::Commands));
}

// An image slot that no text ever filled.
void PutEmptyImage(uint8_t* out)
{
    vx::misc::WriteLeU16(out + L::ImageCapacityOffset, L::IdImageCapacity);
}

} // namespace

// Gathers the children of all Column elements, column by column in document order. Two columns of
// 2 and 3 members give a list of 5 in which the column borders are gone.
std::vector<const CSettingsGroup*> CScriptCompiler::ColumnMembers(const CSettingsGroup& element)
{
    Elements members;
    for (const CSettingsGroup::Ptr& column : element.Children())
        if (column->Name().Equals(xml::Column))
            for (const CSettingsGroup::Ptr& member : column->Children())
                members.push_back(member.get());
    return members;
}

// Attributes come first, then one parameter per child, taken from the child's first attribute;
// further attributes of the child are ignored. A child without attributes still yields an empty
// pair, so later parameters keep their positions. Two attributes and three children give 5
// parameters.
std::vector<CScriptCompiler::Parameter> CScriptCompiler::CommandParameters(const CSettingsGroup& element)
{
    std::vector<Parameter> parameters;
    for (const vx::core::SettingsAttribute& attribute : element.Attributes())
        parameters.emplace_back(attribute.key.Text(), attribute.value.Text());
    for (const CSettingsGroup::Ptr& child : element.Children())
    {
        const vx::core::CSettingsGroup::AttributeList& attributes = child->Attributes();
        parameters.push_back(attributes.empty()
                                 ? Parameter()
                                 : Parameter(attributes.front().key.Text(), attributes.front().value.Text()));
    }
    return parameters;
}

CScriptCompiler::CScriptCompiler(const vx::fs::CFileAccessProviders& providers, LevelIssueReport report)
    : CDumpCompiler(std::move(report)), m_Providers(providers)
{
}

bool CScriptCompiler::Compile(const CSettingsGroup& document, const vx::CPathString& folder,
                              std::vector<uint8_t>& out)
{
    m_File = PathText(folder);
    // A fresh writer, so that nothing from an earlier Compile is joined into this result.
    m_Writer = CDumpWriter();
    PutU32(m_Writer.Stage(L::section::ScriptMagicSize), L::ScriptMagic);
    m_Writer.FlushChunk();

    const CSettingsGroup& level = CLevelCompiler::LevelElement(document);
    // Taken after the magic, so the level's size counts its own header and its scenes but not the
    // magic.
    const uint64_t before = m_Writer.GetTotal();
    if (!WriteId(level, xml::Id, m_Writer.Stage(S::level::HeaderSize) + S::level::Id))
        return false;
    // The chunk is patched after all scenes have been flushed, so this reference has to stay valid
    // across later flushes. The other patched headers rely on the same.
    CDumpChunk& levelChunk = m_Writer.FlushChunk();

    const Elements scenes = CLevelCompiler::SceneElements(level);
    uint32_t blockCount = 0;
    for (const CSettingsGroup* scene : scenes)
        if (!CompileSceneScriptXml(folder, *scene, blockCount))
            return false;
    // Each scene leaves m_File at its own path; the folder is put back before anything is refused
    // on behalf of the level.
    m_File = PathText(folder);
    // Scene, block and command sizes are cast to 32 bits unchecked while compiling. Each lies
    // within the level's total, so this one test covers them: a total of 4294967295 still passes,
    // and one byte more discards the result.
    if (m_Writer.GetTotal() - before > std::numeric_limits<uint32_t>::max())
        return Refuse(level, "the level's scripts take more than 4 GiB");
    levelChunk.PatchU32(S::level::SceneCount, Count(scenes.size()));
    levelChunk.PatchU32(S::level::BlockCount, blockCount);
    levelChunk.PatchU32(S::level::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    out = m_Writer.Join();
    return true;
}

// Writes one scene record from the file that the level's scene element names by id. An unreadable
// file is refused, while a readable one that lacks the scene or its scripts gives a record with
// zero counts. Adds the scene's blocks to blockCount, which runs on over all scenes.
bool CScriptCompiler::CompileSceneScriptXml(const vx::CPathString& folder, const CSettingsGroup& naming,
                                            uint32_t& blockCount)
{
    const std::string& id = naming.GetAttribute(xml::Id);
    const vx::CPathString path = CLevelCompiler::SceneFilePath(folder, id);
    vx::core::CSettings settings;
    if (!vx::fs::LoadSettingsXml(settings, path, m_Providers))
        return Refuse(naming, "the scene file '" + PathText(path) + "' can not be read");
    m_File = PathText(path);
    // Without the scene, or without its scripts, the record holds no blocks.
    const CSettingsGroup* scene = settings.FindChildByAttribute(xml::Scene, xml::Id, id, false);
    const CSettingsGroup* scripts = scene ? scene->FindChild(xml::Scripts, false) : nullptr;
    const CSettingsGroup& blocks = scripts ? *scripts : vx::core::g_EmptySettingsGroup;

    const uint64_t before = m_Writer.GetTotal();
    // A scene missing from its file gets guid 0.
    vx::misc::WriteLeU64(m_Writer.Stage(S::scene::HeaderSize) + S::scene::Guid,
                         scene ? GuidToId(scene->GetAttribute(xml::Guid)) : 0);
    CDumpChunk& sceneChunk = m_Writer.FlushChunk();
    for (uint32_t k = 0; k < S::BlockKindCount; ++k)
    {
        const BlockKind kind = BlockKind(k);
        // Offsets count from the start of the scene record, header included. A kind without blocks
        // still gets one, equal to the position where the next kind begins. No start is stored for
        // Action.
        if (kind != BlockKind::Action)
            sceneChunk.PatchU32(S::scene::StartOffset(kind), static_cast<uint32_t>(m_Writer.GetTotal() - before));
        uint32_t count = 0;
        if (!CompileKind(blocks, kind, count))
            return false;
        sceneChunk.PatchU32(S::scene::CountOffset(kind), count);
        blockCount += count;
    }
    sceneChunk.PatchU32(S::scene::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    return true;
}

// Each kind makes its own pass over the scripts, which is what sorts the mixed document order into
// one run per kind. Within a kind, document order is kept.
bool CScriptCompiler::CompileKind(const CSettingsGroup& scripts, BlockKind kind, uint32_t& count)
{
    const vx::IdString& name = xml::BlockElement(kind);
    const auto compile = [&](const CSettingsGroup& element) {
        if (!element.Name().Equals(name))
            return true;
        ++count;
        return CompileBlock(element, kind);
    };
    for (const CSettingsGroup::Ptr& child : scripts.Children())
    {
        if (!compile(*child))
            return false;
        // Members inside an element's columns are written as blocks of their own next to the
        // top-level ones; the Group or Cycle that holds them stores only their guids.
        for (const CSettingsGroup* member : ColumnMembers(*child))
            if (!compile(*member))
                return false;
    }
    return true;
}

// Writes a block as one flushed header chunk followed by its body, then patches in the size of
// both. The header must be complete before FlushChunk, because the staged pointer is filled only
// up to then; what depends on the body is patched through headerChunk.
bool CScriptCompiler::CompileBlock(const CSettingsGroup& element, BlockKind kind)
{
    const Elements arguments = ChildrenOf(element, xml::Arguments);
    const bool hasArguments = kind == BlockKind::Minigame || kind == BlockKind::ExternalEvent;
    // Argument pairs are part of the header chunk and sit right behind the fixed part, so the
    // staged size grows with them: three arguments add 3 * PairSize bytes.
    const size_t size = S::HeaderSize(kind) + (hasArguments ? arguments.size() * S::PairSize : 0);
    if (kind == BlockKind::ExternalEvent && !CheckExternalEventCounts(element))
        return false;
    const uint64_t before = m_Writer.GetTotal();
    uint8_t* const header = Stage(element, size, "the block header with its arguments");
    if (!header || !WriteId(element, xml::Id, header + S::block::Id) || !WriteHeader(element, kind, header))
        return false;
    vx::misc::WriteLeU64(header + S::block::Guid, GuidToId(element.GetAttribute(xml::Guid)));
    CDumpChunk& headerChunk = m_Writer.FlushChunk();
    if (!CompileBody(element, kind, headerChunk, before))
        return false;
    headerChunk.PatchU32(S::block::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    return true;
}

// These two counts are stored in 16 bits, where a larger number would be cut off silently, so the
// block is refused first. Both limits are inclusive.
bool CScriptCompiler::CheckExternalEventCounts(const CSettingsGroup& element)
{
    const uint32_t unblocks = InputCount(element, xml::UnblockInputs);
    const uint32_t arguments = InputCount(element, xml::Arguments);
    if (unblocks <= S::externalevent::MaxCount && arguments <= S::externalevent::MaxCount)
        return true;
    return Refuse(element, std::to_string(unblocks) + " unblock inputs and " + std::to_string(arguments) +
                               " arguments: an external event block holds at most " +
                               std::to_string(S::externalevent::MaxCount) + " of each");
}

// Fills the fields particular to the kind; CompileBlock itself writes the id, guid and size.
// Offsets that depend on the body, for Scene and Minigame, are left to CompileBody. A kind outside
// the switch returns false.
bool CScriptCompiler::WriteHeader(const CSettingsGroup& element, BlockKind kind, uint8_t* header)
{
    switch (kind)
    {
    case BlockKind::Action:
    {
        namespace A = S::action;
        PutU32(header + A::ConditionCount, InputCount(element, xml::ConditionInputs));
        PutU32(header + A::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + A::Flags, HasCommandFlag(element, xml::CorrectCommands, A::HasCorrect) |
                                      HasCommandFlag(element, xml::IncorrectCommands, A::HasIncorrect) |
                                      IgnoredByHintFlag(element, A::IgnoredByHint));
        // Reactions are the element's own Commands children, unlike the correct and incorrect
        // commands, which sit in containers with names of their own.
        PutU32(header + A::ReactionCount, ReactionCount(element));
        return WriteId(element, xml::Object, header + A::Object) &&
               WriteId(element, xml::ActiveObject, header + A::ActiveObject);
    }
    case BlockKind::Environment:
    {
        namespace E = S::environment;
        PutU32(header + E::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + E::BlockCount, InputCount(element, xml::BlockInputs));
        PutU32(header + E::ReactionCount, ReactionCount(element));
        return WriteId(element, xml::Object, header + E::Object);
    }
    case BlockKind::AutoAction:
        PutU32(header + S::autoaction::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + S::autoaction::Flags,
               HasCommandFlag(element, xml::Commands, S::autoaction::HasCommand));
        return true;
    case BlockKind::Scene:
    {
        namespace B = S::sceneblock;
        PutU32(header + B::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + B::Flags, HasCommandFlag(element, xml::PreOpenCommands, B::HasPreOpen) |
                                      HasCommandFlag(element, xml::PostOpenCommands, B::HasPostOpen));
        PutU32(header + B::BlockCount, InputCount(element, xml::BlockInputs));
        return WriteId(element, xml::Object, header + B::Object) && WriteId(element, xml::Scene, header + B::Scene);
    }
    case BlockKind::Minigame:
    {
        namespace M = S::minigame;
        PutU32(header + M::ConditionCount, InputCount(element, xml::ConditionInputs));
        PutU32(header + M::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + M::ArgumentCount, InputCount(element, xml::Arguments));
        PutU32(header + M::Flags, HasCommandFlag(element, xml::Commands, M::HasCommand) |
                                      IgnoredByHintFlag(element, M::IgnoredByHint));
        // The arguments go directly behind the fixed header, in the room CompileBlock added to the
        // staged size.
        return WriteId(element, xml::Minigame, header + M::Name) && WriteArguments(element, header + M::HeaderSize);
    }
    case BlockKind::SceneEvent:
        PutEmptyImage(header + S::sceneevent::Unused);
        PutU32(header + S::sceneevent::UnblockCount, InputCount(element, xml::UnblockInputs));
        // OnOpen is set only when the event attribute equals OpenEvent; any other value, or none,
        // leaves it clear.
        PutU32(header + S::sceneevent::Flags,
               HasCommandFlag(element, xml::Commands, S::sceneevent::HasCommand) |
                   FlagIf(element.GetAttribute(xml::Event) == xml::OpenEvent, S::sceneevent::OnOpen));
        return true;
    case BlockKind::Group:
        PutU32(header + S::group::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + S::group::BlockCount, InputCount(element, xml::BlockInputs));
        // The same ColumnMembers list feeds CompileMembers, so this count matches the guids
        // written to the body.
        PutU32(header + S::group::MemberCount, Count(ColumnMembers(element).size()));
        return true;
    case BlockKind::Cycle:
        PutU32(header + S::cycle::UnblockCount, InputCount(element, xml::UnblockInputs));
        PutU32(header + S::cycle::BlockCount, InputCount(element, xml::BlockInputs));
        PutU32(header + S::cycle::LoopCount, InputCount(element, xml::LoopBlocks));
        PutU32(header + S::cycle::MemberCount, Count(ColumnMembers(element).size()));
        return true;
    case BlockKind::Or:
        PutU32(header + S::orblock::InputCount, InputCount(element, xml::Inputs));
        return true;
    case BlockKind::ExternalEvent:
        // The counts were checked against their 16 bits before the header was staged.
        vx::misc::WriteLeU16(header + S::externalevent::UnblockCount, InputCount(element, xml::UnblockInputs));
        vx::misc::WriteLeU16(header + S::externalevent::ArgumentCount, InputCount(element, xml::Arguments));
        return WriteArguments(element, header + S::externalevent::HeaderSize);
    }
    return false;
}

// Writes what follows the header, in an order fixed for each kind. Guid lists go out bare, with no
// length or separator, so only the header counts tell where one ends and the next begins;
// reordering calls here would change the format. Note that AutoAction puts its command before its
// inputs, while SceneEvent does the reverse.
bool CScriptCompiler::CompileBody(const CSettingsGroup& element, BlockKind kind, CDumpChunk& header,
                                  uint64_t blockStart)
{
    // Distance from the start of the block, header included, to the next byte to be written.
    const auto offsetInBlock = [&] { return static_cast<uint32_t>(m_Writer.GetTotal() - blockStart); };
    switch (kind)
    {
    case BlockKind::Action:
        return CompileInputs(element, xml::ConditionInputs) && CompileInputs(element, xml::UnblockInputs) &&
               CompileContainer(element, xml::CorrectCommands) && CompileContainer(element, xml::IncorrectCommands) &&
               CompileReactions(element);
    case BlockKind::Environment:
        return CompileInputs(element, xml::UnblockInputs) && CompileInputs(element, xml::BlockInputs) &&
               CompileReactions(element);
    case BlockKind::AutoAction:
        return CompileContainer(element, xml::Commands) && CompileInputs(element, xml::UnblockInputs);
    case BlockKind::Scene:
        if (!CompileInputs(element, xml::UnblockInputs) || !CompileInputs(element, xml::BlockInputs) ||
            !CompileContainer(element, xml::PreOpenCommands))
            return false;
        // Patched between the two containers because the length of the pre-open command is known
        // only once it is written. The offset is stored even without a post-open command; the
        // HasPostOpen flag tells whether one is there.
        header.PatchU32(S::sceneblock::PostOpenOffset, offsetInBlock());
        return CompileContainer(element, xml::PostOpenCommands);
    case BlockKind::Minigame:
        if (!CompileInputs(element, xml::ConditionInputs) || !CompileInputs(element, xml::UnblockInputs))
            return false;
        // The command starts after both guid lists, so its offset is taken once they are flushed.
        header.PatchU32(S::minigame::CommandOffset, offsetInBlock());
        return CompileContainer(element, xml::Commands);
    case BlockKind::SceneEvent:
        return CompileInputs(element, xml::UnblockInputs) && CompileContainer(element, xml::Commands);
    case BlockKind::Group:
        return CompileInputs(element, xml::UnblockInputs) && CompileInputs(element, xml::BlockInputs) &&
               CompileMembers(element);
    case BlockKind::Cycle:
        return CompileInputs(element, xml::UnblockInputs) && CompileInputs(element, xml::BlockInputs) &&
               CompileInputs(element, xml::LoopBlocks) && CompileMembers(element);
    case BlockKind::Or:
        return CompileInputs(element, xml::Inputs);
    case BlockKind::ExternalEvent:
        return CompileInputs(element, xml::UnblockInputs);
    }
    return false;
}

bool CScriptCompiler::CompileInputs(const CSettingsGroup& element, const vx::IdString& list)
{
    return CompileGuids(element, ChildrenOf(element, list));
}

bool CScriptCompiler::CompileMembers(const CSettingsGroup& element)
{
    return CompileGuids(element, ColumnMembers(element));
}

// Writes the guid attribute of each item as a 64-bit id, in list order. An empty list writes
// nothing and succeeds.
bool CScriptCompiler::CompileGuids(const CSettingsGroup& element, const Elements& items)
{
    // A long list goes out in as many stage-sized pieces as it takes.
    constexpr size_t perPiece = CDumpWriter::StageSize / S::GuidSize;
    for (size_t first = 0; first < items.size(); first += perPiece)
    {
        // The last piece takes the remainder: if a piece held 100 guids, 250 items would go out as
        // 100, 100 and 50. Pieces add no header, so the list reads as one run.
        const size_t count = std::min(perPiece, items.size() - first);
        uint8_t* const out = Stage(element, count * S::GuidSize, "the guid list");
        if (!out)
            return false;
        for (size_t i = 0; i < count; ++i)
            vx::misc::WriteLeU64(out + i * S::GuidSize, GuidToId(items[first + i]->GetAttribute(xml::Guid)));
        m_Writer.FlushChunk();
    }
    return true;
}

// Expects room for PairSize bytes per argument at out; CompileBlock sizes the header from the same
// child list.
bool CScriptCompiler::WriteArguments(const CSettingsGroup& element, uint8_t* out)
{
    for (const CSettingsGroup* argument : ChildrenOf(element, xml::Arguments))
    {
        if (!WriteId(*argument, xml::Key, out + S::PairKey) || !WriteId(*argument, xml::Value, out + S::PairValue))
            return false;
        out += S::PairSize;
    }
    return true;
}

// A missing or empty container is not an error: it writes nothing, and the matching header flag
// stays clear. Only the container's first child is compiled.
bool CScriptCompiler::CompileContainer(const CSettingsGroup& element, const vx::IdString& container)
{
    const CSettingsGroup* command = CommandOf(element, container);
    return !command || CompileCommand(*command);
}

// Writes a command and, for Parallel and Sequence, everything nested in it by recursion. Any other
// element name is taken as a named command, whose children are parameters rather than commands.
bool CScriptCompiler::CompileCommand(const CSettingsGroup& element)
{
    const bool parallel = element.Name().Equals(xml::Parallel);
    if (parallel || element.Name().Equals(xml::Sequence))
    {
        const uint64_t before = m_Writer.GetTotal();
        uint8_t* const header = Stage(element, S::container::HeaderSize, "the command container");
        if (!header)
            return false;
        PutU32(header + S::command::Kind, uint32_t(parallel ? S::CommandKind::Parallel : S::CommandKind::Sequence));
        PutU32(header + S::container::ChildCount, Count(element.Children().size()));
        CDumpChunk& chunk = m_Writer.FlushChunk();
        for (const CSettingsGroup::Ptr& child : element.Children())
            if (!CompileCommand(*child))
                return false;
        // The size covers the header and all nested commands, so a reader can step over the whole
        // tree. For a sequence of two named commands it is HeaderSize plus both record sizes.
        chunk.PatchU32(S::command::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
        return true;
    }

    // A named command is staged as a single piece with all its parameters, so its size is known up
    // front and needs no patching.
    const std::vector<Parameter> parameters = CommandParameters(element);
    const uint64_t size = S::named::RecordSize(parameters.size());
    uint8_t* const record = Stage(element, size, "the command with its parameters");
    if (!record || !WriteText(element, "command name", element.Name().Text(), record + S::named::Name))
        return false;
    PutU32(record + S::command::Size, static_cast<uint32_t>(size));
    PutU32(record + S::command::Kind, uint32_t(S::CommandKind::Named));
    PutU32(record + S::named::ParameterCount, Count(parameters.size()));
    // Even without parameters the record holds one pair of slots, marked empty here, while
    // ParameterCount stays 0. RecordSize has to leave room for that pair when given 0.
    if (parameters.empty())
    {
        PutEmptyImage(record + S::named::Parameters + S::PairKey);
        PutEmptyImage(record + S::named::Parameters + S::PairValue);
    }
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const std::string what = "parameter '" + std::string(parameters[i].first) + "'";
        uint8_t* const pair = record + S::named::ParameterAt(i);
        if (!WriteText(element, what + " key", parameters[i].first, pair + S::PairKey) ||
            !WriteText(element, what + " value", parameters[i].second, pair + S::PairValue))
            return false;
    }
    m_Writer.FlushChunk();
    return true;
}

// Writes one record per direct Commands child, in document order, each with its active object and
// at most one command.
bool CScriptCompiler::CompileReactions(const CSettingsGroup& element)
{
    for (const CSettingsGroup::Ptr& child : element.Children())
    {
        if (!child->Name().Equals(xml::Commands))
            continue;
        const uint64_t before = m_Writer.GetTotal();
        uint8_t* const header = Stage(*child, S::reaction::HeaderSize, "the reaction");
        const CSettingsGroup* command = child->FirstChild();
        if (!header || !WriteId(*child, xml::ActiveObject, header + S::reaction::ActiveObject))
            return false;
        // A reaction without a command still gets its record, with 0 here, since ReactionCount has
        // already counted it in the block header.
        PutU32(header + S::reaction::HasCommand, command ? 1 : 0);
        CDumpChunk& chunk = m_Writer.FlushChunk();
        if (command && !CompileCommand(*command))
            return false;
        chunk.PatchU32(S::reaction::Size, static_cast<uint32_t>(m_Writer.GetTotal() - before));
    }
    return true;
}

} // namespace qe
