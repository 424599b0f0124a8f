/*
 * Detaches the calling thread's descriptor table; its later closes leave other threads'
 * descriptors open.
 */
#include "platform/thread_descriptors.h"

#include <sched.h>

namespace fiscora::platform {

bool use_own_descriptor_table() { return ::unshare(CLONE_FILES) == 0; }

}  // namespace fiscora::platform
