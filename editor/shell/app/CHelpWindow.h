#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

// The editor's help: the help page built into the program, shown in a
// window of its own with Contents, Back and Forward. The page tells the
// editor's user how to open and save screens, lay out keys, fill in the
// setup sheets, back the configuration up and write the reports.
class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    // The page inside the program.
    static constexpr const char* kPage = "qrc:/kelvowin/help/kelvowin-help.html";
    static constexpr const char* kCaption = "Kelvowin Help";

    explicit CHelpWindow(QWidget* parent);

    // Shows the page at the section named by `anchor` (its top for "").
    void ShowSection(const QString& anchor);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
};
