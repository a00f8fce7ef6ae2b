#pragma once

#include <cstdint>

struct CEditorData;
class CKelvoKey;
class QWidget;

// The "Function Parameters" sheet of a key's function type: titled with the
// type's name and " - Function Parameters", its parameter pages, then the
// Help page with the type's text. Until a type has pages of its own the
// sheet holds only the Help page. IDOK, IDCANCEL, or 32808 when the sheet
// started a macro list; a key of no type opens nothing (IDCANCEL).
int CreateFunctionPages(uint16_t type, CKelvoKey& key, CEditorData& data, QWidget* parent);
