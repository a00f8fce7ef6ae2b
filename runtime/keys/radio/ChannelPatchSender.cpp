/*
 * Hands out one shared patch handler, built on first call.
 */
#include "runtime/keys/radio/ChannelPatchSender.h"

#include "runtime/keys/radio/CChannelPatchHndlr.h"

CChannelPatchHndlr& ChannelPatchSender() {
    static CChannelPatchHndlr sender;
    return sender;
}
