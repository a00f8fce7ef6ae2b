#include "runtime/keys/phone/CPhoneControlHost.h"

#include "runtime/core/lines/CPhoneLine.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

void CPhoneControlHost::TakeLine(CPhoneLine& line) {
    const uint8_t state = line.GetLineState();
    if (state == CPhoneLineManager::kLineIdle || state == CPhoneLineManager::kLineOnHold) {
        ThePhoneLineManager().AnswerLine(&line);
    }
}
