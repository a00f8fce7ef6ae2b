/*
 * Simulates sound output and input in memory, where time passes only when a caller asks for it.
 * Opening makes a stream record shared by the device's list and the returned output or input
 * object; that object marks the record closed when destroyed, and the device drops it later.
 * Written buffers wait as sample counts until FinishBuffers or PlayFor uses them up, while
 * DeliverInput copies scripted samples into the callers' buffers. The device's one lock guards the
 * changing state, and done callbacks run after it is released. The device must outlive the objects
 * it hands out.
 */
#include "runtime/core/audio/CMemoryAudioDevice.h"

#include <algorithm>
#include <utility>

class CMemoryAudioOutput : public CAudioOutput {
public:
    CMemoryAudioOutput(CMemoryAudioDevice& device, std::shared_ptr<CMemoryAudioDevice::SStream> stream)
        : m_device(device), m_stream(std::move(stream)) {}
    ~CMemoryAudioOutput() override {
        const std::lock_guard lock(m_device.m_lock);
        // Only marks the stream: FinishBuffers or PlayFor takes it off the device's list, and
        // buffers still pending can be reported done until then.
        m_stream->open = false;
    }

    // Read without the lock, since the handle does not change after opening.
    int Handle() const override { return m_stream->handle; }

    EAudioError Write(std::span<const int16_t> samples) override {
        const std::lock_guard lock(m_device.m_lock);
        // Takes the planned error and clears it in one step, so one FailNextWrite spoils one
        // write. A failed write is neither kept nor queued.
        if (const EAudioError error = std::exchange(m_device.m_nextWriteError, EAudioError::none);
            error != EAudioError::none) {
            return error;
        }
        if (m_device.m_keepPlayed) {
            m_device.m_played.insert(m_device.m_played.end(), samples.begin(), samples.end());
        }
        // Only the length is queued, for PlayFor to count down, so the samples need not outlive
        // this call.
        m_stream->pending.push_back(samples.size());
        return EAudioError::none;
    }

    void Reset() override {
        // Dropped buffers count as done, so each is reported. The count is taken under the lock
        // and the reports follow without it: a callback that writes again would otherwise block on
        // the same lock, which is not recursive. Buffers queued by such a callback stay queued.
        int dropped = 0;
        {
            const std::lock_guard lock(m_device.m_lock);
            dropped = static_cast<int>(m_stream->pending.size());
            m_stream->pending.clear();
        }
        for (int i = 0; i < dropped; ++i) {
            m_stream->done(m_stream->handle);
        }
    }

private:
    CMemoryAudioDevice& m_device;
    std::shared_ptr<CMemoryAudioDevice::SStream> m_stream;
};

class CMemoryAudioInput : public CAudioInput {
public:
    CMemoryAudioInput(CMemoryAudioDevice& device, std::shared_ptr<CMemoryAudioDevice::SInputStream> stream)
        : m_device(device), m_stream(std::move(stream)) {}
    ~CMemoryAudioInput() override {
        const std::lock_guard lock(m_device.m_lock);
        m_stream->open = false;
        // The spans point into the caller's memory, so they are let go here, without a done
        // report.
        m_stream->buffers.clear();
    }

    int Handle() const override { return m_stream->handle; }

    EAudioError AddBuffer(std::span<int16_t> buffer) override {
        const std::lock_guard lock(m_device.m_lock);
        if (const EAudioError error = std::exchange(m_device.m_nextInputAddError, EAudioError::none);
            error != EAudioError::none) {
            return error;
        }
        // Keeps a view, not a copy: the memory must stay valid until the buffer is done or the
        // input is reset or destroyed.
        m_stream->buffers.push_back(buffer);
        return EAudioError::none;
    }

    EAudioError Start() override {
        const std::lock_guard lock(m_device.m_lock);
        if (const EAudioError error = std::exchange(m_device.m_nextInputStartError, EAudioError::none);
            error != EAudioError::none) {
            return error;
        }
        m_stream->started = true;
        return EAudioError::none;
    }

