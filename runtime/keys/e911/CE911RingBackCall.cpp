#include "runtime/keys/e911/CE911RingBackCall.h"

#include "model/functions/CE911CallRingBack.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/CPhoneLine.h"
#include "runtime/core/CPositionState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/phone/CPhoneLineManager.h"

namespace {

constexpr int kMsgNoNumberToDial = 1606;
constexpr int kMsgNoLineForRingBack = 1608;

}  // namespace

bool CE911RingBackCall::Start(const CE911CallRingBack& data) {
    if (IsPending()) {
        return false;
    }
    CPhoneLineManager& manager = ThePhoneLineManager();
    CPhoneLine* line = manager.FindIdleLine(data.m_strLineGroup);
    if (line == nullptr) {
        ShowOperatorMessage(kMsgNoLineForRingBack);
        return false;
    }
    m_pLine = line;
    m_strPrefix = data.m_strPrefix;
    manager.AnswerLine(line);
    return true;
}

void CE911RingBackCall::OnLineStatus(uint16_t lineKey,
                                     const std::function<std::optional<std::string>()>& number) {
    if (!IsPending() || TheCardTable().FindLineByKey(lineKey) != m_pLine) {
        return;
    }
    if (m_pLine->GetLineState() == CPhoneLineManager::kLineOnLine) {
        if (m_pLine->GetOwnerPosition() == ThePositionState().GetOwnAddress()) {
            const std::optional<std::string> caller = number();
            if (!caller.has_value()) {
                return;
            }
            const std::string dialBack =
                CPhoneLineManager::MakeDialBackNumber(*caller, CPhoneLineManager::kCallingNumberSize);
            if (dialBack.empty()) {
                ShowOperatorMessage(kMsgNoNumberToDial);
            } else {
                ThePhoneLineManager().DialNumber(m_strPrefix + dialBack);
            }
        } else {
            ShowOperatorMessage(kMsgNoLineForRingBack);
        }
    }
    Forget();
}

void CE911RingBackCall::Forget() {
    m_pLine = nullptr;
    m_strPrefix.clear();
}
