#pragma once

#include "editor/pages/engine/CFieldBinding.h"
#include "editor/pages/function/CFunctionPage.h"

// The talk group pages of the EFJ keys: the assignable group (list 1184,
// "1" to the database's number of assignable groups, in that order) and
// the default talk group by name (list 8015, sorted, the group id kept with
// each name). Where the key has an "Assignable" box (1156), the assignable
// group list is usable only while it is ticked.
class CEFJGroupPage : public CFunctionPage {
public:
    static constexpr int kAssignableId = 1156;
    static constexpr int kIndexId = 1184;
    static constexpr int kGroupId = 8015;

    CEFJGroupPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                  const CPageServices& services, CFieldBinding index, CFieldBinding group);

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnLoaded() override;
    void OnControlEvent(int id) override;

private:
    void EnableIndex();

    CFieldBinding m_index;
    CFieldBinding m_group;
};
