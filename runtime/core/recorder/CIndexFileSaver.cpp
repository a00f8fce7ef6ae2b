#include "runtime/core/recorder/CIndexFileSaver.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

// The longest a Flush waits for the thread.
constexpr auto kFlushLimit = std::chrono::milliseconds(6000);

}  // namespace

CIndexFileSaver::CIndexFileSaver(std::filesystem::path path) : m_path(std::move(path)) {}

CIndexFileSaver::~CIndexFileSaver() = default;

void CIndexFileSaver::Queue(std::vector<uint8_t> image) {
    {
        const std::lock_guard lock(m_lock);
        m_waiting = std::move(image);
    }
    m_wake.notify_all();
}

void CIndexFileSaver::Flush() {
    std::unique_lock lock(m_lock);
    m_saved.wait_for(lock, kFlushLimit,
                     [this] { return (!m_waiting && !m_saving) || !IsCreated() || HasEnded(); });
}

int CIndexFileSaver::Failures() const {
    const std::lock_guard lock(m_lock);
    return m_failures;
}

bool CIndexFileSaver::SaveWaiting() {
    std::vector<uint8_t> image;
    {
        const std::lock_guard lock(m_lock);
        if (!m_waiting) {
            return false;
        }
        image = std::move(*m_waiting);
        m_waiting.reset();
        m_saving = true;
    }
    const bool saved = SaveFileAtomically(m_path, image);
    if (!saved) {
        LogLine("The recorder index " + m_path.string() + " could not be saved");
    }
    {
        const std::lock_guard lock(m_lock);
        m_saving = false;
        m_failures += saved ? 0 : 1;
    }
    m_saved.notify_all();
    return true;
}

void CIndexFileSaver::OnStopRequested() {
    {
        // Taken so the thread cannot miss the flag between its test and its
        // wait.
        const std::lock_guard lock(m_lock);
    }
    m_wake.notify_all();
}

int CIndexFileSaver::Run() {
    while (m_nStopFlag.load() == 0) {
        if (!SaveWaiting()) {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_waiting.has_value() || m_nStopFlag.load() != 0; });
        }
    }
    return 0;
}

int CIndexFileSaver::ExitInstance(int exitCode) {
    // What was queued before the stop is still written. This runs also when
    // the stop came before the thread first ran (Run is then skipped), as
    // when the saver is stopped straight after it was started.
    SaveWaiting();
    m_saved.notify_all();
    return CKelvoThread::ExitInstance(exitCode);
}
