#pragma once

#include "editor/pages/advanced/CAdvancedSetupPage.h"
#include "model/sidefiles/CE911AliTextDefs.h"

// "E911 ALI Text Message" (317): how the ALI text is cut into named fields,
// kept in AliDefs.dat. The layout is read when the page is made and
// written whenever the page saves (leaving the page, OK), whatever the
// sheet ends with.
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
    // The rows, by start position.
    void FillRows();
    // The name of the first selected row; empty after telling the user.
    std::string SelectedField(const char* noSelection) const;

    CE911AliTextDefs m_layout;
};
