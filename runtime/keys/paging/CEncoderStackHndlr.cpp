/*
 * Mirrors the encoder call stack in the key's list view, one line per page, driven by
 * notifications. OnNotify appends, rewrites or deletes the line an event concerns, and RowText
 * builds the text from the entry as it stands at that moment. Lines and pages are matched by
 * position alone, so a line may go only when its page does.
 */
#include "runtime/keys/paging/CEncoderStackHndlr.h"

#include <algorithm>
#include <string_view>

#include "model/HandlerEvents.h"
#include "model/functions/CEncoderStack.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"
#include "runtime/keys/paging/CEncoderStackView.h"

IMPLEMENT_SERIAL_CLASS(CEncoderStackHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kValueLastRemoved = 3;
constexpr int kValueSelectedRemoved = 4;

// The row's columns: the caption's first 16 characters in 19 columns, the
// code's first 12 in 15, the status's first 7.
constexpr size_t kCaptionChars = 16;
constexpr size_t kCaptionWidth = 19;
constexpr size_t kCodeChars = 12;
constexpr size_t kCodeWidth = 15;
constexpr size_t kStatusChars = 7;
constexpr size_t kRowMax = kCaptionWidth + kCodeWidth + kStatusChars;

// Appends the text up to its first NUL, at most `chars` of it, and pads it
// with spaces to `width` columns. Built by hand: the row is made on every
// change of a page, on the road of the Send key's press.
void AppendColumn(std::string& row, std::string_view text, size_t chars, size_t width) {
    // Without a NUL, find gives npos and the limit is chars. A 20-character caption is cut to 16,
    // then padded with 3 spaces to 19 columns.
    text = text.substr(0, std::min(text.find('\0'), chars));
    row.append(text);
    if (text.size() < width) {
        row.append(width - text.size(), ' ');
    }
}

}  // namespace

CEncoderStackView* CEncoderStackHndlr::View() const {
    return m_view.Of(GetKeyView());
}

// Settings that are missing or of another type count as codes hidden. The title and the rows both
// ask here, so their columns agree.
bool CEncoderStackHndlr::ShowsCodes() const {
    const auto* data = dynamic_cast<const CEncoderStack*>(m_pFunctionData);
    return data != nullptr && data->m_bDisplayCapCode != 0;
}

void CEncoderStackHndlr::InitHandler() {
    if (CEncoderStackView* view = View(); view != nullptr) {
        view->SetTitle(std::string("Name/Format     ") + (ShowsCodes() ? "   Cap Code    " : "") +
                       "   Status");
    }
}

std::string CEncoderStackHndlr::RowText(const CEncoderStackEntry& entry) const {
    // Declared outside the branches because caption is only a view into it and is read further
    // down.
    std::string pageName;
    std::string_view caption = "?";
    if (entry.owner != nullptr && entry.caption.empty()) {
        pageName = entry.owner->PageName();
        caption = pageName;
    } else if (entry.owner != nullptr) {
        caption = entry.caption;
    }
    std::string row;
    row.reserve(kRowMax);
    AppendColumn(row, caption, kCaptionChars, kCaptionWidth);
    if (ShowsCodes()) {
        AppendColumn(row, entry.code, kCodeChars, kCodeWidth);
    }
    // Width 0 means no padding, as this is the last column.
    AppendColumn(row, CEncoderStackEntry::StatusText(entry.status), kStatusChars, 0);
    return row;
}

int CEncoderStackHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    CEncoderStackView* view = View();
    // Leaving here also keeps a key without a view from passing its time-out to the stack.
    if (view == nullptr) {
        return 0;
    }
    CEncoderCallStack& stack = EncoderCallStack();
    const auto* entry = static_cast<const CEncoderStackEntry*>(source);
    switch (event) {
        case EncoderEvent::Clear:
            if (value == CEncoderCallStack::kValueCleared) {
                view->ClearLines();
            } else if (value == kValueLastRemoved) {
                view->DeleteLastLine();
            } else if (value == kValueSelectedRemoved) {
                const int row = view->GetSelection();
                // The line goes only after the stack reports the page removed; a refusal leaves
                // both as they were. With nothing selected, row is -1 and the stack is not asked.
                if (row >= 0 && stack.RemoveAt(row) != 0) {
                    view->DeleteSelectedLine();
                }
            }
            return 1;
        case EncoderEvent::StackChanged:
            if (entry != nullptr) {
                view->SetLine(RowText(*entry), static_cast<int>(value));
            }
            return 1;
        case EncoderEvent::Added:
            if (value == CEncoderCallStack::kValueAdded && entry != nullptr) {
                view->SetLine(RowText(*entry), -1);
                const auto* data = dynamic_cast<const CEncoderStack*>(m_pFunctionData);
                // Settings of another type pass a time-out of 0.
                stack.ExtendTimeout(data != nullptr ? data->m_wTimeout : 0);
            }
            return 1;
        default:
            return 0;
    }
}
