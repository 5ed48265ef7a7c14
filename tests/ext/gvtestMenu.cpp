/*
 * gvtestMenu.cpp --
 *
 *	Test commands for native menus (part of the test-only extension): the items of a
 *	toplevel's native menubar, with their texts, states and screen rectangles; owner-drawn
 *	popup items measured and drawn into a memory bitmap; a toplevel's system menu.
 */
#include "gvWin.h"
#include "gvMenu.h"
#include <stdio.h>
#include <string.h>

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
        MENUITEMINFOA mii;
        memset(&mii, 0, sizeof(mii));
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_DATA;
        GetMenuItemInfoA(sub, (UINT)i, TRUE, &mii);
        if (state & MF_SEPARATOR) {
            strcpy(text, "-");
        } else if ((mii.fType & MFT_OWNERDRAW) && mii.dwItemData != 0) {
            /* An owner-drawn item: the label of the entry it draws. */
            GvMenuEntryRec *e = (GvMenuEntryRec *)(void *)mii.dwItemData;
            if (e->labelObj != NULL) {
                snprintf(text, sizeof(text), "%s", Tcl_GetString(e->labelObj));
            }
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

/* The menu record of a menu widget's path, or NULL with an error. */
static GvMenuRec *MenuOfPath(Tcl_Interp *interp, Tcl_Obj *pathObj)
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window w =
        (mainWin == NULL) ? NULL : Gv_NameToWindow(interp, Tcl_GetString(pathObj), mainWin);
    Tcl_CmdInfo info;
    if (w == NULL) {
        return NULL;
    }
    if (strcmp(Gv_Class(w), "Menu") != 0 ||
        !Tcl_GetCommandInfo(interp, Tcl_GetString(pathObj), &info)) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("\"%s\" is no menu", Tcl_GetString(pathObj)));
        return NULL;
    }
    return (GvMenuRec *)info.objClientData;
}

/* Finds the hidden window of this thread that owns popup menus. */
static BOOL CALLBACK FindOwnerProc(HWND hwnd, LPARAM lParam)
{
    char name[64];
    if (GetClassNameA(hwnd, name, (int)sizeof(name)) > 0 && strcmp(name, "MenuWindowClass") == 0) {
        *(HWND *)lParam = hwnd;
        return FALSE;
    }
    return TRUE;
}

/*
 * "gvtest::ownerdraw PATH POSITION ?selected? ?WIDTH? ?TOPLEVEL?": the native item at
 * POSITION of a menu's popup, measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM) through the
 * hidden owner window (or the wrapper of TOPLEVEL, as for the pulldowns of its menubar) into
 * a memory bitmap filled with #ff00ff beforehand, selected or not, WIDTH pixels wide (0 or
 * by default: the measured width). Result: {flags WIDTH HEIGHT ROWS ID}, flags among
 * "ownerdraw", "separator", "popup", "checked", "disabled", "break"; ROWS a list of rows of
 * #rrggbb pixels, ID the item's command id.
 */
