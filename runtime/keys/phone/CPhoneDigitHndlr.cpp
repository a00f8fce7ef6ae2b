/*
 * CanPress refuses a press when the key has no digit or the one-line rule fails, and OnKey then
 * passes the digit to the dialer. Both read the digit from the key's function data through
 * DigitText.
 */
#include "runtime/keys/phone/CPhoneDigitHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneDigitHndlr, CKeyPressHndlr, 0)

namespace {
// The pointer leads into the function data and lasts no longer than it; null means the data is of
// another type.
const std::string* DigitText(const CData* data) {
    const auto* digit = dynamic_cast<const CPhoneDigit*>(data);
    return digit != nullptr ? &digit->m_strDigit : nullptr;
}
}  // namespace

int CPhoneDigitHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    const std::string* digit = DigitText(m_pFunctionData);
    // The digit is checked before the line, so a key without one reports that first.
    int refusal = digit == nullptr || digit->empty() ? OperatorMessageId::NoDigit : 0;
    if (refusal == 0) {
        refusal = PhoneKeys::CheckOneLineRule(Runtime().Part<CPhoneLineManager>(),
                                              OperatorMessageId::MustBeOnLineToDial);
    }
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CPhoneDigitHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const std::string* digit = DigitText(m_pFunctionData);
    // front() needs a non-empty string, hence the second check. Only the first character is
    // dialled: "12" dials 1.
    if (event == 1 && digit != nullptr && !digit->empty()) {
        Runtime().Part<CPhoneLineManager>().Dialer().DialDigit(digit->front());
    }
    return 1;
}
