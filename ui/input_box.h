// input_box.h - the one modal box that asks the user for a line of text.
#pragma once

#include "ui/edit_answer.h"

#include <windows.h>

// The state of the open box; there is only ever one.
struct InputBoxState {
    HFONT boxFont;  // the owner's font, borrowed, never released here
    bool boxResult; // true once OK was pressed
    const wchar_t* boxTitle;
    const wchar_t* boxLabel;
    // The caller's buffer: initial text in, answer out, as bytes of code
    // page 932, the file's text; the box shows their characters.
    char* boxText;
    unsigned boxCapacity; // its size in bytes, NUL included
};

extern InputBoxState inputBox;

// Shows the INPUTBOX dialog owned by owner with title, label and the
// characters of text (bytes of code page 932) in its field, in the owner's
// font. Returns true when the user pressed OK: text then holds the field's
// bytes in that code page, cut after the last whole character within
// capacity - 1 bytes, and a NUL; false on Cancel, the close box, or when
// the box cannot be made, text untouched. A field that holds a character
// that code page cannot write is refused on OK: a message says so and the
// box stays open as the user left it. Enter and Escape do not close the box.
[[nodiscard]] bool ShowInputBox(HWND owner, const wchar_t* title, const wchar_t* label, char* text,
                                unsigned capacity);

// How the box treats the characters of code page 932: its lead bytes, and
// what it hands back for a character left alone (the character's trip
// through the box's UTF-16 text).
const BoxCharacters& InputBoxCharacters();

// Dialog procedure of the box; returns 0 for every message.
INT_PTR CALLBACK InputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
