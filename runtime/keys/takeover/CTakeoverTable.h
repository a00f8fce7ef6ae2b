#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "platform/CardPacket.h"

class CCardDef;

// Position card index -> the card indexes of the channels taken over there.
// Kept in ascending order of position, so a table is always sent in the
// same order.
using CTakeoverMap = std::map<uint16_t, std::vector<uint16_t>>;

// The channel position takeover table of the system: the last takeover
// packet (opcode 90) this position received or published, header included,
// and what follows from it here: the channels it names for this position
// are marked taken over on their TRC cards, optionally muted, and released
// when this position transmits on them.
//
// Packet payload, 16-bit words low byte first: mode (1 "Multiple", 0
// "Single"), mute flag, number of position entries, then per entry the
// position's card index, the channel count n and n channel card indexes.
// The header's length byte is 2 x (3 + entry words).
//
// The status thread stores and applies received packets and the main thread
// publishes new ones: the buffer is read and written only under the table's
// lock, held for copying and parsing only. An application sets its marks
// under the apply lock, through the cards' own locks and nothing else; what
// the main thread must hear is posted (32853, 32854) and the packets are
// sent only after that lock is released.
class CTakeoverTable {
public:
    static constexpr size_t kPacketSize = CardPacket::kMaxSize;
    static constexpr size_t kHeaderSize = CardPacket::kHeaderSize;
    static constexpr uint8_t kOpcode = 90;
    // Words after the mode, mute and count words that fit one packet.
    static constexpr size_t kMaxEntryWords = (kPacketSize - kHeaderSize) / 2 - 3;

    CTakeoverTable() = default;
    CTakeoverTable(const CTakeoverTable&) = delete;
    CTakeoverTable& operator=(const CTakeoverTable&) = delete;

    // Keeps a received packet: header and the payload its length byte
    // gives, at most the bytes there and the buffer's 255 bytes; the stored
    // length byte is what was kept, the rest of the buffer is cleared. A
    // packet shorter than its header changes nothing.
    void StorePacket(std::span<const uint8_t> packet);
    // The stored packet (header and payload) into `destination`; returns the
    // bytes copied. The rest of the destination is cleared.
    size_t CopyPacket(std::span<uint8_t, kPacketSize> destination) const;

    // The entries of a packet into `map` (emptied first). Only the payload
    // the length byte gives is read, never beyond the packet; an entry that
    // runs past it is dropped, as is one that names no channel.
    static void ParseTable(std::span<const uint8_t> packet, CTakeoverMap& map);
    static void ClearMap(CTakeoverMap& map);
    // The entry words a map needs: per position with channels, 2 + its
    // channel count.
    static size_t EntryWords(const CTakeoverMap& map);
    // The packet's mode and mute words (0 when the packet is too short).
    static int PacketMode(std::span<const uint8_t> packet);
    static int PacketMuteFlag(std::span<const uint8_t> packet);

    // Builds the packet of the map (positions without channels left out),
    // stores it, sends it to every position (0x8000), applies it and posts
    // 32853 with Apply's result. A map that needs more than kMaxEntryWords
    // words does not fit one packet: nothing is stored or sent and -1 is
    // returned; else Apply's result.
    int Publish(const CTakeoverMap& map, int mode, int mute);
    // Applies the stored table: clears every mark, then marks (and with the
    // mute flag mutes) the channels listed for this position and releases
    // them when this position holds them. 1 when the table has any entry.
    int Apply();
    // Clears every TRC's taken-over mark, posting 32854 for each that was set.
    void ClearTakeoverMarks();
    // The channel's volume level becomes 0, and the level command for it
    // goes to this position.
    void MuteTakenChannel(uint16_t channel, CCardDef* card);
    // Ends this position's transmit or EIP tone on the channel.
    void ReleaseTakenChannel(uint16_t channel, CCardDef* card);

private:
    // Notifications (id, parameter) to post once no lock is held.
    using Notifications = std::vector<std::pair<uint32_t, intptr_t>>;

    // Marks the channel (and the TRC named as its backup) taken over.
    void MarkChannel(uint16_t channel, CCardDef* card, Notifications& posts);
    // ClearTakeoverMarks, keeping the notifications for later.
    void ClearMarks(Notifications& posts);

    // Held for copying and parsing the buffer only.
    mutable std::mutex m_lock;
    // Serialises the marks of whole applications, so that a table applied on
    // the status thread and one published on the main thread never mix
    // them. Taken before the cards' locks; never held while posting or
    // sending.
    std::mutex m_applyLock;
    std::array<uint8_t, kPacketSize> m_packet{};
};
