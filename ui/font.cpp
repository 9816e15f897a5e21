// font.cpp - the font dialog for the dump view.
#include "ui/font.h"

#include "resources/instance.h"
#include "resources/resource.h"

#include <commdlg.h>

namespace {

// The font that the last choice made and gave to the view; the view owns
// it until the next choice replaces it.
HFONT chosenFont;
int chosenPointSize; // of chosenFont, in tenths of a point

// The font's description. False when the handle is not a font.
bool DescribeFont(HGDIOBJ font, LOGFONTW& logFont)
{
    return GetObjectW(font, sizeof logFont, &logFont) == sizeof logFont;
}

// Makes a font of logFont and gives it to the view, which is drawn again;
// the font that an earlier choice made goes once the view no longer uses
// it, the template's font never. When no font can be made, the view keeps
// the one it has and this returns false.
bool GiveViewFont(HWND mainWindow, const LOGFONTW& logFont)
{
    const HFONT font = CreateFontIndirectW(&logFont);
    if (font == nullptr)
        return false;
    HWND view = GetDlgItem(mainWindow, IDC_VIEW);
    const HFONT present = reinterpret_cast<HFONT>(SendMessageW(view, WM_GETFONT, 0, 0));
    SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (present != nullptr && present == chosenFont)
        DeleteObject(present);
    chosenFont = font;

    RECT client;
    GetClientRect(mainWindow, &client);
    InvalidateRect(mainWindow, &client, TRUE);
    return true;
}

} // namespace

void ChooseViewFont(HWND mainWindow)
{
    HWND view = GetDlgItem(mainWindow, IDC_VIEW);
    const HFONT present = reinterpret_cast<HFONT>(SendMessageW(view, WM_GETFONT, 0, 0));
    LOGFONTW logFont;
    // A view without a font of its own draws with the system font.
    if (present == nullptr || !DescribeFont(present, logFont))
        DescribeFont(GetStockObject(SYSTEM_FONT), logFont);
    logFont.lfCharSet = DEFAULT_CHARSET;

    CHOOSEFONTW request;
    ZeroMemory(&request, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = mainWindow;
    request.lpLogFont = &logFont;
    request.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    request.rgbColors = RGB(0, 0, 0);
    request.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFontW(&request))
        return;
    // The height in pixels from the size in points, at the window's scale
    // (the dialog gives it at the screen's).
    logFont.lfHeight = -MulDiv(request.iPointSize, static_cast<int>(WindowDpi(mainWindow)), 720);
    if (GiveViewFont(mainWindow, logFont))
        chosenPointSize = request.iPointSize;
}

void ScaleViewFont(HWND mainWindow)
{
    LOGFONTW logFont;
    if (chosenFont == nullptr || !DescribeFont(chosenFont, logFont))
        return; // the template's font is the dialog's, which scales it itself
    logFont.lfHeight = -MulDiv(chosenPointSize, static_cast<int>(WindowDpi(mainWindow)), 720);
    GiveViewFont(mainWindow, logFont);
}

void ForgetChosenFont()
{
    if (chosenFont != nullptr)
        DeleteObject(chosenFont);
    chosenFont = nullptr;
    chosenPointSize = 0;
}
