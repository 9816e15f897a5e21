// The built program as its own process, with files of any name under any
// locale: a double-byte name relative to its current folder, names that
// code page 932 cannot write (on the command line and in the open dialog),
// a path longer than MAX_PATH, and the file's bytes as text in code page 932
// in the view and the text boxes, where an answer holding a character
// outside that code page is refused. Built twice (see
// tests/windows/CMakeLists.txt): against vuko.exe, and against
// vuko-plain.exe, whose manifest asks for no code page, as Windows 10 runs
// the program. The test starts and drives the program with wide calls
// only, so that what it does and what it reads do not depend on the code
// page it runs under itself.
#include "dump/dump_text.h"
#include "resources/resource.h"
#include "tests/windows/waiting.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The program the test drives, as the build names it: vuko.exe or
// vuko-plain.exe, in the folder of vuko.exe.
constexpr wchar_t PROGRAM_FILE[] = L"" VUKO_PROGRAM_FILE;

// The box that refuses an answer with a character outside code page 932
// says this (STR_NOT_IN_CODE_PAGE).
constexpr wchar_t NOT_IN_CODE_PAGE[] = L"Shift_JIS にない文字が含まれています";

using Bytes = std::vector<uint8_t>;

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                            nullptr);
    return utf8;
}

// Text and code page 932, converted by the code page's number, never
// through the code page of the system.
std::wstring From932(const std::string& bytes)
{
    const int size = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::string To932(const std::wstring& text)
{
    const int size = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
    return bytes;
}

// Bytes as hex pairs, "83 65 83 58": the dump's way, and the log's.
std::string Pairs(const Bytes& bytes, size_t most = 64)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string pairs;
    for (size_t i = 0; i < bytes.size() && i < most; ++i) {
        if (i > 0)
            pairs += ' ';
        pairs += DIGITS[bytes[i] >> 4];
        pairs += DIGITS[bytes[i] & 0x0F];
    }
    if (bytes.size() > most)
        pairs += " ... (" + std::to_string(bytes.size()) + " bytes)";
    return pairs;
}

// count bytes from first on: first, first + 1, ...
Bytes Run(uint8_t first, size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// What the test files hold: the first, the file the program is to open;
// the other, a file beside it with other bytes, which no step may change.
const Bytes NAMED_BYTES = Run(0x30, 40);
const Bytes OTHER_BYTES = Run(0x60, 40);

// A file whose text is テスト in code page 932 (83 65 83 58 83 67), then
// the letters A to Z.
Bytes TextFile()
{
    Bytes bytes = {0x83, 0x65, 0x83, 0x58, 0x83, 0x67};
    for (uint8_t letter = 'A'; letter <= 'Z'; ++letter)
        bytes.push_back(letter);
    return bytes;
}

// bytes as the edit of the tests leaves them: AA BB over the first two.
Bytes Edited(Bytes bytes)
{
    bytes[0] = 0xAA;
    bytes[1] = 0xBB;
    return bytes;
}

// A full path in the form that the file calls take at any length.
std::wstring Extended(const std::wstring& path)
{
    return L"\\\\?\\" + path;
}

// The whole content of the file at path, or nothing when it cannot be read.
std::optional<Bytes> ReadAll(const std::wstring& path)
{
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    LARGE_INTEGER size = {};
    std::optional<Bytes> bytes;
    if (GetFileSizeEx(file, &size) && size.QuadPart < (1 << 20)) {
        bytes = Bytes(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!bytes->empty() &&
            (!ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr) ||
             read != bytes->size()))
            bytes = std::nullopt;
    }
    CloseHandle(file);
    return bytes;
}

std::string Describe(const std::optional<Bytes>& bytes)
{
    return bytes ? Pairs(*bytes) : "(cannot be read)";
}

