/*
 * Fixes the behaviour of the encoder tone plans: their archive layout, equality, copying, code
 * checks, packet building, choice texts and factory. Each format writes its own fields first and
 * then the shared base block, whose last word is the format code, so most expected byte strings
 * are built from BaseBlock. Equality serves as the yardstick for loads and copies, which is why it
 * is tested field by field in both directions. Packet building goes through an installed builder,
 * replaced here by one that records its arguments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/functions/CEncoderFormatBase.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderPacketBuilder.h"
#include "model/functions/CEncoderToneStep.h"
#include "model/functions/EncoderChoices.h"
#include "model/functions/EncoderFormatFactory.h"
#include "model/functions/EncoderFormats.h"
#include "platform/Exceptions.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CInstalledService.h"
#include "tests/support/ToneStepTestUtil.h"

namespace {

// Builds the 14 bytes that end every format record: a version DWORD of 1, two words, a four-byte
// float and the format code. A format's own fields have a version of their own, so a complete
// derived record holds two version numbers.
CByteBuilder BaseBlock(uint16_t codePlan, uint16_t talkDelay, float level, uint16_t formatCode) {
    CByteBuilder b;
    b.DWord(1).Word(codePlan).Word(talkDelay).Float(level).Word(formatCode);
    return b;
}

}  // namespace

TEST(EncoderToneStepTest, NewStepArchivesAsZeros) {
    CEncoderToneStep step;
    const auto bytes = StoreBlock(step);
    // Four version bytes, four floats of four bytes and a two-byte duration make 4 + 16 + 2 = 22.
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes, CByteBuilder().DWord(1).Float(0).Float(0).Float(0).Float(0).Word(0).Get());
}

// Each change touches one field of a copy of the same base step. If DiffersFrom skipped a field,
// the matching row would report no difference, and the index in the message names that row.
TEST(EncoderToneStepTest, DiffersFromEachField) {
    const auto base = ToneStep(1000, 1200, -10, -12, 500);
    const std::vector<std::function<void(CEncoderToneStep&)>> changes = {
        [](CEncoderToneStep& s) { s.m_fFrequency1 = 1001; }, [](CEncoderToneStep& s) { s.m_fFrequency2 = 1; },
        [](CEncoderToneStep& s) { s.m_fLevel1 = -11; },      [](CEncoderToneStep& s) { s.m_fLevel2 = -13; },
        [](CEncoderToneStep& s) { s.m_wDuration = 501; },
    };
    // The constructor taking a step pointer must carry over all five fields, or this unchanged
    // copy would already differ.
    CEncoderToneStep same(base.get());
    EXPECT_FALSE(same.DiffersFrom(*base));
    for (size_t i = 0; i < changes.size(); ++i) {
        CEncoderToneStep changed(base.get());
        changes[i](changed);
        EXPECT_TRUE(changed.DiffersFrom(*base)) << i;
    }
    // Floats compare as numbers: -0.0 equals 0.0.
    CEncoderToneStep zero;
    CEncoderToneStep negativeZero;
    negativeZero.m_fLevel1 = -0.0f;
    // The two values differ in their sign bit, so comparing the steps as raw bytes would wrongly
    // report a difference here.
    EXPECT_FALSE(zero.DiffersFrom(negativeZero));
}

// Every format's block as a new object writes it: own fields, then the base
// block with the format's code.
TEST(EncoderFormatTest, NewFormatsArchiveTheirDefaults) {
    struct Case {
        std::unique_ptr<CEncoderFormatBase> format;
        std::vector<uint8_t> expected;
    };
    // The rows are added with push_back because each owns its format through a unique_ptr. An
    // initializer list offers its elements only as const, and a unique_ptr cannot be moved out of
    // those.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CEncoderFormat1Plus1>(),
                     CByteBuilder().DWord(1).Word(0).Word(0).Bytes(BaseBlock(0, 0, 0, 0).Get()).Get()});
    cases.push_back({std::make_unique<CEncoderFormat2Plus2>(),
                     CByteBuilder().DWord(1).Word(0).Word(0).Bytes(BaseBlock(0, 0, 0, 1).Get()).Get()});
    cases.push_back(
        {std::make_unique<CEncoderFormat56>(),
         CByteBuilder().DWord(1).Word(0).Word(0).Word(1).Bytes(BaseBlock(0, 0, 0, 2).Get()).Get()});
    cases.push_back(
        {std::make_unique<CEncoderFormatDTMFLive>(),
         CByteBuilder().DWord(1).Word(150).Word(7).Word(1).Bytes(BaseBlock(0, 0, 0, 3).Get()).Get()});
    cases.push_back({std::make_unique<CEncoderFormatDTMFStore>(),
                     CByteBuilder().DWord(1).Word(150).Word(50).Bytes(BaseBlock(0, 0, 0, 4).Get()).Get()});
    cases.push_back({std::make_unique<CEncoderFormatRotary>(),
                     CByteBuilder().DWord(1).Bytes(BaseBlock(0, 0, 0, 5).Get()).Get()});
    cases.push_back({std::make_unique<CEncoderFormatCustom>(),
                     CByteBuilder().DWord(1).Word(0).Bytes(BaseBlock(0, 0, 0, 6).Get()).Get()});
    cases.push_back({std::make_unique<CEncoderFormatBase>(), BaseBlock(0, 0, 0, 7).Get()});
    for (auto& c : cases) {
        SCOPED_TRACE(c.format->GetRuntimeClass()->m_lpszClassName);
        // The format code is the last word of the record and runs from 0 to 6 for the tone plans,
        // with 7 for the plain base.
        EXPECT_EQ(StoreBlock(*c.format), c.expected);
        // Loading the bytes into a fresh object of the class consumes them all.
        auto fresh = DowncastOwned<CEncoderFormatBase>(c.format->GetRuntimeClass()->CreateObject());
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(LoadBlock(*fresh, c.expected), 0u);
        // IsEqual also covers the format code, so the fresh object must end up with the same code
        // as the one that was stored.
        EXPECT_TRUE(fresh->IsEqual(*c.format));
    }
}

// Uses non-default values throughout, so a field that is skipped or read in the wrong order cannot
// pass by matching its initial value.
TEST(EncoderFormatTest, LoadedFieldsAndStoredFormatCode) {
    // A "2+2" with timing 1, de-emphasize 1, code series Z, talk delay 3, level -6.5.
    const auto record = CByteBuilder()
                            .NewClass("CEncoderFormat2Plus2")
                            .DWord(1)
                            .Word(1)
                            .Word(1)
                            .Bytes(BaseBlock(2, 3, -6.5f, 1).Get());
    // The class asked for is only the base that the record must derive from. The class name in the
    // record decides what is created, so the downcast to the 2+2 format has to succeed.
    auto loaded =
        DowncastOwned<CEncoderFormat2Plus2>(LoadRecord(record.Get(), RUNTIME_CLASS(CEncoderFormatBase)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_wTiming, 1);
    EXPECT_EQ(loaded->m_bDeEmphasize, 1);
    EXPECT_EQ(loaded->m_wCodePlan, 2);
    EXPECT_EQ(loaded->m_wTalkDelay, 3);
    EXPECT_FLOAT_EQ(loaded->m_fLevel, -6.5f);

    // A plain base read from a file keeps the stored format code, not 7.
    auto plain =
        LoadRecord(CByteBuilder().NewClass("CEncoderFormatBase").Bytes(BaseBlock(1, 0, 0, 3).Get()).Get(),
                   RUNTIME_CLASS(CEncoderFormatBase));
    ASSERT_NE(plain, nullptr);
    // The constructor sets 7 and the load then overwrites it with the stored word, here 3. The
    // class and the code of a loaded object can therefore disagree.
    EXPECT_EQ(static_cast<CEncoderFormatBase&>(*plain).m_wFormatCode, 3);
    EXPECT_EQ(CEncoderFormatBase().m_wFormatCode, 7);
}

// Builds a pair of equal formats per class and then changes one field at a time. A field left out
// of IsEqual shows up as a pair that still compares equal.
TEST(EncoderFormatTest, IsEqualComparesBaseAndOwnFields) {
    using Change = std::function<void(CEncoderFormatBase&)>;
    struct Case {
        const char* name;
        // Makes a new default object on every call, so a change made for one row never leaks into
        // the next.
        std::function<std::unique_ptr<CEncoderFormatBase>()> make;
        std::vector<Change> changes;
    };
    // These fields live in the base class and are tried on every format, which catches a derived
    // IsEqual that forgets to compare the base part.
    const std::vector<Change> baseChanges = {
        [](CEncoderFormatBase& f) { f.m_wCodePlan = 1; },
        [](CEncoderFormatBase& f) { f.m_wTalkDelay = 2; },
        [](CEncoderFormatBase& f) { f.m_fLevel = -1.0f; },
        [](CEncoderFormatBase& f) { f.m_wFormatCode = 9; },
    };
    // The casts in the changes rely on each change being applied only to objects from the make
    // function in the same row.
    const std::vector<Case> cases = {
        {"1+1",
         [] { return std::make_unique<CEncoderFormat1Plus1>(); },
         {[](CEncoderFormatBase& f) { static_cast<CEncoderFormat1Plus1&>(f).m_wGroupDiagonal = 3; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormat1Plus1&>(f).m_wTiming = 8; }}},
        {"2+2",
         [] { return std::make_unique<CEncoderFormat2Plus2>(); },
         {[](CEncoderFormatBase& f) { static_cast<CEncoderFormat2Plus2&>(f).m_wTiming = 1; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormat2Plus2&>(f).m_bDeEmphasize = 1; }}},
        {"5/6",
         [] { return std::make_unique<CEncoderFormat56>(); },
         {[](CEncoderFormatBase& f) { static_cast<CEncoderFormat56&>(f).m_wPreambleDigit = 4; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormat56&>(f).m_bDualFunction = 1; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormat56&>(f).m_wCycles = 2; }}},
        {"DTMF Live",
         [] { return std::make_unique<CEncoderFormatDTMFLive>(); },
         {[](CEncoderFormatBase& f) { static_cast<CEncoderFormatDTMFLive&>(f).m_wMinDuration = 1; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormatDTMFLive&>(f).m_wMaxDuration = 1; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormatDTMFLive&>(f).m_wInterDigitTimeout = 5; }}},
        {"DTMF Store",
         [] { return std::make_unique<CEncoderFormatDTMFStore>(); },
         {[](CEncoderFormatBase& f) { static_cast<CEncoderFormatDTMFStore&>(f).m_wDuration = 1; },
          [](CEncoderFormatBase& f) { static_cast<CEncoderFormatDTMFStore&>(f).m_wGap = 1; }}},
        {"Rotary", [] { return std::make_unique<CEncoderFormatRotary>(); }, {}},
        {"Base", [] { return std::make_unique<CEncoderFormatBase>(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = c.make();
        EXPECT_TRUE(first->IsEqual(*c.make()));
        EXPECT_TRUE(first->IsEqual(*first->Clone()));
        std::vector<Change> all = baseChanges;
        all.insert(all.end(), c.changes.begin(), c.changes.end());
        for (size_t i = 0; i < all.size(); ++i) {
            auto changed = c.make();
            all[i](*changed);
            EXPECT_FALSE(first->IsEqual(*changed)) << "change " << i;
            // The reverse call matters because the object on the left picks the comparison that
            // runs. A one-sided check would let an asymmetric pair through.
            EXPECT_FALSE(changed->IsEqual(*first)) << "change " << i;
        }
    }
    // A tone plan is never equal to a format of another class, even with the
    // same base fields.
    CEncoderFormatRotary rotary;
    CEncoderFormatBase plain;
    plain.m_wFormatCode = ENCODER_FORMAT_ROTARY;
    EXPECT_FALSE(rotary.IsEqual(plain));
    EXPECT_FALSE(plain.IsEqual(rotary));
    CEncoderFormatDTMFStore store;
    store.m_wFormatCode = ENCODER_FORMAT_DTMF_LIVE;
    // The store format is given the live format's code, so the classes themselves have to be told
    // apart and not just the code.
    EXPECT_FALSE(CEncoderFormatDTMFLive().IsEqual(store));
}

// Walks one list of steps through equal, longer, differing and repaired states. With durations 101
// and 100 in the second step the formats differ, and setting 101 to 100 makes them equal again.
TEST(EncoderFormatTest, CustomEqualityFollowsItsSteps) {
    CEncoderFormatCustom a;
    CEncoderFormatCustom b;
    a.m_toneSteps.push_back(ToneStep(1000, 1000, -10, -10, 300));
    b.m_toneSteps.push_back(ToneStep(1000, 1000, -10, -10, 300));
    EXPECT_TRUE(a.IsEqual(b));
    b.m_toneSteps.push_back(ToneStep(500, 500, -10, -10, 100));
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(b.IsEqual(a));
    a.m_toneSteps.push_back(ToneStep(500, 500, -10, -10, 101));
    EXPECT_FALSE(a.IsEqual(b));
    a.m_toneSteps[1]->m_wDuration = 100;
    EXPECT_TRUE(a.IsEqual(b));
    // A missing step on either side is a difference, even against another
    // missing step.
    a.m_toneSteps[1].reset();
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(b.IsEqual(a));
    b.m_toneSteps[1].reset();
    // Both second slots are null now, yet the result stays false. A custom format with a missing
    // step is therefore not even equal to an exact twin, so callers cannot use IsEqual to
    // recognise such a copy.
    EXPECT_FALSE(a.IsEqual(b));
}

// The source has one real step and one null slot, and the target starts with three steps. After
// the copy the target must hold exactly two, so the old steps are replaced and not appended to or
// partly kept.
TEST(EncoderFormatTest, CustomCopyIsDeepAndFillsEmptySlots) {
    auto source = std::make_unique<CEncoderFormatCustom>();
    source->m_fLevel = -3.0f;
    source->m_toneSteps.push_back(ToneStep(1000, 1200, -10, -12, 500));
    source->m_toneSteps.push_back(nullptr);
    CEncoderFormatCustom target;
    target.m_toneSteps.push_back(ToneStep(1, 1, 1, 1, 1));
    target.m_toneSteps.push_back(ToneStep(2, 2, 2, 2, 2));
    target.m_toneSteps.push_back(ToneStep(3, 3, 3, 3, 3));
    target.CopyFrom(*source);
    auto clone = source->Clone();
    // The source goes away before anything is checked, so steps shared with it instead of copied
    // would be left dangling.
    source.reset();
    ASSERT_EQ(target.m_toneSteps.size(), 2u);
    EXPECT_EQ(target.m_toneSteps[0]->m_wDuration, 500);
    EXPECT_FLOAT_EQ(target.m_toneSteps[0]->m_fFrequency2, 1200);
    ASSERT_NE(target.m_toneSteps[1], nullptr);
    // The null slot has become a default step, so a copy can hold a step where its source had
    // none.
    EXPECT_FALSE(target.m_toneSteps[1]->DiffersFrom(CEncoderToneStep()));
    EXPECT_FLOAT_EQ(target.m_fLevel, -3.0f);
    // Equality fails on a missing step, so this also shows that Clone filled the empty slot just
    // as CopyFrom did.
    EXPECT_TRUE(clone->IsEqual(target));
}

// The count comes first as a word, then the steps as archive objects, then the base block.
TEST(EncoderFormatTest, CustomStepsArchive) {
    CEncoderFormatCustom custom;
    custom.m_toneSteps.push_back(ToneStep(1000, 1000, -10, -10, 300));
    custom.m_toneSteps.push_back(ToneStep(600, 900, -5, -6, 40));
    // The first step brings its class name along. The second only refers back to it with 0x8000 |
    // 1 = 0x8001: the high bit marks a class reference, and 1 is the first index the archive hands
    // out, since 0 stands for a null object.
    const auto expected = CByteBuilder()
                              .DWord(1)
                              .Word(2)
                              .NewClass("CEncoderToneStep")
                              .DWord(1)
                              .Float(1000)
                              .Float(1000)
                              .Float(-10)
                              .Float(-10)
                              .Word(300)
                              .Word(0x8000 | 1)  // the class read first
                              .DWord(1)
                              .Float(600)
                              .Float(900)
                              .Float(-5)
                              .Float(-6)
                              .Word(40)
                              .Bytes(BaseBlock(0, 0, 0, 6).Get())
                              .Get();
    EXPECT_EQ(StoreBlock(custom), expected);

    CEncoderFormatCustom loaded;
    loaded.m_toneSteps.push_back(ToneStep(9, 9, 9, 9, 9));  // dropped by the load
    EXPECT_EQ(LoadBlock(loaded, expected), 0u);
    EXPECT_TRUE(loaded.IsEqual(custom));

    // A null slot survives the round trip.
    custom.m_toneSteps.insert(custom.m_toneSteps.begin(), nullptr);
    CEncoderFormatCustom withNull;
    // Loading keeps a null slot as null, unlike CopyFrom, which puts a default step there. The
    // list is now null, the 300 step and the 40 step.
    EXPECT_EQ(LoadBlock(withNull, StoreBlock(custom)), 0u);
    ASSERT_EQ(withNull.m_toneSteps.size(), 3u);
    EXPECT_EQ(withNull.m_toneSteps[0], nullptr);
    EXPECT_EQ(withNull.m_toneSteps[2]->m_wDuration, 40);
}

// Each record breaks the step list in another way, and each must end in an archive exception. A
// count is only a claim about what follows, so 500 steps with just a base block behind them must
// fail.
TEST(EncoderFormatTest, CustomStepsRejectDamage) {
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"element of another class", CByteBuilder()
                                         .DWord(1)
                                         .Word(1)
                                         .NewClass("CEncoderFormatRotary")
                                         .DWord(1)
                                         .Bytes(BaseBlock(0, 0, 0, 5).Get())
                                         .Bytes(BaseBlock(0, 0, 0, 6).Get())
                                         .Get()},
        {"count past the end", CByteBuilder().DWord(1).Word(500).Bytes(BaseBlock(0, 0, 0, 6).Get()).Get()},
        {"long count past the end", CByteBuilder().DWord(1).Word(0xFFFF).DWord(0x7FFFFFFF).Get()},
        {"truncated step",
         CByteBuilder().DWord(1).Word(1).NewClass("CEncoderToneStep").DWord(1).Float(1).Get()},
    };
    // A word of 0xFFFF announces that the real count follows as a DWORD. That row claims
    // 0x7FFFFFFF steps with no data at all, so the loader has to run into the end of the data and
    // report it as an archive error.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        CEncoderFormatCustom custom;
        EXPECT_THROW(LoadBlock(custom, bytes), CArchiveException);
    }
}

// Each row pairs a format with a code and the expected verdict. Formats are made afresh per row,
// so no verdict depends on an earlier one.
TEST(EncoderFormatTest, IsValidCode) {
    struct Case {
        std::function<std::unique_ptr<CEncoderFormatBase>()> make;
        const char* code;
        bool valid;
    };
    const auto f11 = [] { return std::make_unique<CEncoderFormat1Plus1>(); };
    const auto f22 = [] { return std::make_unique<CEncoderFormat2Plus2>(); };
    const auto f56 = [] { return std::make_unique<CEncoderFormat56>(); };
    const auto rot = [] { return std::make_unique<CEncoderFormatRotary>(); };
    const auto live = [] { return std::make_unique<CEncoderFormatDTMFLive>(); };
    const auto store = [] { return std::make_unique<CEncoderFormatDTMFStore>(); };
    // The 1+1 format takes three characters, the first of which may also be A or a; the 2+2 format
    // takes four, with A and B in either case. The characters : and ; directly follow 9 in ASCII
    // and pass as the values ten and eleven, while / just before 0 fails. The byte 0xC1 is A with
    // the top bit set and must not pass as A. Its literal is split because a hex escape would
    // swallow the zeros after it.
    const std::vector<Case> cases = {
        {f11, "123", true},
        {f11, "A23", true},
        {f11, "a09", true},
        {f11, ":00", true},
        {f11, "B23", false},
        {f11, "1A3", false},
        {f11, "12", false},
        {f11, "1234", false},
        {f11, "/00", false},
        {f11,
         "\xC1"
         "00",
         false},
        {f22, "0123", true},
        {f22, "AB9b", true},
        {f22, ";:00", true},
        {f22, "C000", false},
        {f22, "012", false},
        {f22, "01234", false},
        {f22, "0 12", false},
        {f56, "12345", true},
        {f56, "1234", false},
        {f56, "123456", false},
        {f56, "1234A", false},
        {rot, "", true},
        {rot, "0123456789", true},
        {rot, "12a", false},
        {live, "*#ABCD", true},
        {store, "anything", true},
    };
    for (const auto& c : cases) {
        auto format = c.make();
        // IsValidCode can change the string it is given, so each row works on its own copy and
        // then checks that these formats left it alone.
        std::string code = c.code;
        EXPECT_EQ(format->IsValidCode(code), c.valid)
            << format->GetRuntimeClass()->m_lpszClassName << " \"" << c.code << "\"";
        EXPECT_EQ(code, c.code);
    }
    // The custom format sends fixed tones: it empties the code and accepts it.
    std::string code = "12345";
    // Validation has a side effect here: after the call the caller's code is gone, so anyone who
    // still needs it must keep a copy.
    EXPECT_TRUE(CEncoderFormatCustom().IsValidCode(code));
    EXPECT_EQ(code, "");
}

namespace {

// Stands in for the runtime's packet builder. It keeps what it was handed and reports success, so
// a test can see which arguments reached it. The handler is ignored because the test passes no
// real one.
class CRecordingPacketBuilder : public CEncoderPacketBuilder {
public:
    bool BuildPacket(const CEncoderFormatBase& format, CFunctionHndlr& /*handler*/, const std::string& code,
                     const CEncoderTarget& target, int step) override {
        m_format = &format;
        m_code = code;
        // The target can hold something other than a card pointer. In that case get_if yields null
        // and the recorded card is null as well.
        const auto* card = std::get_if<CRtCardDef*>(&target);
        m_card = card != nullptr ? *card : nullptr;
        m_mode = step;
        return true;
    }
    const CEncoderFormatBase* m_format = nullptr;
    std::string m_code;
    CRtCardDef* m_card = nullptr;
    int m_mode = -1;
};

}  // namespace

