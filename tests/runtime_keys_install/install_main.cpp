#include <cstdio>

#include "model/functions/CEncoderPacketBuilder.h"

// Names nothing of the key runtime it links: the builder must be there all
// the same, or encoder keys build no packet.
int main() {
    if (TheEncoderPacketBuilder() == nullptr) {
        std::fputs("no encoder packet builder is installed\n", stderr);
        return 1;
    }
    return 0;
}
