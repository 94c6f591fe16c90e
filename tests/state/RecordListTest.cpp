/*
 * Checks that a list keeps each entry at a fixed address while others are added or removed, that
 * it removes by identity, and that copies are deep. The tests take pointers to entries first,
 * change the list, then compare addresses, so an entry that was moved would fail even with equal
 * contents.
 */
#include "state/RecordList.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace state {
namespace {

struct Record {
    int id = 0;
    std::string name;
    bool operator==(const Record&) const = default;
};

// Slots and cards hold pointers into these lists while entries come and go around them.
TEST(RecordListTest, EntriesStayWhereTheyAreWhileOthersComeAndGo) {
    RecordList<Record> list = {{1, "a"}, {2, "b"}, {3, "c"}};
    Record* second = &list[1];
    Record* third = &list[2];
    for (int i = 0; i < 1000; ++i) {
        list.push_back({100 + i, "hired"});
    }
    EXPECT_TRUE(list.Remove(list[0]));
    EXPECT_EQ(&list[0], second);
    EXPECT_EQ(&list[1], third);
    EXPECT_EQ(second->name, "b");
    // 3 initial entries + 1000 pushed - 1 removed = 1002.
    EXPECT_EQ(list.size(), 1002u);
}

TEST(RecordListTest, RemoveTakesThatVeryRecordNotAnEqualOne) {
    RecordList<Record> list = {{1, "same"}, {1, "same"}};
    const Record lookalike{1, "same"};
    // The lookalike equals both entries, so a removal based on operator== would return true here.
    EXPECT_FALSE(list.Remove(lookalike));
    Record* kept = &list[0];
    EXPECT_TRUE(list.Remove(list[1]));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(&list[0], kept);
    EXPECT_TRUE(list.Contains(*kept));
}

TEST(RecordListTest, ACopyIsDeepAndComparesByContent) {
    RecordList<Record> original = {{1, "a"}, {2, "b"}};
    RecordList<Record> copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_NE(&copy[0], &original[0]);
    copy[0].name = "changed";
    EXPECT_EQ(original[0].name, "a");
    EXPECT_NE(copy, original);

    // Assignment must replace the changed entry, not only fill an empty list.
    copy = original;
    EXPECT_EQ(copy, original);
    const auto found =
        std::find_if(copy.begin(), copy.end(), [](const Record& r) { return r.id == 2; });
    ASSERT_NE(found, copy.end());
    copy.erase(found);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(original.size(), 2u);
}

}  // namespace
}  // namespace state
