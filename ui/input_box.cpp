// input_box.cpp - the input box behind every prompt.
#include "ui/input_box.h"

#include "dump/file_text.h"
#include "resources/instance.h"
#include "resources/resource.h"

#include <cstring>
#include <initializer_list>

InputBoxState inputBox;

namespace {

// The most units of a field that an answer is read from: an edit field
// takes no more by default.
constexpr unsigned FIELD_UNITS_MOST = 32767;

void InitBox(HWND box)
{
    SendMessageW(box, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(instanceHandle, WIDE_NAME(NAME_ICON))));
    const WPARAM font = reinterpret_cast<WPARAM>(inputBox.boxFont);
    SendMessageW(box, WM_SETFONT, font, FALSE);
    for (int id : {IDC_PROMPT, IDC_INPUT, IDC_OK, IDC_CANCEL})
        SendDlgItemMessageW(box, id, WM_SETFONT, font, FALSE);
    inputBox.boxResult = false;
    SetWindowTextW(box, inputBox.boxTitle);
    SetDlgItemTextW(box, IDC_PROMPT, inputBox.boxLabel);
    // The initial text is the caller's bytes, shorter than its buffer.
    static wchar_t initial[FIELD_UNITS_MOST + 1];
    uint32_t bytes = 0;
    while (bytes < inputBox.boxCapacity && bytes < FIELD_UNITS_MOST &&
           inputBox.boxText[bytes] != '\0')
        ++bytes;
    BytesToText(inputBox.boxText, bytes, initial);
    SetDlgItemTextW(box, IDC_INPUT, initial);
}

uint32_t HandBack(const char* chars, uint32_t length, char* back)
{
    wchar_t wide[HANDED_BACK_MOST + 1];
    uint32_t bytes = 0;
    if (length <= HANDED_BACK_MOST &&
        TextToBytes(wide, BytesToText(chars, length, wide), back, HANDED_BACK_MOST, &bytes) &&
        bytes > 0)
        return bytes;
    for (uint32_t i = 0; i < length && i < HANDED_BACK_MOST; ++i)
        back[i] = chars[i]; // as it is, when the code page cannot convert it
    return length < HANDED_BACK_MOST ? length : HANDED_BACK_MOST;
}

// Copies the field's bytes in code page 932 into the caller's buffer, never
// more than it holds and never half a character. Returns false, with the
// buffer untouched, when a character of the field has no bytes there.
bool TakeAnswer(HWND box)
{
    static wchar_t field[FIELD_UNITS_MOST + 1];
    static char bytes[2 * FIELD_UNITS_MOST];
    const UINT units = GetDlgItemTextW(box, IDC_INPUT, field, FIELD_UNITS_MOST + 1);
    uint32_t count = 0;
    if (!TextToBytes(field, units, bytes, sizeof bytes, &count))
        return false;
    if (inputBox.boxCapacity == 0)
        return true;
    uint32_t kept = 0;
    for (uint32_t at = 0; at < count;) {
        const uint32_t length =
            IsFileLeadByte(static_cast<uint8_t>(bytes[at])) && at + 1 < count ? 2 : 1;
        if (at + length > inputBox.boxCapacity - 1)
            break;
        at += length;
        kept = at;
    }
    std::memcpy(inputBox.boxText, bytes, kept);
    inputBox.boxText[kept] = '\0';
    return true;
}

} // namespace

const BoxCharacters& InputBoxCharacters()
{
    static const BoxCharacters characters = [] {
        BoxCharacters made = {};
        for (int byte = 0; byte < 256; ++byte)
            made.leadByte[byte] = IsFileLeadByte(static_cast<uint8_t>(byte));
        made.handBack = HandBack;
        return made;
    }();
    return characters;
}

bool ShowInputBox(HWND owner, const wchar_t* title, const wchar_t* label, char* text,
                  unsigned capacity)
{
    inputBox.boxFont = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0));
    inputBox.boxResult = false;
    inputBox.boxTitle = title;
    inputBox.boxLabel = label;
    inputBox.boxText = text;
    inputBox.boxCapacity = capacity;
    DialogBoxParamW(instanceHandle, WIDE_NAME(NAME_INPUTBOX), owner, InputBoxProc, 0);
    return inputBox.boxResult;
}

INT_PTR CALLBACK InputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: InitBox(box); break;
    case WM_COMMAND:
        // Enter and Escape arrive as ids 1 and 2 and are ignored: only the
        // box's own buttons end it.
        if (LOWORD(wParam) == IDC_OK) {
            if (TakeAnswer(box)) {
                inputBox.boxResult = true;
                SendMessageW(box, WM_CLOSE, 0, 0);
            } else {
                // Nothing is taken: the user mends the text or cancels.
                ShowStringBox(box, inputBox.boxTitle, STR_NOT_IN_CODE_PAGE, MB_OK | MB_ICONWARNING);
                SetFocus(GetDlgItem(box, IDC_INPUT));
            }
        } else if (LOWORD(wParam) == IDC_CANCEL) {
            SendMessageW(box, WM_CLOSE, 0, 0);
        }
        break;
    case WM_CLOSE: EndDialog(box, 0); break;
    default: break;
    }
    return 0;
}