    size_t Filled() const override {
        const std::lock_guard lock(m_device.m_lock);
        // Counts the samples in the first, partly filled buffer. A buffer that fills up leaves the
        // queue and the count starts again at 0.
        return m_stream->buffers.empty() ? 0 : m_stream->filled;
    }

    // Unlike the output's Reset, this drops the buffers without reporting them done. It also stops
    // the input, so Start is needed before it hears again, and clears the partial count, so Filled
    // must be read first.
    void Reset() override {
        const std::lock_guard lock(m_device.m_lock);
        m_stream->started = false;
        m_stream->buffers.clear();
        m_stream->filled = 0;
    }

private:
    CMemoryAudioDevice& m_device;
    std::shared_ptr<CMemoryAudioDevice::SInputStream> m_stream;
};

std::unique_ptr<CAudioInput> CMemoryAudioDevice::OpenInput(const SAudioFormat& format, CDoneCallback done,
                                                           EAudioError& error) {
    const std::lock_guard lock(m_lock);
    // A planned failure returns before anything else changes: the last format and the next handle
    // stay as they were.
    error = std::exchange(m_nextInputOpenError, EAudioError::none);
    if (error != EAudioError::none) {
        return nullptr;
    }
    m_lastInputFormat = format;
    auto stream = std::make_shared<SInputStream>();
    // Inputs and outputs draw from the same counter, so a handle tells them apart as well.
    stream->handle = m_nextHandle++;
    stream->done = std::move(done);
    // Closed inputs leave the list here; until then the other methods pass over them by their open
    // flag.
    std::erase_if(m_inputs, [](const auto& input) { return !input->open; });
    m_inputs.push_back(stream);
    return std::make_unique<CMemoryAudioInput>(*this, std::move(stream));
}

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
    // At least 1, so a zero or negative value still gives PlayFor something to count with. The
    // last format keeps the value as it was asked for.
    stream->channels = std::max(format.channels, 1);
    stream->sampleRate = std::max(format.sampleRate, 1);
    m_streams.push_back(stream);
    return std::make_unique<CMemoryAudioOutput>(*this, std::move(stream));
}

// The error waits for the next OpenOutput, however late it comes. Setting it again replaces it,
// and none cancels it; the other FailNext methods work alike.
void CMemoryAudioDevice::FailNextOpen(EAudioError error) {
    const std::lock_guard lock(m_lock);
    m_nextOpenError = error;
}

void CMemoryAudioDevice::FailNextInputOpen(EAudioError error) {
    const std::lock_guard lock(m_lock);
    m_nextInputOpenError = error;
}

void CMemoryAudioDevice::FailNextInputAdd(EAudioError error) {
    const std::lock_guard lock(m_lock);
    m_nextInputAddError = error;
}

void CMemoryAudioDevice::FailNextInputStart(EAudioError error) {
    const std::lock_guard lock(m_lock);
    m_nextInputStartError = error;
}

void CMemoryAudioDevice::FailNextWrite(EAudioError error) {
    const std::lock_guard lock(m_lock);
    m_nextWriteError = error;
}

void CMemoryAudioDevice::SetKeepPlayed(bool keep) {
    const std::lock_guard lock(m_lock);
    m_keepPlayed = keep;
    if (!keep) {
        m_played.clear();
        // Clearing alone would keep the memory reserved, so this asks for it to be given back.
        m_played.shrink_to_fit();
    }
}

void CMemoryAudioDevice::ScriptInput(std::span<const int16_t> samples) {
    const std::lock_guard lock(m_lock);
    m_script.insert(m_script.end(), samples.begin(), samples.end());
}

size_t CMemoryAudioDevice::ScriptedInput() const {
    const std::lock_guard lock(m_lock);
    return m_script.size();
}

