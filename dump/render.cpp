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

} // namespace

void BuildDumpBytes(char* dump)
{
    dump[0] = '\0';
    if (document.fileHandle == nullptr)
        return;
    // The header in code page 932, as the file's bytes are shown: the grid
    // counts its bytes.
    wchar_t headerText[TEXT_BUFFER_SIZE];
    LoadText(STR_DUMP_HEADER, headerText, TEXT_BUFFER_SIZE);
    char header[LINE_LENGTH + 1];
    uint32_t headerBytes = 0;
    if (!TextToBytes(headerText, static_cast<uint32_t>(std::wcslen(headerText)), header,
                     LINE_LENGTH, &headerBytes))
        headerBytes = 0;
    header[headerBytes] = '\0';
    BuildViewText(dump, header, document.topOffset, document.windowBuffer,
                  DumpByteCount(document.fileSize, document.topOffset, document.validCount));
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
