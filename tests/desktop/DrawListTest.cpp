// Where two frames' lists differ is all a kept canvas draws again: the areas must cover every
// change, and when there are more than the limit, merging must keep far-apart changes apart.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/desktop/DrawList.h"

namespace {

using engine::desktop::DrawList;

// A fill of `rect` in `shade`: a list of these differs from another where the shades differ.
DrawList::Command Fill(const SDL_FRect& rect, Uint8 shade) {
    DrawList::Command command;
    command.kind = DrawList::Kind::Fill;
    command.target = rect;
    command.bounds = rect;
    command.color = {shade, shade, shade, 255};
    return command;
}

// What ChangesFrom gives when the fills at `changed` (of all of `rects`) change colour.
std::vector<SDL_Rect> ChangesOf(const std::vector<SDL_FRect>& rects,
                                const std::vector<std::size_t>& changed, std::size_t limit) {
    DrawList before;
    DrawList after;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        before.Add(Fill(rects[i], 10));
        const bool differs = std::find(changed.begin(), changed.end(), i) != changed.end();
        after.Add(Fill(rects[i], differs ? 200 : 10));
    }
    return after.ChangesFrom(before, limit);
}

bool Covers(const std::vector<SDL_Rect>& areas, const SDL_FRect& rect) {
    for (const SDL_Rect& area : areas) {
        if (area.x <= rect.x && area.y <= rect.y && area.x + area.w >= rect.x + rect.w &&
            area.y + area.h >= rect.y + rect.h) {
            return true;
        }
    }
    return false;
}

long TotalArea(const std::vector<SDL_Rect>& areas) {
    long total = 0;
    for (const SDL_Rect& area : areas) {
        total += static_cast<long>(area.w) * area.h;
    }
    return total;
}

struct MergeCase {
    std::string name;
    std::vector<SDL_FRect> rects;
    std::vector<std::size_t> changed;
    std::size_t limit;
    std::size_t areas;  // how many areas come out
    long mostArea;      // at most this much canvas, in square units, is drawn again
};

class DrawListMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(DrawListMergeTest, CoversEveryChangeWithinTheLimitAndDrawsLittleElse) {
    const MergeCase& test = GetParam();
    const std::vector<SDL_Rect> areas = ChangesOf(test.rects, test.changed, test.limit);
    EXPECT_EQ(areas.size(), test.areas);
    EXPECT_LE(TotalArea(areas), test.mostArea);
    for (const std::size_t i : test.changed) {
        EXPECT_TRUE(Covers(areas, test.rects[i])) << "change " << i << " not covered";
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            EXPECT_FALSE(SDL_HasIntersection(&areas[i], &areas[j])) << i << " overlaps " << j;
        }
    }
}

// Ten-unit squares; each area reaches a unit past its change on every side (12 x 12 = 144).
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListMergeTest,
    testing::Values(
        MergeCase{"UnchangedFillsGiveNoArea", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {}, 8, 0, 0},
        MergeCase{"WithinTheLimitEachChangeKeepsItsOwnArea",
                  {{0, 0, 10, 10}, {500, 0, 10, 10}, {0, 900, 10, 10}},
                  {0, 1, 2},
                  8,
                  3,
                  3 * 144},
        MergeCase{"OverlappingChangesAreOneArea",
                  {{0, 0, 10, 10}, {5, 5, 10, 10}},
                  {0, 1},
                  8,
                  1,
                  17 * 17},
        // Corners of the canvas and a close pair in the middle: the pair merges, the
        // corners stay small (a bounding box would be the whole canvas).
        MergeCase{"PastTheLimitTheNearestPairMerges",
                  {{0, 0, 10, 10},
                   {520, 0, 10, 10},
                   {0, 940, 10, 10},
                   {520, 940, 10, 10},
                   {260, 480, 10, 10},
                   {280, 480, 10, 10}},
                  {0, 1, 2, 3, 4, 5},
                  5,
                  5,
                  4 * 144 + 32 * 12},
        // Two rows of five changes with a limit of two: each row becomes one area.
        MergeCase{"ClustersMergeWithinThemselvesFirst",
                  {{0, 100, 10, 10},
                   {20, 100, 10, 10},
                   {40, 100, 10, 10},
                   {60, 100, 10, 10},
                   {80, 100, 10, 10},
                   {0, 800, 10, 10},
                   {20, 800, 10, 10},
                   {40, 800, 10, 10},
                   {60, 800, 10, 10},
                   {80, 800, 10, 10}},
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  2,
                  2,
                  2 * 92 * 12},
        // Evenly spaced changes, one merge to make: a neighbouring pair, never the ends.
        MergeCase{"OneMergeTooManyJoinsNeighbours",
                  {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 40, 10, 10}},
                  {0, 1, 2},
                  2,
                  2,
                  12 * 32 + 144}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

}  // namespace
