#include "runtime/keys/paging/CEncoderStackHndlr.h"

#include <array>
#include <cstdio>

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

}  // namespace

CEncoderStackView* CEncoderStackHndlr::View() const {
    return dynamic_cast<CEncoderStackView*>(GetKeyView());
}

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
    // Chosen in one expression: assigning a literal over the copied caption
    // trips a false -Wrestrict of GCC 12 at -O2.
    const std::string caption = entry.owner == nullptr  ? std::string("?")
                                : entry.caption.empty() ? entry.owner->PageName()
                                                        : entry.caption;
    const char* status = CEncoderStackEntry::StatusText(entry.status);
    std::array<char, 64> row{};
    if (ShowsCodes()) {
        std::snprintf(row.data(), row.size(), "%-19.16s%-15.12s%-.7s", caption.c_str(), entry.code.c_str(),
                      status);
    } else {
        std::snprintf(row.data(), row.size(), "%-19.16s%-.7s", caption.c_str(), status);
    }
    return row.data();
}

int CEncoderStackHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    CEncoderStackView* view = View();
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
                stack.ExtendTimeout(data != nullptr ? data->m_wTimeout : 0);
            }
            return 1;
        default:
            return 0;
    }
}
