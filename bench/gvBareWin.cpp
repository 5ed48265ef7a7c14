/*
 * gvBareWin.cpp --
 *
 *	The floor of bench/startup: a Tcl extension DLL that uses nothing of the toolkit and
 *	nothing of Tcl but its entry point. "load gvbarewin.dll Gvbarewin" registers one window
 *	class, creates one top-level window of the toolkit's frame styles, shows it and serves
 *	the thread's messages until none are left, which is the least a process pays for its
 *	first shown window. Built by the bench with the same mingw compiler; never shipped.
 */
#include <windows.h>

/* The window procedure: the system's default for every message. */
static LRESULT CALLBACK BareWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

/*
 * Gvbarewin_Init --
 *	The package entry: creates and shows the window, serves the messages that brings, and
 *	returns 0 (TCL_OK), or 1 (TCL_ERROR) when the class or the window cannot be made. The
 *	window stays until the process ends.
 */
extern "C" __declspec(dllexport) int Gvbarewin_Init(void *)
{
    HINSTANCE instance = GetModuleHandleW(NULL);
    WNDCLASSW wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BareWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = L"GvBareWin";
    if (RegisterClassW(&wc) == 0) {
        return 1;
    }
    HWND hwnd = CreateWindowExW(0, L"GvBareWin", L"bare", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                CW_USEDEFAULT, CW_USEDEFAULT, 200, 200, NULL, NULL, instance,
                                NULL);
    if (hwnd == NULL) {
        return 1;
    }
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return IsWindowVisible(hwnd) ? 0 : 1;
}
