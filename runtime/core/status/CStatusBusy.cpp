/*
 * Takes a channel's busy report into its TRC or TRI card, tells the main frame and sends the mute
 * list that goes with it. ChannelBusy drops a report from an unknown card or with fewer than
 * eleven bytes, then ends early for talk delay, public address and EIP reports; other types go on
 * to SendMuteList. XBusyLBusy is posted after that call returns, so after the list is sent and its
 * pause is over. Both methods run on the thread that decodes packets, and the pause holds that
 * thread up.
 */
#include <chrono>
#include <set>
#include <thread>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/cards/CBusyMuteInfo.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/state/CPositionStores.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/status/CStatusProcessHndlr.h"

void CStatusProcessHndlr::ChannelBusy(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    if (card == nullptr || !p.Has(10)) {
        return;
    }
    const uint8_t sub = p.SubType();
    const uint8_t type = p.B(7);
    uint8_t reported = 0;
    CRtTrcInfo* trc = card->GetCardType() == kCardTypeTrc ? DynamicDowncast<CRtTrcInfo>(card) : nullptr;
    if (trc != nullptr) {
        // Read before TakeBusyStatus, so this is the frequency held before the report; the last
        // notification uses it for sub-type 0 when m_nLocalFreqChange is 1.
        reported = trc->GetReportedFrequency();
        trc->TakeBusyStatus(p.Bytes());
    } else if (card->GetCardType() == kCardTypeTri) {
        if (auto* tri = DynamicDowncast<CRtTriInfo>(card)) {
            tri->TakeBusyStatus(p.Bytes());
        }
    }
    if (type == ChannelBusyType::TalkDelay) {
        if (trc != nullptr) {
            trc->SetTalkDelay(sub == 1 ? 1 : 0);
        }
        Post(NotifyId::TalkDelay, s);
        return;
    }
    if (type == ChannelBusyType::PublicAddress) {
        Post(NotifyId::PaChannelBusy, s);
        return;
    }
    if (m_services.statistics != nullptr) {
        m_services.statistics->OnTransmitStatus(s, p.Bytes());
    }
    if (type == ChannelBusyType::Eip) {
        Post(NotifyId::EipChannelBusy, s);
        return;
    }
    Post(NotifyId::ChannelBusy, s);
    SendMuteList(p, *card);
    const bool own = static_cast<uint16_t>(p.B(8) << 8 | p.B(9)) == m_pPosition->GetOwnAddress();
    const uint32_t v = trc != nullptr && trc->m_nLocalFreqChange == 1 && sub == 0 ? reported : p.B(10);
    // Bits 0-15 hold the source, 16-23 the frequency, 30 own and 31 start: a start by this
    // position on frequency 1 of card 0x012 gives 0xC0010012.
    Post(NotifyId::XBusyLBusy, s | v << 16 | (own ? 0x40000000U : 0U) | (sub == 1 ? 0x80000000U : 0U));
}

void CStatusProcessHndlr::SendMuteList(const CStatusPacket& p, const CCardDef& card) {
    const uint8_t type = p.B(7);
    if (type == 6 || type == 7) {
        return;
    }
    const bool own = static_cast<uint16_t>(p.B(8) << 8 | p.B(9)) == m_pPosition->GetOwnAddress();
    const bool start = p.SubType() == 1;
    const uint8_t frequency = p.B(10);
    // A set, so a slot named by several entries is sent once.
    std::set<uint8_t> slots;
    for (size_t i = 0; i < card.m_freqList.size(); ++i) {
        // A start takes the list of the reported frequency alone; an end goes through all the
        // card's lists, whichever frequency byte 10 names.
        if (start && i != frequency) {
            continue;
        }
        for (const auto& entry : card.m_freqList[i]->m_busyMuteList) {
            const bool taken = own ? entry->m_nLocalMute == 1 : entry->m_nCrossMute == 1;
            if (!taken) {
                continue;
            }
            // Cage 2 with slot 5 gives card index 0x25.
            CCardDef* target = m_pCards->GetCard(entry->m_wCage << 4 | (entry->m_wSlot & 0x0F));
            if (target == nullptr) {
                continue;
            }
            if (target->GetCardType() == kCardTypeTrc) {
                const auto* trc = DynamicDowncast<CRtTrcInfo>(target);
                if (trc != nullptr && (!start || entry->m_nFreqIndex == trc->GetReportedFrequency())) {
                    slots.insert(trc->GetAudioSlot(0));
                }
            } else if (target->GetCardType() == kCardTypeTri) {
                const auto* tri = DynamicDowncast<CRtTriInfo>(target);
                const int receiver = static_cast<int>(entry->m_nRcvrNumber);
                // Receivers count from 1 and audio slots from 0.
                if (tri != nullptr && receiver >= 1 && receiver <= 4) {
                    slots.insert(tri->GetAudioSlot(receiver - 1));
                }
            }
        }
    }
    if (slots.empty()) {
        return;
    }
    uint8_t* packet = NewPacketTo(kAddrOwnPosition, CardOp::MuteList, 0, kMuteListLength);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    size_t count = 0;
    for (const uint8_t slot : slots) {
        // The set can hold up to 256 values, but the payload has room for 238 after its two
        // leading bytes.
        if (count == kMuteListSlots) {
            break;
        }
        payload[2 + count++] = slot;
    }
    payload[0] = static_cast<uint8_t>(count);
    payload[1] = start ? 1 : 0;
    SendCommands();
    // Paused only after a list actually sent: a busy report that mutes
    // nothing costs the queue no time.
    if (m_services.muteListPause.count() > 0) {
        std::this_thread::sleep_for(m_services.muteListPause);
    }
}
