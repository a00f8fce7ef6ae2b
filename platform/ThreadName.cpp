#include "platform/ThreadName.h"

#include <pthread.h>

#include <string>

bool NameCallingThread(std::string_view name) {
    // The kernel keeps 15 characters and the terminating zero.
    const std::string kept(name.substr(0, 15));
    return ::pthread_setname_np(::pthread_self(), kept.c_str()) == 0;
}
