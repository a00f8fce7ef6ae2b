#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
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
#include "model/sysmap/CQelMap.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTime1 = 946684800;  // 2000-01-01
constexpr uint32_t kTime2 = 1000000000;

// Items 2 to 57 of a version 15 map holding the defaults of a new one.
CByteBuilder& DefaultSettings(CByteBuilder& b) {
    b.Word(3).Word(0).Word(0).Word(0).Word(0).Word(0);  // cages, five card counts
    b.Word(0).Word(0).String("").String("");            // diagnostics printing
    b.Word(0).Word(0).Word(0).Word(0).Word(0);          // statistics printing
    b.String("").String("").String("").String("");      // statistics and SCP positions
    b.Word(1).Word(0).Float(-20.0F);                    // busy/mute, assignments, side tone
    b.Word(0).Word(0);                                  // ANI lists MDC-1200, GE-Star
    b.String("").Byte(0).Word(5);                       // netclock
    b.Byte(1).Byte(1).Byte(0);                          // print flags, EFJ
    b.Byte(0).String("").DWord(5);                      // CAD interface
    b.Word(0);                                          // ANI list Transcrypt
    b.String("").DWord(0);                              // server
    b.DWord(2);
    for (int i = 0; i < 6; ++i) {
        b.String("");
    }
    for (uint32_t v : {120u, 10u, 500u, 6000u, 2u, 2u, 1u, 0u, 0u}) {
        b.DWord(v);
    }
    b.String("").Byte(0).DWord(0).DWord(1);  // PSAP area code, E911 printing, netclock format
    return b;
}

// The CCardDef block: version, comment, time, card reference, no frequencies.
CByteBuilder& CardDefBlock(CByteBuilder& b, std::string_view comment, uint32_t time, uint16_t type,
                           uint16_t cage, uint16_t slot) {
    return b.DWord(1).String(comment).DWord(time).DWord(1).Word(type).Word(cage).Word(slot).Word(0);
}

// An ADC definition record at cage 0, slot 9.
CByteBuilder& AdcRecord(CByteBuilder& b) {
    b.NewClass("CAdcInfo").DWord(2).String("Logger A").String("Logger B").DWord(0);
    return CardDefBlock(b, "distribution", kTime1, 5, 0, 9);
}

// A map with three ANI callers, a key default and cards of three types,
// two of them of the schema 1 classes. Object indices: CAniListEntry class
// 1 (objects 2 and 3), CKeyDefault 4/5, CData 6/7, CAdcInfo 8/9,
// CTriEfjInfo 10/11, CTrcEfjInfo 12/13 and 14.
std::vector<uint8_t> SeveralCardsMap() {
    CByteBuilder b;
    b.DWord(15).Word(2).Word(0).Word(2).Word(4).Word(1).Word(1);
    b.Word(0).Word(0x1234).String("PIC 1").String("PIC 2");
    b.Word(3).Word(1).Word(7).Word(1).Word(0x4321);
    b.String("PIC 2").String("").String("PIC 1").String("PIC 9");
    b.Word(2).Word(12).Float(-30.5F);
    b.Word(1).String("1001").NewClass("CAniListEntry").DWord(1).String("Engine 1").String("Fire");
    b.Word(0);
    b.String("PIC 1").Byte(1).Word(3);
    b.Byte(0).Byte(1).Byte(1);
    b.Byte(1).String("PIC 2").DWord(4);
    b.Word(1).String("77").Word(0x8001).DWord(1).String("Medic 7").String("EMS");
    b.String("server1").DWord(0xC0A80001);
    b.DWord(1).String("QTI 1").String("QTI 2").String("1").String("2").String("3").String("4");
    for (uint32_t v : {300u, 60u, 5000u, 30000u, 5u, 3u, 0u, 2u, 1u}) {
        b.DWord(v);
    }
    b.String("555").Byte(1).DWord(1).DWord(0);
    // Key defaults: the Select key's default, a plain function with its look.
    b.Word(1).Word(47).NewClass("CKeyDefault").DWord(1);
    b.NewClass("CData").DataBlock(0x4000, 0, 0x4000, 0, 0);
    b.DWord(1).String("Select").DWord(100).DWord(50).DWord(1).DWord(2).DWord(3);
    b.DWord(1).String("SEL").DWord(0x0000FF).DWord(0x00FF00).DWord(0xFF0000).DWord(2).DWord(3).DWord(1);
    b.DWord(1).String("ON").DWord(0x111111).DWord(0x222222).DWord(0x333333).DWord(5).DWord(6).DWord(0);
    // Card definitions, in name order.
    b.Word(4);
    AdcRecord(b.String("ADC"));
    b.String("EFJ RX").NewClass("CTriEfjInfo", 1).DWord(1).String("PIC 1").String("EFJ TX1").String(" None");
    CardDefBlock(b.Float(-12.0F).Float(-14.0F).Float(2.0F), "receiver", kTime2, 6, 1, 2);
    b.String("EFJ TX1").NewClass("CTrcEfjInfo", 1).DWord(1).Float(-3.5F).Float(4.5F);
    CardDefBlock(b, "tx one", kTime1, 7, 1, 3);
    b.String("EFJ TX2").Word(0x8000 | 12).DWord(1).Float(-1.0F).Float(1.0F);
    CardDefBlock(b, "tx two", kTime2, 7, 1, 4);
    return b.Get();
}

void WriteMapFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> DefaultMapBytes() {
    CByteBuilder b;
    DefaultSettings(b.DWord(15));
    b.Word(0).Word(0);
    return b.Get();
}

template <class T>
T& AddCard(CQelInfo& info, const char* name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<T>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    card->m_time = CTime(static_cast<int64_t>(kTime1) + cage * 16 + slot);
    T& ref = *card;
    info.SetCard(name, std::move(card));
    return ref;
}

// A map of every card class with names on its lines.
void FillCards(CQelInfo& info) {
    AddCard<CTrcInfo>(info, "Trc One", 0, 1).m_strBackupName = "Trc Two";
    AddCard<CPicInfo>(info, "PIC 1", 0, 2).m_strComment = "console 1";
    CTriInfo& tri = AddCard<CTriInfo>(info, "TRI A", 1, 4);
    tri.m_receivers[0].m_strName = "Rx One";
    tri.m_receivers[1].m_strName = "Rx Two";
    tri.m_receivers[2].m_strName = "Rx Three";
    CQplInfo& qpl = AddCard<CQplInfo>(info, "QPL A", 2, 0);
    CQtiInfo& qti = AddCard<CQtiInfo>(info, "QTI A", 2, 1);
    for (int line = 1; line <= 4; ++line) {
        qpl.SetLineName("Admin " + std::to_string(line), line);
        qti.SetLineName("E911 " + std::to_string(line), line);
    }
    AddCard<CAdcInfo>(info, "ADC", 0, 9).m_nSnapshot = 0;
    AddCard<CTrcTelInfo>(info, "TEL 1", 0, 10).m_strComment = "phone";
    AddCard<CTriEfjInfo>(info, "EFJ RX", 1, 2).m_strOperatorPosition = "PIC 1";
    AddCard<CTrcEfjInfo>(info, "EFJ TX", 1, 3).m_fRxAudioLevel = -7.5F;
    AddCard<CTrcInfo>(info,
                      "\xC9"
                      "cole",
                      3, 0);  // E acute
}

