#pragma once

#include "editor/pages/function/CFunctionPage.h"

// "Change Screen Group": the screen group to change to, from the group
// folders on disk when the page is made.
class CChangeScreenGroupPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    void OnControlsMade() override;
};
