#include <gtest/gtest.h>

#include "model/CCardData.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CBurstToneKey.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialCADMacro.h"
#include "platform/Exceptions.h"
#include "tests/model/FunctionLayoutCase.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

std::unique_ptr<CSerialCADMacro> Entry(const std::string& received, std::unique_ptr<CData> function) {
    auto entry = std::make_unique<CSerialCADMacro>();
    entry->m_strReceived = received;
    entry->m_pFunction = std::move(function);
    return entry;
}

// An interface whose list holds an alert, an auxiliary output, a second
// alert (its class record is then a class index) and an empty slot.
std::unique_ptr<CSerialCADInterface> MakeInterface() {
    auto cad = std::make_unique<CSerialCADInterface>();
    cad->m_wStringLength = 4;
    cad->m_wComPort = 4;
    auto alert = std::make_unique<CAlert>();
    alert->m_fFirstToneFrequency = 1500.0f;
    alert->m_wBindingKind = 0x1000;
    alert->m_wAssignableChannel = 3;
    auto output = std::make_unique<CAuxiliaryOutput>();
    output->m_wIoPort = 12;
    auto second = std::make_unique<CAlert>();
    second->m_wButtonOperation = 1;
    cad->m_translations.push_back(Entry("A001", std::move(alert)));
    cad->m_translations.push_back(Entry("B002", std::move(output)));
    cad->m_translations.push_back(Entry("C003", std::move(second)));
    cad->m_translations.push_back(nullptr);
    return cad;
}

}  // namespace

// A new object of each class, created by name, stores version 1, its
// defaults in archive order and an unbound base block of its own type.
TEST(AuxiliaryFunctionsTest, NewObjectsStoreDefaults) {
    const FunctionLayoutCase cases[] = {
        {"CAuxiliaryInput", 8, 0x244A,
         CByteBuilder().DWord(1).Word(0).Word(0).String("").Float(0.0f).Word(1)},
        {"CAuxiliaryOutput", 9, 0x244A, CByteBuilder().DWord(1).Word(0).Word(0).DWord(0).Word(1).Word(0)},
        {"CRecorder", 45, 0x4000, CByteBuilder().DWord(1).Word(0).Word(0).Word(0)},
        {"CRepeaterDisable", 46, 0x10A2, CByteBuilder().DWord(1)},
        {"CSerialCADInterface", 51, 0x4000,
         CByteBuilder().DWord(1).Word(1).Word(0).Word(0).Word(1).Word(0).Word(0).Word(0).Word(0).Word(0).Word(
             0)},
        {"CSerialOutput", 52, 0x4000,
         CByteBuilder().DWord(1).String("").Word(1).Word(0).Word(0).Word(0).Word(0)},
        {"CVoterCell", 62, 0x000A, CByteBuilder().DWord(1).Word(0).Word(0).String("")},
        {"CVoterControl", 63, 0x4000, CByteBuilder().DWord(1).Word(0)},
        {"CRecorderInternal", 80, 0x4000, CByteBuilder().DWord(1).Word(0)},
        {"CRecorderPlayLast", 81, 0x4000, CByteBuilder().DWord(1).Word(0)},
    };
    for (const auto& c : cases) {
        ExpectNewObjectLayout(c);
    }
}

TEST(AuxiliaryFunctionsTest, AudibleAlarmWhenToneAboveZero) {
    const std::pair<float, bool> cases[] = {{1000.0f, true}, {1.0f, true}, {0.0f, false}, {-1.0f, false}};
    for (auto [tone, audible] : cases) {
        CAuxiliaryInput input;
        input.m_fAlarmTone = tone;
        EXPECT_EQ(input.HasAudibleAlarm(), audible) << tone;
    }
}

// Any version number is read with the one layout; the fields land in order.
TEST(AuxiliaryFunctionsTest, AuxiliaryInputLoadsFieldsInOrder) {
    CAuxiliaryInput input;
    const auto bytes =
        CByteBuilder().DWord(5).Word(2).Word(11).String("Alarms").Float(1000.0f).Word(1).DataBlock(
            0x0001, 0, 0x0040, 0, 8);
    EXPECT_EQ(LoadBlock(input, bytes.Get()), 0u);
    EXPECT_EQ(input.m_wInputType, 2);
    EXPECT_EQ(input.m_wIoPort, 11);
    EXPECT_EQ(input.m_strScreenName, "Alarms");
    EXPECT_TRUE(input.HasAudibleAlarm());
    EXPECT_EQ(input.m_wBindingKind, 0x0040);
    EXPECT_EQ(input.m_wBindingMask, 0x244A);
}

