/*
 * Shows ALI records in the key's text view and sends the shown text to the network server for
 * print or fax. Records arrive through OnNotify, either from a telephone line or as the answer to
 * a typed request, and both routes also set the members for line name, number and event time.
 * SendAliToServer later combines those members with the text the view holds at that moment.
 */
#include "runtime/keys/e911/CE911AliDisplayHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CE911AliDisplayPrint.h"
#include "model/functions/CE911AliSendFax.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/AliPrintRequest.h"
#include "runtime/keys/e911/CAliTextView.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "runtime/keys/e911/E911KeyGroups.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"
#include "runtime/keys/phone/PhoneKeyRules.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"

IMPLEMENT_SERIAL_CLASS(CE911AliDisplayHndlr, CKeyPressHndlr, 0)

namespace {

constexpr size_t kDemoRecordLength = 382;
constexpr size_t kRequestNumberSize = 36;

}  // namespace

std::string CE911AliDisplayHndlr::DemoAliRecord() {
    // The fixed-width fields of a real record after its first line: house
    // number, street, community, state, subscriber, location, and the
    // police, fire and ambulance services of the caller's place.
    static constexpr std::array<std::pair<size_t, const char*>, 10> kFields = {{
        {0, "    (406)555-1212 14:25 04/12\r"},
        {30, "1234"},
        {38, "MAIN ST"},
        {70, "HELENA"},
        {89, "MT"},
        {134, "SMITH JOHN"},
        {166, "APT 2"},
        {286, "HELENA POLICE"},
        {318, "HELENA FIRE"},
        {350, "ST PETERS AMB"},
    }};
    std::string record(kDemoRecordLength, ' ');
    // Each text overwrites as many spaces as it has characters, so the length stays 382. Fields
    // must not overlap: the first takes bytes 0 to 29 and the next starts at 30.
    for (const auto& [offset, text] : kFields) {
        record.replace(offset, std::char_traits<char>::length(text), text);
    }
    return record;
}

int CE911AliDisplayHndlr::GetGroup() const {
    return E911Keys::GroupOf(m_pFunctionData);
}

void CE911AliDisplayHndlr::InitHandler() {
    m_nByRequest = 0;
    m_strNumberText.clear();
    m_timeShown = CTime();
    m_dwEventTime = 0;
    m_strLineName.clear();
}

int CE911AliDisplayHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    // In Demo Mode the press itself brings up the sample record; without a text view the key state
    // still changes. The base class handles the event in either case.
    if (event == 1 && PhoneCommands::IsDemoMode()) {
        if (auto* text = dynamic_cast<CAliTextView*>(GetKeyView())) {
            text->SetAliRecord(DemoAliRecord());
        }
        SetKeyState(1, nullptr, 1);
    }
    return CKeyPressHndlr::OnKey(view, event, dc, viewResult);
}

int CE911AliDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return 0;
    }
    // These events act whatever the key's group is, and for line events the value is a line key.
    // They must be handled before the group test below, where the value is a group number: 5 means
    // line key 5 with LineOnline but group 5 with Clear.
    switch (event) {
        case PhoneEvent::LineOnline:
            if (CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value))) {
                ShowLineAli(*line);
            }
            return 1;
        // Only the key state drops; the text and the remembered call stay, so the record can still
        // be printed or faxed.
        case PhoneEvent::LineIdle:
        case PhoneEvent::LineHold:
            SetKeyState(0, nullptr, 1);
            return 1;
        case PhoneEvent::AliData:
            // Compared at full width, before the value is narrowed to a 16-bit line key.
            if (value == kRequestedAli) {
                ShowRequestedAli();
            } else if (CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value));
                       line != nullptr && PhoneKeys::IsOwnLineOnline(*line)) {
                // A record for a line that is not online here is ignored, so it cannot replace the
                // one shown.
                ShowLineAli(*line);
            }
            return 1;
        default:
            break;
    }
    if (value != GetGroup()) {
        return 0;
    }
    switch (event) {
        case PhoneEvent::Clear:
            if (auto* text = dynamic_cast<CAliTextView*>(GetKeyView())) {
                text->ClearText();
            }
            SetKeyState(0, nullptr, 1);
            return 1;
        case PhoneEvent::Print:
            OnPrintOrFax(0, source);
            return 1;
        case PhoneEvent::Fax:
            OnPrintOrFax(1, source);
            return 1;
        default:
            return 0;
    }
}

