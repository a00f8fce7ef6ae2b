#pragma once

#include <memory>
#include <string>
#include <vector>

class CProbeReporter;
class CRtFunction;

// A dropped E911 call queue of group 1 at the probe's position, holding the
// calling numbers given, with its E911 Call Clear key. At SIGUSR1 the first
// row is selected and the key pressed, which clears that caller at every
// position. The clears other positions send reach the queue through the
// probe's main frame ("Clear Dropped Call"), as in the position program;
// every change of the queue's length is reported ("dropped rows N").
class CProbeDroppedCalls final {
public:
    CProbeDroppedCalls(CProbeReporter& reporter, const std::vector<std::string>& numbers);
    ~CProbeDroppedCalls();
    CProbeDroppedCalls(const CProbeDroppedCalls&) = delete;
    CProbeDroppedCalls& operator=(const CProbeDroppedCalls&) = delete;

    // Main thread: selects the first row and presses the Call Clear key.
    void ClearFirst();
    // Main thread: reports the queue's length when it changed.
    void ReportRows();

private:
    CProbeReporter& m_reporter;
    std::unique_ptr<CRtFunction> m_queueKey;
    std::unique_ptr<CRtFunction> m_clearKey;
    int m_nReported = -1;
};
