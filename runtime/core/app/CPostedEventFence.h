#pragma once

// Qt's event queue hands an event posted from a worker to the receiver's
// thread under a lock of its own that the thread checker does not see. An
// event class that carries data from one thread to another makes the same
// hand-over visible to it: building the event publishes it (release), and
// the receiving thread takes the publications (acquire) before it reads
// such an event or destroys one it never delivered.
class CPostedEventFence {
public:
    // After the event's data is written, before it is posted.
    static void Publish();
    // Before an event that may come from another thread is read or deleted.
    static void Take();
};
