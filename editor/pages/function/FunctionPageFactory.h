#pragma once

#include <cstdint>

class CKelvoKey;
class QWidget;
struct CPageServices;

// Runs the "Function Parameters" sheet of a key's function type on a copy of
// the key's function object: 1 when the type has no sheet or the sheet ended
// with OK (the key then holds the edited copy), 32808 when it ended through
// "Start List" (the caller starts recording), 2 when nothing changed
// (Cancel, or a key without a function object).
int CreateFunctionPages(uint16_t functionType, CKelvoKey& key, const CPageServices& services,
                        QWidget* parent);
