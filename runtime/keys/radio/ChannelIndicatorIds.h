#pragma once

// The indicator codes a channel cell shows: 167 to 175 and the blank 179 in
// its activity line, 176 to 178 and 180 to 187 and the blank 188 in its
// state lines. A lower code has priority over a higher one.
enum ChannelIndicator {
    kIndicatorFail = 167,
    kIndicatorTakeover = 168,
    kIndicatorOffline = 169,
    kIndicatorXmit = 170,
    kIndicatorBusy = 171,
    kIndicatorCrossBusy = 172,
    kIndicatorLocalBusy = 173,
    kIndicatorIntercom = 174,
    kIndicatorCall = 175,
    kIndicatorMonitor = 176,
    kIndicatorSelect = 177,
    kIndicatorMute = 178,
    kIndicatorBlank = 179,
    kIndicatorEip = 180,
    kIndicatorPatch = 181,
    kIndicatorConference = 182,
    kIndicatorBusyConference = 183,
    kIndicatorPhonePatch = 184,
    kIndicatorRepeaterDisable = 185,
    kIndicatorSelfRepeat = 186,
    kIndicatorR2Mute = 187,
    kIndicatorBlank2 = 188,
    kFirstChannelIndicator = kIndicatorFail,
    kLastChannelIndicator = kIndicatorBlank2,
};
