/*
 * Turns message codes into pane text, an error sound and a call to the message sink. The texts sit
 * in a table ordered by code and are found by binary search. ShowMessageNow does the actual
 * showing, and the public functions only decide when it runs. While a COperatorMessageHold lives,
 * the message of an accepted press waits in a slot of the current thread; another message, or the
 * end of the outermost hold, brings it out. Counter and slot belong to the thread, so a hold on
 * one thread delays nothing on another.
 */
#include "runtime/keys/core/OperatorMessages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/RuntimeServices.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/COperatorMessageHost.h"

namespace {

// One row of the table. The text is a view of a string literal, which lives as long as the
// program, so a view handed out by a lookup never dangles and needs no copy.
struct SOperatorMessage {
    int code;
    std::string_view text;
};

// Ascending by code. The texts are the ones operators know; their wording
// (spelling included) stays as it is.
constexpr std::array kMessages = std::to_array<SOperatorMessage>({
    {OperatorMessageId::PositionNotActive,
     "Can not perform this operation because this position is not active!"},
    {OperatorMessageId::CardFailed, "The card has failed or is missing!"},
    {OperatorMessageId::NoChannelAssigned, "No channel assigned!"},
    {OperatorMessageId::WrongCardType, "Incorrect card type assigned"},
    {OperatorMessageId::ChannelFailed, "The Selected channel has failed or is missing!"},
    {OperatorMessageId::TakenOver, "The channel has been taken over by a supervisor!"},
    {OperatorMessageId::FrequencyBeyond,
     "The frequency for this button exceeds the frequency setting of the channel!"},
    {OperatorMessageId::NothingSelected, "This operation is blocked because there is no channel Selected!"},
    {OperatorMessageId::SelectedBusyEachOther,
     "The transmit is blocked because one or more of the Selected channels is Local Busied with another "
     "Selected channel!"},
    {OperatorMessageId::Busied,
     "The transmit is blocked because the channel is Local or Cross Busied with another channel!"},
    {OperatorMessageId::TooManySelected, "Too many channels selected. Max is 8."},
    {OperatorMessageId::ReceiveOnly, "This channel is a receive only channel!"},
    {OperatorMessageId::ReceiveOnlyMany, "These channels are receive only channels!"},
    {OperatorMessageId::SelectedFailed, "The Selected channel has failed or is missing!"},
    {OperatorMessageId::SelectedFailedMany, "One or more of the Selected channel has failed or is missing!"},
    {OperatorMessageId::SelectedTakenOver, "The Selected channel has been taken over by a supervisor!"},
    {OperatorMessageId::SelectedTakenOverMany,
     "One or more of the Selected channels has been taken over by a supervisor!"},
    {OperatorMessageId::R2MuteNotEnabled, "R2 Mute not enabled for a channel"},
    {OperatorMessageId::BadSelection, "Invalid Selected channel list."},
    {OperatorMessageId::Transmitting, "Can not perform this operation while transmitting!"},
    {OperatorMessageId::NoBurstDuration,
     "This channel is not programmed for burst tone operation (Burst Tone Duration = 0)!"},
    {OperatorMessageId::NoDtmfBurstDuration,
     "This channel is not programmed for DTMF burst tone operation (DTMF Burst Duration = 0)!"},
    {OperatorMessageId::SelectedInSimulSelect,
     "Can not change the frequency of the Selected channel with Simul-Select on!"},
    {OperatorMessageId::FrequencyNotProgrammed, "This channel is not programmed for this frequency!"},
    {OperatorMessageId::SelectedCannotMute, "Can not mute the Selected channel!"},
    {OperatorMessageId::SelectedVolume, "Can not change the Channel volume of a Selected channel!"},
    {OperatorMessageId::OwnPosition, "Can not talk to your own position!"},
    {OperatorMessageId::NotAPosition,
     "This position is not in the system or the button parameter is incorrect!"},
    {OperatorMessageId::IntercomWhileTransmitting, "Cannot use Position Intercom while transmitting"},
    {OperatorMessageId::TransmitWhileIntercom, "Cannot transmit while using Position Intercom"},
    {OperatorMessageId::LocalBusySelected,
     "This channel is in a Local Busy list with another selected channel!"},
    {OperatorMessageId::NoChannelTransmitted, "Did not transmit on any channel!"},
    {OperatorMessageId::PageEntryInvalid, "The page entry is invalid!"},
    {OperatorMessageId::StackSending, "The encoder stack is sending!"},
    {OperatorMessageId::StackWhileDtmfLive, "Can not transmit the stack while DTMF Live is active!"},
    {OperatorMessageId::DigitUnconfirmed, "Still waiting to confirm the previous digit!"},
    {OperatorMessageId::PageNotProgrammable, "This page is not programmable!"},
    {OperatorMessageId::PageNotSaved, "Unable to save new encoder page!"},
    {OperatorMessageId::PatchNeedsChannel, "A channel must be selected to use Phone Patch!"},
    {OperatorMessageId::TelephoneOnHook, "The telephone must be connected to use Phone Patch!"},
    {OperatorMessageId::ReceiverCannotPatch,
     "The selected channel is a receiver and can not transmit in a Phone Patch!"},
    {OperatorMessageId::SimulSelectOn, "Simul-Select must be off to use Phone Patch!"},
    {OperatorMessageId::PhonePatchCanceled, "Phone Patch canceled because the selected channel was changed!"},
    {OperatorMessageId::NoPhoneBookEntry, "No phone book entry selected!"},
    {OperatorMessageId::PhoneNumberFormat, "Phone number format error!"},
    {OperatorMessageId::PhoneOff, "Phone must be on to dial!"},
    {OperatorMessageId::AlreadyDialing, "Aleady dialing a number!"},
    {OperatorMessageId::PatchWithQelPhones, "Can't use Phone Patch with QEL phones"},
    {OperatorMessageId::InputIndicatorOnly, "This window is an input indicator only!"},
    {OperatorMessageId::InputAcknowledgedHere, "Input acknowledged at this position"},
    {OperatorMessageId::InputAcknowledgedElsewhere, "Input acknowledged at another position"},
    {OperatorMessageId::AdcMissing, "The ADC card has failed or is missing"},
    {OperatorMessageId::AudioDistSelectRefused, "Select audio distribution is not available"},
    {OperatorMessageId::AudioDistUnselectRefused, "Unselect audio distribution is not available"},
    {OperatorMessageId::PaBusy, "Public Address is currently busy"},
    {OperatorMessageId::NotSetUpForPa, "Channel not setup for PA!"},
    {OperatorMessageId::PlaceHolderLocked, "Cannot change the assignment because the placeholder is locked!"},
    {OperatorMessageId::NoPositionSelected, "A position has not been selected for assignment!"},
    {OperatorMessageId::NoRecorder, "No recorder installed or set up"},
    {OperatorMessageId::AlreadyPlaying, "Already playing back a recording"},
    {OperatorMessageId::NoRecordings, "No recordings to play back"},
    {OperatorMessageId::RecordingNoPlayback, "Currently recording and cannot playback"},
    {OperatorMessageId::NoEmergency, "No emergency message"},
    {OperatorMessageId::SelectEmergencyFirst, "Select a single emergency message first!"},
    {OperatorMessageId::NoCalls, "No calls to select!"},
    {OperatorMessageId::PhoneCardFailed, "The Phone channel card is failed or missing"},
    {OperatorMessageId::CurrentlyOnLine, "Currently on line"},
    {OperatorMessageId::LineInUseElsewhere, "Phone line is in use by another position"},
    {OperatorMessageId::MustBeOnLine, "Phone must be on line"},
    {OperatorMessageId::MustBeOnLineToDial, "Phone must be on line to dial"},
    {OperatorMessageId::ConferenceOnLineNoDial, "Cannot dial while conference call is on line"},
    {OperatorMessageId::NoNumber, "No phone number programmed"},
    {OperatorMessageId::NoDigit, "No digit programmed"},
    {OperatorMessageId::TooManyDigits, "Too many digits"},
    {OperatorMessageId::NoNumberDialed, "No number dialed yet"},
    {OperatorMessageId::MustBeOnToFlash, "Phone must be on to flash"},
    {OperatorMessageId::CannotFlashConference, "Cannot flash conferenced calls"},
    {OperatorMessageId::ConferenceTri, "Cannot conference a Tri-Receive channel"},
    {OperatorMessageId::ConferencePatchedChannel, "Cannot conference a patched radio channel"},
    {OperatorMessageId::NoConferencePatchedLine, "Cannot conference a patched phone line"},
    {OperatorMessageId::TooManyMembers, "Too many conference members"},
    {OperatorMessageId::ConferencedElsewhere, "Conferenced by another position"},
    {OperatorMessageId::ConferenceNeedsLine, "Phone must be on line or on hold to conference"},
    {OperatorMessageId::TooManyPhones, "Too many phones on line for this action"},
    {OperatorMessageId::UnselectWhileOnLine, "Can't Unselect while phones are on line"},
    {OperatorMessageId::PatchConferencedLine, "Can't patch a conferenced phone line"},
    {OperatorMessageId::PatchConferencedChannel, "Can't patch a conferenced channel"},
    {OperatorMessageId::ConferencePatchedLine, "Can't conference a patched phone line"},
    {OperatorMessageId::NoConferencePatchedChannel, "Can't conference a patched channel"},
    {OperatorMessageId::LineNotPatchable, "Phone line must be on line or on hold to patch"},
    {OperatorMessageId::NoHeldLines, "No phone lines on hold"},
    {OperatorMessageId::ReleaseFirst, "Release this phone line first"},
    {OperatorMessageId::NoLinesAvailable, "No phone lines available"},
    {OperatorMessageId::ReleaseLineFirst, "Release this phone line first"},
    {OperatorMessageId::NoLinesRinging, "No phone lines are ringing"},
    {OperatorMessageId::TimedToggleOnLine, "Can't use timed toggle alert tone when a phone is on line"},
    {OperatorMessageId::CallNotesDisplayed, "Call notes already displayed"},
    {OperatorMessageId::NoCallPickedUp, "No call picked up yet"},
    {OperatorMessageId::PositionVolumeRefused, "Cannot change position volume for this position"},
    {OperatorMessageId::PositionVolumesMuted, "Must unmute position volumes before changing volume"},
    {OperatorMessageId::NoPositionCalled, "No position has called yet"},
    {OperatorMessageId::NoPositionsSelected, "No positions selected!"},
    {OperatorMessageId::NoScreenGroup, "No screen group assigned"},
    {OperatorMessageId::ScreenGroupNotFound, "Screen group not found"},
    {OperatorMessageId::IncorrectPassword, "Incorrect password"},
    {OperatorMessageId::LoginNotRequired, "Operator Login/Logout not required"},
    {OperatorMessageId::NoValidAni, "No valid ANI data available"},
    {OperatorMessageId::AliNotAvailable, "ALI controller not available or on line"},
    {OperatorMessageId::NoNpd, "No NPD programmed for this area code"},
    {OperatorMessageId::SelectDroppedCall, "Select a dropped E911 call first"},
    {OperatorMessageId::DroppedUseRingBack, "Dropped call, use the Ring Back function"},
    {OperatorMessageId::NoCallSelected, "No E911 call selected"},
    {OperatorMessageId::NoNumberToDial, "No number to dial"},
    {OperatorMessageId::RingBackPhoneOnLine, "Phone already on line, can't do ring back"},
    {OperatorMessageId::NoRingBackLine, "No phone lines available for ring back"},
    {OperatorMessageId::NotDroppedUsePickup, "Not a dropped call, use Call Pickup"},
    {OperatorMessageId::LineNotOnLine, "Error: Line is not on line"},
    {OperatorMessageId::TddWhileConferenced, "Cannot change to TDD mode while conferenced"},
    {OperatorMessageId::NotInTddMode, "Not in TDD mode"},
    {OperatorMessageId::StillSending, "Still sending TDD message, please wait..."},
    {OperatorMessageId::BargeInPhoneOnLine, "Cannot barge in because a phone is on line"},
    {OperatorMessageId::NotE911Line, "Not an E911 phone line"},
    {OperatorMessageId::E911CardBusy, "E911 card too busy"},
    {OperatorMessageId::LineMissing, "Phone line is missing"},
    {OperatorMessageId::AlreadyBargedIn, "Already barged in"},
    {OperatorMessageId::BargeInConferenced, "Cannot barge in while conferenced"},
    {OperatorMessageId::NoPrintServer, "Server not available for printing"},
    {OperatorMessageId::NoFaxServer, "Server not available for faxing"},
    {OperatorMessageId::NoAliToSend, "No ALI data to send"},
    {OperatorMessageId::NotDroppedQueue, "Not a dropped call queue"},
    {OperatorMessageId::ServerNotAvailable, "Server is not available"},
    {OperatorMessageId::EmptyDroppedQueue, "Empty the dropped call queue first"},
    {OperatorMessageId::StatisticsUtilityMissing, "E911 Statistics Utility is not installed"},
    {OperatorMessageId::CallSearchUtilityMissing, "E911 Call Search Utility is not installed"},
    {OperatorMessageId::AbandonedCallUtilityMissing, "E911 Abandoned Call Utility is not installed"},
    {OperatorMessageId::DiagnosticsUtilityMissing, "E911 Diagnostics Utility is not installed"},
    {OperatorMessageId::BargeInDisabled, "Barge In is disabled for this phone line"},
});

// The binary search relies on this order, so a row added in the wrong place stops the build
// instead of making codes impossible to find at run time. Equal neighbours pass the check, since
// neither is less than the other; the search would then give the first of the two, so a new code
// must also be one the table does not hold yet.
static_assert(std::is_sorted(kMessages.begin(), kMessages.end(),
                             [](const SOperatorMessage& a, const SOperatorMessage& b) {
                                 return a.code < b.code;
                             }));

}  // namespace

