#pragma once

#include "support/LevelSources.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include "qe/LevelData.h"
#include "qe/dump/LevelRecord.h"
#include "vx/core/TimeSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qe::test
{

// Levels compiled in-process from XML written into a temporary folder, on a time system over a manual clock.
class CQeFixture : public testing::Test
{
protected:
    static constexpr const char* DefaultSceneAttributes = "guid=\"S1\" flags=\"1\" size=\"800 600\"";

    // The data of a level "L" of one scene "S" holding the objects; null (with the log lines) when it does not
    // load.
    std::unique_ptr<CLevelData> LoadScene(const std::string& objects,
                                          const std::string& sceneAttributes = DefaultSceneAttributes)
    {
        return LoadLevel(m_Sources.WriteLevel("l", vx::test::LevelXml("L", "", {"S"}),
                                              {{"S", vx::test::SceneXml("S", sceneAttributes, objects)}}));
    }

    std::unique_ptr<CLevelData> LoadLevel(const std::string& path)
    {
        auto data = std::make_unique<CLevelData>(m_Sources.Providers(), m_Time);
        if (!data->Load(vx::CPathString(vx::misc::Utf8ToWide(path))))
            return nullptr;
        return data;
    }

    // The first object record of the level's first scene.
    static CObjectRecord FirstObject(const CLevelData& data)
    {
        return CLevelRecord::OfSection(data.GetLevelSection()).GetFirstScene().GetFirstObject();
    }

    // Writes the bytes as a prebuilt dump below the sources' folder and loads it.
    std::unique_ptr<CLevelData> LoadPrebuilt(const std::vector<uint8_t>& bytes, const std::string& path)
    {
        m_Sources.Write(path, std::string(bytes.begin(), bytes.end()));
        return LoadLevel(path);
    }

    vx::test::CLogCapture m_Log;
    vx::test::CLevelSources m_Sources;
    vx::test::CManualClock m_Clock{1000};
    vx::core::CTimeSystem m_Time{m_Clock};
};

} // namespace qe::test
