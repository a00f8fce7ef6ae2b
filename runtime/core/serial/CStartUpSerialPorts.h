#pragma once

// The configured serial ports (time and date output, CAD lines) as the
// start-up of the position program opens, pauses and resumes them.
class CStartUpSerialPorts {
public:
    virtual ~CStartUpSerialPorts() = default;
    virtual void OpenConfigured() {}
    virtual void PauseAll() {}
    // Resumed ports send the time and date again.
    virtual void ResumeAll() {}
};
