#pragma once

#include <string>

#include "runtime/diag/dialogs/CDialogBase.h"

// The help of the diagnostics (dialog 118, "Diagnostics Help"), placed at
// the left screen edge 20 pixels down: a numbered topic's caption (1055) and
// text file of the help folder (1056, at most 31999 bytes). Topics 0 to 17
// are the dialogs' and the test tones' help; topic 18 explains a numbered
// test failure ("error%03d.txt") under the caller's caption. The label 1054
// reads "Tone  " for the tones and "Test  " for a failure.
class CDiagHelpDlg : public CDialogBase {
public:
    static constexpr int IDD = 118;
    // The topics of the dialogs that have a help button or key.
    static constexpr int kAdvancedDiagnosticsTopic = 0;
    static constexpr int kDamAudioTestTopic = 1;
    static constexpr int kDiagSettingsTopic = 5;
    static constexpr int kErrorHistoryTopic = 6;
    static constexpr int kTestFailureTopic = 18;
    static constexpr size_t kMaxText = 31999;

    CDiagHelpDlg(QWidget* parent, int topic, int testNumber = 0, const std::string& caption = {});

    static int Run(QWidget* parent, int topic, int testNumber = 0, const std::string& caption = {});

    // The topic's caption and file name; empty for an unknown topic.
    static std::string TopicCaption(int topic, const std::string& caption);
    static std::string TopicFile(int topic, int testNumber);

protected:
    bool OnInitDialog() override;
};