TEST(AuxiliaryFunctionsTest, EchoFlagKeepsItsLowWord) {
    CSerialCADInterface cad;
    cad.m_bEchoCharacters = 0x10001;
    const auto bytes = StoreBlock(cad);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 0);
    CSerialCADInterface loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_bEchoCharacters, 1);
}

TEST(AuxiliaryFunctionsTest, EntryWithoutFunction) {
    CSerialCADMacro entry;
    entry.m_strReceived = "X9";
    const auto bytes = StoreBlock(entry);
    EXPECT_EQ(bytes, CByteBuilder().DWord(1).String("X9").Word(0).Get());

    CSerialCADMacro loaded;
    loaded.m_pFunction = std::make_unique<CAlert>();
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_strReceived, "X9");
    EXPECT_EQ(loaded.m_pFunction, nullptr);
}

// The list round-trips with every entry's class and fields; loading
// replaces the entries held before.
TEST(AuxiliaryFunctionsTest, TranslationListRoundTrip) {
    auto source = MakeInterface();
    const auto bytes = StoreBlock(*source);

    CSerialCADInterface loaded;
    loaded.m_translations.push_back(Entry("OLD", std::make_unique<CBurstToneKey>()));
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_wStringLength, 4);
    EXPECT_EQ(loaded.m_wComPort, 4);
    ASSERT_EQ(loaded.m_translations.size(), 4u);
    EXPECT_EQ(loaded.m_translations[0]->m_strReceived, "A001");
    auto* alert = DynamicDowncast<CAlert>(loaded.m_translations[0]->m_pFunction.get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->m_fFirstToneFrequency, 1500.0f);
    EXPECT_EQ(alert->m_wAssignableChannel, 3);
    auto* output = DynamicDowncast<CAuxiliaryOutput>(loaded.m_translations[1]->m_pFunction.get());
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->m_wIoPort, 12);
    auto* second = DynamicDowncast<CAlert>(loaded.m_translations[2]->m_pFunction.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_wButtonOperation, 1);
    EXPECT_EQ(loaded.m_translations[3], nullptr);
    EXPECT_EQ(StoreBlock(loaded), bytes);
}

TEST(AuxiliaryFunctionsTest, CopyClonesEveryEntry) {
    auto source = MakeInterface();
    source->m_wReserved = 9;
    auto copy = source->Clone();
    auto* cad = DynamicDowncast<CSerialCADInterface>(copy.get());
    ASSERT_NE(cad, nullptr);
    EXPECT_EQ(cad->m_wReserved, 9);
    ASSERT_EQ(cad->m_translations.size(), 4u);
    EXPECT_EQ(cad->m_translations[3], nullptr);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(cad->m_translations[i]->m_pFunction.get(), source->m_translations[i]->m_pFunction.get());
    }
    static_cast<CAlert&>(*cad->m_translations[0]->m_pFunction).m_fFirstToneFrequency = 700.0f;
    EXPECT_EQ(static_cast<CAlert&>(*source->m_translations[0]->m_pFunction).m_fFirstToneFrequency, 1500.0f);

    // A copy onto a list that held entries keeps only the source's; a copy
    // onto itself changes nothing.
    CSerialCADInterface target;
    target.m_translations.push_back(Entry("OLD", nullptr));
    target.CopyFrom(*cad);
    EXPECT_EQ(target.m_translations.size(), 4u);
    EXPECT_EQ(target.m_translations[0]->m_strReceived, "A001");
    target.CopyFrom(target);
    EXPECT_EQ(target.m_translations.size(), 4u);
    EXPECT_NE(target.m_translations[1]->m_pFunction, nullptr);
}

// Records of the wrong class, in the list or as an entry's function, and
// counts beyond the data are damage.
TEST(AuxiliaryFunctionsTest, DamagedTranslationListRaises) {
    const auto header = [] {
        return CByteBuilder().DWord(1).Word(1).Word(0).Word(0).Word(1).Word(0).Word(0).Word(0).Word(0).Word(
            0);
    };
    const CByteBuilder cases[] = {
        // An element that is a key function, not a translation entry.
        header().Word(1).NewClass("CAlert").Bytes(StoreBlock(*std::make_unique<CAlert>())),
        // An entry whose function object is a card reference.
        header()
            .Word(1)
            .NewClass("CSerialCADMacro")
            .DWord(1)
            .String("A")
            .NewClass("CCardData")
            .DWord(1)
            .Word(1)
            .Word(0)
            .Word(2),
        // A count larger than the data left.
        header().Word(500),
        // The data ends inside an entry.
        header().Word(1).NewClass("CSerialCADMacro").DWord(1).String("ABC"),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        CSerialCADInterface cad;
        auto bytes = cases[i];
        bytes.DataBlock(0x4000, 0, 0x4000, 0, 51);
        EXPECT_THROW(LoadBlock(cad, bytes.Get()), CArchiveException);
    }
}
