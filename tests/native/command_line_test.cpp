// Picking the file name out of the command-line text.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs ExtractArgument on a buffer of capacity + 1 chars filled with '#', passing capacity as its
// size, and returns what comes before the first NUL. If the call wrote no terminator, the '#' fill
// comes back in the result and the expectation fails.
std::string Token(const std::string& text, int n, size_t capacity = 512)
{
    std::string buffer(capacity + 1, '#');
    ExtractArgument(buffer.data(), capacity, text.c_str(), n);
    return buffer.substr(0, buffer.find('\0'));
}

TEST(ExtractArgument, Tokens)
{
    struct Case {
        const char* name;
        const char* text;
        int n;
        const char* expected;
    };
    // Tokens are counted from 1 and split at blanks and tabs. A quote opens a token only at its
    // start, and the matching quote ends it even with text glued after. A quote inside an unquoted
    // token is plain text. A number of 0, below 0 or past the last token gives an empty string.
    // The cp932 row checks that a 0x5C trail byte stays inside the name.
    const Case cases[] = {
        {"plain", "data.bin", 1, "data.bin"},
        {"quoted with blanks", "\"my data.bin\" other", 1, "my data.bin"},
        {"second of two words", "one two", 2, "two"},
        {"only the first of two", "one two", 1, "one"},
        {"glued after quote: first", "\"a b\"cd", 1, "a b"},
        {"glued after quote: second", "\"a b\"cd", 2, "cd"},
        {"quotes inside unquoted", "ab\"c d\"", 1, "ab\"c"},
        {"quotes inside unquoted, rest", "ab\"c d\"", 2, "d\""},
        {"unclosed quote", "\"a b c", 1, "a b c"},
        {"empty quoted token", "\"\" next", 1, ""},
        {"after empty quoted token", "\"\" next", 2, "next"},
        {"leading blanks and tabs", " \t\t x.bin", 1, "x.bin"},
        {"tab separates", "a\tb", 2, "b"},
        {"absent token", "a", 2, ""},
        {"empty text", "", 1, ""},
        {"only blanks", "  \t ", 1, ""},
        {"token number 0", "a b", 0, ""},
        {"negative token number", "a b", -3, ""},
        {"cp932 name with 0x5C trail byte", "\"C:\\\x95\x5C.bin\"", 1, "C:\\\x95\x5C.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Token(c.text, c.n), c.expected) << c.name;
}

TEST(ExtractArgument, CutAtCapacity)
{
    const std::string longName(600, 'n');
    // Capacity counts the terminator, so the 600-character first token comes back as 511
    // characters, and the second token is still found after it.
    EXPECT_EQ(Token(longName + " next", 1), std::string(511, 'n'));
    EXPECT_EQ(Token(longName + " next", 2), "next");
    // A quoted token is cut the same way: capacity 4 gives 3 characters, and capacity 1 leaves
    // room only for the terminator.
    EXPECT_EQ(Token("\"" + longName + "\"", 1, 4), "nnn");
    EXPECT_EQ(Token("abc", 1, 1), "");
}

// The wide command line: every unit of a name outside ASCII is kept,
// whatever its value, and none of them ends a token.
TEST(ExtractArgument, WideTokensKeepEveryCharacter)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        int n;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"a relative double-byte name", L"\u30C6.bin", 1, L"\u30C6.bin"},
        {"unit 0xFF20 and a Korean name", L"\uFF20 \uD55C\uAD6D.bin", 2, L"\uD55C\uAD6D.bin"},
        {"a character beyond the basic plane", L"\"C:\\\U0001F600 x.bin\" y", 1,
         L"C:\\\U0001F600 x.bin"},
        {"an accented name, quotes glued", L"\"caf\u00E9.bin\"z", 2, L"z"},
        {"only blanks", L" \t ", 1, L""},
    };
    for (const Case& c : cases) {
        wchar_t buffer[64];
        ExtractArgument(buffer, 64, c.text, c.n);
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.name;
    }
    // Four wide units of room hold three characters and the terminator.
    wchar_t small[4];
    ExtractArgument(small, 4, L"\u30C6\u30B9\u30C8\u30C6", 1);
    EXPECT_EQ(std::wstring(small), L"\u30C6\u30B9\u30C8");
}

TEST(SkipProgramName, TheTextAfterTheProgramsName)
{
    struct Case {
        const char* name;
        const wchar_t* commandLine;
        const wchar_t* rest;
    };
    // The result is the text after the program name and the blanks or tabs that follow it. A
    // quoted name may hold blanks, an unclosed quote takes the rest of the line, and an empty line
    // gives an empty string.
    const Case cases[] = {
        {"unquoted name", L"vuko.exe \u30C6.bin", L"\u30C6.bin"},
        {"quoted name with a blank", L"\"C:\\My Tools\\vuko.exe\" \t a b", L"a b"},
        {"quoted name glued to the text", L"\"vuko.exe\"x.bin", L"x.bin"},
        {"name alone", L"vuko.exe", L""},
        {"unclosed quote", L"\"vuko.exe a.bin", L""},
        {"empty", L"", L""},
        // A character whose code page 932 bytes are 83 65 is no blank.
        {"a name beyond ASCII", L"\u30C6\u30B9\u30C8.exe \u30C6.bin", L"\u30C6.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(SkipProgramName(c.commandLine)), c.rest) << c.name;
}

} // namespace