static int OwnerDrawCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int position, selected = 0, width = -1;
    if (objc < 3 || objc > 6) {
        Tcl_WrongNumArgs(interp, 1, objv, "path position ?selected? ?width? ?toplevel?");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[2], &position) != TCL_OK ||
        (objc > 3 && Tcl_GetBooleanFromObj(interp, objv[3], &selected) != TCL_OK) ||
        (objc > 4 && Tcl_GetIntFromObj(interp, objv[4], &width) != TCL_OK)) {
        return TCL_ERROR;
    }
    GvMenuRec *menuPtr = MenuOfPath(interp, objv[1]);
    if (menuPtr == NULL) {
        return TCL_ERROR;
    }
    HMENU hMenu = (HMENU)menuPtr->nativeHandle;
    MENUITEMINFOA mii;
    memset(&mii, 0, sizeof(mii));
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
    if (hMenu == NULL || !GetMenuItemInfoA(hMenu, (UINT)position, TRUE, &mii)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no such native item", -1));
        return TCL_ERROR;
    }
    Tcl_Obj *flags = Tcl_NewListObj(0, NULL);
    static const struct {
        UINT bit;
        int inType;
        const char *name;
    } names[] = {{MFT_OWNERDRAW, 1, "ownerdraw"},
                 {MFT_SEPARATOR, 1, "separator"},
                 {MFT_MENUBREAK, 1, "break"},
                 {MFS_CHECKED, 0, "checked"},
                 {MFS_GRAYED, 0, "disabled"}};
    for (const auto &n : names) {
        if (((n.inType ? mii.fType : mii.fState) & n.bit) != 0) {
            Tcl_ListObjAppendElement(NULL, flags, Tcl_NewStringObj(n.name, -1));
        }
    }
    if (mii.hSubMenu != NULL) {
        Tcl_ListObjAppendElement(NULL, flags, Tcl_NewStringObj("popup", -1));
    }
    HWND owner = NULL;
    if (objc > 5) {
        Gv_Window top = Gv_NameToWindow(interp, Tcl_GetString(objv[5]), Gv_MainWindow(interp));
        if (top == NULL) {
            return TCL_ERROR;
        }
        owner = GvWinGetWrapperWindow(top);
    } else {
        EnumThreadWindows(GetCurrentThreadId(), FindOwnerProc, (LPARAM)&owner);
    }
    if (owner == NULL || !(mii.fType & MFT_OWNERDRAW)) {
        Tcl_Obj *r[5] = {flags, Tcl_NewIntObj(0), Tcl_NewIntObj(0), Tcl_NewListObj(0, NULL),
                         Tcl_NewIntObj((int)mii.wID)};
        Tcl_SetObjResult(interp, Tcl_NewListObj(5, r));
        return TCL_OK;
    }
    UINT id = (mii.hSubMenu != NULL) ? (UINT)(UINT_PTR)mii.hSubMenu : mii.wID;
    MEASUREITEMSTRUCT mis;
    memset(&mis, 0, sizeof(mis));
    mis.CtlType = ODT_MENU;
    mis.itemID = id;
    mis.itemData = mii.dwItemData;
    SendMessageA(owner, WM_MEASUREITEM, 0, (LPARAM)&mis);
    int w = (width > 0) ? width : (int)mis.itemWidth, h = (int)mis.itemHeight;
    if (w <= 0 || h <= 0 || w > 2000 || h > 2000) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad measured size %d x %d", w, h));
        return TCL_ERROR;
    }
    BITMAPINFO bmi;
    memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL || bits == NULL) {
        DeleteDC(dc);
        Tcl_SetObjResult(interp, Tcl_NewStringObj("cannot make the bitmap", -1));
        return TCL_ERROR;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, w, h};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    DRAWITEMSTRUCT dis;
    memset(&dis, 0, sizeof(dis));
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (selected ? ODS_SELECTED : 0) | ((mii.fState & MFS_GRAYED) ? ODS_GRAYED : 0);
    dis.hwndItem = (HWND)hMenu;
    dis.hDC = dc;
    dis.rcItem = all;
    dis.itemData = mii.dwItemData;
    SendMessageA(owner, WM_DRAWITEM, 0, (LPARAM)&dis);
    GdiFlush();
    Tcl_Obj *rows = Tcl_NewListObj(0, NULL);
    const DWORD *px = (const DWORD *)bits;
    for (int y = 0; y < h; y++) {
        Tcl_Obj *row = Tcl_NewListObj(0, NULL);
        for (int x = 0; x < w; x++) {
            DWORD p = px[y * w + x];
            char buf[8];
            snprintf(buf, sizeof(buf), "#%02x%02x%02x", (unsigned)((p >> 16) & 0xff),
                     (unsigned)((p >> 8) & 0xff), (unsigned)(p & 0xff));
            Tcl_ListObjAppendElement(NULL, row, Tcl_NewStringObj(buf, 7));
        }
        Tcl_ListObjAppendElement(NULL, rows, row);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    Tcl_Obj *r[5] = {flags, Tcl_NewIntObj(w), Tcl_NewIntObj(h), rows, Tcl_NewIntObj((int)mii.wID)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(5, r));
    return TCL_OK;
}

/*
 * "gvtest::sysmenu PATH ?POSITION?": the texts of the items of a toplevel's system menu ("-"
 * for a separator, "popup:TEXT" for a cascade). With POSITION, the wrapper is sent the
 * WM_SYSCOMMAND of that item instead (as choosing it does); the result is then empty.
 */
