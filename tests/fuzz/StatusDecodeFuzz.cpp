// The status thread's decoding over any packets: the input is cut into
// packets (a source choice byte, a length byte, then that many bytes), each
// is decoded from a buffer of exactly its size against a rack of one card of
// every kind the status rows handle, so a read past a packet shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CClockSetter.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/status/CStatusProcessHndlr.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

// Takes every post and drops it.
class CNullNotificationHost : public CNotificationHost {
public:
    void PostNotification(uint32_t, intptr_t) override {}
};

// Never touches the computer's clock.
class CStillClock : public CClockSetter {
public:
    std::tm LocalNow() const override { return {}; }
    bool SetLocalTime(const std::tm&) override { return true; }
};

template <class D>
D* AddCard(const char* name, uint16_t slot) {
    auto card = std::make_unique<D>();
    card->m_card.m_wSlot = slot;
    D* raw = card.get();
    TheCardTable().m_qelInfo.SetCard(name, std::move(card));
    return raw;
}

// Sources the packets take: the cards of the rack, the own position, the
// local interface card and one index that is not in the table.
constexpr uint16_t kSources[] = {2, 5, 6, 7, 8, 9, 10, 11, 12, 0xFFFD, 0xFFFE, 3};

struct CRack {
    CNullNotificationHost sink;
    CStillClock clock;
    CRtLocalCicInfo localCic;
    std::unique_ptr<CStatusProcessHndlr> handler;

    CRack() {
        AddCard<CPicInfo>("POS", 2)->m_podInfo.m_strE911AliPosId = "07";
        auto* mdc = AddCard<CTrcInfo>("TRC MDC", 5);
        mdc->m_strAniReceiverId = "1234";
        auto freq = std::make_unique<CFreqInfo>();
        for (uint16_t slot : {5, 6, 10, 3}) {
            auto entry = std::make_unique<CBusyMuteInfo>();
            entry->m_wSlot = slot;
            entry->m_nRcvrNumber = slot == 6 ? 2 : 0;
            entry->m_nCrossMute = 1;
            entry->m_nLocalMute = 1;
            freq->m_busyMuteList.push_back(std::move(entry));
        }
        mdc->m_freqList.push_back(std::move(freq));
        AddCard<CTriInfo>("TRI", 6);
        AddCard<CQplInfo>("QPL", 7);
        AddCard<CQtiInfo>("QTI", 8)->GetLineInfo(1)->m_strName = "A1";
        AddCard<CTrcTelInfo>("TEL", 9);
        auto* geStar = AddCard<CTrcInfo>("TRC GE", 10);
        geStar->m_nAniDecoderType = 1;
        geStar->m_nGeStarAlwaysEmergency = 1;
        auto* voted = AddCard<CTrcInfo>("TRC VOTED", 11);
        voted->m_nAniDecoderType = 1;
        voted->m_nAniModel = 1;
        AddCard<CTrcInfo>("TRC TR", 12)->m_nAniDecoderType = 2;
        TheCardTable().BuildCardTable(&TheCardTable());
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->ResetStatus();
        }
        localCic.ResetStatus();
        ThePositionState().SetOwnAddress(2);
        ThePositionState().SetTemporaryScp();
        ThePositionState().StartAliRequest(1, "5551234");
        CStatusServices services;
        services.notifications = &sink;
        localCic.SetCardTable(&TheCardTable());
        services.localCic = &localCic;
        services.clock = &clock;
        services.positionState = &ThePositionState();
        services.muteListPause = std::chrono::milliseconds(0);
        handler = std::make_unique<CStatusProcessHndlr>(nullptr, services);
    }
};

CRack& Rack() {
    static CRack rack;
    return rack;
}

// Empties the small queues so they never stay full.
void DrainQueues() {
    CardPacket::Buffer out{};
    CPositionState& position = ThePositionState();
    while (position.m_cadMessageQueue.Dequeue(out)) {
    }
    while (position.m_aniEmergencyClearQueue.Dequeue(out)) {
    }
    while (position.m_droppedCallQueue.Dequeue(out)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScratch();
    CRack& rack = Rack();
    size_t at = 0;
    while (at + 2 <= size) {
        const uint16_t source = kSources[data[at] % std::size(kSources)];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        std::vector<uint8_t> packet(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        if (packet.size() >= 4) {
            packet[2] = static_cast<uint8_t>(source >> 8);
            packet[3] = static_cast<uint8_t>(source);
        }
        rack.handler->HandlePacket(packet);
    }
    DrainQueues();
    return 0;
}
