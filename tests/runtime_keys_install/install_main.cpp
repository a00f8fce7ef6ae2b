#include <cstdio>

#include "model/RuntimeServices.h"
#include "model/functions/CEncoderPacketBuilder.h"

// Names nothing of the key runtime it links: the builders must be there all
// the same, or encoder keys build no packet and loaded run-mode macros keep
// no step.
int main() {
    if (TheEncoderPacketBuilder() == nullptr) {
        std::fputs("no encoder packet builder is installed\n", stderr);
        return 1;
    }
    if (TheMacroHandlerBuilder() == nullptr) {
        std::fputs("no macro step builder is installed\n", stderr);
        return 1;
    }
    return 0;
}
