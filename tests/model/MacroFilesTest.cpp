/*
 * Checks the loading and saving of the four macro files, and of the items they hold, against byte
 * images built by hand. One builder function gives the image of each file; the fixture writes them
 * to a temporary directory, the loader fills the global maps from there, and the tests look
 * entries up by key. Because those maps outlive a test, the fixture empties them afterwards. The
 * remaining tests work on single items without files; where they load one, LoadBlock returns the
 * number of bytes left unread.
 */
#include "model/macros/MacroFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/MacroMaps.h"
#include "model/functions/CAllMute.h"
#include "model/macros/CEncoderProgramItem.h"
#include "model/macros/CMacroRunModeItem.h"
#include "model/macros/CSelObArray.h"
#include "model/macros/CSelectGroupInfo.h"
#include "model/macros/CSelectGroupItem.h"
#include "model/macros/CVolumeMacroItem.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CTempDir.h"

namespace {

// Fills a fixed-width text field: the rest becomes NUL bytes, and a text longer than size would be
// cut. "123" at size 30 gives three digits and 27 NULs.
std::string Padded(std::string text, size_t size) {
    text.resize(size, '\0');
    return text;
}

// Each fixture is a whole macro file as the position program writes it:
// DWORD 1, the entry count, then per entry the key and an object record.
std::vector<uint8_t> EncPageFile() {
    CByteBuilder b;
    b.DWord(1).Word(2);
    b.String("Page North").NewClass("CEncoderProgramItem").DWord(1).Raw(Padded("123", 30));
    // 0x8001 is the MFC archive tag for an object of a class already named in the archive: 0x8000
    // plus the class's index. Classes and objects are numbered together from 1, so
    // CEncoderProgramItem is 1 and the first page is 2. The text fills its 30 bytes exactly,
    // leaving no terminating NUL.
    b.String("Page South").Word(0x8001).DWord(1).Raw("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    return b.Get();
}

std::vector<uint8_t> SelGrpsFile() {
    CByteBuilder b;
    b.DWord(1).Word(2);
    b.String("Group A").NewClass("CSelObArray").DWord(1).Word(2);
    b.NewClass("CSelectGroupInfo")
        .DWord(1)
        .Word(0x0112)
        .DWord(1)
        .Raw("\x01\x02\x03\x04")
        .Byte(3)
        .Raw(Padded("Burst 1", 16));
    // CSelectGroupInfo has index 3, since CSelObArray took 1 and the Group A object 2. Another
    // object record inserted before it would shift this number.
    b.Word(0x8003).DWord(1).Word(0x0213).DWord(3).Raw(std::string(4, '\0')).Byte(0).Raw("SIXTEEN-CHARS-XY");
    // This record has no version DWORD: a WORD count comes first, then that many channel
    // addresses.
    b.String("Group B").NewClass("CSelectGroupItem").Word(3).Word(0x0112).Word(0x0213).Word(0xFFFF);
    return b.Get();
}

std::vector<uint8_t> RtMacroFile() {
    CByteBuilder b;
    b.DWord(1).Word(1);
    b.String("Macro 1").NewClass("CMacroRunModeItem").DWord(1).Word(2);
    b.NewClass("COpfnMacro").DWord(1).String("").String("Mute All").String("Key 7").String("Main").String("");
    b.NewClass("CAllMute").DWord(1).Float(-10.0F).Word(30).Word(1).DataBlock(0x0012, 0, 0x4000, 0, 2);
    // The closing WORD 0 is the tag of a null object, so this step loads without a function.
    b.Word(0x8003).DWord(1).String("").String("Empty").String("").String("").String("").Word(0);
    return b.Get();
}

// Writes the body of a version 3 item without its class record, so that whole files and LoadBlock
// tests can share it. In order: version, speaker count, 15 volumes rising by 5 from 0 to 70, the
// simul-select flag, the telephone-online flag, the entry count and two packed entries.
CByteBuilder& VolumeItemV3(CByteBuilder& b) {
    b.DWord(3).DWord(15);
    for (uint8_t i = 0; i < 15; ++i) {
        b.Byte(static_cast<uint8_t>(i * 5));
    }
    return b.Word(0).Word(1).Word(2).DWord(0x4032'0105).DWord(0xFFFFFFFF);
}

std::vector<uint8_t> VuMacroFile() {
    CByteBuilder b;
    b.DWord(1).Word(1);
    b.String("Day").NewClass("CVolumeMacroItem");
    VolumeItemV3(b);
    return b.Get();
}

class CMacroFilesTest : public ::testing::Test {
protected:
    // Entries left in the global maps would still be there for the next test in the same process.
    void TearDown() override {
        for (const CMacroFile& file : MacroFiles()) {
            file.map->RemoveAll();
        }
    }
    // Has to return void, because gtest's ASSERT macros leave the function with a plain return.
    void Write(const char* name, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(SaveFileAtomically(dir / name, bytes));
    }
    void WriteAll() const {
        Write("encpage.mac", EncPageFile());  // as copied from Windows, in another case
        Write("SELGRPS.MAC", SelGrpsFile());
        Write("RTMACRO.MAC", RtMacroFile());
        Write("VUMACRO.MAC", VuMacroFile());
    }
    std::vector<uint8_t> Read(const char* name) const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(ResolveCaseInsensitive(dir.Path(), name), bytes));
        return bytes;
    }

    CTempDir dir;
};

}  // namespace

