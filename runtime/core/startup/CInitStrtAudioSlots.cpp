#include "runtime/core/startup/CInitStrtProcessHndlr.h"

void CInitStrtProcessHndlr::AllocateAudioSlots() {}

void CInitStrtProcessHndlr::BuildAudioSlotPackets() {}

void CInitStrtProcessHndlr::PairRedundantCards() {}
