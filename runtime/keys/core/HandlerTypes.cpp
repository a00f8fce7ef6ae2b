/*
 * Maps function type ids to handler classes and creates the handler for an id. HandlerClassName
 * finds an id in the sorted table by binary search, and NewHandlerOfType turns the class name into
 * an object through the runtime class system. When a lookup or check along the way fails, a plain
 * CKeyPressHndlr is made instead, so ids absent from the table still get a handler. A new type
 * needs its row inserted in id order, and a class that CRuntimeClass can find by that name, that
 * is creatable and that derives from CKeyPressHndlr.
 */
#include "runtime/keys/core/HandlerTypes.h"

#include <algorithm>
#include <array>

#include "platform/CObject.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

namespace {

// Every function type with a handler class of its own, ascending. The
// others (the unassigned ids, the trunking types without a handler class
// and every id above 156) get a plain CKeyPressHndlr.
constexpr std::array kHandlerTypes = std::to_array<HandlerTypeInfo>({
    {1, "CAlertHndlr", "CBaseIntercomHndlr"},
    {2, "CAllMuteHndlr", "CKeyPressHndlr"},
    {3, "CAssignmentPlaceHolderHndlr", "CKeyPressHndlr"},
    {4, "CAssignableChannelHndlr", "CKeyPressHndlr"},
    {5, "CAssignablePositionHndlr", "CKeyPressHndlr"},
    {6, "CAssignmentStatusDisplayHndlr", "CKeyPressHndlr"},
    {8, "CAuxiliaryInputHndlr", "CKeyPressHndlr"},
    {9, "CAuxiliaryOutputHndlr", "CKeyPressHndlr"},
    {10, "CBaseIntercomHndlr", "CTransmitHndlr"},
    {11, "CBurstToneKeyHndlr", "CKeyPressHndlr"},
    {12, "CChangeScreenHndlr", "CKeyPressHndlr"},
    {13, "CChangeScreenPreviousHndlr", "CKeyPressHndlr"},
    {14, "CChannelCellHndlr", "CTransmitHndlr"},
    {16, "CChannelFrequencyHndlr", "CKeyPressHndlr"},
    {17, "CChannelMuteHndlr", "CKeyPressHndlr"},
    {18, "CChannelPatchHndlr", "CKeyPressHndlr"},
    {19, "CChannelPatchClearHndlr", "CKeyPressHndlr"},
    {20, "CChannelPositionTakeoverHndlr", "CKeyPressHndlr"},
    {21, "CChannelVolumeHndlr", "CKeyPressHndlr"},
    {22, "CDTMFBurstToneHndlr", "CBurstToneKeyHndlr"},
    {23, "CDateTimeSetHndlr", "CKeyPressHndlr"},
    {24, "CEncoderClearHndlr", "CKeyPressHndlr"},
    {25, "CEncoderFormatHndlr", "CKeyPressHndlr"},
    {26, "CEncoderPadHndlr", "CKeyPressHndlr"},
    {27, "CEncoderPicklistHndlr", "CKeyPressHndlr"},
    {28, "CEncoderProgramHndlr", "CKeyPressHndlr"},
    {29, "CEncoderSendHndlr", "CKeyPressHndlr"},
    {30, "CEncoderSingleButtonHndlr", "CKeyPressHndlr"},
    {31, "CEncoderStackHndlr", "CKeyPressHndlr"},
    {32, "CHelpHndlr", "CKeyPressHndlr"},
    {33, "CMacroDesignModeHndlr", "CKeyPressHndlr"},
    {34, "CMacroRunModeHndlr", "CSustainKeyPressHndlr"},
    {36, "CMacroTimeDelayHndlr", "CKeyPressHndlr"},
    {37, "CMonitorHndlr", "CBaseIntercomHndlr"},
    {38, "COnKeyHelpHndlr", "CKeyPressHndlr"},
    {39, "CPhoneHoldHndlr", "CKeyPressHndlr"},
    {40, "CPhonePatchHndlr", "CKeyPressHndlr"},
    {42, "CPositionIntercomHndlr", "CKeyPressHndlr"},
    {43, "CPublicAddressHndlr", "CKeyPressHndlr"},
    {44, "CR2MuteHndlr", "CKeyPressHndlr"},
    {45, "CRecorderHndlr", "CKeyPressHndlr"},
    {46, "CRepeaterDisableHndlr", "CKeyPressHndlr"},
    {47, "CSelectHndlr", "CKeyPressHndlr"},
    {48, "CSelectGroupHndlr", "CSustainKeyPressHndlr"},
    {49, "CSelectMonitorHndlr", "CKeyPressHndlr"},
    {50, "CSelfRepeatHndlr", "CKeyPressHndlr"},
    {51, "CSerialCADInterfaceHndlr", "CKeyPressHndlr"},
    {52, "CSerialOutputHndlr", "CKeyPressHndlr"},
    {53, "CSimulSelectHndlr", "CKeyPressHndlr"},
    {54, "CSpeakerOverrideHndlr", "CKeyPressHndlr"},
    {55, "CSpeakerVolumeHndlr", "CKeyPressHndlr"},
    {56, "CStatisticsClearHndlr", "CSustainKeyPressHndlr"},
    {57, "CStatisticsPrintHndlr", "CSustainKeyPressHndlr"},
    {58, "CTelephoneOnlineHndlr", "CKeyPressHndlr"},
    {59, "CTransmitHndlr", "CTransmitBaseHndlr"},
    {60, "CUnselectHndlr", "CKeyPressHndlr"},
    {61, "CVolumeMacroHndlr", "CSustainKeyPressHndlr"},
    {62, "CVoterCellHndlr", "CKeyPressHndlr"},
    {63, "CVoterControlHndlr", "CKeyPressHndlr"},
    {66, "CWindowDoneHndlr", "CKeyPressHndlr"},
    {67, "CWindowTimerHndlr", "CKeyPressHndlr"},
    {68, "CAudioDistributionHndlr", "CKeyPressHndlr"},
    {69, "CEIPAlertHndlr", "CAlertHndlr"},
    {70, "CEncoderEntryDisplayHndlr", "CKeyPressHndlr"},
    {71, "CMessageBoxReceiveHndlr", "CKeyPressHndlr"},
    {72, "CMessageBoxSendHndlr", "CKeyPressHndlr"},
    {73, "CPriorityTransmitHndlr", "CKeyPressHndlr"},
    {74, "CPhoneBookDisplayHndlr", "CKeyPressHndlr"},
    {75, "CPhoneAddHndlr", "CKeyPressHndlr"},
    {76, "CPhoneDeleteHndlr", "CKeyPressHndlr"},
    {77, "CPhoneBookEditHndlr", "CKeyPressHndlr"},
    {78, "CPhoneBookDialHndlr", "CKeyPressHndlr"},
    {79, "CPhoneBookSearchHndlr", "CKeyPressHndlr"},
    {80, "CRecorderInternalHndlr", "CKeyPressHndlr"},
    {81, "CRecorderPlayLastHndlr", "CKeyPressHndlr"},
    {82, "CAniMessageDisplayHndlr", "CKeyPressHndlr"},
    {83, "CAniEmergencyMessageClearHndlr", "CKeyPressHndlr"},
    {84, "CAniEIndicatorHndlr", "CKeyPressHndlr"},
    {86, "CEFJAssignableGroupHndlr", "CKeyPressHndlr"},
    {94, "CEFJGroupCellHndlr", "CKeyPressHndlr"},
    {97, "CEFJUIDInterrogateHndlr", "CKeyPressHndlr"},
    {98, "CEFJUIDDirectCallHndlr", "CKeyPressHndlr"},
    {99, "CEFJUIDSelectCallHndlr", "CKeyPressHndlr"},
    {101, "CAniVotedDisplayHndlr", "CKeyPressHndlr"},
    {102, "CAniVotedSelectHndlr", "CKeyPressHndlr"},
    {103, "CPhoneCellHndlr", "CKeyPressHndlr"},
    {104, "CPhoneReleaseHndlr", "CKeyPressHndlr"},
    {105, "CPhoneDigitHndlr", "CKeyPressHndlr"},
    {106, "CPhoneDialDisplayHndlr", "CKeyPressHndlr"},
    {107, "CPhoneSpeedDialHndlr", "CKeyPressHndlr"},
    {108, "CPhoneRedialHndlr", "CKeyPressHndlr"},
    {109, "CPhoneFlashHndlr", "CKeyPressHndlr"},
    {110, "CPhoneSuperReleaseHndlr", "CKeyPressHndlr"},
    {111, "CPhoneConfHndlr", "CKeyPressHndlr"},
    {112, "CPosLastCallHndlr", "CKeyPressHndlr"},
    {113, "CPosIcSelectHndlr", "CKeyPressHndlr"},
    {114, "CPosVolControlHndlr", "CKeyPressHndlr"},
    {115, "CPosVolMacroHndlr", "CSustainKeyPressHndlr"},
    {116, "CPosAllMuteHndlr", "CKeyPressHndlr"},
    {117, "CChangeScreenGroupHndlr", "CKeyPressHndlr"},
    {118, "CAudioDistDispHndlr", "CKeyPressHndlr"},
    {119, "CBurstToneDisplayHndlr", "CKeyPressHndlr"},
    {120, "CAlertMicHndlr", "CKeyPressHndlr"},
    {121, "CCallerIDDisplayHndlr", "CKeyPressHndlr"},
    {122, "CCallerIDClearHndlr", "CKeyPressHndlr"},
    {123, "CLogOutHndlr", "CKeyPressHndlr"},
    {124, "CPhoneHoldPickupHndlr", "CKeyPressHndlr"},
    {125, "CPhoneAnswerHndlr", "CKeyPressHndlr"},
    {126, "CPhoneOutgoingHndlr", "CKeyPressHndlr"},
    {127, "CEIPOffHndlr", "CKeyPressHndlr"},
    {128, "CStatisticsSetHndlr", "CKeyPressHndlr"},
    {129, "CE911CallQueueDisplayHndlr", "CKeyPressHndlr"},
    {130, "CE911CallQueueAnswerHndlr", "CKeyPressHndlr"},
    {131, "CE911RingBackHndlr", "CKeyPressHndlr"},
    {132, "CE911CallQueueClearHndlr", "CKeyPressHndlr"},
    {133, "CE911AniDisplayHndlr", "CKeyPressHndlr"},
    {134, "CE911AliDisplayHndlr", "CKeyPressHndlr"},
    {135, "CE911AniAliDisplayClearHndlr", "CKeyPressHndlr"},
    {136, "CE911AliDisplayPrintHndlr", "CKeyPressHndlr"},
    {137, "CE911AliDisplayRefreshHndlr", "CKeyPressHndlr"},
    {138, "CE911AliDataRequestHndlr", "CKeyPressHndlr"},
    {139, "CE911AliSendFaxHndlr", "CKeyPressHndlr"},
    {140, "CE911BargeInHndlr", "CKeyPressHndlr"},
    {141, "CE911TddDisplayHndlr", "CKeyPressHndlr"},
    {142, "CE911TddVcoHndlr", "CKeyPressHndlr"},
    {143, "CE911TddHcoHndlr", "CKeyPressHndlr"},
    {144, "CE911TddModeHndlr", "CKeyPressHndlr"},
    {145, "CE911TddBaudotAsciiHndlr", "CKeyPressHndlr"},
    {146, "CE911TddKeyboardHndlr", "CKeyPressHndlr"},
    {147, "CE911TddMessageListHndlr", "CKeyPressHndlr"},
    {148, "CE911TddMessageSendHndlr", "CKeyPressHndlr"},
    {149, "CPhoneMicMuteHndlr", "CKeyPressHndlr"},
    {150, "CE911TddKeyEntryHndlr", "CKeyPressHndlr"},
    {151, "CE911DroppedCallRefreshHndlr", "CKeyPressHndlr"},
    {152, "CPhoneRingMuteHndlr", "CKeyPressHndlr"},
    {153, "CE911UtilityHndlr", "CKeyPressHndlr"},
    {154, "CE911SiteInfoHndlr", "CKeyPressHndlr"},
    {155, "CCallNotesEntryHndlr", "CKeyPressHndlr"},
    {156, "CCallNotesDisplayHndlr", "CKeyPressHndlr"},
});

// The binary search in HandlerClassName is only valid on ascending ids, so a row inserted out of
// order stops the build here instead of making some ids unfindable at run time. Equal neighbours
// pass this check, though, and the search would return only the first of them, so each id must be
// kept to a single row.
static_assert(std::ranges::is_sorted(kHandlerTypes, {}, &HandlerTypeInfo::id));

}  // namespace