void CE911AliDisplayHndlr::ShowLineAli(CPhoneLine& line) {
    std::array<char, kAliTextSize> ali{};
    line.GetAliText(ali);
    if (auto* text = dynamic_cast<CAliTextView*>(GetKeyView())) {
        text->SetAliRecord(ali.data());
    }
    // LineOnline gets here without the own-line check, so the state is decided for this line.
    SetKeyState(PhoneKeys::IsOwnLineOnline(line) ? 1 : 0, nullptr, 1);
    m_timeShown = CTime::GetCurrentTime();
    m_nByRequest = 0;
    m_dwEventTime = static_cast<uint32_t>(line.GetCallTime().GetTime());
    m_strLineName = line.GetName();
    std::array<char, kNumberTextMax + 1> number{};
    std::array<char, kNumberTextMax + 1> second{};
    line.GetAniNumber(number, second);
    m_strNumberText = MakeNumberText(number.data(), second.data());
}

std::string CE911AliDisplayHndlr::MakeNumberText(std::string_view number, std::string_view second) {
    std::string text = FormatPhoneNumber(number);
    if (!second.empty()) {
        text += "/" + FormatPhoneNumber(second);
    }
    // Cut after joining, so an overlong text loses the end of the second number first. The min
    // keeps resize from padding a short text with zeros.
    text.resize(std::min(text.size(), kNumberTextMax));
    return text;
}

void CE911AliDisplayHndlr::ShowRequestedAli() {
    // Tested before the data is taken, so a display of another group leaves it alone.
    if (Runtime().PositionState().GetAliRequestGroup() != GetGroup()) {
        return;
    }
    std::array<char, kAliTextSize> ali{};
    std::array<char, kRequestNumberSize> number{};
    if (Runtime().PositionState().TakeAliData(ali.data(), ali.size(), number.data(), number.size()) == 0) {
        return;
    }
    m_nByRequest = 1;
    m_timeShown = CTime::GetCurrentTime();
    // No call stands behind a typed request, so a later print carries event time 0 and an empty
    // line name.
    m_dwEventTime = 0;
    m_strLineName.clear();
    m_strNumberText = number.data();
    if (auto* text = dynamic_cast<CAliTextView*>(GetKeyView())) {
        text->SetAliRecord(ali.data());
    }
    SetKeyState(0, nullptr, 1);
}

void CE911AliDisplayHndlr::OnPrintOrFax(int fax, const void* source) {
    // The cast is unchecked: the source of Print and Fax has to be a key handler or null. Null, or
    // function data of another kind, gives no prompt and an empty fax number.
    const auto* sender = static_cast<const CKeyPressHndlr*>(source);
    const CData* data = sender != nullptr ? FunctionDataOf(sender->GetRtFunction()) : nullptr;
    int prompt = 0;
    std::string faxNumber;
    if (const auto* print = dynamic_cast<const CE911AliDisplayPrint*>(data)) {
        prompt = print->m_bPromptMessage;
    } else if (const auto* sendFax = dynamic_cast<const CE911AliSendFax*>(data)) {
        prompt = sendFax->m_bPromptMessage;
        faxNumber = sendFax->m_strFaxNumber;
    }
    std::string message;
    // Cancelling the message entry drops only the message; the record is still sent.
    if (prompt != 0 && E911KeyHost().RunMessageEntry(message) != IDOK) {
        message.clear();
    }
    SendAliToServer(fax, faxNumber, message);
}

void CE911AliDisplayHndlr::SendAliToServer(int fax, std::string_view faxNumber, std::string_view message) {
    CE911KeyHost& parts = E911KeyHost();
    CNetworkManagerDlg* link = parts.GetServerLink();
    if (link == nullptr || !link->HasLoggingDisk()) {
        ShowOperatorMessage(fax != 0 ? OperatorMessageId::NoFaxServer : OperatorMessageId::NoPrintServer);
        return;
    }
    const auto* text = dynamic_cast<const CAliTextView*>(GetKeyView());
    // The view's formatted text is what goes out, not the raw record, so a key without a text view
    // has nothing to send.
    if (text == nullptr || text->GetText().empty()) {
        ShowOperatorMessage(OperatorMessageId::NoAliToSend);
        return;
    }
    SAliPrintRequest request;
    request.fax = fax != 0 ? 1 : 0;
    request.faxNumber = faxNumber;
    request.lineName = m_strLineName;
    request.numberText = m_strNumberText;
    request.eventTime = m_dwEventTime;
    request.groupName = parts.GetCurrentGroupName();
    request.positionName = Runtime().PositionState().GetPositionName();
    request.operatorName = link->GetOperatorName();
    request.aliText = text->GetText();
    // The TDD texts come from the line online at the moment of sending and stay empty without a
    // QTI line.
    if (const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
        line != nullptr && line->IsQtiLine()) {
        line->GetTddText(request.tddCharacters, request.tddMessage);
    }
    request.message = message;
    link->SendToServer(BuildAliPrintRequest(request));
}
