/*
 * Checks how the card definition classes store, load, copy and compare themselves, often byte for
 * byte against blocks built by hand. A card's block starts with the version and fields of its own
 * class and ends with the shared base block, which CardBlock writes, and older versions are loaded
 * to see what becomes of the fields they lack. To make a missed field show, objects are first
 * given unusual values through their field tables, then loaded or copied over, and compared. Later
 * tests cover the lines within a card, whose numbers start at 1, and the texts offered for
 * choices.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/cards/CardChoices.h"
#include "model/cards/CardServices.h"
#include "platform/Exceptions.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CInstalledService.h"

namespace {

// Expected blocks contain this time, so objects stored for comparison need it in m_time, and in
// each receiver or line that has a time of its own.
constexpr uint32_t kStamp = 1000000000;  // 2001-09-09

// The CCardDef block with an empty frequency list.
std::vector<uint8_t> CardBlock(uint16_t type, uint32_t time = kStamp, const std::string& comment = "",
                               uint16_t cage = 0, uint16_t slot = 0) {
    // The order is version, comment, time, then the card position as a block of its own with
    // version, type, cage and slot, and last the count of frequencies. With an empty comment this
    // makes 4 + 1 + 4 + 4 + 2 + 2 + 2 + 2 = 21 bytes.
    return CByteBuilder()
        .DWord(1)
        .String(comment)
        .DWord(time)
        .DWord(1)
        .Word(type)
        .Word(cage)
        .Word(slot)
        .Word(0)
        .Get();
}

// Gives one field a value unlike its default, distinct for every field.
template <class T, class M>
void DirtyField(T& obj, M T::*member, int i) {
    // The branch is chosen at compile time by the member's type, and a type that fits none is left
    // as it is. Field 3 becomes "dirty3", a time of kStamp + 503, 3.25 or 163. The float branch
    // has to stand before the arithmetic one, which would match floats too. Small whole numbers
    // plus 0.25 are exact as floats, so == works after a round trip.
    if constexpr (std::is_same_v<M, std::string>) {
        obj.*member = "dirty" + std::to_string(i);
    } else if constexpr (std::is_same_v<M, CTime>) {
        obj.*member = CTime(kStamp + 500 + i);
    } else if constexpr (std::is_same_v<M, float>) {
        obj.*member = 0.25f + static_cast<float>(i);
    } else if constexpr (std::is_arithmetic_v<M>) {
        obj.*member = static_cast<M>(160 + i);
    }
}

// Gives every field of a table a distinct value unlike its default, so that a
// load that misses a field, or a copy that skips one, shows.
template <class T>
void DirtyFields(T& obj) {
    int i = 0;
    for (const auto& field : T::Fields()) {
        // Raised before the visit, so fields count from 1, the same numbering DifferingFields
        // reports.
        ++i;
        std::visit(
            [&](auto member) {
                // A table entry can hold something other than a pointer to a data member; that has
                // no value to set and is passed over, though it still uses up a number.
                if constexpr (std::is_member_object_pointer_v<decltype(member)>) {
                    DirtyField(obj, member, i);
                }
            },
            field.member);
    }
}

template <class T>
std::vector<std::string> DifferingFields(const T& a, const T& b) {
    std::vector<std::string> differing;
    int i = 0;
    for (const auto& field : T::Fields()) {
        ++i;
        std::visit(
            [&](auto member) {
                // Entries that cannot be read through the object and compared with == are left out
                // without a message, so an empty result speaks only for the comparable fields.
                if constexpr (requires { a.*member == b.*member; }) {
                    if (!(a.*member == b.*member)) {
                        differing.push_back("field " + std::to_string(i));
                    }
                }
            },
            field.member);
    }
    return differing;
}

// A table class survives a store and a load with every field changed.
template <class T>
void ExpectFieldsRoundTrip() {
    SCOPED_TRACE(T::GetThisClass()->m_lpszClassName);
    T original;
    DirtyFields(original);
    // loaded starts from the defaults, which differ from the dirtied values, so a field left out
    // of the load is reported by its number.
    T loaded;
    EXPECT_EQ(LoadBlock(loaded, StoreBlock(original)), 0u);
    EXPECT_EQ(DifferingFields(original, loaded), std::vector<std::string>{});
    // This copy does not go through the archive, so a field missing from CopyFrom shows up even
    // when the file round trip is right.
    T copy;
    copy.CopyFrom(original);
    EXPECT_EQ(DifferingFields(original, copy), std::vector<std::string>{});
}

}  // namespace

// The tables are reached through the type, so one is tested only if its class is listed here; a
// new table class needs its own line.
TEST(CardDefsTest, EveryFieldTableRoundTrips) {
    ExpectFieldsRoundTrip<CTrcInfo>();
    ExpectFieldsRoundTrip<CTrcEfjInfo>();
    ExpectFieldsRoundTrip<CTrcTelInfo>();
    ExpectFieldsRoundTrip<CAdcInfo>();
    ExpectFieldsRoundTrip<CTriEfjInfo>();
    ExpectFieldsRoundTrip<CTriRcvrData>();
    ExpectFieldsRoundTrip<CQplLineInfo>();
    ExpectFieldsRoundTrip<CQtiLineInfo>();
    ExpectFieldsRoundTrip<CSpkrOptionData>();
    ExpectFieldsRoundTrip<CPodInfo>();
}

// Every card class is created by name with its card type, is stored with
// its class schema, and reads back to the same bytes; its clone too.
TEST(CardDefsTest, CardClassesByNameAndSchema) {
    struct Case {
        const char* name;
        int32_t type;
        uint16_t schema;
    };
    // type is what GetCardType must give on a newly created object, and schema is the number
    // written with the class name. The base class CCardDef has type 0.
    const Case cases[] = {
        {"CTrcInfo", kCardTypeTrc, 0},       {"CPicInfo", kCardTypePic, 0},
        {"CTriInfo", kCardTypeTri, 0},       {"CAdcInfo", kCardTypeAdc, 0},
        {"CTriEfjInfo", kCardTypeTriEfj, 1}, {"CTrcEfjInfo", kCardTypeTrcEfj, 1},
        {"CTrcTelInfo", kCardTypeTrTel, 1},  {"CQplInfo", kCardTypeQpl, 0},
        {"CQtiInfo", kCardTypeQti, 0},       {"CCardDef", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CRuntimeClass* cls = CRuntimeClass::FromName(c.name);
        ASSERT_NE(cls, nullptr);
        auto def = DowncastOwned<CCardDef>(cls->CreateObject());
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetCardType(), c.type);
        def->m_strComment = "comment";
        def->m_card.m_wCage = 3;
        def->m_card.m_wSlot = 9;
        // StoreRecord writes the object with its class record in front, unlike StoreBlock, whose
        // bytes start directly with the block's version.
        const auto bytes = StoreRecord(def.get());
        const auto header = CByteBuilder().NewClass(c.name, c.schema).Get();
        // The size check comes first because the next comparison takes that many bytes from the
        // start of the vector.
        ASSERT_GE(bytes.size(), header.size());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(header.size())),
                  header);
        auto loaded = DowncastOwned<CCardDef>(LoadRecord(bytes, RUNTIME_CLASS(CCardDef)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetRuntimeClass(), cls);
        EXPECT_EQ(loaded->IsEqual(*def), 1);
        // Comparing the stored bytes covers everything that is written, not only what IsEqual
        // looks at.
        EXPECT_EQ(StoreRecord(loaded.get()), bytes);
        auto clone = def->Clone();
        // The original is destroyed before the clone is used, so the clone has to stand on data of
        // its own.
        def.reset();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetRuntimeClass(), cls);
        EXPECT_EQ(StoreRecord(clone.get()), bytes);
    }
}

TEST(CardDefsTest, BaseBlockKeepsFrequenciesAndBusyMuteEntriesInOrder) {
    CTrcEfjInfo card;
    card.m_strComment = "North";
    card.m_time = CTime(kStamp);
    card.m_card = CCardData(kCardTypeTrcEfj, 1, 4);
    card.m_fRxAudioLevel = -3.5f;
    auto freq = std::make_unique<CFreqInfo>();
    freq->m_nKeyingTone = 7;
    freq->m_nDcCurrent = 0x12345;  // archived as a WORD: the low 16 bits stay
    freq->m_nMux = 1;
    freq->m_strName = "F1";
    freq->m_strFccCode = "KA1";
    // Slots 2 and 6 tell the two entries apart, so the checks show that their order survives.
    for (uint16_t slot : {2, 6}) {
        auto entry = std::make_unique<CBusyMuteInfo>();
        entry->m_nCardType = kCardTypeTrc;
        entry->m_wCage = 1;
        entry->m_wSlot = slot;
        entry->m_nFreqIndex = slot;
        entry->m_nCrossMute = 1;
        freq->m_busyMuteList.push_back(std::move(entry));
    }
    // The list takes over the frequency; freq is empty from here on.
    card.m_freqList.push_back(std::move(freq));

    auto entryBlock = [](CByteBuilder& b, uint16_t slot) {
        // The first slot word is m_nFreqIndex, which the test sets to the slot number, and the
        // sixth word is m_nCrossMute. The DWORD after it starts the nested position block, whose
        // three words are type, cage and slot.
        b.DWord(1).Word(slot).Word(0).Word(0).Word(0).Word(0).Word(1).DWord(1).Word(1).Word(1).Word(slot);
    };
    CByteBuilder expected;
    expected.DWord(1).Float(-3.5f).Float(0.0f);
    expected.DWord(1).String("North").DWord(kStamp).DWord(1).Word(7).Word(1).Word(4).Word(1);
    // The count 1 that ends the line above opens the frequency list, and the 2 that ends this one
    // opens the list of busy/mute entries inside the frequency. Each element is its class tag
    // followed by its block.
    expected.NewClass("CFreqInfo").DWord(1).Word(7).Word(0x2345).Byte(1).String("F1").String("KA1").Word(2);
    expected.NewClass("CBusyMuteInfo");
    entryBlock(expected, 2);
    expected.Word(0x8003);  // class index 3: CFreqInfo class 1, its object 2
    entryBlock(expected, 6);
    EXPECT_EQ(StoreBlock(card), expected.Get());

    CTrcEfjInfo loaded;
    EXPECT_EQ(LoadBlock(loaded, expected.Get()), 0u);
    EXPECT_EQ(loaded.m_strComment, "North");
    EXPECT_EQ(loaded.m_time, CTime(kStamp));
    EXPECT_EQ(loaded.m_card.IsEqual(CCardData(kCardTypeTrcEfj, 1, 4)), 1);
    ASSERT_EQ(loaded.m_freqList.size(), 1u);
    const CFreqInfo& f = *loaded.m_freqList[0];
    EXPECT_EQ(f.m_nDcCurrent, 0x2345u);
    EXPECT_EQ(f.m_strFccCode, "KA1");
    ASSERT_EQ(f.m_busyMuteList.size(), 2u);
    EXPECT_EQ(f.m_busyMuteList[0]->m_wSlot, 2);
    EXPECT_EQ(f.m_busyMuteList[1]->m_wSlot, 6);
    EXPECT_EQ(f.m_busyMuteList[1]->m_nFreqIndex, 6u);
    EXPECT_EQ(f.m_busyMuteList[1]->m_nCrossMute, 1u);
}

TEST(CardDefsTest, DamagedBlocksRaiseArchiveErrors) {
    // Stops right after the time. withList then adds the card position, and the list given by the
    // case follows it.
    const auto efjStart =
        CByteBuilder().DWord(1).Float(-10.0f).Float(0.0f).DWord(1).String("").DWord(kStamp).Get();
    auto withList = [&](const std::vector<uint8_t>& list) {
        return CByteBuilder().Bytes(efjStart).DWord(1).Word(7).Word(0).Word(0).Bytes(list).Get();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first case loses two bytes of the four-byte time. In the second the data ends where the
    // list count should be, in the third a tag of 0 stands for a null element, and in the last 500
    // elements are announced with nothing behind them.
    const std::vector<Case> cases = {
        {"truncated", std::vector<uint8_t>(efjStart.begin(), efjStart.end() - 2)},
        {"no frequency list", withList({})},
        {"null frequency", withList(CByteBuilder().Word(1).Word(0).Get())},
        {"wrong element class", withList(CByteBuilder().Word(1).NewClass("CBusyMuteInfo").DWord(1).Get())},
        {"count beyond the data", withList(CByteBuilder().Word(500).Get())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTrcEfjInfo card;
        EXPECT_THROW(LoadBlock(card, c.bytes), CArchiveException);
    }
    // A schema that differs from the class's is refused.
    const auto badSchema =
        CByteBuilder().NewClass("CTrcEfjInfo", 0).Bytes(withList(CByteBuilder().Word(0).Get())).Get();
    // CTrcEfjInfo stores schema 1, as the class table above expects. LoadRecord is needed here
    // because a bare block carries no schema.
    EXPECT_THROW(LoadRecord(badSchema, RUNTIME_CLASS(CCardDef)), CArchiveException);
}

// ---- TRC ----

namespace {

// A TRC block of version 1 to 9 with the defaults, except where changed.
struct TrcBytes {
    // These members are the values the tests vary; Get writes the remaining fields as fixed
    // defaults.
    uint32_t version = 9;
    uint16_t maxFrequencies = 1;
    uint8_t redundant = 0;
    std::string backupName;
    uint8_t burstDeEmphasize = 0;
    uint16_t volumeDefault = 40;

    std::vector<uint8_t> Get() const {
        // Fields are written in file order. One that came with a later version is written only
        // when version reaches it, and the base block closes the whole. Version 4 therefore has
        // the parts for 2, 3 and 4 but nothing from 5 on, and 12 gives the same fields as 9.
        CByteBuilder b;
        b.DWord(version).Word(maxFrequencies).Byte(1).Byte(0).Byte(0).Word(1).Word(1);
        b.Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);
        for (float level : {-20.0f, -10.0f, 0.0f, 0.0f, -10.0f, -35.0f, -35.0f, -35.0f, -10.0f}) {
            b.Float(level);
        }
        b.Word(3).Word(0);
        // This word lies in the middle of the block, so a loader that also read it for version 1
        // would take the fields after it from the wrong offset.
        if (version > 1) {
            b.Word(0);
        }
        b.Word(0)
            .Byte(redundant)
            .String(backupName)
            .Float(-10.0f)
            .Word(0)
            .Byte(burstDeEmphasize)
            .Word(0)
            .Word(0);
        b.Word(120).Word(2175).Word(40).Byte(0).Byte(0).Byte(1).Word(0).Byte(0).Byte(0).Byte(0).Byte(0);
        b.Word(0).Word(100).Word(volumeDefault);
        if (version >= 3) {
            b.Byte(0);
        }
        if (version >= 4) {
            b.Byte(0).Word(0).Word(0).String("");
        }
        if (version >= 5) {
            b.DWord(1);
        }
        if (version >= 6) {
            b.Byte(0);
        }
        if (version >= 7) {
            b.Byte(1).Byte(0);
        }
        if (version >= 8) {
            b.Byte(0).DWord(0);
        }
        if (version >= 9) {
            b.DWord(0);
        }
        return b.Bytes(CardBlock(kCardTypeTrc)).Get();
    }
};

}  // namespace

TEST(CardDefsTest, TrcStoresItsLayoutWithDefaults) {
    CTrcInfo trc;
    trc.m_time = CTime(kStamp);
    EXPECT_EQ(StoreBlock(trc), TrcBytes().Get());
    // Passing true gives a card that starts with one frequency; GetFreqInfo counts from 1.
    CTrcInfo withFrequency(true);
    ASSERT_EQ(withFrequency.m_freqList.size(), 1u);
    EXPECT_EQ(withFrequency.GetFreqInfo(1)->m_nKeyingTone, 1u);
    EXPECT_EQ(withFrequency.GetFreqInfo(1)->m_strName, "");
}

TEST(CardDefsTest, TrcOlderVersionsGetDefaults) {
    // Four old versions and one above the current 9, which must be read with the version 9 layout.
    for (uint32_t version : {1u, 2u, 4u, 8u, 12u}) {
        SCOPED_TRACE(version);
        TrcBytes bytes;
        bytes.version = version;
        bytes.maxFrequencies = 5;
        bytes.volumeDefault = 77;
        bytes.redundant = 1;
        bytes.backupName = "TRC B";
        CTrcInfo trc;
        // Without this, a field the loader forgot would still hold its constructor default and the
        // checks would pass. Version 1, for example, has no statistics group, so the 1 expected
        // below must be set by the load itself.
        DirtyFields(trc);
        EXPECT_EQ(LoadBlock(trc, bytes.Get()), 0u);
        EXPECT_EQ(trc.m_nMaxFrequencies, 5);
        EXPECT_EQ(trc.m_nVolumeDefault, 77);
        EXPECT_EQ(trc.GetBackupName(), "TRC B");
        EXPECT_EQ(trc.HasBackup(), 1);
        EXPECT_EQ(trc.m_nInterPageDelay, 0);
        EXPECT_EQ(trc.m_nLocalFreqChange, 0);
        EXPECT_EQ(trc.m_strAniReceiverId, "");
        EXPECT_EQ(trc.m_nStatisticsGroup, 1);
        EXPECT_EQ(trc.m_nCallLightDisable, 0);
        EXPECT_EQ(trc.m_nRx2175Notch, 1);
        EXPECT_EQ(trc.m_nRx1950Notch, 0);
        EXPECT_EQ(trc.m_nCorRelay, 0);
        EXPECT_EQ(trc.m_nGeStarAlwaysEmergency, 0);
        EXPECT_EQ(trc.m_fPatchVoxLevel, -35.0f);
    }
}

TEST(CardDefsTest, TrcRedundancyFollowsTheBackupName) {
    CTrcInfo trc;
    trc.m_time = CTime(kStamp);
    trc.m_nRedundant = 1;  // flag without a name
    trc.m_nBurstDeEmphasize = 1;
    TrcBytes expected;
    expected.burstDeEmphasize = 1;
    EXPECT_EQ(StoreBlock(trc), expected.Get());
    // Storing drops the flag in the object as well as in the bytes.
    EXPECT_EQ(trc.m_nRedundant, 0);

    // A loaded flag without a name is dropped too.
    expected.redundant = 1;
    CTrcInfo loaded;
    LoadBlock(loaded, expected.Get());
    EXPECT_EQ(loaded.HasBackup(), 0);
    EXPECT_EQ(loaded.m_nBurstDeEmphasize, 1);

    // The name decides the flag in both directions: setting one turns HasBackup on, and an empty
    // one turns it off.
    loaded.SetBackupName("Spare");
    EXPECT_EQ(loaded.HasBackup(), 1);
    loaded.SetBackupName("");
    EXPECT_EQ(loaded.HasBackup(), 0);
    loaded.m_nStatisticsGroup = 4;
    // The card has a single statistics group, so indexes 0 and 7 give the same answer.
    EXPECT_EQ(loaded.GetStatisticsGroup(0), 4);
    EXPECT_EQ(loaded.GetStatisticsGroup(7), 4);
}

namespace {

// Makes frequencies named F1, F2 and so on, each with one busy/mute entry whose slot is the
// zero-based number, so F3 has slot 2.
std::unique_ptr<CTrcInfo> TrcWithFrequencies(int count) {
    auto trc = std::make_unique<CTrcInfo>();
    for (int i = 0; i < count; ++i) {
        auto freq = std::make_unique<CFreqInfo>();
        freq->m_strName = "F" + std::to_string(i + 1);
        auto entry = std::make_unique<CBusyMuteInfo>();
        entry->m_wSlot = static_cast<uint16_t>(i);
        entry->m_nLocalBusy = 1;
        freq->m_busyMuteList.push_back(std::move(entry));
        trc->m_freqList.push_back(std::move(freq));
    }
    return trc;
}

}  // namespace

TEST(CardDefsTest, TrcCloneCopiesFrequenciesDeeply) {
    auto trc = TrcWithFrequencies(3);
    trc->SetBackupName("Spare");
    // Clone's result is released and wrapped as a CObject, the owner type DowncastOwned is given
    // here; the cast passes ownership on to clone.
    auto clone = DowncastOwned<CTrcInfo>(std::unique_ptr<CObject>(trc->Clone().release()));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->m_freqList.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NE(clone->GetFreqInfo(n), trc->GetFreqInfo(n));
        EXPECT_EQ(clone->GetFreqInfo(n)->m_strName, "F" + std::to_string(n));
        ASSERT_EQ(clone->GetFreqInfo(n)->m_busyMuteList.size(), 1u);
        // Different addresses at both levels show that neither a frequency nor its entry is shared
        // with the original.
        EXPECT_NE(clone->GetFreqInfo(n)->m_busyMuteList[0].get(),
                  trc->GetFreqInfo(n)->m_busyMuteList[0].get());
    }
    // Three frequencies have the numbers 1 to 3, and the neighbours on both sides give null.
    EXPECT_EQ(clone->GetFreqInfo(0), nullptr);
    EXPECT_EQ(clone->GetFreqInfo(4), nullptr);
    EXPECT_EQ(clone->GetBackupName(), "Spare");
    EXPECT_EQ(clone->IsEqual(*trc), 1);
}

TEST(CardDefsTest, TrcCopySettingsNeverCopiesRedundancy) {
    auto source = TrcWithFrequencies(2);
    DirtyFields(*source);
    source->m_time = CTime(kStamp + 60);
    source->m_strComment = "source";
    source->m_card = CCardData(kCardTypeTrc, 1, 1);

    // The target starts with one frequency and ends with the source's two, so the list is
    // replaced; appending would give three.
    CTrcInfo target(true);
    target.SetBackupName("Mine");
    target.m_strComment = "target";
    target.m_card = CCardData(kCardTypeTrc, 2, 2);
    target.CopySettingsFrom(source.get(), 0);
    // Backup, comment and position belong to the target and stay, while the time, the frequencies
    // and the other settings come from the source.
    EXPECT_EQ(target.GetBackupName(), "Mine");
    EXPECT_EQ(target.HasBackup(), 1);
    EXPECT_EQ(target.m_strComment, "target");
    EXPECT_EQ(target.m_card.m_wCage, 2);
    EXPECT_EQ(target.m_time, CTime(kStamp + 60));
    EXPECT_EQ(target.m_freqList.size(), 2u);
    EXPECT_EQ(target.m_nMaxFrequencies, source->m_nMaxFrequencies);
    EXPECT_EQ(target.m_nGeStarAlwaysEmergency, source->m_nGeStarAlwaysEmergency);

    // Null or a source of another class changes nothing.
    CTrcTelInfo other;
    target.CopySettingsFrom(&other, 0);
    target.CopySettingsFrom(nullptr, 0);
    EXPECT_EQ(target.m_time, CTime(kStamp + 60));
    EXPECT_EQ(target.m_freqList.size(), 2u);
}

TEST(CardDefsTest, TrcEfjReadsAnyVersionAsItsOne) {
    const auto bytes =
        CByteBuilder().DWord(5).Float(-7.0f).Float(2.5f).Bytes(CardBlock(kCardTypeTrcEfj)).Get();
    CTrcEfjInfo efj;
    EXPECT_EQ(LoadBlock(efj, bytes), 0u);
    EXPECT_EQ(efj.m_fRxAudioLevel, -7.0f);
    EXPECT_EQ(efj.m_fTxAudioLevel, 2.5f);
    CTrcEfjInfo fresh;
    fresh.m_time = CTime(kStamp);
    EXPECT_EQ(StoreBlock(fresh),
              CByteBuilder().DWord(1).Float(-10.0f).Float(0.0f).Bytes(CardBlock(kCardTypeTrcEfj)).Get());
}

TEST(CardDefsTest, TrTelVersions) {
    CTrcTelInfo fresh;
    fresh.m_time = CTime(kStamp);
    auto v5 = CByteBuilder().DWord(5).String("").DWord(150).DWord(50);
    for (float level : {-6.0f, -19.0f, -7.0f, -25.0f, -35.0f}) {
        v5.Float(level);
    }
    v5.DWord(10).String("").DWord(500).DWord(1000).DWord(0).DWord(1).DWord(1).Bytes(
        CardBlock(kCardTypeTrTel));
    EXPECT_EQ(StoreBlock(fresh), v5.Get());

    // Version 2 ends after the phone line group, so the loader has to supply 500, 1000, 0, 1 and
    // 1, the same values a fresh card stores. Each level is 1.0 above its default, to show that it
    // is read from the block.
    auto v2 = CByteBuilder().DWord(2).String("9").DWord(200).DWord(60);
    for (float level : {-5.0f, -18.0f, -6.0f, -24.0f, -34.0f}) {
        v2.Float(level);
    }
    v2.DWord(3).String("Admin").Bytes(CardBlock(kCardTypeTrTel));
    CTrcTelInfo tel;
    DirtyFields(tel);
    EXPECT_EQ(LoadBlock(tel, v2.Get()), 0u);
    EXPECT_EQ(tel.m_strDialingPrefix, "9");
    EXPECT_EQ(tel.m_fMuteVoxLevel, -34.0f);
    EXPECT_EQ(tel.m_strPhoneLineGroup, "Admin");
    EXPECT_EQ(tel.m_nFlashInterval, 500);
    EXPECT_EQ(tel.m_nDelayAfterFlash, 1000);
    EXPECT_EQ(tel.m_nRingSound, 0);
    EXPECT_EQ(tel.m_nEnableBargeIn, 1);
    EXPECT_EQ(tel.m_nEnableRecording, 1);
}

// ---- PIC and audio distribution ----

namespace {

CByteBuilder& SpeakerBlock(CByteBuilder& b, uint16_t control, uint16_t def = 40,
                           const std::string& comment = "") {
    // The words are minimum, maximum and default volume and the control, followed by a byte and
    // the comment. The builder passed in is appended to and returned, so calls can be chained.
    return b.DWord(1).Word(0).Word(100).Word(def).Word(control).Byte(0).String(comment);
}

}  // namespace

TEST(CardDefsTest, PicStoresPositionSettingsAndSpeakers) {
    CPicInfo pic;
    pic.m_time = CTime(kStamp);
    CByteBuilder b;
    // The first number is the card's version and the second the version of the position settings
    // nested in it.
    b.DWord(1).DWord(17);
    for (float level : {-20.0f, -60.0f, -20.0f, -20.0f, -10.0f}) {
        b.Float(level);
    }
    b.Byte(0).Float(-35.0f).Float(-10.0f).Float(-10.0f).Word(0).Byte(0).Byte(0).Word(0);
    b.Byte(0).Float(-10.0f).Float(8.0f).Byte(0).Float(8.0f);
    b.Byte(0).DWord(0).Byte(0).DWord(0);
    b.Byte(0).String("").DWord(3).DWord(0);
    b.DWord(0).DWord(0).String("").Byte(0).DWord(0).String("");
    b.Byte(1).DWord(15).DWord(1).DWord(0).DWord(0).DWord(0).DWord(0).DWord(0).DWord(0);
    b.DWord(0).DWord(100).DWord(40).DWord(0).String("").String("Telephone Talkback").Byte(0);
    // The speakers are stored as a map: a count, then a key word and an object for each, in rising
    // key order.
    b.Word(15);
    for (uint16_t key = 0; key < 15; ++key) {
        b.Word(key);
        // The class is spelled out once, for key 0; the fourteen others refer back to it as class
        // index 1 with the flag 0x8000.
        if (key == 0) {
            b.NewClass("CSpkrOptionData");
        } else {
            b.Word(0x8001);
        }
        SpeakerBlock(b, key < 4 ? 0 : 1);
    }
    b.Bytes(CardBlock(kCardTypePic));
    EXPECT_EQ(StoreBlock(pic), b.Get());
}

TEST(CardDefsTest, PicVersionOneGetsDefaultsAndOnlyItsSpeakers) {
    CByteBuilder b;
    b.DWord(1).DWord(1);
    for (float level : {-21.0f, -61.0f, -22.0f, -23.0f, -11.0f}) {
        b.Float(level);
    }
    // In version 1 the speaker map follows directly after these fields, so what version 17 puts
    // between them must come from defaults.
    b.Byte(1).Float(-36.0f).Float(-12.0f).Float(-13.0f).Word(2).Byte(4).Byte(5).Word(6);
    b.Word(2).Word(0).NewClass("CSpkrOptionData");
    SpeakerBlock(b, 0, 55, "Left");
    b.Word(7).Word(0x8001);
    SpeakerBlock(b, 3, 66, "Aux");
    b.Bytes(CardBlock(kCardTypePic));

    CPicInfo pic;
    // Only the table fields are dirtied. The fifteen default speakers are still there, and the
    // load must leave just the two of the file, keys 0 and 7.
    DirtyFields(pic.m_podInfo);
    EXPECT_EQ(LoadBlock(pic, b.Get()), 0u);
    const CPodInfo& pod = pic.m_podInfo;
    EXPECT_EQ(pod.m_fUnselectRecordLevel, -13.0f);
    EXPECT_EQ(pod.m_nClockDisplay, 2);
    EXPECT_EQ(pod.m_nSettingC, 6);
    EXPECT_EQ(pod.m_strTelRecorderLabel, "Telephone Talkback");
    EXPECT_EQ(pod.m_nEnableScreenDimmer, 1);
    EXPECT_EQ(pod.m_nDimmerDelay, 15);
    EXPECT_EQ(pod.m_nDimmerLevel, 1);
    EXPECT_EQ(pod.m_nPositionPriority, 3);
    EXPECT_EQ(pod.m_fSelectRecorderStopDelay, 8.0f);
    EXPECT_EQ(pod.m_nRingVolumeMax, 100);
    EXPECT_EQ(pod.m_strScreenGroup, "");
    EXPECT_EQ(pod.m_nSelectTxSideTone, 0);
    EXPECT_EQ(pod.m_speakers.size(), 2u);
    ASSERT_NE(pod.GetSpkrOption(7), nullptr);
    EXPECT_EQ(pod.GetSpkrOption(7)->m_nDefaultVolume, 66);
    EXPECT_EQ(pod.GetSpkrOption(7)->m_strComment, "Aux");
    EXPECT_EQ(pod.GetSpkrOption(0)->m_nControl, 0);
    EXPECT_EQ(pod.GetSpkrOption(1), nullptr);
    EXPECT_EQ(pod.GetSpkrOption(-1), nullptr);
}

// A dimmer delay is loaded as stored, whether the dimmer is on or off and
// whether or not the editor would take it: its users bound what they take.
TEST(CardDefsTest, LoadedDimmerDelaysAreKeptAsStored) {
    for (const int32_t enabled : {0, 1}) {
        // The values lie on both sides of 1 and 60 and at the ends of int32_t, so clamping in
        // either the load or the store would show.
        for (const int32_t delay : {INT32_MIN, -5, 0, 1, 60, 61, 120, INT32_MAX}) {
            CPicInfo stored;
            stored.m_podInfo.m_nEnableScreenDimmer = enabled;
            stored.m_podInfo.m_nDimmerDelay = delay;
            const std::vector<uint8_t> bytes = StoreBlock(stored);
            CPicInfo loaded;
            EXPECT_EQ(LoadBlock(loaded, bytes), 0u) << delay;
            EXPECT_EQ(loaded.m_podInfo.m_nDimmerDelay, delay) << enabled;
            EXPECT_EQ(StoreBlock(loaded), bytes) << enabled << " " << delay;
        }
    }
}

TEST(CardDefsTest, FreshPositionHasFifteenSpeakers) {
    CPodInfo pod;
    ASSERT_EQ(pod.m_speakers.size(), 15u);
    for (int speaker = 0; speaker < 15; ++speaker) {
        const CSpkrOptionData* options = pod.GetSpkrOption(speaker);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->m_nControl, speaker < 4 ? 0 : 1);
        EXPECT_EQ(options->m_nMinVolume, 0);
        EXPECT_EQ(options->m_nMaxVolume, 100);
        EXPECT_EQ(options->m_nDefaultVolume, 40);
    }
    EXPECT_EQ(pod.GetSpkrOption(15), nullptr);
}

TEST(CardDefsTest, PicCopySettingsReplacesSpeakers) {
    CPicInfo source;
    DirtyFields(source.m_podInfo);
    // The target has a default speaker 3, so its absence after the copy shows that the map is
    // replaced as a whole and not merged.
    source.m_podInfo.m_speakers.erase(3);
    source.m_podInfo.GetSpkrOption(4)->m_strComment = "Desk";
    source.m_strComment = "source";
    CPicInfo target;
    target.m_strComment = "target";
    target.m_card = CCardData(kCardTypePic, 0, 8);
    target.CopySettingsFrom(&source, 0);
    EXPECT_EQ(DifferingFields(source.m_podInfo, target.m_podInfo), std::vector<std::string>{});
    EXPECT_EQ(target.m_podInfo.m_speakers.size(), 14u);
    EXPECT_EQ(target.m_podInfo.GetSpkrOption(3), nullptr);
    EXPECT_EQ(target.m_podInfo.GetSpkrOption(4)->m_strComment, "Desk");
    EXPECT_NE(target.m_podInfo.GetSpkrOption(4), source.m_podInfo.GetSpkrOption(4));
    EXPECT_EQ(target.m_strComment, "target");
    EXPECT_EQ(target.m_card.m_wSlot, 8);
}

TEST(CardDefsTest, AdcVersions) {
    CAdcInfo fresh;
    fresh.m_time = CTime(kStamp);
    EXPECT_EQ(StoreBlock(fresh),
              CByteBuilder().DWord(2).String("").String("").DWord(1).Bytes(CardBlock(5)).Get());
    CAdcInfo adc;
    // Version 1 has no snapshot field, so the 1 expected below must be a default set by the load,
    // not the value already there.
    adc.m_nSnapshot = 0;
    EXPECT_EQ(
        LoadBlock(adc, CByteBuilder().DWord(1).String("TRC 1").String("TRC 2").Bytes(CardBlock(5)).Get()),
        0u);
    EXPECT_EQ(adc.m_strSelectLoggingOutput, "TRC 1");
    EXPECT_EQ(adc.m_strUnselectLoggingOutput, "TRC 2");
    EXPECT_EQ(adc.m_nSnapshot, 1);
}

// ---- TRI ----

namespace {

CByteBuilder& ReceiverBlock(CByteBuilder& b, uint32_t version, const std::string& name, uint16_t delay = 3) {
    // Versions 1 and 2 are written alike; 3 adds the statistics group and 4 the two notch
    // settings. delay ends up in m_nCallLightDelay.
    b.DWord(version).String(name).String("").DWord(kStamp).String("").Byte(0).Byte(0);
    for (float level : {-10.0f, -35.0f, -35.0f, -35.0f, -20.0f}) {
        b.Float(level);
    }
    b.Word(delay).Byte(0).Byte(0).Byte(0).Word(0).Word(0).Word(100).Word(40);
    if (version >= 3) {
        b.DWord(1);
    }
    if (version >= 4) {
        b.Byte(1).Byte(0);
    }
    return b;
}

}  // namespace

TEST(CardDefsTest, TriStoresItsReceivers) {
    CTriInfo tri;
    tri.m_time = CTime(kStamp);
    tri.SetLineTime(CTime(kStamp), 0);
    tri.m_nRedundant = 1;  // no backup name: stored as 0
    CByteBuilder b;
    b.DWord(2).Float(-10.0f).Word(0).Byte(0).String("");
    for (int i = 0; i < 3; ++i) {
        ReceiverBlock(b, 4, "");
    }
    b.Bytes(CardBlock(kCardTypeTri));
    EXPECT_EQ(StoreBlock(tri), b.Get());
    EXPECT_EQ(tri.m_nRedundant, 0);
}

TEST(CardDefsTest, TriVersionOneAndOldReceivers) {
    CByteBuilder b;
    // Version 1 goes straight from this number to the three receivers, each with a version of its
    // own, here 2, 1 and 3.
    b.DWord(1);
    ReceiverBlock(b, 2, "R1", 5);
    ReceiverBlock(b, 1, "R2");
    ReceiverBlock(b, 3, "R3");
    b.Bytes(CardBlock(kCardTypeTri));
    CTriInfo tri;
    tri.m_fLoggingLevel = 4.0f;
    tri.m_nLoggingOutput = 1;
    tri.m_nRedundant = 1;
    // Receivers and card behave differently on load: receiver fields missing from the block are
    // reset to defaults although dirtied here, while the card's own logging level keeps the 4.0
    // set above.
    for (auto& receiver : tri.m_receivers) {
        DirtyFields(receiver);
    }
    EXPECT_EQ(LoadBlock(tri, b.Get()), 0u);
    EXPECT_EQ(tri.m_fLoggingLevel, 4.0f);  // a version 1 block has none of the card's own fields
    EXPECT_EQ(tri.GetLineName(1), "R1");
    EXPECT_EQ(tri.GetLineName(3), "R3");
    EXPECT_EQ(tri.GetRcvrData(1)->m_nCallLightDelay, 5);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(tri.GetRcvrData(n)->m_nStatisticsGroup, 1);
        EXPECT_EQ(tri.GetRcvrData(n)->m_nRx2175Notch, 1);
        EXPECT_EQ(tri.GetRcvrData(n)->m_nRx1950Notch, 0);
    }

    // A fresh card loading version 1 keeps the defaults.
    CTriInfo fresh;
    LoadBlock(fresh, b.Get());
    EXPECT_EQ(fresh.m_fLoggingLevel, -10.0f);
    EXPECT_EQ(fresh.m_nLoggingOutput, 0);
    EXPECT_EQ(fresh.HasBackup(), 0);
}

TEST(CardDefsTest, TriLineOperations) {
    CTriInfo tri;
    tri.SetLineName("North", 0);
    tri.SetLineName("East", 2);
    tri.SetLineName("South", 3);
    tri.SetLineName("Nowhere", 4);
    EXPECT_EQ(tri.GetLineName(1), "North");
    EXPECT_EQ(tri.GetLineName(2), "East");
    EXPECT_EQ(tri.GetLineName(4), "");
    EXPECT_EQ(tri.GetLineName(-1), "");

    tri.SetLineComment("first", 1);
    EXPECT_EQ(tri.m_strComment, "first");
    EXPECT_EQ(tri.GetLineComment(0), "first");
    tri.SetLineComment("second", 2);
    EXPECT_EQ(tri.m_strComment, "first");
    EXPECT_EQ(tri.GetLineComment(2), "second");

    // For times, 0 does not mean the first line: it sets all three lines and leaves the card's
    // time alone. 1 sets that line and the card, and 2 sets only its line.
    tri.SetLineTime(CTime(kStamp), 0);
    EXPECT_EQ(tri.GetLineTime(3), CTime(kStamp));
    EXPECT_NE(tri.m_time, CTime(kStamp));
    tri.SetLineTime(CTime(kStamp + 1), 1);
    EXPECT_EQ(tri.m_time, CTime(kStamp + 1));
    tri.SetLineTime(CTime(kStamp + 2), 2);
    EXPECT_EQ(tri.GetLineTime(2), CTime(kStamp + 2));
    EXPECT_EQ(tri.GetLineTime(1), CTime(kStamp + 1));
    // Taken before the call, because a line that does not exist answers with the current time,
    // which should then not be earlier than this.
    const CTime before = CTime::GetCurrentTime();
    EXPECT_GE(tri.GetLineTime(4), before);

    std::vector<std::string> names{"x"};
    // Names are appended, so the "x" already in the vector stays in front, and the result is the 3
    // lines added, not the new size of 4.
    EXPECT_EQ(tri.ListLineNames(names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"x", "North", "East", "South"}));
    std::vector<std::string> times;
    EXPECT_EQ(tri.ListLineTimes(times), 3);
    EXPECT_EQ(times[1], CTime(kStamp + 2).Format("%m/%d/%y %I:%M %p"));

    tri.GetRcvrData(2)->m_nStatisticsGroup = 6;
    // This index counts from 0, so 1 means receiver 2, while GetRcvrData counts from 1 and gives
    // null for 0. For -1 and 3, which have no receiver, the group is 0.
    EXPECT_EQ(tri.GetStatisticsGroup(1), 6);
    EXPECT_EQ(tri.GetStatisticsGroup(3), 0);
    EXPECT_EQ(tri.GetStatisticsGroup(-1), 0);
    EXPECT_EQ(tri.GetRcvrData(0), nullptr);
}

TEST(CardDefsTest, TriCopySettingsOfOneReceiver) {
    CTriInfo source;
    source.m_fLoggingLevel = 3.0f;
    source.SetBackupName("Spare");
    for (auto& receiver : source.m_receivers) {
        DirtyFields(receiver);
    }
    source.m_time = CTime(kStamp + 9);
    CTriInfo target;
    target.SetLineName("Mine", 2);
    target.SetLineComment("mine", 2);
    // The 2 selects one receiver. The card's logging level and time come along, receiver 2 keeps
    // its own name and comment, and receivers 1 and 3 stay at their default level of -10.0.
    target.CopySettingsFrom(&source, 2);
    EXPECT_EQ(target.m_fLoggingLevel, 3.0f);
    EXPECT_EQ(target.m_nRedundant, 1);
    EXPECT_EQ(target.GetBackupName(), "");
    EXPECT_EQ(target.m_time, CTime(kStamp + 9));
    const CTriRcvrData& copied = *target.GetRcvrData(2);
    EXPECT_EQ(copied.m_strName, "Mine");
    EXPECT_EQ(copied.m_strComment, "mine");
    EXPECT_EQ(copied.m_strChannelName, source.GetRcvrData(2)->m_strChannelName);
    EXPECT_EQ(copied.m_time, source.GetRcvrData(2)->m_time);
    EXPECT_EQ(copied.m_nRx1950Notch, source.GetRcvrData(2)->m_nRx1950Notch);
    EXPECT_EQ(target.GetRcvrData(1)->m_fReceiveLevel, -10.0f);
    EXPECT_EQ(target.GetRcvrData(3)->m_fReceiveLevel, -10.0f);

    CTriInfo all;
    // Here 0 copies all three receivers, still without their names.
    all.CopySettingsFrom(&source, 0);
    EXPECT_EQ(all.GetRcvrData(3)->m_fReceiveLevel, source.GetRcvrData(3)->m_fReceiveLevel);
    EXPECT_EQ(all.GetRcvrData(3)->m_strName, "");
}

TEST(CardDefsTest, TriEfjCopiesLevelsNotNames) {
    CTriEfjInfo source;
    DirtyFields(source);
    CTriEfjInfo target;
    // CopySettingsFrom takes the levels and leaves the names empty; CopyFrom below takes the names
    // as well.
    target.CopySettingsFrom(&source, 0);
    EXPECT_EQ(target.m_strOperatorPosition, "");
    EXPECT_EQ(target.m_strPatchCard2, "");
    EXPECT_EQ(target.m_fTransmitLevel, source.m_fTransmitLevel);
    target.CopyFrom(source);
    EXPECT_EQ(target.m_strPatchCard2, source.m_strPatchCard2);

    CTriEfjInfo fresh;
    fresh.m_time = CTime(kStamp);
    EXPECT_EQ(StoreBlock(fresh), CByteBuilder()
                                     .DWord(1)
                                     .String("")
                                     .String("")
                                     .String("")
                                     .Float(-10.0f)
                                     .Float(-10.0f)
                                     .Float(0.0f)
                                     .Bytes(CardBlock(kCardTypeTriEfj))
                                     .Get());
}

// ---- QPL and QTI ----

namespace {

CByteBuilder& QplLineBlock(CByteBuilder& b, uint32_t version, const std::string& name) {
    b.DWord(version).String(name).String("").DWord(kStamp).String("").DWord(150).DWord(50);
    for (float level : {-6.0f, -19.0f, -7.0f, -25.0f, -35.0f}) {
        b.Float(level);
    }
    b.DWord(10).DWord(0);
    // The phone line group belongs to the block from version 2, the flash interval and the delay
    // after it from 3, one further number each from 4 and 5, and the barge-in and recording
    // switches from 6.
    if (version > 1) {
        b.String("");
    }
    if (version > 2) {
        b.DWord(500).DWord(1000);
    }
    if (version > 3) {
        b.DWord(0);
    }
    if (version > 4) {
        b.DWord(0);
    }
    if (version > 5) {
        b.DWord(1).DWord(1);
    }
    return b;
}

CByteBuilder& QtiLineBlock(CByteBuilder& b, uint32_t version, const std::string& name) {
    b.DWord(version).String(name).String("").DWord(kStamp).DWord(150).DWord(50);
    for (float level : {-6.0f, -19.0f, -7.0f, -25.0f, -35.0f, -35.0f}) {
        b.Float(level);
    }
    b.DWord(10).String("").DWord(500).DWord(1000).String("").String("").DWord(0);
    b.String("").String("").String("").String("").DWord(1);
    // The flash interval and delay are written for version 1 already, unlike in the QPL line.
    // Version 2 adds the ring sound and 3 the barge-in and recording switches.
    if (version >= 2) {
        b.DWord(1);
    }
    if (version >= 3) {
        b.DWord(1).DWord(1);
    }
    return b;
}

// Loads a card block with lines of the given versions (named prefix1 to
// prefix4) into a card whose lines were all changed first.
template <class Card, class LineBuilder>
void LoadFourLines(Card& card, uint32_t redundant, const std::string& backup, LineBuilder line,
                   const std::array<uint32_t, 4>& versions, const std::string& prefix) {
    CByteBuilder b;
    // The card's version, redundancy flag and backup name stand before the lines, and each line
    // then carries a version of its own.
    b.DWord(1).DWord(redundant).String(backup);
    for (size_t i = 0; i < versions.size(); ++i) {
        line(b, versions[i], prefix + std::to_string(i + 1));
    }
    for (auto& own : card.m_lines) {
        DirtyFields(own);
    }
    // The type in the base block is taken from the card, so the same helper serves QPL and QTI.
    EXPECT_EQ(LoadBlock(card, b.Bytes(CardBlock(static_cast<uint16_t>(card.GetCardType()))).Get()), 0u);
}

template <class Card>
void StampLines(Card& card) {
    card.m_time = CTime(kStamp);
    for (auto& line : card.m_lines) {
        line.m_time = CTime(kStamp);
    }
}

}  // namespace

TEST(CardDefsTest, QplAndQtiStoreFourLines) {
    CQplInfo qpl;
    StampLines(qpl);
    CByteBuilder b;
    b.DWord(1).DWord(0).String("");
    for (int i = 0; i < 4; ++i) {
        QplLineBlock(b, 6, "");
    }
    EXPECT_EQ(StoreBlock(qpl), b.Bytes(CardBlock(kCardTypeQpl)).Get());

    CQtiInfo qti;
    StampLines(qti);
    CByteBuilder t;
    t.DWord(1).DWord(0).String("");
    for (int i = 0; i < 4; ++i) {
        QtiLineBlock(t, 3, "");
    }
    EXPECT_EQ(StoreBlock(qti), t.Bytes(CardBlock(kCardTypeQti)).Get());
}

TEST(CardDefsTest, QplAndQtiOldLines) {
    CQplInfo qpl;
    LoadFourLines(qpl, 1, "QPL B", QplLineBlock, {1, 3, 5, 9}, "L");
    EXPECT_EQ(qpl.m_nRedundant, 1);
    EXPECT_EQ(qpl.m_strBackupName, "QPL B");
    EXPECT_EQ(qpl.GetBackupName(), "");  // the base behaviour stays
    EXPECT_EQ(qpl.HasBackup(), 0);
    const CQplLineInfo& first = *qpl.GetLineInfo(1);
    EXPECT_EQ(first.m_strName, "L1");
    EXPECT_EQ(first.m_strPhoneLineGroup, "");
    EXPECT_EQ(first.m_nFlashInterval, 500);
    EXPECT_EQ(first.m_nDelayAfterFlash, 1000);
    EXPECT_EQ(first.m_nIncomingRingDown, 0);
    EXPECT_EQ(first.m_nRingSound, 0);
    EXPECT_EQ(first.m_nEnableBargeIn, 1);
    EXPECT_EQ(first.m_nEnableRecording, 1);
    EXPECT_EQ(qpl.GetNameOfLine(4), "L4");

    CQtiInfo qti;
    LoadFourLines(qti, 0, "", QtiLineBlock, {1, 2, 3, 1}, "T");
    EXPECT_EQ(qti.GetLineInfo(1)->m_nRingSound, 1);
    EXPECT_EQ(qti.GetLineInfo(1)->m_nEnableBargeIn, 1);
    EXPECT_EQ(qti.GetLineInfo(2)->m_nEnableRecording, 1);
    EXPECT_EQ(qti.GetLineInfo(4)->m_strName, "T4");
}

TEST(CardDefsTest, QplAndQtiLineOperations) {
    CQplInfo qpl;
    EXPECT_EQ(qpl.GetLineInfo(0), qpl.GetLineInfo(1));
    EXPECT_EQ(qpl.GetLineInfo(5), nullptr);
    EXPECT_EQ(qpl.GetLineInfo(-1), nullptr);
    qpl.SetLineName("Admin 1", 0);
    qpl.SetLineName("Admin 4", 4);
    qpl.SetLineName("none", 5);
    qpl.SetLineComment("c3", 3);
    qpl.SetLineTime(CTime(kStamp), 2);
    EXPECT_EQ(qpl.GetLineName(1), "Admin 1");
    EXPECT_EQ(qpl.GetNameOfLine(5), "");
    EXPECT_EQ(qpl.GetLineComment(3), "c3");
    EXPECT_EQ(qpl.m_strComment, "");
    EXPECT_EQ(qpl.GetLineTime(2), CTime(kStamp));
    EXPECT_NE(qpl.m_time, CTime(kStamp));
    std::vector<std::string> names;
    EXPECT_EQ(qpl.ListLineNames(names), 4);
    // Unnamed lines are listed as empty strings, so a line's place in the list is its number minus
    // 1.
    EXPECT_EQ(names, (std::vector<std::string>{"Admin 1", "", "", "Admin 4"}));
    std::vector<std::string> comments;
    EXPECT_EQ(qpl.ListLineComments(comments), 4);
    EXPECT_EQ(comments[2], "c3");

    CQtiInfo qti;
    const CTime before = CTime::GetCurrentTime();
    EXPECT_GE(qti.GetLineTime(7), before);
    EXPECT_EQ(qti.GetLineName(7), "");
    EXPECT_EQ(qti.GetLineComment(7), "");
}

TEST(CardDefsTest, QplCopySettingsOfOneLine) {
    CQplInfo source;
    for (auto& line : source.m_lines) {
        DirtyFields(line);
    }
    source.m_nRedundant = 1;
    source.m_strBackupName = "Spare";
    source.m_time = CTime(kStamp + 3);
    CQplInfo target;
    const CQplLineInfo untouched = [] {
        CQplLineInfo line;
        return line;
    }();
    target.SetLineName("Three", 3);
    target.CopySettingsFrom(&source, 3);
    EXPECT_EQ(target.m_time, CTime(kStamp + 3));
    EXPECT_EQ(target.m_nRedundant, 0);
    EXPECT_EQ(target.m_strBackupName, "");
    const CQplLineInfo& three = *target.GetLineInfo(3);
    EXPECT_EQ(three.m_strName, "Three");
    EXPECT_EQ(three.m_strComment, "");
    EXPECT_EQ(three.m_time, source.GetLineInfo(3)->m_time);
    EXPECT_EQ(three.m_nEnableRecording, source.GetLineInfo(3)->m_nEnableRecording);
    EXPECT_EQ(three.m_strDialingPrefix, source.GetLineInfo(3)->m_strDialingPrefix);
    for (int n : {1, 2, 4}) {
        // A line copied by mistake would show the dirtied digit duration here and not the default
        // of 150.
        EXPECT_EQ(target.GetLineInfo(n)->m_nDigitDuration, untouched.m_nDigitDuration);
    }
    // A line the card does not have copies no line, but the base part still.
    CQplInfo other;
    other.CopySettingsFrom(&source, 6);
    EXPECT_EQ(other.m_time, CTime(kStamp + 3));
    EXPECT_EQ(other.GetLineInfo(1)->m_nDigitDuration, 150);

    CQplInfo copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_strBackupName, "Spare");
    EXPECT_EQ(DifferingFields(*copy.GetLineInfo(2), *source.GetLineInfo(2)), std::vector<std::string>{});
}

// ---- common operations ----

namespace {

// A lookup that knows one card: it answers with the name for a card equal to that one and with an
// empty string for others. It keeps only a reference, so the card must outlive it, and a later
// change to the card changes what matches.
class CMapOfOne : public CCardNameLookup {
public:
    CMapOfOne(const CCardDef& def, std::string name) : m_def(def), m_name(std::move(name)) {}
    std::string GetCardNameOf(const CCardDef& def) const override {
        return def.IsEqual(m_def) != 0 ? m_name : std::string();
    }

private:
    const CCardDef& m_def;
    std::string m_name;
};

}  // namespace

TEST(CardDefsTest, IdentityAndNameInTheMap) {
    CTrcInfo a;
    a.m_card = CCardData(kCardTypeTrc, 1, 2);
    a.m_time = CTime(kStamp);
    CTrcInfo b;
    b.m_card = a.m_card;
    b.m_time = CTime(kStamp + 1);
    // Type, cage and slot are the same and the times are one second apart, so the time is part of
    // a card's identity.
    EXPECT_EQ(a.IsEqual(b), 0);
    b.SetLineTime(CTime(kStamp), 0);
    EXPECT_EQ(a.IsEqual(b), 1);
    // The changed type alone makes the cards different, so the map below has no name for this one.
    b.SetCardType(kCardTypeTrTel);
    EXPECT_EQ(a.IsEqual(b), 0);

    EXPECT_EQ(a.GetLineName(0), "");
    CMapOfOne map(a, "Fire Dispatch");
    EXPECT_EQ(a.GetLineName(5, &map), "Fire Dispatch");
    EXPECT_EQ(b.GetLineName(0, &map), "");
    {
        // While this guard lives, GetLineName uses the map without being passed one. The braces
        // end its life before the calls that follow.
        CCardNameLookupGuard installed(&map);
        EXPECT_EQ(a.GetLineName(0), "Fire Dispatch");
    }

    a.SetLineComment("one", 3);
    EXPECT_EQ(a.GetLineComment(9), "one");
    std::vector<std::string> none;
    EXPECT_EQ(a.ListLineNames(none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(CardDefsTest, KeyingAndCurrentTexts) {
    // The points checked from 1 to 81 follow (n - 41) / 2 mA: 1 gives -20.0, 40 gives -0.5, 41
    // gives 0 and 81 gives 20.0. 0 means no current, and 82 is past the end and gives an empty
    // text.
    EXPECT_EQ(DcCurrentText(0), "None");
    EXPECT_EQ(DcCurrentText(1), "-20.0 mA");
    EXPECT_EQ(DcCurrentText(40), "-0.5 mA");
    EXPECT_EQ(DcCurrentText(41), "0");
    EXPECT_EQ(DcCurrentText(81), "20.0 mA");
    EXPECT_EQ(DcCurrentText(82), "");
    EXPECT_EQ(KeyingChoiceText(1), "Tone");
    // Choice 1 is taken by "Tone", so the currents sit one higher than in DcCurrentText: 42 here
    // is 41 there.
    EXPECT_EQ(KeyingChoiceText(2), "-20.0 mA");
    EXPECT_EQ(KeyingChoiceText(42), "0");
    EXPECT_EQ(KeyingChoiceText(82), "20.0 mA");
    EXPECT_EQ(KeyingChoiceText(83), "");
    // Label and frequency come from two tables read with the same index, so their order has to
    // stay in step when a tone is added or moved.
    EXPECT_STREQ(kKeyingToneChoices[7], "950   F7");
    EXPECT_EQ(card_choices::kKeyingToneHz[7], 950u);
    EXPECT_EQ(kTrTelRingSoundChoices.size(), 13u);
    EXPECT_EQ(kLineRingSoundChoices.size(), 12u);
    EXPECT_STREQ(AniModelChoices(2)[0], "TR-3000");
    EXPECT_EQ(AniModelChoices(1).size(), 2u);
}
