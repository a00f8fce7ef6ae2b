/*
 * Writes the sample configuration into a temporary root and reads it back through the program's
 * own loaders, so the writer and the loaders are checked against each other. The fixture writes
 * the root before each of its tests and keeps the paths that the tests load the system map, the
 * group registry and the screens from. Keys refer to cards and to other screens by name, so
 * several tests load the system map beside a screen and check that both sides agree. The two tests
 * outside the fixture call the writers directly, for a root that cannot be written and for a
 * generated group.
 */
#include "tools/SampleConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "model/CData.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CFreqInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/EncoderFormats.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/screens/CGroupInfo.h"
#include "model/sysmap/CQelMap.h"
#include "tests/support/CTempDir.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two rectangles overlap when their ranges meet on both axes. The comparisons are strict, so keys
// that only share an edge pass: with one key at x 0 and width 10 and the next at x 10, 10 < 0 + 10
// is false.
bool Overlap(const CKelvoKey& a, const CKelvoKey& b) {
    return a.m_nX < b.m_nX + b.m_nWidth && b.m_nX < a.m_nX + a.m_nWidth && a.m_nY < b.m_nY + b.m_nHeight &&
           b.m_nY < a.m_nY + a.m_nHeight;
}

// Each test gets its own fixture object, so a test may add files under the root without disturbing
// the others.
class SampleConfigTest : public ::testing::Test {
protected:
    // A fatal failure here keeps googletest from running the test body, so the tests can rely on
    // the root being written and the paths being set.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteSampleRoot(m_root.Path(), error)) << error;
        m_groups = SampleGroupsFolder(m_root.Path());
        m_folder = m_groups / std::string(kSampleGroup);
    }

    // Uses EXPECT because ASSERT needs a function that returns void. After a failed load the
    // caller still gets a screen, never null, and the test is marked as failed. The caller must
    // hold the pointer for as long as it uses the screen's keys.
    std::unique_ptr<CScreenFile> LoadScreen(std::string_view name) const {
        auto screen = std::make_unique<CScreenFile>();
        EXPECT_TRUE(screen->LoadFile(m_folder / (std::string(name) + ".SCN"))) << name;
        return screen;
    }

    CTempDir m_root;
    // Holds QELMAP.DAT and GROUPS.DAT, which stand beside the groups' own folders.
    std::filesystem::path m_groups;
    // The sample group's own folder, which holds its .SCN files and nothing else.
    std::filesystem::path m_folder;
};

TEST_F(SampleConfigTest, SystemMapHoldsTheCardsAtTheirSlots) {
    CQelMap map;
    ASSERT_TRUE(map.Load(m_groups / "QELMAP.DAT"));
    EXPECT_EQ(map.m_qelInfo.Cards().size(), 8U);

    // The slots here are the ones the keys' card references must carry: FIRE in slot 3 comes back
    // in the channel cell and paging tests.
    const struct {
        uint16_t slot;
        const char* name;
        int32_t type;
    } cards[] = {{1, "POS 1", kCardTypePic},    {2, "POS 2", kCardTypePic},      {3, "FIRE", kCardTypeTrc},
                 {4, "NORTH RX", kCardTypeTri}, {5, "PHONES QPL", kCardTypeQpl}, {6, "POLICE", kCardTypeTrc},
                 {7, "EMS", kCardTypeTrc},      {8, "E911 QTI", kCardTypeQti}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.name);
        EXPECT_EQ(map.CardNameAt(0, card.slot), card.name);
        // The card is looked up by slot and by name, so a card stored under the right name in the
        // wrong slot fails as well.
        const CCardDef* def = map.FindCard(card.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetCardType(), card.type);
    }
    // Each position records its select and telephone audio (the internal recorder).
    for (const char* position : {"POS 1", "POS 2"}) {
        // The cast gives null both for a missing card and for a card of another class, so the one
        // assertion below covers both.
        const auto* pic = dynamic_cast<const CPicInfo*>(map.FindCard(position));
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->m_podInfo.m_nSelectRecorderEnabled, 1) << position;
        EXPECT_EQ(pic->m_podInfo.m_nTelRecorderEnabled, 1) << position;
    }
    // The counts are kept apart from the cards and must agree with the table above: two positions,
    // and FIRE, POLICE and EMS as the three TRC cards.
    EXPECT_EQ(map.m_qelInfo.m_wCardCount[kCardTypePic], 2);
    EXPECT_EQ(map.m_qelInfo.m_wCardCount[kCardTypeTrc], 3);
    // The lines of the multi-line cards answer to their own names.
    int match = 0;
    // The lookup returns the card that owns the line and puts the line's number, counted from 1,
    // in `match`. EAST RX is the third receiver of the NORTH RX card, so it gives 3, the same
    // number its channel cell carries as sub-index.
    EXPECT_EQ(map.FindCard("EAST RX", &match), map.FindCard("NORTH RX"));
    EXPECT_EQ(match, 3);
    EXPECT_EQ(map.FindCard("LINE 4", &match), map.FindCard("PHONES QPL"));
    EXPECT_EQ(match, 4);
    EXPECT_EQ(map.FindCard("E2", &match), map.FindCard("E911 QTI"));
    EXPECT_EQ(match, 2);
}

