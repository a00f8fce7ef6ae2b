/*
 * Serves one notification type in two ways: values up to kSearch are commands for the key's list
 * view, matched by phone book number, and values from kOkToDial on report on a local dial and
 * count only while m_pendingDial is set. DialSelected checks a dial request, then gives the number
 * to the line dialer or starts a local dial. A running position announces the local dial and sends
 * its packet on kOkToDial; demo mode sends at once and ends by m_demoTimer. m_nDialInProgress in
 * the position state holds off a second dial meanwhile.
 */
#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CPhoneBookDial.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneBookView.h"
#include "runtime/keys/phone/CPhoneKeyHost.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneBookDisplayHndlr, CKeyPressHndlr, 0)

namespace {

// The status bar's phone pane.
constexpr intptr_t kPhoneOn = 1;
constexpr intptr_t kPhoneDial = 2;

// Gives the book number from whichever phone book function the key carries, or -1 for null data or
// another type. SendPhoneBookCommand sends nothing for a negative number.
int PhoneBookOf(const CData* data) {
    if (const auto* display = dynamic_cast<const CPhoneBookDisplay*>(data)) {
        return display->m_nPhoneBook;
    }
    if (const auto* add = dynamic_cast<const CPhoneBookAdd*>(data)) {
        return add->m_nPhoneBook;
    }
    if (const auto* remove = dynamic_cast<const CPhoneBookDelete*>(data)) {
        return remove->m_nPhoneBook;
    }
    if (const auto* edit = dynamic_cast<const CPhoneBookEdit*>(data)) {
        return edit->m_nPhoneBook;
    }
    if (const auto* search = dynamic_cast<const CPhoneBookSearch*>(data)) {
        return search->m_nPhoneBook;
    }
    if (const auto* dial = dynamic_cast<const CPhoneBookDial*>(data)) {
        return dial->m_nPhoneBook;
    }
    return -1;
}

using PhoneKeys::IsOffHook;

void SetPhonePane(intptr_t value) {
    UpdateStatusBar(NotifyId::IDC_PHONE_ON, 0, value);
}

}  // namespace

void SendPhoneBookCommand(CKeyPressHndlr& handler, int command) {
    const CKeyView* view = handler.GetKeyView();
    const int book = PhoneBookOf(view != nullptr ? view->GetFunctionData() : nullptr);
    if (book >= 0) {
        NotifyHandlers(CPhoneBookDisplayHndlr::kFunctionType, book, command, &handler);
    }
    // Runs even when no command was sent, so a key without a view or a phone book does not stay
    // down.
    handler.SetKeyState(0, nullptr, 1);
}

CPhoneBookDisplayHndlr::CPhoneBookDisplayHndlr() {
    m_demoTimer.SetCallback([this](intptr_t) { OnDemoDialEnd(); }, 0);
}

CPhoneBookDisplayHndlr::~CPhoneBookDisplayHndlr() {
    m_demoTimer.Stop();
    // A local dial that waits on this key ends with it: later dials are not
    // refused as "already dialing".
    if (m_pendingDial) {
        Runtime().PositionState().m_nDialInProgress.store(0);
    }
}

int CPhoneBookDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    const int command = static_cast<int>(value);
    // The split rests on the order of the constants: 0 to 4 act on a book, 5 to 7 report on a
    // dial. The reports are not compared with the book number, so a new command must get a value
    // on the proper side.
    if (command >= kOkToDial) {
        if (!m_pendingDial) {
            return 0;
        }
        if (command == kOkToDial) {
            DialLocally();
        } else if (command == kDialComplete || command == kOnHook) {
            EndLocalDial();
            // The pane goes back to "on" only for a completed dial with the telephone still off
            // hook; kOnHook leaves the pane as it is.
            if (command == kDialComplete && IsOffHook()) {
                SetPhonePane(kPhoneOn);
            }
            // Pairs with the kLocalDialStart message that DialSelected posts in the running state,
            // and goes out for a completed dial and for an on-hook alike.
            if (Runtime().PositionState().GetState() == PS_RUNNING) {
                Runtime().ServiceOrDefault<CPhoneKeyHost>().Get().PostDiagnosticsMessage(
                    CPhoneKeyHost::kLocalDialEnd);
            }
        }
        return 1;
    }
    if (event != PhoneBookOf(m_pFunctionData)) {
        return 0;
    }
    auto* view = dynamic_cast<CPhoneBookView*>(GetKeyView());
    switch (command) {
        case kAdd:
            // The book is written only when the view reports a real change; a false result leaves
            // the file alone.
            if (view != nullptr && view->AddEntry()) {
                view->SaveBook();
            }
            break;
        case kDelete:
            if (view != nullptr && view->DeleteSelected()) {
                view->SaveBook();
            }
            break;
        case kEdit:
            if (view != nullptr) {
                view->EditSelected();
            }
            break;
        case kSearch:
            if (view != nullptr) {
                view->SearchByName();
            }
            break;
        case kDial:
            // The source is an untyped pointer, so only null can be caught here. For kDial it is
            // the Dial key's data, not a handler as with the other commands.
            if (const auto* dial = static_cast<const CPhoneBookDial*>(source)) {
                DialSelected(*dial);
            }
            break;
        default:
            return 0;
    }
    return 1;
}

