#include "runtime/ui/CBuildRecorderFileDlg.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "platform/CMessageBox.h"
#include "runtime/core/recorder/CRecallRecorder.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {
constexpr const char* kBuildRecorderFileCaption = "Build Recorder File";
}  // namespace

CBuildRecorderFileDlg::CBuildRecorderFileDlg(std::filesystem::path path, uint64_t length, QWidget* parent)
    : QDialog(parent), m_path(std::move(path)), m_length(length) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromLatin1(kBuildRecorderFileCaption));
    // Nothing to answer: the box goes by itself.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    const CDialogUnits units(8);
    units.SetUp(*this, 186, 58);
    auto* text =
        AddControl<QLabel>(this, "IDC_BUILD_TEXT",
                           QStringLiteral("Building Recall Recorder Files. This may take several seconds."));
    text->setWordWrap(true);
    units.Place(*text, 10, 10, 166, 20);
    auto* wait = AddControl<QLabel>(this, "IDC_PLEASE_WAIT", QStringLiteral("Please wait..."));
    wait->setAlignment(Qt::AlignHCenter);
    units.Place(*wait, 10, 36, 166, 10);
}

void CBuildRecorderFileDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_started) {
        // Built once the box has been drawn, so the operator sees why the
        // position waits.
        m_started = true;
        QTimer::singleShot(0, this, [this] { BuildFile(); });
    }
}

void CBuildRecorderFileDlg::BuildFile() {
    // The build holds the main thread up: the box is drawn first, once the
    // screen shows it (waiting a second at most for that).
    constexpr int kWaitStepMs = 10;
    constexpr int kMostWaits = 100;
    if (windowHandle() != nullptr && !windowHandle()->isExposed() && m_waits++ < kMostWaits) {
        QTimer::singleShot(kWaitStepMs, this, [this] { BuildFile(); });
        return;
    }
    repaint();
    m_done = CRecallRecorder::CreateBlockFile(m_path, m_length);
    accept();
}

bool CBuildRecorderFileDlg::Build(const std::filesystem::path& path, uint64_t length, QWidget* parent) {
    bool shown = false;
    bool done = false;
    CMessageBox::RunModal(IDD, kBuildRecorderFileCaption, 1, [&] {
        shown = true;
        CParentedDialog<CBuildRecorderFileDlg> dialog(path, length, parent);
        const int result = dialog.Exec();
        done = dialog.Get() != nullptr && dialog.Get()->IsDone();
        return result;
    });
    return shown ? done : CRecallRecorder::CreateBlockFile(path, length);
}
