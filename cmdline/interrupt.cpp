/*
 * Installs a SIGINT handler that only sets a lock-free flag polled through Interrupted();
 * SA_RESETHAND restores the default action, so a second Ctrl+C ends the process, and SA_RESTART
 * resumes interrupted system calls.
 */
#include "cmdline/interrupt.h"

#include <signal.h>

#include <atomic>

namespace {

// Lock-free, so that the handler may set it.
std::atomic<bool> InterruptSeen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterrupt(int) { InterruptSeen.store(true); }

}  // namespace

void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return InterruptSeen.load(); }