// Finds the text without allocating. An unknown code gives a view of length zero and is no error,
// so callers can pass any int.
std::string_view OperatorMessageText(int code) {
    // Gives the first row whose code is not below the one sought. The comparison takes a row on
    // the left and a plain int on the right, in the order lower_bound calls it, so no dummy row
    // has to be built for the search.
    const auto found = std::lower_bound(kMessages.begin(), kMessages.end(), code,
                                        [](const SOperatorMessage& m, int c) { return m.code < c; });
    // The end test must come first, because a code above the last row leaves nothing to
    // dereference. The equality test then turns away codes that fall in a gap: if the table held
    // only 10 and 20, a search for 15 would stop at 20 and must not return its text.
    return found != kMessages.end() && found->code == code ? found->text : std::string_view();
}

// Decides about the sound alone: a silent code still replaces the pane's text and still reaches
// the sink. An unknown code other than 0 is not silent, so it empties the pane and plays the
// sound.
bool IsSilentOperatorMessage(int code) {
    return code == 0 || code == OperatorMessageId::InputAcknowledgedHere ||
           code == OperatorMessageId::InputAcknowledgedElsewhere;
}

namespace {

// The key press flows running on this thread, and the accepted press's
// message they hold.
thread_local int t_nHolds = 0;
// Optional because 0 is a real message, the one that empties the pane, and so cannot stand for
// "nothing held". One slot is enough, since a held message is shown before another takes its
// place.
thread_local std::optional<int> t_heldMessage;

// Shows a code at once, whatever holds are alive, and does not look at the held message. Callers
// that must keep the order bring out the held one first.
void ShowMessageNow(int code) {
    std::string_view text = OperatorMessageText(code);
    // Cuts the text to at most 127 characters (128 - 1). substr shortens to what is there, so a
    // brief or empty text passes unchanged. A cut view has no terminating null at its end, so its
    // length has to be respected.
    text = text.substr(0, kOperatorMessageTextSize - 1);
    SetMessagePaneText(text);
    if (!IsSilentOperatorMessage(code)) {
        // Without a notification host only the sound is lost; the pane has been set by now, and
        // the sink is told below in either case.
        if (CNotificationHost* sink = TheNotificationHost()) {
            sink->PostNotification(NotifyId::PlaySound, 0);
        }
    }
    // Gets the code as it came in, even when it has no text or the text was cut.
    NoteOperatorMessage(code);
}

// Empties the slot before showing what was in it. If showing leads back here, the slot is already
// empty and the message does not appear twice. With nothing held it does nothing, so callers need
// not check first.
void ShowHeldMessage() {
    if (const std::optional<int> held = std::exchange(t_heldMessage, std::nullopt)) {
        ShowMessageNow(*held);
    }
}

}  // namespace

