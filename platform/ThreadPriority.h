#pragma once

#include <cstdint>

// The relative priorities the programs give their threads: the position's
// main thread runs above normal while it starts up, the file copy thread
// below normal, every other thread at normal.
enum class EThreadPriority : uint8_t { belowNormal, normal, aboveNormal };

// How far the nice value of a thread moves for above and below normal.
inline constexpr int kThreadPriorityNiceStep = 5;

// Sets the calling thread's priority as a nice value of its own, relative
// to the nice value the thread had when it first came here: above normal is
// kThreadPriorityNiceStep lower, below normal that much higher, normal the
// value it started with. Where the process may not take the value (a lower
// nice value needs the privilege or RLIMIT_NICE) the thread keeps what it
// has and nothing is said; the program runs the same, only less favoured.
// True when the value was set.
bool SetCallingThreadPriority(EThreadPriority priority);

// The calling thread's nice value now.
int CallingThreadNice();
