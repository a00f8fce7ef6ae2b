// The editor's operations on the card cage map: the system settings copy,
// the card queries, storing, removing and renaming cards, the name lists,
// the settings copy between cards and the writer of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/keys/CKeyDefault.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CArchive.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Turns the settings into the bytes they are stored as, so that two objects can be compared in
// every stored field without naming the fields. A difference in something that is not stored stays
// invisible.
std::vector<uint8_t> Stored(CQelInfo& info) {
    CArchive ar;
    info.Serialize(ar);
    return ar.Buffer();
}

// Binary mode keeps line ends untranslated. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts a new card of class T at a cage and slot and hands back a plain pointer, taken before the
// move because the unique_ptr is empty afterwards. The map owns the card, so the pointer is good
// only until the card is removed or its name is given another card.
template <class T>
T* Place(CQelMap& map, const std::string& name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<T>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    T* held = card.get();
    EXPECT_TRUE(map.SetCard(name, std::move(card)));
    return held;
}

// Every setting the Advanced Setup edits, away from its default.
void SetEverySystemSetting(CQelInfo& info) {
    // The counts, the lists, m_nEfjEnabled and m_wDiagPrintSwitch are not set here; a test that
    // needs them sets its own. The position names differ from one another, so two swapped fields
    // change the stored bytes.
    info.m_wReservedA = 0x1111;
    info.m_strDiagPrintPrimary = "PIC D1";
    info.m_strDiagPrintSecondary = "PIC D2";
    info.m_wStatsPrintInterval = 3;
    info.m_wShiftDuration = 1;
    info.m_wShiftStartTime = 7;
    info.m_wStatsPrintSwitch = 0x2222;
    info.m_wReservedB = 0x3333;
    info.m_strStatsPrintPrimary = "PIC S1";
    info.m_strStatsPrintSecondary = "PIC S2";
    info.m_strScpPosition = "PIC SCP";
    info.m_strScpPosition2 = "PIC SCP2";
    info.m_wBusyMuteMethod = 2;
    info.m_wTotalAssignments = 64;
    info.m_fSideToneLevel = -42.5F;
    info.m_strNetclockPosition = "PIC N";
    info.m_nNetclockEnabled = 1;
    info.m_wNetclockBaudRate = 2;
    info.m_nPrintPositionStats = 0;
    info.m_nPrintAllChannels = 0;
    info.m_nCadEnabled = 1;
    info.m_strCadPosition = "PIC C";
    info.m_nCadBaudRate = 3;
    info.m_strServerName = "server";
    info.m_dwServerAddress = 0x0A010203;
    info.m_nAliRequestMode = 1;
    info.m_strAliPrimary = "QTI 1";
    info.m_strAliSecondary = "QTI 2";
    info.m_strNpd = {"1", "2", "3", "4"};
    info.m_nAliSettings = {5, 6, 700, 8000, 4, 3, 0, 2, 1};
    info.m_strPsapAreaCode = "555";
    info.m_nPrintE911CallInfo = 1;
    info.m_nE911PrintMode = 1;
    info.m_nNetclockFormat = 0;
}

TEST(QelMapEditTest, SystemSettingsCopyLeavesCagesCountsTrunkingListsDefaultsAndCards) {
    CQelInfo source;
    SetEverySystemSetting(source);
    // This switch is a system setting and comes over. What follows must stay behind, and so the
    // target gets different values: cage count 5 against 9, card count 2 against 9 at index 1, key
    // default 47 against 14.
    source.m_wDiagPrintSwitch = 9;
    source.m_wCageCount = 9;
    source.m_wCardCount[1] = 9;
    source.m_nEfjEnabled = 1;
    source.m_aniMdc1200["1"] = std::make_unique<CAniListEntry>("Source", "S");
    source.SetKeyDefault(14, std::make_unique<CKeyDefault>(14, nullptr));
    source.SetCard("SOURCE", std::make_unique<CTrcInfo>(true));

    CQelInfo target;
    target.m_wCageCount = 5;
    target.m_wCardCount = {1, 2, 3, 4, 0, 6, 0, 0, 0, 0};
    target.m_aniGeStar["2"] = std::make_unique<CAniListEntry>("Target", "T");
    target.SetKeyDefault(47, std::make_unique<CKeyDefault>(47, nullptr));
    target.SetCard("TARGET", std::make_unique<CPicInfo>());
    target.CopySystemSettings(source);

    EXPECT_EQ(target.m_wDiagPrintSwitch, 9);
    EXPECT_EQ(target.m_wCageCount, 5);
    EXPECT_EQ(target.m_wCardCount[1], 2);
    EXPECT_EQ(target.m_wCardCount[5], 6);
    EXPECT_EQ(target.m_nEfjEnabled, 0);
    EXPECT_TRUE(target.m_aniMdc1200.empty());
    EXPECT_EQ(target.m_aniGeStar.size(), 1U);
    EXPECT_EQ(target.LookupKeyDefault(14), nullptr);
    EXPECT_NE(target.LookupKeyDefault(47), nullptr);
    EXPECT_EQ(target.LookupCard("SOURCE"), nullptr);
    EXPECT_NE(target.LookupCard("TARGET"), nullptr);

    // With what it keeps made equal, the target stores as the source: every
    // setting came over.
    CQelInfo bare;
    bare.CopySystemSettings(source);
    bare.m_wCageCount = source.m_wCageCount;
    bare.m_wCardCount = source.m_wCardCount;
    bare.m_nEfjEnabled = source.m_nEfjEnabled;
    // The bare object never received the list entry, the key default or the card, so they leave
    // the source too; any that stayed would add bytes to only one side.
    source.m_aniMdc1200.clear();
    source.SetKeyDefault(14, nullptr);
    source.RemoveAllCards();
    EXPECT_EQ(Stored(bare), Stored(source));
}

