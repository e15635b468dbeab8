#pragma once
// The advisory lock (flock) by which writers of all instances of the program
// take turns in a directory.
#include "files/wait_policy.h"

// Takes the lock on `fd`, the directory opened for reading. With
// `whileLocked` it never blocks: it tries again about every 10 ms while
// `whileLocked` says so, else throws TWaitAbandoned. Where the file system
// has no locks it returns at once, unlocked, as the program always did.
void LockDirectory(int fd, const TLockWait& whileLocked);
