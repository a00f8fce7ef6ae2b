#pragma once

#include <QDialog>

// The common base of the diagnostics dialogs: named by its dialog id, centred
// over its parent and then moved by an offset (20, 20 unless a dialog sets
// its own) when first shown, and able to paint a test result box.
class CDialogBase : public QDialog {
public:
    // Test results a result box shows.
    enum { ResultPass = 0, ResultFail = 1, ResultUntested = 2, ResultWarning = 3 };

    CDialogBase(int dialogId, QWidget* parent = nullptr);

    int GetDialogId() const { return m_dialogId; }

    // Fills the whole control with the colour of a result: 0 green, 1 red,
    // 2 grey, 3 yellow. Any other result leaves the control its own look.
    static void PaintResultBox(QWidget& control, int result);

protected:
    // Runs once, as the dialog is first shown: centres it over its parent
    // (or the screen) and moves it by the offsets. A dialog that fills its
    // controls here calls this base afterwards.
    virtual bool OnInitDialog();

    void showEvent(QShowEvent* event) override;

    int m_xOffset = 20;
    int m_yOffset = 20;

private:
    int m_dialogId;
    bool m_initialised = false;
};
