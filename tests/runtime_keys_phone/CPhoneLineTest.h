#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CPhoneLineManagerGuard.h"

using Bytes = std::vector<uint8_t>;

// Keeps what the controller reports outside the keys as short texts:
// "state E3=1", "answered E3@52", "stopped E3", "server E3", "call E3".
class CRecordingPhoneLineHost : public CPhoneLineHost {
public:
    void SendLineState(std::string_view line, int value) override {
        m_calls.push_back("state " + std::string(line) + "=" + std::to_string(value));
    }
    void SendLineAnswered(uint16_t position, std::string_view line) override {
        m_calls.push_back("answered " + std::string(line) + "@" + std::to_string(position));
    }
    void SendRingingStopped(std::string_view line) override {
        m_calls.push_back("stopped " + std::string(line));
    }
    // The ALI data and call details, whole, in lists of their own.
    void SendCallInfo(std::string_view data) override { m_callInfos.emplace_back(data); }
    void SendCallDetails(std::string_view text, std::string_view firstAni, std::string_view secondAni,
                         std::string_view line) override {
        m_callDetails.push_back(std::string(text) + "|" + std::string(firstAni) + "|" +
                                std::string(secondAni) + "|" + std::string(line));
    }
    void SendLineStatusToServer(CPhoneLine& line) override { m_calls.push_back("server " + line.GetName()); }
    void SendCallDataToServer(CPhoneLine& line) override { m_calls.push_back("call " + line.GetName()); }
    CNetworkManagerDlg* GetNetworkLink() override { return m_link; }
    CToneGenerator* GetToneGenerator() override { return &m_tones; }
    int GetRingLevel() override { return 5; }

    std::vector<std::string> m_calls;
    std::vector<std::string> m_callInfos;
    std::vector<std::string> m_callDetails;
    CNetworkManagerDlg* m_link = nullptr;  // not owned
    CToneGenerator m_tones;
};

// The own position 0x34 (telephone audio slot 9), a QTI at 0x25 (lines
// "E0" to "E3", audio slots 20 to 23, line group "911") and a QPL at 0x26
// (lines "P0" to "P3", audio slots 30 to 33, line group "Admin"), a TRC
// at 0x07 (audio slot 40), all ready, the position Running, the clock at 50000 ms and 1000 s.
class CPhoneLineTest : public CKeyHandlerTest {
protected:
    static constexpr uint16_t kQti = 0x25;
    static constexpr uint16_t kQpl = 0x26;
    static constexpr uint16_t kTrc = 0x07;

    CPhoneLineTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        auto* qti = AddCard<CQtiInfo>("QTI", 2, 5);
        auto* qpl = AddCard<CQplInfo>("QPL", 2, 6);
        AddCard<CTrcInfo>("TRC 7", 0, 7);
        for (int i = 0; i < 4; ++i) {
            qti->GetLineInfo(i + 1)->m_strName = "E" + std::to_string(i);
            qti->GetLineInfo(i + 1)->m_strPhoneLineGroup = "911";
            qti->GetLineInfo(i + 1)->m_nDefaultSpeaker = 10;
            qpl->GetLineInfo(i + 1)->m_strName = "P" + std::to_string(i);
            qpl->GetLineInfo(i + 1)->m_strPhoneLineGroup = "Admin";
            qpl->GetLineInfo(i + 1)->m_nDefaultSpeaker = 10;
        }
        Build();
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetCardState(0);
        }
        Card(kOwnAddress)->SetAudioSlots(8, 9, 0, 0);
        Card(kQti)->SetAudioSlots(20, 21, 22, 23);
        Card(kQpl)->SetAudioSlots(30, 31, 32, 33);
        Card(kTrc)->SetAudioSlots(40, 0, 0, 0);
        for (const auto& [key, line] : TheCardTable().LinesByKey()) {
            CLineCallFields::SetPhoneCellHere(*line, true);
        }
        ThePositionState().SetState(PS_RUNNING);
    }

    static CPhoneLineManager& Manager() { return ThePositionRuntime().Part<CPhoneLineManager>(); }
    static CPhoneLine* Line(const std::string& name) { return TheCardTable().FindLineByName(name); }

    // Puts the line on line for the position, as a card report would.
    static void PutOnLine(CPhoneLine* line, uint16_t position = kOwnAddress) {
        line->SetLineState(CPhoneLineManager::kLineOnLine);
        line->SetOnLine(position);
    }

    // The packets sent since the last call (tone packets included).
    Bytes::size_type PacketCount() const { return m_tx.m_packets.size(); }
    std::vector<Bytes> TakePackets() {
        std::vector<Bytes> packets = std::move(m_tx.m_packets);
        m_tx.m_packets.clear();
        return packets;
    }
    // Only the packets of the opcode.
    std::vector<Bytes> TakePackets(uint8_t opcode) {
        std::vector<Bytes> packets;
        for (Bytes& packet : TakePackets()) {
            if (packet.size() > 4 && packet[4] == opcode) {
                packets.push_back(std::move(packet));
            }
        }
        return packets;
    }
    std::vector<std::string> TakeNotifications() {
        std::vector<std::string> calls = m_notifications.Calls();
        m_notifications.Clear();
        return calls;
    }

    static void TickSeconds(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            TheTimedObjList().TickAll();
        }
    }

    CClockGuard m_clock{50000, 1000};
    CCapturingTxThread m_tx;
    CRecordingPhoneLineHost m_services;
    CPhoneLineManagerGuard m_manager{&m_services};
};
