#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "editor/pages/engine/CPageTable.h"

class CFunctionPage;
class CKelvoKey;
struct CPageServices;

// Makes a page of a table whose behaviour goes beyond its rows.
using FMakeFunctionPage = std::unique_ptr<CFunctionPage> (*)(const CPageTable& pageTable,
                                                             uint16_t functionType, CKelvoKey* key,
                                                             const CPageServices& services);

// One parameter page: its page class's name, its table, and the maker of a
// page with behaviour of its own (null: a plain table page).
struct CFunctionPageEntry {
    const char* className;
    CPageTable pageTable;
    FMakeFunctionPage make = nullptr;
};

// The maker of a page of class TPage, for the entries of the families.
template <class TPage>
std::unique_ptr<CFunctionPage> Make(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                    const CPageServices& services) {
    return std::make_unique<TPage>(pageTable, type, key, services);
}

// A page whose only control is the target list.
CFunctionPageEntry TargetOnly(const char* className, int dialogId, const char* caption, const char* label);

// The pages of each family, by the file that builds them.
const std::vector<CFunctionPageEntry>& TargetAndValuePages();
const std::vector<CFunctionPageEntry>& TonePages();
const std::vector<CFunctionPageEntry>& AniAndVoterPages();
const std::vector<CFunctionPageEntry>& PortScreenVolumePages();
const std::vector<CFunctionPageEntry>& ChannelCellPages();
const std::vector<CFunctionPageEntry>& MacroPages();
const std::vector<CFunctionPageEntry>& EncoderPages();
const std::vector<CFunctionPageEntry>& E911Pages();
const std::vector<CFunctionPageEntry>& PhonePages();
const std::vector<CFunctionPageEntry>& RadioPages();
const std::vector<CFunctionPageEntry>& SerialPages();
const std::vector<CFunctionPageEntry>& EfjPages();

// The page of a dialog id, null when no family has it.
const CFunctionPageEntry* FindFunctionPage(int dialogId);
// The dialog ids of a function type's pages, in the order they are added;
// empty for a type whose sheet has only its Help page.
std::span<const int> FunctionPageIds(int functionType);
// A page object for the entry.
std::unique_ptr<CFunctionPage> MakeFunctionPage(const CFunctionPageEntry& entry, uint16_t functionType,
                                                CKelvoKey* key, const CPageServices& services);
