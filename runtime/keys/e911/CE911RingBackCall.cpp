/*
 * Runs a ring back in two steps across separate calls: Start seizes an idle line and remembers it
 * with the prefix, and OnLineStatus dials once that line is on line at this position. A non-null
 * m_pLine is what marks a ring back as pending, and it makes Start refuse a second one.
 */
#include "runtime/keys/e911/CE911RingBackCall.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/CE911CallRingBack.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/E911KeyGroups.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

bool CE911RingBackCall::Start(CPhoneLineManager& lines, const CE911CallRingBack& data) {
    if (IsPending()) {
        return false;
    }
    CPhoneLine* line = lines.Lines().FindIdleLine(data.m_strLineGroup);
    if (line == nullptr) {
        ShowOperatorMessage(OperatorMessageId::NoRingBackLine);
        return false;
    }
    // Line and prefix are stored before the line is answered, so a status report arriving from
    // then on finds the ring back pending.
    m_pLine = line;
    m_strPrefix = data.m_strPrefix;
    lines.Lines().AnswerLine(line);
    return true;
}

void CE911RingBackCall::OnLineStatus(CPhoneLineManager& lines, uint16_t lineKey,
                                     const std::function<std::optional<std::string>()>& number) {
    // By the key on the serving card, which a redundant pair's report names.
    if (!IsPending() || lineKey != m_pLine->GetLineAddress()) {
        return;
    }
    if (m_pLine->GetLineState() == CPhoneLineManager::kLineOnLine) {
        if (PhoneKeys::IsOwnLineOnline(*m_pLine)) {
            const std::optional<std::string> caller = number();
            if (!caller.has_value()) {
                return;
            }
            const std::string dialBack =
                CAliControllers::MakeDialBackNumber(*caller, CPhoneDialer::kDialBufferSize);
            if (dialBack.empty()) {
                ShowOperatorMessage(OperatorMessageId::NoNumberToDial);
            } else {
                lines.Dialer().DialNumber(m_strPrefix + dialBack);
            }
        } else {
            ShowOperatorMessage(OperatorMessageId::NoRingBackLine);
        }
    }
    // Also reached, with no message, when the line's state is anything but on line, so a seizure
    // that came to nothing does not block the next Start.
    Forget();
}

void CE911RingBackCall::Forget() {
    m_pLine = nullptr;
    m_strPrefix.clear();
}
