/*
 * Tests the key that keeps a channel volume set-up under its caption. A long press puts the
 * channel's current step and mute state into theVolumeMacroMap and writes VUMACRO.MAC to the group
 * folder; a short press finds the set-up by caption, sends it as a packet and updates the channel
 * state. The map is global, so the fixture empties it after each test and points the group folder
 * at a temporary one.
 */
#include "runtime/keys/radio/CVolumeMacroHndlr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/MacroMaps.h"
#include "model/cards/CTrcInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/macros/MacroFiles.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

constexpr uint16_t kTypeVolumeMacro = 61;
// Card index built from the two numbers given to AddCard for Fire: (4 << 4) | 5 = 0x45.
constexpr uint16_t kChannel = 0x45;

class CVolumeMacroHndlrTest : public CKeyHandlerTest {
protected:
    CVolumeMacroHndlrTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        auto* trc = AddCard<CTrcInfo>("Fire", 4, 5);
        trc->m_nVolumeMin = 0;
        trc->m_nVolumeMax = 100;
        Build();
        // A long press saves into this folder, so it has to be set before a key is pressed.
        m_frame.m_groupFolder = m_dir.Path();
    }
    ~CVolumeMacroHndlrTest() override { theVolumeMacroMap.RemoveAll(); }

    // A Volume Macro key with the caption, its handler made by the factory.
    std::unique_ptr<CRtFunction> Key(const std::string& caption) {
        auto view = std::make_unique<CTestKeyView>(Function(kTypeVolumeMacro, BIND_NOT_BOUND));
        view->SetCaption(caption);
        auto key = std::make_unique<CRtFunction>(std::move(view));
        key->CreateHandler(0);
        return key;
    }
    static CVolumeMacroHndlr* Handler(CRtFunction& key) {
        return dynamic_cast<CVolumeMacroHndlr*>(key.GetHandler());
    }

    CTempDir m_dir;
    CCapturingTxThread m_tx;
};

TEST_F(CVolumeMacroHndlrTest, LongPressStoresAndSavesTheSetUpAndAShortPressAppliesIt) {
    auto key = Key("Night");
    CVolumeMacroHndlr* handler = Handler(*key);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(NamedMacroRegistry().Find("Night"), handler);

    SetChannelVolumeStep(80, Card(kChannel), 0);
    SetChannelMuted(1, Card(kChannel), 0);
    handler->OnLongPress();
    const auto* stored = dynamic_cast<CVolumeMacroItem*>(theVolumeMacroMap.Lookup("Night"));
    ASSERT_NE(stored, nullptr);
    const uint32_t entry = CVolumeMacroItem::PackChannelEntry(kChannel, 80, true, false);
    EXPECT_EQ(stored->m_entries.front(), entry);

    // The file reads back to the same set-up.
    ASSERT_TRUE(std::filesystem::exists(m_dir / "VUMACRO.MAC"));
    // Emptied so that the lookup below can find only what the file brought back. The packed entry
    // is a plain value and stays valid for the comparison.
    theVolumeMacroMap.RemoveAll();
    ASSERT_EQ(LoadMacroFile(MacroFiles()[3], m_dir.Path()), 1);
    const auto* loaded = dynamic_cast<CVolumeMacroItem*>(theVolumeMacroMap.Lookup("Night"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_entries.size(), CVolumeMacroItem::kDefaultEntryCount);
    EXPECT_EQ(loaded->m_entries.front(), entry);
    EXPECT_EQ(loaded->m_entries[1], CVolumeMacroItem::kEmptyEntry);

    // Change the channel, then recall: level 12 of 80 %, sent muted at its mute level.
    SetChannelVolumeStep(10, Card(kChannel), 0);
    // Step and mute now both differ from the stored set-up, so the checks below pass only if the
    // recall restores them.
    SetChannelMuted(0, Card(kChannel), 0);
    handler->OnShortPress(nullptr, 0, nullptr, 1);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    // The payload starts at byte 7 with the number of channels; byte 9 is the card index of the
    // first one.
    EXPECT_EQ(m_tx.m_packets[0][7], 1);
    EXPECT_EQ(m_tx.m_packets[0][9], kChannel);
    EXPECT_EQ(IsChannelMuted(Card(kChannel), 0), 1);
    EXPECT_EQ(GetChannelVolumeLevel(Card(kChannel), 0), 12);
}

TEST_F(CVolumeMacroHndlrTest, KeysWithoutCaptionOrStoredSetUpDoNothing) {
    auto blank = Key("");
    Handler(*blank)->OnLongPress();
    EXPECT_TRUE(theVolumeMacroMap.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "VUMACRO.MAC"));

    // This key has a caption but nothing stored under it, the blank one has no caption at all;
    // neither may send a packet.
    auto never = Key("Day");
    Handler(*never)->OnShortPress(nullptr, 0, nullptr, 1);
    Handler(*blank)->OnShortPress(nullptr, 0, nullptr, 1);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

}  // namespace
