/*
 * Queues SVG files for rasterising on a background thread and checks what comes back. Each test
 * calls Request, blocks in WaitUntilIdle so that the outcome is settled, then collects the results
 * through TakeFinished.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/desktop/BackgroundRasters.h"

namespace {

using engine::desktop::BackgroundRasters;

const std::filesystem::path kArt = std::filesystem::path(KT_FIXTURES_DIR) / "art";

TEST(BackgroundRastersTest, MakesEachSizeOnceAndKeepsTheLatestAsk) {
    BackgroundRasters background;
    ASSERT_TRUE(background.Request("square", kArt / "square.svg", {64, 64}, 8, 4, 1));
    // The same name and size under a later ask number makes no second raster; the one result
    // carries the later number, 3.
    ASSERT_TRUE(background.Request("square", kArt / "square.svg", {64, 64}, 8, 4, 3));
    background.WaitUntilIdle();
    std::vector<BackgroundRasters::Finished> done = background.TakeFinished();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].name, "square");
    EXPECT_EQ(done[0].pixels.size(), 8u * 4u);
    EXPECT_EQ(done[0].asked, 3u);
    EXPECT_TRUE(background.TakeFinished().empty());

    ASSERT_TRUE(background.Request("broken", kArt / "broken.svg", {16, 16}, 4, 4, 4));
    background.WaitUntilIdle();
    done = background.TakeFinished();
    ASSERT_EQ(done.size(), 1u);
    // A file that cannot be made still gives a finished entry, with no pixels and an error text.
    EXPECT_TRUE(done[0].pixels.empty());
    EXPECT_FALSE(done[0].error.empty());
}

TEST(BackgroundRastersTest, WhatWasNotAskedForAgainIsDroppedUnmade) {
    BackgroundRasters background;
    // Far more than the thread can make while they are queued.
    constexpr int kSizes = 200;
    for (int size = 1; size <= kSizes; ++size) {
        background.Request("square", kArt / "square.svg", {64, 64}, 256 + size, 256, 1);
    }
    background.Request("square", kArt / "square.svg", {64, 64}, 16, 16, 2);
    // Asks numbered below 2 go, but some may already be made, so only an upper bound on the count
    // can be checked.
    background.DropAskedBefore(2);
    background.WaitUntilIdle();
    const std::vector<BackgroundRasters::Finished> done = background.TakeFinished();
    EXPECT_LT(done.size(), static_cast<std::size_t>(kSizes));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back().width, 16) << "what was asked for lately is made";
}

}  // namespace
