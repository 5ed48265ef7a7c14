/*
 * gvtestMenu.cpp --
 *
 *	Test commands for native menus (part of the test-only extension): the items of a
 *	toplevel's native menubar, with their texts, states and screen rectangles.
 */
#include "gvWin.h"
#include <stdio.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));
extern "C" __declspec(dllimport) HWND GvWinGetWrapperWindow(Gv_Window gvwin);

/*
 * "gvtest::menubar PATH": the native menubar of a toplevel as a list of items, each
 * {text flags x y width height} (flags: "disabled", "checked", "popup", "separator"; the
 * rectangle in screen coordinates); empty without a menubar.
 */
static int MenubarCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window w =
        (mainWin == NULL) ? NULL : Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND wrapper = GvWinGetWrapperWindow(w);
    HMENU bar = (wrapper != NULL) ? GetMenu(wrapper) : NULL;
    Tcl_Obj *result = Tcl_NewListObj(0, NULL);
    int count = (bar != NULL) ? GetMenuItemCount(bar) : 0;
    for (int i = 0; i < count; i++) {
        char text[256];
        text[0] = '\0';
        GetMenuStringA(bar, (UINT)i, text, (int)sizeof(text), MF_BYPOSITION);
        UINT state = GetMenuState(bar, (UINT)i, MF_BYPOSITION);
        Tcl_Obj *flags = Tcl_NewListObj(0, NULL);
        if (state & MF_GRAYED) {
            Tcl_ListObjAppendElement(NULL, flags, Tcl_NewStringObj("disabled", -1));
        }
        if (state & MF_CHECKED) {
            Tcl_ListObjAppendElement(NULL, flags, Tcl_NewStringObj("checked", -1));
        }
        if (GetSubMenu(bar, i) != NULL) {
            Tcl_ListObjAppendElement(NULL, flags, Tcl_NewStringObj("popup", -1));
        }
        RECT r;
        memset(&r, 0, sizeof(r));
        GetMenuItemRect(wrapper, bar, (UINT)i, &r);
        Tcl_Obj *item[6] = {Tcl_NewStringObj(text, -1),      flags,
                            Tcl_NewIntObj(r.left),           Tcl_NewIntObj(r.top),
                            Tcl_NewIntObj(r.right - r.left), Tcl_NewIntObj(r.bottom - r.top)};
        Tcl_ListObjAppendElement(NULL, result, Tcl_NewListObj(6, item));
    }
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

/*
 * "gvtest::submenu PATH INDEX": the texts and flags of the items of the popup that item
 * INDEX of a toplevel's native menubar opens.
 */
static int SubmenuCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int index;
    if (objc != 3 || Tcl_GetIntFromObj(interp, objv[2], &index) != TCL_OK) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "path index");
        }
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window w =
        (mainWin == NULL) ? NULL : Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND wrapper = GvWinGetWrapperWindow(w);
    HMENU bar = (wrapper != NULL) ? GetMenu(wrapper) : NULL;
    HMENU sub = (bar != NULL) ? GetSubMenu(bar, index) : NULL;
    Tcl_Obj *result = Tcl_NewListObj(0, NULL);
    int count = (sub != NULL) ? GetMenuItemCount(sub) : 0;
    for (int i = 0; i < count; i++) {
        char text[256];
        text[0] = '\0';
        UINT state = GetMenuState(sub, (UINT)i, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            strcpy(text, "-");
        } else {
            GetMenuStringA(sub, (UINT)i, text, (int)sizeof(text), MF_BYPOSITION);
        }
        Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(text, -1));
        if (state & MF_CHECKED) {
            Tcl_AppendToObj(result, " checked", -1);
        }
        if (state & MF_GRAYED) {
            Tcl_AppendToObj(result, " disabled", -1);
        }
    }
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

static int MenuTestInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::menubar", MenubarCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::submenu", SubmenuCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(MenuTestInit);

/*
 * KeysLater: a batch of virtual keys that a helper thread sends after a delay, so that keys
 * reach a modal loop (a native menu) that blocks the interpreter's thread. Allocated by
 * KeysLaterCmd, freed by the thread when it has sent them.
 */
typedef struct KeysLater {
    DWORD threadId; /* the interpreter's thread, whose windows get WM_CANCELMODE at the end */
    DWORD delay;
    int count;
    WORD keys[32];
} KeysLater;

static BOOL CALLBACK CancelModeProc(HWND hwnd, LPARAM)
{
    PostMessageA(hwnd, WM_CANCELMODE, 0, 0);
    return TRUE;
}

static DWORD WINAPI KeysLaterThread(LPVOID arg)
{
    KeysLater *k = (KeysLater *)arg;
    Sleep(k->delay);
    for (int i = 0; i < k->count; i++) {
        INPUT input;
        memset(&input, 0, sizeof(input));
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = k->keys[i];
        SendInput(1, &input, sizeof(INPUT));
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof(INPUT));
        Sleep(50);
    }
    /* Should the keys have missed the menu, its loop must still end: cancel it. */
    Sleep(1500);
    EnumThreadWindows(k->threadId, CancelModeProc, 0);
    HeapFree(GetProcessHeap(), 0, k);
    return 0;
}

/*
 * "gvtest::keyslater MS VK ?VK ...?": presses and releases the keys MS ms from now; 1.5 s
 * later every window of this thread gets WM_CANCELMODE, which ends a menu loop the keys
 * did not end.
 */
static int KeysLaterCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int ms;
    if (objc < 3 || objc > 34 || Tcl_GetIntFromObj(interp, objv[1], &ms) != TCL_OK) {
        if (objc < 3 || objc > 34) {
            Tcl_WrongNumArgs(interp, 1, objv, "ms vk ?vk ...?");
        }
        return TCL_ERROR;
    }
    KeysLater *k = (KeysLater *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(KeysLater));
    k->delay = (DWORD)(ms < 0 ? 0 : ms);
    k->threadId = GetCurrentThreadId();
    for (int i = 2; i < objc; i++) {
        int vk;
        if (Tcl_GetIntFromObj(interp, objv[i], &vk) != TCL_OK) {
            HeapFree(GetProcessHeap(), 0, k);
            return TCL_ERROR;
        }
        k->keys[k->count++] = (WORD)vk;
    }
    HANDLE h = CreateThread(NULL, 0, KeysLaterThread, k, 0, NULL);
    if (h == NULL) {
        HeapFree(GetProcessHeap(), 0, k);
        Tcl_SetResult(interp, (char *)"cannot start the key thread", TCL_STATIC);
        return TCL_ERROR;
    }
    CloseHandle(h);
    return TCL_OK;
}

static int KeysLaterInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::keyslater", KeysLaterCmd, NULL, NULL);
    return TCL_OK;
}

static int registeredKeys = GvtestRegister(KeysLaterInit);
