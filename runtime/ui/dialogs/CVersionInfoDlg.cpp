/*
 * Shows a fixed table of version facts and nothing the operator can change. The constructor reads
 * everything from the position state once, turning each value into label text, so later changes in
 * the state do not appear in an open dialog. Run shows it modally, and its callback gives IDOK
 * however the dialog was ended.
 */
#include "runtime/ui/dialogs/CVersionInfoDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "runtime/core/app/CPositionState.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kVersionInfoCaption = "Software Version Information";

}  // namespace

CVersionInfoDlg::CVersionInfoDlg(QWidget* parent, const CPositionState& state) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kVersionInfoCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 230, 120);

    auto* versionLabel = AddControl<QLabel>(this, "IDC_STATIC_VERSION", QStringLiteral("Run Mode Version"));
    units.Place(*versionLabel, 7, 9, 70, 8);
    auto* version =
        AddControl<QLabel>(this, "1259", QString::fromStdString(Cp1252ToUtf8(state.m_strProgramVersion)));
    units.Place(*version, 80, 9, 143, 8);

    auto* group = AddControl<QGroupBox>(this, "IDC_STATIC_FILES", QStringLiteral("File Dates And Times"));
    units.Place(*group, 7, 24, 216, 70);
    const struct {
        const char* name;
        const char* dateId;
        const char* timeId;
        CTime time;
    } rows[] = {
        {"Run Mode", "1248", "1249", state.m_programTime},
        {"Design Mode", "1250", "1251", state.m_editorTime},
        {"Device Driver", "1252", "1253", state.m_driverTime},
        {"QEL Programming File", "1254", "1255", state.GetQelProgrammingFileTime()},
    };
    // Rows start at 38 and step by 13, so the four stand at 38, 51, 64 and 77; the last ends at
    // 85, inside the group, which ends at 94. A fifth at 90 would run past it.
    int y = 38;
    for (const auto& row : rows) {
        // A time of 0 counts as not known: both labels then read Unknown instead of the clock's
        // starting date.
        const bool known = row.time.GetTime() != 0;
        // The joined name is a temporary that lives until the whole statement ends, so its c_str
        // pointer stays valid throughout the call.
        auto* name = AddControl<QLabel>(this, (std::string("IDC_STATIC_") + row.dateId).c_str(),
                                        QLatin1String(row.name));
        units.Place(*name, 14, y, 90, 8);
        auto* date = AddControl<QLabel>(
            this, row.dateId,
            known ? QString::fromStdString(row.time.Format("%m/%d/%y")) : QStringLiteral("Unknown"));
        units.Place(*date, 108, y, 50, 8);
        auto* time = AddControl<QLabel>(
            this, row.timeId,
            known ? QString::fromStdString(row.time.Format("%H:%M:%S")) : QStringLiteral("Unknown"));
        units.Place(*time, 162, y, 50, 8);
        y += 13;
    }

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 90, 100, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CVersionInfoDlg::Run(QWidget* parent, const CPositionState& state) {
    return CMessageBox::RunModal(IDD, kVersionInfoCaption, IDOK, [&] {
        CParentedDialog<CVersionInfoDlg> dialog(parent, state);
        dialog.Exec();
        return static_cast<int>(IDOK);
    });
}