// Removes folder and everything in it.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Extended(folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            const std::wstring path = folder + L"\\" + name;
            if (name == L"." || name == L"..") {
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(Extended(path).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(Extended(path).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(Extended(folder).c_str());
}

// The files of a folder (not its subfolders) by name, with their content.
using Files = std::map<std::wstring, std::optional<Bytes>>;

std::string Describe(const Files& files)
{
    std::string text;
    for (const auto& [name, bytes] : files)
        text += "  " + Utf8(name) + ": " + Describe(bytes) + "\n";
    return text.empty() ? "  (no file)\n" : text;
}

// A fresh folder under the system's temporary folder, removed with all it
// holds. Its files are made and read through the long form of their paths.
class Folder {
public:
    Folder()
    {
        wchar_t base[MAX_PATH + 1] = L"";
        const DWORD length = GetTempPathW(MAX_PATH + 1, base);
        static unsigned counter = 0;
        for (int tries = 0; length > 0 && length <= MAX_PATH && tries < 1000; ++tries) {
            const std::wstring path = std::wstring(base) + L"vuko-names-" +
                                      std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
            if (CreateDirectoryW(path.c_str(), nullptr)) {
                path_ = path;
                return;
            }
        }
        ADD_FAILURE() << "cannot make a folder under '" << Utf8(base) << "' (error " << GetLastError() << ")";
    }
    ~Folder()
    {
        if (!path_.empty())
            RemoveTree(path_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::wstring& path() const { return path_; }

    // Makes the folder name (relative to this one), whose own folder must be
    // there; returns its full path.
    std::wstring MakeFolder(const std::wstring& name) const
    {
        const std::wstring path = path_ + L"\\" + name;
        EXPECT_TRUE(CreateDirectoryW(Extended(path).c_str(), nullptr))
            << "cannot make the folder " << Utf8(path) << " (error " << GetLastError() << ")";
        return path;
    }

    // Creates the file name (relative to this folder) holding bytes; returns
    // its full path.
    std::wstring Write(const std::wstring& name, const Bytes& bytes) const
    {
        const std::wstring path = path_ + L"\\" + name;
        HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD written = 0;
        EXPECT_TRUE(file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size())
            << "cannot write " << Utf8(path) << " (error " << GetLastError() << ")";
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return path;
    }

    Files Content() const
    {
        Files files;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(Extended(path_ + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return files;
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                files[found.cFileName] = ReadAll(path_ + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return files;
    }

private:
    std::wstring path_;
};

// The folder holds these files with these bytes, and no other file.
void ExpectFiles(const Folder& folder, const std::map<std::wstring, Bytes>& expected)
{
    Files wanted;
    for (const auto& [name, bytes] : expected)
        wanted[name] = bytes;
    const Files present = folder.Content();
    EXPECT_TRUE(present == wanted) << "the folder holds\n"
                                   << Describe(present) << "where it should hold\n"
                                   << Describe(wanted);
}

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The test programs are two folders below vuko.exe in the build tree.
    for (int up = 0; up < 3; ++up)
        folder.erase(folder.find_last_of(L'\\'));
    return folder + L"\\" + PROGRAM_FILE;
}

bool IsClass(HWND window, const wchar_t* name)
{
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    return lstrcmpiW(className, name) == 0;
}

// A top-level window's title, as the system keeps it (no message is sent).
std::wstring Title(HWND window)
{
    wchar_t title[1024] = L"";
    GetWindowTextW(window, title, 1024);
    return title;
}

// A control's text, asked for with WM_GETTEXT sent as a wide message; a
// note in brackets when the program does not answer within timeoutMs.
std::wstring Text(HWND window, UINT timeoutMs = WAIT_MS)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, timeoutMs, &length))
        return L"(no answer to WM_GETTEXTLENGTH)";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                             timeoutMs, &copied))
        return L"(no answer to WM_GETTEXT)";
    text.resize(copied < text.size() ? copied : text.size() - 1);
    return text;
}

// Sets a control's text with WM_SETTEXT sent as a wide message, as typing
// would leave it.
bool SetText(HWND control, const std::wstring& text)
{
    DWORD_PTR result = 0;
    return control != nullptr && SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                                     SMTO_NORMAL, WAIT_MS, &result) &&
           result != 0;
}

// Line n (0 the header) of the view's text, with its CR LF; "" when the text
// has fewer lines.
std::wstring Line(const std::wstring& text, int n)
{
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            return L"";
        start = end + 2;
    }
    const size_t end = text.find(L"\r\n", start);
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end + 2 - start);
}

