#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CData.h"
#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CardTableTestUtil.h"

// The handlers listed under a key, in list order.
inline std::vector<CKeyPressHndlr*> Listed(CHandlerListMap& registry, uint16_t key) {
    std::vector<CKeyPressHndlr*> listed;
    for (auto pos = registry.GetHeadPosition(key); pos;) {
        listed.push_back(registry.GetNext(pos));
    }
    return listed;
}

// Keeps the operator messages shown, in order.
class CRecordingMessageHost : public COperatorMessageHost {
public:
    CRecordingMessageHost() { InstallOperatorMessageHost(this); }
    ~CRecordingMessageHost() override { InstallOperatorMessageHost(nullptr); }
    CRecordingMessageHost(const CRecordingMessageHost&) = delete;
    CRecordingMessageHost& operator=(const CRecordingMessageHost&) = delete;
    void ShowOperatorMessage(int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

// Keeps the main frame calls as short texts: "P32775:2" for a pane update
// (pane, count), "W1" / "W0" for the wait cursor, "S1" / "S0" for the main
// window restored or minimised; remembers the value of the last countdown
// start and the texts the message pane showed.
class CRecordingMainFrameHost : public CMainFrameHost {
public:
    CRecordingMainFrameHost() { InstallMainFrameHost(this); }
    ~CRecordingMainFrameHost() override { InstallMainFrameHost(nullptr); }
    CRecordingMainFrameHost(const CRecordingMainFrameHost&) = delete;
    CRecordingMainFrameHost& operator=(const CRecordingMainFrameHost&) = delete;
    void UpdateStatusBar(uint32_t pane, int count, intptr_t value) override {
        m_calls.push_back("P" + std::to_string(pane) + ":" + std::to_string(count));
        // Only a countdown start carries a handler's place; the pane text
        // update (32837 with count 0) carries a text.
        if (pane == NotifyId::IDC_TALK_DELAY || pane == NotifyId::IDC_ALL_MUTE) {
            m_countdownValue = value;
        }
    }
    void SetWaitCursor(bool on) override { m_calls.push_back(on ? "W1" : "W0"); }
    void SetMessagePaneText(std::string_view text) override { m_messageTexts.emplace_back(text); }
    void ShowMainWindow(bool restored) override { m_calls.push_back(restored ? "S1" : "S0"); }
    std::filesystem::path CurrentGroupFilePath(std::string_view fileName) override {
        return m_groupFolder.empty() ? std::filesystem::path() : m_groupFolder / fileName;
    }
    std::vector<std::string> m_calls;
    std::vector<std::string> m_messageTexts;
    std::filesystem::path m_groupFolder;
    intptr_t m_countdownValue = 0;
};

// A program card table with the cards a test adds, the position state, the
// registries and the message sink as at start, and a recording stand-in
// for the notification services.
class CKeyHandlerTest : public ::testing::Test {
protected:
    static constexpr uint16_t kOwnAddress = 0x0034;

    CKeyHandlerTest() { ThePositionState().SetOwnAddress(kOwnAddress); }

    template <class D>
    D* AddCard(const std::string& name, uint16_t cage, uint16_t slot) {
        return AddCardDefinition<D>(name, cage, slot);
    }
    void Build() { TheCardTable().BuildCardTable(&TheCardTable()); }
    CCardDef* Card(int index) { return TheCardTable().GetCard(index); }

    // Function data of a type bound by a kind to the card at cage/slot.
    static std::unique_ptr<CData> Function(uint16_t type, uint16_t kind, uint16_t cage = 0, uint16_t slot = 0,
                                           uint16_t subIndex = 0) {
        auto data = std::make_unique<CData>(type, nullptr, 0xFFFF);
        data->m_wBindingKind = kind;
        data->m_card.m_wCage = cage;
        data->m_card.m_wSlot = slot;
        data->m_wSubIndex = subIndex;
        return data;
    }

    // Puts an assignment (n = 1..64) of the channel (card index in bits
    // 0-7, receiver in bits 12-15) on the own PIC, as the assignment keys
    // keep it: the position, then the channel.
    void Assign(int n, uint16_t channel) {
        auto* pic = dynamic_cast<CRtPicInfo*>(Card(kOwnAddress));
        ASSERT_NE(pic, nullptr);
        pic->SetAssignment(1, n - 1, kOwnAddress, channel);
    }

    CPositionRuntimeGuard m_globals;
    CRecordingKeyHost m_notifications;
    CKeyHandlerHostGuard m_servicesGuard{&m_notifications};
    CRecordingMessageHost m_messages;
    CRecordingMainFrameHost m_frame;
};
