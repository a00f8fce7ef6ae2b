/*
 * Shows a snapshot of this position's identity, control role and start-up state. The constructor
 * reads the state once into m_state, creates the controls, and fills in address, name and role
 * only if the position is running; otherwise the name reads "Unknown". m_values holds what the
 * three boxes must show, and the click handler of a box restores it from there. Nothing here
 * refreshes the fields while the dialog is open, so a later state is seen only by opening it
 * again.
 */
#include "runtime/ui/dialogs/CPositionInfoDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/ui/dialogs/CVersionInfoDlg.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kPositionInfoCaption = "Position Information";

// Indexed by the state number, so the order must follow the numbering of the states: 0 gives the
// first text and 10 gives "Running".
constexpr const char* kStateTexts[] = {"Starting Local Initialization",
                                       "CIC Logon",
                                       "PIC Logon",
                                       "PIC Not Responding",
                                       "SCP/TSCP Arbitration",
                                       "Waiting For Initialization",
                                       "Initializing QEL",
                                       "Completing Local Initialization",
                                       "System Start Up",
                                       "Demo Mode",
                                       "Running"};

}  // namespace

const char* CPositionInfoDlg::StateText(int state) {
    // Both ends of the range are checked, so -1 or 11 gives an empty text rather than a read
    // outside the table.
    return state >= 0 && state < static_cast<int>(std::size(kStateTexts)) ? kStateTexts[state] : "";
}

CPositionInfoDlg::CPositionInfoDlg(QWidget* parent, CPositionRuntime& runtime)
    : QDialog(parent), m_runtime(runtime), m_state(runtime.PositionState().GetState()) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kPositionInfoCaption));
    const CDialogUnits units(11);
    units.SetUp(*this, 200, 150);
    CPositionState& state = runtime.PositionState();

    auto* idGroup = AddControl<QGroupBox>(this, "IDC_STATIC_ID", QStringLiteral("Position ID"));
    units.Place(*idGroup, 7, 4, 186, 36);
    auto addEdit = [this, &units](const char* id, int x, int y, int cx) {
        auto* edit = AddControl<QLineEdit>(this, id);
        units.Place(*edit, x, y, cx, 13);
        edit->setReadOnly(true);
        return edit;
    };
    QLineEdit* name = addEdit("1218", 14, 20, 90);
    QLineEdit* cage = addEdit("1004", 120, 20, 28);
    QLineEdit* slot = addEdit("1005", 156, 20, 28);

    auto* controlGroup =
        AddControl<QGroupBox>(this, "IDC_STATIC_CONTROL", QStringLiteral("System Control Information"));
    units.Place(*controlGroup, 7, 44, 186, 50);
    // The rows must stay in the order of m_boxes and m_values, which are matched by position:
    // controlling, temporary, active.
    const struct {
        const char* id;
        const char* text;
        int y;
    } boxes[] = {{"1008", "System Controlling Position (SCP)", 56},
                 {"1009", "Temporary SCP", 68},
                 {"1010", "Active", 80}};
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = AddControl<QCheckBox>(this, boxes[i].id, QLatin1String(boxes[i].text));
        units.Place(*m_boxes[i], 14, boxes[i].y, 170, 10);
        // The boxes show the role; a click puts them back.
        connect(m_boxes[i], &QCheckBox::clicked, this, [this, i] { m_boxes[i]->setChecked(m_values[i]); });
    }

    auto* statusLabel = AddControl<QLabel>(this, "IDC_STATIC_STATUS", QStringLiteral("System Status"));
    units.Place(*statusLabel, 7, 101, 60, 10);
    QLineEdit* status = addEdit("1007", 70, 99, 123);
    status->setText(QLatin1String(StateText(m_state)));

    if (m_state == PS_RUNNING) {
        // The address holds the cage in its upper 12 bits and the slot in its lower 4, both
        // counted from 0. 0x0123 gives cage index 18 and slot index 3, shown as 19 and 4.
        const uint16_t own = state.GetOwnAddress();
        const int cageIndex = (own >> 4) & 0x0FFF;
        const int slotIndex = own & 0x0F;
        cage->setText(QString::asprintf("%d", cageIndex + 1));
        slot->setText(QString::asprintf("%d", slotIndex + 1));
        // The name is looked up with the indexes counted from 0, not with the numbers shown.
        name->setText(QString::fromStdString(Cp1252ToUtf8(runtime.CardTable().CardNameAt(
            static_cast<uint16_t>(cageIndex), static_cast<uint16_t>(slotIndex)))));
        // The active flag is looked at only for a controlling position, and the temporary role
        // only for one that is not, so the first two boxes are never both checked.
        if (state.IsScp() != 0) {
            m_values = {true, false, state.m_nScpActive.load() != 0};
        } else {
            m_values = {false, state.IsTemporaryScp() != 0, false};
        }
    } else {
        name->setText(QStringLiteral("Unknown"));
    }
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        // setChecked does not emit clicked, so filling the boxes does not run their handlers.
        m_boxes[i]->setChecked(m_values[i]);
    }

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 40, 124, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    auto* versions = AddControl<QPushButton>(this, "1239", QStringLiteral("Versions"));
    units.Place(*versions, 110, 124, 50, 14);
    versions->setAutoDefault(false);
    connect(versions, &QPushButton::clicked, this,
            [this] { CVersionInfoDlg::Run(this, m_runtime.PositionState()); });
}

int CPositionInfoDlg::Run(QWidget* parent, CPositionRuntime& runtime) {
    return CMessageBox::RunModal(IDD, kPositionInfoCaption, IDOK, [&] {
        CParentedDialog<CPositionInfoDlg> dialog(parent, runtime);
        // The box only informs, so the result is IDOK however it is closed.
        dialog.Exec();
        return static_cast<int>(IDOK);
    });
}
