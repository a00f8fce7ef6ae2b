/*
 * Covers the encoder keys that sit on a panel: picklist, clear, pad, stack, format and single
 * button. Every key writes a version, its own fields and then the common CData block, and the
 * tests build these bytes by hand to hold both directions to them. The format key and the single
 * button also own a tone plan, so loading, failing loads, cloning and matching are checked for
 * what happens to that object. The single button has the longest history, and its tests load
 * versions 1, 2, 3 and an unknown one against the same sample key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CEncoderClear.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderPicklist.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderStack.h"
#include "model/functions/EncoderChoices.h"
#include "model/functions/EncoderFormats.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Exceptions.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

// The CData block of a new, unbound key of a type.
std::vector<uint8_t> UnboundBlock(uint16_t mask, uint16_t typeId) {
    return CByteBuilder().DataBlock(mask, 0, 0x4000, 0, typeId).Get();
}

// A "2+2" format record (first object of the archive) with timing 1 and level -4.
CByteBuilder& Format2Plus2Record(CByteBuilder& b) {
    // The second version DWORD starts the base block: code plan 2, talk delay 0, level -4 and the
    // format code. The builder is returned by reference so that callers can chain the fields that
    // follow the record.
    return b.NewClass("CEncoderFormat2Plus2")
        .DWord(1)
        .Word(1)
        .Word(0)
        .DWord(1)
        .Word(2)
        .Word(0)
        .Float(-4.0f)
        .Word(ENCODER_FORMAT_2PLUS2);
}

}  // namespace

// Each of these keys has a single field between its version and the CData block. The expected type
// numbers, 27, 24 and 26, also make sure that no key writes the type of another.
TEST(EncoderKeysTest, OneFieldKeysArchive) {
    CEncoderPicklist picklist;
    picklist.m_strGroupName = "NORTH";
    EXPECT_EQ(StoreBlock(picklist),
              CByteBuilder().DWord(1).String("NORTH").Bytes(UnboundBlock(0x4000, 27)).Get());

    CEncoderClear clear;
    clear.m_wClearType = 4;
    EXPECT_EQ(StoreBlock(clear), CByteBuilder().DWord(1).Word(4).Bytes(UnboundBlock(0x4000, 24)).Get());

    CEncoderPad pad;
    pad.m_wDigit = 16;
    EXPECT_EQ(StoreBlock(pad), CByteBuilder().DWord(1).Word(16).Bytes(UnboundBlock(0x4000, 26)).Get());

    // The version is not compared on load.
    CEncoderPad loaded;
    EXPECT_EQ(LoadBlock(loaded, CByteBuilder().DWord(7).Word(15).Bytes(UnboundBlock(0x4000, 26)).Get()), 0u);
    EXPECT_EQ(loaded.m_wDigit, 15);
    // The stored digit is a position in the text list, so 15 shows as # and the value 16 used
    // above is the last of the 17 entries.
    EXPECT_STREQ(EncoderPadDigitTexts()[loaded.m_wDigit], "#");
    EXPECT_EQ(EncoderPadDigitTexts().size(), 17u);
    ASSERT_EQ(EncoderClearTypeTexts().size(), 5u);
    EXPECT_STREQ(EncoderClearTypeTexts()[4], "Encoder Stack Item");
}

// The flag takes two bytes here and is not reduced to 0 or 1: the value 2 must come back as 2.
TEST(EncoderKeysTest, StackCapCodeFlagIsAWord) {
    CEncoderStack stack;
    stack.m_wTimeout = 3600;
    stack.m_bDisplayCapCode = 2;
    const auto bytes = CByteBuilder().DWord(1).Word(3600).Word(2).Bytes(UnboundBlock(0x4000, 31)).Get();
    EXPECT_EQ(StoreBlock(stack), bytes);
    CEncoderStack loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_bDisplayCapCode, 2);

    // Only the low 16 bits are kept, and the WORD loads zero-extended.
    stack.m_bDisplayCapCode = 0x1FFFF;
    EXPECT_EQ(LoadBlock(loaded, StoreBlock(stack)), 0u);
    // 0x1FFFF loses its top bit in the WORD and becomes 0xFFFF. Zero-extended that is 65535, where
    // a sign-extending load would give -1.
    EXPECT_EQ(loaded.m_bDisplayCapCode, 0xFFFF);
}

// A version 2 key holds the format record and then the name. The format is stored as an archive
// object with its class name, so the loader can create the right tone plan without knowing it
// beforehand.
TEST(EncoderFormatKeyTest, ArchivesFormatRecordAndName) {
    CEncoderFormat key;
    auto format = std::make_unique<CEncoderFormat2Plus2>();
    format->m_wTiming = 1;
    format->m_wCodePlan = 2;
    format->m_fLevel = -4.0f;
    key.m_pFormat = std::move(format);
    key.m_strFormatName = "Fire";
    CByteBuilder expected;
    expected.DWord(2);
    Format2Plus2Record(expected).String("Fire").Bytes(UnboundBlock(0x4000, 25));
    EXPECT_EQ(StoreBlock(key), expected.Get());

    CEncoderFormat loaded;
    // The key starts with another format so that the load has to replace it. Merely filling an
    // empty pointer would not show that.
    loaded.m_pFormat = std::make_unique<CEncoderFormatRotary>();
    EXPECT_EQ(LoadBlock(loaded, expected.Get()), 0u);
    EXPECT_TRUE(loaded.Matches(key));

    // A key without a format is legal.
    CEncoderFormat empty;
    CEncoderFormat emptyLoaded;
    emptyLoaded.m_pFormat = std::make_unique<CEncoderFormatRotary>();
    EXPECT_EQ(LoadBlock(emptyLoaded, StoreBlock(empty)), 0u);
    // The pointer is checked directly because Matches is false for two keys without formats. The
    // rotary format held before the load must be gone, so a null in the file overwrites what was
    // there.
    EXPECT_EQ(emptyLoaded.m_pFormat, nullptr);
}

// Version 1 ends after the format record, so nothing in the file supplies a name.
TEST(EncoderFormatKeyTest, VersionOneHasNoName) {
    CByteBuilder bytes;
    bytes.DWord(1);
    Format2Plus2Record(bytes).Bytes(UnboundBlock(0x4000, 25));
    CEncoderFormat loaded;
    loaded.m_strFormatName = "kept";
    EXPECT_EQ(LoadBlock(loaded, bytes.Get()), 0u);
    auto* format = DynamicDowncast<CEncoderFormat2Plus2>(loaded.m_pFormat.get());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_wTiming, 1);
    // The load leaves the name as it was instead of clearing it. Loading a version 1 record into a
    // used key therefore keeps the old name, while a new key ends up with an empty one.
    EXPECT_EQ(loaded.m_strFormatName, "kept");
    EXPECT_EQ(CEncoderFormat().m_strFormatName, "");
}

TEST(EncoderFormatKeyTest, FormatOfWrongClassFails) {
    // A tone step where the format belongs: the archive refuses it and the key
    // is left without a format.
    const auto bytes = CByteBuilder()
                           .DWord(2)
                           .NewClass("CEncoderToneStep")
                           .DWord(1)
                           .Float(0)
                           .Float(0)
                           .Float(0)
                           .Float(0)
                           .Word(0)
                           .String("")
                           .Bytes(UnboundBlock(0x4000, 25))
                           .Get();
    CEncoderFormat key;
    key.m_pFormat = std::make_unique<CEncoderFormatRotary>();
    EXPECT_THROW(LoadBlock(key, bytes), CArchiveException);
    // The old format is released even though the load raised, so after a failed load the key must
    // not be expected to keep its earlier state.
    EXPECT_EQ(key.m_pFormat, nullptr);

    CEncoderSingleButton button;
    button.m_pFormat = std::make_unique<CEncoderFormatRotary>();
    auto wrong = bytes;
    // Changes the version from 2 to 3, the single button's current one. Its format also comes
    // right after the version, so the same bytes lead to the same refusal.
    wrong[0] = 3;
    EXPECT_THROW(LoadBlock(button, wrong), CArchiveException);
    EXPECT_EQ(button.m_pFormat, nullptr);
}

// Goes step by step from no formats to a full match and back out again. A key without a format
// matches nothing, not even another such key.
TEST(EncoderFormatKeyTest, MatchesNeedsFormatsNamesAndEqualFormats) {
    CEncoderFormat a;
    CEncoderFormat b;
    EXPECT_FALSE(a.Matches(b));  // no formats
    a.m_pFormat = std::make_unique<CEncoderFormat56>();
    EXPECT_FALSE(a.Matches(b));
    EXPECT_FALSE(b.Matches(a));
    b.m_pFormat = std::make_unique<CEncoderFormat56>();
    EXPECT_TRUE(a.Matches(b));
    b.m_strFormatName = "x";
    EXPECT_FALSE(a.Matches(b));
    a.m_strFormatName = "x";
    // The names agree again at this point, so the differing cycle count alone has to make the
    // match fail.
    static_cast<CEncoderFormat56&>(*b.m_pFormat).m_wCycles = 3;
    EXPECT_FALSE(a.Matches(b));
}

TEST(EncoderFormatKeyTest, CloneOwnsItsFormat) {
    auto key = std::make_unique<CEncoderFormat>();
    key->m_pFormat = std::make_unique<CEncoderFormatDTMFStore>();
    key->m_pFormat->m_fLevel = -2.0f;
    key->m_strFormatName = "n";
    auto clone = key->Clone();
    auto& copy = static_cast<CEncoderFormat&>(*clone);
    ASSERT_NE(copy.m_pFormat, nullptr);
    // Two different addresses show that the format was cloned. With a shared pointer both keys
    // would try to free the same object.
    EXPECT_NE(copy.m_pFormat.get(), key->m_pFormat.get());
    key.reset();
    EXPECT_FLOAT_EQ(copy.m_pFormat->m_fLevel, -2.0f);
    EXPECT_EQ(copy.m_strFormatName, "n");
    EXPECT_NE(DynamicDowncast<CEncoderFormatDTMFStore>(copy.m_pFormat.get()), nullptr);
}

namespace {

// Makes a key whose checked fields mostly differ from the defaults, for example reserved index 4
// instead of -1 and burst type 2 instead of 1, so a field lost in loading or copying is seen. Each
// call gives a new, equal key that a test may change freely.
std::unique_ptr<CEncoderSingleButton> SampleButton() {
    auto key = std::make_unique<CEncoderSingleButton>();
    auto format = std::make_unique<CEncoderFormat1Plus1>();
    format->m_wCodePlan = 25;
    key->m_pFormat = std::move(format);
    key->m_strCallNumber = "A12";
    key->m_strGroupName = "Fire";
    key->m_nReservedIndex = 4;
    key->m_bAutoSend = 1;
    key->m_bProgrammable = 1;
    key->m_wSteeringTypes = 0xF;
    key->m_wBurstType = 2;
    key->m_fBurstFrequency = 1750.0f;
    key->m_strBurstDigits = "123";
    key->m_wFrequency = 15;
    key->m_wSiteIoPort = 5;
    // The arguments are card type, cage and slot. The site card and the bound card below differ in
    // cage and slot, so swapping the two cards would be noticed.
    key->m_siteCard = CCardData(1, 2, 3);
    key->m_bRestoreSite = 0;
    key->m_wSiteBindingKind = 0x0002;
    key->m_strVersion3Text = "v3";
    key->m_wBindingKind = 0x0002;
    key->m_card = CCardData(1, 0, 9);
    return key;
}

// A "1+1" format record with code plan 25, as the first object of an archive.
CByteBuilder& Format1Plus1Record(CByteBuilder& b) {
    // Ends with the base block: version 1, code plan 25, no talk delay, level 0 and the format
    // code. These are the values of the format in SampleButton, so keys loaded from this record
    // can be matched against it.
    return b.NewClass("CEncoderFormat1Plus1")
        .DWord(1)
        .Word(0)
        .Word(0)
        .DWord(1)
        .Word(25)
        .Word(0)
        .Float(0)
        .Word(ENCODER_FORMAT_1PLUS1);
}

std::vector<uint8_t> SiteAndDataBlocks() {
    // The site card has its own version DWORD and then 1, 2, 3. The CData block follows with mask
    // and kind 0x0002, type 30 and the bound card 1, 0, 9. Every version of the button ends with
    // these bytes.
    return CByteBuilder().DWord(1).Word(1).Word(2).Word(3).DataBlock(0x0002, 0, 0x0002, 0, 30, 1, 0, 9).Get();
}

}  // namespace

// Spells out the current layout field by field. The flags are words here, and the text added in
// version 3 comes last among the own fields, directly before the site card.
TEST(EncoderSingleButtonTest, VersionThreeLayout) {
    auto key = SampleButton();
    CByteBuilder expected;
    expected.DWord(3);
    Format1Plus1Record(expected)
        .String("A12")
        .String("Fire")
        .Word(4)
        .Word(1)
        .Word(1)
        .Word(0xF)
        .Word(2)
        .Float(1750.0f)
        .String("123")
        .Word(15)
        .Word(5)
        .Word(0)
        .Word(0x0002)
        .String("v3")
        .Bytes(SiteAndDataBlocks());
    EXPECT_EQ(StoreBlock(*key), expected.Get());

    CEncoderSingleButton loaded;
    EXPECT_EQ(LoadBlock(loaded, expected.Get()), 0u);
    EXPECT_TRUE(loaded.Matches(*key));
    EXPECT_EQ(loaded.m_strGroupName, "Fire");
}

// Older records must give the same key as far as they hold its fields. Each loaded key is given
// values beforehand for fields its version lacks, which separates fields that are reset from those
// that are kept.
TEST(EncoderSingleButtonTest, OlderVersions) {
    // Version 2: no version 3 text, which keeps its value.
    CByteBuilder v2;
    v2.DWord(2);
    Format1Plus1Record(v2)
        .String("A12")
        .String("Fire")
        .Word(4)
        .Word(1)
        .Word(1)
        .Word(0xF)
        .Word(2)
        .Float(1750.0f)
        .String("123")
        .Word(15)
        .Word(5)
        .Word(0)
        .Word(0x0002)
        .Bytes(SiteAndDataBlocks());
    CEncoderSingleButton fromV2;
    fromV2.m_strVersion3Text = "v3";
    EXPECT_EQ(LoadBlock(fromV2, v2.Get()), 0u);
    // The match includes the version 3 text, which is not in the record, so it only succeeds
    // because the load left the preset text in place.
    EXPECT_TRUE(fromV2.Matches(*SampleButton()));

    // Version 1: a dropped string after the call number, no burst type and
    // digits (1 and empty), no version 3 text.
    CByteBuilder v1;
    v1.DWord(1);
    // The extra string stands between call number and group name. If it were not read and thrown
    // away, DROPPED would land in the group name and the fields after it would shift.
    Format1Plus1Record(v1)
        .String("A12")
        .String("DROPPED")
        .String("Fire")
        .Word(4)
        .Word(1)
        .Word(1)
        .Word(0xF)
        .Float(1750.0f)
        .Word(15)
        .Word(5)
        .Word(0)
        .Word(0x0002)
        .Bytes(SiteAndDataBlocks());
    CEncoderSingleButton fromV1;
    fromV1.m_wBurstType = 2;
    fromV1.m_strBurstDigits = "99";
    EXPECT_EQ(LoadBlock(fromV1, v1.Get()), 0u);
    // The burst type was 2 and the digits were 99 before the load, so a version 1 record sets them
    // to 1 and empty instead of keeping them. That differs from the version 3 text, which an older
    // record leaves alone.
    EXPECT_EQ(fromV1.m_wBurstType, 1);
    EXPECT_EQ(fromV1.m_strBurstDigits, "");
    EXPECT_EQ(fromV1.m_strVersion3Text, "");
    EXPECT_EQ(fromV1.m_strCallNumber, "A12");
    EXPECT_EQ(fromV1.m_strGroupName, "Fire");
    EXPECT_EQ(fromV1.m_nReservedIndex, 4);
    EXPECT_EQ(fromV1.m_wSteeringTypes, 0xF);
    EXPECT_FLOAT_EQ(fromV1.m_fBurstFrequency, 1750.0f);
    EXPECT_EQ(fromV1.m_wFrequency, 15);
    EXPECT_EQ(fromV1.m_wSiteIoPort, 5);
    EXPECT_EQ(fromV1.m_bRestoreSite, 0);
    EXPECT_EQ(fromV1.m_wSiteBindingKind, 0x0002);
    EXPECT_EQ(fromV1.m_siteCard.IsEqual(CCardData(1, 2, 3)), 1);
    ASSERT_NE(fromV1.m_pFormat, nullptr);
    EXPECT_EQ(fromV1.m_pFormat->m_wCodePlan, 25);
}

// With version 9 the own fields are not read at all, and the loader goes straight to the site card
// and the CData block. A real record with own fields would not fit this reading.
TEST(EncoderSingleButtonTest, UnknownVersionReadsOnlyTheCardBlocks) {
    const auto bytes = CByteBuilder().DWord(9).Bytes(SiteAndDataBlocks()).Get();
    CEncoderSingleButton loaded;
    loaded.m_pFormat = std::make_unique<CEncoderFormatRotary>();
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    // The held format is dropped even though the record has no format to replace it. The values
    // checked next are those of a new key.
    EXPECT_EQ(loaded.m_pFormat, nullptr);
    EXPECT_EQ(loaded.m_strCallNumber, "");
    EXPECT_EQ(loaded.m_nReservedIndex, -1);
    EXPECT_EQ(loaded.m_wBurstType, 1);
    EXPECT_EQ(loaded.m_bRestoreSite, 1);
    EXPECT_EQ(loaded.m_wSiteBindingKind, 0x4000);
    EXPECT_EQ(loaded.m_siteCard.IsEqual(CCardData(1, 2, 3)), 1);
    EXPECT_EQ(loaded.m_card.IsEqual(CCardData(1, 0, 9)), 1);
    EXPECT_EQ(loaded.m_wBindingMask, 0x0002);
}

// Changes one field per row against an unchanged sample. The nine rows up to the site restore flag
// touch no steering field, and the remaining ten do.
TEST(EncoderSingleButtonTest, MatchesAndSameSteeringCompareTheirFields) {
    const auto base = SampleButton();
    EXPECT_TRUE(base->Matches(*SampleButton()));
    EXPECT_TRUE(base->SameSteering(*SampleButton()));
    // Every row changes one field: Matches compares them all, SameSteering
    // only the steering part.
    struct Case {
        std::function<void(CEncoderSingleButton&)> change;
        // True marks a steering field, for which SameSteering must report a difference; for the
        // others it must still see the two keys as equal.
        bool steering;
    };
    const std::vector<Case> cases = {
        {[](CEncoderSingleButton& k) { k.m_pFormat.reset(); }, false},
        {[](CEncoderSingleButton& k) { k.m_pFormat->m_wCodePlan = 1; }, false},
        {[](CEncoderSingleButton& k) { k.m_nReservedIndex = -1; }, false},
        {[](CEncoderSingleButton& k) { k.m_strVersion3Text = ""; }, false},
        {[](CEncoderSingleButton& k) { k.m_strGroupName = "Other"; }, false},
        {[](CEncoderSingleButton& k) { k.m_strCallNumber = "A13"; }, false},
        {[](CEncoderSingleButton& k) { k.m_bAutoSend = 0; }, false},
        {[](CEncoderSingleButton& k) { k.m_bProgrammable = 0; }, false},
        {[](CEncoderSingleButton& k) { k.m_bRestoreSite = 1; }, false},
        {[](CEncoderSingleButton& k) { k.m_card.m_wSlot = 8; }, true},
        {[](CEncoderSingleButton& k) { k.m_card.m_nCardType = 2; }, true},
        {[](CEncoderSingleButton& k) { k.m_wSteeringTypes = 0x7; }, true},
        {[](CEncoderSingleButton& k) { k.m_wBurstType = 1; }, true},
        {[](CEncoderSingleButton& k) { k.m_fBurstFrequency = 1751.0f; }, true},
        {[](CEncoderSingleButton& k) { k.m_strBurstDigits = "12"; }, true},
        {[](CEncoderSingleButton& k) { k.m_wFrequency = 14; }, true},
        {[](CEncoderSingleButton& k) { k.m_wSiteIoPort = 4; }, true},
        {[](CEncoderSingleButton& k) { k.m_siteCard.m_wCage = 0; }, true},
        {[](CEncoderSingleButton& k) { k.m_wSiteBindingKind = 0x4000; }, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        auto changed = SampleButton();
        cases[i].change(*changed);
        EXPECT_FALSE(base->Matches(*changed)) << i;
        // Both directions are checked, because the row without a format puts the missing format
        // once in the argument and once in the key itself.
        EXPECT_FALSE(changed->Matches(*base)) << i;
        EXPECT_EQ(base->SameSteering(*changed), !cases[i].steering) << i;
        EXPECT_EQ(changed->SameSteering(*base), !cases[i].steering) << i;
    }
}

// The delay belongs to the card and not to the key, so it is looked up in the card map by the
// place the key is bound to. Two TRCs with different delays make sure that the bound one is found
// and not just the first.
TEST(EncoderSingleButtonTest, InterPageDelayOfTheBoundTrc) {
    CQelMap cards;
    auto trc = std::make_unique<CTrcInfo>();
    trc->m_card = CCardData(kCardTypeTrc, 0, 9);
    trc->m_nInterPageDelay = 750;
    // The map takes over the card here, so trc must not be used after this line.
    cards.m_qelInfo.SetCard("North", std::move(trc));
    auto other = std::make_unique<CTrcInfo>();
    other->m_card = CCardData(kCardTypeTrc, 0, 10);
    other->m_nInterPageDelay = 300;
    cards.m_qelInfo.SetCard("South", std::move(other));
    // A card of another type at a TRC's place is no TRC.
    auto notTrc = std::make_unique<CPicInfo>();
    notTrc->m_card = CCardData(kCardTypeTrc, 0, 11);
    cards.m_qelInfo.SetCard("Position", std::move(notTrc));

    struct Case {
        uint16_t steering;
        CCardData bound;
        int delay;
    };
    // The delay is 0 when the key has no steering, when nothing is stored at the place (slot 12),
    // when the object there is not a CTrcInfo (slot 11), or when the key is bound to another card
    // type or to no card. Callers cannot tell these cases from a TRC whose delay really is 0.
    const std::vector<Case> cases = {
        {CEncoderSingleButton::STEER_TRC, CCardData(kCardTypeTrc, 0, 9), 750},
        {CEncoderSingleButton::STEER_TRC, CCardData(kCardTypeTrc, 0, 10), 300},
        // Any steering counts, not only the TRC bit.
        {CEncoderSingleButton::STEER_BURST_TONE, CCardData(kCardTypeTrc, 0, 9), 750},
        {0, CCardData(kCardTypeTrc, 0, 9), 0},
        {CEncoderSingleButton::STEER_TRC, CCardData(kCardTypeTrc, 0, 12), 0},
        {CEncoderSingleButton::STEER_TRC, CCardData(kCardTypeTrc, 0, 11), 0},
        {CEncoderSingleButton::STEER_TRC, CCardData(kCardTypePic, 0, 9), 0},
        {CEncoderSingleButton::STEER_TRC, CCardData(), 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        CEncoderSingleButton key;
        key.m_wSteeringTypes = cases[i].steering;
        key.m_card = cases[i].bound;
        EXPECT_EQ(key.GetInterPageDelay(cards), cases[i].delay) << i;
    }
}

// Changing the level in the copy must leave the original at 0, which a shared format would not do.
// The level is then put back so that the copy can be matched against a new sample after the
// original is gone.
TEST(EncoderSingleButtonTest, CloneClonesTheFormat) {
    auto key = SampleButton();
    auto clone = key->Clone();
    auto& copy = static_cast<CEncoderSingleButton&>(*clone);
    copy.m_pFormat->m_fLevel = -9.0f;
    EXPECT_FLOAT_EQ(key->m_pFormat->m_fLevel, 0.0f);
    copy.m_pFormat->m_fLevel = 0.0f;
    key.reset();
    EXPECT_TRUE(copy.Matches(*SampleButton()));
    EXPECT_EQ(copy.m_strGroupName, "Fire");

    // Copying a key without a format drops the format held.
    CEncoderSingleButton empty;
    copy.CopyFrom(empty);
    // CopyFrom has to release the old format as well as copy new ones; otherwise the copy would
    // mix the fields of an empty key with the tone plan of the previous one.
    EXPECT_EQ(copy.m_pFormat, nullptr);
    EXPECT_EQ(copy.m_nReservedIndex, -1);
}
