/*
 * Checks that pressing and releasing a key bound to CPriorityTransmit sets and clears the
 * position's priority transmit flag, that the press is announced with its source, and that a
 * second such key copies an announced state, without any packet being sent.
 */
#include "runtime/keys/radio/CPriorityTransmitHndlr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/functions/PlainTransmitFunctions.h"
#include "runtime/core/app/CPositionState.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

using CPriorityTransmitHndlrTest = CTransmitFamilyTest;

TEST_F(CPriorityTransmitHndlrTest, TheKeySetsThePositionsFlagAndEveryPriorityKeyFollows) {
    Key key = MakeKey(Bound<CPriorityTransmit>(BIND_NOT_BOUND), 1);
    Key other = MakeKey(Bound<CPriorityTransmit>(BIND_NOT_BOUND), 1);
    ASSERT_NE(key.Handler<CPriorityTransmitHndlr>(), nullptr);
    CKeyPressHndlr* handler = key.function->GetHandler();

    Event(key, 1);
    EXPECT_EQ(ThePositionState().IsPriorityTransmit(), 1);
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"H73:0,1+src"}));
    // The test delivers the announcement itself, naming the first key's handler as source; as that
    // is not the receiver, the second key follows it.
    other.function->GetHandler()->OnNotify(CPriorityTransmitHndlr::kFunctionType, 0, 1, handler);
    EXPECT_EQ(other.view->GetState(), 1);
    // Its own announcement leaves the key as it is.
    handler->OnNotify(CPriorityTransmitHndlr::kFunctionType, 0, 0, handler);
    EXPECT_EQ(handler->GetOnFlag(), 1);

    Event(key, 0);
    EXPECT_EQ(ThePositionState().IsPriorityTransmit(), 0);
    other.function->GetHandler()->OnNotify(CPriorityTransmitHndlr::kFunctionType, 0, 0, handler);
    EXPECT_EQ(other.view->GetState(), 0);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
