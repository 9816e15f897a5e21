// document.cpp - the open file and its window of bytes.
#include "document/document.h"

#include "document/scroll.h"
#include "document/scroll_offsets.h"
#include "dump/file_text.h"
#include "dump/render.h"
#include "resources/instance.h"
#include "resources/resource.h"

#include <cstring>
#include <cwchar>

Document document;
constexpr FileCalls PLATFORM_FILE_CALLS = {SetFilePointerEx, ReadFile, WriteFile, GetFileSizeEx};
FileCalls fileCalls = PLATFORM_FILE_CALLS;

namespace {

bool questionOpen; // the save question is on screen

// Moves the file position to an unsigned 32-bit offset. A plain 32-bit
// distance without a high part would be taken as signed and fail from 2 GiB
// up, so the full 64-bit form is used.
bool SeekTo(HANDLE handle, uint32_t offset)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return fileCalls.seek(handle, distance, nullptr, FILE_BEGIN) != 0;
}

// Start of the last path element: the character after the last separator,
// a backslash or a slash (Windows takes both).
const wchar_t* BaseName(const wchar_t* path)
{
    const wchar_t* base = path;
    for (const wchar_t* p = path; *p != L'\0'; ++p) {
        if (*p == L'\\' || *p == L'/')
            base = p + 1;
    }
    return base;
}

// The bytes that the character of units units at text takes in code page
// 932; two for a character that code page cannot write.
uint32_t TitleBytes(const wchar_t* text, uint32_t units)
{
    char bytes[8];
    uint32_t count = 0;
    return TextToBytes(text, units, bytes, sizeof bytes, &count) ? count : 2;
}

// The units of the character at text: two for a pair of surrogates.
uint32_t CharacterUnits(const wchar_t* text)
{
    return IS_HIGH_SURROGATE(text[0]) && IS_LOW_SURROGATE(text[1]) ? 2 : 1;
}

constexpr wchar_t EXTENDED_PREFIX[] = L"\\\\?\\";          // \\?\C:\...
constexpr wchar_t EXTENDED_UNC_PREFIX[] = L"\\\\?\\UNC\\"; // \\?\UNC\server\...
constexpr uint32_t EXTENDED_PREFIX_UNITS = 4;
constexpr uint32_t EXTENDED_UNC_PREFIX_UNITS = 8;

// Whether path still names the file that handle holds open: the same volume
// and the same file on it. Another program may have written a new file and
// renamed it over the name, or deleted the file, while it is held open
// (Linux lets it; Windows refuses both while the file is open without
// FILE_SHARE_DELETE). A handle on the path for reading tells which file the
// name now leads to.
bool PathNamesFile(const wchar_t* path, HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION held;
    BY_HANDLE_FILE_INFORMATION named;
    if (!GetFileInformationByHandle(handle, &held))
        return false;
    HANDLE fresh =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fresh == INVALID_HANDLE_VALUE)
        return false;
    const BOOL known = GetFileInformationByHandle(fresh, &named);
    CloseHandle(fresh);
    return known && named.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
        named.nFileIndexHigh == held.nFileIndexHigh && named.nFileIndexLow == held.nFileIndexLow;
}

} // namespace

