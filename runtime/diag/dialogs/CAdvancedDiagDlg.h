#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class CCardDef;
class QListWidget;

// The maintenance hub of the position (dialog 10103, "Advanced
// Diagnostics"), opened behind the password: the card list (1020, one line
// per card of the system and a last one for the local CIC or CAM), the card
// operations on the selected rows (reset, off line, on line, download), and
// the doors to every other diagnostics dialog. Its result tells the caller
// what to do: 1 (OK), 1013 (exit to the desktop), 1014 (program mode), 0 (the
// position was reset or its cards loaded: close too), 2 (Escape).
class CAdvancedDiagDlg : public CDialogBase {
public:
    static constexpr int IDD = 10103;
    static constexpr int kResultToWindows = 1013;
    static constexpr int kResultDesignMode = 1014;
    static constexpr int kResultClosed = 0;

    // What a line of the card list shows.
    struct SCardLine {
        std::string type;  // the card type's short name (only its first three letters show)
        std::string name;
        int cage = 0;
        int slot = 0;
        std::string status;  // 11 characters
        std::string revision;
        std::string latest;
    };

    CAdvancedDiagDlg(QWidget* parent, const CDiagDialogServices& services);

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    // "%-3s  %-13s% 02d/%02d      %-10s%-8s%-7s".
    static std::string FormatCardLine(const SCardLine& line);
    // The line of a card at a cage and slot; the local CIC's when `localCic`.
    SCardLine CardLine(const CCardDef& card, int cage, int slot, bool localCic) const;
    // The status text of a card state.
    std::string StatusText(const CCardDef& card) const;

    // Empties the list and builds it again.
    void FillCardList();
    // Takes the selected rows (every one of them) into the selection table;
    // false, with the operator told, when none is selected.
    bool GetSelection();
    const std::vector<SCardSelection>& Selection() const { return m_selection; }

    void OnResetCard();
    void OnOffLine();
    void OnOnLine();
    void OnDownload();
    void OnChangePassword();
    void OnStatistics();

    void reject() override;

private:
    void AddButtons();
    bool IsLocalCic(const CCardDef* card) const;
    void SendOnOffLine(const CCardDef& card, uint16_t index, bool online);
    void ExitWith(const char* question, int result);

    CDiagDialogServices m_services;
    QListWidget* m_cards = nullptr;
    std::vector<SCardSelection> m_selection;
};