// Sets every setting to a value no file in these tests holds and no
// version gives as its default, and fills every collection.
void FillSentinels(CQelInfo& info) {
    info.m_wCageCount = 91;
    info.m_wCardCount = {91, 92, 93, 94, 95, 96, 97, 98, 99, 90};
    info.m_wReservedA = 91;
    info.m_strDiagPrintPrimary = info.m_strDiagPrintSecondary = "old";
    info.m_wStatsPrintInterval = info.m_wShiftDuration = info.m_wShiftStartTime = 91;
    info.m_wStatsPrintSwitch = info.m_wReservedB = 91;
    info.m_strStatsPrintPrimary = info.m_strStatsPrintSecondary = "old";
    info.m_strScpPosition = info.m_strScpPosition2 = "old";
    info.m_fSideToneLevel = -91.0F;
    info.m_wBusyMuteMethod = 91;
    info.m_wTotalAssignments = 91;
    info.m_aniMdc1200["1"] = std::make_unique<CAniListEntry>("old", "old");
    info.m_aniGeStar["1"] = std::make_unique<CAniListEntry>("old", "old");
    info.m_aniTranscrypt["1"] = std::make_unique<CAniListEntry>("old", "old");
    info.m_strNetclockPosition = "old";
    info.m_nNetclockEnabled = 91;
    info.m_wNetclockBaudRate = 91;
    info.m_nNetclockFormat = 91;
    info.m_nPrintPositionStats = info.m_nPrintAllChannels = info.m_nEfjEnabled = info.m_nCadEnabled = 91;
    info.m_strCadPosition = "old";
    info.m_nCadBaudRate = 91;
    info.m_strServerName = "old";
    info.m_dwServerAddress = 91;
    info.m_nAliRequestMode = 91;
    info.m_strAliPrimary = info.m_strAliSecondary = "old";
    info.m_strNpd = {"old", "old", "old", "old"};
    info.m_nAliSettings.fill(91);
    info.m_strPsapAreaCode = "old";
    info.m_nPrintE911CallInfo = info.m_nE911PrintMode = 91;
    info.SetKeyDefault(1, std::make_unique<CKeyDefault>());
    AddCard<CAdcInfo>(info, "OLD", 5, 5);
}

// One group of items of the file: the first version that stores it, the
// versions that set its defaults when the file lacks it, its bytes and the
// values they hold.
struct ItemGroup {
    int32_t since;
    int32_t defaultFrom;
    int32_t defaultTo;
    std::function<void(CByteBuilder&)> write;
    std::function<void(CQelInfo&)> fileValues;
    std::function<void(CQelInfo&)> defaults;
};