TEST_F(SampleConfigTest, RegistryMakesTheSampleGroupCurrent) {
    CGroupInfo registry;
    ASSERT_TRUE(registry.Load(m_groups / "GROUPS.DAT"));
    EXPECT_EQ(registry.m_strCurrentGroup, kSampleGroup);
    // A current name alone is not enough; the registry must also find a record for it.
    EXPECT_NE(registry.CurrentGroupRecord(), nullptr);
}

TEST_F(SampleConfigTest, ScreensHoldBoundKeysOfEveryKind) {
    CQelMap map;
    ASSERT_TRUE(map.Load(m_groups / "QELMAP.DAT"));
    // Taken from the disk rather than from the constants, and used again below as the set of valid
    // targets for screen changes.
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        written.insert(entry.path().stem().string());
    }
    // Compares whole sets, so an unexpected file in the folder fails the test just as a missing
    // screen does.
    EXPECT_EQ(written,
              (std::set<std::string>{std::string(kSampleMainScreen), std::string(kSamplePhoneScreen),
                                     std::string(kSampleE911Screen), std::string(kSamplePagingScreen),
                                     std::string(kSamplePopupScreen)}));

    // Counts over all screens together, since no single screen has to hold every kind of key.
    std::map<uint16_t, int> typeCounts;
    for (const auto& name : written) {
        SCOPED_TRACE(name);
        const auto loaded = LoadScreen(name);
        const CScreenFile& screen = *loaded;
        EXPECT_EQ(screen.m_info.m_strName, name);
        EXPECT_EQ(screen.m_info.m_bFullScreen, name == kSamplePopupScreen ? 0 : 1);
        ASSERT_FALSE(screen.Keys().empty());
        const auto& keys = screen.Keys();
        for (size_t i = 0; i < keys.size(); ++i) {
            const CKelvoKey& key = *keys[i];
            SCOPED_TRACE(key.m_strKeyLabel);
            ++typeCounts[key.m_wFunctionTypeId];
            const CData* function = key.GetFunction();
            ASSERT_NE(function, nullptr);
            // The type is held by the key and by its function, and the two must agree.
            EXPECT_EQ(function->FunctionTypeId(), key.m_wFunctionTypeId);
            EXPECT_GE(key.m_nX, 0);
            EXPECT_GE(key.m_nY, 0);
            // Starting after i compares each pair once: three keys give the pairs 0-1, 0-2 and
            // 1-2.
            for (size_t j = i + 1; j < keys.size(); ++j) {
                EXPECT_FALSE(Overlap(key, *keys[j])) << keys[j]->m_strKeyLabel;
            }
            // A key on a card is bound to that card's reference.
            if (function->m_wBindingKind != BIND_NOT_BOUND) {
                // The function's name leads to the card in the system map, and the reference
                // stored in the key must equal that card's, so a key cannot name one card and
                // point at another.
                const CCardData* card = map.FindCardData(key.GetFunctionName());
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(function->m_card.IsEqual(*card), 1);
            }
            if (const auto* change = DynamicDowncast<CChangeScreen>(function)) {
                EXPECT_TRUE(written.contains(change->m_strScreenName)) << change->m_strScreenName;
            }
            if (const auto* phone = DynamicDowncast<CPhoneCell>(function)) {
                EXPECT_NE(map.FindCard(phone->m_strLineName), nullptr);
            }
        }
    }
    // Channel cell, transmit, select, mute, all mute, phone cell, phone
    // answer and release, screen change, previous screen, window done, and
    // the E911 call queue, its answer key, the ANI and the ALI displays and
    // the site information page, the encoder's clear, format, pad, send,
    // single-button, stack and entry display keys, and the serial CAD
    // interface and serial output keys.
    for (uint16_t type : {14,  59,  47,  17, 2,  103, 125, 104, 12, 13, 66, 129, 130,
                          133, 134, 154, 24, 25, 26,  29,  30,  31, 70, 51, 52}) {
        // Indexing the map adds a zero for a type that was never counted, so a missing kind fails
        // here with its number, and the loop goes on to report the others.
        EXPECT_GT(typeCounts[type], 0) << "type " << type;
    }
}

