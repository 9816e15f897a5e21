// support.cpp - test helpers for the Wine tests, and their main().
#include "tests/windows/support.h"

#include "tests/windows/linux_side.h"

#include "app/main_window.h"
#include "document/document.h"
#include "document/scroll.h"
#include "resources/instance.h"
#include "resources/resource.h"
#include "search/search.h"
#include "ui/input_box.h"
#include "ui/ui_state.h"

#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// The script whose steps Tick runs. Each BoxScript constructor takes this over, so the newest
// script wins. A destructor clears it only while it still points at its own script, so an older
// script's end leaves a newer one running.
BoxScript* runningScript = nullptr;

// The file calls as the program started with them, noted before the first
// test.
FileCalls startFileCalls;

// A dialog box that has an owner (the main window is a dialog too, but has
// none, and is activated again whenever a box closes).
bool IsModalBox(HWND window)
{
    // A box that opened another box is disabled while the inner one runs, so skipping disabled
    // windows finds the innermost box.
    if (window == nullptr || GetWindow(window, GW_OWNER) == nullptr || !IsWindowEnabled(window))
        return false;
    // Sixteen chars hold "#32770", the class of standard dialog boxes. A longer class name is cut
    // short and then fails the compare.
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    return std::strcmp(className, "#32770") == 0;
}

// EnumThreadWindows callback. Returning FALSE stops the walk at the first visible modal box, which
// is written through found as an HWND pointer.
BOOL CALLBACK FindModalBox(HWND window, LPARAM found)
{
    if (!IsModalBox(window) || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The modal box open on this thread. Not GetActiveWindow(): while tests run
// in parallel on one display, another process's box takes the activation
// away, and this thread's active window becomes none.
HWND OpenModalBox()
{
    HWND box = nullptr;
    // When no window qualifies, box stays nullptr.
    EnumThreadWindows(GetCurrentThreadId(), FindModalBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

} // namespace

// Tries numbered names until CreateDirectoryA succeeds. The process id keeps parallel test
// processes apart, and the static counter keeps folders within one process apart. For example,
// base\vuko-test-1234-0 is tried first, then -1. GetTempPathA ends its path with a backslash, so
// the name joins directly.
TempFolder::TempFolder()
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH + 64];
        wsprintfA(name, "%svuko-test-%lu-%u", base, GetCurrentProcessId(), counter++);
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            return;
        }
    }
}

// Deletes only the plain files directly inside the folder, clearing attributes first because
// DeleteFileA refuses read-only files. RemoveDirectoryA then succeeds only if nothing else
// remains.
TempFolder::~TempFolder()
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(File("*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) {
                const std::string file = File(found.cFileName);
                SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(file.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

std::string TempFolder::File(const std::string& name) const
{
    return path_ + "\\" + name;
}

// CREATE_ALWAYS replaces any earlier file, and share mode 0 locks it while writing. Empty bytes
// give an empty file, because WriteFile is skipped. The path is returned even after a failed
// expectation.
std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::string path = File(name);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    if (!bytes.empty()) {
        EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    CloseHandle(file);
    return path;
}

// Shares read and write so that it can read a file the program under test still holds open.
// Failure records a nonfatal expectation and returns an empty vector.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty()) {
        EXPECT_TRUE(ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr));
    }
    CloseHandle(file);
    return bytes;
}

// Checks no expectations, so it can be polled while a file is still being written. It returns
// fewer bytes at the end of the file: a 10-byte file read at offset 8 for 4 bytes gives 2. On any
// failure it returns none.
std::vector<uint8_t> ReadAt(const std::string& path, uint64_t offset, DWORD count)
{
    std::vector<uint8_t> bytes(count);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    if (file == INVALID_HANDLE_VALUE || !SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
        !ReadFile(file, bytes.data(), count, &read, nullptr))
        read = 0;
    bytes.resize(read);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return bytes;
}

// Overwrites in place without truncating, and a write past the end grows the file. OPEN_EXISTING
// makes a missing file fail. Success also needs every byte written.
bool WriteAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD written = 0;
    const bool ok = SetFilePointerEx(file, position, nullptr, FILE_BEGIN) &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Returns all ones when the file is missing, the ~0 that OpenFile's message mentions. The halves
