#pragma once

#include <memory>

#include <QDialog>

#include "runtime/keys/audio/CIntercomHost.h"

class CPosVolStore;
class QListWidget;
class CPressStateButton;

// "Position Intercom": the other positions, of which the operator talks to
// the selected ones while holding Talk. A modeless window created once by
// the position volume store and shown and hidden by it. A talk is always
// ended (state 0 sent, flags cleared) when the window hides or goes while
// Talk is held, so no position is left hearing this one.
class CIntercomDlg : public QDialog {
public:
    enum { IDD = 165, IDC_LIST = 1111, IDC_SELECT_ALL = 1005, IDC_UNSELECT_ALL = 1112, IDC_TALK = 1113 };

    explicit CIntercomDlg(CPosVolStore& owner);
    ~CIntercomDlg() override;

    // Makes the dialog a modeless top-level window without a parent.
    void Create();

    // Talk went down or up.
    void OnTalkPressed();
    void OnTalkReleased();
    bool IsTalking() const { return m_talking; }

    // "Done" asks the owner to hide the window.
    void accept() override;
    void reject() override { accept(); }

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sends the talk command (1 start, 0 stop) to every selected position
    // and tells the audio distribution keys; false when nothing was sent.
    bool SendIntercom(int state);

    CPosVolStore& m_owner;
    QListWidget* m_pList;
    CPressStateButton* m_pTalk;
    bool m_talking = false;
};

// The intercom dialog as the store's window; the window owns the dialog.
std::unique_ptr<CIntercomDialogWindow> MakeIntercomWindow(CPosVolStore& owner);
