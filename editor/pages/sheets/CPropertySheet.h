#pragma once

#include <vector>

#include <QDialog>

class CPropertyPage;
class QPushButton;
class QTabWidget;

// A modal sheet of pages with OK, Cancel, Apply (captioned "&Save" and
// hidden unless a sheet shows it) and Help. Pages are made when first shown;
// a page whose OnKillActive refuses keeps the sheet on it; OK runs OnOK of
// every made page; pages can be added and removed while the sheet runs. The
// sheet does not own its pages: they are its members or its owner's.
class CPropertySheet : public QDialog {
public:
    // What's This on the pages of a sheet without a help text of its own.
    static constexpr const char* kPagesWhatsThis =
        "The pages of the sheet: choose a page by its tab. The last page, Help, explains the sheet.";

    CPropertySheet(const QString& caption, QWidget* parent);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    // Makes a page the active one, unless the current page refuses to be left.
    bool SetActivePage(int index);
    // Called by a page being destroyed while still on the sheet.
    void OnPageDestroyed(CPropertyPage* page);

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* HelpButton() const { return m_help; }

    // OK: the active page must let go, then every made page takes its values.
    void accept() override;
    void reject() override;
    // Apply ("&Save"): the same checks and OnOK of every made page, and the
    // sheet stays open.
    virtual void OnApply();
    // Help: the sheet's own answer (a message by default).
    virtual void OnHelp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTabChanging(int index);
    bool RunOk();

    QTabWidget* m_tabs;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_apply;
    QPushButton* m_help;
    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    bool m_bSwitching = false;
};