bool SystemPath(const wchar_t* path, wchar_t* systemPath)
{
    // Room for the longer prefix in front of the full path.
    wchar_t* full = systemPath + EXTENDED_UNC_PREFIX_UNITS;
    const DWORD room = PATH_BUFFER_SIZE - EXTENDED_UNC_PREFIX_UNITS;
    const DWORD units = path[0] == L'\0' ? 0 : GetFullPathNameW(path, room, full, nullptr);
    if (units == 0 || units >= room)
        return false;
    const bool extended = std::wcsncmp(full, EXTENDED_PREFIX, EXTENDED_PREFIX_UNITS) == 0 ||
        std::wcsncmp(full, L"\\\\.\\", 4) == 0;
    if (units < MAX_PATH || extended) {
        std::wmemmove(systemPath, full, units + 1);
    } else if (full[0] == L'\\' && full[1] == L'\\') {
        // \\server\share\... becomes \\?\UNC\server\share\...
        std::wmemcpy(systemPath, EXTENDED_UNC_PREFIX, EXTENDED_UNC_PREFIX_UNITS);
        std::wmemmove(systemPath + EXTENDED_UNC_PREFIX_UNITS, full + 2, units - 1);
    } else {
        std::wmemcpy(systemPath + EXTENDED_UNC_PREFIX_UNITS - EXTENDED_PREFIX_UNITS,
                     EXTENDED_PREFIX, EXTENDED_PREFIX_UNITS);
        std::wmemmove(systemPath, systemPath + EXTENDED_UNC_PREFIX_UNITS - EXTENDED_PREFIX_UNITS,
                      EXTENDED_PREFIX_UNITS + units + 1);
    }
    return true;
}

