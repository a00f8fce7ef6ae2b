#pragma once

#include <QString>
#include <QWidget>

class CPropertySheet;

// One page of a property sheet. Its controls are made the first time it is
// shown (OnInitDialog); a page that is never shown is never made, and its
// OK does nothing. A page taken out of its sheet and put back is made again.
class CPropertyPage : public QWidget {
public:
    CPropertyPage(int templateId, const QString& caption);
    ~CPropertyPage() override;

    QString Caption() const { return m_caption; }
    bool IsMade() const { return m_bMade; }
    CPropertySheet* Sheet() const { return m_pSheet; }

    // Makes the controls; called once before the page is first shown.
    virtual void OnInitDialog() {}
    // The page became the active one.
    virtual void OnSetActive() {}
    // The page is about to be left; false keeps it active (a refused value).
    virtual bool OnKillActive() { return true; }
    // The sheet ended with OK (or Apply): each made page takes its values.
    virtual void OnOK() {}
    virtual void OnCancel() {}

private:
    friend class CPropertySheet;
    // Makes the page once; the sheet calls it before showing the page.
    void EnsureMade();
    // Forgets the made state, so the page is made again when next shown.
    void Unmake();

    QString m_caption;
    CPropertySheet* m_pSheet = nullptr;
    bool m_bMade = false;
};
