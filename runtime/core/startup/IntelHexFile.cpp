#include "runtime/core/startup/IntelHexFile.h"

int ReadIntelHexFile(const std::string& /*path*/, std::span<uint8_t> /*buffer*/) {
    return 0;
}
