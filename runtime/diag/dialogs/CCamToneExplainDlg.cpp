/*
 * Shows one html explanation page in a read-only browser. Either constructor settles m_page first
 * and then calls Build, which looks the page up through PagePath while it makes the controls.
 * RunForPath and RunForPage differ just in how the page is named: by tone code or directly.
 */
#include "runtime/diag/dialogs/CCamToneExplainDlg.h"

#include <QTextBrowser>
#include <QUrl>

#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/ContainedPath.h"
#include "runtime/diag/dialogs/CToneTestDlg.h"
#include "runtime/diag/dialogs/DiagTestControls.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kCaption = "Eplain For CAM Tone Test ";

}  // namespace

CCamToneExplainDlg::CCamToneExplainDlg(QWidget* parent, int toneCode) : CDialogBase(IDD, parent) {
    // CamPage gives null for a code without a page. A std::string must not be assigned from null,
    // so m_page then stays empty and the browser gets no source.
    if (const char* page = CToneTestDlg::CamPage(toneCode); page != nullptr) {
        m_page = page;
    }
    Build();
}

CCamToneExplainDlg::CCamToneExplainDlg(QWidget* parent, const std::string& page)
    : CDialogBase(IDD, parent), m_page(page) {
    Build();
}

void CCamToneExplainDlg::Build() {
    setWindowTitle(QString::fromLatin1(kCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 320, 240);
    m_browser = AddControl<QTextBrowser>(this, "1393");
    units.Place(*m_browser, 7, 7, 306, 204);
    // Only the page itself: links lead nowhere outside it.
    m_browser->setOpenLinks(false);
    auto* ok = AddTestButton(this, units, "1", "OK", 135, 218, 50);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    if (const std::optional<std::filesystem::path> path = PagePath(m_page)) {
        m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(path->string())));
    }
}

std::optional<std::filesystem::path> CCamToneExplainDlg::PagePath(const std::string& page) {
    if (page.empty()) {
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> folder = CRootFolder::Map("c:\\vexl\\Program\\html");
    if (!folder) {
        return std::nullopt;
    }
    // The file as it is spelt on disk (pages copied from elsewhere keep
    // their own case), then held inside the folder, links followed.
    const std::optional<std::filesystem::path> mapped = CRootFolder::Map("c:\\vexl\\Program\\html\\" + page);
    // If the mapping finds nothing, the bare name is tried instead. Both go through
    // CanonicalPathInside, so neither way skips the check against the folder.
    std::optional<std::filesystem::path> path =
        CanonicalPathInside(*folder, mapped ? *mapped : std::filesystem::path(page));
    std::error_code error;
    // The overload with an error code returns false on a file system error instead of throwing. A
    // directory is turned down here too.
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        return std::nullopt;
    }
    return path;
}

int CCamToneExplainDlg::RunForPath(QWidget* parent, int toneCode) {
    // The dialog is created inside the callback, so it exists just while RunModal runs it and is
    // destroyed once Exec returns.
    return CMessageBox::RunModal(IDD, kCaption, IDOK, [&] {
        CParentedDialog<CCamToneExplainDlg> dialog(parent, toneCode);
        return dialog.Exec();
    });
}

int CCamToneExplainDlg::RunForPage(QWidget* parent, const std::string& page) {
    return CMessageBox::RunModal(IDD, kCaption, IDOK, [&] {
        CParentedDialog<CCamToneExplainDlg> dialog(parent, page);
        return dialog.Exec();
    });
}
