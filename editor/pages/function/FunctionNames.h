#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/CData.h"
#include "model/CodeNameTable.h"
#include "model/functions/EncoderChoices.h"

class QComboBox;

// A new function object of a type with every field at its default; null
// for 0, 7, 15, 35, 41, 64, 65 and every type above 156. The caller owns it.
std::unique_ptr<CData> CreateFunction(int functionType);

// The editor's name of a function type ("(None)" for 0); empty when the
// type has none (27, 32, unassigned types).
std::string GetFunctionTypeName(int functionType);

// The names the target list shows for the special bindings, by binding
// kind; an assignable channel is the 0x1000 row's name and its number.
std::span<const CCodeName> BindingNames();

// Fills a list with every name of a table, in table order (a sorted list
// sorts them).
void FillComboFromTable(QComboBox* combo, std::span<const CCodeName> table, bool sorted = false);
void FillComboFromTable(QComboBox* combo, std::span<const char* const> texts, bool sorted = false);
void FillComboFromTable(QComboBox* combo, std::span<const EncoderChoice> choices, bool sorted = false);
