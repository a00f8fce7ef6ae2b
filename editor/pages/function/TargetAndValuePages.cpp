/*
 * Builds the table of pages that are fully described by their rows: a target, a few bound values,
 * or both. TargetOnly makes the entries whose one setting is the target, with the label saying
 * whether that is a channel or a position. The remaining entries bind numbers, lists, check boxes
 * and text to members of their function class, with the permitted range given in the row. One page
 * needs code of its own: message box send takes its text from the key and not from a control.
 */
#include <QComboBox>

#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/CAssignmentPlaceHolder.h"
#include "model/functions/CAudioDistribution.h"
#include "model/functions/CChannelFrequency.h"
#include "model/functions/CChannelPatch.h"
#include "model/functions/CChannelPatchClear.h"
#include "model/functions/CEncoderClear.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderPicklist.h"
#include "model/functions/CEncoderStack.h"
#include "model/functions/CMacroTimeDelay.h"
#include "model/functions/CMessageBoxReceive.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/functions/CPosIcSelect.h"
#include "model/functions/CPosLastCall.h"
#include "model/functions/ChannelChoices.h"
#include "model/functions/EncoderChoices.h"
#include "model/keys/CKelvoKey.h"

using namespace page_rows;

namespace {

// "Message Box Send": the message the key sends is the text the key shows
// in its on state, taken again each time the page is saved.
class CMessageBoxSendPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    // The table gives this page rows for the box number and the cross indication but none for the
    // message, so this copy is where the page sets the text. It returns true in either case and so
    // does not block a save.
    bool OnSaved() override {
        auto* function = dynamic_cast<CMessageBoxSend*>(Function());
        // The function may be of another class and the page may have no key. Either way the
        // message text already stored is left as it is.
        if (function != nullptr && Key() != nullptr) {
            function->m_strMessageText = Key()->m_onLook.m_strText;
        }
        return true;
    }
};

}  // namespace

// Gives the same vector on each call. The entries hold pointers to members, not values, so one
// table serves any number of keys.
const std::vector<CFunctionPageEntry>& TargetAndValuePages() {
    // Some rows have to stay in step with each other. Channel Patch and Channel Patch Clear both
    // accept groups 1 to 64, so a group that can be patched can also be entered for clearing. The
    // receive and send pages accept the same box numbers, 1 to 65000. The macro delay takes its
    // limits from CMacroTimeDelay, but its hint is fixed text and must be edited by hand if those
    // constants change. The encoder stack's limit of 3600 seconds is one hour. Number 1156 serves
    // several unrelated check boxes, so a control number means something only together with its
    // page.
    static const std::vector<CFunctionPageEntry> pages = {
        TargetOnly("CAssignableChannelPage", 8161, "Assignable Channel", "Channel "),
        TargetOnly("CAssignablePositionPage", 8165, "Assignable Position", "Position"),
        TargetOnly("CBaseIntercomPage", 8103, "Base Intercom", "Channel "),
        TargetOnly("CBurstToneDisplayPage", 8220, "Burst Tone Display", "Channel"),
        TargetOnly("CChannelMutePage", 8123, "Channel Mute", "Channel "),
        TargetOnly("CChannelVolPage", 8108, "Channel Volume", "Channel "),
        TargetOnly("CMonitorPage", 8122, "Monitor", "Channel"),
        TargetOnly("CAniEmergencyMessageClearPage", 8189, "ANI Emergency Message Clear", "Channel"),
        TargetOnly("CAniEIndicatorPage", 8192, "ANI Emergency Indicator", "Channel"),
        TargetOnly("CAniVotedSelectPage", 8207, "ANI Select", "Channel"),
        {"CAssignmentPlaceHolderPage",
         {8163,
          "Assignment Place Holder",
          {Target("Assignment"),
           Check(1100, "Assignment Lock", &CAssignmentPlaceHolder::m_nAssignmentLock)}}},
        {"CChannelFrequencyPage",
         {8120,
          "Channel Frequency",
          {Target("Channel "),
           IndexCombo(1099, "Frequency", ChannelFrequencyChoices(), &CChannelFrequency::m_wFrequency),
           Check(1156, "Auto Hide", &CChannelFrequency::m_nAutoHide)}}},
        {"CChannelPatchPage",
         {8124,
          "Channel Patch",
          {Target("Channel "),
           IntEdit(1076, "Patch Group", &CChannelPatch::m_wPatchGroup, 1, 64).Hint("(1 to 64)")}}},
        {"CChannelPatchClearPage",
         {8125,
          "Channel Patch Clear",
          {IntEdit(1076, "Patch Group", &CChannelPatchClear::m_wPatchGroup, 1, 64).Hint("(1 to 64)")}}},
        {"CAudioDistributionPage",
         {8174,
          "Audio Distribution",
          {IndexCombo(1111, "Type", AudioDistributionTypeChoices(),
                      &CAudioDistribution::m_wDistributionType)}}},
        {"CEncoderClearPage",
         {8113,
          "Encoder Clear",
          {IndexCombo(8005, "Type", EncoderClearTypeTexts(), &CEncoderClear::m_wClearType)}}},
        {"CEncoderPadPage",
         {8117, "Encoder Pad", {IndexCombo(8028, "Digit ", EncoderPadDigitTexts(), &CEncoderPad::m_wDigit)}}},
        {"CEncoderPicklistPage",
         {8160, "Encoder Picklist", {TextEdit(8015, "Group Name", &CEncoderPicklist::m_strGroupName, 8)}}},
        {"CEncoderStackPage",
         {8119,
          "Encoder Stack",
          {IntEdit(1084, "Time-out", &CEncoderStack::m_wTimeout, 0, 3600).Hint("(0 to 3600 seconds)"),
           Check(8029, "Display Cap-Code", &CEncoderStack::m_bDisplayCapCode)}}},
        {"CMacroTimeDelayPage",
         {8176,
          "Macro Time Delay",
          {RealEdit(1115, "Delay", &CMacroTimeDelay::m_fDelay, CMacroTimeDelay::kMinDelay,
                    CMacroTimeDelay::kMaxDelay)
               .Hint("(1 to 60 seconds)")}}},
        {"CMessageBoxReceivePage",
         {8146,
          "Message Box Receive",
          {IntEdit(8020, "Box ID Number", &CMessageBoxReceive::m_wBoxId, 1, 65000)}}},
        {"CMessageBoxSendPage",
         {8177,
          "Message Box Send",
          {IntEdit(8020, "Box ID Number", &CMessageBoxSend::m_wBoxId, 1, 65000),
           Check(1156, "Cross Indicate", &CMessageBoxSend::m_nCrossIndicate)}},
         Make<CMessageBoxSendPage>},
        {"CPosLastCallPage",
         {8215, "Position Last Call", {Check(1156, "Pop Up On New Call", &CPosLastCall::m_nPopUpOnNewCall)}}},
        {"CPosIcSelectPage",
         {8216,
          "Position Intercom Select",
          {IntEdit(1205, "Dialog X Position", &CPosIcSelect::m_nDialogX, 0, 1024),
           IntEdit(1206, "Dialog Y Position", &CPosIcSelect::m_nDialogY, 0, 768)}}},
    };
    return pages;
}
