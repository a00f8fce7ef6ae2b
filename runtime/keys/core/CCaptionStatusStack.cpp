/*
 * Keeps a sorted list of active status codes, and the lowest one decides the text in the
 * talk-delay pane. SetFunctionStatus turns a function's switch into Push or Remove, starts or ends
 * the bar's countdown where needed, then calls Refresh, which sends the text of whichever code is
 * now on top. The two countdown codes are left to the bar, which draws them with the countdown
 * text. The FCC and custom texts are only stored by their setters and appear with the next
 * Refresh.
 */
#include "runtime/keys/core/CCaptionStatusStack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/NotificationIds.h"
#include "runtime/keys/core/CMainFrameHost.h"

namespace {

// Copies at most size - 1 characters and a terminating zero.
template <size_t N>
void CopyText(std::array<char, N>& to, std::string_view text) {
    // Clearing the whole array also supplies the terminating zero, since at most N - 1 characters
    // follow; a 20-character FCC text keeps its first 15. The source must not lie in the target,
    // as it would be wiped before the copy.
    to.fill('\0');
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.data(), n, to.begin());
}

}  // namespace

void CCaptionStatusStack::SetFunctionStatus(int function, int count, intptr_t value) {
    switch (function) {
        case kFunctionCustomText:
            // Only the low 32 bits count: 0x10000 shows the custom text, 0xFFFF takes it away.
            if ((static_cast<uint32_t>(value) & 0xFFFF0000U) != 0) {
                Push(kCodeCustomText);
            } else {
                Remove(kCodeCustomText);
            }
            break;
        case kFunctionFcc:
            if (value != 0) {
                Push(kCodeFcc);
            } else {
                Remove(kCodeFcc);
            }
            break;
        case kFunctionValidate:
        case kFunctionTalkDelay: {
            const int code = function == kFunctionValidate ? kCodeValidate : kCodeTalkDelay;
            if (value != 0) {
                Push(code);
                UpdateStatusBar(NotifyId::IDC_TALK_DELAY, count, value);
            } else {
                Remove(code);
                UpdateStatusBar(NotifyId::IDC_TALK_DELAY_OFF, 1, 0);
            }
            break;
        }
        default:
            // The value names the status code; it is no handler's place, so
            // no countdown is started with it.
            if (value != 0) {
                Push(static_cast<int>(value));
            } else {
                UpdateStatusBar(NotifyId::IDC_TALK_DELAY_OFF, 1, 0);
            }
            break;
    }
    // Runs after the countdown updates above, so when Validate ends while custom text is active,
    // that text replaces the ended countdown.
    Refresh();
}

void CCaptionStatusStack::FormatTopText(char* text, const char* countdown) const {
    switch (GetTopCode()) {
        case kCodeFcc:
            std::snprintf(text, kTextSize, "FCC: %s", m_fccText.data());
            break;
        case kCodeValidate:
            if (countdown != nullptr) {
                std::snprintf(text, kTextSize, "Validate %s", countdown);
            }
            break;
        case kCodeTalkDelay:
            if (countdown != nullptr) {
                std::snprintf(text, kTextSize, "Talk Delay %s", countdown);
            }
            break;
        case kCodeCustomText:
            std::snprintf(text, kTextSize, "%s", m_customText.data());
            break;
        case kCodeLowVolume:
            std::snprintf(text, kTextSize, "%s", "Low Volume");
            break;
        default:
            text[0] = '\0';
            break;
    }
}

std::string CCaptionStatusStack::FormatTopText(const char* countdown) const {
    std::array<char, kTextSize> text{};
    FormatTopText(text.data(), countdown);
    return text.data();
}

void CCaptionStatusStack::Refresh() {
    const int top = GetTopCode();
    // Sending a text here would overwrite the running countdown. The return also means
    // FormatTopText below gets its null countdown only for codes that don't use it.
    if (top == kCodeValidate || top == kCodeTalkDelay) {
        return;
    }
    m_paneText.fill('\0');
    FormatTopText(m_paneText.data(), nullptr);
    UpdateStatusBar(NotifyId::IDC_TALK_DELAY_OFF, 0, reinterpret_cast<intptr_t>(m_paneText.data()));
}

void CCaptionStatusStack::Push(int code) {
    for (int i = 0; i < m_nCount; ++i) {
        if (m_codes[static_cast<size_t>(i)] == code) {
            return;
        }
        if (m_codes[static_cast<size_t>(i)] > code) {
            // Codes 189 to 194 fill the six places exactly, so a further code is dropped rather
            // than written past the array.
            if (m_nCount == kMaxCodes) {
                return;
            }
            // Makes room before the first larger code: pushing 190 onto 191, 194 gives 190, 191,
            // 194.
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
    // Removing 189 from 189, 192, 194 leaves 192, 194 and clears the freed third place.
    std::copy(found + 1, end, found);
    --m_nCount;
    m_codes[static_cast<size_t>(m_nCount)] = 0;
}

bool CCaptionStatusStack::Contains(int code) const {
    return std::find(m_codes.begin(), m_codes.begin() + m_nCount, code) != m_codes.begin() + m_nCount;
}

void CCaptionStatusStack::SetFccText(std::string_view text) {
    CopyText(m_fccText, text);
}

void CCaptionStatusStack::SetCustomText(std::string_view text) {
    CopyText(m_customText, text);
}

// The pane buffer is emptied in place, so a pointer the bar holds stays valid; the bar itself
// isn't updated.
void CCaptionStatusStack::Reset() {
    *this = CCaptionStatusStack();
}

CCaptionStatusStack& CaptionStatusStack() {
    static CCaptionStatusStack stack;
    return stack;
}
