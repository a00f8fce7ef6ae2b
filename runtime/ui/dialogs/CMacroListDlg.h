#pragma once

#include <vector>

#include <QDialog>

#include "runtime/keys/macro/CMacroList.h"

class COpfnMacroArray;
class QListWidget;

// The macro list of a Macro Run Mode key: one line per step (its function
// name, a tab, its caption), the steps the recorder holds inserted above or
// below the lines chosen, the chosen lines deleted; "Start List" ends it to
// record further keys. However it ends, the recorder is emptied.
class CMacroListDlg : public QDialog {
public:
    enum {
        IDD = 145,
        IDC_START_LIST = 3,
        IDC_INSERT_ABOVE = 4,
        IDC_INSERT_BELOW = 5,
        IDC_DELETE = 6,
        IDC_LIST = 1000,
        IDC_SELECT_ALL = 1004,
    };

    // Both outlive the dialog.
    CMacroListDlg(COpfnMacroArray& steps, COpfnMacroArray& recorder, QWidget* parent);

    // 3 when "Start List" ended it, else 1.
    int GetResult() const { return m_result; }
    // The column the captions start at, and the widest line, in pixels.
    int TabPixels() const { return m_tabPixels; }
    int Extent() const { return m_extent; }

    // Runs it modally; its result.
    static int Run(COpfnMacroArray& steps, COpfnMacroArray& recorder, QWidget* parent);

    void done(int code) override;

private:
    void Refill();
    std::vector<int> Chosen() const;
    void Finish(bool startList);

    CMacroList m_list;
    QListWidget* m_pList = nullptr;
    int m_result = CMacroList::kOk;
    bool m_finished = false;
    int m_baseUnit = 0;  // the font's average character width
    int m_tabUnits = 0;  // the tab position in dialog units
    int m_tabPixels = 0;
    int m_extent = 0;
};