// Each refusal returns before m_nDialInProgress is set, so a refused request blocks no later dial.
// The checks run from position state to telephone, dial in progress, selection and number format,
// and the operator sees the message of the first that fails.
void CPhoneBookDisplayHndlr::DialSelected(const CPhoneBookDial& dial) {
    const int state = Runtime().PositionState().GetState();
    if (state != PS_RUNNING && state != PS_DEMO_MODE) {
        // Neither on line with the cards nor playing them: nothing to dial.
        ShowOperatorMessage(OperatorMessageId::PositionNotActive);
        return;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    // Demo mode is exempt: it may dial with the telephone on hook and no line on line.
    if (!IsOffHook() && state == PS_RUNNING && !manager.Lines().HasLinesOnline()) {
        ShowOperatorMessage(OperatorMessageId::PhoneOff);
        return;
    }
    std::atomic<int>& dialing = Runtime().PositionState().m_nDialInProgress;
    if (dialing.load() != 0) {
        ShowOperatorMessage(OperatorMessageId::AlreadyDialing);
        return;
    }
    auto* view = dynamic_cast<CPhoneBookView*>(GetKeyView());
    const std::optional<std::string> number = view != nullptr ? view->GetSelectedNumber() : std::nullopt;
    if (!number) {
        ShowOperatorMessage(OperatorMessageId::NoPhoneBookEntry);
        return;
    }
    if (!IsDialableNumber(*number)) {
        ShowOperatorMessage(OperatorMessageId::PhoneNumberFormat);
        return;
    }
    if (manager.Lines().HasLinesOnline()) {
        if (manager.Conference().IsConferenceActive() && manager.Lines().FindOwnLineOnline() == nullptr) {
            // Refused before the dial starts, so no dial is left waiting.
            ShowOperatorMessage(OperatorMessageId::TooManyPhones);
            return;
        }
        // The flag is set before the dialer starts. No LocalDial is kept on this path, so the
        // local dial reports do not end it; CPhoneCellHndlr clears the flag on its kDialEnd event.
        dialing.store(1);
        manager.Dialer().DialNumber(dial.m_strPrefix + *number);
        return;
    }
    dialing.store(1);
    m_pendingDial = LocalDial{dial.m_strPrefix, dial.m_nDigitDuration, dial.m_nDigitGap, dial.m_fLevel};
    m_strNumber = *number;
    // The packet is not sent here: m_pendingDial and m_strNumber wait until kOkToDial reaches
    // OnNotify, which calls DialLocally.
    if (state == PS_RUNNING) {
        Runtime().ServiceOrDefault<CPhoneKeyHost>().Get().PostDiagnosticsMessage(
            CPhoneKeyHost::kLocalDialStart);
        return;
    }
    DialLocally();
    m_demoTimer.Start(kDemoDialSeconds, true);
}

bool CPhoneBookDisplayHndlr::IsDialableNumber(std::string_view text) {
    constexpr std::string_view kAllowed = "0123456789 #()*,-";
    return !text.empty() && text.find_first_not_of(kAllowed) == std::string_view::npos;
}

// Drops the characters that IsDialableNumber accepts only as layout: "(020) 12-34" passes that
// check and is appended as 0201234.
void CPhoneBookDisplayHndlr::AppendDialDigits(std::vector<uint8_t>& digits, std::string_view text) {
    constexpr std::string_view kSent = "0123456789#*,";
    for (const char c : text) {
        // The limit counts what the vector already holds. DialLocally appends the prefix first, so
        // a prefix of 60 digits leaves room for 4 of the number.
        if (digits.size() >= kMaxLocalDigits) {
            return;
        }
        if (kSent.find(c) != std::string_view::npos) {
            digits.push_back(static_cast<uint8_t>(c));
        }
    }
}

void CPhoneBookDisplayHndlr::DialLocally() {
    if (!m_pendingDial || m_strNumber.empty()) {
        return;
    }
    std::vector<uint8_t> digits;
    AppendDialDigits(digits, m_pendingDial->prefix);
    AppendDialDigits(digits, m_strNumber);
    const uint16_t amplitude = LevelToAmplitude39(m_pendingDial->level);
    uint8_t* packet = NewPacketTo(kAddrLocalCic, CardOp::LocalDial, 0, kLocalDialLength);
    uint8_t* payload = packet + CardPacket::kHeaderSize;
    // Clears the whole payload first, so bytes 0 and 2 and the places after the last digit go out
    // as zero.
    std::fill_n(payload, kLocalDialLength, 0);
    // Duration and gap travel in one byte each, so values from 0 to 255 arrive unchanged.
    payload[1] = static_cast<uint8_t>(m_pendingDial->digitDuration & 0xFF);
    payload[3] = static_cast<uint8_t>(m_pendingDial->digitGap & 0xFF);
    // The amplitude goes high byte first: 0x1234 is stored as 0x12, then 0x34.
    payload[4] = static_cast<uint8_t>(amplitude >> 8);
    payload[5] = static_cast<uint8_t>(amplitude & 0xFF);
    payload[6] = static_cast<uint8_t>(digits.size());
    // The digits start at byte 7, so the full 64 end at byte 70, the last of the 71.
    // kMaxLocalDigits and kLocalDialLength must change together.
    std::copy(digits.begin(), digits.end(), payload + 7);
    SendCommands();
    SetPhonePane(kPhoneDial);
}

// Shared end of a local dial for reports and for the demo timer. Clearing the flag lets the next
// dial start, and dropping m_pendingDial makes OnNotify ignore late reports.
void CPhoneBookDisplayHndlr::EndLocalDial() {
    m_demoTimer.Stop();
    Runtime().PositionState().m_nDialInProgress.store(0);
    m_pendingDial.reset();
    m_strNumber.clear();
}

// Does in demo mode what kDialComplete does in a running position, but sets the pane without an
// off-hook test and posts no diagnostics message.
void CPhoneBookDisplayHndlr::OnDemoDialEnd() {
    EndLocalDial();
    SetPhonePane(kPhoneOn);
}