// combine as, for example, high 1 and low 5 giving 4294967301.
uint64_t FileSize64(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return ~uint64_t{0};
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

namespace {

// Lists the data extents of the file named by the first argument: a line
// "START END" for each, then "end SIZE"; "error: ..." when it cannot.
// lseek's SEEK_DATA is 3 and SEEK_HOLE 4; SEEK_DATA fails with ENXIO when no
// data follows. No double quote in it: the whole program is one argument.
constexpr char LIST_EXTENTS[] =
    "open(my $f, q(<), $ARGV[0]) or die qq(error: cannot open $ARGV[0]: $!\n);"
    "my $size = -s $f; my $at = 0;"
    "while ($at < $size) {"
    "  my $data = sysseek($f, $at, 3);"
    "  if (!defined $data) { last if $!{ENXIO}; die qq(error: SEEK_DATA from $at: $!\n) }"
    "  my $hole = sysseek($f, $data, 4);"
    "  defined $hole or die qq(error: SEEK_HOLE from $data: $!\n);"
    "  print $data + 0, q( ), $hole + 0, qq(\n); $at = $hole"
    "}"
    "print qq(end $size\n)";

} // namespace

// The length is set from the Linux side, through SetLengthFromLinux.
bool ShrinkFile(const std::string& path, uint64_t size)
{
    return SetLengthFromLinux(path, size);
}

// Maps the path to its Linux name and starts Perl with its output going to a listing file beside
// the file. It polls that file until the last line ends the listing, deletes it, then parses it.
// extents is cleared first, so a failure leaves it empty or partly filled.
bool ListDataExtents(const std::string& path, std::vector<DataExtent>& extents, uint64_t& size,
                     std::string& error)
{
    extents.clear();
    const std::string name = UnixFileName(path);
    if (name.empty()) {
        error = "Wine tells no Linux name for " + path;
        return false;
    }
    const std::string listing = path + ".extents";
    // bInheritHandle is TRUE so that the handle can be passed to the started program as its
    // output.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE output = CreateFileA(listing.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        error = "cannot create " + listing;
        return false;
    }
    // The Perl program goes in double quotes as one argument, and the Linux file name follows as
    // the next.
    const bool started =
        StartLinuxProgram("/usr/bin/perl -e \"" + std::string(LIST_EXTENTS) + "\" \"" + name + "\"", output);
    // Only this side's handle is closed here; the listing is then read by name.
    CloseHandle(output);
    std::string text;
    // Done when the last line is "end SIZE" or an error.
    const auto done = [&] {
        // Rereads up to 1 MiB from the start on each poll.
        const std::vector<uint8_t> bytes = ReadAt(listing, 0, 1 << 20);
        text.assign(bytes.begin(), bytes.end());
        // Starting the search one character before the final newline finds the newline ending the
        // previous line. For "0 4096\nend 8192\n" (16 chars), rfind from 14 finds position 6, so
        // line is "end 8192\n".
        const size_t last = text.rfind('\n', text.empty() ? 0 : text.size() - 2);
        const std::string line = text.substr(last == std::string::npos ? 0 : last + 1);
        // Requiring a final newline keeps a half-written last line from counting.
        return !text.empty() && text.back() == '\n' &&
               (line.rfind("end ", 0) == 0 || line.rfind("error:", 0) == 0);
    };
    const bool answered = started && WaitFor(done);
    // The listing is deleted whether or not Perl answered.
    DeleteFileA(listing.c_str());
    if (!started) {
        error = "cannot start /usr/bin/perl (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    if (!answered) {
        error = "no list of data extents of " + name + " within " + std::to_string(WAIT_MS / 1000) +
                " s; Perl wrote: '" + text + "'";
        return false;
    }
    const char* p = text.c_str();
    unsigned long long start = 0, end = 0;
    int used = 0;
    // %n stores how many characters the pair and its newline took, so p steps past each line: "0
    // 4096\n" gives 7. The loop stops at the first line that is not two numbers.
    while (std::sscanf(p, "%llu %llu\n%n", &start, &end, &used) == 2) {
        extents.push_back({start, end});
        p += used;
    }
    unsigned long long total = 0;
    // The rest must be exactly one "end SIZE" line. An "error:" line from Perl fails here, and the
    // whole text goes into error.
    if (std::sscanf(p, "end %llu\n%n", &total, &used) != 1 || p[used] != '\0') {
        error = "Perl did not list the data extents of " + name + ": '" + text + "'";
        return false;
    }
    size = total;
    return true;
}

