#pragma once

#include "editor/pages/engine/CPageTable.h"

// The pages of the TRC sheet, each bound to the members of CTrcInfo's field
// table: TRC (187), Functions (185), Levels (186), Miscellaneous (189),
// Advanced (193), Keying (218) and ANI (256).
namespace trc_pages {

const CPageTable& TrcTable();
const CPageTable& FunctionsTable();
const CPageTable& LevelsTable();
const CPageTable& MiscTable();
const CPageTable& AdvancedTable();
const CPageTable& KeyingTable();
const CPageTable& AniTable();

}  // namespace trc_pages
