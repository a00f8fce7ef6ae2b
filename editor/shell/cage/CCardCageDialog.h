#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>
#include <QString>

class CCardCageListBox;
class CCardDef;
class CEditorDialogs;
class CHintInfo;
class CQelMap;
class QComboBox;
class QLabel;
class QLineEdit;
struct CCardSheetRequest;

// What the card cage dialog asks of the editor: the choosers and sheets it
// runs, the main window to post commands to, and to queue a card's setup
// sheet (its command with the request: the working map and the card).
struct CCardCageServices {
    CEditorDialogs* dialogs = nullptr;
    // The help texts of the Advanced Setup sheet; may be null.
    CHintInfo* setupHints = nullptr;
    std::function<void(uint32_t)> postCommand;
    std::function<void(uint32_t, const CCardSheetRequest&)> postCardSheet;
};

// "Card Cage Assignment" (dialog 113): how many cages the rack has, which
// card type sits in each slot, the names of the cards (each receiver of a
// TRI and each line of a QPL or QTI), and a comment per card or section.
// It edits a working copy of the card cage map that the caller made and
// copies back when the dialog ends with "Save". A double-click opens the
// card's setup sheet on the same working map.
class CCardCageDialog : public QDialog {
public:
    static constexpr int kDialogId = 113;
    static constexpr int kMaxCages = 16;
    static constexpr const char* kCaption = "Varenta Pro NT  -  Card Cage Assignment";
    static constexpr const char* kAppTitle = "Varenta NT";

    CCardCageDialog(CQelMap& workMap, CCardCageServices services, QWidget* parent);
    ~CCardCageDialog() override;

    CCardCageListBox* List() const { return m_wndList; }
    // The card type a type text stands for (0 for any other text).
    static int CardTypeOfText(const QString& text);
    // The type text of a card type ("None" for a type without one).
    static QString TextOfCardType(int cardType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Rebuilds the rows from the working map and counts the cards.
    void FillList(bool keepSelection);
    // Shows the selected row (the first when none) in the controls.
    void ShowSelection();
    void ChangeCardType();
    // Applies the name of edit 559, 560 or 561 (receiver 1, 2 or 3).
    void ApplyName(int edit);
    void ApplyComment();
    void ApplyTotalCages();
    void OnNameFocus(int edit);
    void OnDoubleClick(int row);
    void OnAdvancedSetup();
    void OnPrint();
    // The fields into the controls and back.
    void UpdateControls();
    void ReadControls();
    // Whether a name is held by a card at another place or section; says so
    // and puts the old name back into the edit.
    bool RefuseTakenName(const std::string& name, int section, const CCardDef& card, QLineEdit* edit,
                         const QString& oldName);
    void SelectTypeText(int cardType);

    CQelMap& m_workMap;
    CCardCageServices m_services;

    QComboBox* m_wndType;
    CCardCageListBox* m_wndList;
    QLineEdit* m_editTotalCages;
    QLineEdit* m_editCage;
    QLineEdit* m_editSlot;
    QLineEdit* m_editComment;
    std::array<QLineEdit*, 3> m_editNames{};
    QLabel* m_labelName1;
    QLabel* m_labelName2;
    QLabel* m_labelName3;
    QLineEdit* m_editPic;
    QLineEdit* m_editTri;
    QLineEdit* m_editTrc;
    QLineEdit* m_editPicAd;

    QString m_strTotalCages;
    int m_nCage = 1;
    int m_nSlot = 1;
    QString m_strComment;
    std::array<QString, 3> m_strNames;
    int m_nPicCount = 0;
    int m_nTriCount = 0;
    int m_nTrcCount = 0;
    int m_nPicAdCount = 0;
    bool m_bApplying = false;
    bool m_bLoading = false;
    int m_nCages = 0;
    int m_nSel = -1;
};
