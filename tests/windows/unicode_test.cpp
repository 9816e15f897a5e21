// Names and texts beyond code page 932: files whose names that code page
// cannot write, paths longer than MAX_PATH, the title's cut, and answers
// holding a character that has no bytes in the file's code page. Files are
// made and read with the wide calls, so that no name passes through the
// tests' own code page.
#include "dump/dump_text.h"
#include "resources/instance.h"
#include "resources/resource.h"
#include "search/search.h"
#include "tests/windows/support.h"

#include <cstring>

namespace {

std::wstring WideFolder(const TempFolder& folder)
{
    return Wide(folder.path());
}

bool WriteWide(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL done = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return done && written == bytes.size();
}

std::vector<uint8_t> ReadWide(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::vector<uint8_t> bytes(1 << 16);
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        read = 0;
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[512];
    GetWindowTextW(window, title, 512);
    return title;
}

// The view's first dump line, after the header line, as characters.
std::wstring FirstDumpLine(HWND mainWindow)
{
    static wchar_t text[VIEW_TEXT_SIZE];
    GetDlgItemTextW(mainWindow, IDC_VIEW, text, VIEW_TEXT_SIZE);
    const std::wstring view = text;
    const size_t start = view.find(L"\r\n");
    return start == std::wstring::npos ? L"" : view.substr(start + 2, view.find(L"\r\n", start + 2) - start - 2);
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char pair[4];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X ", b);
        text += pair;
    }
    return text;
}

// Folders nested under base until a file in them has a path of about
// length units, their names made of letter; returns the folder, or "" when
// one could not be made.
std::wstring DeepFolder(const std::wstring& base, size_t length, wchar_t letter = L'a')
{
    std::wstring folder = base;
    while (folder.size() + 20 < length) {
        folder += L"\\" + std::wstring(40, letter);
        if (!CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr))
            return L"";
    }
    return folder;
}

using UnicodeTest = MainWindowTest;

// Each name is opened by a drop, shows in the title as itself, and an edit
// saved goes into that file, while a neighbour whose name the code page
// would make of it (a question mark, the plain letter) keeps its bytes.
TEST_F(UnicodeTest, DroppedNamesBeyondCodePage932OpenAndSaveThatVeryFile)
{
    TempFolder folder;
    const std::wstring base = WideFolder(folder);
    const std::wstring deep = DeepFolder(base, 300);
    // Under MAX_PATH characters, but over 259 bytes in code page 932.
    const std::wstring wide = DeepFolder(base, 220, L'\u898B'); // 見
    ASSERT_NE(deep, L"") << "cannot make the folders of a long path";
    ASSERT_NE(wide, L"");
    struct Case {
        const char* name;
        std::wstring folder;
        std::wstring file;
        std::wstring neighbour;
    };
    const Case cases[] = {
        {"accented", base, L"caf\u00E9.bin", L"cafe.bin"},
        {"Korean", base, L"\uD55C\uAD6D\uC5B4.bin", L"_\u30C6.bin"},
        {"beyond the basic plane", base, L"\U0001F600.bin", L"__.bin"},
        {"a path of about 300 characters", deep, L"long \u30C6.bin", L"long e.bin"},
        {"a path of about 220 characters, 400 bytes in code page 932", wide, L"\u898B.bin", L"e.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = c.folder + L"\\" + c.file;
        const std::wstring neighbour = c.folder + L"\\" + c.neighbour;
        const std::wstring longPath = L"\\\\?\\" + path;
        ASSERT_TRUE(WriteWide(longPath, CountingBytes(64)));
        ASSERT_TRUE(WriteWide(L"\\\\?\\" + neighbour, std::vector<uint8_t>(64, 0xEE)));

        SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(std::vector<std::wstring>{path})), 0);
        ASSERT_NE(document.fileHandle, nullptr) << "path of " << path.size() << " units not opened";
        EXPECT_EQ(TitleOf(window_), c.file + L" - VUKO");
        EXPECT_EQ(FirstDumpLine(window_).substr(0, 26), L" 00000000  00 01 02 03 04 ");

        EditByte(1, 0xAB);
        ASSERT_TRUE(SaveWindow());
        CloseDocument();
        std::vector<uint8_t> expected = CountingBytes(64);
        expected[1] = 0xAB;
        EXPECT_EQ(Hex(ReadWide(longPath)), Hex(expected));
        EXPECT_EQ(Hex(ReadWide(L"\\\\?\\" + neighbour)), Hex(std::vector<uint8_t>(64, 0xEE)));
    }
}

