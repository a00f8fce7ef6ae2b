#pragma once

#include "editor/pages/function/CFunctionPage.h"

class CSerialCADInterface;
class CSerialCADMacro;
class QTreeWidget;

// "Translation": the strings a serial CAD interface knows and the key
// function each one runs. A string is added with the function chosen in
// list 1087, whose own parameter sheet then opens; a double click on a row
// opens the sheet of its function again. The table is edited in place on
// the sheet's copy of the key's function.
class CSerialTranslationPage : public CFunctionPage {
public:
    static constexpr int kListId = 1085;
    static constexpr int kStringId = 1088;
    static constexpr int kFunctionId = 1087;
    static constexpr int kAddId = 1157;
    static constexpr int kDeleteId = 1155;

    using CFunctionPage::CFunctionPage;

    // How many characters of a string a row shows.
    int DisplayWidth() const { return m_nDisplayWidth; }

protected:
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void OnControlsMade() override;
    void OnControlEvent(int id) override;

private:
    CSerialCADInterface* Interface() const;
    QTreeWidget* List() const;
    // The row of an entry: the string, cut with "...." when it is longer
    // than the display width, and the name of its function's type.
    void ShowRow(int row);
    void OnSelectionChange();
    // Shows the selected entry's string and function, or clears both.
    void ShowSelection();
    void OnAdd();
    void OnDelete();
    // Runs the parameter sheet of an entry's function; OK replaces it.
    void EditFunction(CSerialCADMacro& entry);

    int m_nSelection = -1;
    int m_nDisplayWidth = 20;
};
