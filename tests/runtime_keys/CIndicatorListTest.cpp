/*
 * Checks the sorted indicator code lists, one for activity and one for state. A list takes the
 * codes of its own range, keeps them in ascending order whatever order they are raised in, and
 * ends with a blank code that is there from the start. Top() gives the lowest code raised, or the
 * blank when there is none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/keys/radio/CIndicatorList.h"

namespace {

std::vector<int> Codes(const CIndicatorList& list) {
    std::vector<int> codes;
    for (int i = 0; i < list.Count(); ++i) {
        codes.push_back(list.At(i));
    }
    return codes;
}

TEST(CIndicatorListTest, EveryCodeOfAListFitsInOrderBeforeItsBlank) {
    struct Case {
        CIndicatorList list;
        std::vector<int> raised;  // in the order raised
        std::vector<int> expected;
    };
    // Codes are raised out of order to show the sorting. The state list runs from 176 to 187 but
    // skips 179, which is the blank of the activity list.
    const std::vector<Case> cases{
        {CIndicatorList::Activity(),
         {175, 174, 173, 172, 171, 170, 169, 168, 167},
         {167, 168, 169, 170, 171, 172, 173, 174, 175, 179}},
        {CIndicatorList::State(),
         {187, 178, 186, 177, 185, 176, 184, 183, 182, 181, 180},
         {176, 177, 178, 180, 181, 182, 183, 184, 185, 186, 187, 188}},
    };
    // Taken by copy because Add() changes the list and the cases are const.
    for (Case c : cases) {
        for (int code : c.raised) {
            EXPECT_EQ(c.list.Add(code), 1) << code;
        }
        EXPECT_EQ(Codes(c.list), c.expected);
        EXPECT_EQ(c.list.Top(), c.expected.front());
        // Full: raising any code again changes nothing.
        for (int code : c.raised) {
            EXPECT_EQ(c.list.Add(code), 0) << code;
        }
        EXPECT_EQ(Codes(c.list), c.expected);
    }
}

TEST(CIndicatorListTest, RefusesCodesOfTheOtherListAndBlanks) {
    CIndicatorList activity = CIndicatorList::Activity();
    CIndicatorList state = CIndicatorList::State();
    // 166 and 176 lie just outside the activity range of 167 to 175; 179 is its own blank, which
    // must not go in twice.
    for (int code : {166, 176, 179, 188, 189}) {
        EXPECT_EQ(activity.Add(code), 0) << code;
    }
    for (int code : {175, 179, 188, 189}) {
        EXPECT_EQ(state.Add(code), 0) << code;
    }
    EXPECT_EQ(Codes(activity), std::vector<int>{179});
    EXPECT_EQ(Codes(state), std::vector<int>{188});
}

TEST(CIndicatorListTest, RemoveClosesTheGapAndKeepsTheBlank) {
    CIndicatorList list = CIndicatorList::Activity();
    list.Add(171);
    list.Add(167);
    list.Add(175);
    // 167 is at the front, so the codes behind it have to move up.
    list.Remove(167);
    EXPECT_EQ(Codes(list), (std::vector<int>{171, 175, 179}));
    list.Remove(170);  // absent
    list.Remove(179);  // the blank never goes
    EXPECT_EQ(Codes(list), (std::vector<int>{171, 175, 179}));
    EXPECT_TRUE(list.Contains(175));
    list.Remove(171);
    list.Remove(175);
    EXPECT_EQ(Codes(list), std::vector<int>{179});
    // With no code left, the blank itself is on top.
    EXPECT_EQ(list.Top(), 179);
    list.Add(170);
    list.Reset();
    EXPECT_EQ(Codes(list), std::vector<int>{179});
}

}  // namespace