TEST_F(SampleConfigTest, ChannelCellsAreBoundToTheirCardsAndNamed) {
    const auto loaded = LoadScreen(kSampleMainScreen);
    // The order matters: the cells are compared by position with the screen's keys of this type. A
    // TRC card has sub-index 0, while the three receivers share slot 4 and are told apart by
    // sub-indexes 1 to 3.
    const struct {
        const char* name;
        uint16_t kind;
        uint16_t slot;
        uint16_t subIndex;
    } cells[] = {{"FIRE", BIND_TRC, 3, 0},
                 {"POLICE", BIND_TRC, 6, 0},
                 {"EMS", BIND_TRC, 7, 0},
                 {"NORTH RX", BIND_TRI_RECEIVERS, 4, 1},
                 {"SOUTH RX", BIND_TRI_RECEIVERS, 4, 2},
                 {"EAST RX", BIND_TRI_RECEIVERS, 4, 3}};
    // Plain pointers into `loaded`, which owns the keys and lives to the end of the test.
    std::vector<const CKelvoKey*> found;
    for (const auto& key : loaded->Keys()) {
        if (key->m_wFunctionTypeId == 14) {
            found.push_back(key.get());
        }
    }
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(found.size(), std::size(cells));
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(cells[i].name);
        const CKelvoKey& cell = *found[i];
        EXPECT_EQ(cell.GetFunctionName(), cells[i].name);
        EXPECT_EQ(cell.m_offLook.m_strText, cells[i].name);
        EXPECT_EQ(cell.GetFunction()->m_wBindingKind, cells[i].kind);
        EXPECT_EQ(cell.GetFunction()->m_card.m_wSlot, cells[i].slot);
        EXPECT_EQ(cell.GetFunction()->m_wSubIndex, cells[i].subIndex);
    }
    // A TRC's cell shows its frequency's name.
    CQelMap map;
    ASSERT_TRUE(map.Load(m_groups / "QELMAP.DAT"));
    for (const char* trc : {"FIRE", "POLICE", "EMS"}) {
        const CCardDef* card = map.FindCard(trc);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->m_freqList.size(), 1U);
        EXPECT_EQ(card->m_freqList[0]->m_strName, trc);
    }
}

