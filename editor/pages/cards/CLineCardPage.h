#pragma once

#include "editor/pages/cards/CCardSetupPage.h"

// A line page of a four-line card sheet (QPL, QTI): its rows edit the line
// chosen in the card name list (section 1 to 4; 0 means line 1) of the
// current card, else of the template. Any change marks the page modified.
// With `partnerFollows` every passed save gives all of the card's settings
// to its redundant partner.
class CLineCardPage : public CCardSetupPage {
public:
    CLineCardPage(const CPageTable& pageTable, bool partnerFollows);

    void OnCardSelected() override { Exchange(false); }

protected:
    CObject* ExchangeObject() const override;
    void OnControlEvent(int id) override;
    bool OnSaved() override;

private:
    bool m_bPartnerFollows;
};