TEST(EncoderFormatTest, PacketsAreBuiltByTheInstalledRuntime) {
    // The handler and card objects are the runtime's; only their addresses pass here.
    alignas(8) unsigned char handlerStorage[8] = {};
    auto& handler = reinterpret_cast<CFunctionHndlr&>(handlerStorage);
    // Points four bytes into the storage, so the card address differs from the handler address and
    // mixing up the two would be noticed.
    auto* card = reinterpret_cast<CRtCardDef*>(handlerStorage + 4);

    CEncoderFormat56 format;
    EXPECT_FALSE(format.BuildPacket(handler, "12345", nullptr, 0));  // nothing installed

    CRecordingPacketBuilder builder;
    // Declared after the builder and so destroyed before it, which keeps the builder alive for as
    // long as the guard exists.
    CEncoderPacketBuilderGuard installed(&builder);
    EXPECT_TRUE(format.BuildPacket(handler, "12345", card, 4));
    // The address is compared, not the contents: the builder must receive the very format the call
    // was made on.
    EXPECT_EQ(builder.m_format, &format);
    EXPECT_EQ(builder.m_code, "12345");
    EXPECT_EQ(builder.m_card, card);
    EXPECT_EQ(builder.m_mode, 4);
    // A plain format builds nothing, builder or not.
    builder.m_format = nullptr;
    EXPECT_FALSE(CEncoderFormatBase().BuildPacket(handler, "1", nullptr, 0));
    // The pointer was cleared before the call, so null proves that the plain format never reached
    // the builder, which is still installed.
    EXPECT_EQ(builder.m_format, nullptr);
}

