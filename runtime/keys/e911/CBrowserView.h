#pragma once

#include <string_view>

// What the site information and call notes display keys ask of their
// browser key view: a page to show, and the back and forward buttons
// hidden. A key without such a view shows nothing. Main thread only.
class CBrowserView {
public:
    virtual ~CBrowserView() = default;

    // Shows a page given as a URL or a file path; 0 when nothing can be shown.
    virtual int Navigate(std::string_view address) = 0;
    // Hides the back and forward buttons ("Print" stays). It takes effect
    // when called before the view is set up, as the key's handler does.
    virtual void HideNavigationButtons() = 0;
};
