#pragma once

#include <memory>
#include <string>

#include "editor/pages/function/CEncoderFormatBasePage.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "model/functions/CEncoderToneStep.h"

class CEncoderFormatCustom;
class QTreeWidget;

// "Custom": the tone steps of a custom paging format (1 to 23), one row each
// in the list, with the step shown in the edits below it. A value is taken
// (clamped to its range and shown as taken) when its edit is left, and goes
// into the format's step at once; the step count grows or cuts the list the
// same way. Edit 8012 is both the shown step's first level and the format's
// common level.
class CFormatCustomPage : public CEncoderFormatBasePage {
public:
    static constexpr int kStepCountId = 8057;
    static constexpr int kListId = function_controls::kStepListId;
    static constexpr int kTotalId = 1116;
    static constexpr int kFrequency1Id = 8055;
    static constexpr int kFrequency2Id = 8056;
    static constexpr int kLevel1Id = 8012;
    static constexpr int kLevel2Id = 8014;
    static constexpr int kDurationId = 8013;
    static constexpr int kMaxSteps = 23;

    using CEncoderFormatBasePage::CEncoderFormatBasePage;
    ~CFormatCustomPage() override;

    void OnStepSelect();
    void OnStepCountChange();
    // Cuts the steps to the count last entered (queued by a smaller count,
    // so it runs after the focus has moved on).
    void TrimSteps();
    // Takes the value of a step edit into the shown step.
    void ApplyStepEdit(int id);
    // Shows a step's row at its index (a missing step as zeros).
    void FormatStepRow(int index, const CEncoderToneStep* step);
    void ShowTotalDuration();
    long GetTotalDuration() const;
    // A step's row: number, tones, levels and duration in tab-separated
    // columns.
    static std::string StepRowText(int index, const CEncoderToneStep* step);

    int Selected() const { return m_nSelected; }

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool OnSaved() override;

private:
    CEncoderFormatCustom* Custom() const;
    QTreeWidget* List() const;
    void SetTabStops();
    void SelectRow(int index);
    // Grows or cuts the steps to the count in edit 8057; a smaller count
    // is cut at once or queued.
    void ApplyStepCount(bool trimAtOnce);

    std::unique_ptr<CEncoderToneStep> m_pWorkStep;
    int m_nSelected = -1;
    int m_nNewCount = 0;
};