HANDLE FileOpen(const wchar_t* path, uint32_t* sizeOut, bool readOnly)
{
    // GUI thread only, and nothing in here pumps messages.
    static wchar_t systemPath[PATH_BUFFER_SIZE];
    const bool named = SystemPath(path, systemPath);
    if (sizeOut != nullptr)
        *sizeOut = 0xFFFFFFFF;
    if (!named)
        return nullptr;
    if (sizeOut != nullptr) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(systemPath, &found);
        if (search != INVALID_HANDLE_VALUE) {
            // Offsets are 32-bit: of a larger file the first 4 GiB - 1
            // bytes are reached, at their true offsets.
            *sizeOut = found.nFileSizeHigh != 0 ? 0xFFFFFFFF : found.nFileSizeLow;
            FindClose(search);
        }
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (!readOnly) {
        handle = CreateFileW(systemPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        handle = CreateFileW(systemPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

namespace {

bool ReadClipped(HANDLE handle, uint32_t fileSize, uint32_t offset, void* buffer, uint32_t count,
                 uint32_t* countOut, bool seek)
{
    if (handle == nullptr || !ClipToEnd(fileSize, offset, count) ||
        (seek && !SeekTo(handle, offset)))
        return false;
    DWORD done = 0;
    if (!fileCalls.read(handle, buffer, count, &done, nullptr))
        return false;
    if (countOut != nullptr)
        *countOut = done;
    return true;
}

} // namespace

void (*holdFileReader)();

void HoldFileReader()
{
    if (holdFileReader != nullptr)
        holdFileReader();
}

bool FileReadAt(HANDLE handle, uint32_t fileSize, uint32_t offset, void* buffer, uint32_t count,
                uint32_t* countOut)
{
    HoldFileReader();
    return ReadClipped(handle, fileSize, offset, buffer, count, countOut, true);
}

bool FileReadNext(HANDLE handle, uint32_t fileSize, uint32_t offset, void* buffer, uint32_t count,
                  uint32_t* countOut)
{
    HoldFileReader();
    return ReadClipped(handle, fileSize, offset, buffer, count, countOut, false);
}

bool FileWriteAt(HANDLE handle, uint32_t fileSize, uint32_t offset, const void* buffer,
                 uint32_t count, uint32_t* countOut)
{
    HoldFileReader();
    if (handle == nullptr || !ClipToEnd(fileSize, offset, count))
        return false;
    // Another program may have shortened the file since it was opened.
    LARGE_INTEGER present;
    if (!fileCalls.size(handle, &present) || !ClipToEnd(present.QuadPart, offset, count) ||
        !SeekTo(handle, offset))
        return false;
    DWORD done = 0;
    if (!fileCalls.write(handle, buffer, count, &done, nullptr))
        return false;
    if (countOut != nullptr)
        *countOut = done;
    return true;
}

void ReloadWindow()
{
    uint32_t count = 0;
    const bool read = FileReadAt(document.fileHandle, document.fileSize, document.topOffset,
                                 document.windowBuffer, WINDOW_SIZE, &count);
    if (!read)
        count = 0;
    document.unread =
        !read && document.fileHandle != nullptr && document.topOffset < document.fileSize;
    document.validCount = count;
    document.edited = {};
}

bool Modified()
{
    const ByteRun run = NextEditedRun(document.edited, 0, document.validCount);
    return run.start != run.end;
}

void MoveTopLine(HWND mainWindow, uint32_t top)
{
    document.topOffset = top;
    ReloadWindow();
    RenderView(mainWindow);
}

void NoteEdited(uint32_t index, uint32_t count)
{
    MarkEdited(document.edited, index, count);
}

bool NoteAnswer(uint32_t index, uint32_t count, const uint8_t* shown, uint32_t shownCount)
{
    return MarkChanged(document.edited, index, document.windowBuffer + index, count, shown,
                       shownCount) != 0;
}

DocumentStamp TakeStamp()
{
    return {document.generation, document.topOffset};
}

bool StillCurrent(const DocumentStamp& stamp)
{
    return document.fileHandle != nullptr && document.generation == stamp.generation &&
        document.topOffset == stamp.topOffset;
}

bool SaveWindow()
{
    HoldFileReader(); // the identity check below uses the handle too
    if (document.fileHandle == nullptr) {
        document.edited = {};
        return false;
    }
    // The edits wait for a save that reaches the file.
    if (Modified() && !PathNamesFile(document.path, document.fileHandle))
        return false;
    for (uint32_t from = 0;;) {
        const ByteRun run = NextEditedRun(document.edited, from, document.validCount);
        if (run.start == run.end)
            return true;
        const uint32_t count = run.end - run.start;
        uint32_t written = 0;
        const bool whole =
            FileWriteAt(document.fileHandle, document.fileSize, document.topOffset + run.start,
                        document.windowBuffer + run.start, count, &written) &&
            written == count;
        ClearWritten(document.edited, run, written);
        if (!whole)
            return false; // the rest is kept for the next save
        from = run.end;
    }
}

bool SaveAndReport(HWND owner)
{
    if (SaveWindow())
        return true;
    if (document.fileHandle == nullptr)
        return false;
    ShowStringBox(owner, STR_SAVE_CAPTION, STR_SAVE_FAILED, MB_OK | MB_ICONWARNING);
    return false;
}

SaveAnswer PromptSave(HWND owner)
{
    // A move asked for while the question is open (the box's own loop still
    // hands the scroll bar its messages) waits for the answer: it asks no
    // second question and moves nothing, so no edit is dropped before the
    // user has answered.
    if (questionOpen)
        return SaveAnswer::Kept;
    questionOpen = true;
    const DocumentStamp stamp = TakeStamp();
    const int answer =
        ShowStringBox(owner, STR_SAVE_CAPTION, STR_SAVE_QUESTION, MB_YESNO | MB_ICONQUESTION);
    questionOpen = false;
    // The box's loop handled a drop or an open: the window asked about is
    // gone, and a move meant for it must not happen in the next file.
    if (!StillCurrent(stamp))
        return SaveAnswer::Gone;
    if (answer != IDYES) {
        // Declined: the edits are gone now, not at the next move, so that
        // neither the view nor a later save keeps a byte the user declined.
        DropEdits(owner);
        return SaveAnswer::Dropped;
    }
    return SaveAndReport(owner) ? SaveAnswer::Saved : SaveAnswer::Kept;
}

void ResetDocumentState()
{
    HoldFileReader(); // it may still be in a read through the seam
    CloseDocument();
    document = {};
    questionOpen = false;
    fileCalls = PLATFORM_FILE_CALLS;
    ForgetScrollState();
}

bool SaveQuestionOpen()
{
    return questionOpen;
}

void DropEdits(HWND mainWindow)
{
    if (document.fileHandle == nullptr) {
        document.edited = {};
        return;
    }
    ReloadWindow();
    RenderView(mainWindow);
}

void CloseDocument()
{
    if (document.fileHandle != nullptr) {
        HoldFileReader();
        CloseHandle(document.fileHandle);
        document.fileHandle = nullptr;
    }
}

void FolderOfDocument(wchar_t* folder, uint32_t capacity)
{
    if (capacity == 0)
        return;
    folder[0] = L'\0';
    const wchar_t* path = document.path;
    const wchar_t* lead = L"";
    if (std::wcsncmp(path, EXTENDED_UNC_PREFIX, EXTENDED_UNC_PREFIX_UNITS) == 0) {
        path += EXTENDED_UNC_PREFIX_UNITS;
        lead = L"\\\\";
    } else if (std::wcsncmp(path, EXTENDED_PREFIX, EXTENDED_PREFIX_UNITS) == 0) {
        path += EXTENDED_PREFIX_UNITS;
    }
    const size_t leadUnits = std::wcslen(lead);
    const size_t units = leadUnits + static_cast<size_t>(BaseName(path) - path);
    if (units >= capacity)
        return;
    std::wmemcpy(folder, lead, leadUnits);
    std::wmemcpy(folder + leadUnits, path, units - leadUnits);
    folder[units] = L'\0';
}

void ComposeTitle(wchar_t* title, const wchar_t* path, const wchar_t* product)
{
    static const wchar_t SEPARATOR[] = L" - ";
    const size_t productUnits = std::wcslen(product);
    uint32_t fixed = 3; // the separator
    for (size_t at = 0; at < productUnits; at += CharacterUnits(product + at))
        fixed += TitleBytes(product + at, CharacterUnits(product + at));
    const uint32_t room = fixed < TEXT_BUFFER_SIZE - 1 ? TEXT_BUFFER_SIZE - 1 - fixed : 0;
    const wchar_t* base = BaseName(path);
    uint32_t units = 0;
    for (uint32_t bytes = 0; base[units] != L'\0';) {
        const uint32_t size = CharacterUnits(base + units);
        bytes += TitleBytes(base + units, size);
        if (bytes > room)
            break;
        units += size;
    }
    // Never more units than bytes, and the product fits a title buffer.
    std::wmemcpy(title, base, units);
    title[units] = L'\0';
    std::wcscat(title, SEPARATOR);
    std::wcsncat(title, product, TEXT_BUFFER_SIZE - 1 - std::wcslen(title));
}

void OpenDocument(HWND mainWindow, const wchar_t* path, bool readOnly)
{
    ++document.generation;
    CloseDocument();
    // The edits belonged to the file just closed.
    document.edited = {};
    wchar_t product[TEXT_BUFFER_SIZE];
    LoadText(STR_PRODUCT, product, TEXT_BUFFER_SIZE);
    SetWindowTextW(mainWindow, product);

    // GUI thread only, and nothing in here pumps messages.
    static wchar_t systemPath[PATH_BUFFER_SIZE];
    if (!SystemPath(path, systemPath))
        return;
    document.fileHandle = FileOpen(systemPath, &document.fileSize, readOnly);
    if (document.fileHandle == nullptr)
        return;
    std::wmemcpy(document.path, systemPath, std::wcslen(systemPath) + 1);

    document.scrollShift = ScrollShiftFor(document.fileSize);
    SetScrollRange(GetDlgItem(mainWindow, IDC_SCROLL), SB_CTL, 0,
                   static_cast<int>(ScrollMaximum(document.fileSize, document.scrollShift)), TRUE);
    MoveTopLine(mainWindow, 0);

    wchar_t title[TEXT_BUFFER_SIZE];
    ComposeTitle(title, path, product);
    SetWindowTextW(mainWindow, title);
}