std::wstring ViewText(HWND mainWindow, UINT timeoutMs = WAIT_MS)
{
    return Text(GetDlgItem(mainWindow, IDC_VIEW), timeoutMs);
}

// The start of the first dump line of a file shown from offset 0: the
// offset, then the pairs of its first eight bytes.
std::string DumpStart(const Bytes& bytes)
{
    return " 00000000  " + Pairs(Bytes(bytes.begin(), bytes.begin() + 8)) + " ";
}

// The header line as the program lays it out: the header in code page 932,
// cut or filled with blanks to 77 bytes, then CR LF.
std::wstring HeaderLine()
{
    std::string bytes = To932(L" アドレス  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF ");
    bytes.resize(LINE_COLUMNS, ' ');
    return From932(bytes) + L"\r\n";
}

void PostCommand(HWND mainWindow, UINT id)
{
    PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// A click on button id of box, as the button reports it.
void Click(HWND box, int id)
{
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// The top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD process)
{
    struct Listing {
        DWORD process;
        std::vector<HWND> windows;
    } listing = {process, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* l = reinterpret_cast<Listing*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == l->process)
                l->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&listing));
    return listing.windows;
}

// The program, started as its own process in a current folder of the
// test's, with arguments after its own quoted path; ended by force when a
// test leaves it running. Its waits fail the test with what they saw: the
// title, the view's first lines and every window of the program.
class Program {
public:
    Program(const std::wstring& arguments, const std::wstring& folder)
    {
        const std::wstring program = ProgramPath();
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!arguments.empty())
            commandLine += L" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                  folder.c_str(), &startup, &process_) != 0;
        EXPECT_TRUE(started_) << "cannot start " << Utf8(commandLine) << " in " << Utf8(folder) << " (error "
                              << GetLastError() << ")";
    }
    ~Program()
    {
        if (!started_)
            return;
        if (!Ended())
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window once it shows and the program has come to its
    // message loop (and so has opened the file that its command line
    // names), or null.
    HWND MainWindow()
    {
        if (!started_)
            return nullptr;
        if (!WaitFor([&] { return (main_ = FindMain()) != nullptr || Ended(); }) || main_ == nullptr) {
            ADD_FAILURE() << "the main window did not show within " << WAIT_MS / 1000 << " s\n" << Seen();
            return nullptr;
        }
        if (!Settled())
            return nullptr;
        return main_;
    }

    // Waits until the program handles a message sent to its main window.
    bool Settled() const
    {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, WAIT_MS, &result))
            return true;
        ADD_FAILURE() << "the program did not answer within " << WAIT_MS / 1000 << " s\n" << Seen();
        return false;
    }

    // Waits until done() holds; fails, saying what it saw, when it does not.
    bool Until(const std::string& what, const std::function<bool()>& done) const
    {
        if (WaitFor(done))
            return true;
        ADD_FAILURE() << "waited " << WAIT_MS / 1000 << " s for " << what << "\n" << Seen();
        return false;
    }

    // The box of the program that takes input at the moment: a visible,
    // enabled dialog other than the main window (a box that opens a box of
    // its own is disabled meanwhile), or null.
    HWND OpenBox() const
    {
        for (HWND window : WindowsOf(process_.dwProcessId)) {
            if (window != main_ && IsClass(window, L"#32770") && IsWindowVisible(window) && IsWindowEnabled(window))
                return window;
        }
        return nullptr;
    }

    // The open box, once one shows for which is(box) holds, or null.
    HWND Box(const std::string& what, const std::function<bool(HWND)>& is) const
    {
        HWND box = nullptr;
        return Until(what, [&] { return (box = OpenBox()) != nullptr && is(box); }) ? box : nullptr;
    }

    bool Gone(HWND box, const std::string& what) const
    {
        return Until(what + " to close", [&] { return !IsWindow(box); });
    }

    // Waits until the program has handled every message posted to it so
    // far: a selection posted to the view behind them shows once they are
    // done (a message sent is handled before those posted, so that a sent
    // one alone cannot tell). A box that one of them opened handles the
    // selection in its own loop, and is open then.
    bool Flush() const
    {
        HWND view = GetDlgItem(main_, IDC_VIEW);
        const auto selection = [&] {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(view, EM_GETSEL, 0, 0, SMTO_NORMAL, WAIT_MS, &result);
            return static_cast<DWORD>(result);
        };
        const DWORD mark = selection() == MAKELONG(2, 3) ? MAKELONG(2, 4) : MAKELONG(2, 3);
        PostMessageW(view, EM_SETSEL, LOWORD(mark), HIWORD(mark));
        return Until("the program to handle the messages posted to it", [&] { return selection() == mark; });
    }

    // Waits for the end; the exit code, or -1 when the program did not end.
    long ExitCode() const
    {
        if (!started_)
            return -1;
        if (!WaitFor([&] { return Ended(); })) {
            ADD_FAILURE() << "the program did not end within " << WAIT_MS / 1000 << " s\n" << Seen();
            return -1;
        }
        return ExitCodeNow();
    }

    // What the program shows: its title, the first lines of its view, its
    // windows and what each box says.
    std::string Seen() const
    {
        std::string seen = "the program " + Utf8(ProgramPath());
        seen += Ended() ? " has ended with exit code " + std::to_string(ExitCodeNow()) + "\n" : " runs\n";
        if (main_ != nullptr && IsWindow(main_)) {
            seen += "title: \"" + Utf8(Title(main_)) + "\"\nthe view's first lines:\n";
            const std::wstring view = ViewText(main_, 5000);
            for (int n = 0; n < 3; ++n)
                seen += "  \"" + Utf8(Line(view, n).substr(0, Line(view, n).find(L"\r\n"))) + "\"\n";
        }
        seen += DescribeWindows(process_.dwProcessId, 0);
        for (HWND window : WindowsOf(process_.dwProcessId)) {
            if (window == main_ || !IsClass(window, L"#32770"))
                continue;
            seen += "box \"" + Utf8(Title(window)) + "\"";
            if (HWND message = GetDlgItem(window, MESSAGE_BOX_TEXT))
                seen += ", message \"" + Utf8(Text(message, 5000)) + "\"";
            if (HWND field = GetDlgItem(window, IDC_INPUT); field != nullptr && IsClass(field, L"Edit"))
                seen += ", field \"" + Utf8(Text(field, 5000)) + "\"";
            seen += "\n";
        }
        return seen;
    }

