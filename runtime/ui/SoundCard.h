#pragma once

#include <filesystem>
#include <memory>

#include "runtime/core/audio/CAudioDevice.h"

class CProfile;

// The position's sound card, chosen once at start-up and told in one log
// line: with `inputLoop` (a sound file) the in-memory card whose inputs hear
// that file over and over; with "soundcard" 0 in the recorder's settings
// ("intrecorder" of kelvont.ini) the in-memory card; else the machine's
// default input and output through PortAudio, or the in-memory card when
// the machine has none (a position without a sound card, or CI). A sound
// file that cannot be read gives the in-memory card hearing silence.
std::unique_ptr<CAudioDevice> MakeSoundCard(const CProfile& profile, const std::filesystem::path& inputLoop);
