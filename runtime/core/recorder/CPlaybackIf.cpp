/*
 * Switches the playback audio path for an outside program: the host is asked first, then its flag
 * is set and the sound path message sent. A start over the bus also watches the caller, whose
 * disappearance leads to the same stop.
 */
#include "runtime/core/recorder/CPlaybackIf.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

#include "platform/Log.h"
#include "runtime/core/audio/SoundPath.h"
#include "runtime/core/recorder/CLoggingPlaybackHost.h"

CPlaybackIf::CPlaybackIf(CLoggingPlaybackHost& host, CPacketSender& sender)
    : m_host(host), m_sender(sender) {}

CPlaybackIf::~CPlaybackIf() = default;

int CPlaybackIf::StartLoggingPlayback() {
    if (!m_host.CanSwitchLoggingPlayback()) {
        return 0;
    }
    m_host.SetLoggingPlayback(true);
    SendSoundPath(m_sender, true);
    // A call from inside the process has no bus client to watch.
    if (calledFromDBus()) {
        const QString client = message().service();
        m_watcher = std::make_unique<QDBusServiceWatcher>(client, connection(),
                                                          QDBusServiceWatcher::WatchForUnregistration);
        connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString& gone) { OnClientGone(gone); });
    }
    return 1;
}

int CPlaybackIf::StopLoggingPlayback() {
    if (m_host.CanSwitchLoggingPlayback()) {
        m_host.SetLoggingPlayback(false);
        SendSoundPath(m_sender, false);
        m_watcher.reset();
    }
    return 0;
}

void CPlaybackIf::OnClientGone(const QString& client) {
    // This runs within the watcher's own signal, so its deletion is left to the event loop.
    m_watcher.release()->deleteLater();
    if (m_host.IsLoggingPlayback()) {
        LogLine("The logging recorder " + client.toStdString() +
                " left the bus during its playback; the playback path is switched off");
        StopLoggingPlayback();
    }
}
