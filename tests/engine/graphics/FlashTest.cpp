/*
 * Checks a movie object that has no control behind it: loading, playing and resuming leave it
 * stopped, sized zero and without a texture, and a failed load logs nothing. Pausing all movies
 * may nest without changing such a movie. Movies enter a global list in order of construction and
 * leave it when destroyed.
 */
#include "vx/graphics/Flash.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vx::graphics
{
namespace
{

TEST(flashTest, MovieWithoutAControlStaysInert)
{
    test::CLogCapture log;
    CFlash movie(u"intro.swf", 320, 240, "intro_sound");
    EXPECT_FALSE(movie.LoadMovie(u"sub/intro.swf", 640, 480, "intro_sound"));
    EXPECT_FALSE(movie.LoadMovie(u"", 640, 480, "intro_sound"));
    movie.Play();
    EXPECT_EQ(movie.GetState(), CFlash::StateStopped);
    EXPECT_FALSE(movie.IsPlaying());
    // Neither the 320 by 240 of the constructor nor the 640 by 480 of LoadMovie is reported back.
    EXPECT_EQ(movie.GetWidth(), 0u);
    EXPECT_EQ(movie.GetHeight(), 0u);
    EXPECT_EQ(movie.RenderToTexture(), nullptr);
    EXPECT_TRUE(movie.GetPauseCount().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(flashTest, PauseAllNestsWithoutMovingAnInertMovie)
{
    CFlash movie(u"", 0, 0, "");
    CFlash::PauseAll(true);
    CFlash::PauseAll(true);
    CFlash::PauseAll(false);
    EXPECT_EQ(movie.GetState(), CFlash::StateStopped);
    EXPECT_TRUE(movie.GetPauseCount().empty());
    movie.Resume();
    movie.Stop();
    EXPECT_EQ(movie.GetState(), CFlash::StateStopped);
}

TEST(flashTest, MovieListTracksLiveMovies)
{
    // Taken first so that the checks hold even if the list is not empty at the start.
    const size_t before = g_FlashMovies.size();
    auto first = std::make_unique<CFlash>(u"", 0, 0, "");
    {
        CFlash second(u"", 0, 0, "");
        ASSERT_EQ(g_FlashMovies.size(), before + 2);
        EXPECT_EQ(g_FlashMovies[before], first.get());
        EXPECT_EQ(g_FlashMovies[before + 1], &second);
    }
    ASSERT_EQ(g_FlashMovies.size(), before + 1);
    EXPECT_EQ(g_FlashMovies[before], first.get());
    first.reset();
    EXPECT_EQ(g_FlashMovies.size(), before);
}

} // namespace
} // namespace vx::graphics
