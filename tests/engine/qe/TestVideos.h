/*
 * Gives a test a working global videos factory for as long as the object lives. Create it before
 * anything that looks up videos and destroy it last, as the destructor sets the global pointer
 * back to null.
 */
#pragma once

#include "support/FactoryTestSupport.h"
#include "support/TestVideo.h"

#include "vx/graphics/factories/VideosFactory.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <string>

namespace qe::test
{

// A videos factory installed as g_VideosFactory holding "clip": 64 x 48 pixels, 480 ms.
class CTestVideos
{
public:
    CTestVideos()
    {
        const std::vector<uint8_t> bytes = vx::test::MakeTestClip({64, 48, 12, 40, 4, false}, 480.0).bytes;
        m_Stream.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(m_Videos.OnNewResource(vx::test::CFactoryRecord(vx::res::AssetTypeVideo, "clip", "v/clip.webm").View(),
                                         vx::test::ViewData({&m_Stream})),
                  vx::res::ResOk);
        g_VideosFactory = &m_Videos;
    }
    ~CTestVideos() { g_VideosFactory = nullptr; }
    CTestVideos(const CTestVideos&) = delete;
    CTestVideos& operator=(const CTestVideos&) = delete;

private:
    // Declared before m_Videos and so destroyed after it, because the factory was given a view of
    // this string.
    std::string m_Stream;
    vx::graphics::CVideosFactory m_Videos{nullptr};
};

} // namespace qe::test
