#pragma once

#include <span>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

class CDiagReplySlot;
class CBkGndDiagAccess;
class QObject;

// The controls of the test dialogs, each named by its control id and placed
// at its template rectangle in dialog units.
QPushButton* AddTestButton(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                           int x, int y, int cx, int cy = 14);
QCheckBox* AddTestCheck(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                        int x, int y, int cx, int cy = 10);
QRadioButton* AddTestRadio(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                           int x, int y, int cx, int cy = 10);
QGroupBox* AddTestGroup(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                        int x, int y, int cx, int cy);
QLabel* AddTestText(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption, int x,
                    int y, int cx, int cy = 9);
// A sunken box that CDialogBase::PaintResultBox colours.
QLabel* AddResultBox(QWidget* dialog, const CDialogUnits& units, const char* id, int x, int y, int cx = 10,
                     int cy = 10);

struct SExplanationTopic;

// The explanation topic of a test row: the check box's caption (at most 77
// characters) and the row's explanation number.
SExplanationTopic TestTopic(const QAbstractButton& box, int number);
// Explains the checked tests: none tells `none`, one opens its Diagnostics
// Help failure topic, several the Select Topic dialog.
void ExplainTests(QWidget* parent, std::span<const SExplanationTopic> topics, const char* none);

// What a running card test holds and every way out of its dialog gives
// back: supervision held back and the dialog's window in its reply slot.
// Each is given back once, and only when taken.
class CDiagTestHold {
public:
    CDiagTestHold(CBkGndDiagAccess& diagnostics, CDiagReplySlot& slot, QObject* window)
        : m_diagnostics(diagnostics), m_slot(slot), m_window(window) {}
    CDiagTestHold(const CDiagTestHold&) = delete;
    CDiagTestHold& operator=(const CDiagTestHold&) = delete;
    ~CDiagTestHold() { Release(); }

    void Suspend();
    void Resume();
    void Attach();
    // Takes the window out of the slot, unless another window took its place.
    void Detach();
    // Resumes supervision and detaches.
    void Release() {
        Resume();
        Detach();
    }
    bool IsSuspended() const { return m_suspended; }

private:
    CBkGndDiagAccess& m_diagnostics;
    CDiagReplySlot& m_slot;
    QObject* m_window;
    bool m_suspended = false;
};
