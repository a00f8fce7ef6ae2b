/*
 * Checks the byte layout in which alert, transmit and burst tone function objects are stored, and
 * how blocks of older or unknown versions load. A block starts with a four-byte version, goes on
 * with the class's own fields and ends with the base block, so a loader that reads too much or too
 * little of its own part misreads the base. The load tests build such blocks by hand, append the
 * base with WithBase, load them and compare members. Other tests store objects themselves, to
 * check defaults, round trips and clones, and the last one ties stored numbers to the texts shown
 * for them.
 */
#include <gtest/gtest.h>

#include "model/functions/AlertChoices.h"
#include "model/functions/AuxiliaryChoices.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAlertMic.h"
#include "model/functions/CBurstToneKey.h"
#include "model/functions/CDTMFBurstTone.h"
#include "model/functions/CEIPAlert.h"
#include "model/functions/CTransmit.h"
#include "model/functions/EfjChoices.h"
#include "model/functions/PlainTransmitFunctions.h"
#include "tests/model/FunctionLayoutCase.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

// The base block every fixture here ends with: bound to assignable channel 2.
CByteBuilder& WithBase(CByteBuilder& bytes, uint16_t typeId) {
    // Appends to the caller's builder and returns that same builder, so the version and own fields
    // must already be in it, and a second call would add a second base block. The 0x1000 comes
    // back as m_wBindingKind and the 2 as m_wAssignableChannel, which is how the tests see that
    // the base was reached at the right offset.
    return bytes.DataBlock(0x0001, 0, 0x1000, 2, typeId);
}

}  // namespace

// A new object of each class, created by name, stores its version, its
// defaults in archive order and an unbound base block of its own type.
TEST(AlertFunctionsTest, NewObjectsStoreDefaults) {
    // Each row gives the class name, its type number, and its own bytes starting with the version.
    // The type numbers are the ones the load tests hand to WithBase, such as 1 for CAlert and 59
    // for CTransmit. The CAlert row reads as version 2, inhibit 0, two tones of 1000 and 0, one
    // cycle, level 0 and button operation 0.
    const FunctionLayoutCase cases[] = {
        {"CAlert", 1, 0x10A2,
         CByteBuilder()
             .DWord(2)
             .Word(0)
             .Float(1000.0f)
             .Float(0.0f)
             .Float(1000.0f)
             .Float(0.0f)
             .Word(1)
             .Float(0.0f)
             .Word(0)},
        {"CBaseIntercom", 10, 0x10A2, CByteBuilder().DWord(1)},
        {"CBurstToneKey", 11, 0x1002, CByteBuilder().DWord(3).Float(0.0f).String("").DWord(0)},
        {"CDTMFBurstTone", 22, 0x1002, CByteBuilder().DWord(3).String("").String("").DWord(0)},
        {"CMonitor", 37, 0x10A2, CByteBuilder().DWord(1)},
        {"CPositionIntercom", 42, 0x0004, CByteBuilder().DWord(1)},
        {"CPublicAddress", 43, 0x000A, CByteBuilder().DWord(1)},
        {"CSelectMonitor", 49, 0x4000, CByteBuilder().DWord(1)},
        {"CSelfRepeat", 50, 0x10A2, CByteBuilder().DWord(1)},
        {"CTransmit", 59, 0x1082, CByteBuilder().DWord(2).Word(0).Word(0).Float(0.0f).String("")},
        {"CEIPAlert", 69, 0x10A2,
         CByteBuilder().DWord(1).Float(1000.0f).Float(0.0f).Word(1).Word(65535).Float(0.0f)},
        {"CPriorityTransmit", 73, 0x0040, CByteBuilder().DWord(1)},
        {"CBurstToneDisplay", 119, 0x1002, CByteBuilder().DWord(1)},
        {"CAlertMic", 120, 0x0040,
         CByteBuilder()
             .DWord(1)
             .DWord(0)
             .Float(1000.0f)
             .Float(0.0f)
             .Float(1000.0f)
             .Float(0.0f)
             .DWord(1)
             .Float(0.0f)
             .DWord(0)},
        {"CEIPOff", 127, 0x0040, CByteBuilder().DWord(1)},
    };
    for (const auto& c : cases) {
        ExpectNewObjectLayout(c);
    }
}

