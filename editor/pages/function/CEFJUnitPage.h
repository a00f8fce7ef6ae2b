#pragma once

#include "editor/pages/engine/CFieldBinding.h"
#include "editor/pages/function/CFunctionPage.h"

// The radio unit pages of the EFJ keys: a unit chosen by name (list 1191,
// the unit id kept with each name) or typed by its id ("UID", 1192); the
// two follow each other. A typed id without a name must lie between 1 and
// 8000.
class CEFJUnitPage : public CFunctionPage {
public:
    static constexpr int kNameId = 1191;
    static constexpr int kUidId = 1192;

    CEFJUnitPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                 const CPageServices& services, CFieldBinding unit);

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    // Selects the name whose text is the unit's name, none when no entry is.
    void SelectUnit(int64_t unitId);

    CFieldBinding m_unit;
};