// Does not wait for a flow to end: a refusal raised inside a key press flow appears right away.
// The held message goes first because it was raised earlier; shown afterwards, it would overwrite
// the newer text in the pane.
void ShowOperatorMessage(int code) {
    ShowHeldMessage();
    ShowMessageNow(code);
}

void ShowAcceptedPressMessage(int code) {
    // With no hold alive nothing would come later to empty the slot, so the message must be shown
    // now.
    if (t_nHolds == 0) {
        ShowOperatorMessage(code);
        return;
    }
    // Overwriting the slot would lose the earlier message. If a flow accepts a press with 0 and
    // then gives a warning, the 0 is shown at this point and the warning takes the slot until the
    // flow ends.
    ShowHeldMessage();
    // Only the code is kept; its text and whether it sounds are worked out when it is shown.
    t_heldMessage = code;
}

// Counts instead of setting a flag, so that a flow started inside another does not end the outer
// one's hold. The object has to be destroyed on the thread that made it, because the counter is
// the thread's own.
COperatorMessageHold::COperatorMessageHold() {
    ++t_nHolds;
}

// Runs on each way out of the flow, early returns included, so a message held before a refused or
// dropped event is still shown. A destructor is noexcept by default, so an exception escaping from
// the showing would terminate the program.
COperatorMessageHold::~COperatorMessageHold() {
    // Lowers the count before showing, so an accepted press message raised during the showing
    // finds 0 and appears at once instead of being left in the slot. With two nested holds the
    // inner one takes the count from 2 to 1 and shows nothing; the outer one takes it from 1 to 0
    // and shows what is held.
    if (--t_nHolds == 0) {
        ShowHeldMessage();
    }
}
