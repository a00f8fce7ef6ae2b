#include "runtime/keys/core/OperatorMessages.h"

#include <algorithm>
#include <array>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/keys/core/CMainFrameCalls.h"
#include "runtime/keys/core/COperatorMessageSink.h"

namespace {

struct SOperatorMessage {
    int code;
    std::string_view text;
};

// Ascending by code. The texts are the ones operators know; their wording
// (spelling included) stays as it is.
constexpr std::array kMessages = std::to_array<SOperatorMessage>({
    {1, "Can not perform this operation because this position is not active!"},
    {2, "The card has failed or is missing!"},
    {3, "No channel assigned!"},
    {4, "Incorrect card type assigned"},
    {6, "The Selected channel has failed or is missing!"},
    {7, "The channel has been taken over by a supervisor!"},
    {8, "The frequency for this button exceeds the frequency setting of the channel!"},
    {10, "This operation is blocked because there is no channel Selected!"},
    {20,
     "The transmit is blocked because one or more of the Selected channels is Local Busied with another "
     "Selected channel!"},
    {22, "The transmit is blocked because the channel is Local or Cross Busied with another channel!"},
    {23, "Too many channels selected. Max is 8."},
    {31, "This channel is a receive only channel!"},
    {32, "These channels are receive only channels!"},
    {41, "The Selected channel has failed or is missing!"},
    {42, "One or more of the Selected channel has failed or is missing!"},
    {101, "The Selected channel has been taken over by a supervisor!"},
    {102, "One or more of the Selected channels has been taken over by a supervisor!"},
    {103, "R2 Mute not enabled for a channel"},
    {200, "Invalid Selected channel list."},
    {210, "Can not perform this operation while transmitting!"},
    {250, "This channel is not programmed for burst tone operation (Burst Tone Duration = 0)!"},
    {255, "This channel is not programmed for DTMF burst tone operation (DTMF Burst Duration = 0)!"},
    {330, "Can not change the frequency of the Selected channel with Simul-Select on!"},
    {340, "This channel is not programmed for this frequency!"},
    {350, "Can not mute the Selected channel!"},
    {360, "Can not change the Channel volume of a Selected channel!"},
    {500, "Can not talk to your own position!"},
    {505, "This position is not in the system or the button parameter is incorrect!"},
    {506, "Cannot use Position Intercom while transmitting"},
    {507, "Cannot transmit while using Position Intercom"},
    {520, "This channel is in a Local Busy list with another selected channel!"},
    {530, "Did not transmit on any channel!"},
    {532, "The page entry is invalid!"},
    {534, "The encoder stack is sending!"},
    {536, "Can not transmit the stack while DTMF Live is active!"},
    {538, "Still waiting to confirm the previous digit!"},
    {540, "This page is not programmable!"},
    {542, "Unable to save new encoder page!"},
    {560, "A channel must be selected to use Phone Patch!"},
    {562, "The telephone must be connected to use Phone Patch!"},
    {564, "The selected channel is a receiver and can not transmit in a Phone Patch!"},
    {566, "Simul-Select must be off to use Phone Patch!"},
    {568, "Phone Patch canceled because the selected channel was changed!"},
    {569, "No phone book entry selected!"},
    {570, "Phone number format error!"},
    {571, "Phone must be on to dial!"},
    {572, "Aleady dialing a number!"},
    {573, "Can't use Phone Patch with QEL phones"},
    {600, "This window is an input indicator only!"},
    {601, "Input acknowledged at this position"},
    {602, "Input acknowledged at another position"},
    {700, "The ADC card has failed or is missing"},
    {701, "Select audio distribution is not available"},
    {702, "Unselect audio distribution is not available"},
    {800, "Public Address is currently busy"},
    {801, "Channel not setup for PA!"},
    {850, "Cannot change the assignment because the placeholder is locked!"},
    {852, "A position has not been selected for assignment!"},
    {900, "No recorder installed or set up"},
    {901, "Already playing back a recording"},
    {902, "No recordings to play back"},
    {903, "Currently recording and cannot playback"},
    {1000, "No emergency message"},
    {1001, "Select a single emergency message first!"},
    {1002, "No calls to select!"},
    {1100, "The Phone channel card is failed or missing"},
    {1101, "Currently on line"},
    {1102, "Phone line is in use by another position"},
    {1103, "Phone must be on line"},
    {1104, "Phone must be on line to dial"},
    {1105, "Cannot dial while conference call is on line"},
    {1106, "No phone number programmed"},
    {1107, "No digit programmed"},
    {1108, "Too many digits"},
    {1109, "No number dialed yet"},
    {1110, "Phone must be on to flash"},
    {1111, "Cannot flash conferenced calls"},
    {1112, "Cannot conference a Tri-Receive channel"},
    {1113, "Cannot conference a patched radio channel"},
    {1114, "Cannot conference a patched phone line"},
    {1115, "Too many conference members"},
    {1116, "Conferenced by another position"},
    {1117, "Phone must be on line or on hold to conference"},
    {1118, "Too many phones on line for this action"},
    {1119, "Can't Unselect while phones are on line"},
    {1120, "Can't patch a conferenced phone line"},
    {1121, "Can't patch a conferenced channel"},
    {1122, "Can't conference a patched phone line"},
    {1123, "Can't conference a patched channel"},
    {1124, "Phone line must be on line or on hold to patch"},
    {1125, "No phone lines on hold"},
    {1126, "Release this phone line first"},
    {1127, "No phone lines available"},
    {1128, "Release this phone line first"},
    {1129, "No phone lines are ringing"},
    {1130, "Can't use timed toggle alert tone when a phone is on line"},
    {1131, "Call notes already displayed"},
    {1132, "No call picked up yet"},
    {1200, "Cannot change position volume for this position"},
    {1201, "Must unmute position volumes before changing volume"},
    {1202, "No position has called yet"},
    {1203, "No positions selected!"},
    {1300, "No screen group assigned"},
    {1301, "Screen group not found"},
    {1400, "Incorrect password"},
    {1500, "Operator Login/Logout not required"},
    {1600, "No valid ANI data available"},
    {1601, "ALI controller not available or on line"},
    {1602, "No NPD programmed for this area code"},
    {1603, "Select a dropped E911 call first"},
    {1604, "Dropped call, use the Ring Back function"},
    {1605, "No E911 call selected"},
    {1606, "No number to dial"},
    {1607, "Phone already on line, can't do ring back"},
    {1608, "No phone lines available for ring back"},
    {1609, "Not a dropped call, use Call Pickup"},
    {1610, "Error: Line is not on line"},
    {1611, "Cannot change to TDD mode while conferenced"},
    {1612, "Not in TDD mode"},
    {1613, "Still sending TDD message, please wait..."},
    {1614, "Cannot barge in because a phone is on line"},
    {1615, "Not an E911 phone line"},
    {1616, "E911 card too busy"},
    {1617, "Phone line is missing"},
    {1618, "Already barged in"},
    {1619, "Cannot barge in while conferenced"},
    {1620, "Server not available for printing"},
    {1621, "Server not available for faxing"},
    {1622, "No ALI data to send"},
    {1633, "Not a dropped call queue"},
    {1644, "Server is not available"},
    {1655, "Empty the dropped call queue first"},
    {1656, "E911 Statistics Utility is not installed"},
    {1657, "E911 Call Search Utility is not installed"},
    {1658, "E911 Abandoned Call Utility is not installed"},
    {1659, "E911 Diagnostics Utility is not installed"},
    {1660, "Barge In is disabled for this phone line"},
});

static_assert(std::is_sorted(kMessages.begin(), kMessages.end(),
                             [](const SOperatorMessage& a, const SOperatorMessage& b) {
                                 return a.code < b.code;
                             }));

}  // namespace

std::string_view OperatorMessageText(int code) {
    const auto found = std::lower_bound(kMessages.begin(), kMessages.end(), code,
                                        [](const SOperatorMessage& m, int c) { return m.code < c; });
    return found != kMessages.end() && found->code == code ? found->text : std::string_view();
}

bool IsSilentOperatorMessage(int code) {
    return code == 0 || code == kMsgInputAcknowledgedHere || code == kMsgInputAcknowledgedElsewhere;
}

void ShowOperatorMessage(int code) {
    std::string_view text = OperatorMessageText(code);
    text = text.substr(0, kOperatorMessageTextSize - 1);
    SetMessagePaneText(text);
    if (!IsSilentOperatorMessage(code)) {
        if (CNotificationSink* sink = TheNotificationSink()) {
            sink->PostNotification(NotifyId::PlaySound, 0);
        }
    }
    NoteOperatorMessage(code);
}
