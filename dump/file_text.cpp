// file_text.cpp - code page 932 both ways.
#include "dump/file_text.h"

uint32_t BytesToText(const char* bytes, uint32_t count, wchar_t* text)
{
    const int units = count == 0
        ? 0
        : MultiByteToWideChar(FILE_CODE_PAGE, 0, bytes, static_cast<int>(count), text,
                              static_cast<int>(count));
    const uint32_t written = units > 0 ? static_cast<uint32_t>(units) : 0;
    text[written] = L'\0';
    return written;
}

bool TextToBytes(const wchar_t* text, uint32_t units, char* bytes, uint32_t capacity,
                 uint32_t* countOut)
{
    if (units == 0) {
        *countOut = 0;
        return true;
    }
    // No look-alikes (an accented letter as a plain one) and no stand-in:
    // a character is written as itself or not at all.
    BOOL usedStandIn = FALSE;
    const int written =
        WideCharToMultiByte(FILE_CODE_PAGE, WC_NO_BEST_FIT_CHARS, text, static_cast<int>(units),
                            bytes, static_cast<int>(capacity), nullptr, &usedStandIn);
    if (written <= 0 || usedStandIn)
        return false;
    *countOut = static_cast<uint32_t>(written);
    return true;
}

bool IsFileLeadByte(uint8_t byte)
{
    return IsDBCSLeadByteEx(FILE_CODE_PAGE, byte) != 0;
}
