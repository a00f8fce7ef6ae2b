#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/core/app/CScreenSaver.h"

class CDimmerDlg;
class CNotificationHost;
class QWidget;

// The main frame's screen saver: dims the screen with the dimmer window
// after the idle time and wakes it at any input. A click on the dimmed
// screen also reaches the key under the pointer; a right click there talks
// when the position's right mouse button is push to talk, until that button
// is let go again, whichever window the release reaches. On a palette
// display the screens dim by the night palette instead of the dimmer (the
// program draws in true colour, where there is no palette). Main thread
// only.
class CFrameScreenSaver final : public CScreenSaverHost {
public:
    // Input on the dimmer is posted to `commands`; `frame` is the main
    // window (the pointer inside it means the program has the user);
    // `currentView` gives the current screen's view, null when none.
    CFrameScreenSaver(CNotificationHost& commands, QWidget& frame, std::function<QWidget*()> currentView);
    ~CFrameScreenSaver() override;
    CFrameScreenSaver(const CFrameScreenSaver&) = delete;
    CFrameScreenSaver& operator=(const CFrameScreenSaver&) = delete;

    // What the start-up sets up and stops.
    CScreenSaver& Saver() { return m_saver; }
    void Stop() { m_saver.Stop(); }
    void Reset() { m_saver.Reset(); }
    // 32926 "Click", 32927 "Move", 32928 "Right Click" from the dimmer.
    void OnInput(uint32_t id, intptr_t param);
    // The dimmer window; null until the set-up prepared one.
    CDimmerDlg* Dimmer() const { return m_dimmer.get(); }
    // Closes the dimmer window (exit).
    void DestroyDimmer();

    // CScreenSaverHost
    bool HasUser() const override;
    bool UsesPalette() const override;
    void BuildNightPalette(int level) override;
    void SelectNightPalette() override;
    void SelectDayPalette() override;
    bool CreateDimmer(int level) override;
    void ShowDimmer() override;
    void HideDimmer() override;
    void PressViewAt(int x, int y) override;
    void PushToTalk() override;

private:
    class CReleaseWatch;

    CNotificationHost& m_commands;
    QWidget& m_frame;
    std::function<QWidget*()> m_currentView;
    std::unique_ptr<CDimmerDlg> m_dimmer;
    std::unique_ptr<CReleaseWatch> m_pressRelease;
    std::unique_ptr<CReleaseWatch> m_talkRelease;
    CScreenSaver m_saver;
};
