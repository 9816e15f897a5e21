// The scroll shift and scroll range chosen for a file size.
#include "document/scroll_offsets.h"

#include <gtest/gtest.h>

namespace {

// A code that the scroll bar does not send (9, past SB_ENDSCROLL).
constexpr ScrollCode UNKNOWN_CODE = static_cast<ScrollCode>(9);

// In every row the maximum is (fileSize >> shift) + 1: 0x100000 >> 6 is 0x4000, giving 16385, and
// an empty file still gets 1.
TEST(ScrollShiftFor, SizesAndRanges)
{
    struct Case {
        uint32_t fileSize, shift, maximum;
    };
    const Case cases[] = {
        {0, 0, 1},           {1, 0, 2},           {0x7FFE, 0, 32767},  {0x7FFF, 1, 16384},
        {0x8000, 1, 16385},  {0xFFFD, 1, 32767},  {0xFFFE, 2, 16384},  {0x10000, 2, 16385},
        {0x100000, 6, 16385}, {0xFFFFFFFF, 18, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fileSize 0x" << std::hex << c.fileSize);
        const uint32_t shift = ScrollShiftFor(c.fileSize);
        EXPECT_EQ(shift, c.shift);
        EXPECT_EQ(ScrollMaximum(c.fileSize, shift), c.maximum);
    }
}

TEST(ScrollShiftFor, RangeNeverPassesTheScrollBarLimit)
{
    // The size grows by half plus 7 in a 64-bit counter, so the loop passes 0xFFFFFFFF without
    // wrapping. The two checks pin the shift as the smallest one that brings the size below
    // 0x7FFF.
    for (uint64_t size = 0; size <= 0xFFFFFFFF; size = size * 3 / 2 + 7) {
        const uint32_t shift = ScrollShiftFor(static_cast<uint32_t>(size));
        EXPECT_LT(static_cast<uint32_t>(size) >> shift, 0x7FFFu);
        if (shift > 0) {
            EXPECT_GE(static_cast<uint32_t>(size) >> (shift - 1), 0x7FFFu) << size;
        }
    }
}

} // namespace

namespace {

TEST(NewTopOffset, EveryCodeWithWrapEndAndAlignment)
{
    struct Case {
        const char* name;
        uint32_t top, fileSize, shift;
        ScrollCode code;
        unsigned position;
        uint32_t expected;
    };
    const uint32_t MIB = 0x100000;
    // A line is 16 bytes and a page 256. Thumb positions are shifted left by shift and aligned
    // down to a line: 100 with shift 0 is 0x64 and gives 0x60, and 1000 << 6 is 0xFA00. Steps back
    // past 0 give 0, and results past the last line give the last line, which for 1 MiB is
    // 0xFFFF0. End or an unknown code leaves the top as it was. On the largest file, a page down
    // from 0xFFFFFE00 keeps 0xFFFFFF00.
    const Case cases[] = {
        {"line down", 0x100, MIB, 6, ScrollCode::LineDown, 0, 0x110},
        {"line up", 0x100, MIB, 6, ScrollCode::LineUp, 0, 0xF0},
        {"line up at 0 wraps to 0", 0, MIB, 6, ScrollCode::LineUp, 0, 0},
        {"page up from 0x80 wraps to 0", 0x80, MIB, 6, ScrollCode::PageUp, 0, 0},
        {"page down", 0x100, MIB, 6, ScrollCode::PageDown, 0, 0x200},
        {"page up", 0x300, MIB, 6, ScrollCode::PageUp, 0, 0x200},
        {"line down on the last line", 0x1000, 0x1005, 0, ScrollCode::LineDown, 0, 0x1000},
        {"page down near the end", 0xF80, 0x1005, 0, ScrollCode::PageDown, 0, 0x1000},
        {"thumb position aligns down", 0, 0x1005, 0, ScrollCode::ThumbPosition, 100, 0x60},
        {"thumb track 1000 in 1 MiB", 0, MIB, 6, ScrollCode::ThumbTrack, 1000, 0xFA00},
        {"highest thumb gives the last line", 0, MIB, 6, ScrollCode::ThumbPosition, 16385, 0xFFFF0},
        {"top", 0x5000, MIB, 6, ScrollCode::Top, 0, 0},
        {"bottom", 0, MIB, 6, ScrollCode::Bottom, 0, 0xFFFF0},
        {"bottom of a partial last line", 0, 0x1005, 0, ScrollCode::Bottom, 77, 0x1000},
        {"bottom of a 4 GiB file", 0, 0xFFFFFFFF, 18, ScrollCode::Bottom, 0, 0xFFFFFFF0},
        {"bottom of an empty file", 0, 0, 0, ScrollCode::Bottom, 0, 0},
        {"end scroll moves nothing", 0x120, MIB, 6, ScrollCode::End, 0, 0x120},
        {"unknown code moves nothing", 0x120, MIB, 6, UNKNOWN_CODE, 0, 0x120},
        {"empty file stays at 0", 0, 0, 0, ScrollCode::PageDown, 0, 0},
        {"huge file: page down onto the line 0xFFFFFF00", 0xFFFFFE00, 0xFFFFFFFF, 18, ScrollCode::PageDown, 0, 0xFFFFFF00},
        {"huge file: line down within it", 0x80000000, 0xFFFFFFFF, 18, ScrollCode::LineDown, 0, 0x80000010},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewTopOffset(c.top, c.fileSize, c.shift, c.code, c.position), c.expected) << c.name;
}

// Near the top of the 32-bit range a step never wraps to the start: back
// gives 0 only past the start, forward stops on the last line, and the
// highest thumb position gives the last line.
TEST(NewTopOffset, NearTheTopOfTheRangeNothingWraps)
{
    struct Case {
        const char* name;
        uint32_t top, fileSize;
        ScrollCode code;
        unsigned position;
        uint32_t expected;
    };
    // With shift 18, 16383 << 18 is 0xFFFC0000, but 16384 << 18 is 2^32, which a 32-bit shift
    // turns into 0. For 0xFFFDFFFF the shift is 17, and 32767 << 17 is 0xFFFE0000, past the file,
    // so that position gives the last line, 0xFFFDFFF0. A page up from 0x80 would give 0xFFFFFF80
    // in 32 bits and gives 0 instead.
    const Case cases[] = {
        {"4 GiB-1: line up from the last line", 0xFFFFFFF0, 0xFFFFFFFF, ScrollCode::LineUp, 0, 0xFFFFFFE0},
        {"4 GiB-1: page up from the last line", 0xFFFFFFF0, 0xFFFFFFFF, ScrollCode::PageUp, 0, 0xFFFFFEF0},
        {"4 GiB-1: line up from 0xFFFFFF00", 0xFFFFFF00, 0xFFFFFFFF, ScrollCode::LineUp, 0, 0xFFFFFEF0},
        {"4 GiB-1: line down onto 0xFFFFFF00", 0xFFFFFEF0, 0xFFFFFFFF, ScrollCode::LineDown, 0, 0xFFFFFF00},
        {"4 GiB-1: line down on the last line", 0xFFFFFFF0, 0xFFFFFFFF, ScrollCode::LineDown, 0, 0xFFFFFFF0},
        {"4 GiB-1: page down past 2^32", 0xFFFFFF80, 0xFFFFFFFF, ScrollCode::PageDown, 0, 0xFFFFFFF0},
        {"4 GiB-1: line up at 0", 0, 0xFFFFFFFF, ScrollCode::LineUp, 0, 0},
        {"4 GiB-1: page up from 0x80", 0x80, 0xFFFFFFFF, ScrollCode::PageUp, 0, 0},
        {"4 GiB-1: page up from 0x100", 0x100, 0xFFFFFFFF, ScrollCode::PageUp, 0, 0},
        {"4 GiB-1: unknown code on the last line", 0xFFFFFFF0, 0xFFFFFFFF, UNKNOWN_CODE, 0, 0xFFFFFFF0},
        {"4 GiB-1: end scroll on the last line", 0xFFFFFFF0, 0xFFFFFFFF, ScrollCode::End, 0, 0xFFFFFFF0},
        {"4 GiB-1: thumb one below the highest", 0, 0xFFFFFFFF, ScrollCode::ThumbPosition, 16383, 0xFFFC0000},
        {"4 GiB-1: highest thumb position", 0, 0xFFFFFFFF, ScrollCode::ThumbPosition, 16384, 0xFFFFFFF0},
        {"4 GiB-1: highest thumb tracked", 0xFFFC0000, 0xFFFFFFFF, ScrollCode::ThumbTrack, 16384, 0xFFFFFFF0},
        {"4 GiB-1: thumb far beyond the range", 0, 0xFFFFFFFF, ScrollCode::ThumbTrack, 0xFFFF, 0xFFFFFFF0},
        {"0xFFFE0000: highest thumb position", 0, 0xFFFE0000, ScrollCode::ThumbPosition, 16384, 0xFFFDFFF0},
        {"0xFFFE0000: thumb one below", 0, 0xFFFE0000, ScrollCode::ThumbPosition, 16383, 0xFFFC0000},
        {"0xFFFDFFFF: highest thumb position", 0, 0xFFFDFFFF, ScrollCode::ThumbPosition, 32767, 0xFFFDFFF0},
        {"0xFFFFFF00: line down on the last line", 0xFFFFFEF0, 0xFFFFFF00, ScrollCode::LineDown, 0, 0xFFFFFEF0},
        {"0xFFFFFF00: page down near the end", 0xFFFFFE10, 0xFFFFFF00, ScrollCode::PageDown, 0, 0xFFFFFEF0},
        {"0xFFFFFF00: line up from the last line", 0xFFFFFEF0, 0xFFFFFF00, ScrollCode::LineUp, 0, 0xFFFFFEE0},
        {"0xFFFFFF00: bottom", 0, 0xFFFFFF00, ScrollCode::Bottom, 0, 0xFFFFFEF0},
        {"0xFFFFFEFF: line down on the last line", 0xFFFFFEF0, 0xFFFFFEFF, ScrollCode::LineDown, 0, 0xFFFFFEF0},
        {"0xFFFFFEFF: page down near the end", 0xFFFFFE00, 0xFFFFFEFF, ScrollCode::PageDown, 0, 0xFFFFFEF0},
        {"0xFFFFFEFF: page up from the last line", 0xFFFFFEF0, 0xFFFFFEFF, ScrollCode::PageUp, 0, 0xFFFFFDF0},
        {"0xFFFFFEFF: line up at 0", 0, 0xFFFFFEFF, ScrollCode::LineUp, 0, 0},
    };
    for (const Case& c : cases) {
        // The shift comes from the file size, as a caller would pass it.
        const uint32_t shift = ScrollShiftFor(c.fileSize);
        EXPECT_EQ(NewTopOffset(c.top, c.fileSize, shift, c.code, c.position), c.expected)
            << c.name << ": got 0x" << std::hex << NewTopOffset(c.top, c.fileSize, shift, c.code, c.position);
    }
}

// The rule of 32-bit steps: results from 0xFFFFFF00 up count as a step back
// past the start and give 0, then the end rule and the alignment apply.
// A code as the scroll bar sends it; the loops below try unknown ones too.
constexpr unsigned Raw(ScrollCode code)
{
    return static_cast<unsigned>(code);
}

// This model of NewTopOffset indexes the steps by the raw code in scroll bar order: line up, line
// down, page up, page down, thumb position, thumb track, top, bottom. End keeps the top, and any
// higher code keeps it too before the end rule applies.
uint32_t WrapRule(uint32_t top, uint32_t fileSize, uint32_t shift, unsigned code, unsigned position)
{
    // Each step uses 32-bit arithmetic, so top - 16 at 0 is 0xFFFFFFF0 and position << shift may
    // wrap.
    const uint32_t steps[] = {top - 16, top + 16, top - 256, top + 256,
                              position << shift, position << shift, 0, fileSize};
    if (code == Raw(ScrollCode::End))
        return top;
    uint32_t next = code < Raw(ScrollCode::End) ? steps[code] : top;
    // Any back step of up to a page from below 256 lands at 0xFFFFFF00 or above (0 - 256 is
    // 0xFFFFFF00), so this test catches all of them. A forward step landing there is caught as
    // well, and that is the case where NewTopOffset is tested to differ.
    if (next >= 0xFFFFFF00)
        next = 0;
    // LineInFile then clamps to the last line and aligns down to 16.
    return LineInFile(next, fileSize);
}

// Files below 0xFFFFFF00 bytes whose thumb cannot reach 2^32 scroll as the
// wrap rule has them, but for a step forward that would land from
// 0xFFFFFF00 up: it stops on the last line.
TEST(NewTopOffset, SmallerFilesKeepTheWrapRule)
{
    // Sizes grow by two thirds plus 0x1003 and stay below 0xFFFE0000. There the shift is at most
    // 17 and the highest position at most 32767, and 32767 << 17 is 0xFFFE0000, so position <<
    // shift never wraps.
    for (uint64_t size = 0; size < 0xFFFE0000; size = size * 5 / 3 + 0x1003) {
        const uint32_t fileSize = static_cast<uint32_t>(size);
        const uint32_t shift = ScrollShiftFor(fileSize);
        const uint32_t last = LineInFile(fileSize, fileSize);
        // The tops tried are the start, one line, half a page, a page, the middle aligned to 16, a
        // page before the last line and the last line. Any that lie beyond the last line of a tiny
        // file are skipped.
        for (uint32_t top : {0u, 0x10u, 0x80u, 0x100u, last / 2 & ~15u, last - (last >= 0x100 ? 0x100 : 0), last}) {
            if (top > last)
                continue;
            // Codes up to 10 include End (8) and two codes past it.
            for (unsigned code = 0; code <= 10; ++code) {
                // Positions include the highest the range allows and the one below it.
                for (unsigned position : {0u, 1u, 100u, ScrollMaximum(fileSize, shift) - 1, ScrollMaximum(fileSize, shift)}) {
                    const uint32_t got = NewTopOffset(top, fileSize, shift, static_cast<ScrollCode>(code), position);
                    const uint32_t want = WrapRule(top, fileSize, shift, code, position);
                    ASSERT_EQ(got, want) << "size 0x" << std::hex << fileSize << " top 0x" << top
                                         << " code " << std::dec << code << " position " << position;
                }
            }
        }
    }
    // Files above 0xFFFFFE00 bytes: only a step forward that the wrap rule
    // turned into 0 differs, and it gives the last line.
    for (uint32_t fileSize : {0xFFFFFE01u, 0xFFFFFE80u, 0xFFFFFEFFu}) {
        // Above 0xFFFFFE00 the last line lies within a page of 0xFFFFFF00. A page down from near
        // the end, or for 0xFFFFFEFF a line down, therefore lands where the wrap rule gives 0.
        const uint32_t shift = ScrollShiftFor(fileSize);
        const uint32_t last = LineInFile(fileSize, fileSize);
        // Tops run line by line from 0xFFFFFD00 to the last line, and only position 0 is tried.
        for (uint32_t top = 0xFFFFFD00; top <= last; top += 16) {
            for (unsigned code = 0; code <= 10; ++code) {
                const uint32_t wrapped = WrapRule(top, fileSize, shift, code, 0);
                const bool forward = code == Raw(ScrollCode::LineDown) || code == Raw(ScrollCode::PageDown);
                const uint32_t want = forward && wrapped == 0 ? last : wrapped;
                ASSERT_EQ(NewTopOffset(top, fileSize, shift, static_cast<ScrollCode>(code), 0), want)
                    << "size 0x" << std::hex << fileSize << " top 0x" << top << " code " << std::dec << code;
            }
        }
    }
}

TEST(LineInFile, JumpTargets)
{
    struct Case {
        uint32_t offset, fileSize, expected;
    };
    // The result is the line holding the offset, or the line holding the file's last byte when the
    // offset lies past it, aligned down to 16. So 0x1F gives 0x10, and 0x1005 in a 0x1005-byte
    // file gives 0x1000. An empty file gives 0.
    const Case cases[] = {
        {0x1F, 0x1005, 0x10}, {0x1005, 0x1005, 0x1000}, {0xFFFFFFFF, 0x1005, 0x1000},
        {0, 0, 0}, {0x10, 0, 0}, {0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFF00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineInFile(c.offset, c.fileSize), c.expected) << std::hex << c.offset << " in " << c.fileSize;
}

// Several requests of one code in a row: each from the top the one before
// left, stopping at the start, at the last line and at 2^32.
TEST(TopAfterRequests, RequestsInARow)
{
    constexpr uint32_t HUGE_SIZE = 0xFFFFFFFF; // a file of 4 GiB or more
    struct Case {
        const char* name;
        uint32_t top, fileSize;
        ScrollCode code;
        uint32_t count, expected;
    };
    // A count of 0 leaves the top unchanged. Three pages from 0xE00 would reach 0x1100 and stop at
    // 0x1000, the last line of 0x1005 bytes. Nine lines from 0xFFFFFFC0 stop at 0xFFFFFFF0 rather
    // than passing 2^32, and two pages back from there give 0xFFFFFDF0.
    const Case cases[] = {
        {"no request", 0x100, 0x1000, ScrollCode::LineDown, 0, 0x100},
        {"one line", 0x100, 0x1000, ScrollCode::LineDown, 1, 0x110},
        {"three lines", 0x100, 0x1000, ScrollCode::LineDown, 3, 0x130},
        {"three lines back", 0x100, 0x1000, ScrollCode::LineUp, 3, 0xD0},
        {"pages", 0x100, 0x1000, ScrollCode::PageDown, 4, 0x500},
        {"a long run of lines", 0, 0x100000, ScrollCode::LineDown, 5000, 5000 * 16},
        {"lines stop at the last line", 0xFD0, 0x1000, ScrollCode::LineDown, 5, 0xFF0},
        {"pages stop at the last line", 0xE00, 0x1005, ScrollCode::PageDown, 3, 0x1000},
        {"lines back stop at the start", 0x20, 0x1000, ScrollCode::LineUp, 5, 0},
        {"pages back stop at the start", 0x300, 0x1000, ScrollCode::PageUp, 7, 0},
        {"the most a count can ask", 0x20, 0x1000, ScrollCode::LineUp, 0xFFFFFFFF, 0},
        {"lines at the top of the offsets", 0xFFFFFFC0, HUGE_SIZE, ScrollCode::LineDown, 9, 0xFFFFFFF0},
        {"pages at the top of the offsets", 0xFFFFFD00, HUGE_SIZE, ScrollCode::PageDown, 9, 0xFFFFFFF0},
        {"pages back from the top of the offsets", 0xFFFFFFF0, HUGE_SIZE, ScrollCode::PageUp, 2, 0xFFFFFDF0},
        {"the end request moves nothing", 0x100, 0x1000, ScrollCode::End, 3, 0x100},
        {"an empty file", 0, 0, ScrollCode::LineDown, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t shift = ScrollShiftFor(c.fileSize);
        // The 0 passed before the count is the thumb position; no thumb code is tried here.
        EXPECT_EQ(TopAfterRequests(c.top, c.fileSize, shift, c.code, 0, c.count), c.expected)
            << std::hex << "top " << c.top << ", size " << c.fileSize << std::dec << ", code " << Raw(c.code)
            << ", count " << c.count;
    }
}

} // namespace
