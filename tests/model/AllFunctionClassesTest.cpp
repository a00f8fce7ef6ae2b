#include <gtest/gtest.h>

#include "model/CData.h"
#include "model/FunctionTypes.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveTestUtil.h"

// Every function type's class: created by name with its id and mask, stored
// and loaded back to the same bytes, as a bare block and as an object record,
// and cloned into an independent object of the same class.
TEST(AllFunctionClassesTest, CreateRoundTripAndClone) {
    int checked = 0;
    for (const FunctionTypeInfo& type : FunctionTypes()) {
        SCOPED_TRACE(type.className);
        const CRuntimeClass* cls = CRuntimeClass::FromName(type.className);
        if (cls == nullptr) {
            ADD_FAILURE() << type.className << " is not registered";
            continue;
        }
        EXPECT_EQ(cls->m_wSchema, 0);
        EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CData));
        std::unique_ptr<CData> original = DowncastOwned<CData>(cls->CreateObject());
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(original->FunctionTypeId(), type.id);
        EXPECT_EQ(original->m_wBindingMask, type.bindingMask);

        // Give the base fields values so that the round trip checks them too.
        original->m_wBindingKind = BIND_ASSIGNABLE;
        original->m_wAssignableChannel = 7;
        original->m_card = CCardData(1, 2, 3);
        const std::vector<uint8_t> bytes = StoreBlock(*original);

        std::unique_ptr<CData> loaded = DowncastOwned<CData>(cls->CreateObject());
        EXPECT_EQ(LoadBlock(*loaded, bytes), 0u);
        EXPECT_EQ(StoreBlock(*loaded), bytes);
        EXPECT_EQ(loaded->m_wAssignableChannel, 7);

        const std::vector<uint8_t> record = StoreRecord(original.get());
        std::unique_ptr<CObject> fromRecord = LoadRecord(record, RUNTIME_CLASS(CData));
        ASSERT_NE(fromRecord, nullptr);
        EXPECT_EQ(fromRecord->GetRuntimeClass(), cls);

        std::unique_ptr<CData> copy = original->Clone();
        original.reset();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetRuntimeClass(), cls);
        // On Key Help is always bound to the channel cell control, clones too.
        if (type.id == 38) {
            EXPECT_EQ(copy->m_wBindingKind, BIND_CHANNEL_CELL_CONTROL);
            copy->m_wBindingKind = BIND_ASSIGNABLE;
        }
        EXPECT_EQ(StoreBlock(*copy), bytes);
        ++checked;
    }
    EXPECT_EQ(checked, 150);
}
