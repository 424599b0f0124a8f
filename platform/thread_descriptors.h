// Threads that open and close many files: each can have a descriptor
// table of its own, so that its opens and closes do not wait for those of
// the other threads on the table's lock.
#pragma once

namespace fiscora::platform {

// Gives the calling thread a private copy of the process's descriptor
// table: descriptors it opens from now on are its own. False when the
// system refuses; the thread then goes on with the shared table.
bool use_own_descriptor_table();

}  // namespace fiscora::platform
