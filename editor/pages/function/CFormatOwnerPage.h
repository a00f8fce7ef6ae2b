#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "editor/pages/function/CFunctionPage.h"
#include "model/CodeNameTable.h"

// A page that chooses its function's paging format (list 8016) and puts
// the page of that format into the sheet after the sheet's pages, followed
// by Help, so Help stays the last tab. Choosing another format gives the
// function a new format with its defaults (the settings of the previous one
// are not carried over) and replaces the format page. It owns the format
// page.
class CFormatOwnerPage : public CFunctionPage {
public:
    static constexpr int kFormatListId = 8016;

    CFormatOwnerPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                     const CPageServices& services, std::span<const uint16_t> formatCodes);
    ~CFormatOwnerPage() override;

    void OnFormatChange();
    int FormatId() const { return m_nFormatId; }
    CFunctionPage* FormatPage() const { return m_pFormatPage.get(); }

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;
    // After a new format page was added (before Help), with the format id
    // shown before it; the first page added follows no format (7).
    virtual void OnFormatPageAdded(int /*previousId*/) {}

private:
    // The format this page offers for an id: the id when offered, else 1+1.
    uint16_t OfferedFormat(int formatId) const;
    std::unique_ptr<CFunctionPage> MakeFormatPage(uint16_t formatId) const;
    // Puts the format page in, then Help.
    void AddFormatPage(std::unique_ptr<CFunctionPage> page, int previousId);

    std::span<const uint16_t> m_formatCodes;
    std::vector<CCodeName> m_formatNames;
    std::unique_ptr<CFunctionPage> m_pFormatPage;
    // The format id shown; 7, no format, until the page is made.
    int m_nFormatId = 7;
};
