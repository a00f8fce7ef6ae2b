#pragma once

#include <string>
#include <string_view>

#include <QDialog>

// A read-only text under a label, such as the help text of a key.
class CMessageTextDlg : public QDialog {
public:
    enum { IDD = 146, IDC_TEXT = 1002, IDC_LABEL = 1003 };

    CMessageTextDlg(std::string_view label, std::string_view text, QWidget* parent);

    static int Run(std::string_view label, std::string_view text, QWidget* parent);
};
