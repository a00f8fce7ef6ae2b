#pragma once

class CKelvoThread;

// What a worker asks of the application when it starts a thread of its own:
// give the new thread the card device the application currently uses
// (a CCICard, or the USB module that replaced it) and resume it when asked.
class CThreadAttacher {
public:
    virtual ~CThreadAttacher() = default;
    virtual void AttachThread(CKelvoThread& thread, bool resume) = 0;
};
