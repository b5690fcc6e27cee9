/*
 * Checks the ordering rule of Demo::addEntry with recording parts, reading each stored entry's
 * part back as its index in the parts array. Each case adds rows in some order and lists the part
 * indices expected from schedule() front to back. A last test checks that clearing the schedule
 * calls no part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "app/Demo.h"

namespace {

struct Row {
    int part;
    std::uint32_t start;
    std::uint32_t end;
};

struct AddCase {
    const char* name;
    std::vector<Row> added;
    std::vector<int> expectedParts;
};

class AddEntryTest : public DriverTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddEntryTest, KeepsRowsOrderedByStartWithTheLatestFirstAmongEqualStarts) {
    RecordingPart parts[4] = {RecordingPart("0"), RecordingPart("1"), RecordingPart("2"),
                              RecordingPart("3")};
    Demo demo;
    for (const Row& row : GetParam().added) {
        demo.addEntry(&parts[row.part], row.start, row.end);
    }
    std::vector<int> order;
    for (const ScheduleEntry& entry : demo.schedule()) {
        // Subtracting the array's start from the stored pointer gives the part's index, 0 to 3.
        order.push_back(static_cast<int>(static_cast<RecordingPart*>(entry.part) - parts));
    }
    EXPECT_EQ(order, GetParam().expectedParts);
    for (const Row& row : GetParam().added) {
        // Each part appears once per case, so its position in order finds the entry that holds its
        // row.
        const ScheduleEntry& stored = demo.schedule()[static_cast<std::size_t>(
            std::find(order.begin(), order.end(), row.part) - order.begin())];
        EXPECT_EQ(stored.start, row.start);
        EXPECT_EQ(stored.end, row.end);
    }
}

// In EqualStartAfterEarlier, part 2 at 5 to 7 is added after part 1 at 5 to 9 and lands before it;
// ends below starts are stored as given.
INSTANTIATE_TEST_SUITE_P(
    Orders, AddEntryTest,
    ::testing::Values(
        AddCase{"InOrder", {{0, 0, 10}, {1, 10, 20}, {2, 20, 30}}, {0, 1, 2}},
        AddCase{"Reversed", {{0, 20, 30}, {1, 10, 20}, {2, 0, 10}}, {2, 1, 0}},
        AddCase{"IntoTheMiddle", {{0, 0, 10}, {1, 20, 30}, {2, 10, 20}}, {0, 2, 1}},
        AddCase{"EqualStartsLatestFirst", {{0, 5, 10}, {1, 5, 20}, {2, 5, 30}}, {2, 1, 0}},
        AddCase{
            "EqualStartAfterEarlier", {{0, 0, 5}, {1, 5, 9}, {2, 5, 7}, {3, 9, 12}}, {0, 2, 1, 3}},
        AddCase{"EndBelowStartAccepted", {{0, 30, 10}, {1, 0, 5}}, {1, 0}},
        AddCase{"OverlapsAndGapsAccepted", {{0, 0, 50}, {1, 10, 20}, {2, 100, 200}}, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverTest, ClearRemovesRowsWithoutTouchingParts) {
    RecordingPart part("A");
    Demo demo;
    demo.addEntry(&part, 0, 10);
    demo.addEntry(&part, 10, 20);
    // The log is emptied after adding, so any call that clear made on the part would be the only
    // thing left in it.
    fake::log().clear();
    demo.clear();
    EXPECT_TRUE(demo.schedule().empty());
    EXPECT_TRUE(fake::log().empty());
}

}  // namespace
