/*
 * Loads and saves the recorder's command, COM port and maker as list indexes. m_commands, the
 * commands of the current maker, steers the page: while it is empty, LoadRow selects nothing and
 * SaveRow stores nothing, which preserves the settings of an unknown maker. Choosing another maker
 * changes the function at once and refills the commands. OnControlsMade has to fill the lists
 * before LoadRow selects in them.
 */
#include "editor/pages/function/CRecorderPage.h"

#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/functions/AuxiliaryChoices.h"
#include "model/functions/CRecorder.h"

namespace {

// A stored index past the end clears the selection: 65535 is compared as 65535, not as -1, and so
// selects nothing.
void SelectIndex(QComboBox* combo, uint16_t value) {
    combo_list::SetCurSel(combo, value < combo->count() ? value : -1);
}

}  // namespace

CRecorder* CRecorderPage::Recorder() const {
    return dynamic_cast<CRecorder*>(Function());
}

QWidget* CRecorderPage::MakeCustomControl(const CPageRow& row) {
    auto* combo = new QComboBox(this);
    const int id = row.id;
    // The activated signal comes from the user's choice only, so selections made by code do not
    // run OnControlEvent.
    connect(combo, &QComboBox::activated, this, [this, id] { OnControlEvent(id); });
    return combo;
}

void CRecorderPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    const CRecorder* recorder = Recorder();
    if (recorder == nullptr) {
        return;
    }
    FillComboFromTable(ControlAs<QComboBox>(kComPortId), kRecorderComPortChoices);
    FillComboFromTable(ControlAs<QComboBox>(kManufacturerId), kRecorderManufacturerChoices);
    FillCommands(recorder->m_wManufacturer);
}

void CRecorderPage::FillCommands(uint32_t manufacturer) {
    m_commands = RecorderCommandChoices(manufacturer);
    auto* commands = ControlAs<QComboBox>(kCommandId);
    commands->clear();
    FillComboFromTable(commands, m_commands);
}

void CRecorderPage::LoadRow(const CPageRow& row) {
    const CRecorder* recorder = Recorder();
    if (recorder == nullptr || row.kind != ERowKind::custom) {
        CFunctionPage::LoadRow(row);
        return;
    }
    // Shown only for a known maker.
    if (m_commands.empty()) {
        return;
    }
    if (row.id == kCommandId) {
        SelectIndex(ControlAs<QComboBox>(kCommandId), recorder->m_wCommand);
    } else if (row.id == kComPortId) {
        SelectIndex(ControlAs<QComboBox>(kComPortId), recorder->m_wComPort);
    } else if (row.id == kManufacturerId) {
        SelectIndex(ControlAs<QComboBox>(kManufacturerId), recorder->m_wManufacturer);
    }
}

bool CRecorderPage::SaveRow(const CPageRow& row) {
    CRecorder* recorder = Recorder();
    if (recorder == nullptr || row.kind != ERowKind::custom) {
        return CFunctionPage::SaveRow(row);
    }
    if (m_commands.empty()) {
        return true;
    }
    // A list without a selection stores 65535, as a code of no name.
    const auto chosen = [this](int id) {
        return static_cast<uint16_t>(combo_list::GetCurSel(ControlAs<QComboBox>(id)));
    };
    if (row.id == kCommandId) {
        recorder->m_wCommand = chosen(kCommandId);
    } else if (row.id == kComPortId) {
        recorder->m_wComPort = chosen(kComPortId);
    } else if (row.id == kManufacturerId) {
        recorder->m_wManufacturer = chosen(kManufacturerId);
    }
    return true;
}

void CRecorderPage::OnControlEvent(int id) {
    if (id == kManufacturerId && Recorder() != nullptr) {
        OnManufacturerChange();
    }
}

void CRecorderPage::OnManufacturerChange() {
    CRecorder* recorder = Recorder();
    auto* commands = ControlAs<QComboBox>(kCommandId);
    const int kept = combo_list::GetCurSel(commands);
    const int manufacturer = combo_list::GetCurSel(ControlAs<QComboBox>(kManufacturerId));
    // Choosing the same maker again must not rewrite the command.
    if (manufacturer < 0 || manufacturer == recorder->m_wManufacturer) {
        return;
    }
    // The maker is taken at once, so that a recorder of an unknown maker
    // can be given a known one.
    recorder->m_wManufacturer = static_cast<uint16_t>(manufacturer);
    // m_commands still belongs to the former maker here. If it is empty, LoadRow left the port
    // unselected, and SaveRow would store 65535 for it once the new maker's commands are in.
    if (m_commands.empty()) {
        SelectIndex(ControlAs<QComboBox>(kComPortId), recorder->m_wComPort);
    }
    FillCommands(recorder->m_wManufacturer);
    // The command's index is carried over, not its text: index 4 survives in a list of six
    // commands but becomes 0 in a list of three.
    if (kept >= 0 && kept < commands->count()) {
        combo_list::SetCurSel(commands, kept);
        recorder->m_wCommand = static_cast<uint16_t>(kept);
    } else {
        combo_list::SetCurSel(commands, 0);
        recorder->m_wCommand = 0;
    }
}
