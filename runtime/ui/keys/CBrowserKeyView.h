#pragma once

#include <string_view>

#include <QPointer>

#include "runtime/keys/e911/CBrowserView.h"
#include "runtime/ui/keys/CScreenKey.h"

class CBrowserFormBase;
class QLabel;
class QWidget;

// The key view of the site information and call notes displays: a browser
// form over the key's up face that shows the pages the key's handler names,
// local ones from the page folder only. Where the position has no printer,
// "Print" writes the page into "PrintedPages" in the program folder.
//
// The form, and with a position's first form the web engine, is made only
// when the key first has a page to show or its face is first shown on
// screen: a key on a screen that stays hidden costs nothing. Where the
// form's library cannot be loaded, the key says so over its face.
class CBrowserKeyView : public CScreenKey, public CBrowserView {
public:
    // The form's child window id.
    static constexpr int kFormId = 9001;

    using CScreenKey::CScreenKey;
    // Deletes the form when the screen view has not done so already.
    ~CBrowserKeyView() override;

    // The base set-up; a ready key then takes its place over the up face,
    // where its form is made once the face is shown. 1 when the key is
    // ready.
    int Setup(int initialValue, QWidget* parentView) override;

    // Shows the page, the form made first when the key has none yet; the
    // blank page asked of a key without a form waits until the form is made
    // (a key never shown has nothing to clear). 0, and nothing shown, for
    // an empty address, while the key is not set up (or not ready), or when
    // the form cannot be made.
    int Navigate(std::string_view address) override;
    // Takes effect at once, before or after the set-up.
    void HideNavigationButtons() override;

    // The form; none before it is made.
    CBrowserFormBase* GetForm() const;

private:
    // Makes the form over the face, once; false when it cannot be made.
    bool MakeForm();

    QPointer<QWidget> m_pParent;
    // Over the face until the form is made: its first showing makes the
    // form, and it says why when the form cannot be made.
    QPointer<QLabel> m_pFace;
    QPointer<CBrowserFormBase> m_pForm;
    bool m_hideNavigation = false;
    bool m_blankPending = false;
    bool m_formRefused = false;
};
