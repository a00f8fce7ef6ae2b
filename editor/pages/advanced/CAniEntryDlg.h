#pragma once

#include <string>

#include <QDialog>

class QLineEdit;

// "Add New ANI Entry" / "Edit ANI Entry" (dialog 255): a caller id (680),
// the caller's name (674) and group (675). In edit mode the id is shown
// and cannot be changed; an empty id is refused.
class CAniEntryDlg : public QDialog {
public:
    static constexpr int kDialogId = 255;

    CAniEntryDlg(bool addMode, QWidget* parent);

    void accept() override;

    // In: the values shown; out: the values taken by OK.
    std::string m_strCallerId;
    std::string m_strCallerName;
    std::string m_strGroup;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_group;
};
