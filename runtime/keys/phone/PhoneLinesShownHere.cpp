/*
 * Works in two passes: it collects the lines that registered Phone Cell keys name, then walks the
 * whole card table and writes the mark of each line. Because lines not found are written as false,
 * a rerun also clears marks left by keys that are gone.
 */
#include "runtime/keys/phone/PhoneLinesShownHere.h"

#include <vector>

#include "model/FunctionTypeIds.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

void MarkPhoneLinesShownHere() {
    const CCardTable& table = TheCardTable();
    std::vector<CPhoneLine*> shown;
    CHandlerListMap& registry = FunctionTypeRegistry();
    for (CHandlerListMap::POSITION pos = registry.GetHeadPosition(FunctionTypeId::PhoneCell); pos;) {
        const CKeyPressHndlr* handler = registry.GetNext(pos);
        const auto* cell =
            handler != nullptr ? dynamic_cast<const CPhoneCell*>(handler->m_pFunctionData) : nullptr;
        if (cell == nullptr) {
            continue;
        }
        // Two keys naming the same line add it twice, which does not change the result.
        if (CPhoneLine* line = table.FindLineByName(cell->m_strLineName)) {
            shown.push_back(line);
        }
    }
    for (const auto& [key, line] : table.LinesByKey()) {
        bool here = false;
        for (const CPhoneLine* named : shown) {
            // The partner test marks a backup line even when no key names it.
            if (named == line || named->IsBackupPartnerLine(*line) != 0) {
                here = true;
                break;
            }
        }
        CLineCallFields::SetPhoneCellHere(*line, here);
    }
}
