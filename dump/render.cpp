// render.cpp - the view text and the scroll thumb of the main window.
#include "dump/render.h"

#include "document/document.h"
#include "dump/dump_text.h"
#include "dump/file_text.h"
#include "resources/instance.h"
#include "resources/resource.h"

#include <cstring>
#include <cwchar>

namespace {

// The view text of the Document as it is, as the characters that its bytes
// show (VIEW_TEXT_SIZE units); empty with no file open.
void BuildDump(wchar_t* text)
{
    static char dump[VIEW_TEXT_SIZE];
    BuildDumpBytes(dump);
    BytesToText(dump, static_cast<uint32_t>(std::strlen(dump)), text);
}

// String id of the string table as a line of the view takes it: bytes of
// code page 932, as the file's bytes are shown, since the grid counts bytes.
// At most LINE_COLUMNS of them; a longer string is none.
void LoadLineText(UINT id, char (&line)[LINE_COLUMNS + 1])
{
    wchar_t text[TEXT_BUFFER_SIZE];
    LoadText(id, text, TEXT_BUFFER_SIZE);
    uint32_t bytes = 0;
    if (!TextToBytes(text, static_cast<uint32_t>(std::wcslen(text)), line, LINE_COLUMNS, &bytes))
        bytes = 0;
    line[bytes] = '\0';
}

} // namespace

void BuildDumpBytes(char* dump)
{
    dump[0] = '\0';
    if (document.fileHandle == nullptr)
        return;
    char header[LINE_COLUMNS + 1];
    LoadLineText(STR_DUMP_HEADER, header);
    BuildViewText(dump, header, document.topOffset, document.windowBuffer,
                  DumpByteCount(document.fileSize, document.topOffset, document.validCount));
    if (document.unread) {
        // In place of the dump lines, a line that says why there are none:
        // no box on every scroll step through a part that cannot be read.
        char unread[LINE_COLUMNS + 1];
        LoadLineText(STR_VIEW_UNREAD, unread);
        FormatHeaderLine(dump + std::strlen(dump), unread);
    }
}

void RenderView(HWND mainWindow)
{
    // GUI thread only, and nothing in here pumps messages.
    static wchar_t text[VIEW_TEXT_SIZE];
    BuildDump(text);
    if (document.fileHandle != nullptr) {
        // Setting the position redraws the bar even when the thumb stays
        // where it is, as it mostly does for a line or a page of a large
        // file: a quarter of such a scroll's time.
        HWND bar = GetDlgItem(mainWindow, IDC_SCROLL);
        const int thumb = static_cast<int>(document.topOffset >> document.scrollShift);
        if (GetScrollPos(bar, SB_CTL) != thumb)
            SetScrollPos(bar, SB_CTL, thumb, TRUE);
    }
    SetDlgItemTextW(mainWindow, IDC_VIEW, text);
    // The text is the dump again, not what the user typed: a click on the
    // view maps through it (the control clears the flag itself under Wine,
    // which the platform does not promise).
    SendDlgItemMessageW(mainWindow, IDC_VIEW, EM_SETMODIFY, FALSE, 0);
}

bool ViewShowsDump(HWND mainWindow)
{
    // Compared as characters. One character more than any dump, so that a
    // longer text never matches. GUI thread only, and nothing in here pumps
    // messages.
    static wchar_t dump[VIEW_TEXT_SIZE];
    static wchar_t shown[VIEW_TEXT_SIZE + 1];
    BuildDump(dump);
    const UINT length = GetDlgItemTextW(mainWindow, IDC_VIEW, shown, VIEW_TEXT_SIZE + 1);
    return length < VIEW_TEXT_SIZE + 1 && std::wcscmp(shown, dump) == 0;
}
