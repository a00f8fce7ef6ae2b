#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/pages/engine/CFieldBinding.h"
#include "model/CodeNameTable.h"

// What kind of control a row of a page is, and how it exchanges its field.
enum class ERowKind : uint8_t {
    intEdit,      // an integer in an edit, checked against the row's range
    realEdit,     // a float or double in an edit, checked against the range
    textEdit,     // a text in an edit, at most the row's limit
    check,        // a check box: 0 or 1
    radioGroup,   // radio buttons id, id + 1, ...: the index of the checked one, -1 for none
    radio,        // one radio button: checked while the field holds the row's value;
                  // consecutive radio rows are one group
    indexCombo,   // a drop-down list of choices: the index of the selected one
    codedCombo,   // a drop-down list of a code/name table: the code of the selected name
    textCombo,    // a drop-down list whose selected text is stored; with kRowEditable
                  // the text typed is taken when it is an entry of the list
    targetCombo,  // the function's target (list 610), exchanged by the function page
    label,        // a text of the page, nothing stored
    button,       // a push button whose press the page handles
    list,         // a list control the page fills and reads itself
    custom,       // a control the page makes, loads and saves itself
    group,        // a frame captioned with the label around the rows that follow, up to
                  // the next group row; a group row without a caption only ends the frame
};

enum ERowFlag : uint32_t {
    kRowDtmfFilter = 0x01,      // the edit keeps only DTMF digits
    kRowMasked = 0x02,          // the edit shows stars
    kRowReadOnly = 0x04,        // shown, not changeable
    kRowHidden = 0x08,          // made (so found by id) but not shown
    kRowSorted = 0x10,          // the list sorts its entries
    kRowNoStore = 0x20,         // loaded but never written back
    kRowSameLine = 0x40,        // laid out after the previous row, on its line
    kRowEditable = 0x80,        // a text list with an edit field: a typed entry is taken
    kRowDigits = 0x100,         // the edit takes digits only
    kRowNoneKeeps = 0x200,      // an index list without a selection leaves the field as it is
    kRowLengthChecked = 0x400,  // a text edit takes any length and refuses a longer text on save
};

// One control of a page: its id (the control's object name), kind, texts
// as shown, the field it edits and how it is checked. Rows are exchanged in
// table order, and the first refused row stops the save.
struct CPageRow {
    int id = 0;
    ERowKind kind = ERowKind::label;
    const char* label = "";
    // The text beside the control, such as "(1 to 64)".
    const char* hint = "";
    CFieldBinding field;
    bool hasRange = false;
    double low = 0;
    double high = 0;
    // The most characters a text edit takes; 0 for no limit of the row.
    int textLimit = 0;
    // The value a radio row stands for.
    int64_t radioValue = 0;
    uint32_t flags = 0;
    std::span<const char* const> choices;
    std::span<const CCodeName> codes;

    CPageRow& Flags(uint32_t add) {
        flags |= add;
        return *this;
    }
    CPageRow& Hint(const char* text) {
        hint = text;
        return *this;
    }
    CPageRow& Range(double from, double to) {
        hasRange = true;
        low = from;
        high = to;
        return *this;
    }
};

// A page: its dialog id (the page's object name), caption and rows.
struct CPageTable {
    int dialogId = 0;
    const char* caption = "";
    std::vector<CPageRow> rows;

    const CPageRow* Row(int id) const;
};

// Builders of the rows, so a page table reads as its controls.
namespace page_rows {

inline CPageRow MakeRow(int id, ERowKind kind, const char* label) {
    CPageRow row;
    row.id = id;
    row.kind = kind;
    row.label = label;
    return row;
}

// What a bound row takes besides its field, by kind: the range of an edit,
// the text limit of a text edit, the choices or codes of a list, the value
// of a radio button.
struct CRowRange {
    double low;
    double high;
};
struct CRowTextLimit {
    int chars;
};
struct CRowRadioValue {
    int64_t value;
};
inline void ApplyRowExtra(CPageRow& row, CRowRange range) {
    row.Range(range.low, range.high);
}
inline void ApplyRowExtra(CPageRow& row, CRowTextLimit limit) {
    row.textLimit = limit.chars;
}
inline void ApplyRowExtra(CPageRow& row, std::span<const char* const> choices) {
    row.choices = choices;
}
inline void ApplyRowExtra(CPageRow& row, std::span<const CCodeName> codes) {
    row.codes = codes;
}
inline void ApplyRowExtra(CPageRow& row, CRowRadioValue radio) {
    row.radioValue = radio.value;
}

// A row of any kind bound to a member of T, with what its kind takes
// besides. The builders below name the kind and its extra.
template <class T, class M, class... TExtra>
CPageRow Bound(ERowKind kind, int id, const char* label, M T::*member, TExtra... extras) {
    CPageRow row = MakeRow(id, kind, label);
    row.field = CFieldBinding::Of<T, M>(member);
    (ApplyRowExtra(row, extras), ...);
    return row;
}

template <class T, class M>
CPageRow IntEdit(int id, const char* label, M T::*member, int64_t low, int64_t high) {
    return Bound(ERowKind::intEdit, id, label, member,
                 CRowRange{static_cast<double>(low), static_cast<double>(high)});
}
template <class T, class M>
CPageRow RealEdit(int id, const char* label, M T::*member, double low, double high) {
    return Bound(ERowKind::realEdit, id, label, member, CRowRange{low, high});
}
template <class T>
CPageRow TextEdit(int id, const char* label, std::string T::*member, int limit) {
    return Bound(ERowKind::textEdit, id, label, member, CRowTextLimit{limit});
}
template <class T, class M>
CPageRow Check(int id, const char* label, M T::*member) {
    return Bound(ERowKind::check, id, label, member);
}
template <class T, class M>
CPageRow RadioGroup(int firstId, const char* label, std::span<const char* const> buttons, M T::*member) {
    return Bound(ERowKind::radioGroup, firstId, label, member, buttons);
}
template <class T, class M>
CPageRow Radio(int id, const char* label, M T::*member, int64_t value) {
    return Bound(ERowKind::radio, id, label, member, CRowRadioValue{value});
}
template <class T, class M>
CPageRow IndexCombo(int id, const char* label, std::span<const char* const> choices, M T::*member) {
    return Bound(ERowKind::indexCombo, id, label, member, choices);
}
template <class T, class M>
CPageRow CodedCombo(int id, const char* label, std::span<const CCodeName> codes, M T::*member) {
    return Bound(ERowKind::codedCombo, id, label, member, codes);
}
template <class T>
CPageRow TextCombo(int id, const char* label, std::string T::*member) {
    return Bound(ERowKind::textCombo, id, label, member);
}
inline CPageRow Target(const char* label) {
    return MakeRow(610, ERowKind::targetCombo, label).Flags(kRowSorted);
}
inline CPageRow Label(int id, const char* text) {
    return MakeRow(id, ERowKind::label, text);
}
inline CPageRow Button(int id, const char* text) {
    return MakeRow(id, ERowKind::button, text);
}
inline CPageRow List(int id, const char* label) {
    return MakeRow(id, ERowKind::list, label);
}
inline CPageRow Custom(int id, ERowKind kind, const char* label) {
    return MakeRow(id, kind, label);
}
// A frame around the rows up to the next Group or EndGroup; its id (0 for
// none) names the frame.
inline CPageRow Group(const char* caption, int id = 0) {
    return MakeRow(id, ERowKind::group, caption);
}
inline CPageRow EndGroup() {
    return MakeRow(0, ERowKind::group, "");
}

}  // namespace page_rows
