#pragma once

// Work that runs as a thread ends. When that end is the process's exit, the work runs before any static object of
// the process goes and before any function given to atexit: the exiting thread's own objects go first.
extern "C" {

// The library finds it by name. Runs `work` once, as the calling thread ends. One piece of work is kept for the whole
// process: a later call replaces it, from whichever thread, and then only the end of that later call's thread runs it.
// NULL forgets it, which the library does once it is no longer set up. Any thread.
__attribute__((visibility("default"))) void HarbexRunAtThreadEnd(void (*work)());
}
