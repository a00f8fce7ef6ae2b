#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <memory>

class CLoggingPlaybackHost;
class CPacketSender;
class QDBusServiceWatcher;

// The automation object "KelvoNT.PlaybackIf": an outside logging-recorder
// program switches the position's playback audio path on while it plays a
// recording to the operator, and off again. While it is on, the position
// plays no alert sound and no recall recording of its own. A client that
// switched it on and leaves the bus without switching it off (it ended or
// died) has it switched off for it, so the position's sounds come back.
class CPlaybackIf : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "KelvoNT.PlaybackIf")

public:
    // The program id: its bus name and interface (see AutomationObjectPath).
    static constexpr const char* kProgId = "KelvoNT.PlaybackIf";

    // Both outlive the object.
    CPlaybackIf(CLoggingPlaybackHost& host, CPacketSender& sender);
    ~CPlaybackIf() override;

public Q_SLOTS:
    // 1 when the path was switched on (the local interface card is told),
    // 0 when refused.
    int StartLoggingPlayback();
    // Switches the path off unless refused; always 0.
    int StopLoggingPlayback();

private:
    void OnClientGone(const QString& client);

    CLoggingPlaybackHost& m_host;
    CPacketSender& m_sender;
    // Watches the bus client that switched the path on last.
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};
