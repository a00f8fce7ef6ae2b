#pragma once

#include <memory>

#include "platform/CScriptedMessageBoxHost.h"

// The message-box host of the tests: answers what the test queued and fails
// the test on any question it did not script (answering Cancel), so a box
// nobody expected cannot pass unseen.
std::shared_ptr<CScriptedMessageBoxHost> MakeScriptedMessageBoxHost();
