#pragma once

#include "editor/pages/function/CFunctionPage.h"

// "Position Volume": the position (a PIC card) and its default speaker and
// volumes; the default volume must lie between the minimum and the maximum.
class CPosVolControlPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    void OnControlsMade() override;
    bool OnSaved() override;
};
