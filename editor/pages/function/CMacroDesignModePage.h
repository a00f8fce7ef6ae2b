#pragma once

#include <string>

#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/FunctionControlIds.h"

class COpfnMacro;
class COpfnMacroArray;
class QTreeWidget;

// "Macro Design Mode": the steps of the key's macro, one row each (function
// name, the key's text, its name, in tab-separated columns), with "Start
// List" to record a new sequence, "Insert Above"/"Insert Below" to take the
// recorded steps in around the selection, "Delete" and "Select All".
class CMacroDesignModePage : public CFunctionPage {
public:
    static constexpr int kListId = function_controls::kStepListId;

    using CFunctionPage::CFunctionPage;

    void OnStartList();
    void OnInsertAbove() { InsertRecorded(true); }
    void OnInsertBelow() { InsertRecorded(false); }
    void OnDelete();
    void OnSelectAll();
    void OnOK() override;

    // A step's row: the function name and a tab in capitals, at most 25
    // characters of the key's text, a tab and the key's name; line breaks
    // become blanks.
    std::string FormatMacroStep(const COpfnMacro& step);
    int TabStop2() const { return m_nTabStop2; }

protected:
    void OnControlsMade() override;
    void OnControlEvent(int id) override;

private:
    COpfnMacroArray* Macro() const;
    QTreeWidget* List() const;
    void SetTabStops();
    void FillMacroList();
    void InsertRecorded(bool above);

    int m_nTabStop1 = 0;
    int m_nTabStop2 = 0;
    int m_nMaxExtent = 0;
};
