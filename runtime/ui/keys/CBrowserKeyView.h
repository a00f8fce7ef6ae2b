#pragma once

#include <string_view>

#include <QPointer>

#include "runtime/keys/e911/CBrowserView.h"
#include "runtime/ui/keys/CScreenKey.h"

class CBrowserFormBase;

// The key view of the site information and call notes displays: a browser
// form over the key's up face that shows the pages the key's handler names,
// local ones from the page folder only. Where the position has no printer,
// "Print" writes the page into "PrintedPages" in the program folder.
class CBrowserKeyView : public CScreenKey, public CBrowserView {
public:
    // The form's child window id.
    static constexpr int kFormId = 9001;

    using CScreenKey::CScreenKey;
    // Deletes the form when the screen view has not done so already.
    ~CBrowserKeyView() override;

    // The base set-up; a ready key then makes its form over the up face,
    // the blank page standing in for pages that cannot be shown. The first
    // form a position makes loads the web engine. 1 when the form was made.
    int Setup(int initialValue, QWidget* parentView) override;

    // Shows the page; 0, and nothing shown, while the key has no form (it
    // is not set up or not ready).
    int Navigate(std::string_view address) override;
    // Takes effect at once, before or after the set-up.
    void HideNavigationButtons() override;

    CBrowserFormBase* GetForm() const;

private:
    QPointer<CBrowserFormBase> m_pForm;
    bool m_hideNavigation = false;
};
