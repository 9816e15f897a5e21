// command_line.cpp - the command-line token.
#include "app/command_line.h"

namespace {

template <typename Char> void Extract(Char* dest, size_t capacity, const Char* text, int n)
{
    // With no room even for the terminating NUL, dest is left untouched.
    if (capacity == 0)
        return;
    dest[0] = Char{0};
    if (n < 1)
        return;
    size_t length = 0;
    // k counts the tokens still to skip: characters are copied only while it is 0, and after that
    // the scan runs on to the end without copying.
    int k = n - 1;
    const Char* p = text;
    while (*p != Char{0}) {
        while (*p == Char{' '} || *p == Char{'\t'})
            ++p;
        if (*p == Char{0})
            break;
        const bool quoted = *p == Char{'"'};
        if (quoted)
            ++p;
        for (; *p != Char{0}; ++p) {
            if (quoted ? *p == Char{'"'} : (*p == Char{' '} || *p == Char{'\t'}))
                break;
            // The length + 1 check keeps one slot for the NUL, so with capacity 4 a longer token
            // is cut to its first 3 characters.
            if (k == 0 && length + 1 < capacity)
                dest[length++] = *p;
        }
        // The closing quote is consumed, so text right after it, as in "a"b, begins the next
        // token.
        if (quoted && *p == Char{'"'})
            ++p;
        --k;
    }
    dest[length] = Char{0};
}

} // namespace

void ExtractArgument(char* dest, size_t capacity, const char* text, int n)
{
    Extract(dest, capacity, text, n);
}

void ExtractArgument(wchar_t* dest, size_t capacity, const wchar_t* text, int n)
{
    Extract(dest, capacity, text, n);
}

const wchar_t* SkipProgramName(const wchar_t* commandLine)
{
    const wchar_t* p = commandLine;
    // A quoted name ends at the next quote without any escapes; an unclosed quote swallows the
    // whole line.
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p != L'\0' && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}
