/*
 * Hands out the calls through one shared pointer; a replacement object restores the pointer it
 * found, so nested replacements must end in reverse order.
 */
#include "store/file_calls.h"

#include <cstdio>
#include <unistd.h>

namespace fiscora::store {

namespace {

const FileCalls kSystemCalls = {::write, ::fsync, ::rename, ::fsync};
const FileCalls* current = &kSystemCalls;

}  // namespace

const FileCalls& file_calls() { return *current; }

ReplacedFileCalls::ReplacedFileCalls(const FileCalls& calls) : previous_(current) { current = &calls; }

ReplacedFileCalls::~ReplacedFileCalls() { current = previous_; }

}  // namespace fiscora::store
