// The input box: what it shows, how it ends, and the bounded copy back.
#include "ui/input_box.h"

#include "resources/resource.h"
#include "tests/windows/support.h"

#include <cstring>

namespace {

using InputBoxTest = MainWindowTest;

TEST_F(InputBoxTest, OkHandsBackTheFieldAndShowsTitleLabelTextIconAndFont)
{
    // The field starts with this buffer's text, so the box must show "initial" before the step
    // overwrites it.
    char text[256] = "initial";
    std::string title, label, field;
    bool iconSet = false, borrowedFont = false;
    // The main window's font is read before the box opens, so the field's font can be compared
    // with it by handle.
    const HFONT mainFont = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
    // The step runs once the box is open: it reads what the box shows, then types an answer and
    // posts OK, which ends the box's loop.
    BoxScript script({[&](HWND box) {
        title = WindowText(box);
        label = WindowText(GetDlgItem(box, IDC_PROMPT));
        field = WindowText(GetDlgItem(box, IDC_INPUT));
        iconSet = SendMessageA(box, WM_GETICON, ICON_BIG, 0) != 0;
        borrowedFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(box, IDC_INPUT, WM_GETFONT, 0, 0)) == mainFont;
        SetDlgItemTextA(box, IDC_INPUT, "answer");
        PostMessageA(box, WM_COMMAND, IDC_OK, 0);
    }});
    EXPECT_TRUE(ShowInputBox(window_, L"Title", L"Label", text, sizeof text));
    EXPECT_STREQ(text, "answer");
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(label, "Label");
    EXPECT_EQ(field, "initial");
    EXPECT_TRUE(iconSet);
    EXPECT_TRUE(borrowedFont);
    // Once the box has closed, its owner must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(window_));
}

TEST_F(InputBoxTest, OkWithoutTouchingTheFieldAndWithAnEmptyField)
{
    char text[256] = "keep";
    {
        // OK with the field as shown hands back the same text; the braces end this answer before
        // the next one is set up.
        BoxAnswer answer(IDC_OK);
        EXPECT_TRUE(ShowInputBox(window_, L"", L"", text, sizeof text));
    }
    EXPECT_STREQ(text, "keep");
    // OK on an empty field must empty the buffer, not keep the old text.
    BoxAnswer answer(IDC_OK, IDC_INPUT, "");
    EXPECT_TRUE(ShowInputBox(window_, L"", L"", text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST_F(InputBoxTest, CancelAndTheCloseBoxLeaveTheBufferUntouched)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> end;
    };
    // Both ways of closing the box return false and leave the buffer alone, although the field was
    // edited.
    const Case cases[] = {
        {"Cancel", [](HWND box) { PostMessageA(box, WM_COMMAND, IDC_CANCEL, 0); }},
        {"close box", [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        char text[256] = "before";
        BoxScript script({[&](HWND box) {
            SetDlgItemTextA(box, IDC_INPUT, "edited");
            c.end(box);
        }});
        EXPECT_FALSE(ShowInputBox(window_, L"", L"", text, sizeof text)) << c.name;
        EXPECT_STREQ(text, "before") << c.name;
    }
}

TEST_F(InputBoxTest, EnterAndEscapeLeaveTheBoxOpen)
{
    char text[256] = "";
    // Puts the focus on the field and posts a whole key press to it, down then up, as typing
    // would.
    auto key = [](HWND box, WPARAM vk) {
        HWND field = GetDlgItem(box, IDC_INPUT);
        SetFocus(field);
        PostMessageA(field, WM_KEYDOWN, vk, 1);
        PostMessageA(field, WM_KEYUP, vk, 0xC0000001);
    };
    // The steps run in order, each time the box waits again; Enter and Escape must not close it,
    // so all three steps run and only the OK in the third ends it.
    BoxScript script({
        [&](HWND box) {
            SetDlgItemTextA(box, IDC_INPUT, "first");
            key(box, VK_RETURN);
        },
        [&](HWND box) { key(box, VK_ESCAPE); },
        [&](HWND box) {
            SetDlgItemTextA(box, IDC_INPUT, "second");
            PostMessageA(box, WM_COMMAND, IDC_OK, 0);
        },
    });
    EXPECT_TRUE(ShowInputBox(window_, L"", L"", text, sizeof text));
    EXPECT_EQ(script.stepsRun(), 3);
    EXPECT_STREQ(text, "second");
}

TEST_F(InputBoxTest, LongAnswerIsCutToTheBuffer)
{
    // The eight '#' bytes past the 256 handed to the box catch any write beyond that limit.
    char text[256 + 8];
    std::memset(text, '#', sizeof text);
    text[0] = '\0';
    BoxAnswer answer(IDC_OK, IDC_INPUT, std::string(300, 'x'));
    // A 300-character answer into 256 bytes keeps 255 characters plus the terminator.
    EXPECT_TRUE(ShowInputBox(window_, L"", L"", text, 256));
    EXPECT_EQ(std::strlen(text), 255u);
    EXPECT_EQ(text[256], '#'); // nothing written past the 256 bytes
}

} // namespace