private:
    bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
    long ExitCodeNow() const
    {
        DWORD exitCode = 1234;
        return GetExitCodeProcess(process_.hProcess, &exitCode) ? static_cast<long>(exitCode) : -1;
    }
    // The main window: the visible dialog with the view and the scroll bar.
    HWND FindMain() const
    {
        for (HWND window : WindowsOf(process_.dwProcessId)) {
            HWND view = GetDlgItem(window, IDC_VIEW);
            HWND bar = GetDlgItem(window, IDC_SCROLL);
            if (IsClass(window, L"#32770") && IsWindowVisible(window) && view != nullptr && IsClass(view, L"Edit") &&
                bar != nullptr && IsClass(bar, L"ScrollBar"))
                return window;
        }
        return nullptr;
    }

    bool started_ = false;
    PROCESS_INFORMATION process_ = {};
    HWND main_ = nullptr;
};

// The input box titled title, once it shows.
HWND InputBox(const Program& program, const std::wstring& title)
{
    return program.Box("the input box \"" + Utf8(title) + "\"", [&](HWND box) {
        HWND field = GetDlgItem(box, IDC_INPUT);
        return field != nullptr && IsClass(field, L"Edit") && GetDlgItem(box, IDC_OK) != nullptr &&
               Title(box) == title;
    });
}

// The program titles its window with the file's name and shows the file
// from offset 0; fatal when it shows no file at all.
void ExpectShown(const Program& program, HWND mainWindow, const std::wstring& name, const Bytes& bytes)
{
    const std::wstring view = ViewText(mainWindow);
    EXPECT_EQ(Utf8(Title(mainWindow)), Utf8(name) + " - VUKO") << program.Seen();
    ASSERT_NE(Line(view, 1), L"") << "no file is shown\n" << program.Seen();
    EXPECT_EQ(Utf8(Line(view, 1)).substr(0, DumpStart(bytes).size()), DumpStart(bytes)) << program.Seen();
}