TEST_F(CMacroFilesTest, LoadsTheFourFilesIntoTheirMaps) {
    WriteAll();
    EXPECT_EQ(LoadMacroFiles(dir.Path()), 4);

    const auto* north = DynamicDowncast<CEncoderProgramItem>(theEncoderProgramMap.Lookup("Page North"));
    ASSERT_NE(north, nullptr);
    // The NUL padding is not part of the text, while the next page uses all 30 bytes and loses
    // none.
    EXPECT_EQ(north->GetText(), "123");
    const auto* south = DynamicDowncast<CEncoderProgramItem>(theEncoderProgramMap.Lookup("Page South"));
    ASSERT_NE(south, nullptr);
    EXPECT_EQ(south->GetText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");

    const auto* groupA = DynamicDowncast<CSelObArray>(theSelectGroupMap.Lookup("Group A"));
    ASSERT_NE(groupA, nullptr);
    ASSERT_EQ(groupA->m_entries.size(), 2u);
    EXPECT_EQ(groupA->m_entries[0]->m_wChannelAddress, 0x0112);
    EXPECT_EQ(groupA->m_entries[0]->m_nCardType, 1);
    EXPECT_EQ(groupA->m_entries[0]->m_burstToneCode, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(groupA->m_entries[0]->m_byFrequency, 3);
    EXPECT_EQ(groupA->m_entries[0]->m_strBurstToneName, "Burst 1");
    EXPECT_EQ(groupA->m_entries[1]->m_strBurstToneName, "SIXTEEN-CHARS-XY");
    const auto* groupB = DynamicDowncast<CSelectGroupItem>(theSelectGroupMap.Lookup("Group B"));
    ASSERT_NE(groupB, nullptr);
    EXPECT_EQ(groupB->m_addresses, (std::vector<uint16_t>{0x0112, 0x0213, 0xFFFF}));

    const auto* macro = DynamicDowncast<CMacroRunModeItem>(theRunMacroMap.Lookup("Macro 1"));
    ASSERT_NE(macro, nullptr);
    ASSERT_EQ(macro->GetSize(), 2u);
    EXPECT_EQ(macro->GetAt(0)->m_strCaption, "Mute All");
    const auto* mute = DynamicDowncast<CAllMute>(macro->GetAt(0)->m_pFunction.get());
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->m_wDuration, 30);
    EXPECT_EQ(macro->GetAt(1)->m_pFunction, nullptr);

    const auto* day = DynamicDowncast<CVolumeMacroItem>(theVolumeMacroMap.Lookup("Day"));
    ASSERT_NE(day, nullptr);
    // Speaker 14 was written as 14 * 5 = 70. Both flags are the opposite of a new item's defaults,
    // so they must come from the file.
    EXPECT_EQ(day->m_speakerVolumes[14], 70);
    EXPECT_EQ(day->m_bSimulSelect, 0);
    EXPECT_EQ(day->m_bTelephoneOnline, 1);
    EXPECT_EQ(day->m_entries, (std::vector<uint32_t>{0x4032'0105, 0xFFFFFFFF}));
}

// What is loaded is saved back byte for byte, under the file's own name.
TEST_F(CMacroFilesTest, SavesWhatWasLoaded) {
    WriteAll();
    ASSERT_EQ(LoadMacroFiles(dir.Path()), 4);
    // Saving goes to a second directory, so a file written by WriteAll cannot pass for a saved
    // one.
    CTempDir out;
    // Must follow the order of MacroFiles(), since the loop pairs the two by index.
    const std::vector<std::vector<uint8_t>> expected = {EncPageFile(), SelGrpsFile(), RtMacroFile(),
                                                        VuMacroFile()};
    for (size_t i = 0; i < MacroFiles().size(); ++i) {
        const CMacroFile& file = MacroFiles()[i];
        SCOPED_TRACE(file.fileName);
        ASSERT_EQ(SaveMacroFile(file, out.Path()), 1);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(out / file.fileName, bytes));
        EXPECT_EQ(bytes, expected[i]);
    }
}

TEST_F(CMacroFilesTest, DamagedFilesGivePartialMapsAndFailure) {
    const std::vector<uint8_t> sel = SelGrpsFile();
    // Group B ends in three WORD addresses, 6 bytes in all. Without the last 3 bytes only the
    // first address and half of the second remain, so the read fails after Group A is complete:
    // the result is 0, yet Group A stays in the map.
    Write("SELGRPS.MAC", std::vector<uint8_t>(sel.begin(), sel.end() - 3));  // inside "Group B"
    EXPECT_EQ(LoadMacroFile(MacroFiles()[1], dir.Path()), 0);
    EXPECT_EQ(theSelectGroupMap.GetCount(), 1u);
    EXPECT_NE(theSelectGroupMap.Lookup("Group A"), nullptr);

    // An entry of a class the file does not hold is dropped.
    CByteBuilder foreign;
    foreign.DWord(1).Word(2);
    // With the foreign entry first, finding "Day" afterwards shows that reading goes on past a
    // dropped entry. The result is still 0.
    foreign.String("Alien").NewClass("CEncoderProgramItem").DWord(1).Raw(std::string(30, 'x'));
    foreign.String("Day").NewClass("CVolumeMacroItem");
    VolumeItemV3(foreign);
    Write("VUMACRO.MAC", foreign.Get());
    EXPECT_EQ(LoadMacroFile(MacroFiles()[3], dir.Path()), 0);
    EXPECT_EQ(theVolumeMacroMap.GetCount(), 1u);
    EXPECT_NE(theVolumeMacroMap.Lookup("Day"), nullptr);

    // A select group whose channel list holds another class is refused whole.
    CByteBuilder badGroup;
    badGroup.DWord(1)
        .Word(1)
        .String("G")
        .NewClass("CSelObArray")
        .DWord(1)
        .Word(1)
        .NewClass("CEFJ_SiteEntry", 1);
    Write("SELGRPS.MAC", badGroup.Get());
    EXPECT_EQ(LoadMacroFile(MacroFiles()[1], dir.Path()), 0);
    // The map held Group A from the shortened file above, so a count of 0 also shows that a load
    // discards earlier entries even when the new file yields none.
    EXPECT_EQ(theSelectGroupMap.GetCount(), 0u);

    // A missing file leaves the map as it was.
    EXPECT_EQ(LoadMacroFile(MacroFiles()[0], dir.Path()), 0);
    EXPECT_EQ(LoadMacroFiles(dir.Path() / "absent"), 0);
}

TEST(CVolumeMacroItemTest, NewItemDefaults) {
    CVolumeMacroItem item;
    EXPECT_EQ(item.m_entries.size(), 256u);
    EXPECT_EQ(item.m_entries[255], 0xFFFFFFFFu);
    EXPECT_EQ(item.m_bSimulSelect, 1);
    EXPECT_EQ(item.m_bTelephoneOnline, 0);
    EXPECT_EQ(item.m_speakerVolumes[0], 0);
    EXPECT_EQ(CVolumeMacroItem(8).m_entries.size(), 8u);
}

// Older versions lack the flags (cleared on load); the stored speaker count
// is taken as read.
TEST(CVolumeMacroItemTest, ReadsEveryVersion) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t simul;
        int32_t online;
        uint8_t speaker14;
        size_t entries;
    };
    CByteBuilder v3;
    VolumeItemV3(v3);
    CByteBuilder v1;
    // Version 1 has no flags: the entry count follows the volumes directly.
    v1.DWord(1).DWord(15).Raw(std::string(15, '\x07')).Word(1).DWord(0x0105);
    CByteBuilder v2;
    // Version 2 has the simul-select flag only, so the last WORD is the entry count, 0. All 17
    // volumes must be consumed: stopping after 15 would make the flag 0x0909.
    v2.DWord(2).DWord(17).Raw(std::string(17, '\x09')).Word(1).Word(0);
    CByteBuilder few;
    // With two volumes stored, speaker 14 is expected to stay at 0.
    few.DWord(3).DWord(2).Byte(50).Byte(60).Word(1).Word(1).Word(0);
    const std::vector<Case> cases = {
        {"v3", v3.Get(), 0, 1, 70, 2},
        {"v1", v1.Get(), 0, 0, 7, 1},
        {"v2 with 17 speakers", v2.Get(), 1, 0, 9, 0},
        {"v3 with 2 speakers", few.Get(), 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVolumeMacroItem item;
        // Set before the load so that the 0 expected for versions 1 and 2 shows the flag being
        // cleared, not just left at its default.
        item.m_bTelephoneOnline = 1;
        EXPECT_EQ(LoadBlock(item, c.bytes), 0u);
        EXPECT_EQ(item.m_bSimulSelect, c.simul);
        EXPECT_EQ(item.m_bTelephoneOnline, c.online);
        EXPECT_EQ(item.m_speakerVolumes[14], c.speaker14);
        EXPECT_EQ(item.m_entries.size(), c.entries);
    }
    CVolumeMacroItem huge;
    // A count larger than the data must end in an exception: here 0xFFFFFFF0 speakers with one
    // byte present. In the next block WORD 0xFFFF is the MFC escape for a DWORD count, so 1000
    // entries are announced and none follow.
    EXPECT_THROW(LoadBlock(huge, CByteBuilder().DWord(3).DWord(0xFFFFFFF0).Byte(1).Get()), CArchiveException);
    EXPECT_THROW(LoadBlock(huge, CByteBuilder().DWord(1).DWord(0).Word(0xFFFF).DWord(1000).Get()),
                 CArchiveException);
}

// The address fills the low word and the volume bits 16 to 23; the third argument sets the top bit
// and the fourth the bit below it. Volume 50 is 0x32, so with the fourth argument set the high
// word is 0x4032.
TEST(CVolumeMacroItemTest, PackChannelEntry) {
    EXPECT_EQ(CVolumeMacroItem::PackChannelEntry(0x0225, 100, false, false), 0x0064'0225u);
    EXPECT_EQ(CVolumeMacroItem::PackChannelEntry(0x0010, 50, false, true), 0x4032'0010u);
    EXPECT_EQ(CVolumeMacroItem::PackChannelEntry(0x0010, 0, true, true), 0xC000'0010u);
}

TEST(CEncoderProgramItemTest, TextLimitsAndVersions) {
    CEncoderProgramItem item(std::string(40, '9'));
    EXPECT_EQ(item.GetText().size(), 30u);
    CEncoderProgramItem other("kept");
    // Another version reads no text: nothing after the version is consumed.
    EXPECT_EQ(LoadBlock(other, CByteBuilder().DWord(2).Raw("abc").Get()), 3u);
    EXPECT_EQ(other.GetText(), "kept");
    // Version 1 needs the full 30 bytes, and only five are there.
    EXPECT_THROW(LoadBlock(other, CByteBuilder().DWord(1).Raw("short").Get()), CArchiveException);
}
