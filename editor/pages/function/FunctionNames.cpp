/*
 * Turns function types and binding kinds into objects and names, and fills combo boxes from the
 * name tables. The three fill functions differ in their table type and all add through
 * combo_list::AddString without clearing the combo first.
 */
#include "editor/pages/function/FunctionNames.h"

#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "model/FunctionFactory.h"
#include "model/FunctionTypes.h"

namespace {

// The null name ends the table for FillComboFromTable; the span from BindingNames includes that
// row, so other loops must stop there too.
const CCodeName kBindingNames[] = {
    {BIND_NONE, "  None"},
    {BIND_ABOVE, "  Above"},
    {BIND_ALL_CHANNELS, "  ALL CHANNELS"},
    {BIND_CHANNEL_CELL_CONTROL, "  CHANNEL CELL CONTROL"},
    {BIND_LOCAL_POSITION, "  LOCAL POSITION"},
    {BIND_SELECTED_CHANNEL, "  SELECTED CHANNEL"},
    {BIND_NOT_BOUND, "  Names Not Found."},
    {BIND_ASSIGNABLE, " ASSIGNABLE CH #"},
    {0, nullptr},
};

}  // namespace

// The range is checked before the cast to 16 bits; otherwise 65537 would wrap to type 1.
std::unique_ptr<CData> CreateFunction(int functionType) {
    if (functionType <= 0 || functionType > kLastFunctionTypeId ||
        FindFunctionType(static_cast<uint16_t>(functionType)) == nullptr) {
        return nullptr;
    }
    return CreateFunctionObject(static_cast<uint16_t>(functionType));
}

std::string GetFunctionTypeName(int functionType) {
    for (const FunctionNameEntry& entry : EditorFunctionNameList()) {
        if (entry.name == nullptr) {
            break;
        }
        if (entry.id == functionType) {
            return entry.name;
        }
    }
    return {};
}

std::span<const CCodeName> BindingNames() {
    return kBindingNames;
}

// A null name ends the table early; a table without one is read to the end of its span.
void FillComboFromTable(QComboBox* combo, std::span<const CCodeName> table, bool sorted) {
    for (const CCodeName& row : table) {
        if (row.name == nullptr) {
            break;
        }
        combo_list::AddString(combo, QString::fromLatin1(row.name), sorted);
    }
}

void FillComboFromTable(QComboBox* combo, std::span<const char* const> texts, bool sorted) {
    for (const char* text : texts) {
        combo_list::AddString(combo, QString::fromLatin1(text), sorted);
    }
}

void FillComboFromTable(QComboBox* combo, std::span<const EncoderChoice> choices, bool sorted) {
    for (const EncoderChoice& choice : choices) {
        combo_list::AddString(combo, QString::fromLatin1(choice.text), sorted);
    }
}