const std::vector<ItemGroup>& ItemGroups() {
    static const std::vector<ItemGroup> groups = {
        {1, 0, -1, [](CByteBuilder& b) { b.Word(4).Word(1).Word(2).Word(3).Word(4); },
         [](CQelInfo& q) {
             q.m_wCageCount = 4;
             q.m_wCardCount[0] = 1;
             q.m_wCardCount[1] = 2;
             q.m_wCardCount[2] = 3;
             q.m_wCardCount[3] = 4;
         },
         nullptr},
        {2, 1, 1, [](CByteBuilder& b) { b.Word(5); }, [](CQelInfo& q) { q.m_wCardCount[5] = 5; },
         [](CQelInfo& q) { q.m_wCardCount[5] = 0; }},
        {1, 0, -1,
         [](CByteBuilder& b) {
             b.Word(1).Word(6).String("D1").String("D2").Word(1).Word(1).Word(5).Word(1).Word(7);
             b.String("S1").String("S2").String("SCP").String("SCP2").Word(2);
         },
         [](CQelInfo& q) {
             q.m_wDiagPrintSwitch = 1;
             q.m_wReservedA = 6;
             q.m_strDiagPrintPrimary = "D1";
             q.m_strDiagPrintSecondary = "D2";
             q.m_wStatsPrintInterval = 1;
             q.m_wShiftDuration = 1;
             q.m_wShiftStartTime = 5;
             q.m_wStatsPrintSwitch = 1;
             q.m_wReservedB = 7;
             q.m_strStatsPrintPrimary = "S1";
             q.m_strStatsPrintSecondary = "S2";
             q.m_strScpPosition = "SCP";
             q.m_strScpPosition2 = "SCP2";
             q.m_wBusyMuteMethod = 2;
         },
         nullptr},
        {3, 1, 2, [](CByteBuilder& b) { b.Word(64); }, [](CQelInfo& q) { q.m_wTotalAssignments = 64; },
         [](CQelInfo& q) { q.m_wTotalAssignments = 1; }},
        {4, 3, 3, [](CByteBuilder& b) { b.Float(-45.0F); }, [](CQelInfo& q) { q.m_fSideToneLevel = -45.0F; },
         [](CQelInfo& q) { q.m_fSideToneLevel = -20.0F; }},
        {5, 0, -1,
         [](CByteBuilder& b) {
             b.Word(1).String("11").NewClass("CAniListEntry").DWord(1).String("Unit 11").String("Police");
             b.Word(0);
         },
         [](CQelInfo& q) { q.m_aniMdc1200["11"] = std::make_unique<CAniListEntry>("Unit 11", "Police"); },
         nullptr},
        {6, 5, 5, [](CByteBuilder& b) { b.String("NC").Byte(1).Word(2); },
         [](CQelInfo& q) {
             q.m_strNetclockPosition = "NC";
             q.m_nNetclockEnabled = 1;
             q.m_wNetclockBaudRate = 2;
         },
         [](CQelInfo& q) {
             q.m_strNetclockPosition.clear();
             q.m_nNetclockEnabled = 0;
             q.m_wNetclockBaudRate = 5;
         }},
        {7, 6, 6, [](CByteBuilder& b) { b.Byte(0).Byte(0); },
         [](CQelInfo& q) { q.m_nPrintPositionStats = q.m_nPrintAllChannels = 0; },
         [](CQelInfo& q) { q.m_nPrintPositionStats = q.m_nPrintAllChannels = 1; }},
        {8, 7, 7, [](CByteBuilder& b) { b.Byte(1); }, [](CQelInfo& q) { q.m_nEfjEnabled = 1; },
         [](CQelInfo& q) { q.m_nEfjEnabled = 0; }},
        {9, 7, 8, [](CByteBuilder& b) { b.Byte(1).String("CAD").DWord(3); },
         [](CQelInfo& q) {
             q.m_nCadEnabled = 1;
             q.m_strCadPosition = "CAD";
             q.m_nCadBaudRate = 3;
         },
         [](CQelInfo& q) {
             q.m_nCadEnabled = 0;
             q.m_strCadPosition.clear();
             q.m_nCadBaudRate = 5;
         }},
        {10, 0, -1,
         [](CByteBuilder& b) {
             b.Word(1).String("22").Word(0x8001).DWord(1).String("Unit 22").String("Fire");
         },
         [](CQelInfo& q) { q.m_aniTranscrypt["22"] = std::make_unique<CAniListEntry>("Unit 22", "Fire"); },
         nullptr},
        {11, 7, 10, [](CByteBuilder& b) { b.String("SRV").DWord(0x0A000001); },
         [](CQelInfo& q) {
             q.m_strServerName = "SRV";
             q.m_dwServerAddress = 0x0A000001;
         },
         [](CQelInfo& q) {
             q.m_strServerName.clear();
             q.m_dwServerAddress = 0;
         }},
        {12, 7, 11,
         [](CByteBuilder& b) {
             b.DWord(0).String("A1").String("A2").String("N1").String("N2").String("N3").String("N4");
             for (uint32_t v : {5u, 1u, 100u, 1000u, 1u, 0u, 0u, 1u, 1u}) {
                 b.DWord(v);
             }
         },
         [](CQelInfo& q) {
             q.m_nAliRequestMode = 0;
             q.m_strAliPrimary = "A1";
             q.m_strAliSecondary = "A2";
             q.m_strNpd = {"N1", "N2", "N3", "N4"};
             q.m_nAliSettings = {5, 1, 100, 1000, 1, 0, 0, 1, 1};
         },
         [](CQelInfo& q) {
             q.m_nAliRequestMode = 2;
             q.m_strAliPrimary.clear();
             q.m_strAliSecondary.clear();
             q.m_strNpd = {};
             q.m_nAliSettings = {120, 10, 500, 6000, 2, 2, 1, 0, 0};
         }},
        {13, 7, 12, [](CByteBuilder& b) { b.String("303"); },
         [](CQelInfo& q) { q.m_strPsapAreaCode = "303"; }, [](CQelInfo& q) { q.m_strPsapAreaCode.clear(); }},
        {14, 7, 13, [](CByteBuilder& b) { b.Byte(1).DWord(1); },
         [](CQelInfo& q) { q.m_nPrintE911CallInfo = q.m_nE911PrintMode = 1; },
         [](CQelInfo& q) { q.m_nPrintE911CallInfo = q.m_nE911PrintMode = 0; }},
        {15, 7, 14, [](CByteBuilder& b) { b.DWord(0); }, [](CQelInfo& q) { q.m_nNetclockFormat = 0; },
         [](CQelInfo& q) { q.m_nNetclockFormat = 1; }},
    };
    return groups;
}

