#include <gtest/gtest.h>

#include "model/functions/CEFJCallQueue.h"
#include "model/functions/CEFJEmergencyQueue.h"
#include "model/functions/CEFJGroupVolume.h"
#include "model/functions/CEFJUIDInterrogate.h"
#include "model/functions/CEFJUIDSelectCall.h"
#include "model/functions/PlainEfjFunctions.h"
#include "platform/Exceptions.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/ByteBuilder.h"

namespace {

std::unique_ptr<CData> NewFunction(const char* className) {
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return cls != nullptr ? DowncastOwned<CData>(cls->CreateObject()) : nullptr;
}

struct LayoutCase {
    const char* className;
    uint16_t typeId;
    uint16_t mask;
    CByteBuilder ownFields;  // after the version DWORD
};

}  // namespace

// A new object of each EFJ class, created by name, stores version 1, its
// defaults in archive order (flags as one byte each) and an unbound base
// block with its own type and mask.
TEST(EfjFunctionsTest, NewObjectsStoreDefaults) {
    const LayoutCase cases[] = {
        {"CEFJAllCall", 85, 0x0001, CByteBuilder()},
        {"CEFJAssignableGroup", 86, 0x10A2, CByteBuilder().Word(1).Word(1)},
        {"CEFJBreakIn", 87, 0x0001, CByteBuilder().Word(1)},
        {"CEFJCallQueue", 88, 0x0001, CByteBuilder().Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1)},
        {"CEFJCallQueueAnswer", 89, 0x0001, CByteBuilder().Byte(0)},
        {"CEFJEmergency", 90, 0x0001, CByteBuilder()},
        {"CEFJEmergencyClear", 91, 0x0001, CByteBuilder()},
        {"CEFJEmergencyQueue", 92, 0x0001,
         CByteBuilder().Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1)},
        {"CEFJEncryption", 93, 0x0001, CByteBuilder()},
        {"CEFJGroupCell", 94, 0x0001, CByteBuilder().Byte(0).Word(0).Word(1)},
        {"CEFJGroupVolume", 95, 0x0001, CByteBuilder().Byte(0).Word(1).Word(0).Word(3)},
        {"CEFJListen", 96, 0x0001, CByteBuilder().Byte(0).Word(1).Word(0)},
        {"CEFJUIDInterrogate", 97, 0x0001, CByteBuilder().Byte(0).Word(0)},
        {"CEFJUIDDirectCall", 98, 0x0001, CByteBuilder().Word(0)},
        {"CEFJUIDSelectCall", 99, 0x0001, CByteBuilder().Word(0)},
        {"CEFJUIDPtt", 100, 0x0001, CByteBuilder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto function = NewFunction(c.className);
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->FunctionTypeId(), c.typeId);
        EXPECT_EQ(function->m_wBindingMask, c.mask);
        const auto expected =
            CByteBuilder().DWord(1).Bytes(c.ownFields.Get()).DataBlock(c.mask, 0, 0x4000, 0, c.typeId).Get();
        EXPECT_EQ(StoreBlock(*function), expected);

        // Any version number is read with the one layout.
        auto loaded = NewFunction(c.className);
        auto other =
            CByteBuilder().DWord(7).Bytes(c.ownFields.Get()).DataBlock(c.mask, 0, 0x4000, 0, c.typeId);
        EXPECT_EQ(LoadBlock(*loaded, other.Get()), 0u);
    }
}

TEST(EfjFunctionsTest, QueueColumnsKeepTheirOrder) {
    CEFJCallQueue queue;
    queue.m_columns.m_bStatus = 0;
    queue.m_columns.m_bHomeRepeater = 0;
    queue.m_columns.m_bUnitId = 0;
    const auto bytes = StoreBlock(queue);
    const auto expected = CByteBuilder()
                              .DWord(1)
                              .Byte(1)
                              .Byte(0)
                              .Byte(1)
                              .Byte(1)
                              .Byte(0)
                              .Byte(1)
                              .Byte(0)
                              .DataBlock(0x0001, 0, 0x4000, 0, 88)
                              .Get();
    EXPECT_EQ(bytes, expected);

    CEFJEmergencyQueue emergency;
    EXPECT_EQ(LoadBlock(emergency, CByteBuilder()
                                       .DWord(2)
                                       .Bytes(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 11))
                                       .DataBlock(0x0001, 0, 0x4000, 0, 92)
                                       .Get()),
              0u);
    EXPECT_EQ(emergency.m_columns, queue.m_columns);
}

TEST(EfjFunctionsTest, GroupVolumeReadsOtherVersionsAsVersionOne) {
    for (uint32_t version : {1u, 2u, 0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        CEFJGroupVolume volume;
        const auto bytes =
            CByteBuilder().DWord(version).Byte(1).Word(4).Word(0).Word(7).DataBlock(0x4000, 0, 0x0001, 0, 95);
        EXPECT_EQ(LoadBlock(volume, bytes.Get()), 0u);
        EXPECT_EQ(volume.m_bAssignable, 1);
        EXPECT_EQ(volume.m_wAssignableGroup, 4);
        EXPECT_EQ(volume.m_wGroupId, 0);
        EXPECT_EQ(volume.m_wDefaultVolume, 7);
        EXPECT_EQ(volume.m_wBindingKind, 0x0001);
        EXPECT_EQ(volume.m_wBindingMask, 0x0001);
    }
}

TEST(EfjFunctionsTest, TruncatedBlockRaises) {
    CEFJUIDInterrogate interrogate;
    EXPECT_THROW(LoadBlock(interrogate, CByteBuilder().DWord(1).Byte(1).Byte(0x12).Get()), CArchiveException);
}

TEST(EfjFunctionsTest, CloneKeepsUnitAndBinding) {
    auto original = std::make_unique<CEFJUIDSelectCall>();
    original->m_wUID = 4711;
    original->m_wBindingKind = 0x0001;
    std::unique_ptr<CData> copy = original->Clone();
    original.reset();
    auto* select = DynamicDowncast<CEFJUIDSelectCall>(copy.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->m_wUID, 4711);
    EXPECT_EQ(select->m_wBindingKind, 0x0001);
    EXPECT_EQ(select->FunctionTypeId(), 99);

    CEFJUIDSelectCall same;
    same.m_wUID = 12;
    same.CopyFrom(same);
    EXPECT_EQ(same.m_wUID, 12);
}