// Moves the end of the file without writing any data. Returns an empty string when the file cannot
// be created or sized.
std::string MakeSparseFile(const std::string& path, uint64_t size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made ? path : "";
}

// DROPFILES and the names, each ended by a NUL, with a second NUL after the last.
namespace {

// The size covers the header, each name with its NUL, and one more Char for the NUL ending the
// list. GMEM_ZEROINIT supplies that last NUL and leaves pt and fNC zero. Two narrow names "a" and
// "bc" take 20 + 2 + 3 + 1 = 26 bytes. The caller owns the returned memory.
template <typename Char>
HGLOBAL MakeDropOf(const std::vector<std::basic_string<Char>>& names)
{
    size_t size = sizeof(DROPFILES) + sizeof(Char);
    for (const std::basic_string<Char>& name : names)
        size += (name.size() + 1) * sizeof(Char);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    // Receivers read the names as wide only when fWide is set.
    drop->fWide = sizeof(Char) == sizeof(wchar_t);
    auto* p = reinterpret_cast<Char*>(drop + 1);
    for (const std::basic_string<Char>& name : names) {
        std::memcpy(p, name.c_str(), (name.size() + 1) * sizeof(Char));
        p += name.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

} // namespace

HGLOBAL MakeDrop(const std::vector<std::string>& names)
{
    return MakeDropOf(names);
}

HGLOBAL MakeDrop(const std::vector<std::wstring>& names)
{
    return MakeDropOf(names);
}

// Byte i holds i mod 256, so 300 bytes run 0 to 255, then 0 to 43.
std::vector<uint8_t> CountingBytes(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

// Converts in the ANSI code page into a 1024-byte buffer. Text whose conversion does not fit makes
// the call return 0 and gives an empty string.
std::string Ansi(const std::wstring& text)
{
    char buffer[1024];
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                           buffer, sizeof buffer, nullptr, nullptr);
    return std::string(buffer, length > 0 ? length : 0);
}

// The first call measures the result, and the second fills it. Empty input measures 0 and gives an
// empty string.
std::wstring Wide(const std::string& ansi)
{
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), static_cast<int>(ansi.size()), text.data(), units);
    return text;
}

// One extra char leaves room for the NUL that WM_GETTEXT writes. The resize then keeps only the
// copied characters.
std::string WindowText(HWND window)
{
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::string ViewText(HWND mainWindow)
{
    return WindowText(GetDlgItem(mainWindow, IDC_VIEW));
}

// A one-step script that answers the first modal box. The step captures this, so the BoxAnswer
// must stay at its address while its script can still run. Building one also starts the timer.
BoxAnswer::BoxAnswer(int buttonId, int textId)
    : buttonId_(buttonId), textId_(textId), script_({[this](HWND box) { Answer(box); }})
{
}

// A fieldId of 0, the default in the other constructor's path, means no field is filled.
BoxAnswer::BoxAnswer(int buttonId, int fieldId, std::string fieldText, int textId)
    : BoxAnswer(buttonId, textId)
{
    fieldId_ = fieldId;
    fieldText_ = std::move(fieldText);
}

// Records the title and the optional text control before filling the field. The click is posted,
// not sent, so the box handles it in its own loop after this step returns and then ends.
void BoxAnswer::Answer(HWND box)
{
    answered_ = true;
    title_ = WindowText(box);
    HWND text = GetDlgItem(box, textId_);
    if (text != nullptr)
        text_ = WindowText(text);
    if (fieldId_ != 0)
        SetDlgItemTextA(box, fieldId_, fieldText_.c_str());
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId_)));
}

// A thread timer with no window fires every 20 ms. Its WM_TIMER is dispatched by whichever message
// loop this thread is in, including a modal box's own loop, which lets steps run while a box
// blocks the test.
BoxScript::BoxScript(std::vector<Step> steps) : steps_(std::move(steps))
{
    runningScript = this;
    timer_ = SetTimer(nullptr, 0, 20, Tick);
}

BoxScript::~BoxScript()
{
    KillTimer(nullptr, timer_);
    if (runningScript == this)
        runningScript = nullptr;
}

// Runs at most one step per tick. When no box is open, or all steps are used, the tick does
// nothing, so each step waits for its box.
void CALLBACK BoxScript::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    BoxScript* script = runningScript;
    if (script == nullptr || script->next_ >= script->steps_.size())
        return;
    HWND box = OpenModalBox();
    if (box != nullptr) {
        // Counted first: a step may run a nested modal loop of its own.
        Step& step = script->steps_[script->next_++];
        step(box);
    }
}

