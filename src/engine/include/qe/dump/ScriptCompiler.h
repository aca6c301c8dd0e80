#pragma once

#include "qe/dump/DumpCompiler.h"
#include "qe/dump/ScriptLayout.h"
#include "vx/core/SettingsGroup.h"
#include "vx/misc/PathString.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::fs
{
class CFileAccessProviders;
}

namespace qe
{

// Compiles the scripts of a level's XML sources into its script section: "level.xml" names the scenes, and
// the "scripts" element of each scene's file beside it holds the blocks. Missing elements and attributes
// compile as empty. The sources are refused, reporting the first fault, for a text longer than its image
// holds, more than 65,535 inputs or arguments of an external event block, or a piece too big for the
// writer's stage.
class CScriptCompiler : private CDumpCompiler
{
public:
    explicit CScriptCompiler(const vx::fs::CFileAccessProviders& providers, LevelIssueReport report = nullptr);

    // document: the parsed "level.xml" of the folder (its path up to and including the last separator). The
    // section goes to out only on success.
    bool Compile(const vx::core::CSettingsGroup& document, const vx::CPathString& folder, std::vector<uint8_t>& out);

    // Every child of every "column" of the element: the members of a group or cycle.
    static std::vector<const vx::core::CSettingsGroup*> ColumnMembers(const vx::core::CSettingsGroup& element);
    // A named command's parameters (key, value) in stored order: its attributes in the tree's order (sorted
    // by key), then for each child its first attribute (two empty texts without one).
    using Parameter = std::pair<std::string_view, std::string_view>;
    static std::vector<Parameter> CommandParameters(const vx::core::CSettingsGroup& element);

private:
    bool CompileSceneScriptXml(const vx::CPathString& folder, const vx::core::CSettingsGroup& naming,
                               uint32_t& blockCount);
    // The blocks of one kind under "scripts" and in the columns of its children; count: how many.
    bool CompileKind(const vx::core::CSettingsGroup& scripts, layout::script::BlockKind kind, uint32_t& count);
    bool CompileBlock(const vx::core::CSettingsGroup& element, layout::script::BlockKind kind);
    // At most 65,535 unblock inputs and arguments: their counts are u16.
    bool CheckExternalEventCounts(const vx::core::CSettingsGroup& element);
    // The header's kind fields past the common head, and the arguments that share its piece.
    bool WriteHeader(const vx::core::CSettingsGroup& element, layout::script::BlockKind kind, uint8_t* header);
    // The records after the header, in record order; header: the flushed header to patch.
    bool CompileBody(const vx::core::CSettingsGroup& element, layout::script::BlockKind kind, CDumpChunk& header,
                     uint64_t blockStart);
    bool CompileInputs(const vx::core::CSettingsGroup& element, const vx::IdString& list);
    bool CompileMembers(const vx::core::CSettingsGroup& element);
    bool CompileGuids(const vx::core::CSettingsGroup& element, const std::vector<const vx::core::CSettingsGroup*>& items);
    bool WriteArguments(const vx::core::CSettingsGroup& element, uint8_t* out);
    // The command of a commands container, when it has one.
    bool CompileContainer(const vx::core::CSettingsGroup& element, const vx::IdString& container);
    // XML nests too little for commands deeper than the walk accepts.
    bool CompileCommand(const vx::core::CSettingsGroup& element);
    bool CompileReactions(const vx::core::CSettingsGroup& element);

    const vx::fs::CFileAccessProviders& m_Providers;
};

} // namespace qe
