#pragma once

#include <cstdint>

#include <QDialog>

class CQelMap;
class QListWidget;

// "Copy Settings" (dialog 195), opened by the "Copy/Paste" button of every
// card page: the settings of one card (or one TRI receiver, QPL or QTI line)
// are copied into the cards chosen as destinations, each keeping its own
// card type, cage and slot. The dialog stays open for further copies until
// Cancel; `m_bCopied` tells the page whether anything was copied.
class CCopySettingsDialog : public QDialog {
public:
    static constexpr int kDialogId = 195;

    CCopySettingsDialog(int32_t cardType, CQelMap& map, QWidget* parent);

    // Copies the selected source into every selected destination.
    void OnCopy();

    bool m_bCopied = false;

private:
    CQelMap& m_map;
    QListWidget* m_source;
    QListWidget* m_destination;
};
