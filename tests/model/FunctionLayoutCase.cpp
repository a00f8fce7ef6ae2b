/*
 * Looks a case's class up in the function type table and creates it by name, so the table, the
 * runtime class and the stored bytes must agree on one type.
 */
#include "tests/model/FunctionLayoutCase.h"

#include <gtest/gtest.h>

#include "model/FunctionTypes.h"
#include "tests/support/ArchiveTestUtil.h"

std::unique_ptr<CData> NewFunction(const char* className) {
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return cls != nullptr ? DowncastOwned<CData>(cls->CreateObject()) : nullptr;
}

void ExpectNewObjectLayout(const FunctionLayoutCase& c) {
    SCOPED_TRACE(c.className);
    const FunctionTypeInfo* type = FindFunctionType(c.typeId);
    // A fatal check leaves only this helper, before the null pointer is read; the calling test
    // runs on.
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->className, c.className);
    EXPECT_EQ(type->bindingMask, c.mask);
    auto function = NewFunction(c.className);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->FunctionTypeId(), c.typeId);
    EXPECT_EQ(function->m_wBindingMask, c.mask);
    const auto expected =
        CByteBuilder().Bytes(c.ownBlock.Get()).DataBlock(c.mask, 0, 0x4000, 0, c.typeId).Get();
    EXPECT_EQ(StoreBlock(*function), expected);
}
