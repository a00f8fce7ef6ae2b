#pragma once

class CChannelPatchHndlr;

// The Channel Patch handler without a key that sends patch commands for
// the Channel Patch Clear keys (and the demo patch simulation); it lives
// for the whole run.
CChannelPatchHndlr& ChannelPatchSender();
