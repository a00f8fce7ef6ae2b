/*
 * Keeps the last takeover packet as raw bytes and turns it into marks on the channel cards. A
 * received packet enters through StorePacket and takes effect when Apply is called; Publish builds
 * a packet from a map, stores it, sends it and applies it itself. Apply parses the stored bytes,
 * clears the old marks, sets the new ones for this position, and only then posts, mutes and
 * releases. The apply lock is taken before the buffer lock, and neither is held while posting or
 * sending.
 */
#include "runtime/keys/takeover/CTakeoverTable.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CRtCardDef.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/OwnPositionCard.h"

namespace {

// The table's payload: the mode, the mute flag, the entry count and the
// entries, 16-bit words low byte first.
constexpr size_t kModeField = 0;
constexpr size_t kMuteField = 2;
constexpr size_t kCountField = 4;
constexpr size_t kEntriesField = 6;
// The Field values count from the start of the payload, as PutWordLE is given them; the Offset
// values add the header, for reading raw bytes with Word.
constexpr size_t kModeOffset = CardPacket::kHeaderSize + kModeField;
constexpr size_t kMuteOffset = CardPacket::kHeaderSize + kMuteField;
constexpr size_t kCountOffset = CardPacket::kHeaderSize + kCountField;
constexpr size_t kEntriesOffset = CardPacket::kHeaderSize + kEntriesField;
// Lies just above a 16-bit card index, so one parameter carries both: channel 5 posts 0x10005 when
// taken over and plain 5 when its mark is cleared.
constexpr uint32_t kTakenFlag = 0x10000;

// Checks no bounds: the caller must have made sure that both bytes are there.
uint16_t Word(std::span<const uint8_t> packet, size_t offset) {
    return static_cast<uint16_t>(packet[offset] | packet[offset + 1] << 8);
}
// Header and payload as the length byte gives them, within the bytes there.
size_t PacketEnd(std::span<const uint8_t> packet) {
    return std::min(CardPacket::ReceivedSize(packet), CTakeoverTable::kPacketSize);
}
void Post(uint32_t id, intptr_t param) {
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(id, param);
    }
}

}  // namespace

void CTakeoverTable::StorePacket(std::span<const uint8_t> packet) {
    const size_t n = PacketEnd(packet);
    if (n == 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    std::copy_n(packet.begin(), n, m_packet.begin());
    std::fill(m_packet.begin() + static_cast<ptrdiff_t>(n), m_packet.end(), 0);
    // A packet cut short keeps only what arrived: its length byte says so,
    // so that the cleared rest is never read as entries.
    m_packet[CardPacket::kLengthByte] = static_cast<uint8_t>(n - kHeaderSize);
}

size_t CTakeoverTable::CopyPacket(std::span<uint8_t, kPacketSize> destination) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // The stored length byte sets the size, so an empty or cut packet is copied only as far as it
    // was kept.
    const size_t n = PacketEnd(m_packet);
    std::copy_n(m_packet.begin(), n, destination.begin());
    std::fill(destination.begin() + static_cast<ptrdiff_t>(n), destination.end(), 0);
    return n;
}

void CTakeoverTable::ParseTable(std::span<const uint8_t> packet, CTakeoverMap& map) {
    ClearMap(map);
    const size_t end = PacketEnd(packet);
    // Without a full count word there is nothing to read, and the map stays empty.
    if (end < kEntriesOffset) {
        return;
    }
    const uint16_t count = Word(packet, kCountOffset);
    size_t at = kEntriesOffset;
    // The count alone is not relied on: the loop also stops when no whole four-byte entry head is
    // left before the payload's end.
    for (uint16_t i = 0; i < count && at + 4 <= end; ++i) {
        const uint16_t position = Word(packet, at);
        const uint16_t n = Word(packet, at + 2);
        at += 4;
        // An entry whose channels run past the payload is incomplete: it
        // and everything after it are dropped.
        if (end - at < size_t{n} * 2) {
            break;
        }
        // The position and count words are already passed, so the next entry is read from the
        // right place.
        if (n == 0) {
            continue;
        }
        std::vector<uint16_t> channels(n);
        for (uint16_t k = 0; k < n; ++k, at += 2) {
            channels[k] = Word(packet, at);
        }
        // If a position appears twice, its later entry replaces the earlier one.
        map[position] = std::move(channels);
    }
}