// Zeroes the whole global document after closing it, so the next test starts with fileHandle null,
// the value OpenFile checks.
void ResetDocument()
{
    CloseDocument();
    std::memset(&document, 0, sizeof document);
}

void ResetProcessState()
{
    ResetDocumentState();
    ResetSearchState();
    ResetUiState();
}

const FileCalls& StartFileCalls()
{
    return startFileCalls;
}

// Success is judged only by document.fileHandle being set after OpenDocument.
testing::AssertionResult OpenFile(HWND mainWindow, const std::string& path)
{
    OpenDocument(mainWindow, path.c_str());
    if (document.fileHandle == nullptr)
        return testing::AssertionFailure() << "no file is open after opening " << path << " ("
                                           << FileSize64(path) << " bytes on disk, or ~0 when it is not there)";
    return testing::AssertionSuccess();
}

// path is set even when the open fails, so the caller can still inspect the file.
testing::AssertionResult WriteAndOpen(HWND mainWindow, const TempFolder& folder, const std::string& name,
                                      const std::vector<uint8_t>& bytes, std::string& path)
{
    path = folder.Write(name, bytes);
    return OpenFile(mainWindow, path);
}

// index must lie within the window buffer. The change is reported as a one-byte edit at that
// index.
void EditByte(uint32_t index, uint8_t value)
{
    document.windowBuffer[index] = value;
    NoteEdited(index, 1);
}

// State is reset before the window is made, so the window starts from defaults. ASSERT_NE ends the
// test at once if creation fails.
void MainWindowTest::SetUp()
{
    ResetProcessState();
    window_ = CreateMainWindow();
    ASSERT_NE(window_, nullptr);
}

// The window is destroyed only if the test has not already closed it.
void MainWindowTest::TearDown()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
    ResetProcessState();
    // Drop the quit message that destroying the window posted.
    MSG message;
    // Drains every pending message on the thread, not only the quit message.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

namespace {

// A test that runs this long is stuck, most likely in a modal loop whose box
// no answer reaches: the watchdog then prints what it sees and ends the
// program, so that the log says why the test failed. Longer than any wait
// of a test (WAIT_MS), shorter than the tests' time limit in CTest, which
// would kill the program without a word.
constexpr ULONGLONG STUCK_MS = 150000;

// When the running test started (0 between tests), and its name.
std::atomic<ULONGLONG> testStarted{0};
// The name is written before testStarted is stored, so once the watchdog sees a nonzero start, the
// name belongs to that test.
char testName[256];
// The thread whose windows the watchdog describes, set in main.
DWORD testThread;

// Test event listener that feeds testStarted and testName to the watchdog thread.
class Watchdog : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override
    {
        std::snprintf(testName, sizeof testName, "%s.%s", test.test_suite_name(), test.name());
        testStarted = GetTickCount64();
    }
    void OnTestEnd(const testing::TestInfo&) override { testStarted = 0; }
};

// Checks once a second, so a stuck test is reported at most about 1 s after reaching STUCK_MS.
// stdout is flushed first so that the test output comes before the report. The process then ends
// with code 3.
DWORD WINAPI WatchStuckTests(LPVOID)
{
    for (;;) {
        Sleep(1000);
        const ULONGLONG started = testStarted;
        if (started == 0 || GetTickCount64() - started < STUCK_MS)
            continue;
        std::fflush(stdout);
        std::fprintf(stderr, "watchdog: %s is stuck: it has run for %llu s. What it sees:\n%s", testName,
                     (GetTickCount64() - started) / 1000,
                     DescribeWindows(GetCurrentProcessId(), testThread).c_str());
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
}

} // namespace

// instanceHandle is set before any window is made. fileCalls is copied before any test runs, for
// StartFileCalls. Google Test owns the appended listener. The thread handle is closed at once, and
// the thread runs until the process ends.
int main(int argc, char** argv)
{
    instanceHandle = GetModuleHandleA(nullptr);
    startFileCalls = fileCalls;
    testing::InitGoogleTest(&argc, argv);
    testThread = GetCurrentThreadId();
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    CloseHandle(CreateThread(nullptr, 0, WatchStuckTests, nullptr, 0, nullptr));
    return RUN_ALL_TESTS();
}