TEST(QelMapEditTest, CardQueriesLookAtTheCagesSixteenSlots) {
    CQelMap map;
    CTrcInfo* trc = Place<CTrcInfo>(map, "TRC", 0, 3);
    // Slot 15 is the last of the sixteen, so this card proves that the upper end is included.
    Place<CQplInfo>(map, "QPL", 1, 15);
    Place<CTrcTelInfo>(map, "TEL", 2, 0);
    Place<CTrcInfo>(map, "OUTSIDE", 3, 16);  // no slot of cage 3
    Place<CQtiInfo>(map, "QTI", 4, 0);
    Place<CTrcEfjInfo>(map, "EFJ", 5, 0);

    EXPECT_TRUE(map.ContainsCard(trc));
    // The stranger has the same contents as a card in the map but is another object: the map looks
    // for the very object, not for an equal one.
    CTrcInfo stranger(true);
    stranger.CopyFrom(*trc);
    EXPECT_FALSE(map.ContainsCard(&stranger));
    EXPECT_FALSE(map.ContainsCard(nullptr));
    EXPECT_EQ(map.FindCardAt(0, 3), trc);
    EXPECT_EQ(map.FindCardAt(0, 4), nullptr);

    // The list starts with one entry to show that cards are appended. The result 3 is therefore
    // the length of the list, not the two cards added. OUTSIDE comes first although it was placed
    // later, which is the order of the names, and it counts despite its slot. The TR-TEL and EFJ
    // cards are other types.
    std::vector<CCardDef*> list{nullptr};
    EXPECT_EQ(map.CollectCards(list, kCardTypeTrc), 3U);
    EXPECT_EQ(list[1], map.m_qelInfo.LookupCard("OUTSIDE"));
    EXPECT_EQ(list[2], trc);

    // QPL and QTI make a cage a line cage, TRC and TR-TEL a channel cage, and EFJ neither. Cage 3
    // has a TRC, but at slot 16, so it answers false to both.
    const struct {
        uint16_t cage;
        bool line;
        bool channel;
    } cases[] = {{0, false, true},  {1, true, false}, {2, false, true},
                 {3, false, false}, {4, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cage);
        EXPECT_EQ(map.CageHasLineCards(c.cage), c.line);
        EXPECT_EQ(map.CageHasChannelCards(c.cage), c.channel);
    }
}

TEST(QelMapEditTest, SetRemoveAndRenameKeepOneOwnerPerName) {
    CQelMap map;
    CTrcInfo* first = Place<CTrcInfo>(map, "A", 0, 0);
    CPicInfo* second = Place<CPicInfo>(map, "A", 0, 1);
    EXPECT_EQ(map.m_qelInfo.Cards().size(), 1U);
    EXPECT_EQ(map.m_qelInfo.LookupCard("A"), second);
    // The first card was destroyed when the second took its name, so the pointer may only be
    // compared, not followed.
    EXPECT_FALSE(map.ContainsCard(first));

    // A rename keeps the very object and replaces what the new name held.
    Place<CTrcInfo>(map, "B", 0, 2);
    EXPECT_TRUE(map.RenameCard("A", "B"));
    EXPECT_EQ(map.m_qelInfo.LookupCard("B"), second);
    EXPECT_EQ(map.m_qelInfo.LookupCard("A"), nullptr);
    EXPECT_EQ(map.m_qelInfo.Cards().size(), 1U);
    // Renaming to the same name succeeds and must keep the card: dropping what the new name holds
    // would here destroy the card being renamed.
    EXPECT_TRUE(map.RenameCard("B", "B"));
    // Nothing is called A any more, so the rename fails, and it must not leave an entry for C
    // behind.
    EXPECT_FALSE(map.RenameCard("A", "C"));
    EXPECT_EQ(map.m_qelInfo.LookupCard("C"), nullptr);

    EXPECT_FALSE(map.RemoveCard("A"));
    EXPECT_TRUE(map.RemoveCard("B"));
    EXPECT_TRUE(map.m_qelInfo.Cards().empty());
}

