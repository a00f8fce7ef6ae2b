#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "editor/pages/advanced/CAdvancedSetupPage.h"
#include "model/sidefiles/CE911AliTextDefs.h"

// "E911 ALI Text Message" (317): how the ALI text is cut into named fields,
// kept in AliDefs.dat. The layout is read when the page is made and
// written when the page saves (leaving the page, OK), whatever the sheet
// ends with, but only when it differs from what the file holds or the file
// there did not read whole (it is then kept aside first): an untouched
// page leaves the file as it is.
class CAliTextPage : public CAdvancedSetupPage {
public:
    static constexpr int kListId = 826;
    static constexpr int kAddId = 827;
    static constexpr int kEditId = 828;
    static constexpr int kDeleteId = 829;
    static constexpr int kTotalLengthId = 830;

    CAliTextPage();

    const CE911AliTextDefs& Layout() const { return m_layout; }

protected:
    void OnAdd() override;
    void OnEdit() override;
    void OnDelete() override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    bool OnSaved() override;

private:
    // A layout's contents: the total and each field's name, start, length
    // and number, in name order.
    struct Contents {
        int32_t total = 0;
        std::vector<std::tuple<std::string, int32_t, int32_t, int32_t>> fields;
        bool operator==(const Contents&) const = default;
    };
    static Contents ContentsOf(const CE911AliTextDefs& layout);

    // The rows, by start position.
    void FillRows();
    // The name of the first selected row; empty after telling the user.
    std::string SelectedField(const char* noSelection) const;

    CE911AliTextDefs m_layout;
    // What the file holds: as read (the default layout when there is none)
    // or as last written.
    Contents m_fileContents;
    // The file there did not read whole: the next save keeps it aside and
    // writes the layout, changed or not.
    bool m_bFileUnreadable = false;
};
