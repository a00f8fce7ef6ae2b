/*
 * Keeps the card addresses of the active and the secondary ALI controller and announces the pair
 * to the QTI cards and the other positions. The pair must first be resolved from the configuration
 * or set by a caller; until then nothing is announced and requests are refused. A failure of the
 * active controller moves its role to another card, and two equal addresses mark a pair without a
 * spare, which is the state a returning card can repair. Requests for a caller's ALI data go to
 * the active controller, and link errors are logged as they change.
 */
#include "runtime/keys/lines/CAliControllers.h"

#include <algorithm>
#include <array>

#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CPicInfo.h"
#include "model/sysmap/CQelInfo.h"
#include "platform/CTime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"

namespace {

constexpr uint8_t kAliPairAnnounce = 2;
constexpr uint8_t kPhoneAliRequest = 10;
// Seven bytes up to the text plus its longest form of 16 characters: ten digits, two of position
// id, "95", the check character and the carriage return.
constexpr uint16_t kAliRequestLength = 23;
// Payload offset (from byte 7) of the request text and its count byte.
constexpr size_t kAliCountOffset = 6;
constexpr size_t kAliTextOffset = 7;
constexpr size_t kAreaCodeDigits = 3;
constexpr size_t kTenDigits = 10;
constexpr size_t kSevenDigits = 7;
constexpr size_t kPosIdChars = 2;

// Error-log codes of the ALI data links.
constexpr std::array<int, 3> kAliLinkErrorCodes = {235, 236, 237};

// Keeps the low 12 bits of the data address, so 0x1005 and 0x0005 give the same index.
uint16_t CardIndexOf(const CCardDef& card) {
    return static_cast<uint16_t>(CardDataAddress(card.m_card) & 0x0FFF);
}

// The QTI card of the configured line or card name; null for another card.
CRtQtiInfo* FindQtiCard(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    // The cast gives null both for a name that is not found and for a card of another type.
    return dynamic_cast<CRtQtiInfo*>(TheCardTable().FindCard(name));
}

CRtQtiInfo* QtiCardAt(uint16_t index) {
    return dynamic_cast<CRtQtiInfo*>(TheCardTable().GetCard(index));
}

// The card index of the card serving the QTI card's lines.
uint16_t ServingIndex(CRtQtiInfo& qti) {
    CRtQtiInfo* serving = qti.GetLineCard();
    return CardIndexOf(serving != nullptr ? *serving : qti);
}

// The view points into the card's own data, so it must be used before that card changes or goes
// away.
std::string_view OwnAliPositionId() {
    const auto* pic =
        dynamic_cast<const CPicInfo*>(TheCardTable().GetCard(ThePositionState().GetOwnAddress()));
    return pic != nullptr ? std::string_view(pic->m_podInfo.m_strE911AliPosId) : std::string_view();
}

}  // namespace

using namespace PhoneCommands;

void CAliControllers::ResolveAliControllers() {
    const CQelInfo& system = TheCardTable().m_qelInfo;
    // Cleared first, so that a missing primary leaves ALI unavailable even when a secondary is
    // configured.
    m_nAliAvailable = 0;
    m_wActiveAli = 0;
    m_wSecondaryAli = 0;
    CRtQtiInfo* primary = FindQtiCard(system.m_strAliPrimary);
    if (primary == nullptr) {
        return;
    }
    m_wActiveAli = ServingIndex(*primary);
    m_nAliAvailable = 1;
    CRtQtiInfo* secondary = FindQtiCard(system.m_strAliSecondary);
    // Without a usable secondary both addresses are the same, which says there is no spare.
    m_wSecondaryAli = secondary != nullptr ? ServingIndex(*secondary) : m_wActiveAli;
}

void CAliControllers::BroadcastAliControllers() {
    if (m_nAliAvailable == 0) {
        return;
    }
    const uint16_t own = ThePositionState().GetOwnCardIndex();
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        if (card->GetCardType() == kCardTypeQti) {
            SendAliControllersTo(index);
        }
    }
    for (const auto& [index, card] : TheCardTable().PositionsByIndex()) {
        if (index != own) {
            SendAliControllersTo(index);
        }
    }
}

