// file_text.h - the file's bytes as text and back: code page 932, named
// here and nowhere else, whatever code page the process or the system has.
// Everything else that crosses to the system is UTF-16.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr UINT FILE_CODE_PAGE = 932;

// Writes the characters that count bytes show as, and a NUL, into text and
// returns the units written, the NUL left out. The code page makes at most
// one unit of a byte: text needs count + 1 units. Never refuses: a byte or
// a pair that is no character of the code page shows as the code page's
// stand-in (U+30FB) or as a character of its own.
uint32_t BytesToText(const char* bytes, uint32_t count, wchar_t* text);

// Writes the code page's bytes of the units of text into bytes (room for
// capacity bytes, no NUL) and stores their count. Returns false, with
// *countOut untouched, when a character has no bytes of its own in the code
// page (the code page would put a stand-in or a look-alike there) or the
// bytes do not fit.
[[nodiscard]] bool TextToBytes(const wchar_t* text, uint32_t units, char* bytes, uint32_t capacity,
                               uint32_t* countOut);

// Whether byte starts a double-byte character of the code page.
bool IsFileLeadByte(uint8_t byte);