TEST(QelMapEditTest, NameListsBySectionsAndLines) {
    CQelMap map;
    auto* qpl = Place<CQplInfo>(map, "Q1", 1, 0);
    for (int line = 1; line <= 4; ++line) {
        qpl->SetLineName("Q1-" + std::to_string(line), line);
    }
    auto* qti = Place<CQtiInfo>(map, "T1", 1, 1);
    qti->SetLineName("T1", 1);
    qti->SetLineName("T2", 2);
    auto* tri = Place<CTriInfo>(map, "R1", 0, 0);
    tri->SetLineName("R1B", 2);  // receiver 3 unnamed
    Place<CTrcTelInfo>(map, "TEL", 0, 1);

    EXPECT_EQ(map.CardNames(kCardTypeQpl, true), (std::vector<std::string>{"Q1", "Q1-2", "Q1-3", "Q1-4"}));
    EXPECT_EQ(map.CardNames(kCardTypeQpl, false), (std::vector<std::string>{"Q1"}));
    EXPECT_EQ(map.CardNames(kCardTypeTri, true), (std::vector<std::string>{"R1", "R1B"}));
    EXPECT_EQ(map.CardNames(kCardTypeQti, true), (std::vector<std::string>{"T1", "T2", "", ""}));
    EXPECT_EQ(map.LineNames(false), (std::vector<std::string>{"Q1-1", "Q1-2", "Q1-3", "Q1-4", "TEL"}));
    EXPECT_EQ(map.LineNames(true).size(), 9U);
}

TEST(QelMapEditTest, SettingsCopyByCardType) {
    // TRC: the settings, not the redundancy.
    CTrcInfo trcFrom(true);
    CTrcInfo trcTo(true);
    trcFrom.m_nRadioPatch = 1;
    trcFrom.SetBackupName("PARTNER");
    // The two zeros are the source and target sections, which a TRC does not have. The backup name
    // stays empty because the pairing belongs to each card.
    EXPECT_TRUE(CQelMap::CopyCardSettings(&trcFrom, &trcTo, 0, 0));
    EXPECT_EQ(trcTo.m_nRadioPatch, 1);
    EXPECT_EQ(trcTo.GetBackupName(), "");

    // TR-TEL: its settings too.
    CTrcTelInfo telFrom;
    CTrcTelInfo telTo;
    telFrom.m_nDigitDuration = 333;
    EXPECT_TRUE(CQelMap::CopyCardSettings(&telFrom, &telTo, 0, 0));
    EXPECT_EQ(telTo.m_nDigitDuration, 333);

    // PIC: the whole definition.
    CPicInfo picFrom;
    CPicInfo picTo;
    picFrom.m_strComment = "whole";
    EXPECT_TRUE(CQelMap::CopyCardSettings(&picFrom, &picTo, 0, 0));
    EXPECT_EQ(picTo.m_strComment, "whole");

    // TRI: one receiver into another, names kept.
    CTriInfo triFrom;
    CTriInfo triTo;
    triFrom.GetRcvrData(2)->m_fReceiveLevel = -3.5F;
    triFrom.GetRcvrData(2)->m_strName = "FROM";
    triFrom.GetRcvrData(2)->m_strChannelName = "FROM CHANNEL";
    triFrom.m_nLoggingOutput = 1;
    triFrom.m_time = CTime(1000);
    triTo.GetRcvrData(3)->m_strChannelName = "OWN CHANNEL";
    triTo.SetLineComment("own comment", 3);
    // Copies receiver 2 of one card into receiver 3 of the other. The level comes over, the name,
    // channel name and comment stay the target's, and the logging output and time of the card as a
    // whole come along.
    EXPECT_TRUE(CQelMap::CopyCardSettings(&triFrom, &triTo, 2, 3));
    EXPECT_FLOAT_EQ(triTo.GetRcvrData(3)->m_fReceiveLevel, -3.5F);
    // Receiver 2 of the target must stay untouched, which catches a copy that uses the source
    // number on both sides.
    EXPECT_NE(triTo.GetRcvrData(2)->m_fReceiveLevel, -3.5F);
    EXPECT_EQ(triTo.GetRcvrData(3)->m_strName, "");
    EXPECT_EQ(triTo.GetRcvrData(3)->m_strChannelName, "OWN CHANNEL");
    EXPECT_EQ(triTo.GetLineComment(3), "own comment");
    EXPECT_EQ(triTo.m_nLoggingOutput, 1);
    EXPECT_EQ(triTo.m_time.GetTime(), 1000);
    EXPECT_FALSE(CQelMap::CopyCardSettings(&triFrom, &triTo, 4, 1));

    // QPL and QTI: one line into another; line 0 is line 1, line 5 none.
    CQplInfo qplFrom;
    CQplInfo qplTo;
    qplFrom.GetLineInfo(1)->m_nDigitDuration = 77;
    EXPECT_TRUE(CQelMap::CopyCardSettings(&qplFrom, &qplTo, 0, 4));
    EXPECT_EQ(qplTo.GetLineInfo(4)->m_nDigitDuration, 77);
    // Mind the order: this function takes the target card first, CopyCardSettings the source
    // first.
    EXPECT_FALSE(CopyQplLineSettings(qplTo, qplFrom, 5, 1));
    CQtiInfo qtiFrom;
    CQtiInfo qtiTo;
    EXPECT_TRUE(CQelMap::CopyCardSettings(&qtiFrom, &qtiTo, 3, 2));

    // Refused: a null card, another class, a type without a copy.
    EXPECT_FALSE(CQelMap::CopyCardSettings(nullptr, &trcTo, 0, 0));
    EXPECT_FALSE(CQelMap::CopyCardSettings(&trcFrom, nullptr, 0, 0));
    EXPECT_FALSE(CQelMap::CopyCardSettings(&picFrom, &trcTo, 0, 0));
    EXPECT_FALSE(CQelMap::CopyCardSettings(&qplFrom, &qtiTo, 1, 1));
    EXPECT_FALSE(CQelMap::CopyCardSettings(&trcFrom, &telTo, 0, 0));
    // A plain CCardDef has the same type on both sides, so the refusal comes from there being no
    // copy for that type.
    CCardDef empty;
    EXPECT_FALSE(CQelMap::CopyCardSettings(&empty, &empty, 0, 0));
}

