#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CProbeReporter;
class CRtFunction;

// What keys the probe's position has, beside the Transmit key (all
// optional; card indexes of the card table):
struct SProbeKeyOptions {
    // An Assignment Place Holder key ("holder") of assignment number n,
    // showing the assignments of the position at `position` (that position
    // is the one selected for assignment).
    struct PlaceHolder {
        uint16_t position = 0;
        int number = 0;
    };
    std::optional<PlaceHolder> placeHolder;
    // An Assignable Channel key ("channel", captioned with the card's name)
    // on this TRC; at the signal it is pressed and then the place holder,
    // as an operator assigns the channel there.
    std::optional<uint16_t> assignChannel;
    // A "Latched Input w/ Cross Indicate" Auxiliary Input key ("input") on
    // input `port` of this TRC; at the signal it is pressed (the operator's
    // acknowledgement).
    struct AuxInput {
        uint16_t card = 0;
        int port = 0;
    };
    std::optional<AuxInput> auxInput;
    // A Phone Cell key ("cell") on the telephone line of this name and a
    // Phone Release key ("release"); the signals press and release them in
    // turn: the cell (the line taken), then Phone Release.
    std::string phoneLine;
    // The keys of a screen file ("screen1", "screen2" ... in the file's
    // order), as the editor wrote them; the signal presses and releases
    // each in turn. A screen key number above 0 keeps only that key of the
    // file, as a position whose operator presses just that one.
    std::filesystem::path screen;
    size_t screenKey = 0;
    // The screen keys (numbers in the file) the signals press in turn, one
    // a signal, instead of every key at each: an operator's presses in
    // order. The screen keeps all its keys.
    std::vector<size_t> screenPresses;

    bool Any() const {
        return placeHolder || assignChannel || auxInput || !phoneLine.empty() || !screen.empty();
    }
};

// The keys of SProbeKeyOptions, each on a key view that reports what it
// shows (CProbeReportingView) and registered as the position program registers its
// keys, so that the notifications the probe's main frame dispatches reach
// them. Main thread only.
class CProbeKeys {
public:
    CProbeKeys(CProbeReporter& reporter, const SProbeKeyOptions& options);
    ~CProbeKeys();
    CProbeKeys(const CProbeKeys&) = delete;
    CProbeKeys& operator=(const CProbeKeys&) = delete;

    // SIGUSR1: the channel assigned to the place holder ("assign A": A 1
    // when the channel's mode took the place holder's press), the input
    // acknowledged ("input press A": A 1 when the press was taken), and the
    // phone cell or, at every second signal, Phone Release pressed and
    // released ("cell press A", "release press A"), and each key of the
    // screen file, or the next of the screen presses, pressed and released
    // ("screen press N A"; "screen unreadable" at start when the file could
    // not be read). A screen's E911 ALI Display key reports the records it
    // shows ("ali shown TEXT").
    void OnSignal();
    // The position is ready: with a phone cell among its keys the
    // telephone line controller is set up, as the position program does
    // when its screens are ready.
    void OnScreensReady();

private:
    CProbeReporter& m_reporter;
    std::unique_ptr<CRtFunction> m_placeHolder;
    std::unique_ptr<CRtFunction> m_channel;
    std::unique_ptr<CRtFunction> m_input;
    std::unique_ptr<CRtFunction> m_phoneCell;
    std::unique_ptr<CRtFunction> m_phoneRelease;
    // Each screen key with its number in the file.
    std::vector<std::pair<size_t, std::unique_ptr<CRtFunction>>> m_screenKeys;
    std::vector<size_t> m_screenPresses;
    size_t m_nNextPress = 0;
    bool m_bHasPhoneCell = false;
    bool m_bReleaseNext = false;
};