TEST(AlertFunctionsTest, AlertVersionOneHasNoButtonOperation) {
    CByteBuilder bytes;
    bytes.DWord(1).Word(1).Float(800.0f).Float(0.5f).Float(1200.0f).Float(0.25f).Word(3).Float(-10.0f);
    // Counted before the base goes on: 4 for the version, 2 for inhibit, 16 for the four tone
    // floats, 2 for the cycles and 4 for the level make 28. Version 2 adds one more word, the
    // button operation.
    ASSERT_EQ(bytes.Size(), 28u);
    CAlert alert;
    // Set to 1 beforehand so that the 0 expected below can only come from the load resetting a
    // field the old block lacks.
    alert.m_wButtonOperation = 1;
    EXPECT_EQ(LoadBlock(alert, WithBase(bytes, 1).Get()), 0u);
    EXPECT_EQ(alert.m_bInhibitKeying, 1);
    EXPECT_EQ(alert.m_fFirstToneFrequency, 800.0f);
    EXPECT_EQ(alert.m_fFirstToneDuration, 0.5f);
    EXPECT_EQ(alert.m_fSecondToneFrequency, 1200.0f);
    EXPECT_EQ(alert.m_fSecondToneDuration, 0.25f);
    EXPECT_EQ(alert.m_wCycles, 3);
    EXPECT_EQ(alert.m_fLevel, -10.0f);
    EXPECT_EQ(alert.m_wButtonOperation, 0);
    EXPECT_EQ(alert.m_wAssignableChannel, 2);
}

TEST(AlertFunctionsTest, AlertInhibitKeepsItsLowWord) {
    CAlert alert;
    // The member is wider than the word stored for it: of 0x10001 only the low half, 1, is
    // written.
    alert.m_bInhibitKeying = 0x10001;
    alert.m_wButtonOperation = 1;
    const auto bytes = StoreBlock(alert);
    // The version takes bytes 0 to 3, so the inhibit word is at 4 and 5, low byte first.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    CAlert loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    // These two bytes would look the same if the full value had been stored, so the round trip
    // decides: the upper half must be gone and the button operation must still follow directly.
    EXPECT_EQ(loaded.m_bInhibitKeying, 1);
    EXPECT_EQ(loaded.m_wButtonOperation, 1);
}

