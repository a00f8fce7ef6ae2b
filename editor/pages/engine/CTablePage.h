#pragma once

#include <map>
#include <string>

#include "editor/pages/engine/CPageTable.h"
#include "editor/pages/sheets/CPropertyPage.h"

class CObject;
class QButtonGroup;
class QComboBox;
class QLineEdit;

// A page made from its table: one control per row, every control made (the
// hidden ones too) and named by its id. Loading shows the object's fields;
// saving walks the rows in order, checks each value and writes it at once,
// and the first refused value shows its message, takes the focus and keeps
// the page (and the sheet) open. Leaving the page saves it, so the object
// holds every shown page's values when the sheet ends with OK.
//
// A page with behaviour of its own derives and fills the hooks: rows without
// a field (and the target list) are loaded and saved by LoadRow and SaveRow,
// control events arrive in OnControlEvent.
class CTablePage : public CPropertyPage {
public:
    explicit CTablePage(const CPageTable& pageTable);

    const CPageTable& PageTable() const { return m_pageTable; }
    void SetObject(CObject* object) { m_pObject = object; }
    CObject* Object() const { return m_pObject; }

    void OnInitDialog() override;
    bool OnKillActive() override { return UpdateData(true); }

    // Saves the controls into the object (true when every value passed), or
    // loads them from it.
    bool UpdateData(bool save);

    // The control of a row (or a radio button's id); null when none.
    QWidget* Control(int id) const;
    template <class W>
    W* ControlAs(int id) const {
        return qobject_cast<W*>(Control(id));
    }

protected:
    // After the controls are made, before the first load (fills lists).
    virtual void OnControlsMade() {}
    // The control of a custom row (a label unless the page makes its own).
    virtual QWidget* MakeCustomControl(const CPageRow& row);
    // Rows the table cannot exchange by itself.
    virtual void LoadRow(const CPageRow&) {}
    virtual bool SaveRow(const CPageRow&) { return true; }
    // After a whole load; after a whole save that passed (false refuses).
    virtual void OnLoaded() {}
    virtual bool OnSaved() { return true; }
    // The user changed a control (a list selection, a check, an edit's text,
    // a button press).
    virtual void OnControlEvent(int) {}

    // Shows the message, puts the focus on the control and returns false.
    bool Refuse(int id, const std::string& message);

    // The standard checks, for hooks that read their own edits: the value,
    // or nothing after the message was shown.
    std::optional<int64_t> ReadInteger(int id, int64_t low, int64_t high);
    std::optional<double> ReadNumber(int id, double low, double high);

private:
    QWidget* MakeControl(const CPageRow& row);
    void LoadBound(const CPageRow& row);
    bool SaveBound(const CPageRow& row);

    const CPageTable& m_pageTable;
    CObject* m_pObject = nullptr;
    std::map<int, QWidget*> m_controls;
    // The group the radio rows being made join.
    QButtonGroup* m_pRadioGroup = nullptr;
};
