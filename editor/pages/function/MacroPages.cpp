/*
 * Supplies the table entry for the macro design mode page: a class name, a dialog number with its
 * caption and control rows, and a function that builds the page with the caller's key and
 * services.
 */
#include "editor/pages/function/CMacroDesignModePage.h"
#include "editor/pages/function/FunctionPageTable.h"

using namespace page_rows;

namespace {

std::unique_ptr<CFunctionPage> MakeMacroDesignModePage(const CPageTable& pageTable, uint16_t type,
                                                       CKelvoKey* key, const CPageServices& services) {
    return std::make_unique<CMacroDesignModePage>(pageTable, type, key, services);
}

}  // namespace

const std::vector<CFunctionPageEntry>& MacroPages() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CMacroDesignModePage",
         {8173,
          "Macro Design Mode",
          {List(CMacroDesignModePage::kListId, ""), Button(1108, "Start List"), Button(1113, "Insert Above"),
           Button(1110, "Insert Below"), Button(1111, "Delete"), Button(1215, "Select All")}},
         MakeMacroDesignModePage},
    };
    return pages;
}