// The bytes of a map of version v as that version stores it, with one
// key default and one card after the settings.
std::vector<uint8_t> VersionBytes(int32_t version) {
    CByteBuilder b;
    b.DWord(static_cast<uint32_t>(version));
    for (const ItemGroup& group : ItemGroups()) {
        if (version >= group.since) {
            group.write(b);
        }
    }
    b.Word(1).Word(12).NewClass("CKeyDefault").DWord(1).Word(0);
    b.DWord(1).String("Screen").DWord(80).DWord(40).DWord(2).DWord(0).DWord(1);
    for (int look = 0; look < 2; ++look) {
        b.DWord(1).String("").DWord(0).DWord(0x808080).DWord(0x808080).DWord(4).DWord(4).DWord(0);
    }
    AdcRecord(b.Word(1).String("ADC"));
    return b.Get();
}

}  // namespace

// A new map stores exactly the defaults of every field, and a stored
// diagnostics print switch of 1 goes out as 0.
TEST(SystemMapTest, MinimalDefaultMap) {
    CQelInfo info;
    EXPECT_EQ(StoreBlock(info), DefaultMapBytes());

    CQelInfo loaded;
    FillSentinels(loaded);
    ASSERT_EQ(LoadBlock(loaded, DefaultMapBytes()), 0u);
    EXPECT_EQ(StoreBlock(loaded), DefaultMapBytes());
    EXPECT_TRUE(loaded.Cards().empty());
    EXPECT_TRUE(loaded.KeyDefaults().empty());

    info.m_wDiagPrintSwitch = 1;
    EXPECT_EQ(StoreBlock(info), DefaultMapBytes());
    EXPECT_EQ(info.m_wDiagPrintSwitch, 0);
}

// Every setting, ANI entry, key default and card of a hand-built map is read
// as stored, and storing it again gives the same bytes.
TEST(SystemMapTest, MapWithCardsOfSeveralTypes) {
    const std::vector<uint8_t> bytes = SeveralCardsMap();
    CQelInfo info;
    ASSERT_EQ(LoadBlock(info, bytes), 0u);

    EXPECT_EQ(info.m_wCageCount, 2);
    EXPECT_EQ(info.m_wCardCount[1], 2);
    EXPECT_EQ(info.m_wCardCount[5], 1);
    EXPECT_EQ(info.m_wReservedA, 0x1234);
    EXPECT_EQ(info.m_wReservedB, 0x4321);
    EXPECT_EQ(info.m_strDiagPrintSecondary, "PIC 2");
    EXPECT_EQ(info.m_strScpPosition2, "PIC 9");
    EXPECT_FLOAT_EQ(info.m_fSideToneLevel, -30.5F);
    EXPECT_EQ(info.m_wTotalAssignments, 12);
    ASSERT_EQ(info.m_aniMdc1200.size(), 1u);
    EXPECT_EQ(info.m_aniMdc1200.at("1001")->m_strCallerName, "Engine 1");
    EXPECT_EQ(info.m_aniTranscrypt.at("77")->m_strGroup, "EMS");
    EXPECT_EQ(info.m_nNetclockEnabled, 1);
    EXPECT_EQ(info.m_nPrintPositionStats, 0);
    EXPECT_EQ(info.m_nCadBaudRate, 4);
    EXPECT_EQ(info.m_dwServerAddress, 0xC0A80001u);
    EXPECT_EQ(info.m_strNpd[3], "4");
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliMessageTimeout], 30000);
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliStopBits], 1);
    EXPECT_EQ(info.m_strPsapAreaCode, "555");
    EXPECT_EQ(info.m_nE911PrintMode, 1);
    EXPECT_EQ(info.m_nNetclockFormat, 0);

    const CKeyDefault* select = info.LookupKeyDefault(47);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->m_graphics.m_strComment, "Select");
    EXPECT_EQ(select->m_graphics.m_onLook.m_nBevelWidth, 6);

    ASSERT_EQ(info.Cards().size(), 4u);
    const auto* adc = DynamicDowncast<CAdcInfo>(info.LookupCard("ADC"));
    ASSERT_NE(adc, nullptr);
    EXPECT_EQ(adc->m_strUnselectLoggingOutput, "Logger B");
    EXPECT_EQ(adc->m_nSnapshot, 0);
    EXPECT_EQ(adc->m_card.CardIndex(), 9);
    const auto* rx = DynamicDowncast<CTriEfjInfo>(info.LookupCard("EFJ RX"));
    ASSERT_NE(rx, nullptr);
    EXPECT_EQ(rx->m_strPatchCard2, " None");
    EXPECT_FLOAT_EQ(rx->m_fTransmitLevel, 2.0F);
    EXPECT_EQ(rx->m_time.GetTime(), kTime2);
    const auto* tx2 = DynamicDowncast<CTrcEfjInfo>(info.LookupCard("EFJ TX2"));
    ASSERT_NE(tx2, nullptr);
    EXPECT_EQ(tx2->m_strComment, "tx two");
    EXPECT_EQ(tx2->GetCardType(), kCardTypeTrcEfj);

    EXPECT_EQ(StoreBlock(info), bytes);
}

