#pragma once

#include "editor/pages/function/CFunctionPage.h"

class CAniVotedDisplay;
class QTreeWidget;

// "Voter Setup": the voter table of an ANI voted display, one row per entry
// (voter channel, port, channel to select), with Add, Edit and Delete.
class CVoterSetupPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

    void OnAdd();
    void OnEdit();
    void OnDelete();

protected:
    void OnControlsMade() override;
    void OnControlEvent(int id) override;

private:
    CAniVotedDisplay* Display() const;
    QTreeWidget* List() const;
    void ShowRow(int row);
};
