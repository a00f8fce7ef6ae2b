/*
 * Records pages in the history ring and checks what comes out of it: the texts of a slot, the
 * filtered selection, the bytes of the saved file and the printed report. The history reads its
 * time from a function over the fixture's `now`, so a test moves the clock by assigning that
 * member. Page() adds an entry at a given time. To read the ring back, tests call SetFilter, then
 * SelectEntries, then Selected or BuildReport, in that order. Files are written to a temporary
 * folder, where some tests read and alter the bytes themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CFreqInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/EncoderFormats.h"
#include "platform/FileSystem.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/paging/CEncoderHistory.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"
#include "runtime/keys/paging/CEncoderStackEntry.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CTempDir.h"

namespace {

// A page owner with a format (or none), a caption and, for a single button,
// its settings.
class CHistoryTestOwner : public CKeyPressHndlr, public CEncoderPageOwner {
public:
    // Entries are handed to the history directly, so these tests never depend on a page being
    // sent.
    int SendPage(CEncoderStackEntry&) override { return 1; }
    CKeyPressHndlr& PageHandler() override { return *this; }
    std::string PageName() const override { return m_caption; }
    const CEncoderFormatBase* PageFormat() const override { return m_format.get(); }
    const CEncoderSingleButton* SingleButton() const override { return m_button.get(); }

    std::string m_caption = "Fire page";
    // With a format present a page is recorded; a test that resets this to null gets no record at
    // all.
    std::unique_ptr<CEncoderFormatBase> m_format = std::make_unique<CEncoderFormat2Plus2>();
    std::unique_ptr<CEncoderSingleButton> m_button;
};

class EncoderHistoryTest : public CKeyHandlerTest {
protected:
    // The function reads `now` each time it is called, not when the history is made. Both `dir`
    // and `now` are declared before `history`, so they exist when it is built and outlive it.
    EncoderHistoryTest() : history(dir / "EncHist.his", [this] { return now; }) {
        auto* trc = AddCard<CTrcInfo>("North Fire", 0, 3);
        // Removes whatever list the card starts with, so that index 0 is "F1 Main", index 1 is "F2
        // Tac" and anything higher has no entry.
        trc->m_freqList.clear();
        for (const char* name : {"F1 Main", "F2 Tac"}) {
            auto freq = std::make_unique<CFreqInfo>();
            freq->m_strName = name;
            trc->m_freqList.push_back(std::move(freq));
        }
        // The report test expects this card's name after "Position Name:".
        AddCard<CPicInfo>("Console 4", 0, 4);
        ThePositionState().SetOwnAddress(0x3004);
        Build();
        // Looked up after Build, which makes the runtime cards. The cast gives null for a card of
        // another type, which the first test checks for.
        channel = dynamic_cast<CRtTrcInfo*>(Card(3));
    }

    // A page of the owner with `code`, sent at `time`.
    void Page(const std::string& code, CTime time) {
        // Set before AddEntry because the history stamps the page with the clock's time. It also
        // leaves the clock at that time, so tests that ask for "today" set `now` again afterwards.
        now = time;
        // The entry is gone when this returns; the slot has to keep its own copies of the texts.
        CEncoderStackEntry entry(&owner, code);
        history.AddEntry(entry, channel);
    }
    // A single button of `group`.
    void MakeSingleButton(const std::string& group) {
        // Replaces the button each time, so only pages added from here on carry the new group.
        // Pages added earlier keep theirs.
        owner.m_button = std::make_unique<CEncoderSingleButton>();
        owner.m_button->m_strGroupName = group;
    }
    std::vector<std::string> SelectedCodes() {
        // The selection is made anew on each call, so a filter or clock changed since the last
        // call takes effect.
        history.SelectEntries();
        std::vector<std::string> codes;
        for (int i = 0; i < history.SelectedCount(); ++i) {
            codes.emplace_back(history.Selected(i).callNumber.data());
        }
        return codes;
    }
    std::vector<uint8_t> FileBytes() {
        std::vector<uint8_t> bytes;
        ReadWholeFile(dir / "EncHist.his", bytes);
        return bytes;
    }

    CTempDir dir;
    CTime now = CTime(2024, 3, 5, 10, 0, 0);
    CEncoderHistory history;
    CHistoryTestOwner owner;
    CRtTrcInfo* channel = nullptr;
};

TEST_F(EncoderHistoryTest, APageKeepsItsNameFormatCodeChannelAndFrequency) {
    ASSERT_NE(channel, nullptr);
    // The channel's current frequency is index 1, which is why the slot says "F2 Tac" and not the
    // first name in the list.
    channel->SetFrequency(1);
    Page("12345678901234567890", now);
    ASSERT_EQ(history.Count(), 1);
    const CEncoderHistory::Entry& entry = history.Slot(0);
    EXPECT_EQ(entry.time, static_cast<uint32_t>(now.GetTime()));
    EXPECT_STREQ(entry.pageName.data(), "Fire page");
    EXPECT_STREQ(entry.format.data(), "2+2");
    // The field has 16 bytes with its closing NUL, so the 20-character code keeps its first 15.
    EXPECT_STREQ(entry.callNumber.data(), "123456789012345");
    EXPECT_STREQ(entry.group.data(), "");
    EXPECT_STREQ(entry.channel.data(), "North Fire");
    EXPECT_STREQ(entry.frequency.data(), "F2 Tac");

    // A single button with its own fixed frequency; a frequency with no
    // entry; no caption gives the entry's own, else "Unknown".
    MakeSingleButton("Engines");
    owner.m_button->m_wSteeringTypes = CEncoderSingleButton::STEER_FREQUENCY;
    // The button's own frequency 0 goes before the channel's current one, still 1, so the slot
    // says "F1 Main".
    owner.m_button->m_wFrequency = 0;
    owner.m_caption.clear();
    Page("1", now);
    EXPECT_STREQ(history.Slot(1).frequency.data(), "F1 Main");
    EXPECT_STREQ(history.Slot(1).group.data(), "Engines");
    EXPECT_STREQ(history.Slot(1).pageName.data(), "Unknown");
    // The list has two names, so index 9 is past its end and must give "Unknown" rather than a
    // read outside the list.
    owner.m_button->m_wFrequency = 9;
    CEncoderStackEntry macroPage(&owner, "2");
    macroPage.caption = "Macro page";
    history.AddEntry(macroPage, channel);
    EXPECT_STREQ(history.Slot(2).frequency.data(), "Unknown");
    EXPECT_STREQ(history.Slot(2).pageName.data(), "Macro page");
}

TEST_F(EncoderHistoryTest, EachFormatHasItsLabelAndAKeyWithoutOneIsNotRecorded) {
    struct Case {
        std::unique_ptr<CEncoderFormatBase> format;
        const char* label;
    };
    // Filled by push_back because a case owns its format through a unique_ptr, and an initializer
    // list could only copy its elements.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CEncoderFormat1Plus1>(), "1+1"});
    cases.push_back({std::make_unique<CEncoderFormat2Plus2>(), "2+2"});
    cases.push_back({std::make_unique<CEncoderFormat56>(), "5/6"});
    cases.push_back({std::make_unique<CEncoderFormatDTMFStore>(), "DTMF Stored"});
    cases.push_back({std::make_unique<CEncoderFormatCustom>(), "Custom"});
    // Live DTMF and rotary pages are recorded although they have no label of their own. That
    // differs from a key with no format, whose page is dropped below.
    cases.push_back({std::make_unique<CEncoderFormatDTMFLive>(), "Unknown"});
    cases.push_back({std::make_unique<CEncoderFormatRotary>(), "Unknown"});
    for (size_t i = 0; i < cases.size(); ++i) {
        // Moves the format out of the case into the owner. Each page fills the next slot, so case
        // i is found in slot i.
        owner.m_format = std::move(cases[i].format);
        Page("1", now);
        EXPECT_STREQ(history.Slot(static_cast<int>(i)).format.data(), cases[i].label);
    }
    owner.m_format.reset();
    Page("1", now);
    // Seven cases were recorded; the eighth page, sent without a format, adds nothing.
    EXPECT_EQ(history.Count(), static_cast<int>(cases.size()));
}

TEST_F(EncoderHistoryTest, AThousandAndFivePagesListNewestFirstAroundTheRing) {
    // Five pages more than the ring holds: pages 1000 to 1004 overwrite slots 0 to 4. The count
    // stays at 1000 and the next slot is 1005 - 1000 = 5.
    for (int i = 0; i < 1005; ++i) {
        Page(std::to_string(i), now);
    }
    EXPECT_EQ(history.Count(), 1000);
    EXPECT_EQ(history.NextIndex(), 5);
    history.SetFilter(true, "", true);
    const auto codes = SelectedCodes();
    ASSERT_EQ(codes.size(), 1000U);
    // Slot 4 holds page 1004, slot 5 page 5.
    EXPECT_EQ(codes[0], "1004");
    EXPECT_EQ(codes[4], "1000");
    // The walk wraps here: the entry before came from slot 0, this one from slot 999. The last one
    // listed is slot 5, the oldest page left.
    EXPECT_EQ(codes[5], "999");
    EXPECT_EQ(codes[999], "5");
}

TEST_F(EncoderHistoryTest, TheFilterChoosesGroupsAndToday) {
    // Added before there is a button, so it has no group, and a minute before midnight, so it
    // belongs to the day before.
    Page("fmt-yesterday", CTime(2024, 3, 4, 23, 59, 0));
    MakeSingleButton("Engines");
    // Midnight itself already counts as today.
    Page("eng-today", CTime(2024, 3, 5, 0, 0, 0));
    MakeSingleButton("Medics");
    Page("med-today", CTime(2024, 3, 5, 9, 0, 0));
    now = CTime(2024, 3, 5, 10, 0, 0);

    struct Case {
        bool allGroups;
        const char* group;
        bool allDates;
        std::vector<std::string> codes;
    };
    // The group name is ignored when all groups are chosen, and an empty name also lists every
    // page. Otherwise the match is exact: "engines" does not find "Engines".
    const std::vector<Case> cases = {
        {true, "Medics", true, {"med-today", "eng-today", "fmt-yesterday"}},
        {false, "", true, {"med-today", "eng-today", "fmt-yesterday"}},
        {false, "Engines", true, {"eng-today"}},
        {false, "engines", true, {}},
        {true, "", false, {"med-today", "eng-today"}},
        {false, "Medics", false, {"med-today"}},
    };
    for (const Case& c : cases) {
        history.SetFilter(c.allGroups, c.group, c.allDates);
        EXPECT_EQ(SelectedCodes(), c.codes) << c.group;
    }
}

TEST_F(EncoderHistoryTest, OnePageSavesAsTheFileLayoutAndLoadsBackWithItsFilter) {
    MakeSingleButton("Engines");
    Page("4711", now);
    history.SetFilter(false, "Engines", true);
    ASSERT_TRUE(history.Save());
    const auto bytes = FileBytes();
    // The file has one size however many pages are in it: 12 bytes of header, 1000 slots of 96
    // bytes, then 4 + 16 + 4 bytes for the filter, 96036 in all.
    ASSERT_EQ(bytes.size(), 96036U);
    // Puts four bytes together with the lowest first, so the check does not depend on the byte
    // order of the machine.
    auto word = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(word(0), 1);
    // The count is at 4 and the next slot at 8. With one page in the ring both are 1.
    EXPECT_EQ(word(4), 1);
    EXPECT_EQ(word(8), 1);
    // Slot 0 starts here with its four-byte time. Its texts follow at 16, 32, 44, 60, 76 and 92
    // and end at 108; all fields are 16 bytes wide but the format, which has 12.
    EXPECT_EQ(static_cast<uint32_t>(word(12)), static_cast<uint32_t>(now.GetTime()));
    auto text = [&](size_t at) { return std::string(reinterpret_cast<const char*>(&bytes[at])); };
    EXPECT_EQ(text(16), "Fire page");
    EXPECT_EQ(text(32), "2+2");
    EXPECT_EQ(text(44), "4711");
    EXPECT_EQ(text(60), "Engines");
    EXPECT_EQ(text(76), "North Fire");
    EXPECT_EQ(text(92), "F1 Main");
    EXPECT_EQ(bytes[108], 0);  // the second slot is empty
    // The filter is saved behind the slots: the all-groups flag, the group's name and the
    // all-dates flag.
    EXPECT_EQ(word(96012), 0);
    EXPECT_EQ(text(96016), "Engines");
    EXPECT_EQ(word(96032), 1);

    CEncoderHistory loaded(dir / "EncHist.his");
    EXPECT_EQ(loaded.Load(), CEncoderHistory::LoadResult::kLoaded);
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.NextIndex(), 1);
    EXPECT_FALSE(loaded.AllGroups());
    EXPECT_EQ(loaded.SelectedGroup(), "Engines");
    EXPECT_TRUE(loaded.AllDates());
    // Writing the loaded history again must give the same bytes, which also covers fields not
    // compared one by one.
    EXPECT_EQ(loaded.Serialize(), bytes);

    CEncoderHistory missing(dir / "none.his");
    EXPECT_EQ(missing.Load(), CEncoderHistory::LoadResult::kMissing);
}

TEST_F(EncoderHistoryTest, AHostileFileIsRefusedKeptAsideAndNeverLeavesTheRing) {
    Page("1", now);
    ASSERT_TRUE(history.Save());
    const auto good = FileBytes();
    // Gives a copy of the good file with one word replaced, lowest byte first, so each case
    // differs from a valid file in a single value.
    auto withWord = [&](size_t at, uint32_t value) {
        auto bytes = good;
        for (size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"long", good},
        {"count over 1000", withWord(4, 1001)},
        {"negative count", withWord(4, 0xFFFFFFFF)},
        {"next 1000", withWord(8, 1000)},
        {"next not the count", withWord(8, 7)},
    };
    // One byte too many is refused just as one too few is.
    cases[1].bytes.push_back(0);
    CLogCapture log;
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveFileAtomically(dir / "EncHist.his", c.bytes));
        CEncoderHistory hostile(dir / "EncHist.his", [this] { return now; });
        EXPECT_EQ(hostile.Load(), CEncoderHistory::LoadResult::kRefused) << c.what;
        // A refused file leaves an empty history, so nothing read from it can be selected.
        EXPECT_EQ(hostile.Count(), 0);
        hostile.SetFilter(true, "", true);
        hostile.SelectEntries();
        EXPECT_EQ(hostile.SelectedCount(), 0);
        // The refused bytes are kept beside the new file.
        EXPECT_TRUE(hostile.Save());
        std::vector<uint8_t> kept;
        ASSERT_TRUE(ReadWholeFile(dir / "EncHist.his.unreadable", kept)) << c.what;
        EXPECT_EQ(kept, c.bytes);
        // Removed so that the next case finds the bytes kept by its own Save and not those of this
        // one.
        std::filesystem::remove(dir / "EncHist.his.unreadable");
        EXPECT_EQ(FileBytes().size(), 96036U);
    }

    // A full ring may have any next slot; texts without NUL end in one.
    auto full = withWord(4, 1000);
    // The lambda copies `full`, which so far has just the count of 1000, and sets the next slot to
    // 999. With a full ring that need not equal the count.
    full = [&] {
        auto bytes = full;
        for (size_t i = 0; i < 4; ++i) {
            bytes[8 + i] = static_cast<uint8_t>(999 >> (8 * i));
        }
        // Fills all slots, times included, so that no text has a NUL anywhere. Loading must put
        // one in the last byte, which leaves 15 characters of each 16-byte field.
        std::memset(bytes.data() + 12, 'A', 96000);
        std::memset(bytes.data() + 96016, 'B', 16);
        return bytes;
    }();
    ASSERT_TRUE(SaveFileAtomically(dir / "EncHist.his", full));
    CEncoderHistory filled(dir / "EncHist.his", [this] { return now; });
    ASSERT_EQ(filled.Load(), CEncoderHistory::LoadResult::kLoaded);
    EXPECT_EQ(std::string(filled.Slot(0).frequency.data()), std::string(15, 'A'));
    EXPECT_EQ(filled.SelectedGroup(), std::string(15, 'B'));
    filled.SetFilter(true, "", true);
    filled.SelectEntries();
    EXPECT_EQ(filled.SelectedCount(), 1000);
    filled.BuildReport();
    // One line for each of the 1000 pages plus the nine fixed lines that the report below has
    // around its single page.
    EXPECT_EQ(filled.GetLineCount(), 1009);
}

TEST_F(EncoderHistoryTest, TheReportFileStartsWithTheHeaderAndEndsLinesWithCrLf) {
    MakeSingleButton("Engines");
    Page("4711", CTime(2024, 3, 5, 9, 30, 15));
    now = CTime(2024, 3, 5, 10, 0, 0);
    // All groups, but today only: the period therefore runs from midnight to the clock's 10:00:00.
    history.SetFilter(true, "", false);
    history.SelectEntries();
    history.BuildReport();
    // Some lines carry a newline of their own besides the one added when the file is written. That
    // makes the blank line after the title, seen in the file as two CR LF pairs in a row.
    const std::vector<std::string> expected = {
        "",
        "",
        "Encoder History Report   03/05/24  10:00:00\n",
        "Position Name:    Console 4",
        "Report Period:    03/05/24 00:00:00 to 03/05/24 10:00:00",
        "Report Group:     All groups\n",
        "Date/Time           Page Name       Format          Call Number     Group           Channel Name    "
        "Frequency       \n",
        "03/05/24 09:30:15   Fire page       2+2             4711            Engines         North Fire      "
        "F1 Main         ",
        "",
        "",
    };
    ASSERT_EQ(history.GetLineCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history.GetReportLine(static_cast<int>(i)), expected[i]) << i;
    }
    // Index 10 is one past the last line and gives an empty text.
    EXPECT_EQ(history.GetReportLine(10), "");

    ASSERT_TRUE(history.WriteReport(dir / "report.txt"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "report.txt", bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(
        text.starts_with("\r\n\r\nEncoder History Report   03/05/24  10:00:00\r\n\r\nPosition Name:"));
    // The first pair ends the page's line; the other two are the empty lines that close the
    // report.
    EXPECT_TRUE(text.ends_with("\r\n\r\n\r\n"));
    // The folder does not exist, so the file cannot be made and the call reports failure.
    EXPECT_FALSE(history.WriteReport(dir / "no-folder" / "report.txt"));
}

}  // namespace
