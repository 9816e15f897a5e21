// info_box.cpp - the Help and About boxes.
#include "ui/info_box.h"

#include "resources/resource.h"

INT_PTR CALLBACK InfoBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    // OK posts nothing itself but sends WM_CLOSE, so both the button and the close box end the box
    // through EndDialog.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_OK)
        SendMessageW(box, WM_CLOSE, 0, 0);
    else if (message == WM_CLOSE)
        EndDialog(box, 0);
    return 0;
}
