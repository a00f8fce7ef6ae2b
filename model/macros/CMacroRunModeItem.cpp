/*
 * Ties the life of key handlers to the macro steps that own them: loading builds a handler per
 * step, and emptying the array frees each handler before the base class drops the steps.
 */
#include "model/macros/CMacroRunModeItem.h"

#include <algorithm>

#include "model/RuntimeServices.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CMacroRunModeItem, COpfnMacroArray, 0)

CMacroRunModeItem::~CMacroRunModeItem() {
    // The base destructor can't reach this override, so the handlers are freed here while the
    // derived part still exists.
    CMacroRunModeItem::DeleteAll();
}

void CMacroRunModeItem::DeleteAll() {
    for (auto& step : m_steps) {
        if (step != nullptr) {
            step->FreeHandler();
        }
    }
    COpfnMacroArray::DeleteAll();
}

void CMacroRunModeItem::Serialize(CArchive& ar) {
    COpfnMacroArray::Serialize(ar);
    if (ar.IsStoring() || TheMacroHandlerBuilder() == nullptr) {
        return;
    }
    // A null step is tested first, so BuildHandler runs on real steps only.
    std::erase_if(m_steps, [](const std::unique_ptr<COpfnMacro>& step) {
        return step == nullptr || !step->BuildHandler();
    });
}
