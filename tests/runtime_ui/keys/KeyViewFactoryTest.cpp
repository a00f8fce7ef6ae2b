/*
 * Checks that CreateKeyView picks the concrete view class from the function type of a stored key
 * and moves the function out of that key into the view. The first test builds a stored key per
 * function type with MakeDisplayKey, passes it through the factory and compares the dynamic type
 * of the result. The second shows that for type 45 the type alone does not decide: the command
 * inside the recorder function counts too.
 */
#include "runtime/ui/keys/KeyViewFactory.h"

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "model/CMessageBoxID2TextMap.h"
#include "model/functions/CRecorder.h"
#include "runtime/ui/keys/CAliListKey.h"
#include "runtime/ui/keys/CAliTextKey.h"
#include "runtime/ui/keys/CAssignmentListKey.h"
#include "runtime/ui/keys/CBrowserKeyView.h"
#include "runtime/ui/keys/CCallerIdListKey.h"
#include "runtime/ui/keys/CChannelCellKey.h"
#include "runtime/ui/keys/CEditScreenKey.h"
#include "runtime/ui/keys/CIndicatorKey.h"
#include "runtime/ui/keys/CListBoxScreenKey.h"
#include "runtime/ui/keys/CListControlKey.h"
#include "runtime/ui/keys/CMessageTextKey.h"
#include "runtime/ui/keys/CPhoneBookKey.h"
#include "runtime/ui/keys/CRecorderKey.h"
#include "runtime/ui/keys/CTddFormKey.h"
#include "runtime/ui/keys/CTddListKey.h"
#include "runtime/ui/keys/CTextDisplayKey.h"
#include "runtime/ui/keys/CTimerKey.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

TEST(KeyViewFactoryTest, EachFunctionTypeGetsItsKeyViewClass) {
    CMessageBoxID2TextMap texts;
    const struct {
        uint16_t type;
        // A type_info cannot be copied, so the table holds references; the objects typeid refers
        // to live until the program ends.
        const std::type_info& view;
    } cases[] = {
        {0, typeid(CScreenKey)},         {1, typeid(CScreenKey)},         {14, typeid(CChannelCellKey)},
        {45, typeid(CRecorderKey)},      {67, typeid(CTimerKey)},         {71, typeid(CMessageTextKey)},
        {84, typeid(CIndicatorKey)},     {106, typeid(CTextDisplayKey)},  {121, typeid(CTextDisplayKey)},
        {129, typeid(CAliListKey)},      {133, typeid(CTextDisplayKey)},  {134, typeid(CAliTextKey)},
        {141, typeid(CTddFormKey)},      {147, typeid(CTddListKey)},      {6, typeid(CAssignmentListKey)},
        {31, typeid(CListBoxScreenKey)}, {70, typeid(CEditScreenKey)},    {74, typeid(CPhoneBookKey)},
        {82, typeid(CCallerIdListKey)},  {101, typeid(CVotedAniListKey)}, {118, typeid(CListScreenKey)},
        {154, typeid(CBrowserKeyView)},  {156, typeid(CBrowserKeyView)},
    };
    for (const auto& c : cases) {
        auto stored = MakeDisplayKey(c.type);
        auto view = CreateKeyView(*stored, nullptr, texts);
        ASSERT_NE(view, nullptr);
        // typeid gives the dynamic type only through a reference to a polymorphic object; applied
        // to the smart pointer it would name the pointer's own type.
        const CScreenKey& made = *view;
        EXPECT_EQ(typeid(made), c.view) << c.type;
        EXPECT_EQ(view->FunctionType(), c.type);
        EXPECT_EQ(stored->GetFunction(), nullptr) << "the view takes the function over";
    }
}

TEST(KeyViewFactoryTest, OnlyTheRecordersDisplayKeyIsARecorderDisplay) {
    CMessageBoxID2TextMap texts;
    auto stored = MakeDisplayKey(45);
    // The command has to be set before CreateKeyView runs, because afterwards the stored key no
    // longer holds the function. The cast to a reference throws if the function is not a
    // CRecorder, so a wrong fixture fails here instead of writing through a null pointer.
    dynamic_cast<CRecorder&>(*stored->GetFunction()).m_wCommand = 2;
    auto view = CreateKeyView(*stored, nullptr, texts);
    const CScreenKey& made = *view;
    EXPECT_EQ(typeid(made), typeid(CScreenKey));
}

}  // namespace
