// The editor's clipboard form of copied keys over any bytes: a damaged
// clipboard gives no key, a readable one stores back as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "editor/shell/design/ClipboardKeys.h"
#include "model/keys/CKelvoKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QPoint centre;
    std::vector<std::unique_ptr<CKelvoKey>> keys;
    if (!ReadClipboardKeys(std::span(data, size), centre, keys)) {
        if (!keys.empty()) {
            std::abort();
        }
        return 0;
    }
    std::vector<const CKelvoKey*> read;
    for (const auto& key : keys) {
        read.push_back(key.get());
    }
    const std::vector<uint8_t> stored = WriteClipboardKeys(read, centre);
    QPoint again;
    std::vector<std::unique_ptr<CKelvoKey>> reread;
    if (!ReadClipboardKeys(stored, again, reread) || reread.size() != keys.size() || again != centre) {
        std::abort();
    }
    return 0;
}