// The position in a list is what a key stores, so sizes and sample positions are pinned. Inserting
// or reordering a text would give saved keys another meaning.
TEST(EncoderFormatTest, ChoiceTexts) {
    EXPECT_EQ(EncoderFormatNames().size(), 7u);
    EXPECT_STREQ(EncoderFormatNames()[2], "5/6");
    ASSERT_EQ(Encoder1Plus1CodePlanTexts().size(), 28u);
    EXPECT_STREQ(Encoder1Plus1CodePlanTexts()[21], "MOT MT");
    EXPECT_STREQ(Encoder1Plus1CodePlanTexts()[27], "GENERAL ALTERNATE");
    ASSERT_EQ(Encoder1Plus1TimingTexts().size(), 9u);
    EXPECT_STREQ(Encoder1Plus1TimingTexts()[3], "1.00/0.25/3.00/6.00");
    ASSERT_EQ(EncoderTalkDelayTexts().size(), 11u);
    EXPECT_STREQ(EncoderTalkDelayTexts()[1], "1 second");
    EXPECT_STREQ(EncoderTalkDelayTexts()[10], "10 seconds");
    ASSERT_EQ(Encoder56PreambleDigitTexts().size(), 11u);
    // Digit 0 sits at position 1, so the stored preamble value is a list position and not the
    // digit itself.
    EXPECT_STREQ(Encoder56PreambleDigitTexts()[1], "0");
    EXPECT_STREQ(kEncoder1Plus1TimingLabel, "Timing (1/Gap/2/G) ");
    EXPECT_STREQ(kEncoder2Plus2TimingLabel, "Timing(F1F2/F3F4/G) ");
}