void CTakeoverTable::ClearMap(CTakeoverMap& map) {
    map.clear();
}

size_t CTakeoverTable::EntryWords(const CTakeoverMap& map) {
    size_t words = 0;
    for (const auto& [position, channels] : map) {
        if (!channels.empty()) {
            // One word for the position, one for the count and one per channel: three channels
            // need 5 words.
            words += 2 + channels.size();
        }
    }
    return words;
}

int CTakeoverTable::PacketMode(std::span<const uint8_t> packet) {
    // The mute word starts where the mode word ends, so this asks for a complete mode word;
    // PacketMuteFlag uses the count's offset the same way.
    return PacketEnd(packet) >= kMuteOffset ? Word(packet, kModeOffset) : 0;
}

int CTakeoverTable::PacketMuteFlag(std::span<const uint8_t> packet) {
    return PacketEnd(packet) >= kCountOffset ? Word(packet, kMuteOffset) : 0;
}

int CTakeoverTable::Publish(const CTakeoverMap& map, int mode, int mute) {
    const size_t words = EntryWords(map);
    // Checked before anything is built, so the length below and the entry writes stay within one
    // packet.
    if (words > kMaxEntryWords) {
        return -1;
    }
    // Three fixed words and the entry words, two bytes each: one position with three channels
    // gives 2 x (3 + 5) = 16.
    const auto length = static_cast<uint16_t>(2 * (3 + words));
    CCardPacket packet = OwnCardPacket(kAddrAllPositions, kOpcode, 0, length);
    packet.PutWordLE(kModeField, static_cast<uint16_t>(mode))
        .PutWordLE(kMuteField, static_cast<uint16_t>(mute));
    uint16_t count = 0;
    size_t at = kEntriesField;
    for (const auto& [position, channels] : map) {
        if (channels.empty()) {
            continue;
        }
        ++count;
        packet.PutWordLE(at, position).PutWordLE(at + 2, static_cast<uint16_t>(channels.size()));
        at += 4;
        for (const uint16_t channel : channels) {
            packet.PutWordLE(at, channel);
            at += 2;
        }
    }
    // Written last because positions without channels are skipped, so the number is known only
    // after the loop.
    packet.PutWordLE(kCountField, count);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The lock must be released before Apply, which takes it again: a std::mutex cannot be
        // locked twice by one thread.
        std::copy_n(packet.Data(), kPacketSize, m_packet.begin());
    }
    SendCardPacket(packet);
    const int result = Apply();
    Post(NotifyId::ChannelPositionTakeover, result);
    return result;
}

int CTakeoverTable::Apply() {
    Notifications posts;
    std::vector<std::pair<uint16_t, CCardDef*>> taken;
    int mute = 0;
    int result = 0;
    {
        // The marks of one table are set whole before another table's; only
        // the cards' own locks are taken meanwhile, and nothing is posted or
        // sent until the lock is released.
        std::lock_guard<std::mutex> applying(m_applyLock);
        CTakeoverMap map;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ParseTable(m_packet, map);
            mute = PacketMuteFlag(m_packet);
        }
        // Speaks of the whole table: entries that name only other positions also give 1, though
        // nothing is marked here.
        result = map.empty() ? 0 : 1;
        // Old marks go first, so that a channel no longer listed loses its mark. One that is still
        // listed posts its cleared state and then its taken state, in that order.
        ClearMarks(posts);
        const uint16_t own = ThePositionState().GetOwnCardIndex();
        if (const auto found = map.find(own); found != map.end()) {
            for (const uint16_t channel : found->second) {
                CCardDef* card = channel < 0x100 ? TheCardTable().GetCard(channel) : nullptr;
                // Skips missing cards and cards of other kinds. MarkChannel relies on this, as it
                // uses its own cast without a null check.
                if (dynamic_cast<CRtTrcInfo*>(card) == nullptr) {
                    continue;
                }
                MarkChannel(channel, card, posts);
                taken.emplace_back(channel, card);
            }
        }
    }
    for (const auto& [id, param] : posts) {
        Post(id, param);
    }
    for (const auto& [channel, card] : taken) {
        // Only the value 1 mutes. Muting comes before the release, and both run after the apply
        // lock is gone because they send packets.
        if (mute == 1) {
            MuteTakenChannel(channel, card);
        }
        ReleaseTakenChannel(channel, card);
    }
    return result;
}