// A version 1 map: no PIC-AD count, one assignment, the side tone level and
// empty ANI lists of a new map; the key defaults and cards behind are read.
TEST(SystemMapTest, Version1Map) {
    CQelInfo info;
    info.m_wCardCount[5] = 7;
    ASSERT_EQ(LoadBlock(info, VersionBytes(1)), 0u);
    EXPECT_EQ(info.m_wCageCount, 4);
    EXPECT_EQ(info.m_wCardCount[3], 4);
    EXPECT_EQ(info.m_wCardCount[5], 0);
    EXPECT_EQ(info.m_wTotalAssignments, 1);
    EXPECT_FLOAT_EQ(info.m_fSideToneLevel, -20.0F);
    EXPECT_EQ(info.m_strScpPosition, "SCP");
    EXPECT_EQ(info.m_wBusyMuteMethod, 2);
    EXPECT_TRUE(info.m_aniMdc1200.empty());
    ASSERT_NE(info.LookupKeyDefault(12), nullptr);
    EXPECT_EQ(info.LookupKeyDefault(12)->GetFunction(), nullptr);
    ASSERT_NE(DynamicDowncast<CAdcInfo>(info.LookupCard("ADC")), nullptr);
}

// Each version reads the items it stores, sets the defaults its loader
// gives for the items it lacks and leaves every other field as it was;
// a version above 15 reads as 15, and 0 or a negative version reads no
// setting but still the key defaults and cards.
TEST(SystemMapTest, EveryVersionsItemsAndDefaults) {
    for (int32_t version : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1000}) {
        SCOPED_TRACE(version);
        CQelInfo expected;
        FillSentinels(expected);
        expected.m_aniMdc1200.clear();
        expected.m_aniGeStar.clear();
        expected.m_aniTranscrypt.clear();
        expected.RemoveAllCards();
        expected.SetKeyDefault(1, nullptr);
        for (const ItemGroup& group : ItemGroups()) {
            if (version >= group.since) {
                group.fileValues(expected);
            } else if (version >= group.defaultFrom && version <= group.defaultTo) {
                group.defaults(expected);
            }
        }

        CQelInfo loaded;
        FillSentinels(loaded);
        ASSERT_EQ(LoadBlock(loaded, VersionBytes(version)), 0u);
        ASSERT_EQ(loaded.KeyDefaults().size(), 1u);
        ASSERT_EQ(loaded.Cards().size(), 1u);
        EXPECT_NE(DynamicDowncast<CAdcInfo>(loaded.LookupCard("ADC")), nullptr);
        loaded.RemoveKeyDefault(12);
        loaded.RemoveAllCards();
        EXPECT_EQ(StoreBlock(loaded), StoreBlock(expected));
    }
}