// Codes 0 to 6 each give a derived class that already carries its code. The plain code and unknown
// codes give null, so callers have to check the result before using it.
TEST(EncoderFormatTest, FactoryMakesEachTonePlan) {
    for (uint16_t code = 0; code < 7; ++code) {
        auto format = CreateEncoderFormat(code);
        ASSERT_NE(format, nullptr) << code;
        EXPECT_EQ(format->m_wFormatCode, code);
        EXPECT_NE(format->GetRuntimeClass(), RUNTIME_CLASS(CEncoderFormatBase));
    }
    EXPECT_EQ(CreateEncoderFormat(ENCODER_FORMAT_PLAIN), nullptr);
    EXPECT_EQ(CreateEncoderFormat(0xFFFF), nullptr);
    EXPECT_EQ(EncoderFormatKeyFormatCodes().size(), 6u);
    EXPECT_EQ(EncoderFormatKeyFormatCodes().back(), ENCODER_FORMAT_ROTARY);
    // A list position is not a format code here: position 3 holds the DTMF store format, whose new
    // objects write code 4.
    EXPECT_EQ(EncoderSingleButtonFormatCodes()[3], ENCODER_FORMAT_DTMF_STORE);
    EXPECT_EQ(EncoderSingleButtonFormatCodes().back(), ENCODER_FORMAT_CUSTOM);
}
