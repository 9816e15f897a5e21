// pattern_entry.h - the three ways of entering the search pattern.
#pragma once

#include <windows.h>

// Prompts for a pattern in hexadecimal or as text, showing the present one,
// stores the answer and searches for it. Cancel changes nothing.
void EnterHexPattern(HWND mainWindow);
void EnterTextPattern(HWND mainWindow);

// Prompts for a signed 32-bit decimal value, showing the first four pattern
// bytes, and stores it as the pattern (least significant byte first). Does
// not search; a refused answer changes nothing.
void EnterDecimalPattern(HWND mainWindow);
