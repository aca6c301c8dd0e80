#pragma once

#include "QeFixture.h"

#include "qe/dump/LevelLayout.h"
#include "qe/dump/ScriptLayout.h"
#include "vx/misc/ByteView.h"

#include <memory>
#include <string>

namespace qe::test
{

// Script sections compiled in-process from a level "L" of one scene "S" whose "scripts" element holds the
// blocks given.
class CScriptFixture : public CQeFixture
{
protected:
    static constexpr uint64_t FirstScene = layout::section::ScriptMagicSize + layout::script::level::HeaderSize;
    static constexpr uint64_t FirstBlock = FirstScene + layout::script::scene::HeaderSize;

    std::unique_ptr<CLevelData> LoadScripts(const std::string& blocks)
    {
        const std::string scene = "<?xml version=\"1.0\"?>\n<scene id=\"S\" guid=\"S1\" size=\"800 600\">"
                                  "<objects/><scripts>" + blocks + "</scripts></scene>\n";
        return LoadLevel(m_Sources.WriteLevel("l", vx::test::LevelXml("L", "", {"S"}), {{"S", scene}}));
    }

    // The first scene record of a section.
    static vx::misc::CByteView FirstSceneOf(const vx::misc::CByteView& section)
    {
        return section.Part(FirstScene, section.U32(FirstScene + layout::script::scene::Size));
    }

    // The index-th block of the kind in the first scene record.
    static vx::misc::CByteView BlockOf(const vx::misc::CByteView& section, layout::script::BlockKind kind,
                                       uint32_t index = 0)
    {
        const vx::misc::CByteView scene = FirstSceneOf(section);
        uint64_t at = layout::script::scene::GetStart(scene, kind);
        for (uint32_t i = 0; i < index; ++i)
            at += scene.U32(at + layout::script::block::Size);
        return scene.Part(at, scene.U32(at + layout::script::block::Size));
    }
};

} // namespace qe::test
