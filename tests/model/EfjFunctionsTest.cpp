/*
 * Pins down the archive bytes of the EFJ function keys and what must survive loading and copying.
 * A table of expected layouts drives the shared layout helper class by class, while the later
 * tests set fields on one key, send it through StoreBlock or LoadBlock and compare bytes or
 * fields. LoadBlock is expected to return 0 after a complete record, so a reader that takes one
 * field too few is noticed too.
 */
#include <gtest/gtest.h>

#include "model/functions/CEFJCallQueue.h"
#include "model/functions/CEFJEmergencyQueue.h"
#include "model/functions/CEFJGroupVolume.h"
#include "model/functions/CEFJUIDInterrogate.h"
#include "model/functions/CEFJUIDSelectCall.h"
#include "model/functions/PlainEfjFunctions.h"
#include "platform/Exceptions.h"
#include "tests/model/FunctionLayoutCase.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

// A new object of each EFJ class, created by name, stores version 1, its
// defaults in archive order (flags as one byte each) and an unbound base
// block with its own type and mask.
TEST(EfjFunctionsTest, NewObjectsStoreDefaults) {
    const FunctionLayoutCase cases[] = {
        {"CEFJAllCall", 85, 0x0001, CByteBuilder().DWord(1)},
        {"CEFJAssignableGroup", 86, 0x10A2, CByteBuilder().DWord(1).Word(1).Word(1)},
        {"CEFJBreakIn", 87, 0x0001, CByteBuilder().DWord(1).Word(1)},
        {"CEFJCallQueue", 88, 0x0001,
         CByteBuilder().DWord(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1)},
        {"CEFJCallQueueAnswer", 89, 0x0001, CByteBuilder().DWord(1).Byte(0)},
        {"CEFJEmergency", 90, 0x0001, CByteBuilder().DWord(1)},
        {"CEFJEmergencyClear", 91, 0x0001, CByteBuilder().DWord(1)},
        {"CEFJEmergencyQueue", 92, 0x0001,
         CByteBuilder().DWord(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1).Byte(1)},
        {"CEFJEncryption", 93, 0x0001, CByteBuilder().DWord(1)},
        {"CEFJGroupCell", 94, 0x0001, CByteBuilder().DWord(1).Byte(0).Word(0).Word(1)},
        {"CEFJGroupVolume", 95, 0x0001, CByteBuilder().DWord(1).Byte(0).Word(1).Word(0).Word(3)},
        {"CEFJListen", 96, 0x0001, CByteBuilder().DWord(1).Byte(0).Word(1).Word(0)},
        {"CEFJUIDInterrogate", 97, 0x0001, CByteBuilder().DWord(1).Byte(0).Word(0)},
        {"CEFJUIDDirectCall", 98, 0x0001, CByteBuilder().DWord(1).Word(0)},
        {"CEFJUIDSelectCall", 99, 0x0001, CByteBuilder().DWord(1).Word(0)},
        {"CEFJUIDPtt", 100, 0x0001, CByteBuilder().DWord(1)},
    };
    for (const auto& c : cases) {
        ExpectNewObjectLayout(c);
        // Any version number is read with the one layout.
        auto loaded = NewFunction(c.className);
        auto other = c.ownBlock.Get();
        // Integers are stored low byte first, so this turns the leading version DWORD from 1 into
        // 7 and leaves the fields behind it untouched.
        other[0] = 7;
        EXPECT_EQ(
            LoadBlock(*loaded, CByteBuilder().Bytes(other).DataBlock(c.mask, 0, 0x4000, 0, c.typeId).Get()),
            0u);
    }
}

// The seven flags come out as 1 0 1 1 0 1 0. The pattern is not symmetric, so a reversed column
// order, or a set and a cleared column trading places, changes the bytes.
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
    // Bytes 4 to 10 are the seven flags behind the four version bytes. Reusing them under version
    // 2 and type 92 shows that the emergency queue reads the flags in the same order as the call
    // queue.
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
        // The stored base block carries mask 0x4000 and binding kind 0x0001. The loaded key must
        // report mask 0x0001, so the mask in the file does not decide the mask of the object.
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
    // After the version and the flag byte only one byte is left for a two-byte field, so the load
    // must raise instead of returning half a value.
    EXPECT_THROW(LoadBlock(interrogate, CByteBuilder().DWord(1).Byte(1).Byte(0x12).Get()), CArchiveException);
}

TEST(EfjFunctionsTest, CloneKeepsUnitAndBinding) {
    auto original = std::make_unique<CEFJUIDSelectCall>();
    original->m_wUID = 4711;
    original->m_wBindingKind = 0x0001;
    std::unique_ptr<CData> copy = original->Clone();
    // Destroying the original before the checks shows that the copy does not lean on its storage.
    original.reset();
    auto* select = DynamicDowncast<CEFJUIDSelectCall>(copy.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->m_wUID, 4711);
    EXPECT_EQ(select->m_wBindingKind, 0x0001);
    EXPECT_EQ(select->FunctionTypeId(), 99);

    CEFJUIDSelectCall same;
    same.m_wUID = 12;
    // CopyFrom may not clear the target before it reads the source, because here both are the same
    // object.
    same.CopyFrom(same);
    EXPECT_EQ(same.m_wUID, 12);
}
