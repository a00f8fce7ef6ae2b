/*
 * Reacts to caller ID notifications by matching the reported line to the key's own line, then
 * clearing the view or filling it with number and name. Other function types go to the base class,
 * and 0 is returned for a line or event that is not handled here.
 */
#include "runtime/keys/phone/CCallerIDDisplayHndlr.h"

#include "runtime/keys/core/CKeyView.h"

#include <array>

#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/phone/CTextDisplayView.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CCallerIDDisplayHndlr, CKeyPressHndlr, 0)

namespace {
constexpr size_t kCallerTextSize = 33;  // 32 characters and the end
}  // namespace

int CCallerIDDisplayHndlr::CanPress(int&) {
    return 1;
}

int CCallerIDDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    CPhoneLine* own = PhoneKeys::FindKeyLine(GetKeyView());
    auto* view = dynamic_cast<CTextDisplayView*>(GetKeyView());
    if (own == nullptr || view == nullptr) {
        return 0;
    }
    CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value));
    // A caller ID may arrive on the line's backup partner, which serves the
    // call while this line's card stands by.
    const bool mine = line != nullptr && (line == own || own->IsBackupPartnerLine(*line) != 0);
    // A value that finds no matching line is still accepted when it equals the own line's address.
    if (!mine && value != own->GetLineAddress()) {
        return 0;
    }
    if (event == 0) {
        view->Clear();
        return 1;
    }
    if (event != 1) {
        return 0;
    }
    // The line found supplies the texts, so a call on the backup partner shows the partner's
    // caller; the own line serves only when the lookup gave null.
    const CPhoneLine& from = line != nullptr ? *line : *own;
    std::array<char, kCallerTextSize> number{};
    std::array<char, kCallerTextSize> name{};
    from.GetCallerNumber(number);
    from.GetCallerName(name);
    view->SetTexts(number.data(), name.data());
    return 1;
}
