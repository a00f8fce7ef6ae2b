#include "runtime/core/audio/CMemoryAudioDevice.h"

#include <algorithm>
#include <utility>

class CMemoryAudioOutput : public CAudioOutput {
public:
    CMemoryAudioOutput(CMemoryAudioDevice& device, std::shared_ptr<CMemoryAudioDevice::SStream> stream)
        : m_device(device), m_stream(std::move(stream)) {}
    ~CMemoryAudioOutput() override {
        const std::lock_guard lock(m_device.m_lock);
        m_stream->open = false;
    }

    int Handle() const override { return m_stream->handle; }

    EAudioError Write(std::span<const int16_t> samples) override {
        const std::lock_guard lock(m_device.m_lock);
        m_device.m_played.insert(m_device.m_played.end(), samples.begin(), samples.end());
        ++m_stream->pending;
        return EAudioError::none;
    }

    void Reset() override {
        int dropped = 0;
        {
            const std::lock_guard lock(m_device.m_lock);
            dropped = std::exchange(m_stream->pending, 0);
        }
        for (int i = 0; i < dropped; ++i) {
            m_stream->done(m_stream->handle);
        }
    }

private:
    CMemoryAudioDevice& m_device;
    std::shared_ptr<CMemoryAudioDevice::SStream> m_stream;
};

std::unique_ptr<CAudioOutput> CMemoryAudioDevice::OpenOutput(const SAudioFormat& format, CDoneCallback done,
                                                             EAudioError& error) {
    const std::lock_guard lock(m_lock);
    error = std::exchange(m_nextOpenError, EAudioError::none);
    if (error != EAudioError::none) {
        return nullptr;
    }
    m_lastFormat = format;
    auto stream = std::make_shared<SStream>();
    stream->handle = m_nextHandle++;
    stream->done = std::move(done);
    m_streams.push_back(stream);
    return std::make_unique<CMemoryAudioOutput>(*this, std::move(stream));
}

void CMemoryAudioDevice::FailNextOpen(EAudioError error) {
    const std::lock_guard lock(m_lock);
    m_nextOpenError = error;
}

void CMemoryAudioDevice::FinishBuffers() {
    std::vector<std::shared_ptr<SStream>> finished;
    {
        const std::lock_guard lock(m_lock);
        for (const auto& stream : m_streams) {
            for (; stream->pending > 0; --stream->pending) {
                finished.push_back(stream);
            }
        }
        std::erase_if(m_streams, [](const auto& stream) { return !stream->open; });
    }
    for (const auto& stream : finished) {
        stream->done(stream->handle);
    }
}

std::vector<int16_t> CMemoryAudioDevice::Played() const {
    const std::lock_guard lock(m_lock);
    return m_played;
}

SAudioFormat CMemoryAudioDevice::LastFormat() const {
    const std::lock_guard lock(m_lock);
    return m_lastFormat;
}

int CMemoryAudioDevice::OpenOutputs() const {
    const std::lock_guard lock(m_lock);
    return static_cast<int>(
        std::count_if(m_streams.begin(), m_streams.end(), [](const auto& s) { return s->open; }));
}