// Edits the first two bytes of the file shown to AA BB with 16進数で編集
// and saves: the view shows the edit, no box comes, and the file at path
// holds AA BB and the rest of bytes, its content before. Then closes the
// program, which must end with 0.
void EditSaveAndClose(const Program& program, HWND mainWindow, const std::wstring& path, const Bytes& bytes)
{
    PostCommand(mainWindow, CMD_EDIT_HEX);
    HWND box = InputBox(program, L"16進数で編集");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(SetText(GetDlgItem(box, IDC_INPUT), L"AA BB")) << program.Seen();
    Click(box, IDC_OK);
    ASSERT_TRUE(program.Gone(box, "the input box"));
    ASSERT_TRUE(program.Flush());
    ASSERT_EQ(Utf8(Line(ViewText(mainWindow), 1)).substr(0, 17), " 00000000  AA BB ") << program.Seen();

    PostCommand(mainWindow, CMD_SAVE);
    ASSERT_TRUE(program.Flush());
    EXPECT_EQ(program.OpenBox(), nullptr) << "a box came with the save\n" << program.Seen();
    const std::optional<Bytes> saved = ReadAll(path);
    EXPECT_TRUE(saved == Edited(bytes)) << Utf8(path) << " holds " << Describe(saved) << "\n" << program.Seen();

    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(), 0);
}

// A name of code page 932 relative to the program's current folder, typed
// without quotes as a user types it: the program opens that very file, not
// e.bin beside it, and saves into it.
TEST(UnicodeNames, RelativeDoubleByteNameOnTheCommandLine)
{
    Folder folder;
    const std::wstring path = folder.Write(L"テ.bin", NAMED_BYTES);
    folder.Write(L"e.bin", OTHER_BYTES);

    Program program(L"テ.bin", folder.path());
    HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectShown(program, window, L"テ.bin", NAMED_BYTES));
    ASSERT_NO_FATAL_FAILURE(EditSaveAndClose(program, window, path, NAMED_BYTES));
    ExpectFiles(folder, {{L"テ.bin", Edited(NAMED_BYTES)}, {L"e.bin", OTHER_BYTES}});
}

// Names that code page 932 cannot write, each beside a file whose name is
// what a conversion through a code page could make of it.
struct NameCase {
    const char* label;
    const wchar_t* name;
    const wchar_t* neighbour;
};

const NameCase NAME_CASES[] = {
    {"Accented", L"café.bin", L"cafe.bin"},             // the nearest letter of the code page
    {"Hangul", L"한국어.bin", L".bin"},                    // the letters that it has no place for left out
    {"OutsideTheBasicPlane", L"\U0001F600.bin", L".bin"}, // U+1F600: two UTF-16 units, a surrogate pair
    {"WaveDash", L"\u301C.bin", L"\uFF5E.bin"},          // 〜 U+301C: a best fit to the code page makes it ～
};

class UnicodeName : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        path_ = folder_.Write(GetParam().name, NAMED_BYTES);
        folder_.Write(GetParam().neighbour, OTHER_BYTES);
    }

    // After the program has ended: the file holds the edit, its neighbour
    // is as written, and the folder holds no other file.
    void ExpectOnlyTheFileEdited()
    {
        ExpectFiles(folder_, {{GetParam().name, Edited(NAMED_BYTES)}, {GetParam().neighbour, OTHER_BYTES}});
    }

    Folder folder_;
    std::wstring path_;
};

TEST_P(UnicodeName, NamedInFullOnTheCommandLine)
{
    Program program(L"\"" + path_ + L"\"", folder_.path());
    HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectShown(program, window, GetParam().name, NAMED_BYTES));
    ASSERT_NO_FATAL_FAILURE(EditSaveAndClose(program, window, path_, NAMED_BYTES));
    ExpectOnlyTheFileEdited();
}

// The file name field of the open dialog: the combo box cmb13 or the edit
// edt1, whichever the dialog shows.
HWND FileNameField(HWND dialog)
{
    for (int id : {0x47C, 0x480}) {
        HWND field = GetDlgItem(dialog, id);
        if (field != nullptr && IsWindowVisible(field))
            return field;
    }
    return nullptr;
}

