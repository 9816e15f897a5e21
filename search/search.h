// search.h - the search pattern, the flag of a running search and the
// chunked forward search.
#pragma once

#include "search/compare.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

struct SearchPatternRecord {
    uint8_t patternBytes[PATTERN_CAPACITY];
    uint32_t patternLength; // 0: no pattern entered
};

extern SearchPatternRecord SearchPattern;

// True while a search scans; StopSearch clears it to stop the scan before
// it reads on.
extern std::atomic<bool> searchActive;

// Forgets the pattern, clears the flag and puts the steady clock back, as
// at start.
void ResetSearchState();

// Asks a running search to stop before it reads on (the abort command, a
// close request); nothing happens when no search runs.
void StopSearch();

// The steady clock, in milliseconds, that paces the search's progress text
// and message pump; tests put a clock of their own here.
extern uint64_t (*searchClock)();

// Searches the open file forward for the pattern from the line after the
// top line, after the save question while the window is modified (nothing
// more when that save fails). While it runs, the view shows how far it got
// and every message is handled (paced by searchClock), so a stop request
// or another command can come; the scan runs on the scan thread, so a slow
// read holds none of this up, and a stop request ends the search without
// waiting for it. A command that changes the file, its size or the pattern
// is seen at the next block. Ends on the match's line (after the save
// question for an edit made meanwhile, staying put when that save fails),
// or with a "not found" or "aborted" box and the dump shown again. Does
// nothing without an open file or a pattern.
void RunSearch(HWND mainWindow);
