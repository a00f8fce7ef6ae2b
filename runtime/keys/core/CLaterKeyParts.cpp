/*
 * Hands callers one shared parts object: the installed one, else a default.
 */
#include "runtime/keys/core/CLaterKeyParts.h"

namespace {
CLaterKeyParts g_defaults;
CLaterKeyParts* g_installed = nullptr;
}  // namespace

CLaterKeyParts& LaterKeyParts() {
    return g_installed != nullptr ? *g_installed : g_defaults;
}

// Null restores the default; the object is not owned and must outlive its installation.
void InstallLaterKeyParts(CLaterKeyParts* parts) {
    g_installed = parts;
}
