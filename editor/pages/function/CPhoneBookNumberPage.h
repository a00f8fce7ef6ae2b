#pragma once

#include "editor/pages/function/CFunctionPage.h"

// A page with the phone book list (1164, " 1" to "10" for books 0 to 9): a
// stored book outside 0 to 9 shows the first book.
class CPhoneBookNumberPage : public CFunctionPage {
public:
    static constexpr int kBookId = 1164;

    using CFunctionPage::CFunctionPage;

    // The list's texts: book n is shown as n + 1, one to nine with a blank
    // before them.
    static std::span<const char* const> BookNames();

protected:
    void OnLoaded() override;
};