// The open dialog starts in the folder of the file open, given in the
// ordinary form even when the file was opened by its long form.
TEST_F(UnicodeTest, FolderOfALongPathIsItsOrdinaryForm)
{
    TempFolder folder;
    const std::wstring deep = DeepFolder(WideFolder(folder), 300);
    ASSERT_NE(deep, L"");
    const std::wstring path = deep + L"\\\uD55C.bin";
    ASSERT_TRUE(WriteWide(L"\\\\?\\" + path, {1, 2, 3}));
    OpenDocument(window_, path.c_str());
    ASSERT_NE(document.fileHandle, nullptr);
    EXPECT_EQ(std::wstring(document.path), L"\\\\?\\" + path);
    static wchar_t found[PATH_BUFFER_SIZE];
    FolderOfDocument(found, PATH_BUFFER_SIZE);
    EXPECT_EQ(std::wstring(found), deep + L"\\");
    wchar_t small[16];
    FolderOfDocument(small, 16);
    EXPECT_EQ(std::wstring(small), L"") << "a folder that does not fit is none";
}

TEST(SystemPath, FullAndLongFormsOfPaths)
{
    static wchar_t out[PATH_BUFFER_SIZE];
    const std::wstring longTail = L"\\" + std::wstring(300, L'x');
    struct Case {
        const char* name;
        std::wstring path;
        bool named;
        std::wstring expected;
    };
    const Case cases[] = {
        {"short full path", L"C:\\a\\b.bin", true, L"C:\\a\\b.bin"},
        {"dots resolved", L"C:\\a\\..\\b.bin", true, L"C:\\b.bin"},
        {"long path gets the long form", L"C:" + longTail, true, L"\\\\?\\C:" + longTail},
        {"long network path", L"\\\\host\\share" + longTail, true, L"\\\\?\\UNC\\host\\share" + longTail},
        {"long form kept", L"\\\\?\\C:\\x.bin", true, L"\\\\?\\C:\\x.bin"},
        {"empty", L"", false, L""},
        {"beyond the system's limit", L"C:\\" + std::wstring(40000, L'y'), false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wcscpy(out, L"#");
        ASSERT_EQ(SystemPath(c.path.c_str(), out), c.named);
        if (c.named) {
            EXPECT_EQ(std::wstring(out), c.expected);
        }
    }
    // A relative name is taken in the current folder.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(SystemPath(L"\u30C6.bin", out));
    std::wstring folder = current;
    if (folder.back() != L'\\')
        folder += L"\\";
    EXPECT_EQ(std::wstring(out), folder + L"\u30C6.bin");
}

// The title is cut by bytes of code page 932, 248 beside " - VUKO", a
// character that code page cannot write counted as two and never halved.
TEST(ComposeTitle, BaseNameCutByCodePage932Bytes)
{
    const std::wstring a246(246, L'a');
    const std::wstring a247(247, L'a');
    struct Case {
        const char* name;
        std::wstring path;
        std::wstring title;
    };
    const Case cases[] = {
        {"base name after the last backslash", L"C:\\d\\caf\u00E9.bin", L"caf\u00E9.bin - VUKO"},
        {"a bare name", L"\u30C6.bin", L"\u30C6.bin - VUKO"},
        {"slashes separate too", L"C:/d/sub\\x/y.bin", L"y.bin - VUKO"},
        {"a double-byte character that fits", a246 + L"\u8868", a246 + L"\u8868 - VUKO"},
        {"a double-byte character one byte too many", a247 + L"\u8868", a247 + L" - VUKO"},
        {"an unwritable character counts two", a247 + L"\u00E9", a247 + L" - VUKO"},
        {"an unwritable character that fits", a246 + L"\u00E9", a246 + L"\u00E9 - VUKO"},
        {"a surrogate pair goes whole", a247 + L"\U0001F600", a247 + L" - VUKO"},
        {"a surrogate pair that fits", a246 + L"\U0001F600", a246 + L"\U0001F600 - VUKO"},
    };
    for (const Case& c : cases) {
        wchar_t title[TEXT_BUFFER_SIZE];
        ComposeTitle(title, c.path.c_str(), L"VUKO");
        EXPECT_EQ(std::wstring(title), c.title) << c.name;
    }
}

class RefusedAnswerTest : public MainWindowTest {
protected:
    // Answers the next input box with text, OK; keeps what the message box
    // that follows says, answers it; then cancels the input box, after
    // keeping what its field holds.
    void AnswerRefused(const std::wstring& text, UINT command)
    {
        BoxScript script({
            [&](HWND box) {
                SetDlgItemTextW(box, IDC_INPUT, text.c_str());
                PostMessageW(box, WM_COMMAND, IDC_OK, 0);
            },
            [&](HWND box) {
                wchar_t buffer[256];
                GetWindowTextW(box, buffer, 256);
                messageTitle_ = buffer;
                GetDlgItemTextW(box, MESSAGE_BOX_TEXT, buffer, 256);
                message_ = buffer;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            },
            [&](HWND box) {
                wchar_t buffer[256];
                GetDlgItemTextW(box, IDC_INPUT, buffer, 256);
                fieldAfter_ = buffer;
                PostMessageW(box, WM_COMMAND, IDC_CANCEL, 0);
            },
        });
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        stepsRun_ = script.stepsRun();
    }

    std::wstring messageTitle_, message_, fieldAfter_;
    int stepsRun_ = 0;
};

// Nothing stored, nothing marked, nothing searched: the message says why
// and the box keeps the text for the user to mend.
TEST_F(RefusedAnswerTest, ACharacterWithoutBytesInCodePage932IsRefusedWithAMessage)
{
    TempFolder folder;
    std::string path;
    ASSERT_TRUE(WriteAndOpen(window_, folder, "text.bin", {'A', 'B', 'C', 'D', 0x01, 'F', 'G', 'H', 'I'}, path));
    struct Case {
        const char* name;
        UINT command;
        std::wstring answer;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"text edit, Korean over the first character", CMD_EDIT_TEXT, L"\uD55C" L"BCD.FGH", L"文字列で編集"},
        {"text edit, an accented letter", CMD_EDIT_TEXT, L"ABC\u00E9", L"文字列で編集"},
        {"text edit, beyond the basic plane", CMD_EDIT_TEXT, L"\U0001F600", L"文字列で編集"},
        {"text edit, the wave dash", CMD_EDIT_TEXT, L"A\u301C", L"文字列で編集"},
        {"hex edit, an accented letter", CMD_EDIT_HEX, L"41 \u00E9", L"16進数で編集"},
        {"text pattern", CMD_FIND_TEXT, L"\uD55C", L"検索"},
    };
    SearchPattern.patternBytes[0] = 'Z';
    SearchPattern.patternLength = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerRefused(c.answer, c.command);
        ASSERT_EQ(stepsRun_, 3) << "the refusal's message box did not come";
        EXPECT_EQ(messageTitle_, c.title);
        EXPECT_EQ(message_, L"Shift_JIS にない文字が含まれています");
        EXPECT_EQ(fieldAfter_, c.answer) << "the box did not keep the typed text";
        EXPECT_FALSE(Modified());
        EXPECT_EQ(Hex(std::vector<uint8_t>(document.windowBuffer, document.windowBuffer + 9)),
                  "41 42 43 44 01 46 47 48 49 ");
        EXPECT_EQ(SearchPattern.patternLength, 1u);
        EXPECT_EQ(SearchPattern.patternBytes[0], 'Z');
    }
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(CMD_SAVE, 0), 0);
    CloseDocument();
    EXPECT_EQ(Hex(ReadWholeFile(path)), "41 42 43 44 01 46 47 48 49 ");
}

// The answer comes back in code page 932 whatever the system's: a mended
// answer after a refusal is stored, the dot left alone keeps its byte.
TEST_F(RefusedAnswerTest, AMendedAnswerIsStoredInCodePage932)
{
    TempFolder folder;
    std::string path;
    ASSERT_TRUE(WriteAndOpen(window_, folder, "text.bin", {'A', 'B', 0x01, 'D'}, path));
    BoxScript script({
        [&](HWND box) {
            SetDlgItemTextW(box, IDC_INPUT, L"\uD55C" L"B.D");
            PostMessageW(box, WM_COMMAND, IDC_OK, 0);
        },
        [&](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); },
        [&](HWND box) {
            SetDlgItemTextW(box, IDC_INPUT, L"\u30C6B.D");
            PostMessageW(box, WM_COMMAND, IDC_OK, 0);
        },
    });
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(CMD_EDIT_TEXT, 0), 0);
    ASSERT_EQ(script.stepsRun(), 3);
    EXPECT_EQ(Hex(std::vector<uint8_t>(document.windowBuffer, document.windowBuffer + 4)), "83 65 42 01 ");
}

} // namespace
