#pragma once

#include <QObject>

class CNotificationHost;

// The position program's own automation object, "KelvoNT.DisplayIf": outside
// programs ask it over the session bus to refresh the pop-up screens. It
// holds nothing of its own; the call only posts the notification, so an
// outside caller gets its answer at once.
class CDisplayIf : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "KelvoNT.DisplayIf")

public:
    // The program id: its bus name and interface (see AutomationObjectPath).
    static constexpr const char* kProgId = "KelvoNT.DisplayIf";

    // Notifications go to the sink, which outlives the object.
    explicit CDisplayIf(CNotificationHost& sink);

public Q_SLOTS:
    // Posts "Refresh Pop Ups" (32879, parameter 0) to the main frame.
    void RefreshPopUps();

private:
    CNotificationHost& m_sink;
};
