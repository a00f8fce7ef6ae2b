/*
 * Repeated ids, such as EndGroup's 0, yield the first row.
 */
#include "editor/pages/engine/CPageTable.h"

const CPageRow* CPageTable::Row(int id) const {
    for (const CPageRow& row : rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}