TEST(QelMapEditTest, KeyDefaultStoredThenDropped) {
    CQelMap map;
    int source = 0;
    // Only the reported origin matters here; the returned default is dropped at once.
    map.GetKeyDefault(14, &source);
    EXPECT_EQ(source, CQelMap::kBuiltInDefault);
    map.SetKeyDefault(14, std::make_unique<CKeyDefault>(14, nullptr));
    map.GetKeyDefault(14, &source);
    EXPECT_EQ(source, CQelMap::kStoredDefault);
    map.SetKeyDefault(14, nullptr);
    map.GetKeyDefault(14, &source);
    EXPECT_EQ(source, CQelMap::kBuiltInDefault);
}

// A new map writes the 128 bytes of the defaults; a file's row 8 of 1 comes
// back 0 and everything else as stored; a working copy writes the same.
TEST(QelMapEditTest, WriterKeepsEveryRowButTheAlwaysZeroWord) {
    CTempDir dir;
    CQelMap fresh;
    ASSERT_TRUE(fresh.Save(dir / "new.dat"));
    const std::vector<uint8_t> defaults = FileBytes(dir / "new.dat");
    ASSERT_EQ(defaults.size(), 128U);

    CQelMap map;
    SetEverySystemSetting(map.m_qelInfo);
    map.m_qelInfo.m_wCageCount = 4;
    map.m_qelInfo.m_wCardCount = {40, 1, 1, 1, 0, 1, 0, 0, 0, 0};
    map.m_qelInfo.m_nEfjEnabled = 1;
    map.m_qelInfo.m_aniTranscrypt["7"] = std::make_unique<CAniListEntry>("Unit 7", "G");
    map.SetKeyDefault(47, std::make_unique<CKeyDefault>(47, nullptr));
    Place<CTriInfo>(map, "TRI", 2, 5)->SetLineName("TRIB", 2);
    ASSERT_TRUE(map.Save(dir / "map.dat"));
    std::vector<uint8_t> bytes = FileBytes(dir / "map.dat");
    // The map saved above has 0 here, so the 1 is planted by hand to stand for a file that holds
    // something in this word.
    bytes[16] = 1;  // the always-zero word after the five card counts
    {
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file before it is loaded.
        std::ofstream(dir / "map.dat", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CQelMap loaded;
    ASSERT_TRUE(loaded.Load(dir / "map.dat"));
    EXPECT_EQ(loaded.m_qelInfo.m_wDiagPrintSwitch, 1);
    CQelMap working;
    // Saving goes through a copy of the loaded map, so a value lost in Load, CopyFrom or Save
    // would show in the comparison with the first file.
    working.CopyFrom(loaded);
    ASSERT_TRUE(working.Save(dir / "again.dat"));
    std::vector<uint8_t> again = FileBytes(dir / "again.dat");
    EXPECT_EQ(again[16], 0);
    // Undoes the planted byte in the expected data, so the next check covers all the other bytes
    // unchanged.
    bytes[16] = 0;
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(Stored(working.m_qelInfo), Stored(map.m_qelInfo));
}

}  // namespace
