#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CClockSetter.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/status/CStatusProcessHndlr.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CMemoryStatisticsStore.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/CardTableTestUtil.h"

// The posts a status decoder makes, each as "id:HEX" with the 32-bit
// parameter, and the payloads that travelled with them.
class CPostLog : public CNotificationHost {
public:
    void PostNotification(uint32_t id, intptr_t param) override {
        std::lock_guard lock(m_mutex);
        m_posts.push_back(Text(id, param));
    }
    void PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) override {
        std::lock_guard lock(m_mutex);
        m_posts.push_back(Text(id, param));
        m_payloads.push_back(std::move(payload));
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(m_mutex);
        auto posts = std::move(m_posts);
        m_posts.clear();
        return posts;
    }
    size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_posts.size();
    }
    std::vector<std::any> m_payloads;

private:
    static std::string Text(uint32_t id, intptr_t param) {
        std::ostringstream out;
        out << id << ':' << std::hex << std::uppercase << static_cast<uint32_t>(param);
        return out.str();
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_posts;
};

// A clock that keeps what it was set to; "today" is fixed.
class CFakeClock : public CClockSetter {
public:
    std::tm LocalNow() const override { return m_now; }
    bool SetLocalTime(const std::tm& local) override {
        m_set.push_back(local);
        return true;
    }
    std::tm m_now{};
    std::vector<std::tm> m_set;
};

// A statistics store in memory that also logs the status calls, as
// "R@source", "T@source" and "L", in the order they came.
class CStatisticsLog : public CMemoryStatisticsStore {
public:
    void OnReceiveStatus(uint16_t source, std::span<const uint8_t> packet) override {
        m_calls.push_back("R@" + std::to_string(source));
        CMemoryStatisticsStore::OnReceiveStatus(source, packet);
    }
    void OnTransmitStatus(uint16_t source, std::span<const uint8_t> packet) override {
        m_calls.push_back("T@" + std::to_string(source));
        CMemoryStatisticsStore::OnTransmitStatus(source, packet);
    }
    void OnPhoneLineStatus(std::span<const uint8_t> packet) override {
        m_calls.push_back("L");
        CMemoryStatisticsStore::OnPhoneLineStatus(packet);
    }
    std::vector<std::string> m_calls;
};

// A status packet to this position (address 2) from `source`.
inline std::vector<uint8_t> StatusPacket(uint16_t source, uint8_t opcode, uint8_t subtype,
                                         const std::vector<uint8_t>& payload = {}) {
    return CardPacketOf(opcode, subtype, payload, source, 0x0002);
}

// Text bytes followed by their NUL.
inline std::vector<uint8_t> TextBytes(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The rack a status decoder is tried against: this position (address 2,
// its PIC with "E911 ALI POS ID" 07), TRC 5 (MDC-1200, Receiver I/D 1234,
// audio slot 20, its frequency 0 muting TRI 6 receiver 2 and TRC 12 on
// every busy), TRI 6 (slots 30 to 32), QPL 7, QTI 8, TRC 10 (GE-Star
// C-Mark I, always emergency), TRC 11 (GE-Star voted ANI) and TRC 12
// (Transcrypt, audio slot 50). The first line of QTI 8 is "A1".
class CStatusTest : public ::testing::Test {
protected:
    static constexpr uint16_t kOwnAddress = 2;

    CStatusTest() {
        auto* pic = AddCardDefinition<CPicInfo>("POS 2", 0, 2);
        pic->m_podInfo.m_strE911AliPosId = "07";
        auto* trc = AddCardDefinition<CTrcInfo>("TRC 5", 0, 5);
        trc->m_nAniDecoderType = 0;
        trc->m_nAniModel = 0;
        trc->m_strAniReceiverId = "1234";
        AddMute(*trc, 0, 6, 0, 2);
        AddMute(*trc, 0, 12, 0, 0);
        AddCardDefinition<CTriInfo>("TRI 6", 0, 6);
        AddCardDefinition<CQplInfo>("QPL 7", 0, 7);
        AddCardDefinition<CQtiInfo>("QTI 8", 0, 8)->GetLineInfo(1)->m_strName = "A1";
        auto* geStar = AddCardDefinition<CTrcInfo>("TRC 10", 0, 10);
        geStar->m_nAniDecoderType = 1;
        geStar->m_nAniModel = 0;
        geStar->m_nGeStarAlwaysEmergency = 1;
        auto* voted = AddCardDefinition<CTrcInfo>("TRC 11", 0, 11);
        voted->m_nAniDecoderType = 1;
        voted->m_nAniModel = 1;
        auto* transcrypt = AddCardDefinition<CTrcInfo>("TRC 12", 0, 12);
        transcrypt->m_nAniDecoderType = 2;
        transcrypt->m_nAniModel = 0;
        TheCardTable().BuildCardTable(&TheCardTable());
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->ResetStatus();
        }
        Card(5)->SetAudioSlots(20, 0, 0, 0);
        Card(6)->SetAudioSlots(30, 31, 32, 0);
        Card(12)->SetAudioSlots(50, 0, 0, 0);
        ThePositionState().SetOwnAddress(kOwnAddress);
        m_localCic.ResetStatus();
        m_clock.m_now.tm_year = 126;
        m_clock.m_now.tm_mon = 11;
        m_clock.m_now.tm_mday = 15;
        CStatusServices services;
        services.notifications = &m_posts;
        m_localCic.SetCardTable(&TheCardTable());
        services.localCic = &m_localCic;
        services.clock = &m_clock;
        services.statistics = &m_statistics;
        services.positionState = &ThePositionState();
        services.muteListPause = std::chrono::milliseconds(0);
        m_handler = std::make_unique<CStatusProcessHndlr>(nullptr, services);
    }

    // Adds a busy/mute entry (cross and local mute) to frequency `freq` of
    // a TRC definition.
    static void AddMute(CTrcInfo& trc, size_t freq, uint16_t slot, uint32_t targetFreq, uint32_t receiver) {
        while (trc.m_freqList.size() <= freq) {
            trc.m_freqList.push_back(std::make_unique<CFreqInfo>());
        }
        auto entry = std::make_unique<CBusyMuteInfo>();
        entry->m_wCage = 0;
        entry->m_wSlot = slot;
        entry->m_nFreqIndex = targetFreq;
        entry->m_nRcvrNumber = receiver;
        entry->m_nCrossMute = 1;
        entry->m_nLocalMute = 1;
        trc.m_freqList.at(freq)->m_busyMuteList.push_back(std::move(entry));
    }

    static CCardDef* Card(int index) { return TheCardTable().GetCard(index); }

    // Decodes the packet; the posts it made.
    std::vector<std::string> Feed(const std::vector<uint8_t>& packet) {
        m_handler->HandlePacket(packet);
        return m_posts.Take();
    }

    CPositionRuntimeGuard m_globals;
    CPostLog m_posts;
    CFakeClock m_clock;
    CStatisticsLog m_statistics;
    CRtLocalCicInfo m_localCic;
    CCapturingTxThread m_tx;
    std::unique_ptr<CStatusProcessHndlr> m_handler;
};
