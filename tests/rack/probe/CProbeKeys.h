#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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

    bool Any() const { return placeHolder || assignChannel || auxInput; }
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
    // when the channel's mode took the place holder's press), and the input
    // acknowledged ("input press A": A 1 when the press was taken).
    void OnSignal();

private:
    CProbeReporter& m_reporter;
    std::unique_ptr<CRtFunction> m_placeHolder;
    std::unique_ptr<CRtFunction> m_channel;
    std::unique_ptr<CRtFunction> m_input;
};
