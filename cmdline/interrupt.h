#pragma once
// Ctrl+C: from CatchInterrupt() on, the first SIGINT only sets a flag, which
// a waiting thread watches (a second one ends the process at once).
void CatchInterrupt();
bool Interrupted();
