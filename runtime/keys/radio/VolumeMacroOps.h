#pragma once

#include <cstdint>
#include <functional>

class CVolumeMacroItem;

// What applying a volume set-up needs of the speaker and telephone on-line
// keys. Until those keys install theirs, every hook is empty: no speaker
// level is sent, and telephone on-line reads off and is never pressed.
struct CVolumeMacroHost {
    // Sends speaker n's volume (percent); with notify the Speaker Volume keys
    // of that speaker follow.
    std::function<void(int speaker, uint8_t volume, bool notify)> applySpeaker;
    // The telephone on-line mode, and switching it on.
    std::function<bool()> isTelephoneOnline;
    std::function<void()> pressTelephoneOnline;
};

// Installs the hooks (a copy is kept); empty hooks put back the defaults.
void InstallVolumeMacroHost(const CVolumeMacroHost& hooks);

// The operations on a volume set-up that need the running position.
namespace VolumeMacro {

// Fills the item from the configuration: the speakers' default volumes from
// the own position card's speaker options (speakers without options keep
// theirs), one entry per channel (a TRC, each receiver of a TRI) in card
// index order at its "Volume Default" position, unmuted and unselected,
// both flags off. Entries after the last channel keep their values.
void SetDefaults(CVolumeMacroItem& item);

// Takes the current speaker volumes and, with channels, every channel's
// slider, mute and select state (the rest of the entries empty) and the
// simultaneous select and telephone on-line modes.
void CaptureCurrent(CVolumeMacroItem& item, bool withChannels);

// Sends the speaker volumes: speaker 14 always, the others when all is set,
// without an own position card, or when their volume is set on the screen
// (control "Screen" or "None"); speaker 14 is sent once more at the end.
void ApplySpeakerLevels(const CVolumeMacroItem& item, bool all);

// Applies the speakers, then each channel entry up to the first empty one
// (channels missing, on standby or selected are left alone): its level from
// the slider position, or its mute level when the entry is muted, sent in
// channel level packets of up to 48 channels, stored on the channel and
// announced to its volume and mute keys. A set telephone on-line flag
// switches telephone on-line on; a cleared one leaves it.
void Apply(CVolumeMacroItem& item, bool all);

// Unselects every channel, then restores the simultaneous select mode and
// the selected channels (only the first one in single select), each as its
// own Select or Channel Cell key would select it; a channel without such a
// key stays unselected. With none selected the position ends in single
// select and the item's flag is cleared.
void ApplySelections(CVolumeMacroItem& item);

}  // namespace VolumeMacro