TEST_P(UnicodeName, ChosenInTheOpenDialog)
{
    Program program(L"", folder_.path());
    HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);
    PostCommand(window, CMD_OPEN);
    HWND dialog = program.Box("the open dialog", [](HWND box) { return FileNameField(box) != nullptr; });
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SetText(FileNameField(dialog), path_)) << program.Seen();
    Click(dialog, IDOK);
    // The dialog closes, or a box of its own says why not.
    ASSERT_TRUE(program.Until("the open dialog to close", [&] {
        HWND box = program.OpenBox();
        return !IsWindow(dialog) || (box != nullptr && box != dialog);
    }));
    ASSERT_FALSE(IsWindow(dialog)) << "the open dialog did not take the name\n" << program.Seen();
    ASSERT_TRUE(program.Settled());
    ASSERT_NO_FATAL_FAILURE(ExpectShown(program, window, GetParam().name, NAMED_BYTES));
    ASSERT_NO_FATAL_FAILURE(EditSaveAndClose(program, window, path_, NAMED_BYTES));
    ExpectOnlyTheFileEdited();
}

INSTANTIATE_TEST_SUITE_P(Names, UnicodeName, testing::ValuesIn(NAME_CASES),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.label; });

// A path of 300 characters, past MAX_PATH, through nested folders, named
// in full on the command line.
TEST(UnicodeNames, PathLongerThanMaxPathOnTheCommandLine)
{
    constexpr size_t LENGTH = 300;
    const std::wstring name = L"long path.bin";
    Folder folder;
    // Folders of up to 50 characters, each with its backslash, until the
    // path is as long; the last takes what is left, and none is left less
    // than a character.
    const size_t fixed = folder.path().size() + 1 + name.size();
    std::wstring relative;
    for (int n = 1; fixed + relative.size() < LENGTH; ++n) {
        const size_t room = LENGTH - fixed - relative.size();
        const size_t part = room - 1 <= 50 ? room - 1 : std::min<size_t>(50, room - 3);
        std::wstring folderName = L"part" + std::to_wstring(n) + L"-";
        folderName.resize(part, L'x');
        relative += folderName;
        folder.MakeFolder(relative);
        relative += L"\\";
    }
    const std::wstring path = folder.Write(relative + name, NAMED_BYTES);
    ASSERT_EQ(path.size(), LENGTH) << Utf8(path);

    Program program(L"\"" + path + L"\"", folder.path());
    HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectShown(program, window, name, NAMED_BYTES));
    ASSERT_NO_FATAL_FAILURE(EditSaveAndClose(program, window, path, NAMED_BYTES));
    EXPECT_EQ(ReadAll(path), Edited(NAMED_BYTES)) << Describe(ReadAll(path));
}

// The file's bytes as text in code page 932, whatever the system's
// locale: the view's header and text column, and the text that 文字列で編集
// shows.
TEST(UnicodeNames, TextInCodePage932ShownInTheViewAndTheTextEdit)
{
    Folder folder;
    const std::wstring path = folder.Write(L"text.bin", TextFile());
    Program program(L"\"" + path + L"\"", folder.path());
    HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);

    const std::wstring view = ViewText(window);
    EXPECT_EQ(Utf8(Line(view, 0)), Utf8(HeaderLine())) << program.Seen();
    EXPECT_EQ(Utf8(Line(view, 1)),
              " 00000000  83 65 83 58 83 67 41 42 43 44 45 46 47 48 49 4A  テストABCDEFGHIJ \r\n")
        << program.Seen();

    PostCommand(window, CMD_EDIT_TEXT);
    HWND box = InputBox(program, L"文字列で編集");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(Text(GetDlgItem(box, IDC_INPUT))), "テストAB");
    Click(box, IDC_CANCEL);
    ASSERT_TRUE(program.Gone(box, "the input box"));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(ReadAll(path), TextFile()) << Describe(ReadAll(path));
}

// A text answer holding a character that code page 932 cannot write (한,
// typed over the first character): a box owned by the input box, with its
// title, says so; after its OK the input box is still open with what was
// typed, and nothing was stored or searched for.
struct RefusalCase {
    const char* label;
    UINT command;
    const wchar_t* title; // of the input box, and the refusal's caption
    const wchar_t* shown; // the field as the box opens
    const wchar_t* typed;
};