static int SysmenuCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int position = -1;
    if (objc != 2 && objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path ?position?");
        return TCL_ERROR;
    }
    if (objc == 3 && Tcl_GetIntFromObj(interp, objv[2], &position) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window w =
        (mainWin == NULL) ? NULL : Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND wrapper = GvWinGetWrapperWindow(w);
    HMENU sys = (wrapper != NULL) ? GetSystemMenu(wrapper, FALSE) : NULL;
    if (position >= 0) {
        UINT id = (sys != NULL) ? GetMenuItemID(sys, position) : (UINT)-1;
        if (id == (UINT)-1) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("no such item", -1));
            return TCL_ERROR;
        }
        SendMessageA(wrapper, WM_SYSCOMMAND, (WPARAM)id, 0);
        return TCL_OK;
    }
    Tcl_Obj *result = Tcl_NewListObj(0, NULL);
    int count = (sys != NULL) ? GetMenuItemCount(sys) : 0;
    for (int i = 0; i < count; i++) {
        char text[256];
        text[0] = '\0';
        UINT state = GetMenuState(sys, (UINT)i, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            strcpy(text, "-");
        } else {
            GetMenuStringA(sys, (UINT)i, text, (int)sizeof(text), MF_BYPOSITION);
        }
        Tcl_Obj *item = Tcl_NewStringObj(GetSubMenu(sys, i) != NULL ? "popup:" : "", -1);
        Tcl_AppendToObj(item, text, -1);
        Tcl_ListObjAppendElement(NULL, result, item);
    }
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

/*
 * "gvtest::menuchar PATH CHAR ?TOPLEVEL?": sends WM_MENUCHAR for the character to the hidden
 * owner window (or TOPLEVEL's wrapper) for the native menu of the menu PATH, or with PATH a
 * toplevel, for its system menu. Result: the answer, as {position command} (command 0 none,
 * 1 close, 2 execute, 3 select).
 */
static int MenuCharCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "path char ?toplevel?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window w =
        (mainWin == NULL) ? NULL : Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    HMENU hMenu = NULL;
    HWND target = NULL;
    WORD kind = MF_POPUP;
    if (strcmp(Gv_Class(w), "Menu") == 0) {
        GvMenuRec *menuPtr = MenuOfPath(interp, objv[1]);
        if (menuPtr == NULL) {
            return TCL_ERROR;
        }
        hMenu = (HMENU)menuPtr->nativeHandle;
    } else {
        target = GvWinGetWrapperWindow(w);
        hMenu = (target != NULL) ? GetSystemMenu(target, FALSE) : NULL;
        kind = MF_SYSMENU;
    }
    if (objc > 3) {
        Gv_Window top = Gv_NameToWindow(interp, Tcl_GetString(objv[3]), mainWin);
        if (top == NULL) {
            return TCL_ERROR;
        }
        target = GvWinGetWrapperWindow(top);
    } else if (target == NULL) {
        EnumThreadWindows(GetCurrentThreadId(), FindOwnerProc, (LPARAM)&target);
    }
    if (hMenu == NULL || target == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no native menu", -1));
        return TCL_ERROR;
    }
    unsigned char ch = (unsigned char)Tcl_GetString(objv[2])[0];
    LRESULT r = SendMessageA(target, WM_MENUCHAR, MAKEWPARAM(ch, kind), (LPARAM)hMenu);
    Tcl_Obj *items[2] = {Tcl_NewIntObj((int)LOWORD(r)), Tcl_NewIntObj((int)HIWORD(r))};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, items));
    return TCL_OK;
}

/*
 * "gvtest::syscommand PATH ID": sends WM_SYSCOMMAND with ID to a toplevel's wrapper, as
 * choosing an item of its window menu does.
 */
static int SysCommandCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int id;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path id");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window w =
        (mainWin == NULL) ? NULL : Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (w == NULL || Tcl_GetIntFromObj(interp, objv[2], &id) != TCL_OK) {
        return TCL_ERROR;
    }
    HWND wrapper = GvWinGetWrapperWindow(w);
    if (wrapper == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no wrapper", -1));
        return TCL_ERROR;
    }
    SendMessageA(wrapper, WM_SYSCOMMAND, (WPARAM)(unsigned)id, 0);
    return TCL_OK;
}

