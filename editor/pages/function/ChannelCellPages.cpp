/*
 * Describes the channel cell page as data: one table entry lists its rows in order and names the
 * factory that builds the page object. Index combos are bound here to CChannelCell members,
 * whereas the Custom rows name no member.
 */
#include "editor/pages/function/CChannelCellPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/CChannelCell.h"
#include "model/functions/ChannelChoices.h"

using namespace page_rows;

namespace {

// Stored in the table entry as a function, so the page is created only when the factory is called.
std::unique_ptr<CFunctionPage> MakeChannelCellPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                                   const CPageServices& services) {
    return std::make_unique<CChannelCellPage>(pageTable, type, key, services);
}

}  // namespace

const std::vector<CFunctionPageEntry>& ChannelCellPages() {
    using C = CChannelCell;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CChannelCellPage",
         {8106,
          "Channel Cell",
          {Target("RX Channel  "), Custom(1153, ERowKind::targetCombo, "Xmit Channel  ").Flags(kRowSorted),
           IndexCombo(8017, "Xmit Frequency ", ChannelCellFrequencyChoices(), &C::m_wTxFrequency),
           IndexCombo(8018, "Burst Type ", ChannelCellBurstTypeChoices(), &C::m_wBurstType),
           IndexCombo(8035, "Display Format", ChannelCellDisplayFormatChoices(), &C::m_wDisplayFormat),
           Label(1138, "Burst Frequency "), Label(1139, "(0 to 3000 Hz)"),
           Custom(8016, ERowKind::textEdit, "")}},
         MakeChannelCellPage},
    };
    return pages;
}
