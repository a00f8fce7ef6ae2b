/*
 * Searches linearly; the first matching row wins, null if none.
 */
#include "editor/pages/engine/CPageSpec.h"

const CPageRow* CPageSpec::Row(int id) const {
    for (const CPageRow& row : rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}
