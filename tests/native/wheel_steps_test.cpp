// Wheel rotation turned into scroll-bar steps, one message after another.
#include "document/scroll_offsets.h"
#include "document/wheel_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A step as the test compares it: the scroll code and how many of it, with defaulted equality so
// EXPECT_EQ can compare whole steps.
struct Step {
    ScrollCode code;
    uint32_t count;
    bool operator==(const Step&) const = default;
};

// Lets gtest print a mismatched step; the code is printed as its number.
std::ostream& operator<<(std::ostream& out, const Step& step)
{
    return out << "{code " << static_cast<unsigned>(step.code) << ", count " << step.count << "}";
}

// Every result with a count of 0 is turned into this value before comparing, so cases never depend
// on which code a zero result carries.
constexpr Step NONE = {ScrollCode::LineUp, 0}; // no step: the code does not matter

TEST(StepsForWheel, MessagesInARow)
{
    struct Case {
        const char* name;
        uint32_t linesPerNotch;
        std::vector<int32_t> deltas;
        std::vector<Step> steps; // one for each delta
        int32_t restAfter;
    };
    // Each case feeds its deltas in order through one shared rest. For example, in "tiny steps",
    // one line a notch means 120 units make a line: -50 and -100 stay short, -150 gives one
    // LineDown and leaves -30.
    const Case cases[] = {
        {"a notch back, the default three lines", 3, {120}, {{ScrollCode::LineUp, 3}}, 0},
        {"a notch forward", 3, {-120}, {{ScrollCode::LineDown, 3}}, 0},
        {"two notches in one message", 3, {-240}, {{ScrollCode::LineDown, 6}}, 0},
        {"one line a notch", 1, {120, -120}, {{ScrollCode::LineUp, 1}, {ScrollCode::LineDown, 1}}, 0},
        {"thirds of a notch add up to a notch", 3, {-40, -40, -40},
         {{ScrollCode::LineDown, 1}, {ScrollCode::LineDown, 1}, {ScrollCode::LineDown, 1}}, 0},
        {"quarters: a line once a third of a notch is reached", 3, {30, 30, 30, 30},
         {NONE, {ScrollCode::LineUp, 1}, {ScrollCode::LineUp, 1}, {ScrollCode::LineUp, 1}}, 0},
        {"tiny steps keep what made no line", 1, {-50, -50, -50},
         {NONE, NONE, {ScrollCode::LineDown, 1}}, -30},
        {"a turn of direction drops the rest", 1, {-100, 100, 20},
         {NONE, NONE, {ScrollCode::LineUp, 1}}, 0},
        {"zero moves nothing and keeps the rest", 1, {-100, 0, -20},
         {NONE, NONE, {ScrollCode::LineDown, 1}}, 0},
        {"the page setting: a page a notch", WHEEL_PAGE_A_NOTCH, {120, -120, -360},
         {{ScrollCode::PageUp, 1}, {ScrollCode::PageDown, 1}, {ScrollCode::PageDown, 3}}, 0},
        {"the page setting with half notches", WHEEL_PAGE_A_NOTCH, {-60, -60, -60},
         {NONE, {ScrollCode::PageDown, 1}, NONE}, -60},
        {"fifteen lines stay lines", 15, {-120}, {{ScrollCode::LineDown, 15}}, 0},
        {"a page of lines is a page step", 16, {-120}, {{ScrollCode::PageDown, 1}}, 0},
        {"more than a page is a page", 1000, {120}, {{ScrollCode::PageUp, 1}}, 0},
        {"the setting 0 moves nothing and drops the rest", 0, {-120, 120}, {NONE, NONE}, 0},
        {"the largest rotation of one message", 3, {32767, -32768},
         {{ScrollCode::LineUp, 819}, {ScrollCode::LineDown, 819}}, -24},
        {"no overflow for rotations beyond a message's", 15, {INT32_MAX},
         {{ScrollCode::LineUp, 268435455}}, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.deltas.size(), c.steps.size());
        // The rest starts at zero for each case and carries from one message to the next through
        // the pointer.
        int32_t rest = 0;
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            const WheelSteps got = StepsForWheel(&rest, c.deltas[i], c.linesPerNotch);
            // Only the count decides whether a step happened; zero-count results compare as NONE.
            const Step step = got.count == 0 ? NONE : Step{got.code, got.count};
            EXPECT_EQ(step, c.steps[i]) << "message " << i << ", delta " << c.deltas[i];
            // After every message the kept rest stays smaller than one notch in size, whatever the
            // delta.
            EXPECT_LT(rest < 0 ? -rest : rest, WHEEL_NOTCH) << "message " << i;
        }
        EXPECT_EQ(rest, c.restAfter);
    }
}

TEST(StepsForWheel, AnyFinerSplitOfANotchMovesAsFarAsTheNotch)
{
    for (uint32_t lines : {1u, 2u, 3u, 5u, 7u, 15u, WHEEL_PAGE_A_NOTCH}) {
        // Piece sizes of 1 up to 119 cover splits that leave remainders at every line boundary.
        for (int32_t piece : {1, 7, 8, 24, 40, 60, 119}) {
            SCOPED_TRACE(testing::Message() << "lines " << lines << ", pieces of " << piece);
            int32_t rest = 0;
            uint32_t moved = 0;
            // Ten notches are turned in pieces, and the last piece is shortened by min so the
            // total is exactly ten notches. For example, pieces of 7 give 171 sevens (1197) and a
            // final 3.
            for (int32_t turned = 0; turned < 10 * WHEEL_NOTCH; turned += piece)
                moved += StepsForWheel(&rest, -std::min(piece, 10 * WHEEL_NOTCH - turned), lines).count;
            // The page setting moves one page a notch, and any other setting moves its number of
            // lines a notch.
            const uint32_t perNotch = lines == WHEEL_PAGE_A_NOTCH ? 1 : lines;
            EXPECT_EQ(moved, 10 * perNotch);
            // A whole number of notches leaves no rest.
            EXPECT_EQ(rest, 0);
        }
    }
}

} // namespace