// A map of every card class, key defaults and ANI entries saved to a file
// and loaded again holds the same content.
TEST(SystemMapTest, SaveThenLoadKeepsEverything) {
    CTempDir dir;
    const fs::path path = dir / "QELMAP.DAT";
    CQelMap map;
    ASSERT_EQ(LoadBlock(map.m_qelInfo, SeveralCardsMap()), 0u);
    map.m_qelInfo.RemoveAllCards();
    FillCards(map.m_qelInfo);
    map.m_qelInfo.SetKeyDefault(14, std::make_unique<CKeyDefault>(14, nullptr));
    map.m_qelInfo.m_wDiagPrintSwitch = 1;
    ASSERT_TRUE(map.Save(path));
    EXPECT_FALSE(fs::exists(dir / "QELMAP.DAT.unreadable"));

    CQelMap loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(StoreBlock(loaded.m_qelInfo), StoreBlock(map.m_qelInfo));
    EXPECT_EQ(loaded.m_qelInfo.m_wDiagPrintSwitch, 0);
    EXPECT_EQ(loaded.m_qelInfo.Cards().size(), 10u);
    const auto* tri = DynamicDowncast<CTriInfo>(loaded.m_qelInfo.LookupCard("TRI A"));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->GetRcvrData(3)->m_strName, "Rx Three");
    const auto* qti = DynamicDowncast<CQtiInfo>(loaded.m_qelInfo.LookupCard("QTI A"));
    ASSERT_NE(qti, nullptr);
    EXPECT_EQ(qti->GetNameOfLine(4), "E911 4");
    EXPECT_NE(DynamicDowncast<CTrcTelInfo>(loaded.m_qelInfo.LookupCard("TEL 1")), nullptr);
    EXPECT_NE(DynamicDowncast<CPicInfo>(loaded.m_qelInfo.LookupCard("PIC 1")), nullptr);
    ASSERT_NE(loaded.m_qelInfo.LookupKeyDefault(14), nullptr);
    EXPECT_EQ(loaded.m_qelInfo.LookupKeyDefault(14)->GetFunction()->FunctionTypeId(), 14);
}

// A map cut short anywhere, or missing, fails to load and leaves a new
// map's defaults, never a part of the file or what the object held before.
TEST(SystemMapTest, TruncatedMapFailsCleanly) {
    CTempDir dir;
    const fs::path path = dir / "QELMAP.DAT";
    const std::vector<uint8_t> bytes = SeveralCardsMap();
    for (size_t size = 0; size < bytes.size(); ++size) {
        WriteMapFile(path,
                     std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
        CQelMap map;
        FillSentinels(map.m_qelInfo);
        ASSERT_FALSE(map.Load(path)) << size;
        ASSERT_EQ(StoreBlock(map.m_qelInfo), DefaultMapBytes()) << size;
    }
    WriteMapFile(path, bytes);
    CQelMap map;
    EXPECT_TRUE(map.Load(path));
    EXPECT_FALSE(map.Load(dir / "missing.dat"));
    EXPECT_EQ(StoreBlock(map.m_qelInfo), DefaultMapBytes());
}

// A card or key default of a class that does not fit, or whose stored
// schema differs from its class's, fails the load.
TEST(SystemMapTest, RecordsOfTheWrongClassOrSchemaFail) {
    const struct {
        const char* what;
        std::function<void(CByteBuilder&)> entries;
    } cases[] = {
        {"card of schema 0 for a schema 1 class",
         [](CByteBuilder& b) {
             b.Word(0).Word(1).String("TX").NewClass("CTrcEfjInfo", 0).DWord(1).Float(0).Float(0);
             CardDefBlock(b, "", kTime1, 7, 0, 1);
         }},
        {"card of a class that is no card definition",
         [](CByteBuilder& b) {
             b.Word(0).Word(1).String("X").NewClass("CAniListEntry").DWord(1).String("a").String("b");
         }},
        {"card of an unknown class",
         [](CByteBuilder& b) { b.Word(0).Word(1).String("X").NewClass("CNoSuchInfo"); }},
        {"key default of another class",
         [](CByteBuilder& b) {
             b.Word(1).Word(3).NewClass("CAniListEntry").DWord(1).String("a").String("b").Word(0);
         }},
    };
    CTempDir dir;
    const fs::path path = dir / "QELMAP.DAT";
    for (const auto& c : cases) {
        CByteBuilder b;
        DefaultSettings(b.DWord(15));
        c.entries(b);
        WriteMapFile(path, b.Get());
        CQelMap map;
        EXPECT_FALSE(map.Load(path)) << c.what;
        EXPECT_EQ(StoreBlock(map.m_qelInfo), DefaultMapBytes()) << c.what;
    }
}

// Saving over a file that does not read as a system map first keeps its
// bytes beside it; a readable file is simply replaced.
TEST(SystemMapTest, SaveKeepsAnUnreadableFileBesideIt) {
    CTempDir dir;
    const fs::path path = dir / "QELMAP.DAT";
    std::vector<uint8_t> damaged = SeveralCardsMap();
    damaged.resize(damaged.size() / 2);
    WriteMapFile(path, damaged);

    CQelMap map;
    ASSERT_FALSE(map.Load(path));
    FillCards(map.m_qelInfo);
    ASSERT_TRUE(map.Save(path));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(dir / "QELMAP.DAT.unreadable", kept));
    EXPECT_EQ(kept, damaged);

    CQelMap loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.m_qelInfo.Cards().size(), 10u);
    ASSERT_TRUE(loaded.Save(path));
    EXPECT_FALSE(fs::exists(dir / "QELMAP.DAT.unreadable.1"));
}

