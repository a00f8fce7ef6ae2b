/*
 * Simulates a rack of cards in memory so that positions can exchange packets with it. The map
 * gives the slot cards, while each added position brings its own CIC and names the slot of its
 * PIC. A packet from a position is routed to another position or to a card, whose triggers run
 * before the card changes its state and answers. Script lines change the same card state, put
 * packets in, or set up triggers. Time moves only through SetTime, which releases delayed packets,
 * telephone events and waiting script lines. What goes to a position passes through SendToPosition
 * and Deliver, which write the transcript and call the sender.
 */
#include "tests/rack/sim/CRack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

#include "model/sysmap/CQelInfo.h"
#include "platform/CardPacket.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "tests/rack/sim/CRackTranscript.h"

namespace {

// Each position's CIC carries this same index, so an index cannot tell two CICs apart. They live
// in m_positions instead of m_cards, and Matches tells them apart by object address.
constexpr uint16_t kCicIndex = 0x0FFE;

constexpr uint8_t kOpLogon = 0x8E;
// The background diagnostics' card poll: a card answers sub-type 1 with its
// status byte (bit 7: logged on).
constexpr uint8_t kOpCardPoll = 0x91;
constexpr uint8_t kOpT1Test = 0x93;
constexpr uint8_t kOpDamAudioTest = 0x95;
constexpr uint8_t kOpTrcLoopTest = 0x96;
constexpr uint8_t kOpTriLoopTest = 0x98;
constexpr uint8_t kOpLineTest = 0x9D;
constexpr uint8_t kSubLineTestStart = 0;
constexpr uint8_t kSubLoopStart = 2;
constexpr uint8_t kPollStatusLoggedOn = 0x80;
constexpr uint8_t kPollStatusSystemMaster = 0x10;  // of a PIC
// To a PIC: sub-type 1 makes it the system master PIC, 4 (to a position's
// own PIC) likewise; sub-types 2 and 3 are the bids between positions.
constexpr uint8_t kOpBid = 0x85;
constexpr uint8_t kSubBidSystemMaster = 1;
constexpr uint8_t kSubBidOwnSystemMaster = 4;
// The digital audio bus test of a TRC: sub-type 0 with the on flag and the
// bus code; answered 2 (the bus passed) or, to a stop, 3.
constexpr uint8_t kOpAudioBusTest = 0x90;
// A page (its payload's second-to-last byte the talk delay; 0x82 when
// another page follows on the channel), the channel busy report (type,
// busy source, a spare byte) and its types, and how long a page plays.
constexpr uint8_t kOpPage = 0x02;
constexpr uint8_t kOpChannelBusy = 0x21;
constexpr uint8_t kBusyTransmit = 0;
constexpr uint8_t kBusyTalkDelay = 3;
constexpr uint8_t kStackedTalkDelay = 0x82;
constexpr uint32_t kPagePlayMs = 300;
constexpr uint8_t kSubBusPassed = 2;
constexpr uint8_t kSubBusTestStopped = 3;
constexpr uint8_t kOpReset = 0xC1;
constexpr uint8_t kOpDownload = 0xC0;
constexpr uint8_t kSubDownloadComplete = 5;
constexpr int kCardTypeCicCode = 4;
// A line for a PIC's printer (sub-type 0), answered 1 (taken), 2 (off
// line) or 3 (on line again).
constexpr uint8_t kOpPrintLine = 0xE0;
constexpr uint8_t kSubLineTaken = 1;
constexpr uint8_t kSubPrinterOffLine = 2;
constexpr uint8_t kSubPrinterOnLine = 3;
// Print drops the oldest line once this many are held, so a long run does not grow m_printed
// without end.
constexpr size_t kPrintedKept = 1000;
constexpr uint8_t kOpAudioSlots = 0x84;
constexpr uint8_t kOpAdcSettings = 0x8D;
constexpr uint8_t kOpCardState = 0x82;
constexpr uint8_t kOpStandby = 0x86;
// A position's command to a telephone line, and the telephone cards' status.
constexpr uint8_t kOpLineCommand = 94;
constexpr uint8_t kOpTelephoneStatus = 0x32;

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char above 0x7F may give.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Messages from one position to another that travel through the other's PIC.
bool IsPositionMessage(uint8_t opcode, uint8_t subType) {
    // The answer decides whether FromPosition hands the packet to the position behind the
    // addressed PIC or lets the PIC card handle it. An opcode that CardReceives handles for a PIC
    // must therefore not be listed here for the same sub-type.
    switch (opcode) {
        case 0x80:
        case 0x87:
        case 0x92:  // position polls and programming file status
        case 0x94:
        case 0x99:
        case 0xC2:  // programming file transfer
        case 0xC3:  // archive expansion
        case 0xC4:  // restart request
            return true;
        // Sub-types 1 and 4 stay with the PIC card, which sets its system master flag from them.
        // The other bids go to the position behind it.
        case kOpBid:
            return subType != kSubBidSystemMaster && subType != kSubBidOwnSystemMaster;
        case 0x81:
            return subType == 0;
        // Sub-type 2 of the same opcode is not a position message: it reaches the card and puts it
        // on line.
        case 0x82:
            return subType == 1;
        default:
            return false;
    }
}

}  // namespace

// Positions are held through unique_ptr, so a CIC keeps its address when m_positions grows.
// Matches compares that address, and CardReceives holds a reference to the card while the sender
// may be running.
struct CRack::CPosition {
    uint16_t m_wPic = 0;
    CRackCard m_cic;
};

