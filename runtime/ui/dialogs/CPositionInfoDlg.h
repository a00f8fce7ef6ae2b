#pragma once

#include <array>

#include <QDialog>

class CPositionRuntime;
class QCheckBox;

// "Position Information": this position's name, cage and slot, its system
// control role and its start-up state, read when the dialog opens; the
// role boxes cannot be changed. "Versions" shows the software versions.
class CPositionInfoDlg : public QDialog {
public:
    enum {
        IDD = 130,
        IDC_CAGE = 1004,
        IDC_SLOT = 1005,
        IDC_STATUS = 1007,
        IDC_SCP = 1008,
        IDC_TEMP_SCP = 1009,
        IDC_ACTIVE = 1010,
        IDC_NAME = 1218,
        IDC_VERSIONS = 1239
    };

    CPositionInfoDlg(QWidget* parent, CPositionRuntime& runtime);

    static int Run(QWidget* parent, CPositionRuntime& runtime);

    // The text of a position state; empty for a state that has none.
    static const char* StateText(int state);

private:
    CPositionRuntime& m_runtime;
    int m_state;
    std::array<QCheckBox*, 3> m_boxes{};
    std::array<bool, 3> m_values{};
};
