#pragma once

#include <array>

#include "editor/pages/advanced/CAdvancedSetupPage.h"
#include "model/sysmap/CQelInfo.h"

class QTreeWidget;

// "ANI Lists" (253): the caller names and groups of the three ANI decoders
// (MDC-1200, GE-Star, Transcrypt). The page edits copies of the working
// map's lists and gives them back whenever it saves (leaving the page, OK).
class CAniListsPage : public CAdvancedSetupPage {
public:
    static constexpr int kDecoderId = 673;
    static constexpr int kListId = 672;
    static constexpr int kAddId = 669;
    static constexpr int kEditId = 670;
    static constexpr int kDeleteId = 671;

    CAniListsPage();

    // Empties the destination and fills it with copies of the source's entries.
    static void CopyAniList(CQelInfo::AniList& destination, const CQelInfo::AniList& source);

protected:
    void OnControlsMade() override;
    bool OnSaved() override;
    void OnControlEvent(int id) override;
    void OnAdd() override;
    void OnEdit() override;
    void OnDelete() override;

private:
    void FillRows();
    // The caller id of the one selected row; empty after telling the user.
    std::string SelectedId(const char* noSelection) const;

    std::array<CQelInfo::AniList, 3> m_lists;
    int m_nShown = 0;
};
