/*
 * Builds the table of pages for auxiliary ports, screen changes and position volume. Simple values
 * are bound to members of the function, while Custom rows name no member and leave their value to
 * the page class. The two auxiliary pages go through their own factory functions, because their
 * constructors take a control number besides the usual arguments.
 */
#include "editor/pages/function/CAuxiliaryInputPage.h"
#include "editor/pages/function/CChangeScreenGroupPage.h"
#include "editor/pages/function/CChangeScreenPage.h"
#include "editor/pages/function/CPosVolControlPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/AuxiliaryChoices.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CChangeScreenGroup.h"
#include "model/functions/CPosVolControl.h"
#include "model/functions/SpeakerChoices.h"

using namespace page_rows;

namespace {

// The input page offers the first 12 local port choices and the output page offers the whole list,
// so the list must hold at least 12. Taking them from the front keeps a given position the same
// port on both pages.
constexpr int kInputPorts = 12;

std::unique_ptr<CFunctionPage> MakeInputPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                             const CPageServices& services) {
    // 1062 is the number of the I/O Port row in the input entry below; change one and the other
    // must follow.
    return std::make_unique<CAuxiliaryInputPage>(pageTable, type, key, services, 1062);
}

std::unique_ptr<CFunctionPage> MakeOutputPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                              const CPageServices& services) {
    // 1068 is likewise the output entry's I/O Port row. Passing the number in lets the port page
    // serve a dialog that numbers its port list differently.
    return std::make_unique<CAuxiliaryPortPage>(pageTable, type, key, services, 1068);
}

}  // namespace

const std::vector<CFunctionPageEntry>& PortScreenVolumePages() {
    using I = CAuxiliaryInput;
    using O = CAuxiliaryOutput;
    using P = CPosVolControl;
    // The interlock code accepts 0 to 65535, the full range of an unsigned 16-bit value. The
    // number ranges and their hints are separate arguments, so a changed limit needs its hint text
    // changed as well. The three volumes are percentages, each limited to 0 to 100 by its own row.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CAuxiliaryInputPage",
         {8144,
          "Auxiliary Input",
          {Target("Channel"), Custom(1156, ERowKind::check, "Audible Alarm"),
           Custom(CAuxiliaryInputPage::kScreenListId, ERowKind::textCombo, "Screen Name"),
           IndexCombo(1063, "Type", kAuxiliaryInputTypeChoices, &I::m_wInputType),
           IndexCombo(1062, "I/O Port", kAuxiliaryLocalPortChoices.first(kInputPorts), &I::m_wIoPort)}},
         MakeInputPage},
        {"CAuxiliaryOutputPage",
         {8145,
          "Auxiliary Output",
          {Target("Channel"), IndexCombo(1067, "Type", kAuxiliaryOutputTypeChoices, &O::m_wOutputType),
           IndexCombo(1068, "I/O Port", kAuxiliaryLocalPortChoices, &O::m_wIoPort),
           IntEdit(1071, "Interlock Code", &O::m_wInterlockCode, 0, 65535).Hint("(0 to 65535)")}},
         MakeOutputPage},
        {"CChangeScreenPage",
         {8105,
          "Change Screen",
          {Label(594, ""), Custom(CChangeScreenPage::kScreenListId, ERowKind::textCombo, "Screen Name "),
           Custom(1214, ERowKind::textEdit, "Password ").Flags(kRowMasked)}},
         Make<CChangeScreenPage>},
        {"CChangeScreenGroupPage",
         {8219,
          "Change Screen Group",
          {TextCombo(1213, "Screen Group", &CChangeScreenGroup::m_strScreenGroup)
               .Flags(kRowSorted | kRowEditable)}},
         Make<CChangeScreenGroupPage>},
        {"CPosVolControlPage",
         {8217,
          "Position Volume",
          {IndexCombo(1208, "Default Speaker", PositionDefaultSpeakerChoices(), &P::m_nDefaultSpeaker),
           RealEdit(1209, "Default Volume", &P::m_dDefaultVolume, 0, 100).Hint("(0-100%)"),
           RealEdit(1212, "Maximum Volume", &P::m_dMaximumVolume, 0, 100).Hint("(0-100%)"),
           RealEdit(1210, "Minimum Volume", &P::m_dMinimumVolume, 0, 100).Hint("(0-100%)"),
           TextCombo(1207, "Position  ", &P::m_strPositionName).Flags(kRowSorted)}},
         Make<CPosVolControlPage>},
    };
    return pages;
}