// Builds the slot cards and the name index from the map. Both callbacks handed to m_phoneLines
// capture this, so they are valid only while the rack stays at the same address.
CRack::CRack(const CQelInfo& map)
    : m_phoneLines(
          [this](const CRackCard& card, std::optional<int> position, uint8_t subType,
                 std::vector<uint8_t> payload, uint32_t delayMs) {
              ReportTelephoneStatus(card, position, subType, std::move(payload), delayMs);
          },
          [this](int position) { return static_cast<uint8_t>(PositionPic(position) & 0xFF); }) {
    for (const auto& [name, definition] : map.Cards()) {
        if (!definition) {
            continue;
        }
        const auto& reference = definition->m_card;
        // An entry with a cage or slot above 15 gets neither a card nor a name, so a script line
        // naming it is rejected.
        if (reference.m_wCage > 15 || reference.m_wSlot > 15) {
            continue;
        }
        const auto index = static_cast<uint16_t>(reference.CardIndex());
        CRackCard card;
        card.m_wIndex = index;
        card.m_nCardType = reference.m_nCardType;
        card.m_strName = name;
        card.m_byHardwareId = RackHardwareId(card.m_nCardType);
        // The first entry for a slot wins, and a later one for the same slot leaves the card
        // alone. Its name is still entered below and leads to that first card.
        m_cards.try_emplace(index, std::move(card));
        m_names.try_emplace(UpperCase(name), index);
    }
}

// The destructor is defined here because destroying the unique_ptrs in m_positions needs the
// complete CPosition, which only this source file defines.
CRack::~CRack() = default;

// Each line holds a key and a version, of which the first three characters count: "PICX 12345"
// gives key "PIC" and version "123". A line with a shorter word is skipped, and the last line for
// a key wins. A file that cannot be opened changes no entry. The table is kept, so positions added
// later pick up their revisions from it.
void CRack::LoadRevisions(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        std::string version;
        words >> key >> version;
        if (key.size() >= 3 && version.size() >= 3) {
            m_revisions[key.substr(0, 3)] = version.substr(0, 3);
        }
    }
    // A card whose key is not in the table keeps its revision; one that is found loses a revision
    // set earlier by a script.
    auto apply = [this](CRackCard& card) {
        const auto found = m_revisions.find(RackRevisionKey(card.m_nCardType));
        if (found != m_revisions.end()) {
            // The size check made while reading guarantees the three characters copied here.
            std::copy_n(found->second.begin(), 3, card.m_revision.begin());
        }
    };
    for (auto& [index, card] : m_cards) {
        apply(card);
    }
    for (auto& position : m_positions) {
        apply(position->m_cic);
    }
}

void CRack::SetSender(CSender sender) {
    m_sender = std::move(sender);
}

// The rack keeps the bare pointer and does not own it, so the transcript must outlive its use
// here. Null turns recording off.
void CRack::SetTranscript(CRackTranscript* transcript) {
    m_pTranscript = transcript;
}

// Returns the number of the new position, counted from 0 in the order of the calls. A card already
// in the slot is left as it is, whatever its type.
int CRack::AddPosition(uint16_t picIndex) {
    // A position on a slot the map leaves empty still has a PIC there, one
    // the map does not know.
    if (m_cards.count(picIndex) == 0) {
        // The added PIC does not go into m_names, so script lines can reach it by slot but not by
        // name.
        CRackCard pic;
        pic.m_wIndex = picIndex;
        pic.m_nCardType = 2;
        pic.m_strName = "unlisted PIC";
        pic.m_byHardwareId = RackHardwareId(2);
        if (const auto found = m_revisions.find("PIC"); found != m_revisions.end()) {
            std::copy_n(found->second.begin(), 3, pic.m_revision.begin());
        }
        m_cards.emplace(picIndex, std::move(pic));
    }
    auto position = std::make_unique<CPosition>();
    position->m_wPic = picIndex;
    CRackCard& cic = position->m_cic;
    cic.m_wIndex = kCicIndex;
    cic.m_nCardType = 4;
    cic.m_strName = "CIC of " + CageSlotText(picIndex);
    cic.m_byHardwareId = 0x0F;
    // LoadRevisions may have run before this position existed, so the revision is looked up here
    // too.
    if (const auto found = m_revisions.find("CIC"); found != m_revisions.end()) {
        std::copy_n(found->second.begin(), 3, cic.m_revision.begin());
    }
    m_positions.push_back(std::move(position));
    return static_cast<int>(m_positions.size()) - 1;
}

uint16_t CRack::PositionPic(int position) const {
    // A number out of range makes at() throw std::out_of_range. A negative one does too, since the
    // cast turns it into a huge index.
    return m_positions.at(static_cast<size_t>(position))->m_wPic;
}

