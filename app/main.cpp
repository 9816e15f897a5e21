// main.cpp - VUKO, a hex viewer and byte editor.
//
// The program is one GUI thread around a modeless dialog, the main window
// (app/), made from the DIALOG template in resources/, and, from the first
// search on, the search's scan thread (search/). The window procedure
// hands every message to the folder that owns the work:
//   document/  the one open file (the Document record): the 32 KiB window of
//              its bytes at topOffset, reading, saving and the save question,
//              scrolling and jumping;
//   dump/      the view text built from the window, and the text codecs;
//   search/    the search pattern and the chunked forward search;
//   ui/        the input box, in-place editing, font choice, Help and About.
// A scroll request travels: WM_VSCROLL -> ScrollView (document/) moves
// topOffset -> ReloadWindow reads the window -> RenderView (dump/) sets the
// thumb and the view text.
#include "app/command_line.h"
#include "app/main_window.h"
#include "document/document.h"
#include "resources/instance.h"

// The name comes from the wide command line: the narrow text that the C
// runtime hands to WinMain is the system's code page's, which cannot write
// every name, and its start-up code takes every byte from 0x80 up for a
// blank.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState)
{
    instanceHandle = instance;
    HWND mainWindow = CreateMainWindow();
    if (mainWindow == nullptr)
        return 1;
    ShowWindow(mainWindow, showState);
    UpdateWindow(mainWindow);

    static wchar_t path[PATH_BUFFER_SIZE];
    ExtractArgument(path, PATH_BUFFER_SIZE, SkipProgramName(GetCommandLineW()), 1);
    if (path[0] != L'\0')
        OpenDocument(mainWindow, path);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