const RefusalCase REFUSAL_CASES[] = {
    {"TextEdit", CMD_EDIT_TEXT, L"文字列で編集", L"テストAB", L"한ストAB"},
    {"TextSearch", CMD_FIND_TEXT, L"検索", L"", L"한"},
    // 〜 U+301C, which code page 932 lacks: a best fit makes it ～ U+FF5E.
    {"WaveDashInTheTextEdit", CMD_EDIT_TEXT, L"文字列で編集", L"テストAB", L"テスト\u301CB"},
};

class RefusedAnswer : public testing::TestWithParam<RefusalCase> {};

// The ids of the visible buttons of box, as "1 2".
std::string VisibleButtons(HWND box)
{
    std::string ids;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsClass(child, L"Button") && IsWindowVisible(child))
            ids += (ids.empty() ? "" : " ") + std::to_string(GetDlgCtrlID(child));
    }
    return ids;
}

// Whether box shows an icon: a visible static control that holds one.
bool ShowsIcon(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD_PTR icon = 0;
        if (IsClass(child, L"Static") && IsWindowVisible(child) &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_NORMAL, WAIT_MS, &icon) && icon != 0)
            return true;
    }
    return false;
}

TEST_P(RefusedAnswer, BoxSaysSoAndTheInputBoxStaysOpen)
{
    const RefusalCase& c = GetParam();
    Folder folder;
    const std::wstring path = folder.Write(L"text.bin", TextFile());
    Program program(L"\"" + path + L"\"", folder.path());
    HWND window = program.MainWindow();
    ASSERT_NE(window, nullptr);

    PostCommand(window, c.command);
    HWND box = InputBox(program, c.title);
    ASSERT_NE(box, nullptr);
    HWND field = GetDlgItem(box, IDC_INPUT);
    EXPECT_EQ(Utf8(Text(field)), Utf8(c.shown));
    ASSERT_TRUE(SetText(field, c.typed)) << program.Seen();
    Click(box, IDC_OK);

    // A box of its own comes over the input box, or the input box closes.
    ASSERT_TRUE(program.Until("a box over the input box", [&] {
        HWND open = program.OpenBox();
        return !IsWindow(box) || (open != nullptr && open != box);
    }));
    ASSERT_TRUE(IsWindow(box)) << "the input box took the answer\n" << program.Seen();
    HWND refusal = program.OpenBox();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(GetWindow(refusal, GW_OWNER), box) << program.Seen();
    EXPECT_FALSE(IsWindowEnabled(box)) << "the input box takes input under the refusal\n" << program.Seen();
    EXPECT_EQ(Utf8(Title(refusal)), Utf8(c.title));
    EXPECT_EQ(Utf8(Text(GetDlgItem(refusal, MESSAGE_BOX_TEXT))), Utf8(NOT_IN_CODE_PAGE));
    EXPECT_EQ(VisibleButtons(refusal), std::to_string(IDOK));
    EXPECT_TRUE(ShowsIcon(refusal)) << program.Seen();

    Click(refusal, IDOK);
    ASSERT_TRUE(program.Gone(refusal, "the refusal"));
    ASSERT_TRUE(program.Until("the input box to take input again", [&] {
        return !IsWindow(box) || program.OpenBox() == box;
    }));
    ASSERT_TRUE(IsWindow(box)) << "the input box closed with the refusal\n" << program.Seen();
    EXPECT_EQ(Utf8(Text(field)), Utf8(c.typed));
    Click(box, IDC_CANCEL);
    ASSERT_TRUE(program.Gone(box, "the input box"));

    // Nothing was stored, and no search ran: no "not found" comes, and the
    // save writes nothing.
    PostCommand(window, CMD_SAVE);
    ASSERT_TRUE(program.Flush());
    EXPECT_EQ(program.OpenBox(), nullptr) << "a box came after the input box was cancelled\n" << program.Seen();
    EXPECT_EQ(Utf8(Line(ViewText(window), 1)).substr(0, DumpStart(TextFile()).size()), DumpStart(TextFile()))
        << program.Seen();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(ReadAll(path), TextFile()) << Describe(ReadAll(path));
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusedAnswer, testing::ValuesIn(REFUSAL_CASES),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

} // namespace