// Only the SCP or temporary SCP decides, and only for the card that is active now, so a late
// report about a card already replaced changes nothing.
void CAliControllers::SwitchAliController(uint16_t failedCard) {
    if (!ThePositionState().IsScpOrTemporaryScp() || m_nAliAvailable == 0 || failedCard != m_wActiveAli) {
        return;
    }
    CRtQtiInfo* failed = QtiCardAt(failedCard);
    if (failed == nullptr) {
        return;
    }
    // First choice is another card that has taken over the failed card's lines; the secondary then
    // stays as it was.
    const uint16_t serving = ServingIndex(*failed);
    if (serving != failedCard) {
        m_wActiveAli = serving;
        BroadcastAliControllers();
        return;
    }
    CRtQtiInfo* secondary = QtiCardAt(m_wSecondaryAli);
    if (secondary == nullptr) {
        return;
    }
    const uint16_t standIn = ServingIndex(*secondary);
    CCardDef* standInCard = TheCardTable().GetCard(standIn);
    // With no real spare the secondary leads back to the failed card, and the switch stops here
    // with the pair unchanged.
    if (standIn == failedCard || standInCard == nullptr ||
        standInCard->GetCardState() != CRtCardDef::kCardReady) {
        return;
    }
    m_wActiveAli = standIn;
    // Equal addresses tell RestoreAliController that a role is open. With 5 active and 9
    // secondary, a failure of 5 gives 9 and 9; when 5, the configured primary, returns, the pair
    // is 5 and 9 again.
    m_wSecondaryAli = standIn;
    BroadcastAliControllers();
}

// Takes over a known pair and marks ALI available, without announcing it to others.
void CAliControllers::SetAliControllers(uint16_t active, uint16_t secondary) {
    m_nAliAvailable = 1;
    m_wActiveAli = active;
    m_wSecondaryAli = secondary;
}

void CAliControllers::SendAliControllersTo(uint16_t address) {
    if (m_nAliAvailable == 0) {
        return;
    }
    // Each address goes high byte first: 0x0105 is sent as 1, 5.
    SendCommand(address, CardOp::QtiConfig, kAliPairAnnounce,
                {static_cast<uint8_t>(m_wActiveAli >> 8), static_cast<uint8_t>(m_wActiveAli & 0xFF),
                 static_cast<uint8_t>(m_wSecondaryAli >> 8), static_cast<uint8_t>(m_wSecondaryAli & 0xFF)});
}

void CAliControllers::RestoreAliController(uint16_t cardIndex) {
    // Two different addresses mean both roles are filled, so a returning card must not disturb
    // them.
    if (m_nAliAvailable == 0 || m_wActiveAli != m_wSecondaryAli) {
        return;
    }
    const CQelInfo& system = TheCardTable().m_qelInfo;
    const CRtQtiInfo* primary = FindQtiCard(system.m_strAliPrimary);
    const CRtQtiInfo* secondary = FindQtiCard(system.m_strAliSecondary);
    if (primary != nullptr && CardIndexOf(*primary) == cardIndex) {
        m_wActiveAli = cardIndex;
        BroadcastAliControllers();
    } else if (secondary != nullptr && CardIndexOf(*secondary) == cardIndex) {
        m_wSecondaryAli = cardIndex;
        BroadcastAliControllers();
    }
}

void CAliControllers::UpdateAliLinkErrors(uint16_t address, int overflow, int notResponding,
                                          int carrierLost) {
    // Flags in pairs per condition: primary, then secondary.
    const size_t side = address == m_wSecondaryAli && address != m_wActiveAli ? 1 : 0;
    const std::array<int, 3> reported = {overflow, notResponding, carrierLost};
    CErrorReportHost* log = TheErrorReportHost();
    for (size_t i = 0; i < reported.size(); ++i) {
        // "Not responding" on the secondary is i = 1 and side = 1, so flag 3.
        int32_t& flag = m_aliLinkErrors.at(2 * i + side);
        const int32_t now = reported.at(i) != 0 ? 1 : 0;
        // Only a change reaches the log, so repeated equal reports do not raise the same error
        // again.
        if (now == flag) {
            continue;
        }
        // Stored even without a log; an error that began then is not raised later unless it clears
        // and comes back.
        flag = now;
        if (log == nullptr) {
            continue;
        }
        if (now != 0) {
            log->RaiseError(kAliLinkErrorCodes.at(i), 0, address, CTime::GetCurrentTime());
        } else {
            log->ClearError(kAliLinkErrorCodes.at(i), 0, address);
        }
    }
}

CCardDef* CAliControllers::GetActiveAliControllerCard() const {
    return m_nAliAvailable != 0 ? TheCardTable().GetCard(m_wActiveAli) : nullptr;
}

