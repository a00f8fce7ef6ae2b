#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/rack/sim/CRackCard.h"
#include "tests/rack/sim/CRackPhoneLines.h"
#include "tests/rack/sim/CRackScript.h"

class CQelInfo;
class CRackTranscript;

// The simulated card rack behind one or more positions: it plays the local
// interface card (CIC) of each position, each position's PIC and every card
// of the system map, and carries the messages between positions.
//
// Routing of a packet a position sends, by its destination:
//   0xFFFE  the position's own CIC answers.
//   0xFFFD  the position's own PIC answers (its PIC is given when the
//           position is added).
//   0x8000  goes unchanged to every other position, never back to the
//           sender.
//   0xFFFF  every card takes it; none answers.
//   other   the card at the low 12 bits (cage * 16 + slot). When that card is
//           the PIC of another position and the packet is a position message
//           (0x80, 0x81/0, 0x82/1, 0x85 but 0x85/1 and 0x85/4, 0x87, 0x92,
//           0x94, 0x99, 0xC2, 0xC3, 0xC4), it goes unchanged
//           to that position instead (and is dropped when that position is
//           not connected). Everything else the card answers as a card.
//
// A card answers to the asker's source address (the script may send its
// answers elsewhere); the source of an answer is the card's hardware id in
// the top 4 bits and its index below (0xFFFE from a CIC). Answers:
//   0x8E/0 logon request       0x8E/1: 3 revision characters, hardware
//                              revision, self-test bytes 1 and 2 (QPL and
//                              QTI three more test bytes)
//   CFG/1 configuration request  CFG/2 with the block the card holds (empty
//                              until one was loaded)
//   CFG/0 configuration block  CFG/1, or CFG/4 when the script makes it fail;
//                              a TR-TEL's setup packet comes as 0x89/5
//   0x84/2 audio slot table    0x84/3
//   0x84/0 audio slots         0x84/1 with the three slots when byte 10 is 1
//   0x8D/0 ADC settings        0x8D/1 with 1 (loop test passed) or 0
//   0x91/0 card poll           0x91/1 with status bytes A and B: the fault
//                              bits the script set, B bit 7 while logged on
//                              (cleared by a reset until the next logon),
//                              a PIC's B bit 4 while system master (after
//                              0x85/1 or 0x85/4 to it)
//   0x90/0 bus test (a TRC)    on: 0x90/2 unless the script fails the bus;
//                              off: 0x90/3
//   0xE0/0 print line (a PIC)  0xE0/1, keeping the line; 0xE0/2 while its
//                              printer is off line, nothing while silent
//   0x95/0 DAM audio test (a CIC)  0x95/1: the asked paths that pass
//   0x96/0, 0x98/0 loop test (a TRC or TR-TEL, a TRI)  sub-type 1: the
//                              asked loops that pass
//   0x9D/0 automatic line test start, 0x9D/2 loop start (a QPL, a QTI)
//                              0x9D/1, 0x9D/3 with the line's result, or
//                              nothing for a silent line
//   0xC1 reset                 nothing; the card is no longer logged on
//   0xC0 software download     its boot loader answers (CRackBootLoader)
//   94 line commands (a TR-TEL, QPL or QTI)  its lines answer
//                              (CRackPhoneLines): take, release, hold,
//                              dial and flash, each reported in the card's
//                              telephone status (0x32) to every position
// where CFG is the card type's configuration opcode (TRC and TR-TEL 0x89,
// TRI 0x8A, CIC 0x8B, PIC 0x8C, QPL 0x9C, QTI 0x9E). Other packets to a card
// (0x40, 0x42, 0x48, 0x51, 0x53, 0x58, 0x81, 0x82/2, 0x84/4, 0x86, 0x8B/5,
// 0x8B/6, 0x9B ...) are taken without answer; 0x82/2 and 0x86 mark the card
// on line and standby.
//
// Not thread-safe: one thread drives it (the program's loop, or a test).
// Time is what SetTime last gave, in milliseconds.
class CRack {
public:
    // Sends one packet to a position (its number from AddPosition).
    using CSender = std::function<void(int position, std::span<const uint8_t> packet)>;

    // The cards of the system map; the revisions of the software revision
    // file when given (lines "KEY VERSION", keys TRC, TRI, PIC, CIC, TEL,
    // QPL, QTI), else every card reports "100".
    explicit CRack(const CQelInfo& map);
    ~CRack();
    CRack(const CRack&) = delete;
    CRack& operator=(const CRack&) = delete;

    void LoadRevisions(const std::filesystem::path& path);
    void SetSender(CSender sender);
    void SetTranscript(CRackTranscript* transcript);

