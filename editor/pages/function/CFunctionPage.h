#pragma once

#include <cstdint>
#include <string>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CPageServices.h"
#include "model/CCardData.h"

class CData;
class CKelvoKey;
class QComboBox;
class QLabel;

// Base of every function parameter page: a table page that edits the
// sheet's copy of the key's function object and, where its table has the
// target list (610), lets the user bind the function to a card, a special
// target or an assignable channel. OK on any page ends the whole sheet.
class CFunctionPage : public CTablePage {
public:
    static constexpr int kTargetId = 610;

    CFunctionPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                  const CPageServices& services);

    void SetFunction(CData* function);
    CData* Function() const { return m_pFunction; }
    CKelvoKey* Key() const { return m_pKey; }
    uint16_t FunctionType() const { return m_nFunctionType; }
    const CPageServices& Services() const { return m_services; }

    void OnOK() override;

    // Fills a target list with what the binding mask offers: the special
    // targets, the card names of the map, the assignable channels.
    void FillTargetCombo(QComboBox* combo, uint16_t bindingMask) const;
    // FillTargetCombo, and for a list left empty the one entry
    // "  Names Not Found.", disabled and selected.
    void FillTargetList(QComboBox* combo, uint16_t bindingMask) const;
    // The channel of an assignable channel entry, -1 for any other text.
    int ParseAssignableChannel(const std::string& text) const;
    // The entry of an assignable channel; empty for one the system lacks.
    std::string MakeAssignableChannelName(int channel) const;
    static uint16_t CardTypeToBindingKind(int32_t cardType);

    // Lists the screens of the current group; false (list disabled) when
    // the group cannot be entered or holds no screen.
    bool FillScreenCombo(QComboBox* combo, QLabel* status) const;
    // A screen list with " None " at its top: FillScreenCombo, and false
    // when no screen is listed (the list then shows and stores nothing).
    bool FillScreenChoice(QComboBox* combo) const;
    // Shows a screen name in such a list: " None " for none.
    static void LoadScreenChoice(QComboBox* combo, const std::string& stored);
    // Stores the choice: " None " as none. A stored screen the group no
    // longer has, so that nothing is selected, stays as it is.
    static void SaveScreenChoice(const QComboBox* combo, std::string& stored);
    // The group whose screens are listed: the work group, else the run-mode
    // group; false with the reason in the status line when neither can be
    // entered.
    bool GetGroupFolder(std::string& group, QLabel* status) const;
    // Gives the control the fixed-pitch font the rows' columns are set in.
    void SetFixedFont(int id);
    int MaxCharWidth() const { return m_nMaxCharWidth; }
    int BaseUnits() const { return m_nBaseUnits; }

protected:
    // The binding fields a target list edits.
    struct CBindingRef {
        uint16_t& kind;
        uint16_t& assignableChannel;
        CCardData& card;
        // The card's section; null when the binding keeps none.
        uint16_t* subIndex;
    };

    // The targets list 610 offers: the function's binding mask.
    virtual uint16_t TargetMask() const;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    // The number of assignable channels the target list offers (at most 64).
    int AssignableChannelCount() const;
    // Shows a binding in a target list, or stores the list's choice in it.
    void LoadBinding(QComboBox* combo, const CBindingRef& binding) const;
    void SaveBinding(QComboBox* combo, const CBindingRef& binding) const;

private:
    // The function's own binding (the receive channel of a channel cell).
    CBindingRef Binding() const;

    uint16_t m_nFunctionType;
    CData* m_pFunction = nullptr;
    CKelvoKey* m_pKey;
    const CPageServices& m_services;
    int m_nMaxCharWidth = -1;
    int m_nBaseUnits = 0xFFFF;
};
