#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QDialog>

#include "platform/CTime.h"
#include "runtime/keys/e911/CCallNotesWindow.h"

class CCallNotesEntryHndlr;
class QLabel;
class CTextBox;

// "Enter Call Notes": a modeless window in which the operator writes notes
// (at most 2048 characters) about the call last answered here. OK hands
// them to the owning key, Cancel tells the key, which hides the window; it
// never closes itself.
class CCallNotesDlg : public QDialog {
public:
    enum { IDD = 185, IDC_NOTES = 1135, IDC_LINE_NAME = 1136, IDC_PICKUP_TIME = 1137 };
    static constexpr int kMaxNotes = 2048;

    explicit CCallNotesDlg(CCallNotesEntryHndlr& owner);

    // Makes the dialog a modeless top-level window without a parent.
    void Create();
    // Prepares the dialog for a call: the line name and pickup time shown,
    // the notes emptied.
    void SetCall(std::string_view lineName, CTime callTime);

    std::string GetNotes() const;

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CCallNotesEntryHndlr& m_owner;
    CTime m_callTime;
    std::string m_lineName;
    CTextBox* m_pNotes;
    QLabel* m_pLineName;
    QLabel* m_pPickupTime;
};

// The call notes dialog as its key's window, created hidden; the window
// owns the dialog.
std::unique_ptr<CCallNotesWindow> MakeCallNotesWindow(CCallNotesEntryHndlr& owner);
