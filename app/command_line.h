// command_line.h - picking one token out of the command-line text.
#pragma once

#include <cstddef>

// Writes token n (counted from 1) of text into dest: at most capacity - 1
// characters and a NUL; an absent token, or n below 1, gives the empty
// string. Blanks and tabs separate tokens; a token that begins with a double
// quote runs to the next double quote (or the end), and whatever follows
// that quote starts the next token. Quotes inside an unquoted token are
// ordinary. For bytes and for UTF-16 units alike: no unit of a character
// outside ASCII is ever a blank, a tab or a double quote.
void ExtractArgument(char* dest, size_t capacity, const char* text, int n);
void ExtractArgument(wchar_t* dest, size_t capacity, const wchar_t* text, int n);

// The text after the program's name in the whole command line, as the
// system hands it to a program: a name that begins with a double quote runs
// to the next one, any other to the first blank or tab; the blanks and tabs
// after it are skipped too.
const wchar_t* SkipProgramName(const wchar_t* commandLine);