// The span views the constant table directly, without a copy, so it stays valid for the whole run
// and its size follows the number of rows. This is also the way to reach the third column, the
// second class name of a row, which neither of the functions below reads.
std::span<const HandlerTypeInfo> HandlerTypes() {
    return kHandlerTypes;
}

// Returns null for an id without a row, so callers must test the result before using it as a
// string. A name that is returned is a string literal: it needs no freeing and does not expire.
const char* HandlerClassName(uint16_t functionTypeId) {
    // lower_bound gives the first row whose id is not less than the one asked for, which need not
    // be a match. Id 22 lands on its own row, id 7 lands on the row of 8 because 7 has none, and
    // id 200 runs past the last row, 156, to the end.
    const auto* it = std::ranges::lower_bound(kHandlerTypes, functionTypeId, {}, &HandlerTypeInfo::id);
    // The end test has to come first, since the end iterator must not be dereferenced. The id
    // comparison then rejects a near miss such as 7 landing on 8, which would otherwise yield the
    // class of a different function type.
    return it != kHandlerTypes.end() && it->id == functionTypeId ? it->handlerClass : nullptr;
}

// Always returns an object, owned by the caller, never null. Id 47 asks for CSelectHndlr by name,
// while id 15, which has no row, goes straight to the plain handler at the end.
std::unique_ptr<CKeyPressHndlr> NewHandlerOfType(uint16_t functionTypeId) {
    if (const char* name = HandlerClassName(functionTypeId)) {
        // Going by name means this code needs no header of the individual handler classes. In
        // exchange the compiler cannot check the spelling: the table's string must equal the name
        // the class is known by, and a null result here leads to the plain handler, not to an
        // error.
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        // The null test guards the two calls after it. The ancestry is checked before anything is
        // created, so a class that is not a key handler is never instantiated through this table.
        if (cls != nullptr && cls->IsCreatable() && cls->IsDerivedFrom(RUNTIME_CLASS(CKeyPressHndlr))) {
            // The created object is owned from the start, and an empty result is not passed on: it
            // falls through to the plain handler like the failed checks above.
            if (auto handler = DowncastOwned<CKeyPressHndlr>(cls->CreateObject())) {
                return handler;
            }
        }
    }
    // Reached both for ids without a row and for rows whose class could not be found, checked or
    // created. The returned object does not say which; HandlerClassName returns null only in the
    // first case, so it can tell them apart.
    return std::make_unique<CKeyPressHndlr>();
}
