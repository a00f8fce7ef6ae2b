#pragma once

#include <functional>

class CPositionStores;

// What a transmit thread reads as it queues a packet. Nothing here is owned;
// it is filled before the thread is made and never changed while it runs.
struct CTransmitServices {
    // The position whose start-up state (Demo Mode drops every packet) and
    // diagnostic settings (the digital audio bus test) the thread reads;
    // null: every packet is queued and no test is looked at.
    const CPositionStores* position = nullptr;
    // Ends the running audio bus test (the background diagnostics' link);
    // empty: nothing ends it.
    std::function<void()> stopAudioBusTest;
};