static int MenuTestInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::menubar", MenubarCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::submenu", SubmenuCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::ownerdraw", OwnerDrawCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::sysmenu", SysmenuCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::menuchar", MenuCharCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::syscommand", SysCommandCmd, NULL, NULL);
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
    int click; /* 1: instead of keys, a left click at x, y (screen coordinates) */
    int x, y;
    int inMenu; /* 1: after the delay, wait (3 s at most) until the thread is in a menu loop */
} KeysLater;

static BOOL CALLBACK CancelModeProc(HWND hwnd, LPARAM)
{
    PostMessageA(hwnd, WM_CANCELMODE, 0, 0);
    return TRUE;
}

/* Finds a shown popup menu window (class "#32768") among a thread's windows. */
static BOOL CALLBACK FindMenuPopupProc(HWND hwnd, LPARAM data)
{
    char cls[16];
    if (IsWindowVisible(hwnd) && GetClassNameA(hwnd, cls, sizeof(cls)) > 0 &&
        strcmp(cls, "#32768") == 0) {
        *(HWND *)data = hwnd;
        return FALSE;
    }
    return TRUE;
}

static DWORD WINAPI KeysLaterThread(LPVOID arg)
{
    KeysLater *k = (KeysLater *)arg;
    Sleep(k->delay);
    for (int waited = 0; k->inMenu && waited < 3000; waited += 20) {
        HWND shown = NULL;
        EnumThreadWindows(k->threadId, FindMenuPopupProc, (LPARAM)&shown);
        if (shown != NULL) {
            Sleep(50);
            break;
        }
        Sleep(20);
    }
    if (k->click) {
        INPUT input;
        memset(&input, 0, sizeof(input));
        input.type = INPUT_MOUSE;
        int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = (LONG)(((long long)k->x * 65536 + w / 2) / w);
        input.mi.dy = (LONG)(((long long)k->y * 65536 + h / 2) / h);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof(INPUT));
        Sleep(100);
        input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &input, sizeof(INPUT));
        Sleep(50);
        input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &input, sizeof(INPUT));
    }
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
 * "gvtest::keyslater ?-inmenu? MS VK ?VK ...?": presses and releases the keys MS ms from
 * now (with -inmenu: once the thread has also entered a menu loop, or 3 s later, so that a
 * slow machine cannot send them before the menu is open); 1.5 s later every window of this
 * thread gets WM_CANCELMODE, which ends a menu loop the keys did not end.
 */
static int KeysLaterCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int ms, first = 1, inMenu = 0;
    if (objc > 1 && strcmp(Tcl_GetString(objv[1]), "-inmenu") == 0) {
        inMenu = 1;
        first = 2;
    }
    if (objc < first + 2 || objc > first + 33 ||
        Tcl_GetIntFromObj(interp, objv[first], &ms) != TCL_OK) {
        if (objc < first + 2 || objc > first + 33) {
            Tcl_WrongNumArgs(interp, 1, objv, "?-inmenu? ms vk ?vk ...?");
        }
        return TCL_ERROR;
    }
    KeysLater *k = (KeysLater *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(KeysLater));
    k->delay = (DWORD)(ms < 0 ? 0 : ms);
    k->threadId = GetCurrentThreadId();
    k->inMenu = inMenu;
    for (int i = first + 1; i < objc; i++) {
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

/*
 * "gvtest::clicklater MS X Y": moves the pointer to X, Y (screen coordinates) and clicks
 * the left button MS ms from now, from a helper thread; 1.5 s later every window of this
 * thread gets WM_CANCELMODE, as with gvtest::keyslater.
 */
static int ClickLaterCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int ms, x, y;
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "ms x y");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[1], &ms) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    KeysLater *k = (KeysLater *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(KeysLater));
    k->delay = (DWORD)(ms < 0 ? 0 : ms);
    k->threadId = GetCurrentThreadId();
    k->click = 1;
    k->x = x;
    k->y = y;
    HANDLE h = CreateThread(NULL, 0, KeysLaterThread, k, 0, NULL);
    if (h == NULL) {
        HeapFree(GetProcessHeap(), 0, k);
        Tcl_SetResult(interp, (char *)"cannot start the click thread", TCL_STATIC);
        return TCL_ERROR;
    }
    CloseHandle(h);
    return TCL_OK;
}

static int KeysLaterInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::keyslater", KeysLaterCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::clicklater", ClickLaterCmd, NULL, NULL);
    return TCL_OK;
}

static int registeredKeys = GvtestRegister(KeysLaterInit);
