/*
 * Bundles pointers into the editor's data, with the hints path and one callback, for the parameter
 * pages; they work on the live values, so the data must outlive the bundle.
 */
#include "editor/shell/core/EditorPageServices.h"

#include "editor/shell/core/CEditorData.h"

CPageServices MakePageServices(CEditorData& data) {
    CPageServices services;
    services.map = &data.m_map;
    services.functionHints = &data.m_functionHints;
    services.functionHintsFile = FunctionHintsPath();
    services.workGroup = &data.m_strWorkGroup;
    services.runGroup = &data.m_strRunGroup;
    services.groups = &data.m_groups;
    services.macroSteps = &data.m_macro.m_macroSteps;
    services.activatePendingMacroKey = [&data] { data.m_macro.ActivatePendingMacroKey(); };
    services.efj = &data.m_efj;
    return services;
}
