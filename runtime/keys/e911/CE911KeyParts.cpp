#include "runtime/keys/e911/CE911KeyParts.h"

#include "platform/CMessageBoxHost.h"

namespace {
CE911KeyParts g_defaults;
CE911KeyParts* g_installed = nullptr;
}  // namespace

int CE911KeyParts::RunMessageEntry(std::string& message) {
    message.clear();
    return IDCANCEL;
}

int CE911KeyParts::RunAliRequest(std::string& number) {
    number.clear();
    return IDCANCEL;
}

CE911KeyParts& E911KeyParts() {
    return g_installed != nullptr ? *g_installed : g_defaults;
}

void InstallE911KeyParts(CE911KeyParts* parts) {
    g_installed = parts;
}
