/*
 * Shows a help text under a caption, both chosen by a topic number. Ordinary topics take caption
 * and file name from a fixed table, while a test failure takes the caller's caption and a file
 * name built from the test number. The constructor does all the lookup and filling, and Run wraps
 * the dialog in the modal call.
 */
#include "runtime/diag/dialogs/CDiagHelpDlg.h"

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

namespace {

struct STopic {
    const char* caption;
    const char* file;
};

// The topic number is the index in this table, so the order is fixed by the callers' topic
// constants. A new entry in the middle would shift the later topics and the tone range below.
constexpr std::array<STopic, 18> kTopics{{
    {"Advanced Diagnostics", "advhelp.txt"},
    {"Local CIC/DAM Audio Tests", "damhelp.txt"},
    {"Tone Tests", "tonehelp.txt"},
    {"TRC Audio Tests", "trchelp.txt"},
    {"TRI Audio Tests", "trihelp.txt"},
    {"Diagnostics Settings", "sethelp.txt"},
    {"Error History", "errhist.txt"},
    {"Select Speaker, Monitor 3, Monitor 7 Test Tone", "selm73.txt"},
    {"Unselect Speaker, Monitor 5, Monitor 9 Test Tone", "uselm59.txt"},
    {"Monitor 1, Monitor 4, Monitor 8 Test Tone", "m148.txt"},
    {"Monitor 2, Monitor 6, Monitor 10 Test Tone", "m2610.txt"},
    {"Radio Headset Tone", "radhead.txt"},
    {"Phone Headset Tone", "phonhead.txt"},
    {"Select TX Recorder Output Tone", "seltx.txt"},
    {"Unselect Recorder Output Tone", "unselrec.txt"},
    {"Telephone Talk In Tone", "teltin.txt"},
    {"Dynamic Microphone Tone", "dynmic.txt"},
    {"Headset Microphone In Tone", "headmic.txt"},
}};

// First and last index of the tone entries, from "Select Speaker, Monitor 3, Monitor 7 Test Tone"
// to "Headset Microphone In Tone". The constructor labels these "Tone" instead of "Dialog".
constexpr int kFirstTone = 7;
constexpr int kLastTone = 17;

}  // namespace

// The test failure topic is handled before the range check because its caption comes from the
// caller. A number outside 0 to 17 gives an empty caption.
std::string CDiagHelpDlg::TopicCaption(int topic, const std::string& caption) {
    if (topic == kTestFailureTopic) {
        return caption;
    }
    if (topic < 0 || topic >= static_cast<int>(kTopics.size())) {
        return {};
    }
    return kTopics[static_cast<size_t>(topic)].caption;
}

std::string CDiagHelpDlg::TopicFile(int topic, int testNumber) {
    if (topic == kTestFailureTopic) {
        // The number is padded to three digits: test 301 reads error301.txt and test 7 would read
        // error007.txt.
        return FormatDiag("error%03d.txt", testNumber);
    }
    if (topic < 0 || topic >= static_cast<int>(kTopics.size())) {
        return {};
    }
    return kTopics[static_cast<size_t>(topic)].file;
}

CDiagHelpDlg::CDiagHelpDlg(QWidget* parent, int topic, int testNumber, const std::string& caption)
    : CDialogBase(IDD, parent) {
    setWindowTitle(QStringLiteral("Diagnostics Help"));
    const CDialogUnits units(8);
    units.SetUp(*this, 340, 250);
    QString labelText = QStringLiteral("Dialog");
    if (topic >= kFirstTone && topic <= kLastTone) {
        labelText = QStringLiteral("Tone  ");
    } else if (topic == kTestFailureTopic) {
        labelText = QStringLiteral("Test  ");
    }
    auto* label = AddControl<QLabel>(this, "1054", labelText);
    units.Place(*label, 7, 9, 30, 9);
    auto* captionEdit = AddControl<QLineEdit>(this, "1055");
    captionEdit->setReadOnly(true);
    captionEdit->setText(QString::fromStdString(TopicCaption(topic, caption)));
    units.Place(*captionEdit, 40, 7, 293, 13);
    auto* text = AddControl<CTextBox>(this, "1056");
    text->setReadOnly(true);
    const std::string file = TopicFile(topic, testNumber);
    // An unknown topic has no file name. Nothing is read then, and the dialog opens with an empty
    // text.
    if (!file.empty()) {
        text->setPlainText(HelpTextToQString(ReadHelpFile(file, kMaxText)));
    }
    units.Place(*text, 7, 26, 326, 198);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 145, 229, 50, 15);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

bool CDiagHelpDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Moved after the base class has done its own initialisation, so that this position is the one
    // set last.
    move(0, 20);
    return true;
}

int CDiagHelpDlg::Run(QWidget* parent, int topic, int testNumber, const std::string& caption) {
    return CMessageBox::RunModal(IDD, "Diagnostics Help", IDOK, [&] {
        CParentedDialog<CDiagHelpDlg> dialog(parent, topic, testNumber, caption);
        return dialog.Exec();
    });
}
