/*
 * Remembers the card index of the last position that called and lets the key talk back to it.
 * OnNotify records the caller, shows its name and may bring up the key's screen; CanPress and
 * OnKey then work from the recorded index. InitHandler forgets the caller, so the key is refused
 * until the next call arrives.
 */
#include "runtime/keys/audio/CPosLastCallHndlr.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/CPosLastCall.h"
#include "platform/Cp1252Case.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"

IMPLEMENT_SERIAL_CLASS(CPosLastCallHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

void CPosLastCallHndlr::InitHandler() {
    m_wLastCaller = kNoCaller;
}

int CPosLastCallHndlr::CanPress(int& event) {
    int code = 0;
    if (m_wLastCaller == kNoCaller) {
        code = OperatorMessageId::NoPositionCalled;
    } else if (event == 1 && IsAnyChannelTransmitting() != 0) {
        code = OperatorMessageId::IntercomWhileTransmitting;
    }
    return AllowOrRefuse(code, event);
}

int CPosLastCallHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (m_wLastCaller == kNoCaller) {
        return 1;
    }
    if (BuildIntercomTalk(*this, m_wLastCaller, event == 1 ? 1 : 0)) {
        SendCommands();
    }
    AnnounceIntercomTalk(event);
    return 1;
}

int CPosLastCallHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void*) {
    if (functionType != kFunctionType || event != 0) {
        return 0;
    }
    const auto index = static_cast<uint16_t>(value & 0xFFFF);
    const auto& positions = TheCardTable().PositionsByIndex();
    CKeyView* view = GetKeyView();
    // An index without a card, or a key without a view, leaves the earlier caller in place.
    if (!positions.contains(index) || view == nullptr) {
        return 0;
    }
    m_wLastCaller = index;
    // The name lookup takes the index as two four-bit halves: 0x23 is split into 2 and 3.
    view->SetStatusLine(1,
                        TheCardTable().CardNameAt(static_cast<uint16_t>((index >> 4) & 0x0F), index & 0x0F),
                        KeyColour::White, KeyColour::Navy);
    const auto* data = dynamic_cast<const CPosLastCall*>(m_pFunctionData);
    const std::string screen = view->GetScreenTitle();
    if (data != nullptr && data->m_nPopUpOnNewCall != 0 && !screen.empty()) {
        const std::string name = ToUpperCp1252(screen);
        CIntercomHost& host = Runtime().ServiceOrDefault<CIntercomHost>().Get();
        if (!host.IsScreenOnTop(name)) {
            host.ShowScreen(name);
        }
    }
    return 1;
}
