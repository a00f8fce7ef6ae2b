#pragma once

#include <span>

#include "editor/pages/function/CFunctionPage.h"

class CRecorder;

// "Recorder (External)": the command sent to an external recorder, the
// COM port it is on and its maker. The commands offered are the maker's;
// a recorder of a maker the editor does not know shows no command and
// keeps its three settings until a known maker is chosen.
class CRecorderPage : public CFunctionPage {
public:
    static constexpr int kCommandId = 8005;
    static constexpr int kComPortId = 8006;
    static constexpr int kManufacturerId = 1114;

    using CFunctionPage::CFunctionPage;

protected:
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    CRecorder* Recorder() const;
    // Fills the command list with the maker's commands (none for an unknown
    // maker).
    void FillCommands(uint32_t manufacturer);
    void OnManufacturerChange();

    std::span<const char* const> m_commands;
};