TEST(SystemMapTest, SystemMapPathIsUnderTheRootsGroupsFolder) {
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    fs::create_directories(root / "groups");
    EXPECT_EQ(CQelMap::SystemMapPath(), root / "groups" / "QELMAP.DAT");
}

// The name search: card names ignoring case, a TRI's receivers 2 and 3
// ignoring case, QPL and QTI line names with exact case.
TEST(SystemMapTest, FindCardCases) {
    CQelMap map;
    FillCards(map.m_qelInfo);
    const struct {
        const char* name;
        const char* card;  // null: none
        int match;
    } cases[] = {
        {"trc one", "Trc One", 0},
        {"PIC 1", "PIC 1", 0},
        {"tri a", "TRI A", 1},
        {"rx two", "TRI A", 2},
        {"RX THREE", "TRI A", 3},
        {"Rx One", nullptr, 0},  // receiver 1 answers to the card's name only
        {"Admin 2", "QPL A", 2},
        {"admin 2", nullptr, 0},
        {"E911 4", "QTI A", 4},
        {"e911 4", nullptr, 0},
        {"efj rx", "EFJ RX", 0},  // a TRI-EFJ is no TRI
        {"\xE9"
         "COLE",
         "\xC9"
         "cole",
         0},
        {"", nullptr, 0},
        {"Trc", nullptr, 0},
    };
    for (const auto& c : cases) {
        int match = -7;
        const CCardDef* found = map.FindCard(c.name, &match);
        if (c.card == nullptr) {
            EXPECT_EQ(found, nullptr) << c.name;
            EXPECT_EQ(match, -7) << c.name;
            EXPECT_EQ(map.FindCardData(c.name), nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(found, map.m_qelInfo.LookupCard(c.card)) << c.name;
        EXPECT_EQ(match, c.match) << c.name;
        EXPECT_EQ(map.FindCardData(c.name), &found->m_card) << c.name;
    }
}

// The lookups by card reference, by definition and by cage and slot.
TEST(SystemMapTest, NameLookups) {
    CQelMap map;
    EXPECT_EQ(map.FindCard("PIC 1"), nullptr);
    EXPECT_EQ(map.CardNameAt(0, 2), "");
    FillCards(map.m_qelInfo);

    EXPECT_EQ(map.CardNameAt(1, 4), "TRI A");
    EXPECT_EQ(map.CardNameAt(1, 5), "");
    EXPECT_EQ(map.GetCardNameByData(CCardData(kCardTypeTri, 1, 4)), "TRI A");
    EXPECT_EQ(map.GetCardNameByData(CCardData(kCardTypeTrc, 1, 4)), "");

    // A definition is known by its time stamp and card reference.
    const CCardDef* tri = map.m_qelInfo.LookupCard("TRI A");
    std::unique_ptr<CCardDef> copy = tri->Clone();
    EXPECT_EQ(map.GetCardNameOf(*copy), "TRI A");
    EXPECT_EQ(copy->GetLineName(0, &map), "Rx One");  // a TRI's line has its receiver's name
    const CCardDef* pic = map.m_qelInfo.LookupCard("PIC 1");
    EXPECT_EQ(pic->GetLineName(0, &map), "PIC 1");
    copy->SetLineTime(CTime(1), 1);
    EXPECT_EQ(map.GetCardNameOf(*copy), "");
}
