// instance.cpp - the module instance, the string load, the message box of
// two strings and the window's scale.
#include "resources/instance.h"

// Holds the module instance and wraps the string load, the two-string message box and the window's
// dots per inch. The caption-id ShowStringBox loads its caption and passes it to the caption
// overload, and ScaleForWindow scales through WindowDpi.
HINSTANCE instanceHandle;

void LoadText(UINT id, wchar_t* buffer, int size)
{
    // A missing string makes LoadStringW return 0; the NUL then gives callers an empty text.
    if (LoadStringW(instanceHandle, id, buffer, size) <= 0)
        buffer[0] = L'\0';
}

int ShowStringBox(HWND owner, UINT captionId, UINT textId, UINT type)
{
    wchar_t caption[TEXT_BUFFER_SIZE];
    LoadText(captionId, caption, TEXT_BUFFER_SIZE);
    return ShowStringBox(owner, caption, textId, type);
}

int ShowStringBox(HWND owner, const wchar_t* caption, UINT textId, UINT type)
{
    wchar_t text[TEXT_BUFFER_SIZE];
    LoadText(textId, text, TEXT_BUFFER_SIZE);
    return MessageBoxW(owner, text, caption, type);
}

UINT WindowDpi(HWND window)
{
    // Looked up, not linked: a Windows before 10 (1607) lacks it.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // Static, so the lookup runs only on the first call.
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr) {
        const UINT dpi = dpiForWindow(window);
        if (dpi != 0)
            return dpi;
    }
    HDC dc = GetDC(window);
    // Falls back to the screen's vertical dots per inch when no per-window value exists or it is
    // 0.
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc != nullptr)
        ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

int ScaleForWindow(HWND window, int pixels)
{
    // MulDiv rounds the result: 10 pixels at 144 dpi gives 15.
    return MulDiv(pixels, static_cast<int>(WindowDpi(window)), USER_DEFAULT_SCREEN_DPI);
}
