/*
 * Builds the table of serial function pages and the page class that applies the special rules of
 * the QEL port. PortRows produces the same data format and port rows for two function classes, and
 * CSerialPortPage finds those controls again by the shared numbers. On load and on each port
 * change the page enables or disables the format lists; on save it refuses the QEL port if the
 * system is not set up for it.
 */
#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/CSerialTranslationPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/AuxiliaryChoices.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialOutput.h"
#include "model/sysmap/CQelMap.h"

using namespace page_rows;

namespace {

// These numbers are used both to make the rows in PortRows and to find the controls in
// CSerialPortPage.
constexpr int kLengthId = 8007;
constexpr int kParityId = 8009;
constexpr int kStopBitsId = 8008;
constexpr int kPortId = 8006;
constexpr int kBaudRateId = 1077;
// Compared with the stored port and also with the current position in the port list, so a port's
// position in the list must equal its stored value.
constexpr int kQelPort = CSerialCADInterface::kQelPort;

// "Serial Port": the data format and port of a serial CAD interface. The
// QEL CAD interface has its format and speed set by the system, so the
// lists of those are disabled for it, and it may be chosen only when the
// system enables it on a PIC card.
class CSerialPortPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    // Sets the starting state from the stored port, as no port event need have occurred yet.
    void OnLoaded() override {
        if (const auto* cad = dynamic_cast<const CSerialCADInterface*>(Function())) {
            EnableFormat(cad->m_wComPort != kQelPort);
        }
    }
    void OnControlEvent(int id) override {
        if (id == kPortId) {
            // Reads the list and not the function, because the user's new choice may not be stored
            // yet.
            EnableFormat(combo_list::GetCurSel(ControlAs<QComboBox>(kPortId)) != kQelPort);
        }
    }
    // Looks at the port in the function, so it relies on the rows having been stored beforehand.
    // Other ports pass at once.
    bool OnSaved() override {
        const auto* cad = dynamic_cast<const CSerialCADInterface*>(Function());
        if (cad == nullptr || cad->m_wComPort != kQelPort) {
            return true;
        }
        // A missing map is treated like a system with the interface switched off, so the QEL port
        // is refused in both cases. The enabled test comes before the position test so the message
        // names the first thing to set up: enabled with an empty position gives the second
        // message.
        const CQelInfo* system = Services().map != nullptr ? &Services().map->m_qelInfo : nullptr;
        if (system == nullptr || system->m_nCadEnabled == 0) {
            return Refuse(kPortId, "The QEL CAD I/F is not programmed");
        }
        if (system->m_strCadPosition.empty()) {
            return Refuse(kPortId, "QEL CAD I/F is enabled but no PIC is assigned");
        }
        return true;
    }

private:
    void EnableFormat(bool enabled) {
        for (const int id : {kLengthId, kParityId, kStopBitsId, kBaudRateId}) {
            if (QWidget* control = Control(id)) {
                control->setEnabled(enabled);
            }
        }
    }
};

// The data format and port rows of a serial function class.
template <class T>
std::vector<CPageRow> PortRows(std::vector<CPageRow> first = {}) {
    // The caller's rows end up ahead of these, as with the "Data" row of the serial output page.
    // The two labels have different negative numbers, which keeps them apart from each other and
    // from the real controls.
    std::vector<CPageRow> rows = {
        Label(-1, "Data Format"),
        IndexCombo(kLengthId, "Length", kSerialDataLengthChoices, &T::m_wDataLength),
        IndexCombo(kParityId, "Parity", kSerialParityChoices, &T::m_wParity),
        IndexCombo(kStopBitsId, "Stop Bits", kSerialStopBitsChoices, &T::m_wStopBits),
        Label(-2, "Port Settings"),
        IndexCombo(kPortId, "COM Port", kSerialComPortChoices, &T::m_wComPort),
        IndexCombo(kBaudRateId, "Baud Rate", kSerialBaudRateChoices, &T::m_wBaudRate)};
    first.insert(first.end(), rows.begin(), rows.end());
    return first;
}

}  // namespace

const std::vector<CFunctionPageEntry>& SerialPages() {
    using C = CSerialCADInterface;
    using T = CSerialTranslationPage;
    // RX and Serial Port edit the same CSerialCADInterface through different members. Serial
    // Output has the same port rows but does not use CSerialPortPage, so the QEL disabling and the
    // check on save do not apply to it.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CSerialRxPage",
         {8170,
          "RX",
          {IntEdit(1083, "String Length", &C::m_wStringLength, 1, 99).Hint("(1 to 99)"),
           IntEdit(1084, "Time-out", &C::m_wTimeout, 0, 60).Hint("(0 to 60 seconds)"),
           Check(1087, "Echo Characters", &C::m_bEchoCharacters)}}},
        {"CSerialPortPage", {8153, "Serial Port", PortRows<C>()}, Make<CSerialPortPage>},
        {"CSerialTranslationPage",
         {8152,
          "Translation",
          {Custom(T::kListId, ERowKind::custom, ""), Custom(T::kStringId, ERowKind::textEdit, "String"),
           Custom(T::kFunctionId, ERowKind::textCombo, "").Flags(kRowSorted), Button(T::kAddId, "Add"),
           Button(T::kDeleteId, "Delete").Flags(kRowSameLine)}},
         Make<CSerialTranslationPage>},
        {"CSerialOutputPage",
         {8151, "Serial Output",
          PortRows<CSerialOutput>({Bound(ERowKind::textEdit, 1082, "Data", &CSerialOutput::m_strOutput)})}},
    };
    return pages;
}