    // A position whose PIC sits at the card index; its number (0, 1 ...).
    int AddPosition(uint16_t picIndex);
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    uint16_t PositionPic(int position) const;
    std::optional<int> PositionOfPic(uint16_t picIndex) const;
    // The card index of a card name of the map.
    std::optional<uint16_t> IndexOfName(std::string_view name) const;

    // Runs one script line, or queues it behind a running "wait". False
    // with a reason when the line is malformed or names no card.
    bool RunLine(std::string_view line, std::string* error);
    // Runs the lines of a script file in order; false at the first bad line,
    // with its number in the reason.
    bool RunScriptFile(const std::filesystem::path& path, std::string* error);

    // A packet from a position.
    void FromPosition(int position, std::span<const uint8_t> packet);

    // Moves the clock on: sends the delayed answers and runs the waiting
    // script lines that are due.
    void SetTime(uint64_t nowMs);
    uint64_t Now() const { return m_nNow; }
    // When the next delayed answer or script line is due; none when nothing
    // waits.
    std::optional<uint64_t> NextDue() const;

    // The card at an index; null when the map has none there.
    const CRackCard* Card(uint16_t index) const;
    // The CIC of a position.
    const CRackCard& Cic(int position) const;

private:
    struct CPosition;
    struct CTrigger {
        CRackSelector m_target;
        uint8_t m_byOpcode = 0;
        std::optional<uint8_t> m_subType;
        uint32_t m_nCount = 1;  // once: runs at this matching packet
        uint32_t m_nSeen = 0;
        bool m_bEvery = false;
        bool m_bDone = false;
        std::shared_ptr<const CRackCommand> m_then;
    };
    struct CDelayed {
        uint64_t m_nDue = 0;
        uint64_t m_nOrder = 0;
        int m_nPosition = 0;
        std::vector<uint8_t> m_packet;
    };

    bool Resolve(CRackSelector* selector, std::string* error) const;
    std::vector<CRackCard*> CardsOf(const CRackSelector& selector);
    bool Matches(const CRackSelector& selector, const CRackCard& card) const;
    // Runs a parsed command now; `position` is the one a trigger fired for.
    bool Execute(const CRackCommand& command, std::optional<int> position, std::string* error);
    void RunQueuedLines();

    void CardReceives(CRackCard& card, int position, std::span<const uint8_t> packet);
    void RunTriggers(const CRackCard& card, int position, uint8_t opcode, uint8_t subType);
    static std::vector<uint8_t> PollStatus(const CRackCard& card);
    void Reset(CRackCard& card);
    // A software download packet to the card's boot loader; notes the image
    // (one line per run of bytes) when the download completes.
    void Download(CRackCard& card, int position, uint16_t asker, uint8_t subType,
                  std::span<const uint8_t> payload);
    // The DAM audio, loop and line tests: answered as the card's results say.
    void AudioTest(const CRackCard& card, int position, uint16_t asker, uint8_t opcode, uint8_t subType,
                   std::span<const uint8_t> payload);
    // A page to a TRC: busy with the sender's transmit, then, once played,
    // free (or the talk-delay report of a page another one follows).
    void Page(const CRackCard& card, int position, uint16_t asker, std::span<const uint8_t> payload);
    void Print(CRackCard& card, int position, uint16_t asker, std::span<const uint8_t> payload);
    void SetPrinter(CRackCard& card, const std::string& state);
    void Answer(const CRackCard& card, int position, uint16_t asker, uint8_t opcode, uint8_t subType,
                std::span<const uint8_t> payload);
    // A telephone card's status report to one position, or to every one.
    void ReportTelephoneStatus(const CRackCard& card, std::optional<int> position, uint8_t subType,
                               std::vector<uint8_t> payload, uint32_t delayMs);
    void SendToPosition(int position, std::vector<uint8_t> packet, uint32_t delayMs);
    void Deliver(int position, std::span<const uint8_t> packet);
    void Note(const std::string& text);

    std::map<uint16_t, CRackCard> m_cards;                 // by card index
    std::map<std::string, uint16_t, std::less<>> m_names;  // card names of the map (upper case)
    std::vector<std::unique_ptr<CPosition>> m_positions;
    std::map<std::string, std::string> m_revisions;  // key -> 3 characters
    std::vector<CTrigger> m_triggers;
    std::deque<CRackCommand> m_queuedLines;
    uint64_t m_nResumeAt = 0;  // queued lines wait until then
    std::vector<CDelayed> m_delayed;
    uint64_t m_nOrder = 0;
    uint64_t m_nNow = 0;
    CSender m_sender;
    CRackTranscript* m_pTranscript = nullptr;
    CRackPhoneLines m_phoneLines;
};
