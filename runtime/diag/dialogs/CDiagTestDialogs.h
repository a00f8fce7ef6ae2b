#pragma once

#include <span>

class CCardDef;
class QWidget;

// One selected row of the Advanced Diagnostics card list and its card
// object (null for a row without one).
struct SCardSelection {
    int row = 0;
    CCardDef* card = nullptr;
};

// The card test and software download dialogs that Advanced Diagnostics
// opens, filled by the card tests' part of the program. Until they are
// there the defaults open nothing.
class CDiagTestDialogs {
public:
    // Card types of the loop and line tests.
    static constexpr int kTrc = 1;
    static constexpr int kTri = 3;
    static constexpr int kQpl = 9;
    static constexpr int kQti = 10;

    virtual ~CDiagTestDialogs() = default;

    // Software download to the selected cards; its result (0: the cards
    // were loaded and the caller closes too).
    virtual int ShowSoftwareDownload(QWidget* /*parent*/, std::span<const SCardSelection> /*cards*/) {
        return 1;
    }
    virtual void ShowToneTests(QWidget* /*parent*/) {}
    // The local audio tests: the CAM's when the CAM is the card device, else the DAM's.
    virtual void ShowAudioTests(QWidget* /*parent*/, bool /*cam*/) {}
    // The TRC or TRI audio loop tests.
    virtual void ShowLoopTests(QWidget* /*parent*/, int /*cardType*/) {}
    // The QPL or QTI line tests.
    virtual void ShowLineTests(QWidget* /*parent*/, int /*cardType*/) {}
    // Explains a line test error of the error log record; false when the
    // record is no such error (the Error Explanation dialog shows it then).
    virtual bool ExplainQplLoopError(QWidget* /*parent*/, int /*recordIndex*/) { return false; }
};
