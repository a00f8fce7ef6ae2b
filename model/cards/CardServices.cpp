/*
 * Holds the two installed services in process-wide atomic pointers. Installing swaps the pointer
 * without deleting the old object, so the installer must keep its service alive while callers may
 * use it.
 */
#include "model/cards/CardServices.h"

#include <atomic>

namespace {
std::atomic<CCardRevisionCheck*> g_revisionCheck{nullptr};
std::atomic<const CCardNameLookup*> g_nameLookup{nullptr};
}  // namespace

CCardRevisionCheck* TheCardRevisionCheck() {
    return g_revisionCheck.load();
}
void InstallCardRevisionCheck(CCardRevisionCheck* check) {
    g_revisionCheck.store(check);
}
const CCardNameLookup* TheCardNameLookup() {
    return g_nameLookup.load();
}
void InstallCardNameLookup(const CCardNameLookup* lookup) {
    g_nameLookup.store(lookup);
}
