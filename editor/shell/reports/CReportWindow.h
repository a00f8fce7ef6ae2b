#pragma once

#include <filesystem>
#include <string>

#include <QWidget>

class QLabel;
class CTextBox;

// A report shown in the editor's own window, when no viewer program could
// be started for it: the text of the report file, read-only in a fixed-pitch
// font, under a line that says why it is shown here.
class CReportWindow : public QWidget {
    Q_OBJECT

public:
    // Reads the report and shows it; null (nothing shown) when it cannot be read.
    static CReportWindow* Open(QWidget* parent, const std::filesystem::path& report, const std::string& note);

    CTextBox* Text() const { return m_text; }
    QLabel* Note() const { return m_note; }

private:
    CReportWindow(QWidget* parent, const std::filesystem::path& report, const QString& text,
                  const std::string& note);

    QLabel* m_note;
    CTextBox* m_text;
};