// True means that the request was sent, or would have been in the demonstration. The checks run
// before anything is built, and all but the one for the position id tell the operator why they
// refuse.
bool CAliControllers::RequestAliData(std::string_view number) {
    const CCardDef* controller = GetActiveAliControllerCard();
    if (controller == nullptr || controller->GetCardState() != CRtCardDef::kCardReady) {
        ShowOperatorMessage(OperatorMessageId::AliNotAvailable);
        return false;
    }
    // A number too short for the request's digits would send a request
    // for a number nobody called.
    if (number.size() < kTenDigits) {
        ShowOperatorMessage(OperatorMessageId::NoValidAni);
        return false;
    }
    std::string text;
    if (TheCardTable().m_qelInfo.m_nAliRequestMode == CQelInfo::kAliRequestSevenDigits) {
        // The seven-digit form replaces the area code with one digit: if "212" is entry 1 of the
        // NPD table, "2125550123" becomes "15550123".
        const char npd = GetNpdDigit(number);
        if (npd == 0) {
            ShowOperatorMessage(OperatorMessageId::NoNpd);
            return false;
        }
        text += npd;
        text += number.substr(kAreaCodeDigits, kSevenDigits);
    } else {
        text += number.substr(0, kTenDigits);
    }
    const std::string_view posId = OwnAliPositionId();
    // Without its two-character id the position has no ALI request to make.
    if (posId.size() < kPosIdChars) {
        return false;
    }
    text += posId.substr(0, kPosIdChars);
    text += "95";
    // Computed over the number, the position id and "95", so it must come after them and before
    // the carriage return, which it does not cover.
    text += AliCheckDigit(text);
    text += '\r';

    std::array<uint8_t, kAliRequestLength> payload{};
    payload[2] = 1;
    payload[4] = static_cast<uint8_t>(OwnAddress() & 0xFF);
    // The count includes the check character and the carriage return: 16 for a ten-digit request,
    // 14 for a seven-digit one.
    payload[kAliCountOffset] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), payload.begin() + kAliTextOffset);
    // The demonstration has no controller to ask; its record is shown as
    // though one had answered.
    if (IsDemoMode()) {
        return true;
    }
    Send(OwnCardPacket(CardIndexOf(*controller), CPhoneLineManager::kOpPhone, kPhoneAliRequest,
                       kAliRequestLength)
             .PutBytes(0, payload));
    return true;
}

// The digit is the position of the area code in the table. Not found is the value 0, distinct from
// the character '0' of the first entry; empty entries are skipped so that an empty area code
// cannot match one.
char CAliControllers::GetNpdDigit(std::string_view number) {
    const std::string_view area = number.substr(0, std::min(number.size(), kAreaCodeDigits));
    const auto& npds = TheCardTable().m_qelInfo.m_strNpd;
    for (size_t i = 0; i < npds.size(); ++i) {
        if (!npds.at(i).empty() && npds.at(i) == area) {
            return static_cast<char>('0' + i);
        }
    }
    return 0;
}

void CAliControllers::Reset() {
    m_nAliAvailable = 0;
    m_wActiveAli = 0;
    m_wSecondaryAli = 0;
    // With the flags at 0, a link error that is still reported afterwards counts as new and is
    // raised again.
    m_aliLinkErrors.fill(0);
}

// Unlike the form with two addresses, this one lets the caller mark ALI as unavailable too.
void CAliControllers::SetAliControllers(int available, uint16_t active, uint16_t secondary) {
    m_nAliAvailable = available;
    m_wActiveAli = active;
    m_wSecondaryAli = secondary;
}

std::string CAliControllers::MakeDialBackNumber(std::string_view number, size_t size) {
    // Leaves room for the leading "1" and the terminating zero: a size of 16 takes up to 13
    // characters, just enough for "(212)555-0123". Testing the size first keeps size - 1 from
    // wrapping at 0.
    if (size < 2 || number.size() + 1 >= size - 1) {
        return {};
    }
    const std::string& psap = TheCardTable().m_qelInfo.m_strPsapAreaCode;
    // With no home area code to compare, the number counts as long distance and keeps its
    // punctuation.
    if (psap.empty()) {
        return "1" + std::string(number);
    }
    const size_t start = number.starts_with('(') ? 1 : 0;
    const std::string_view area = number.substr(std::min(number.size(), start), kAreaCodeDigits);
    // For "(212)555-0123" the area is "212" and the rest, past the closing parenthesis, is
    // "555-0123". At home area code 212 the result is "555-0123", elsewhere "1212555-0123".
    size_t restAt = start + area.size();
    if (start == 1 && restAt < number.size() && number[restAt] == ')') {
        ++restAt;
    }
    // The limit keeps substr from throwing when the number ends within the area code.
    const std::string_view rest = number.substr(std::min(number.size(), restAt));
    if (area == psap) {
        return std::string(rest);
    }
    return "1" + std::string(area) + std::string(rest);
}