void CMemoryAudioDevice::DeliverInput(size_t samples) {
    // The done reports run outside the lock, as a real device's callback
    // runs outside its owner's calls.
    std::vector<std::pair<CDoneCallback, int>> done;
    {
        const std::lock_guard lock(m_lock);
        // Each scripted sample goes to all listening inputs alike, and is used up even when none
        // listens. With 3 samples scripted, a call for 5 gives those 3 and then two zeros.
        for (size_t i = 0; i < samples; ++i) {
            const int16_t sample = m_script.empty() ? int16_t{0} : m_script.front();
            if (!m_script.empty()) {
                m_script.pop_front();
            }
            for (const auto& input : m_inputs) {
                if (!input->open || !input->started || input->buffers.empty()) {
                    continue;
                }
                std::span<int16_t> buffer = input->buffers.front();
                // The count of filled samples is also the write position. With buffers of 4
                // samples, 6 delivered samples finish the first and leave the count at 2 in the
                // second.
                buffer[input->filled++] = sample;
                if (input->filled == buffer.size()) {
                    input->buffers.pop_front();
                    input->filled = 0;
                    // The callback is copied, so the report does not depend on the stream once the
                    // lock is released.
                    done.emplace_back(input->done, input->handle);
                }
            }
        }
    }
    for (const auto& [callback, handle] : done) {
        callback(handle);
    }
}

SAudioFormat CMemoryAudioDevice::LastInputFormat() const {
    const std::lock_guard lock(m_lock);
    return m_lastInputFormat;
}

int CMemoryAudioDevice::OpenInputs() const {
    const std::lock_guard lock(m_lock);
    // Counted by flag, because closed inputs stay listed until the next successful OpenInput.
    return static_cast<int>(
        std::count_if(m_inputs.begin(), m_inputs.end(), [](const auto& s) { return s->open; }));
}

int CMemoryAudioDevice::QueuedInputBuffers() const {
    const std::lock_guard lock(m_lock);
    size_t queued = 0;
    for (const auto& input : m_inputs) {
        if (input->open) {
            // A partly filled buffer still counts as queued.
            queued += input->buffers.size();
        }
    }
    return static_cast<int>(queued);
}

void CMemoryAudioDevice::FinishBuffers() {
    std::vector<std::shared_ptr<SStream>> finished;
    {
        const std::lock_guard lock(m_lock);
        for (const auto& stream : m_streams) {
            // One entry per buffer, so a stream with three pending buffers is reported three
            // times.
            for (; !stream->pending.empty(); stream->pending.pop_front()) {
                finished.push_back(stream);
            }
        }
        // Closed streams go only after their pending buffers were collected above; the shared
        // pointers in the finished list keep them alive for their reports.
        std::erase_if(m_streams, [](const auto& stream) { return !stream->open; });
    }
    for (const auto& stream : finished) {
        stream->done(stream->handle);
    }
}

void CMemoryAudioDevice::PlayFor(uint32_t milliseconds) {
    std::vector<std::shared_ptr<SStream>> finished;
    {
        const std::lock_guard lock(m_lock);
        for (const auto& stream : m_streams) {
            // The clock counts thousandths of a frame and carries the rest over, so rounding loses
            // no time. At 11025 Hz, 100 ms adds 1102500: 1102 frames play and 500 remain, and the
            // next 100 ms gives 1103 frames.
            stream->playClock += uint64_t{milliseconds} * static_cast<uint64_t>(stream->sampleRate);
            const uint64_t frames = stream->playClock / 1000;
            stream->playClock %= 1000;
            // A frame holds one sample per channel, so 1102 stereo frames allow 2204 samples.
            // Budget left when the queue runs empty is not carried over.
            size_t budget = static_cast<size_t>(frames) * static_cast<size_t>(stream->channels);
            while (!stream->pending.empty()) {
                // A reference, so a partly played buffer keeps its rest for the next call. A
                // budget of 1102 against buffers of 1000 and 500 finishes the first and leaves 398
                // of the second. A buffer of 0 samples is finished as soon as it is first, even
                // with no budget left.
                size_t& left = stream->pending.front();
                const size_t played = std::min(left, budget);
                left -= played;
                budget -= played;
                if (left > 0) {
                    break;
                }
                stream->pending.pop_front();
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
    // Returns a copy, so the caller can read it while outputs go on writing.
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
