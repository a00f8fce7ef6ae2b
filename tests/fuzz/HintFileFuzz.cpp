// A hint file over any bytes: a damaged file raises the archive exception
// and never crashes; a file read whole stores back to the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "model/hints/CHintInfo.h"
#include "platform/CArchive.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHintInfo hints;
    try {
        CArchive ar(std::span(data, size));
        hints.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    CArchive out;
    hints.Store(out);
    CHintInfo again;
    CArchive in(std::span<const uint8_t>(out.Buffer()));
    again.Serialize(in);
    if (again.m_hints.size() != hints.m_hints.size()) {
        std::abort();
    }
    for (const auto& [number, hint] : hints.m_hints) {
        const CHintData* other = again.Find(number);
        if (other == nullptr || other->m_strText != hint->m_strText) {
            std::abort();
        }
    }
    return 0;
}
