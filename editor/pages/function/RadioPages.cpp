/*
 * Builds the table of pages for radio channel, voter, timer and recorder functions. Pages that
 * need nothing but a target come from TargetOnly, and others bind lists and fields to members of
 * the function. Transmit, window timer and external recorder name a page class, since they have
 * Custom rows with no member bound to them. The two internal recorder pages share one template and
 * differ in function class, dialog number, caption and list number.
 */
#include "editor/pages/function/CRecorderPage.h"
#include "editor/pages/function/CScreenChoicePage.h"
#include "editor/pages/function/CTransmitPage.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/AuxiliaryChoices.h"
#include "model/functions/CRecorderInternal.h"
#include "model/functions/CRecorderPlayLast.h"
#include "model/functions/CSpeakerVolume.h"
#include "model/functions/CTransmit.h"
#include "model/functions/CVoterCell.h"
#include "model/functions/CVoterControl.h"
#include "model/functions/CWindowTimer.h"
#include "model/functions/ChannelChoices.h"
#include "model/functions/SpeakerChoices.h"

using namespace page_rows;

namespace {

// "Voter Control": an empty entry before the voter types stands for none
// (65535).
const CCodeName kVoterControlTypes[] = {
    {0xFFFF, ""}, {0, "Select"}, {1, "Disable"}, {2, "Normal"}, {0, nullptr},
};

// The recorder type of the internal recorder keys: an unknown stored type
// is kept.
template <class T>
CFunctionPageEntry RecorderType(const char* className, int dialogId, const char* caption, int listId) {
    // T must have an m_wRecorderType member. The list number is a parameter because the two
    // dialogs number the same row differently, 1171 and 1172.
    return {className,
            {dialogId,
             caption,
             {IndexCombo(listId, "Type", kRecorderTypeChoices, &T::m_wRecorderType).Flags(kRowNoneKeeps)}}};
}

}  // namespace

const std::vector<CFunctionPageEntry>& RadioPages() {
    using X = CTransmit;
    using W = CWindowTimer;
    // Voter Control uses a coded list because position and stored value differ there: "Select"
    // stands at position 1 after the blank entry but has code 0, so storing the position would be
    // off by one. The last element of that code table also has code 0, and just its null text
    // tells it from "Select". The Window Timer limit of 86400 seconds is one day, 24 x 3600. The
    // burst rows take their numbers from CBurstEditPage, so renumbering belongs there, not in this
    // table. The voter cell's interlock code is a string member, unlike the numeric one of the
    // auxiliary output.
    static const std::vector<CFunctionPageEntry> pages = {
        TargetOnly("CPositionIntercomPage", 8127, "Position Intercom", "Position"),
        TargetOnly("CPublicAddressPage", 8168, "Public Address", "Channel"),
        TargetOnly("CR2MutePage", 8128, "R2 Mute", "Channel"),
        TargetOnly("CRepeaterDisablePage", 8130, "Repeater Disable", "Channel"),
        TargetOnly("CSelectPage", 8131, "Select", "Channel"),
        TargetOnly("CSelfRepeatPage", 8169, "Self Repeat", "Channel"),
        {"CTransmitPage",
         {8134,
          "Transmit",
          {Target("Channel "),
           IndexCombo(1099, "Xmit Frequency", ChannelCellFrequencyChoices(), &X::m_wTransmitFrequency),
           IndexCombo(CBurstEditPage::kBurstTypeId, "Burst Type", ChannelCellBurstTypeChoices(),
                      &X::m_wBurstType),
           Label(CBurstEditPage::kBurstLabelId, "Burst Frequency "),
           Label(CBurstEditPage::kBurstRangeId, "(0 to 3000 Hz)"),
           Custom(CBurstEditPage::kBurstId, ERowKind::textEdit, "")}},
         Make<CTransmitPage>},
        {"CSpeakerVolumeSetPage",
         {8171,
          "Speaker Volume",
          {IndexCombo(8005, "Type", SpeakerVolumeSpeakerChoices(), &CSpeakerVolume::m_wSpeaker)}}},
        {"CVoterCellPage",
         {1071,
          "Voter Cell",
          {Target("Channel  "), IndexCombo(1088, "I/O Port", kVoterPortChoices, &CVoterCell::m_wIoPort),
           IndexCombo(8005, "Type", kVoterTypeChoices, &CVoterCell::m_wVoterType),
           Bound(ERowKind::textEdit, 1089, "Interlock Code", &CVoterCell::m_strInterlockCode)
               .Flags(kRowDigits)}}},
        {"CVoterControlPage",
         {8154,
          "Voter Control",
          {CodedCombo(8005, "Type", std::span<const CCodeName>(kVoterControlTypes),
                      &CVoterControl::m_wVoterType)}}},
        {"CWindowTimerPage",
         {8157,
          "Window Timer",
          {IntEdit(1102, "Interval", &W::m_dwInterval, 0, 86400).Hint("(0 to 86400 seconds)"),
           Check(1090, "Auto Hide", &W::m_bAutoHide),
           Custom(function_controls::kScreenListId, ERowKind::textCombo, "Screen Name ")}},
         Make<CScreenChoicePage<W, &W::m_strScreenName>>},
        {"CRecorderPage",
         {8129,
          "Recorder (External)",
          {Custom(CRecorderPage::kCommandId, ERowKind::custom, "Type"),
           Custom(CRecorderPage::kComPortId, ERowKind::custom, "COM Port "),
           Custom(CRecorderPage::kManufacturerId, ERowKind::custom, "Manufacturer")}},
         Make<CRecorderPage>},
        RecorderType<CRecorderInternal>("CRecorderInternalPage", 8191, "Recorder (Internal)", 1171),
        RecorderType<CRecorderPlayLast>("CRecorderPlayLastPage", 8187, "Recorder Play Last", 1172),
    };
    return pages;
}