void CTakeoverTable::MarkChannel(uint16_t channel, CCardDef* card, Notifications& posts) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    trc->SetTakenOver(1);
    if (trc->HasBackup() != 0) {
        // A backup name that is not found gives a negative index, and only the channel itself is
        // marked. A partner that is found is marked without a notification of its own.
        const int backup = TheCardTable().IndexOfName(trc->GetBackupName());
        if (auto* partner =
                dynamic_cast<CRtTrcInfo*>(backup >= 0 ? TheCardTable().GetCard(backup) : nullptr)) {
            partner->SetTakenOver(1);
        }
    }
    posts.emplace_back(NotifyId::ChannelTakeoverStateChange, static_cast<intptr_t>(channel + kTakenFlag));
}

void CTakeoverTable::ClearTakeoverMarks() {
    Notifications posts;
    ClearMarks(posts);
    for (const auto& [id, param] : posts) {
        Post(id, param);
    }
}

void CTakeoverTable::ClearMarks(Notifications& posts) {
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        auto* trc = dynamic_cast<CRtTrcInfo*>(card);
        if (trc == nullptr) {
            continue;
        }
        // Read before the mark is cleared, so that cards which were not taken over cause no
        // notification.
        const int32_t was = trc->IsTakenOver();
        trc->SetTakenOver(0);
        if (was == 1) {
            posts.emplace_back(NotifyId::ChannelTakeoverStateChange, index);
        }
    }
}

void CTakeoverTable::MuteTakenChannel(uint16_t channel, CCardDef* card) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return;
    }
    trc->SetVolumeLevel(0);
    // The channel goes out in one byte; Apply has already dropped indexes from 256 up, so none is
    // cut on that path.
    SendCardPacket(
        OwnCardPacket(kAddrOwnPosition, CardOp::Level, 0, {0, static_cast<uint8_t>(channel), 0, 0}));
}

void CTakeoverTable::ReleaseTakenChannel(uint16_t /*channel*/, CCardDef* card) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return;
    }
    const int32_t busy = trc->GetBusyState();
    const int32_t eipTone = trc->IsEipToneActive();
    // Goes on only if the channel is busy or has an EIP tone and the activity comes from this
    // position; another position's transmission is left alone.
    if ((busy == 0 && eipTone == 0) || trc->IsBusyFromThisPosition() == 0) {
        return;
    }
    const uint16_t address = CardDataAddress(trc->m_card);
    if (busy == 1) {
        // This position transmits: the transmit-off command.
        CPositionState& position = ThePositionState();
        const bool patch = position.m_nPhonePatchActive.load() != 0;
        const CRtCardDef* own = GetOwnPositionCard();
        // The three bytes are the priority flag, the patch flag and this position's audio slot:
        // slot 0 with an active patch, else slot 1. Without an own card the last byte is 0.
        SendCardPacket(OwnCardPacket(address, CardOp::Unkey, 0,
                                     {static_cast<uint8_t>(position.IsPriorityTransmit() != 0 ? 1 : 0),
                                      static_cast<uint8_t>(patch ? 1 : 0),
                                      own != nullptr ? own->GetAudioSlot(patch ? 0 : 1) : uint8_t{0}}));
    }
    // Tested apart from the busy state: with busy 0 and a tone active only this packet goes out,
    // and with busy 1 and a tone both do.
    if (eipTone != 0) {
        SendCardPacket(OwnCardPacket(address, CardOp::EipTone, 0, 0));
    }
}
