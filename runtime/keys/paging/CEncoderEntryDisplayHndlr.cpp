/*
 * Keeps a line of text made of a format prefix and the code typed after it, and turns that code
 * into an entry on the call stack. The text lives in the key's view, and m_nPrefixLength marks
 * where the code starts, so the prefix, the format pointer and that length must change together.
 * Format presses, pad digits and clear requests arrive through OnNotify; StackFromDisplay later
 * reads the first display that has a view.
 */
#include "runtime/keys/paging/CEncoderEntryDisplayHndlr.h"

#include <memory>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CEncoderFormatBase.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderEntryView.h"
#include "runtime/keys/paging/CEncoderFormatHndlr.h"

IMPLEMENT_SERIAL_CLASS(CEncoderEntryDisplayHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kLastFormatCode = 6;
constexpr size_t kPrefixCaption = 16;
// Longest prefix plus longest code: 16 caption characters, 3 for " : " and 30 of code make 49.
constexpr size_t kMaxText = 49;
constexpr const char* kDigits = "0123456789ABCD*#";

}  // namespace

CEncoderEntryView* CEncoderEntryDisplayHndlr::View() const {
    return m_view.Of(GetKeyView());
}

CEncoderEntryDisplayHndlr* CEncoderEntryDisplayHndlr::Find() {
    CHandlerListMap& registry = FunctionTypeRegistry();
    for (auto pos = registry.GetHeadPosition(kFunctionType); pos;) {
        auto* display = dynamic_cast<CEncoderEntryDisplayHndlr*>(registry.GetNext(pos));
        if (display != nullptr && display->View() != nullptr) {
            return display;
        }
    }
    return nullptr;
}

// Compares the pointer and never reads the format, so a handler may call this from its own
// destructor.
void CEncoderEntryDisplayHndlr::ForgetFormat(const CEncoderFormatHndlr* format) {
    CHandlerListMap& registry = FunctionTypeRegistry();
    for (auto pos = registry.GetHeadPosition(kFunctionType); pos;) {
        auto* display = dynamic_cast<CEncoderEntryDisplayHndlr*>(registry.GetNext(pos));
        if (display != nullptr && display->m_pFormat == format) {
            display->ClearAll();
        }
    }
}

int CEncoderEntryDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value,
                                        const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    CEncoderEntryView* view = View();
    if (source == this || view == nullptr) {
        return 0;
    }
    switch (event) {
        case EncoderEvent::Clear:
            // Backspace stops at the prefix. With "Fire Tones : " (13 characters) and the code "1"
            // the length is 14; one character goes, and as 13 are left, the call with 0 brings the
            // end of the prefix into view.
            if (value == 0) {
                const size_t length = view->GetText().size();
                if (length > m_nPrefixLength) {
                    view->DeleteLastChars(1);
                    if (length - 1 == m_nPrefixLength) {
                        view->DeleteLastChars(0);
                    }
                }
            } else if (value == 1) {
                ClearCode();
            }
            return 1;
        case EncoderEvent::SetFormat:
            // The source comes as a void pointer, so the sender must pass the address of the
            // CEncoderFormatHndlr itself; the address of one of its two base parts could differ.
            SetFormatPrefix(static_cast<int>(value),
                            static_cast<CEncoderFormatHndlr*>(const_cast<void*>(source)));
            return 1;
        case EncoderEvent::Digit:
            // Value 10 gives A, 14 gives * and 15 gives #. A digit beyond 30 typed characters is
            // dropped without a message.
            if (value >= 0 && value <= 15 && view->GetText().size() < m_nPrefixLength + kMaxCode) {
                view->AppendText(std::string(1, kDigits[value]));
            }
            return 1;
        default:
            return 0;
    }
}

void CEncoderEntryDisplayHndlr::SetFormatPrefix(int formatCode, CEncoderFormatHndlr* format) {
    CEncoderEntryView* view = View();
    if (view == nullptr) {
        return;
    }
    // Cleared before the checks, so a bad format code or a null format leaves the display empty
    // and without a format, and StackFromDisplay then stacks nothing.
    ClearAll();
    if (formatCode < 0 || formatCode > kLastFormatCode || format == nullptr) {
        return;
    }
    const std::string prefix = format->DisplayName().substr(0, kPrefixCaption) + " : ";
    view->AppendText(prefix);
    m_pFormat = format;
    m_nPrefixLength = prefix.size();
}

void CEncoderEntryDisplayHndlr::ClearCode() {
    if (CEncoderEntryView* view = View(); view != nullptr) {
        const size_t length = view->GetText().size();
        if (length > m_nPrefixLength) {
            view->DeleteLastChars(static_cast<int>(length - m_nPrefixLength));
        }
    }
}

void CEncoderEntryDisplayHndlr::ClearAll() {
    if (CEncoderEntryView* view = View(); view != nullptr) {
        view->ClearText();
    }
    m_pFormat = nullptr;
    m_nPrefixLength = 0;
}

std::string CEncoderEntryDisplayHndlr::GetCode() const {
    CEncoderEntryView* view = View();
    if (view == nullptr) {
        return {};
    }
    const std::string text = view->GetText();
    return text.size() > m_nPrefixLength ? text.substr(m_nPrefixLength, kMaxCode) : std::string();
}

int CEncoderEntryDisplayHndlr::StackFromDisplay(bool force) {
    CEncoderEntryDisplayHndlr* display = Find();
    if (display == nullptr || display->m_pFormat == nullptr) {
        return 0;
    }
    CEncoderFormatHndlr* format = display->m_pFormat;
    const CEncoderFormatBase* tones = format->PageFormat();
    if (tones == nullptr || tones->m_wFormatCode == ENCODER_FORMAT_DTMF_LIVE) {
        return 0;
    }
    const std::string text = display->View()->GetText().substr(0, kMaxText);
    if (text.size() <= display->m_nPrefixLength) {
        return 0;
    }
    std::string code = text.substr(display->m_nPrefixLength);
    if (!tones->IsValidCode(code)) {
        ShowOperatorMessage(OperatorMessageId::PageEntryInvalid);
        return 0;
    }
    auto entry = std::make_unique<CEncoderStackEntry>(format, code);
    entry->caption = format->GetStepText();
    CEncoderCallStack& stack = EncoderCallStack();
    if (stack.HasSent()) {
        stack.Clear();
        NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, CEncoderCallStack::kValueCleared,
                       display);
    }
    entry->status = CEncoderStackEntry::kStacked;
    // The raw pointer is taken before the move, since the stack owns the entry afterwards. It may
    // be used only when Push accepted, because a refused entry is deleted.
    CEncoderStackEntry* added = entry.get();
    if (stack.Push(std::move(entry), force) == 0) {
        return 0;
    }
    NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Added, CEncoderCallStack::kValueAdded, added);
    // The source is the entry and not the display, because OnNotify ignores events that the
    // display itself sent. Value 1 removes just the code, so the next one can be typed for the
    // same format.
    NotifyHandlers(kFunctionType, EncoderEvent::Clear, 1, added);
    return 1;
}
