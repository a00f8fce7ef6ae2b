#pragma once

#include <cstdint>

// The relative priorities the programs give their threads: the position's
// main thread runs above normal while it starts up, the file copy thread
// below normal, every other thread at normal.
enum class EThreadPriority : int8_t { belowNormal = -1, normal = 0, aboveNormal = 1 };

// How far the nice value of a thread moves for each step above or below
// normal.
inline constexpr int kThreadPriorityNiceStep = 5;

// Sets the calling thread's priority as a nice value of its own, relative
// to the process's nice value when the program started: above normal is
// kThreadPriorityNiceStep lower, below normal that much higher, normal that
// value itself. A thread inherits its creator's nice value, so a thread
// made while its creator runs above normal sets normal to come back down.
// Where the process may not take the value (a lower nice value needs the
// privilege or RLIMIT_NICE) the thread keeps what it has and nothing is
// said: the program runs the same, only less favoured. True when set.
bool SetCallingThreadPriority(EThreadPriority priority);

// The calling thread's nice value now.
int CallingThreadNice();
