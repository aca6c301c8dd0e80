#pragma once

#include "QeFixture.h"

#include "support/RecordingAudioManager.h"
#include "support/ResTestSupport.h"

#include "qe/Level.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/LevelScript.h"
#include "qe/scripts/SceneScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qe::test
{

// A level owner that counts its UpdateState calls.
class CCountingOwner final : public CSavableState
{
public:
    bool UpdateState() override
    {
        ++m_Updates;
        return true;
    }
    int m_Updates = 0;
};

// A level of one scene "S" (guid "S1") with script blocks, compiled from XML in-process, on the fixture's
// time system with a recording audio manager. Frames of the level's own update step.
class CLevelScriptFixture : public CQeFixture
{
protected:
    // The areas the blocks of the tests click on.
    static constexpr const char* DefaultObjects = "<area id=\"door\"/><area id=\"field\"/><area id=\"hen\"/>";

    CLevelScriptFixture()
    {
        // The time system swallows its first 20 ms: frames count from here.
        m_Clock.Advance(20);
        m_Time.Advance();
    }
    ~CLevelScriptFixture() override
    {
        m_Level.reset();
        m_Data.reset();
    }

    // Builds the level; false (with a test failure) when it does not load or has no script.
    bool Build(const std::string& scripts, const std::string& objects = DefaultObjects)
    {
        return BuildLevel({{"S", DefaultSceneAttributes, objects, scripts}});
    }
    struct SScene
    {
        std::string id;
        std::string attributes;
        std::string objects;
        std::string scripts;
    };
    bool BuildLevel(const std::vector<SScene>& scenes)
    {
        std::vector<std::string> ids;
        std::vector<std::pair<std::string, std::string>> files;
        for (const SScene& scene : scenes)
        {
            ids.push_back(scene.id);
            files.emplace_back(scene.id,
                               vx::test::SceneXml(scene.id, scene.attributes, scene.objects, scene.scripts));
        }
        m_Level.reset();
        m_Data = LoadLevel(m_Sources.WriteLevel("l", vx::test::LevelXml("L", "", ids), files));
        EXPECT_TRUE(m_Data);
        m_Level = m_Data ? m_Data->CreateLevel(&m_Owner) : nullptr;
        EXPECT_TRUE(m_Level && m_Level->GetScript());
        return m_Level && m_Level->GetScript();
    }

    scripts::CLevelScript& Script() const { return *m_Level->GetScript(); }
    scripts::CSceneScript& SceneScript(const char* scene = "S") const
    {
        return static_cast<scripts::CSceneScript&>(*m_Level->GetScene(vx::IdString(scene))->GetScript());
    }
    // The block of the id in any scene.
    scripts::CBlockBase& Block(const std::string& id) const
    {
        for (const std::unique_ptr<scripts::CSceneScript>& scene : Script().GetSceneScripts())
            for (const std::unique_ptr<scripts::CBlockBase>& block : scene->GetBlocks())
                if (block->GetId() == id)
                    return *block;
        ADD_FAILURE() << "no block " << id;
        return *Script().GetSceneScripts().front()->GetBlocks().front();
    }
    template <typename T> T& BlockAs(const std::string& id) const { return dynamic_cast<T&>(Block(id)); }
    bool IsDone(const std::string& id) const
    {
        return (Block(id).GetFlags() & scripts::CBlockBase::FlagDone) != 0;
    }

    // One frame of ms: the time step, then the level's.
    void Frame(int64_t ms = 16)
    {
        m_Clock.Advance(ms);
        m_Time.Advance();
        m_Level->Update();
        EXPECT_GE(Script().GetRunningCommandCount(), 0);
    }
    void Frames(int64_t ms, int64_t frameMs = 16)
    {
        for (int64_t passed = 0; passed < ms; passed += frameMs)
            Frame(std::min(frameMs, ms - passed));
    }
    bool Click(const char* object, const char* item = "", const char* scene = "S") const
    {
        CSceneObject* const target = m_Level->GetScene(vx::IdString(scene))->FindObject(vx::IdString(object));
        EXPECT_NE(target, nullptr) << object;
        return target && SceneScript(scene).OnClick(*target, item);
    }
    bool Probe(const char* object, const char* item = "") const
    {
        CSceneObject* const target = m_Level->GetScene(vx::IdString("S"))->FindObject(vx::IdString(object));
        return target && SceneScript().OnSecondaryPointer(*target, item);
    }
    size_t Completions(const std::string& id) const
    {
        return m_Log.Count("script", vx::misc::LogError, "block '" + id + "' complete");
    }
    // The ids of the completion lines since the last call, in order.
    std::vector<std::string> TakeCompletions()
    {
        std::vector<std::string> ids;
        const std::vector<vx::test::CLogCapture::Line> lines = m_Log.Lines();
        for (size_t i = m_SeenLines; i < lines.size(); ++i)
        {
            const std::string& text = lines[i].text;
            if (lines[i].category == "script" && text.starts_with("block '") && text.ends_with("' complete"))
                ids.push_back(text.substr(7, text.size() - 7 - 10));
        }
        m_SeenLines = lines.size();
        return ids;
    }

    CCountingOwner m_Owner;
    vx::test::CInstalledManager m_Manager;
    vx::test::CRecordingAudioManager m_Audio{m_Time};
    std::unique_ptr<CLevelData> m_Data;
    std::unique_ptr<CLevel> m_Level;
    size_t m_SeenLines = 0;
};

// A block element: the kind's element with the attributes, holding the children.
inline std::string BlockXml(const std::string& element, const std::string& attributes,
                            const std::string& children = "")
{
    return "<" + element + " " + attributes + ">" + children + "</" + element + ">";
}
// An input list of the guids.
inline std::string Inputs(const std::string& list, const std::vector<std::string>& guids)
{
    std::string text = "<" + list + ">";
    for (const std::string& guid : guids)
        text += "<input guid=\"" + guid + "\"/>";
    return text + "</" + list + ">";
}

} // namespace qe::test
