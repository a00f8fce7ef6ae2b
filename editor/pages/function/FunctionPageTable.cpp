/*
 * Links function types to their parameter pages in two steps. FunctionPageIds gives the dialog ids
 * of a type, FindFunctionPage finds the entry of an id among the page families, and
 * MakeFunctionPage then builds the page object from that entry. Type 30, for example, yields 8164
 * and 8140, both of which are entries of EncoderPages.
 */
#include "editor/pages/function/FunctionPageTable.h"

#include <algorithm>

#include "editor/pages/function/CFunctionPage.h"

namespace {

// One row of the type table; the order of the ids is the tab order and need not be ascending, as
// type 51 with 8170, 8153, 8152 shows.
struct CTypePages {
    int type;
    std::vector<int> pages;
};

// Every function type with parameter pages, and its pages in tab order.
const std::vector<CTypePages>& TypePages() {
    static const std::vector<CTypePages> table = {
        {1, {8101}},         {2, {8102}},
        {3, {8163}},         {4, {8161}},
        {5, {8165}},         {8, {8144}},
        {9, {8145}},         {10, {8103}},
        {11, {8104}},        {12, {8105}},
        {14, {8106}},        {16, {8120}},
        {17, {8123}},        {18, {8124}},
        {19, {8125}},        {21, {8108}},
        {22, {8147}},        {24, {8113}},
        {25, {8172}},        {26, {8117}},
        {27, {8160}},        {30, {8164, 8140}},
        {31, {8119}},        {33, {8173}},
        {36, {8176}},        {37, {8122}},
        {42, {8127}},        {43, {8168}},
        {44, {8128}},        {45, {8129}},
        {46, {8130}},        {47, {8131}},
        {50, {8169}},        {51, {8170, 8153, 8152}},
        {52, {8151}},        {55, {8171}},
        {59, {8134}},        {62, {1071}},
        {63, {8154}},        {67, {8157}},
        {68, {8174}},        {69, {8175}},
        {71, {8146}},        {72, {8177}},
        {74, {8178}},        {75, {8180}},
        {76, {8181}},        {77, {8183}},
        {78, {8185, 8227}},  {79, {8186}},
        {80, {8191}},        {81, {8187}},
        {82, {8188}},        {83, {8189}},
        {84, {8192}},        {86, {8193}},
        {87, {8202}},        {88, {8203}},
        {89, {8194}},        {92, {8195}},
        {94, {8196}},        {95, {8197}},
        {96, {8198}},        {97, {8199}},
        {98, {8200}},        {99, {8201}},
        {101, {8205, 8206}}, {102, {8207}},
        {103, {8209}},       {105, {8210}},
        {107, {8213}},       {112, {8215}},
        {113, {8216}},       {114, {8217}},
        {117, {8219}},       {119, {8220}},
        {120, {8221}},       {121, {8222}},
        {122, {8223}},       {124, {8224}},
        {125, {8225}},       {126, {8226}},
        {129, {8240}},       {130, {8242}},
        {131, {8239}},       {132, {8243}},
        {133, {8228}},       {134, {8229}},
        {135, {8230}},       {136, {8232}},
        {137, {8233}},       {138, {8231}},
        {139, {8234}},       {140, {8235}},
        {146, {8244}},       {147, {8236}},
        {148, {8238}},       {150, {8245}},
        {151, {8246}},       {152, {8247}},
        {153, {8248}},       {154, {8250}},
    };
    return table;
}

}  // namespace

// Leaves the maker null, so MakeFunctionPage builds a plain table page.
CFunctionPageEntry TargetOnly(const char* className, int dialogId, const char* caption, const char* label) {
    return {className, {dialogId, caption, {page_rows::Target(label)}}};
}

// Searches the families one after another and returns the first match, so a dialog id must be
// unique across all of them. The result points into the family's own table; the caller does not
// own it.
const CFunctionPageEntry* FindFunctionPage(int dialogId) {
    for (const auto* family : {&TargetAndValuePages(), &TonePages(), &AniAndVoterPages(),
                               &PortScreenVolumePages(), &ChannelCellPages(), &MacroPages(), &EncoderPages(),
                               &E911Pages(), &PhonePages(), &RadioPages(), &SerialPages(), &EfjPages()}) {
        for (const CFunctionPageEntry& entry : *family) {
            if (entry.pageTable.dialogId == dialogId) {
                return &entry;
            }
        }
    }
    return nullptr;
}

std::span<const int> FunctionPageIds(int functionType) {
    // Must stay a reference: the returned span points into this table, and a local copy would be
    // gone when the function returns.
    const auto& table = TypePages();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [functionType](const CTypePages& row) { return row.type == functionType; });
    // A type without a row gives an empty span, which callers can loop over without a check.
    return it != table.end() ? std::span<const int>(it->pages) : std::span<const int>();
}

std::unique_ptr<CFunctionPage> MakeFunctionPage(const CFunctionPageEntry& entry, uint16_t functionType,
                                                CKelvoKey* key, const CPageServices& services) {
    if (entry.make != nullptr) {
        // The page receives the entry's own table, not one looked up again, so the entry should
        // outlive the page.
        return entry.make(entry.pageTable, functionType, key, services);
    }
    return std::make_unique<CFunctionPage>(entry.pageTable, functionType, key, services);
}
