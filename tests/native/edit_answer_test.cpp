// Which byte a caret in the view chooses, how many bytes a box shows, and
// how a text answer is stored.
#include "ui/edit_answer.h"

#include "dump/dump_text.h"
#include "tests/box_characters_932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t At(uint32_t line, uint32_t column)
{
    return line * LINE_LENGTH + column;
}

TEST(ChooseByteAtCaret, ZonesOfTheDumpLines)
{
    struct Case {
        const char* name;
        uint32_t start, end;
        EditZone zone;
        uint32_t index;
    };
    const Case cases[] = {
        {"header line start", At(0, 0), At(0, 0), EditZone::None, 0},
        {"header above a pair", At(0, 14), At(0, 14), EditZone::None, 0},
        {"header line end", At(0, 78), At(0, 78), EditZone::None, 0},
        {"before the offset", At(1, 0), At(1, 0), EditZone::None, 0},
        {"in the offset", At(1, 5), At(1, 5), EditZone::None, 0},
        {"blank after the offset", At(1, 9), At(1, 9), EditZone::None, 0},
        {"blank before the first pair", At(1, 10), At(1, 10), EditZone::Hex, 0},
        {"before the first digit", At(1, 11), At(1, 11), EditZone::Hex, 0},
        {"between the digits", At(1, 12), At(1, 12), EditZone::Hex, 0},
        {"right after the first pair", At(1, 13), At(1, 13), EditZone::Hex, 1},
        {"line 3 column 14 (position 251)", 251, 251, EditZone::Hex, 33},
        {"between the last digits", At(1, 57), At(1, 57), EditZone::Hex, 15},
        {"right after the last pair", At(1, 58), At(1, 58), EditZone::None, 0},
        {"between the two blanks", At(1, 59), At(1, 59), EditZone::None, 0},
        {"first cell (position 139)", 139, 139, EditZone::Text, 0},
        {"last cell", At(1, 75), At(1, 75), EditZone::Text, 15},
        {"after the last cell", At(1, 76), At(1, 76), EditZone::None, 0},
        {"before the CR", At(1, 77), At(1, 77), EditZone::None, 0},
        {"between CR and LF", At(1, 78), At(1, 78), EditZone::None, 0},
        {"last line, last cell", At(64, 75), At(64, 75), EditZone::Text, 1023},
        {"selection of one digit", At(1, 11), At(1, 12), EditZone::None, 0},
        {"selection backwards", At(2, 60), At(1, 60), EditZone::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // start and end are the two ends of the selection; only equal ends count as a caret.
        const CaretChoice choice = ChooseByteAtCaret(c.start, c.end);
        EXPECT_EQ(choice.zone, c.zone);
        EXPECT_EQ(choice.index, c.index);
    }
}

// The control counts a double-byte character as one unit; the grid counts
// its two bytes. The header line starts with one (アドレス) and the text
// column may hold them, a lead byte in the last cell taking the blank after
// it.
TEST(ByteColumn, UnitsOfTheControlToBytesOfTheLine)
{
    const BoxCharacters box = MakeBoxCharacters932();
    const std::string header = " \x83\x41\x83\x68\x83\x8C\x83\x58  00";
    const std::string text = "AB\x83\x65\x83\x58\x83\x67.\x81";
    struct Case {
        const char* name;
        const std::string& line;
        uint32_t units, bytes;
    };
    // A double-byte character is one unit but two bytes. On the header, 2 units are the blank and
    // one character, which is 3 bytes, and 5 units are 9 bytes. On the text line, 6 units (A, B,
    // three characters and the dot) are 9 bytes, and the lone 0x81 at the end counts one byte.
    // Units past the line add one byte each, so 9 units give 12 on a 10-byte line.
    const Case cases[] = {
        {"header start", header, 0, 0},
        {"header before the second character", header, 2, 3},
        {"header after the katakana", header, 5, 9},
        {"header's first digit", header, 7, 11},
        {"before the first double-byte character", text, 2, 2},
        {"after it", text, 3, 4},
        {"after the dot", text, 6, 9},
        {"a lead byte at the end stands alone", text, 7, 10},
        {"past the line", text, 9, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ByteColumn(c.line.data(), static_cast<uint32_t>(c.line.size()), c.units,
                             box.leadByte),
                  c.bytes)
            << c.name;
    }
}

TEST(EditShownCount, LimitsByFileWindowAndBox)
{
    struct Case {
        const char* name;
        uint32_t fileSize, topOffset, validCount, index, limit, shown;
    };
    // The count is the smallest of the limit, the file bytes from topOffset + index and validCount
    // - index, and it is 0 once the index reaches either end. In the last row topOffset + index
    // passes 2^32 and gives 0 rather than a wrapped offset. The row above gives 1, since
    // 0xFFFFFFFF - 0xFFFFFFFE and 15 - 14 are both 1.
    const Case cases[] = {
        {"middle of a large file", 0x2000, 0x1000, 0x1000, 0x21, 8, 8},
        {"character zone shows 16", 0x2000, 0x1000, 0x1000, 0x21, 16, 16},
        {"partial last line, first pair", 0x1003, 0x1000, 3, 0, 8, 3},
        {"partial last line, last byte", 0x1003, 0x1000, 3, 2, 8, 1},
        {"partial last line, blank cell", 0x1003, 0x1000, 3, 3, 8, 0},
        {"short read: file longer than the window", 0x2000, 0x1000, 5, 2, 8, 3},
        {"short read: beyond the bytes read", 0x2000, 0x1000, 5, 5, 8, 0},
        {"nothing read", 0x2000, 0x1000, 0, 0, 8, 0},
        {"empty file", 0, 0, 0, 0, 8, 0},
        {"top at the end of the file", 0x1000, 0x1000, 0, 0, 8, 0},
        {"more than 2 GiB left (unsigned)", 0x90000000, 0, 32768, 0, 8, 8},
        {"4 GiB - 1 file, last line", 0xFFFFFFFF, 0xFFFFFFF0, 15, 14, 16, 1},
        {"index would wrap the offset", 0xFFFFFFFF, 0xFFFFFFF0, 15, 0xFFFFFFF0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditShownCount(c.fileSize, c.topOffset, c.validCount, c.index, c.limit), c.shown);
    }
}

TEST(EditRoom, OnlyBytesThatHoldFileData)
{
    struct Case {
        uint32_t validCount, index, room;
    };
    // Room is validCount - index, or 0 once the index is at or past validCount; index 0xFFFFFFFF
    // does not wrap into a large room.
    const Case cases[] = {
        {0x8000, 0, 0x8000},      {0x8000, 0x7FFF, 1}, {0x8000, 0x8000, 0},
        {0x8000, 0xFFFFFFFF, 0},  {5, 2, 3},           {5, 5, 0},
        {5, 6, 0},                {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditRoom(c.validCount, c.index), c.room) << "valid " << c.validCount << ", index " << c.index;
}

// Each case: the bytes of dest, how many of them the box showed, the
// answer and the room; then dest after the store and the count stored.
// 8F without a trail byte and the pair 81 20 show as ・ and come back as 81 45.
TEST(StoreTextAnswer, LeftAloneCharactersKeepTheirBytesTypedOnesAreStored)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> before;
        uint32_t shown;
        const char* answer;
        uint32_t room;
        std::vector<uint8_t> after;
        uint32_t stored;
    };
    const std::vector<uint8_t> dots = {0x41, 0x00, 0x0A, 0x2E, 0x01, 0x42}; // "A..." shown
    const std::vector<uint8_t> pair = {0x61, 0x81, 0x20, 0x62, 0x01, 0x42}; // "a・b" shown
    const std::vector<uint8_t> lone = {0x41, 0x42, 0x8F, 0x05, 0x42};       // "AB・" shown
    const std::vector<uint8_t> crlf = {0x41, 0x42, 0x0D, 0x0A, 0x43, 0x44}; // "AB..C" shown
    // A shown cell that the answer leaves as displayed keeps its original bytes even when they
    // differ from the display, such as control bytes shown as dots, while a typed cell stores the
    // typed bytes. In the shifting crlf row, the first cell becomes the two bytes 83 41, and the
    // untouched B, two dots and C keep 42 0D 0A 43 one byte further on. The room of 6 then leaves
    // out the trailing 44. The count returned is the number of answer bytes stored, capped by the
    // room.
    const Case cases[] = {
        {"unchanged: the bytes below 0x20 keep their bytes", dots, 4, "A...", 6, dots, 4},
        {"first cell changed", dots, 4, "Z...", 6, {0x5A, 0x00, 0x0A, 0x2E, 0x01, 0x42}, 4},
        {"control byte typed over", dots, 4, "AX.Y", 6, {0x41, 0x58, 0x0A, 0x59, 0x01, 0x42}, 4},
        {"dot typed over a letter", dots, 4, "....", 6, {0x2E, 0x00, 0x0A, 0x2E, 0x01, 0x42}, 4},
        {"dots typed beyond the text", dots, 4, "A.....", 6, {0x41, 0x00, 0x0A, 0x2E, 0x2E, 0x2E}, 6},
        {"line ends after the first character typed over", crlf, 5, "ZB..C", 6,
         {0x5A, 0x42, 0x0D, 0x0A, 0x43, 0x44}, 5},
        {"a double-byte character typed over the first shifts the rest on", crlf, 5,
         "\x83\x41" "B..C", 6, {0x83, 0x41, 0x42, 0x0D, 0x0A, 0x43}, 6},
        {"a letter and a dot typed over the first, before a control byte left alone", {0x41, 0x01, 0x42}, 2,
         "Z..", 3, {0x5A, 0x2E, 0x01}, 3},
        {"a letter typed in the middle shifts the rest on", {0x41, 0x01, 0x42, 0x43, 0x44}, 4, "A.xBC", 5,
         {0x41, 0x01, 0x78, 0x42, 0x43}, 5},
        {"shorter answer", dots, 4, "B", 6, {0x42, 0x00, 0x0A, 0x2E, 0x01, 0x42}, 1},
        {"empty answer", dots, 4, "", 6, dots, 0},
        {"longer than the room", dots, 4, "abcdefgh", 3, {'a', 'b', 'c', 0x2E, 0x01, 0x42}, 3},
        {"no room", dots, 4, "abc", 0, dots, 0},
        {"double-byte text", dots, 4, "\x93\xFA\x96\x7B", 6, {0x93, 0xFA, 0x96, 0x7B, 0x01, 0x42}, 4},
        {"pair that is no character, unchanged", pair, 4, "a\x81\x45" "b", 6, pair, 4},
        {"pair that is no character, the cell after it changed", pair, 4, "a\x81\x45" "c", 6,
         {0x61, 0x81, 0x20, 0x63, 0x01, 0x42}, 4},
        {"pair that is no character, both cells around it changed", pair, 4, "c\x81\x45" "d", 6,
         {0x63, 0x81, 0x20, 0x64, 0x01, 0x42}, 4},
        {"pair that is no character, deleted", pair, 4, "ab", 6, {0x61, 0x62, 0x20, 0x62, 0x01, 0x42}, 2},
        {"pair that is no character, typed over", pair, 4, "a\x82\xA0" "b", 6,
         {0x61, 0x82, 0xA0, 0x62, 0x01, 0x42}, 4},
        {"lone lead byte at the end, unchanged", lone, 3, "AB\x81\x45", 5, lone, 3},
        {"lone lead byte at the end, changed only at the start", lone, 3, "XB\x81\x45", 5,
         {0x58, 0x42, 0x8F, 0x05, 0x42}, 3},
        {"lone lead byte at the end, the cell before it deleted", lone, 3, "A\x81\x45", 5,
         {0x41, 0x8F, 0x8F, 0x05, 0x42}, 2},
        {"lone lead byte at the end, lengthened", lone, 3, "AB\x81\x45YZ", 5,
         {0x41, 0x42, 0x8F, 'Y', 'Z'}, 5},
        {"lone lead byte at the end, shortened", lone, 3, "A", 5, lone, 1},
        {"lone lead byte at the end, typed over", lone, 3, "ABC", 5, {0x41, 0x42, 0x43, 0x05, 0x42}, 3},
        {"lone lead byte at the end, the room holds no more", lone, 3, "AB\x81\x45", 3, lone, 3},
        {"lone lead byte at the end, a double-byte character ending like it typed", lone, 3,
         "\x83\x81\x45", 5, {0x83, 0x81, 0x45, 0x05, 0x42}, 3},
        {"lead byte before a control byte, unchanged", {0x8F, 0x05, 0x41, 0x06}, 3, "\x81\x45" "A", 4,
         {0x8F, 0x05, 0x41, 0x06}, 3},
        {"lead byte before a control byte, the cell after changed", {0x8F, 0x05, 0x41, 0x06}, 3,
         "\x81\x45" "Z", 4, {0x8F, 0x05, 0x5A, 0x06}, 3},
        {"control byte before a lone lead byte", {0x05, 0x8F, 0x06}, 2, ".\x81\x45", 3,
         {0x05, 0x8F, 0x06}, 2},
        {"nothing shown, text typed", {0x01, 0x02}, 0, "xy", 2, {'x', 'y'}, 2},
    };
    // The code page 932 box is built once and shared by every case; it supplies the lead-byte test
    // and the characters the cells show.
    const BoxCharacters box = MakeBoxCharacters932();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.before;
        // The 0xEE sentinel sits past the case's bytes, and no case's room reaches it, so
        // comparing the whole vector also fails if the store writes beyond the room.
        bytes.push_back(0xEE); // beyond the room of every case
        EXPECT_EQ(StoreTextAnswer(c.answer, c.shown, box, bytes.data(), c.room), c.stored);
        std::vector<uint8_t> expected = c.after;
        expected.push_back(0xEE);
        EXPECT_EQ(bytes, expected);
    }
}

} // namespace