std::optional<int> CRack::PositionOfPic(uint16_t picIndex) const {
    for (size_t i = 0; i < m_positions.size(); ++i) {
        // The mask lets callers pass a full address as well as a bare index: 0x3012 becomes
        // 0x0012. The stored PIC index is compared unmasked, so it has to fit in 12 bits. If two
        // positions share a PIC, the first added is found.
        if (m_positions[i]->m_wPic == (picIndex & 0x0FFF)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<uint16_t> CRack::IndexOfName(std::string_view name) const {
    // Names are stored in upper case, so the search must convert its text the same way; that makes
    // names in scripts independent of case.
    const auto found = m_names.find(UpperCase(name));
    if (found == m_names.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Returns null for an empty slot. A CIC is not found here; Cic gives it by position number.
const CRackCard* CRack::Card(uint16_t index) const {
    const auto found = m_cards.find(index);
    return found == m_cards.end() ? nullptr : &found->second;
}

const CRackCard& CRack::Cic(int position) const {
    return m_positions.at(static_cast<size_t>(position))->m_cic;
}

// Checks that the target exists and turns a name into its slot in place. Matches and CardsOf do
// not look names up, so a selector has to pass through here before it is stored or run. On failure
// the selector is unchanged, and the reason is written if error is not null.
bool CRack::Resolve(CRackSelector* selector, std::string* error) const {
    switch (selector->m_eKind) {
        case CRackSelector::EKind::name: {
            const auto index = IndexOfName(selector->m_strName);
            if (!index) {
                if (error != nullptr) {
                    *error = "the system map has no card \"" + selector->m_strName + "\"";
                }
                return false;
            }
            selector->m_eKind = CRackSelector::EKind::slot;
            selector->m_wIndex = *index;
            return true;
        }
        case CRackSelector::EKind::slot:
            if (m_cards.count(selector->m_wIndex) == 0) {
                if (error != nullptr) {
                    *error = "the system map has no card at " + CageSlotText(selector->m_wIndex);
                }
                return false;
            }
            return true;
        case CRackSelector::EKind::positionCic:
            if (!PositionOfPic(selector->m_wIndex)) {
                if (error != nullptr) {
                    *error = "no position has its PIC at " + CageSlotText(selector->m_wIndex);
                }
                return false;
            }
            return true;
        // This passes even when no position exists yet. A command then changes nothing, while a
        // trigger still covers CICs added later, because Matches looks at the card each time.
        case CRackSelector::EKind::everyCic:
            return true;
    }
    return false;
}

bool CRack::Matches(const CRackSelector& selector, const CRackCard& card) const {
    switch (selector.m_eKind) {
        case CRackSelector::EKind::slot:
            // The type test keeps CICs out of a slot selector, since they share one index that
            // names no slot.
            return card.m_nCardType != 4 && card.m_wIndex == selector.m_wIndex;
        case CRackSelector::EKind::everyCic:
            return card.m_nCardType == 4;
        case CRackSelector::EKind::positionCic: {
            const auto position = PositionOfPic(selector.m_wIndex);
            // Comparing addresses is needed because the CICs of two positions have the same index
            // and type.
            return position && &Cic(*position) == &card;
        }
        case CRackSelector::EKind::name:
            return false;
    }
    return false;
}

// A slot gives at most one card, and the CIC selectors go through the positions in order. The
// result is empty when nothing fits, which also holds for a name that was not resolved.
std::vector<CRackCard*> CRack::CardsOf(const CRackSelector& selector) {
    std::vector<CRackCard*> cards;
    if (selector.m_eKind == CRackSelector::EKind::slot) {
        if (auto found = m_cards.find(selector.m_wIndex); found != m_cards.end()) {
            cards.push_back(&found->second);
        }
        return cards;
    }
    for (auto& position : m_positions) {
        if (Matches(selector, position->m_cic)) {
            cards.push_back(&position->m_cic);
        }
    }
    return cards;
}

// Parses and checks one script line, then puts it in the queue. True means the line was accepted,
// not that it has run: after a wait it stays queued until the time comes. A line that parses to no
// command is accepted without being queued.
bool CRack::RunLine(std::string_view line, std::string* error) {
    CRackCommand command;
    if (!ParseRackCommand(line, &command, error)) {
        return false;
    }
    if (command.m_eKind == CRackCommand::EKind::none) {
        return true;
    }
    // Card names and positions are checked when the line comes, not when it runs.
    const bool cardCommand =
        command.m_eKind != CRackCommand::EKind::inject && command.m_eKind != CRackCommand::EKind::wait;
    if (cardCommand && !Resolve(&command.m_target, error)) {
        return false;
    }
    if (command.m_eKind == CRackCommand::EKind::ring || command.m_eKind == CRackCommand::EKind::hangUp) {
        for (const CRackCard* card : CardsOf(command.m_target)) {
            if (CRackPhoneLines::LineCount(card->m_nCardType) < command.m_nValue) {
                if (error != nullptr) {
                    *error =
                        CageSlotText(card->m_wIndex) + " has no line " + std::to_string(command.m_nValue);
                }
                return false;
            }
        }
    }
    if (command.m_then) {
        // Resolve writes into the selector, so it works on a copy, which then replaces the parsed
        // command.
        auto then = std::make_shared<CRackCommand>(*command.m_then);
        if (then->m_eKind != CRackCommand::EKind::inject && !Resolve(&then->m_target, error)) {
            return false;
        }
        command.m_then = std::move(then);
    }
    // A position to inject to can stand in the line itself or in the command of its trigger, so
    // whichever applies is checked. The reference points into the command and must not be used
    // after the move below.
    const CRackCommand& inject = command.m_then ? *command.m_then : command;
    if (inject.m_eKind == CRackCommand::EKind::inject && inject.m_injectTo &&
        !PositionOfPic(*inject.m_injectTo)) {
        if (error != nullptr) {
            *error = "no position has its PIC at " + CageSlotText(*inject.m_injectTo);
        }
        return false;
    }
    m_queuedLines.push_back(std::move(command));
    RunQueuedLines();
    return true;
}

// Stops at the first line that is rejected and reports the file, the line number from 1 and the
// reason. Lines before it have already run or been queued and are not undone. After a wait in the
// script this returns true while later lines are still queued.
bool CRack::RunScriptFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in.is_open()) {
        if (error != nullptr) {
            *error = "cannot read the script " + path.string();
        }
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string reason;
        if (!RunLine(line, &reason)) {
            if (error != nullptr) {
                *error = path.string() + ":" + std::to_string(number) + ": " + reason;
            }
            return false;
        }
    }
    return true;
}

void CRack::RunQueuedLines() {
    // Lines run strictly in order, so a wait holds back what follows it, including lines given
    // later by RunLine.
    while (!m_queuedLines.empty() && m_nNow >= m_nResumeAt) {
        // The command is taken off the queue before it runs, because running it can call the
        // sender, which may come back into the rack and change the queue.
        const CRackCommand command = std::move(m_queuedLines.front());
        m_queuedLines.pop_front();
        if (command.m_eKind == CRackCommand::EKind::wait) {
            // The wait counts from the current time: at 1000 ms a wait of 500 holds the queue
            // until 1500. If the clock then jumps to 1700, a second wait of 500 ends at 2200, not
            // 2000.
            m_nResumeAt = m_nNow + command.m_nValue;
            continue;
        }
        (void)Execute(command, std::nullopt, nullptr);
    }
}

// Runs a checked command. The position is the one whose packet set off a trigger, and is empty for
// a command taken from the script queue. False means that no card fitted the target.
bool CRack::Execute(const CRackCommand& command, std::optional<int> position, std::string* error) {
    using EKind = CRackCommand::EKind;
    switch (command.m_eKind) {
        case EKind::none:
        case EKind::wait:
            return true;
        case EKind::inject: {
            // The receiver is chosen in this order: the position named in the command, the one
            // that set off the trigger, then every position. Injected packets go out with no
            // delay, whatever delay the cards have.
            if (command.m_injectTo) {
                if (const auto to = PositionOfPic(*command.m_injectTo)) {
                    SendToPosition(*to, command.m_bytes, 0);
                }
            } else if (position) {
                SendToPosition(*position, command.m_bytes, 0);
            } else {
                for (int i = 0; i < PositionCount(); ++i) {
                    SendToPosition(i, command.m_bytes, 0);
                }
            }
            return true;
        }
        case EKind::on:
        case EKind::every: {
            // Nothing happens yet: the command in m_then waits until RunTriggers sees a matching
            // packet. The command's value serves as the number of matches needed.
            CTrigger trigger;
            trigger.m_target = command.m_target;
            trigger.m_byOpcode = command.m_byOpcode;
            trigger.m_subType = command.m_subType;
            trigger.m_nCount = command.m_nValue;
            trigger.m_bEvery = command.m_eKind == EKind::every;
            trigger.m_then = command.m_then;
            m_triggers.push_back(std::move(trigger));
            return true;
        }
        default:
            break;
    }
    const auto cards = CardsOf(command.m_target);
    if (cards.empty() && error != nullptr) {
        *error = "no card to change";
    }
    for (CRackCard* card : cards) {
        switch (command.m_eKind) {
            case EKind::silent:
                card->m_bSilent = true;
                break;
            case EKind::answer:
                // Only the silence and the changed reply address are undone; a delay or a fault
                // set earlier stays.
                card->m_bSilent = false;
                card->m_replyTo.reset();
                break;
            case EKind::delay:
                card->m_nDelayMs = command.m_nValue;
                break;
            case EKind::replyTo:
                // This changes the destination written into answers, not who gets them: the packet
                // is still delivered to the position that asked.
                card->m_replyTo = static_cast<uint16_t>(command.m_nValue);
                break;
            case EKind::selfTest:
                // The self-test bytes are sent in the answer to a logon, so a change shows at the
                // card's next logon.
                card->m_bySelfTest1 = command.m_bySelfTest1;
                card->m_bySelfTest2 = command.m_bySelfTest2;
                break;
            case EKind::fault:
                card->m_bySelfTest1 = CRackCard::kFaultSelfTest1;
                break;
            case EKind::badEeprom:
                card->m_bySelfTest1 = CRackCard::kBadEepromSelfTest1;
                break;
            case EKind::configFail:
                card->m_bConfigFail = true;
                break;
            case EKind::configOk:
                card->m_bConfigFail = false;
                break;
            case EKind::hardwareId:
                card->m_byHardwareId = static_cast<uint8_t>(command.m_nValue);
                break;
            case EKind::revision:
                std::copy_n(command.m_strText.begin(), 3, card->m_revision.begin());
                break;
            case EKind::loopTest:
                card->m_bLoopTestPasses = command.m_bFlag;
                break;
            case EKind::faultBits:
                // The command's two self-test fields carry the fault bytes here. PollStatus masks
                // two bits of the second one.
                card->m_byFaultA = command.m_bySelfTest1;
                card->m_byFaultB = command.m_bySelfTest2;
                break;
            case EKind::busFail:
                // Buses count from 1 and add up: with bus 1 already failed (0x01), failing bus 3
                // sets bit 2 and gives 0x05. The value 0 clears them all.
                card->m_byFailedBuses =
                    command.m_nValue == 0
                        ? uint8_t{0}
                        : static_cast<uint8_t>(card->m_byFailedBuses | 1u << (command.m_nValue - 1));
                break;
            case EKind::printer:
                SetPrinter(*card, command.m_strText);
                break;
            case EKind::reset:
                Reset(*card);
                break;
            case EKind::eraseTime:
                card->m_bootLoader.m_nEraseMs = command.m_nValue;
                break;
            case EKind::eraseFail:
                card->m_bootLoader.m_eEraseFail =
                    command.m_strText == "main"   ? CRackBootLoader::EEraseFail::main
                    : command.m_strText == "boot" ? CRackBootLoader::EEraseFail::boot
                                                  : CRackBootLoader::EEraseFail::none;
                break;
            case EKind::nak:
                card->m_bootLoader.m_nNakRecord = command.m_nValue;
                break;
            case EKind::damResult:
                // copy_n does not check the source, so the command must carry at least as many
                // bytes as m_damPassed holds.
                std::copy_n(command.m_bytes.begin(), card->m_damPassed.size(), card->m_damPassed.begin());
                break;
            case EKind::loopResult:
                card->m_byLoopPassed = command.m_bySelfTest1;
                break;
            case EKind::lineResult:
                // Lines count from 1 here and from 0 in the array. A text other than "pass" or
                // "fail" makes the line give no result at all.
                card->m_lineResults[command.m_nValue - 1] =
                    command.m_strText == "pass"   ? CRackCard::ELineResult::pass
                    : command.m_strText == "fail" ? CRackCard::ELineResult::fail
                                                  : CRackCard::ELineResult::silent;
                break;
            case EKind::ring:
                // The line was checked when the script line came.
                m_phoneLines.Ring(*card, static_cast<uint8_t>(command.m_nValue - 1), m_nNow);
                break;
            case EKind::hangUp:
                m_phoneLines.HangUp(*card, static_cast<uint8_t>(command.m_nValue - 1));
                break;
            case EKind::t1:
                card->m_bT1Down = command.m_bFlag;
                // Going down leaves the stored counts alone. CardReceives sends successes and
                // retries as 0 while the T1 is down, and new counts come with the command that
                // brings it up.
                if (!command.m_bFlag) {
                    card->m_byT1Sent = command.m_bySelfTest1;
                    card->m_byT1Successes = command.m_bySelfTest2;
                    card->m_byT1Retries = static_cast<uint8_t>(command.m_nValue);
                }
                break;
            default:
                break;
        }
    }
    return !cards.empty();
}

// Routes one packet: to the other positions, to the sender's own CIC, to the position behind a
// PIC, or to a slot card. A position number out of range is ignored.
void CRack::FromPosition(int position, std::span<const uint8_t> packet) {
    if (position < 0 || position >= PositionCount()) {
        return;
    }
    CPosition& from = *m_positions[static_cast<size_t>(position)];
    // The packet is recorded before any check, so short and undeliverable ones are in the
    // transcript too.
    if (m_pTranscript != nullptr) {
        m_pTranscript->Packet(from.m_wPic, false, packet);
    }
    // The header fields are read below and CardReceives cuts the header off with subspan, so a
    // shorter packet must stop here.
    if (packet.size() < CardPacket::kHeaderSize) {
        Note("a packet of " + std::to_string(packet.size()) + " bytes is too short");
        return;
    }
    const uint16_t destination = CardPacket::Destination(packet);
    const uint8_t opcode = CardPacket::Opcode(packet);
    const uint8_t subType = CardPacket::SubType(packet);
    if (destination == kAddrAllPositions) {
        // The sender does not get its own broadcast back.
        for (int i = 0; i < PositionCount(); ++i) {
            if (i != position) {
                SendToPosition(i, std::vector<uint8_t>(packet.begin(), packet.end()), 0);
            }
        }
        return;
    }
    // A broadcast to the cards ends here: it sets off no trigger, changes no card and gets no
    // answer.
    if (destination == kAddrAllCards) {
        return;
    }
    if (destination == kAddrLocalCic) {
        CardReceives(from.m_cic, position, packet);
        return;
    }
    // The low 12 bits of an address are the card index. The own-position address stands for the
    // sender's PIC and is handled by that card, even for an opcode that would otherwise travel on
    // to a position.
    const uint16_t index = destination == kAddrOwnPosition ? from.m_wPic : (destination & 0x0FFF);
    if (destination != kAddrOwnPosition && IsPositionMessage(opcode, subType)) {
        // A forwarded packet does not reach the PIC card, so triggers on that PIC do not see it. A
        // position message to the sender's own PIC falls through to the card instead.
        if (const auto to = PositionOfPic(index); to && *to != position) {
            SendToPosition(*to, std::vector<uint8_t>(packet.begin(), packet.end()), 0);
            return;
        }
        // A PIC that has no position behind it drops the message and leaves a note. For another
        // type of card the packet goes on as an ordinary one.
        if (const auto* card = Card(index);
            card != nullptr && card->m_nCardType == 2 && index != from.m_wPic) {
            Note("no position runs behind the PIC at " + CageSlotText(index));
            return;
        }
    }
    auto found = m_cards.find(index);
    if (found == m_cards.end()) {
        return;  // an empty slot
    }
    CardReceives(found->second, position, packet);
}

void CRack::RunTriggers(const CRackCard& card, int position, uint8_t opcode, uint8_t subType) {
    // Triggers may add triggers: walk by index over the ones there now.
    const size_t count = m_triggers.size();
    for (size_t i = 0; i < count; ++i) {
        CTrigger& trigger = m_triggers[i];
        if (trigger.m_bDone || trigger.m_byOpcode != opcode ||
            (trigger.m_subType && *trigger.m_subType != subType) || !Matches(trigger.m_target, card)) {
            continue;
        }
        // With a count of 3, the first two matching packets only raise m_nSeen; the third runs the
        // command and finishes the trigger. A trigger made with every ignores the count and runs
        // on each match.
        ++trigger.m_nSeen;
        if (!trigger.m_bEvery && trigger.m_nSeen < trigger.m_nCount) {
            continue;
        }
        // The trigger is marked done before its command runs, so a packet that comes back through
        // the sender meanwhile cannot set it off again.
        trigger.m_bDone = !trigger.m_bEvery;
        // Running the command can add a trigger and move the vector's storage, which would leave
        // the reference dangling. The command is therefore held by its own pointer, and the
        // trigger is not touched afterwards.
        const auto then = trigger.m_then;
        (void)Execute(*then, position, nullptr);
    }
}

// Handles a packet for one card. The packet must have at least a full header. State changes are
// made even when the card is silent, since silence is checked where answers are sent: a silent
// card still logs on and stores its setup.
void CRack::CardReceives(CRackCard& card, int position, std::span<const uint8_t> packet) {
    const uint8_t opcode = CardPacket::Opcode(packet);
    const uint8_t subType = CardPacket::SubType(packet);
    const uint16_t asker = CardPacket::Source(packet);
    const auto payload = packet.subspan(CardPacket::kHeaderSize);
    // Triggers come first, so their effect already shows in the reply to this packet. A trigger
    // that silences the card on a logon suppresses the answer to that same logon.
    RunTriggers(card, position, opcode, subType);

    const uint8_t configOpcode = RackConfigOpcode(card.m_nCardType);
    if (opcode == kOpLogon && subType == 0) {
        // A logon starts the card afresh: it is off line and out of standby until later packets
        // say otherwise. The answer is six bytes long, or nine for types 9 and 10.
        card.m_bLoggedOn = true;
        card.m_bOnLine = false;
        card.m_bStandby = false;
        std::vector<uint8_t> status(card.m_revision.begin(), card.m_revision.end());
        status.push_back(card.m_byHardwareRevision);
        status.push_back(card.m_bySelfTest1);
        status.push_back(card.m_bySelfTest2);
        if (card.m_nCardType == 9 || card.m_nCardType == 10) {
            status.insert(status.end(), 3, 0xFF);  // the four-line cards' own test bytes
        }
        Answer(card, position, asker, kOpLogon, 1, status);
    } else if (configOpcode != 0 && opcode == configOpcode) {
        // Type 8 cards take a setup under sub-type 5 as well as 0.
        const bool setup = subType == 0 || (subType == 5 && card.m_nCardType == 8);
        if (subType == 1) {
            // Reads back the bytes of the last accepted setup.
            Answer(card, position, asker, configOpcode, 2, card.m_config);
        } else if (setup && card.m_bConfigFail) {
            // A refused setup is answered 4 and leaves the earlier configuration in place.
            Answer(card, position, asker, configOpcode, 4, {});
        } else if (setup) {
            card.m_config.assign(payload.begin(), payload.end());
            Answer(card, position, asker, configOpcode, 1, {});
        }
    } else if (opcode == kOpAudioSlots) {
        if (subType == 2) {
            Answer(card, position, asker, kOpAudioSlots, 3, {});
        } else if (subType == 0 && payload.size() >= 3) {
            std::copy_n(payload.begin(), 3, card.m_audioSlots.begin());
            // The slots are always stored, but the answer is sent only if a fourth byte of 1 asks
            // for it: 5, 6, 7, 1 stores 5, 6, 7 and sends them back, while 5, 6, 7 alone is stored
            // without a reply.
            if (payload.size() >= 4 && payload[3] == 1) {
                Answer(card, position, asker, kOpAudioSlots, 1, payload.first(3));
            }
        } else if (subType == 4 && payload.size() >= 4) {
            std::copy_n(payload.begin(), 4, card.m_audioSlots.begin());
        }
    } else if (opcode == kOpAdcSettings && subType == 0) {
        const uint8_t result = card.m_bLoopTestPasses ? 1 : 0;
        Answer(card, position, asker, kOpAdcSettings, 1, std::span(&result, 1));
    } else if (opcode == kOpCardPoll && subType == 0) {
        Answer(card, position, asker, kOpCardPoll, 1, PollStatus(card));
    } else if (opcode == kOpBid && card.m_nCardType == 2 &&
               (subType == kSubBidSystemMaster || subType == kSubBidOwnSystemMaster)) {
        // One PIC of the rack is the system master.
        for (auto& [index, other] : m_cards) {
            // The loop also clears the card that made the request, so its own flag has to be set
            // after it.
            other.m_bSystemMaster = false;
        }
        card.m_bSystemMaster = true;
    } else if (opcode == kOpPage && card.m_nCardType == 1 && payload.size() >= 2) {
        Page(card, position, asker, payload);
    } else if (opcode == kOpAudioBusTest && subType == 0 && card.m_nCardType == 1 && payload.size() >= 2) {
        // A first byte of 0 stops the test. Otherwise the bus code divided by 32 gives the bus
        // from 0: code 70 is bus 2, the one a script fails as bus 3. A failed bus gives no answer,
        // so the asker has to time out.
        if (payload[0] == 0) {
            Answer(card, position, asker, kOpAudioBusTest, kSubBusTestStopped, payload.first(2));
        } else if ((card.m_byFailedBuses & (1u << (payload[1] / 32))) == 0) {
            Answer(card, position, asker, kOpAudioBusTest, kSubBusPassed, payload.first(2));
        }
    } else if (opcode == kOpT1Test && subType == 0 && card.m_nCardType == 4) {
        // The bytes are the down flag, then the counts sent, successful and retried. While down,
        // the sent count is still reported and the last two are 0.
        const std::array<uint8_t, 4> result{static_cast<uint8_t>(card.m_bT1Down ? 1 : 0), card.m_byT1Sent,
                                            card.m_bT1Down ? uint8_t{0} : card.m_byT1Successes,
                                            card.m_bT1Down ? uint8_t{0} : card.m_byT1Retries};
        Answer(card, position, asker, kOpT1Test, 1, result);
    } else if (opcode == kOpDamAudioTest || opcode == kOpTrcLoopTest || opcode == kOpTriLoopTest ||
               opcode == kOpLineTest) {
        AudioTest(card, position, asker, opcode, subType, payload);
    } else if (opcode == kOpDownload) {
        Download(card, position, asker, subType, payload);
    } else if (opcode == kOpReset) {
        Reset(card);
    } else if (opcode == kOpPrintLine && subType == 0 && card.m_nCardType == 2) {
        Print(card, position, asker, payload);
    } else if (opcode == kOpCardState && subType == 2) {
        card.m_bOnLine = true;
    } else if (opcode == kOpStandby) {
        // Any sub-type other than 1 takes the card out of standby.
        card.m_bStandby = subType == 1;
    } else if (opcode == kOpLineCommand) {
        m_phoneLines.Command(card, position, subType, payload);
    }
}

// Sends a telephone card's status to one position, or to each of them if none is given. The packet
// is addressed to the receiving position's PIC, so a reply address set by a script has no effect
// here. The card's own delay is added to that of the event.
void CRack::ReportTelephoneStatus(const CRackCard& card, std::optional<int> position, uint8_t subType,
                                  std::vector<uint8_t> payload, uint32_t delayMs) {
    if (card.m_bSilent) {
        return;
    }
    for (int i = 0; i < PositionCount(); ++i) {
        if (!position || *position == i) {
            SendToPosition(
                i, RackPacket(PositionPic(i), card.SourceAddress(), kOpTelephoneStatus, subType, payload),
                card.m_nDelayMs + delayMs);
        }
    }
}

// Answers the audio tests a card type supports; other combinations of opcode, type and sub-type
// get no reply.
void CRack::AudioTest(const CRackCard& card, int position, uint16_t asker, uint8_t opcode, uint8_t subType,
                      std::span<const uint8_t> payload) {
    const int type = card.m_nCardType;
    if (opcode == kOpDamAudioTest && subType == 0 && type == kCardTypeCicCode) {
        // The requested paths of each DAM that pass.
        std::array<uint8_t, 9> passed{};
        for (size_t i = 0; i < passed.size() && i < payload.size(); ++i) {
            // A path counts as passed if it was both requested and set to pass: 0x0F requested
            // with 0x05 passing gives 0x05. Bytes missing from the request stay 0.
            passed[i] = static_cast<uint8_t>(payload[i] & card.m_damPassed[i]);
        }
        Answer(card, position, asker, kOpDamAudioTest, 1, passed);
    } else if (subType == 0 && !payload.empty() &&
               ((opcode == kOpTrcLoopTest && (type == 1 || type == 8)) ||
                (opcode == kOpTriLoopTest && type == 3))) {
        const uint8_t passed = payload[0] & card.m_byLoopPassed;
        Answer(card, position, asker, opcode, 1, std::span(&passed, 1));
    } else if (opcode == kOpLineTest && (type == 9 || type == 10)) {
        // An automatic test started on a line (157/0: test, line, line,
        // static, start), or a QTI's loop start (157/2: line).
        const bool automaticStart =
            subType == kSubLineTestStart && payload.size() >= 5 && payload[3] == 0 && payload[4] == 1;
        const bool loopStart = subType == kSubLoopStart && type == 10 && !payload.empty();
        // 0xFF marks a packet that starts no test. The range check that follows turns it away
        // together with line numbers beyond the results.
        const uint8_t line = automaticStart ? payload[1] : (loopStart ? payload[0] : 0xFF);
        if (line >= card.m_lineResults.size() || card.m_lineResults[line] == CRackCard::ELineResult::silent) {
            return;
        }
        const uint8_t result = card.m_lineResults[line] == CRackCard::ELineResult::pass ? 1 : 0;
        // The two starts are answered in different forms: sub-type 1 repeats the test and both
        // line bytes before the result, while sub-type 3 gives just the line and the result.
        if (automaticStart) {
            const std::array<uint8_t, 4> answer{payload[0], line, payload[2], result};
            Answer(card, position, asker, kOpLineTest, 1, answer);
        } else {
            const std::array<uint8_t, 2> answer{line, result};
            Answer(card, position, asker, kOpLineTest, 3, answer);
        }
    }
}

void CRack::Download(CRackCard& card, int position, uint16_t asker, uint8_t subType,
                     std::span<const uint8_t> payload) {
    // The boot loader gets the packet before silence is checked, so a silent card still takes the
    // download and only its answers are missing.
    const auto answer = card.m_bootLoader.Receive(subType, payload);
    if (!answer) {
        return;
    }
    if (answer->subType == kSubDownloadComplete) {
        // The CICs share one index, so a CIC is named in the note by its position's PIC.
        const std::string where = card.m_nCardType == kCardTypeCicCode
                                      ? "cic@" + CageSlotText(PositionPic(position))
                                      : CageSlotText(card.m_wIndex);
        for (const uint8_t bank : card.m_bootLoader.Banks()) {
            for (const std::string& run : card.m_bootLoader.ImageRuns(bank)) {
                Note("flash " + where + " bank " + std::to_string(bank) + " " + run);
            }
        }
    }
    if (card.m_bSilent) {
        return;
    }
    // Answer is not used because it cannot add the boot loader's own delay, for example while
    // erasing, to that of the card.
    SendToPosition(
        position,
        RackPacket(card.m_replyTo.value_or(asker), card.SourceAddress(), kOpDownload, answer->subType, {}),
        card.m_nDelayMs + answer->delayMs);
}

std::vector<uint8_t> CRack::PollStatus(const CRackCard& card) {
    // Bits 7 and 4 always come from the card's real state, whatever the fault byte says. With a
    // fault byte of 0x95 on a card that is logged on but not the system master, the mask 0x6F
    // leaves 0x05 and the result is 0x85.
    uint8_t statusB =
        card.m_byFaultB & static_cast<uint8_t>(~(kPollStatusLoggedOn | kPollStatusSystemMaster));
    if (card.m_bLoggedOn) {
        statusB |= kPollStatusLoggedOn;
    }
    if (card.m_bSystemMaster) {
        statusB |= kPollStatusSystemMaster;
    }
    return {card.m_byFaultA, statusB};
}

// Clears just the state that a new logon or bid builds up again. The configuration and the
// settings made by scripts survive, and no answer is sent.
void CRack::Reset(CRackCard& card) {
    // Until its next logon request the card reports itself not logged on.
    card.m_bLoggedOn = false;
    card.m_bOnLine = false;
    card.m_bSystemMaster = false;
}

void CRack::Print(CRackCard& card, int position, uint16_t asker, std::span<const uint8_t> payload) {
    // A refused line is neither kept nor noted, and it does not change which position hears about
    // the printer later.
    if (card.m_ePrinter == CRackCard::EPrinter::offLine) {
        Answer(card, position, asker, kOpPrintLine, kSubPrinterOffLine, {});
        return;
    }
    // Payload: 1, the count of text bytes, the text (an optional printer
    // control prefix, the line, an optional form feed, a carriage return).
    std::string line;
    if (payload.size() >= 2) {
        // The count is limited to the bytes that arrived: a payload of 6 bytes claiming 10 bytes
        // of text gives 4. A payload shorter than 2 bytes is kept as an empty line.
        auto text = payload.subspan(2, std::min<size_t>(payload[1], payload.size() - 2));
        constexpr uint8_t kPrefix[] = {0x12, 0x1B, 0x2D, 0x00};
        // The size is tested first so that the comparison does not read past the end of a short
        // text.
        if (text.size() >= 4 && std::equal(text.begin(), text.begin() + 4, std::begin(kPrefix))) {
            text = text.subspan(4);
        }
        for (const uint8_t byte : text) {
            if (byte == 0x0D || byte == 0x0C) {
                break;
            }
            line.push_back(static_cast<char>(byte));
        }
    }
    if (card.m_printed.size() >= kPrintedKept) {
        card.m_printed.erase(card.m_printed.begin());
    }
    card.m_printed.push_back(line);
    // SetPrinter uses this to know which position to tell, so the last one to print is the one
    // informed.
    card.m_printedBy = position;
    Note("printer " + CageSlotText(card.m_wIndex) + ": " + line);
    // A silent printer has still taken the line, which is kept and noted, but the position gets no
    // acknowledgement.
    if (card.m_ePrinter == CRackCard::EPrinter::onLine) {
        Answer(card, position, asker, kOpPrintLine, kSubLineTaken, {});
    }
}

void CRack::SetPrinter(CRackCard& card, const std::string& state) {
    const auto before = card.m_ePrinter;
    // Any text other than "off" and "silent" means on line.
    card.m_ePrinter = state == "off"      ? CRackCard::EPrinter::offLine
                      : state == "silent" ? CRackCard::EPrinter::silent
                                          : CRackCard::EPrinter::onLine;
    // The PIC tells the position that prints on it when its printer goes off
    // line or comes back.
    if (before == card.m_ePrinter || !card.m_printedBy || card.m_bSilent) {
        return;
    }
    const uint16_t to = PositionPic(*card.m_printedBy);
    if (card.m_ePrinter == CRackCard::EPrinter::offLine) {
        SendToPosition(*card.m_printedBy,
                       RackPacket(to, card.SourceAddress(), kOpPrintLine, kSubPrinterOffLine, {}), 0);
    } else if (before == CRackCard::EPrinter::offLine) {
        SendToPosition(*card.m_printedBy,
                       RackPacket(to, card.SourceAddress(), kOpPrintLine, kSubPrinterOnLine, {}), 0);
    }
}

// Reports the channel busy at once and sends a second report when the page has played. With a card
// delay of 50 ms, a page at 1000 ms gives reports at 1050 and 1350. The caller must pass at least
// two payload bytes.
void CRack::Page(const CRackCard& card, int position, uint16_t asker, std::span<const uint8_t> payload) {
    if (card.m_bSilent) {
        return;
    }
    // The busy source is the asker with its high byte first, so 0x1234 becomes 0x12, 0x34. It
    // stays the asker even when the reply address has been changed.
    const auto busy = [asker](uint8_t type) {
        return std::array<uint8_t, 4>{type, static_cast<uint8_t>(asker >> 8),
                                      static_cast<uint8_t>(asker & 0xFF), 0};
    };
    // When each page came, so that a test can time the pages of a stack.
    Note("page " + CageSlotText(card.m_wIndex) + " at " + std::to_string(m_nNow) + " ms");
    Answer(card, position, asker, kOpChannelBusy, 1, busy(kBusyTransmit));
    // When another page follows, the second report keeps sub-type 1 and changes its type to the
    // talk delay. Otherwise sub-type 0 ends the busy state.
    const bool followed = payload[payload.size() - 2] == kStackedTalkDelay;
    const uint16_t destination = card.m_replyTo.value_or(asker);
    SendToPosition(position,
                   RackPacket(destination, card.SourceAddress(), kOpChannelBusy, followed ? 1 : 0,
                              busy(followed ? kBusyTalkDelay : kBusyTransmit)),
                   card.m_nDelayMs + kPagePlayMs);
}

// The position decides where the answer is delivered, while the asker, or the reply address that
// replaces it, is only written into the header.
void CRack::Answer(const CRackCard& card, int position, uint16_t asker, uint8_t opcode, uint8_t subType,
                   std::span<const uint8_t> payload) {
    if (card.m_bSilent) {
        return;
    }
    const uint16_t destination = card.m_replyTo.value_or(asker);
    SendToPosition(position, RackPacket(destination, card.SourceAddress(), opcode, subType, payload),
                   card.m_nDelayMs);
}

void CRack::SendToPosition(int position, std::vector<uint8_t> packet, uint32_t delayMs) {
    // Without a delay the sender is called before this returns, so it can re-enter the rack in the
    // middle of the caller's work. Such a packet also overtakes those still waiting in m_delayed.
    if (delayMs == 0) {
        Deliver(position, packet);
        return;
    }
    // The running order number keeps packets due at the same millisecond in the order they were
    // sent.
    m_delayed.push_back({m_nNow + delayMs, m_nOrder++, position, std::move(packet)});
}

void CRack::Deliver(int position, std::span<const uint8_t> packet) {
    // Recording comes before sending, so the transcript shows this packet ahead of any that the
    // sender causes, and it is written even without a sender.
    if (m_pTranscript != nullptr) {
        m_pTranscript->Packet(PositionPic(position), true, packet);
    }
    if (m_sender) {
        m_sender(position, packet);
    }
}

void CRack::SetTime(uint64_t nowMs) {
    // The clock never runs backwards; an earlier time leaves it where it is but still runs what is
    // due. It is moved before the deliveries, so after a jump to 500 ms, a packet due at 100 that
    // leads to an answer with a 50 ms delay makes that answer due at 550, not 150.
    m_nNow = std::max(m_nNow, nowMs);
    for (;;) {
        // The earliest packet is searched for anew in each round, because a delivery can add
        // packets to the list or remove them through the sender.
        auto due = std::min_element(m_delayed.begin(), m_delayed.end(), [](const auto& a, const auto& b) {
            return a.m_nDue != b.m_nDue ? a.m_nDue < b.m_nDue : a.m_nOrder < b.m_nOrder;
        });
        if (due == m_delayed.end() || due->m_nDue > m_nNow) {
            break;
        }
        // The packet is moved out and erased before delivery, since a change to m_delayed by the
        // sender would invalidate the iterator.
        CDelayed delayed = std::move(*due);
        m_delayed.erase(due);
        Deliver(delayed.m_nPosition, delayed.m_packet);
    }
    // Telephone events come after the packets, and script lines last, so a line whose wait ends
    // now sees the effects of both.
    m_phoneLines.SetTime(m_nNow);
    RunQueuedLines();
}

// Gives the earliest time at which SetTime has something to do, or nothing when the rack is idle.
// Moving the clock to these times one by one keeps delays and waits exact, whereas a larger step
// makes follow-up times count from the later moment.
std::optional<uint64_t> CRack::NextDue() const {
    std::optional<uint64_t> next;
    for (const auto& delayed : m_delayed) {
        next = std::min(next.value_or(delayed.m_nDue), delayed.m_nDue);
    }
    if (!m_queuedLines.empty()) {
        // Lines left in the queue are held by a wait, so its end is when they are due.
        next = std::min(next.value_or(m_nResumeAt), m_nResumeAt);
    }
    if (const auto ring = m_phoneLines.NextDue()) {
        next = std::min(next.value_or(*ring), *ring);
    }
    return next;
}

void CRack::Note(const std::string& text) {
    if (m_pTranscript != nullptr) {
        m_pTranscript->Note(text);
    }
}
