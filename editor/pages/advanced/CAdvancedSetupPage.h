#pragma once

#include <string>
#include <vector>

#include "editor/pages/engine/CTablePage.h"

class CAdvancedSetupSheet;
class CQelInfo;
class CQelMap;

// The base of the pages of the "Card Cage Advanced Setup" sheet: a table
// page whose rows edit the sheet's copy of the system settings. A page with
// position lists (602 "Primary ", 603 "Secondary ") names the two settings
// they edit; the lists offer the map's PIC cards, and a name that names no
// PIC is replaced by the first (or second) PIC's. Every page's OK gives the
// settings copy to the working map.
class CAdvancedSetupPage : public CTablePage {
public:
    static constexpr int kPrimaryId = 602;
    static constexpr int kSecondaryId = 603;

    explicit CAdvancedSetupPage(const CPageTable& pageTable);

    CAdvancedSetupSheet* AdvancedSheet() const;
    // The sheet's settings copy and working map.
    CQelInfo& Settings() const;
    CQelMap& WorkMap() const;

    bool IsInitialised() const { return m_bInitialised; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified) { m_bModified = modified; }

    void OnInitDialog() override;
    void OnOK() override;

protected:
    // The settings the position lists edit (602, and 603 when not null).
    void SetPositionSettings(std::string CQelInfo::*primary, std::string CQelInfo::*secondary);

    // A setting held in an array of the system map (the ALI settings, the
    // number plan digits) that a custom row edits: an integer (an edit with
    // the row's range, or a list's index) or a text; null for other rows.
    virtual int32_t* IntegerSetting(int /*id*/) { return nullptr; }
    virtual std::string* TextSetting(int /*id*/) { return nullptr; }

    // The ids of the "Add", "Edit" and "Delete" buttons of the page's list;
    // their presses go to OnAdd, OnEdit and OnDelete.
    void SetListButtons(int addId, int editId, int deleteId);
    virtual void OnAdd() {}
    virtual void OnEdit() {}
    virtual void OnDelete() {}

    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    void FillPositionCombos();

    std::string CQelInfo::*m_primary = nullptr;
    std::string CQelInfo::*m_secondary = nullptr;
    int m_nAddId = 0;
    int m_nEditId = 0;
    int m_nDeleteId = 0;
    bool m_bInitialised = false;
    bool m_bModified = false;
};

// Rows bound to the settings of the system map, and the captions of the
// groups of controls (negative ids: they have none of their own).
namespace advanced_rows {

template <class M>
CFieldBinding Setting(M CQelInfo::*member) {
    return CFieldBinding::Of<CQelInfo, M>(member, std::span<const CField<CQelInfo>>{});
}
inline CPageRow Bound(CPageRow row, CFieldBinding field) {
    row.field = std::move(field);
    return row;
}
inline CPageRow Group(int id, const char* caption) {
    return page_rows::Label(id, caption);
}

}  // namespace advanced_rows
