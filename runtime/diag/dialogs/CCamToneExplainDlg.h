#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/diag/dialogs/CDialogBase.h"

class QTextBrowser;

// The CAM's explanation page viewer (dialog 505, "Eplain For CAM Tone
// Test "): the html page of a tone path or a CAM audio path from the html
// folder of the program folder, in a text browser (1393), and "OK". Without
// a page, with a missing one or one that would lie outside that folder, it
// shows an empty page.
class CCamToneExplainDlg : public CDialogBase {
public:
    static constexpr int IDD = 505;

    // The page of a tone path code (none for "Phone Headset" and codes
    // outside 0 to 19).
    CCamToneExplainDlg(QWidget* parent, int toneCode);
    // A page by name; empty for none.
    CCamToneExplainDlg(QWidget* parent, const std::string& page);

    static int RunForPath(QWidget* parent, int toneCode);
    static int RunForPage(QWidget* parent, const std::string& page);

    // The page file under the root's html folder; nothing for an empty name,
    // a name that leaves the folder or a file that is not there.
    static std::optional<std::filesystem::path> PagePath(const std::string& page);

    const std::string& Page() const { return m_page; }

private:
    void Build();

    std::string m_page;
    QTextBrowser* m_browser = nullptr;
};