// The paging screen's keys page "1+1" calls: typed on a full pad, or at
// once from a single button on FIRE.
TEST_F(SampleConfigTest, PagingKeysPageOneAndOneCallsOnFire) {
    const auto loaded = LoadScreen(kSamplePagingScreen);
    std::set<uint16_t> digits;
    // Maps the text on a single-button key to the call number it sends.
    std::map<std::string, std::string> singles;
    int formats = 0;
    for (const auto& key : loaded->Keys()) {
        SCOPED_TRACE(key->m_offLook.m_strText);
        const CData* function = key->GetFunction();
        // The function's class decides what is checked; keys of other classes on this screen are
        // passed over.
        if (const auto* pad = DynamicDowncast<CEncoderPad>(function)) {
            digits.insert(pad->m_wDigit);
        } else if (const auto* format = DynamicDowncast<CEncoderFormat>(function)) {
            ++formats;
            ASSERT_NE(format->m_pFormat, nullptr);
            EXPECT_EQ(format->m_pFormat->m_wFormatCode, ENCODER_FORMAT_1PLUS1);
            // An exact comparison is fine here, as -10 has an exact float value.
            EXPECT_EQ(format->m_pFormat->m_fLevel, -10.0F);
        } else if (const auto* single = DynamicDowncast<CEncoderSingleButton>(function)) {
            ASSERT_NE(single->m_pFormat, nullptr);
            // The check gets a copy because the function is const here. The copy is also what is
            // collected, so the numbers expected at the end are those left after the check.
            std::string code = single->m_strCallNumber;
            EXPECT_TRUE(single->m_pFormat->IsValidCode(code));
            EXPECT_EQ(single->m_bAutoSend, 1);
            EXPECT_EQ(single->m_wSteeringTypes, CEncoderSingleButton::STEER_TRC);
            EXPECT_EQ(single->m_wBindingKind, BIND_TRC);
            // Slot 3 is FIRE in the system map.
            EXPECT_EQ(single->m_card.m_wSlot, 3);
            singles[key->m_offLook.m_strText] = code;
        }
    }
    EXPECT_EQ(formats, 1);
    // A set shows which digits are present, not how many keys carry each.
    EXPECT_EQ(digits, (std::set<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16}));
    EXPECT_EQ(singles, (std::map<std::string, std::string>{{"ENGINE 1", "012"}, {"ENGINE 2", "013"}}));
}

// The second root lies in another folder, so the test also fails if a root's path finds its way
// into a file.
TEST_F(SampleConfigTest, WritingAgainGivesTheSameBytes) {
    CTempDir second;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(second.Path(), error)) << error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root.Path())) {
        if (entry.is_regular_file()) {
            const auto relative = std::filesystem::relative(entry.path(), m_root.Path());
            // A file missing from the second root reads as empty and so differs from any file with
            // content.
            EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(second.Path() / relative)) << relative;
        }
    }
}

// The editor's round of the system map: loaded, copied into a working map
// and saved, the sample's map comes back byte for byte.
TEST_F(SampleConfigTest, SystemMapLoadedCopiedAndSavedIsTheSame) {
    CQelMap loaded;
    ASSERT_TRUE(loaded.Load(m_groups / "QELMAP.DAT"));
    CQelMap working;
    // Saving the copy instead of the loaded map makes a field that the copying drops show up as a
    // difference in the bytes.
    working.CopyFrom(loaded);
    ASSERT_TRUE(working.Save(m_root.Path() / "copy.dat"));
    EXPECT_EQ(ReadBytes(m_root.Path() / "copy.dat"), ReadBytes(m_groups / "QELMAP.DAT"));
}

TEST(SampleConfigWrite, FailsWithAReasonWhenTheRootIsAFile) {
    CTempDir dir;
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // writer is asked to use it as a folder.
    std::ofstream(dir / "file") << "x";
    std::string error;
    EXPECT_FALSE(WriteSampleRoot(dir / "file", error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
}

TEST(SampleConfigWrite, GeneratedGroupLoadsWithEveryKey) {
    CTempDir root;
    std::string error;
    // Asks for three screens of 25 keys each, the numbers counted below.
    ASSERT_TRUE(WriteGeneratedRoot(root.Path(), "BIG", 3, 25, error)) << error;
    const auto folder = SampleGroupsFolder(root.Path()) / "BIG";
    int screens = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        CScreenFile screen;
        ASSERT_TRUE(screen.LoadFile(entry.path())) << entry.path();
        EXPECT_EQ(screen.Keys().size(), 25U);
        ++screens;
    }
    EXPECT_EQ(screens, 3);
    // The positions show the generated group, not the sample's.
    CQelMap map;
    ASSERT_TRUE(map.Load(SampleGroupsFolder(root.Path()) / "QELMAP.DAT"));
    for (const char* position : {"POS 1", "POS 2"}) {
        const auto* pic = dynamic_cast<const CPicInfo*>(map.FindCard(position));
        ASSERT_NE(pic, nullptr) << position;
        EXPECT_EQ(pic->m_podInfo.m_strScreenGroup, "BIG") << position;
    }
}

}  // namespace