// Alert and Transmit know versions 1 and 2 only: any other version reads
// none of their own fields, and the base block all the same.
TEST(AlertFunctionsTest, UnknownVersionsReadOnlyTheBase) {
    // The values lie on both sides of the known 1 and 2, and 0xFFFFFFFF is also -1 if the version
    // is taken as signed.
    for (uint32_t version : {0u, 3u, 99u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        CAlert alert;
        CByteBuilder alertBytes;
        alertBytes.DWord(version);
        EXPECT_EQ(LoadBlock(alert, WithBase(alertBytes, 1).Get()), 0u);
        // The constructor's defaults must survive, as the block holds no own fields; a loader that
        // tried to read some would use up the base block's bytes.
        EXPECT_EQ(alert.m_fFirstToneFrequency, 1000.0f);
        EXPECT_EQ(alert.m_wCycles, 1);
        EXPECT_EQ(alert.m_wAssignableChannel, 2);

        CTransmit transmit;
        CByteBuilder transmitBytes;
        transmitBytes.DWord(version);
        EXPECT_EQ(LoadBlock(transmit, WithBase(transmitBytes, 59).Get()), 0u);
        EXPECT_EQ(transmit.m_wBurstType, 0);
        EXPECT_EQ(transmit.m_wBindingKind, 0x1000);
    }
}

TEST(AlertFunctionsTest, TransmitVersionOneHasNoDigits) {
    CTransmit transmit;
    // Stale digits, which loading a version 1 block has to clear.
    transmit.m_strBurstDigits = "12";
    CByteBuilder bytes;
    bytes.DWord(1).Word(16).Word(1).Float(1750.0f);
    EXPECT_EQ(LoadBlock(transmit, WithBase(bytes, 59).Get()), 0u);
    EXPECT_EQ(transmit.m_wTransmitFrequency, 16);
    EXPECT_EQ(transmit.m_wBurstType, 1);
    EXPECT_EQ(transmit.m_fBurstFrequency, 1750.0f);
    EXPECT_EQ(transmit.m_strBurstDigits, "");

    // The current version does carry the digits, so they survive a store and load.
    CTransmit current;
    current.m_wBurstType = 2;
    current.m_strBurstDigits = "*12#";
    CTransmit loaded;
    EXPECT_EQ(LoadBlock(loaded, StoreBlock(current)), 0u);
    EXPECT_EQ(loaded.m_strBurstDigits, "*12#");
}

// The burst tone keys: version 3 reads all; 1 drops a leading string; any
// other version below 3 holds the burst alone; above 3 reads nothing.
TEST(AlertFunctionsTest, BurstToneKeyVersions) {
    struct Case {
        // Signed on purpose: -5 is written as 0xFFFFFFFB, and its row expects the burst to be read
        // as for other versions below 3. An unsigned comparison would put it above 3 and leave the
        // frequency at 0.
        int32_t version;
        CByteBuilder own;  // after the version
        float frequency;
        const char* name;
        int32_t autoHide;
    };
    const Case cases[] = {
        {3, CByteBuilder().Float(1200.0f).String("Fire").DWord(1), 1200.0f, "Fire", 1},
        {2, CByteBuilder().Float(1300.0f), 1300.0f, "", 0},
        {1, CByteBuilder().String("old").Float(1400.0f), 1400.0f, "", 0},
        {0, CByteBuilder().Float(1500.0f), 1500.0f, "", 0},
        {-5, CByteBuilder().Float(1600.0f), 1600.0f, "", 0},
        {4, CByteBuilder(), 0.0f, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CBurstToneKey key;
        CByteBuilder bytes;
        // The row's own bytes are copied into a fresh builder, because WithBase changes the
        // builder it is given and the rows are const.
        bytes.DWord(static_cast<uint32_t>(c.version)).Bytes(c.own.Get());
        EXPECT_EQ(LoadBlock(key, WithBase(bytes, 11).Get()), 0u);
        EXPECT_EQ(key.m_fBurstFrequency, c.frequency);
        EXPECT_EQ(key.m_strBurstName, c.name);
        EXPECT_EQ(key.m_bAutoHide, c.autoHide);
        EXPECT_EQ(key.m_wAssignableChannel, 2);
    }
}

TEST(AlertFunctionsTest, DtmfBurstToneVersions) {
    struct Case {
        int32_t version;
        CByteBuilder own;
        const char* digits;
        const char* name;
    };
    // Same version rules as the burst tone key, with a digit string in place of the frequency. In
    // version 1 the first string is read and discarded, so "99" becomes the digits; version 7
    // reads neither string and both stay empty.
    const Case cases[] = {
        {3, CByteBuilder().String("12AB").String("Unit 7").DWord(0), "12AB", "Unit 7"},
        {2, CByteBuilder().String("*5#"), "*5#", ""},
        {1, CByteBuilder().String("dropped").String("99"), "99", ""},
        {7, CByteBuilder(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CDTMFBurstTone key;
        CByteBuilder bytes;
        bytes.DWord(static_cast<uint32_t>(c.version)).Bytes(c.own.Get());
        EXPECT_EQ(LoadBlock(key, WithBase(bytes, 22).Get()), 0u);
        EXPECT_EQ(key.m_strBurstDigits, c.digits);
        EXPECT_EQ(key.m_strBurstName, c.name);
        EXPECT_EQ(key.m_bAutoHide, 0);
    }
}

TEST(AlertFunctionsTest, AlertMicReadsAnyVersion) {
    // The layout does not depend on the version here, so all four numbers must give the same
    // members. Unlike in CAlert, the cycles and the button operation are double words, and a delay
    // comes before the tones.
    for (uint32_t version : {0u, 1u, 2u, 77u}) {
        SCOPED_TRACE(version);
        CAlertMic mic;
        CByteBuilder bytes;
        bytes.DWord(version)
            .DWord(250)
            .Float(900.0f)
            .Float(1.0f)
            .Float(1100.0f)
            .Float(2.0f)
            .DWord(5)
            .Float(-20.0f)
            .DWord(1);
        EXPECT_EQ(LoadBlock(mic, WithBase(bytes, 120).Get()), 0u);
        EXPECT_EQ(mic.m_nPreToneDelay, 250);
        EXPECT_EQ(mic.m_fSecondToneFrequency, 1100.0f);
        EXPECT_EQ(mic.m_nCycles, 5);
        EXPECT_EQ(mic.m_fLevel, -20.0f);
        EXPECT_EQ(mic.m_nButtonOperation, 1);
    }
}

TEST(AlertFunctionsTest, CloneCopiesEveryField) {
    auto original = std::make_unique<CDTMFBurstTone>();
    original->m_strBurstDigits = "123";
    original->m_strBurstName = "Station 4";
    original->m_bAutoHide = 1;
    // The binding is set as well, so that the comparison of stored bytes covers the base block and
    // not just the class's own strings.
    original->m_wBindingKind = 0x0002;
    original->m_card = CCardData(1, 2, 5);
    const auto before = StoreBlock(*original);
    std::unique_ptr<CData> copy = original->Clone();
    // The original is destroyed before the copy is looked at, so the copy has to stand on its own;
    // its bytes are compared with those taken earlier.
    original.reset();
    // Clone returns a CData pointer, so the concrete class is checked before the copy is
    // dereferenced.
    ASSERT_NE(DynamicDowncast<CDTMFBurstTone>(copy.get()), nullptr);
    EXPECT_EQ(StoreBlock(*copy), before);
}

// Stored values index the editor's texts; the one-digit frequencies carry
// two blanks, and a manufacturer without commands has no texts.
TEST(AlertFunctionsTest, ChoiceTextsByStoredValue) {
    // Entry 0 is the current frequency, which leaves 16 numbered ones; the 16 loaded in the
    // Transmit test is thus the last valid index. The size is asserted first because the next
    // lines index into the table.
    ASSERT_EQ(kTransmitFrequencyChoices.size(), 17u);
    EXPECT_STREQ(kTransmitFrequencyChoices[0], "Current Frequency");
    EXPECT_STREQ(kTransmitFrequencyChoices[9], "Frequency  9");
    EXPECT_STREQ(kTransmitFrequencyChoices[10], "Frequency 10");
    EXPECT_STREQ(kTransmitBurstTypeChoices[2], "DTMF");
    EXPECT_STREQ(kAlertButtonOperationChoices[1], "Momentary");
    // The same stored command number means different things by manufacturer: 5 is "Restore" for 0
    // and "Stop/Last" for 1, so a command can't be read without its manufacturer.
    EXPECT_STREQ(RecorderCommandChoices(0)[5], "Restore");
    EXPECT_STREQ(RecorderCommandChoices(1)[5], "Stop/Last");
    EXPECT_TRUE(RecorderCommandChoices(2).empty());
    EXPECT_EQ(kRecorderComPortChoices.size(), 4u);
    EXPECT_STREQ(kSerialComPortChoices[4], "QEL");
    EXPECT_EQ(kAuxiliaryCardPortChoices.size(), 6u);
    EXPECT_STREQ(kAuxiliaryLocalPortChoices[13], "Tel 2");
    EXPECT_STREQ(kEfjDefaultVolumeChoices[7], "7");
    EXPECT_STREQ(kEfjQueueColumnCaptions[4], "Home Repeater #");
}
