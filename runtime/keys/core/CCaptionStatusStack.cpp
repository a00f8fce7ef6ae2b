#include "runtime/keys/core/CCaptionStatusStack.h"

#include <algorithm>

#include "model/NotificationIds.h"
#include "runtime/keys/core/CMainFrameCalls.h"

void CCaptionStatusStack::SetFunctionStatus(int function, int count, intptr_t value) {
    int code = 0;
    switch (function) {
        case kFunctionValidate:
            code = kCodeValidate;
            break;
        case kFunctionTalkDelay:
            code = kCodeTalkDelay;
            break;
        default:
            // Any other function names its status code in its value.
            code = static_cast<int>(value);
            break;
    }
    if (value != 0) {
        Push(code);
        UpdateStatusBar(NotifyId::IDC_TALK_DELAY, count, value);
    } else {
        Remove(code);
        UpdateStatusBar(NotifyId::IDC_TALK_DELAY_OFF, 1, 0);
    }
}

void CCaptionStatusStack::Push(int code) {
    for (int i = 0; i < m_nCount; ++i) {
        if (m_codes[static_cast<size_t>(i)] == code) {
            return;
        }
        if (m_codes[static_cast<size_t>(i)] > code) {
            if (m_nCount == kMaxCodes) {
                return;
            }
            std::copy_backward(m_codes.begin() + i, m_codes.begin() + m_nCount,
                               m_codes.begin() + m_nCount + 1);
            m_codes[static_cast<size_t>(i)] = code;
            ++m_nCount;
            return;
        }
    }
}

void CCaptionStatusStack::Remove(int code) {
    const auto end = m_codes.begin() + m_nCount;
    const auto found = std::find(m_codes.begin(), end, code);
    if (found == end) {
        return;
    }
    std::copy(found + 1, end, found);
    --m_nCount;
    m_codes[static_cast<size_t>(m_nCount)] = 0;
}

bool CCaptionStatusStack::Contains(int code) const {
    return std::find(m_codes.begin(), m_codes.begin() + m_nCount, code) != m_codes.begin() + m_nCount;
}

CCaptionStatusStack& CaptionStatusStack() {
    static CCaptionStatusStack stack;
    return stack;
}
