#pragma once

// The main frame's 100 ms step for the key handlers' timers: one tick of
// every timed object in the timed-handler array, from slot 0 to the last
// used slot, then of every flash timer in the flashing-key list.
void TickTimedObjects();
