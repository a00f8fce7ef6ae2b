#pragma once

#include "editor/pages/function/CFunctionPage.h"

// Base of the auxiliary input and output pages: their I/O port list offers
// ports 1 to 6 for a card and, for "  LOCAL POSITION", the position's
// further ports too. A port beyond 6 falls back to port 1 when a card is
// chosen. The list's index is the port code.
class CAuxiliaryPortPage : public CFunctionPage {
public:
    CAuxiliaryPortPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                       const CPageServices& services, int portListId);

    // Fits the port list to the chosen target (also on every target choice).
    void AdjustPortList();

protected:
    void OnLoaded() override;
    void OnControlEvent(int id) override;

private:
    int m_nPortListId;
};
