#pragma once

#include <string>

// What the application object needs of the position program's main frame.
// The frame is created and shown by CKelvoNTApp::InitInstance, which then
// hands over to the frame's start-up step.
class CAppFrame {
public:
    virtual ~CAppFrame() = default;

    // Creates the main window; false when it cannot be made (the program
    // then ends).
    virtual bool Create() = 0;
    // Shows the main window maximised and updates it.
    virtual void ShowMaximized() = 0;
    // Whether the caption bar exists yet.
    virtual bool HasCaptionBar() const = 0;
    // The group title shown in the caption bar (at most 31 characters).
    virtual void SetGroupTitle(const std::string& title) = 0;
    // The frame's start-up step.
    virtual void StartUp() = 0;
};
