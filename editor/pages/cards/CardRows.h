#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/engine/CPageTable.h"

// Rows of a card page bound to a member of the card class's field table
// (D::Fields()), whose archive width says what the control may store.
namespace card_rows {

template <class D, class M>
CPageRow Row(ERowKind kind, int id, const char* label, M D::*member) {
    CPageRow row = page_rows::MakeRow(id, kind, label);
    row.field = CFieldBinding::Of<D, M>(member, D::Fields());
    return row;
}

template <class D, class M>
CPageRow Int(int id, const char* label, M D::*member, int64_t low, int64_t high) {
    return Row(ERowKind::intEdit, id, label, member)
        .Range(static_cast<double>(low), static_cast<double>(high));
}

template <class D>
CPageRow Real(int id, const char* label, float D::*member, double low, double high) {
    return Row(ERowKind::realEdit, id, label, member).Range(low, high);
}

template <class D, class M>
CPageRow Flag(int id, const char* label, M D::*member) {
    return Row(ERowKind::check, id, label, member);
}

template <class D, class M>
CPageRow Choice(int id, const char* label, std::span<const char* const> choices, M D::*member) {
    CPageRow row = Row(ERowKind::indexCombo, id, label, member);
    row.choices = choices;
    return row;
}

template <class D>
CPageRow Text(int id, const char* label, std::string D::*member, int limit = 0) {
    CPageRow row = Row(ERowKind::textEdit, id, label, member);
    row.textLimit = limit;
    return row;
}

// The card name list every card page shows, captioned as the page has it.
inline CPageRow CardName(const char* label = nullptr) {
    CPageRow row = CCardSetupPage::SharedRows(nullptr, false).front();
    if (label != nullptr) {
        row.label = label;
    }
    return row;
}

}  // namespace card_rows
