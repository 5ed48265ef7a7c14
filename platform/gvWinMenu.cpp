/*
 * gvWinMenu.cpp --
 *
 *	The Windows side of menus. Every menu owns a native menu handle, rebuilt as a whole at
 *	idle time after its entries change; popup menus are shown with TrackPopupMenu and run
 *	Windows' own modal menu loop (owned by a hidden window of this module); a toplevel's
 *	menubar is a native menubar on its wrapper window. The messages the native menus send
 *	back (commands, initialisation, selection changes, mnemonic characters) become calls on
 *	the portable menu code. Tear-off windows are drawn by the toolkit (GvpDrawMenu).
 */
#include "gvWin.h"
#include "gvMenu.h"
#include "gvFont.h"
#include "gvWinWm.h"
#include "gvBind.h"
#include <X11/keysym.h>
#include <stdio.h>
#include <string.h>

/*
 * MenuThreadState: per-thread tables of the menu layer, set up by GvpMenuThreadInit and
 * kept for the thread's life. idToEntry maps command ids to entries, handleToMenu native
 * handles to menus; neither owns what it points to.
 */
typedef struct MenuThreadState {
    Tcl_HashTable idToEntry;
    Tcl_HashTable handleToMenu;
    int postingNow;
    int lastIdGiven;
    int savedServiceMode;
    GvMenuRec *loopMenu;
    int altAlone; /* Alt went down and no other key since: its release opens the menubar */
} MenuThreadState;
static Tcl_ThreadDataKey menuStateKey;
static HWND menuOwner = NULL;

GV_LOCAL LRESULT CALLBACK MenuOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
GV_LOCAL void RebuildNativeMenu(GvMenuRec *menuPtr);
extern "C" int GvWinHandleMenuEvent(HWND *hwndPtr, UINT *messagePtr, WPARAM *wParamPtr,
                                    LPARAM *lParamPtr, LRESULT *resultPtr);

GV_LOCAL MenuThreadState *GetState(void)
{
    return (MenuThreadState *)Tcl_GetThreadData(&menuStateKey, (int)sizeof(MenuThreadState));
}

/* Destroys the hidden owner window and its class at exit. */
GV_LOCAL void MenuExitHandler(ClientData clientData)
{
    (void)clientData;
    if (menuOwner != NULL) {
        DestroyWindow(menuOwner);
        menuOwner = NULL;
    }
    UnregisterClassA("MenuWindowClass", (HINSTANCE)Gv_GetHINSTANCE());
}

/*
 * Process-wide metrics read from the system once: the border width of menus and the
 * system's menu font as a font description. Written by ReadMenuMetrics only.
 */
static int systemBorderWidth = 1;
static char systemMenuFont[128] = "";
static int metricsRead = 0;

/* Reads the system's menu border width and menu font (once per process). */
GV_LOCAL void ReadMenuMetrics(void)
{
    if (metricsRead) {
        return;
    }
    metricsRead = 1;
    int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
    systemBorderWidth = (cx > cy) ? cx : cy;
    NONCLIENTMETRICSA ncm;
    memset(&ncm, 0, sizeof(ncm));
    ncm.cbSize = sizeof(ncm);
    HFONT font = NULL;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) {
        font = CreateFontIndirectA(&ncm.lfMenuFont);
    }
    HDC dc = GetDC(NULL);
    if (font == NULL || dc == NULL) {
        if (font != NULL) {
            DeleteObject(font);
        }
        if (dc != NULL) {
            ReleaseDC(NULL, dc);
        }
        return;
    }
    HGDIOBJ old = SelectObject(dc, font);
    char face[32];
    face[0] = '\0';
    GetTextFaceA(dc, (int)sizeof(face), face);
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof(tm));
    GetTextMetricsA(dc, &tm);
    int points = MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, GetDeviceCaps(dc, LOGPIXELSY));
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    DeleteObject(font);
    if (face[0] == '\0') {
        return;
    }
    /* A proper list: the face may contain spaces. */
    Tcl_Obj *list = Tcl_NewListObj(0, NULL);
    Tcl_IncrRefCount(list);
    Tcl_ListObjAppendElement(NULL, list, Tcl_NewStringObj(face, -1));
    char size[16];
    snprintf(size, sizeof(size), "%d", points);
    Tcl_ListObjAppendElement(NULL, list, Tcl_NewStringObj(size, -1));
    int bold = tm.tmWeight >= 700, italic = tm.tmItalic != 0;
    if (bold || italic) {
        const char *style = (bold && italic) ? "bold italic" : bold ? "bold" : "italic";
        Tcl_ListObjAppendElement(NULL, list, Tcl_NewStringObj(style, -1));
    }
    int len = 0;
    const char *str = Tcl_GetStringFromObj(list, &len);
    if (len < (int)sizeof(systemMenuFont)) {
        memcpy(systemMenuFont, str, (size_t)len + 1);
    }
    Tcl_DecrRefCount(list);
}

/*
 * GvWinGetMenuSystemDefault --
 *	The system default of a menu option: for "activeBorderWidth" and "borderWidth" a new
 *	integer object with the system's border width, for "font" a new string object with the
 *	system's menu font; NULL for every other option (and for "font" when none was read).
 */
extern "C" Tcl_Obj *GvWinGetMenuSystemDefault(Gv_Window gvwin, const char *dbName,
                                              const char *className)
{
    (void)gvwin;
    (void)className;
    if (dbName == NULL) {
        return NULL;
    }
    ReadMenuMetrics();
    if (strcmp(dbName, "activeBorderWidth") == 0 || strcmp(dbName, "borderWidth") == 0) {
        return Tcl_NewIntObj(systemBorderWidth);
    }
    if (strcmp(dbName, "font") == 0 && systemMenuFont[0] != '\0') {
        return Tcl_NewStringObj(systemMenuFont, -1);
    }
    return NULL;
}

/* One-time set-up: the class and hidden window that own popup menus. */
void GvpMenuInit(void)
{
    ReadMenuMetrics();
    WNDCLASSA cls;
    memset(&cls, 0, sizeof(cls));
    cls.style = CS_OWNDC;
    cls.lpfnWndProc = MenuOwnerProc;
    cls.hInstance = (HINSTANCE)Gv_GetHINSTANCE();
    cls.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    cls.lpszClassName = "MenuWindowClass";
    RegisterClassA(&cls);
    menuOwner = CreateWindowA("MenuWindowClass", "MenuWindow", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                              cls.hInstance, NULL);
    Tcl_CreateExitHandler(MenuExitHandler, NULL);
}

/* Per-thread set-up: the two tables. */
void GvpMenuThreadInit(void)
{
    MenuThreadState *tsdPtr = GetState();
    Tcl_InitHashTable(&tsdPtr->idToEntry, TCL_ONE_WORD_KEYS);
    Tcl_InitHashTable(&tsdPtr->handleToMenu, TCL_ONE_WORD_KEYS);
}

/* The window procedure of the hidden owner of popup menus. */
GV_LOCAL LRESULT CALLBACK MenuOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    if (GvWinHandleMenuEvent(&hwnd, &message, &wParam, &lParam, &result)) {
        return result;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/* ---------------------------------------------------------------------------------------- */
/* Native handles and rebuilding.                                                            */

/* Idle rebuild of a menu's native items. */
GV_LOCAL void RebuildIdle(ClientData clientData)
{
    RebuildNativeMenu((GvMenuRec *)clientData);
}

/* Schedules a rebuild of the native menu unless one is pending. */
GV_LOCAL void ScheduleRebuild(GvMenuRec *menuPtr)
{
    if (menuPtr->nativeHandle != NULL && !(menuPtr->stateBits & GV_MENU_NATIVE_QUEUED)) {
        menuPtr->stateBits |= GV_MENU_NATIVE_QUEUED;
        Tcl_DoWhenIdle(RebuildIdle, (ClientData)menuPtr);
    }
}

/* Runs a pending rebuild now. */
GV_LOCAL void RebuildNow(GvMenuRec *menuPtr)
{
    if (menuPtr->stateBits & GV_MENU_NATIVE_QUEUED) {
        Tcl_CancelIdleCall(RebuildIdle, (ClientData)menuPtr);
        RebuildNativeMenu(menuPtr);
    }
}

/* Makes the menu's popup handle. */
int GvpNewMenu(GvMenuRec *menuPtr)
{
    HMENU hMenu = CreatePopupMenu();
    if (hMenu == NULL) {
        Tcl_SetObjResult(menuPtr->interp, Tcl_NewStringObj("No more menus can be allocated.", -1));
        return TCL_ERROR;
    }
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&GetState()->handleToMenu, (char *)hMenu, &isNew);
    Tcl_SetHashValue(e, (ClientData)menuPtr);
    menuPtr->nativeHandle = (void *)hMenu;
    return TCL_OK;
}

/* Releases the menu's native handle. */
void GvpDestroyMenu(GvMenuRec *menuPtr)
{
    MenuThreadState *tsdPtr = GetState();
    if (menuPtr->stateBits & GV_MENU_NATIVE_QUEUED) {
        Tcl_CancelIdleCall(RebuildIdle, (ClientData)menuPtr);
        menuPtr->stateBits &= ~GV_MENU_NATIVE_QUEUED;
    }
    HMENU hMenu = (HMENU)menuPtr->nativeHandle;
    if (hMenu != NULL) {
        Tcl_HashEntry *e = Tcl_FindHashEntry(&tsdPtr->handleToMenu, (char *)hMenu);
        if (e != NULL) {
            Tcl_DeleteHashEntry(e);
        }
        if (menuPtr->ownerToplevel != NULL) {
            GvWinSetMenu(menuPtr->ownerToplevel, NULL);
        }
        DestroyMenu(hMenu);
    }
    menuPtr->nativeHandle = NULL;
    if (tsdPtr->loopMenu == menuPtr) {
        tsdPtr->loopMenu = NULL;
    }
}

/* Gives a new entry a free 16-bit command id. Result: 0, or 1 when none is free. */
int GvpMenuNewEntry(GvMenuEntryRec *entryPtr)
{
    MenuThreadState *tsdPtr = GetState();
    int id = tsdPtr->lastIdGiven;
    for (;;) {
        id = (id + 1) & 0xFFFF;
        if (id == 0) {
            continue;
        }
        if (id == tsdPtr->lastIdGiven) {
            return 1;
        }
        if (Tcl_FindHashEntry(&tsdPtr->idToEntry, (char *)(size_t)id) == NULL) {
            break;
        }
    }
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&tsdPtr->idToEntry, (char *)(size_t)id, &isNew);
    Tcl_SetHashValue(e, (ClientData)entryPtr);
    tsdPtr->lastIdGiven = id;
    entryPtr->nativeId = id;
    ScheduleRebuild(entryPtr->menu);
    return 0;
}

/* Frees an entry's command id and schedules a rebuild. */
void GvpDestroyMenuEntry(GvMenuEntryRec *entryPtr)
{
    if (entryPtr->menu->nativeHandle != NULL) {
        ScheduleRebuild(entryPtr->menu);
    }
    if (entryPtr->nativeId != 0) {
        Tcl_HashEntry *e =
            Tcl_FindHashEntry(&GetState()->idToEntry, (char *)(size_t)entryPtr->nativeId);
        if (e != NULL) {
            Tcl_DeleteHashEntry(e);
        }
        entryPtr->nativeId = 0;
    }
}

/* An entry changed: schedules a rebuild. */
int GvpConfigureMenuEntry(GvMenuEntryRec *entryPtr)
{
    ScheduleRebuild(entryPtr->menu);
    return TCL_OK;
}

/*
 * NativeItemText --
 *	The native text of an entry: "&" before the underlined character, the label's own "&"
 *	doubled, a tab and the accelerator; placeholders for tear-offs, images, bitmaps and
 *	empty labels.
 */
GV_LOCAL void NativeItemText(GvMenuEntryRec *entryPtr, Tcl_DString *dsPtr)
{
    if (entryPtr->type == GV_MENU_TEAROFF) {
        Tcl_DStringAppend(dsPtr, "(Tear-off)", -1);
        return;
    }
    if (entryPtr->imageObj != NULL && Tcl_GetString(entryPtr->imageObj)[0] != '\0') {
        Tcl_DStringAppend(dsPtr, "(Image)", -1);
        return;
    }
    if (entryPtr->bitmapObj != NULL && Tcl_GetString(entryPtr->bitmapObj)[0] != '\0') {
        Tcl_DStringAppend(dsPtr, "(Pixmap)", -1);
        return;
    }
    if (entryPtr->labelObj == NULL || entryPtr->labelBytes == 0) {
        Tcl_DStringAppend(dsPtr, "( )", -1);
        return;
    }
    const char *p = Tcl_GetString(entryPtr->labelObj);
    for (int i = 0; *p != '\0'; i++) {
        if (i == entryPtr->underline) {
            Tcl_DStringAppend(dsPtr, "&", 1);
        }
        int n = Tcl_UtfNext(p) - p;
        if (*p == '&') {
            Tcl_DStringAppend(dsPtr, "&", 1);
        }
        Tcl_DStringAppend(dsPtr, p, n);
        p += n;
    }
    if (entryPtr->acceleratorObj != NULL && entryPtr->acceleratorBytes > 0) {
        Tcl_DStringAppend(dsPtr, "\t", 1);
        for (p = Tcl_GetString(entryPtr->acceleratorObj); *p != '\0'; p++) {
            Tcl_DStringAppend(dsPtr, (*p == '&') ? "&&" : p, (*p == '&') ? 2 : 1);
        }
    }
}

/*
 * RebuildNativeMenu --
 *	Removes the native items and appends one per entry (a menubar skips its tear-off
 *	entry): text, state, check mark, column break, and a cascade's submenu handle.
 */
GV_LOCAL void RebuildNativeMenu(GvMenuRec *menuPtr)
{
    menuPtr->stateBits &= ~GV_MENU_NATIVE_QUEUED;
    HMENU hMenu = (HMENU)menuPtr->nativeHandle;
    if (hMenu == NULL) {
        return;
    }
    while (GetMenuItemCount(hMenu) > 0) {
        RemoveMenu(hMenu, 0, MF_BYPOSITION);
    }
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (e->type == GV_MENU_TEAROFF && menuPtr->menuKind == GV_MENU_KIND_MENUBAR) {
            continue;
        }
        UINT flags = MF_BYPOSITION;
        UINT_PTR id = (UINT_PTR)e->nativeId;
        Tcl_DString text, native;
        Tcl_DStringInit(&text);
        Tcl_DStringInit(&native);
        if (e->type == GV_MENU_SEPARATOR) {
            flags |= MF_SEPARATOR;
        } else {
            NativeItemText(e, &text);
            Tcl_UtfToExternalDString(NULL, Tcl_DStringValue(&text), Tcl_DStringLength(&text),
                                     &native);
            flags |= MF_STRING;
            if (e->state == GV_MENU_ENTRY_DISABLED) {
                flags |= MF_DISABLED | MF_GRAYED;
            }
            if ((e->type == GV_MENU_CHECKBUTTON || e->type == GV_MENU_RADIOBUTTON) &&
                (e->entryBits & GV_MENUITEM_ON)) {
                flags |= MF_CHECKED;
            }
            if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL &&
                e->submenuLink->menu != NULL && e->submenuLink->menu->nativeHandle != NULL) {
                flags |= MF_POPUP;
                id = (UINT_PTR)e->submenuLink->menu->nativeHandle;
                RebuildNow(e->submenuLink->menu);
            }
        }
        if (e->columnBreak) {
            flags |= MF_MENUBREAK;
        }
        InsertMenuA(hMenu, (UINT)-1, flags, id,
                    (flags & MF_SEPARATOR) ? NULL : Tcl_DStringValue(&native));
        Tcl_DStringFree(&text);
        Tcl_DStringFree(&native);
    }
    if (menuPtr->menuKind == GV_MENU_KIND_MENUBAR && menuPtr->ownerToplevel != NULL) {
        HWND wrapper = GvWinGetWrapperWindow(menuPtr->ownerToplevel);
        if (wrapper != NULL) {
            DrawMenuBar(wrapper);
        }
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Menubars and posting.                                                                     */

/*
 * GvpSetWindowMenuBar --
 *	Shows a menubar clone as the toplevel's native menubar (NULL: removes the menubar). The
 *	clone's popup handle is replaced by a menubar handle.
 */
void GvpSetWindowMenuBar(Gv_Window toplevel, GvMenuRec *menuPtr)
{
    if (menuPtr == NULL) {
        GvWinSetMenu(toplevel, NULL);
        return;
    }
    MenuThreadState *tsdPtr = GetState();
    HMENU old = (HMENU)menuPtr->nativeHandle;
    if (old != NULL) {
        Tcl_HashEntry *e = Tcl_FindHashEntry(&tsdPtr->handleToMenu, (char *)old);
        if (e != NULL) {
            Tcl_DeleteHashEntry(e);
        }
        DestroyMenu(old);
    }
    HMENU bar = CreateMenu();
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&tsdPtr->handleToMenu, (char *)bar, &isNew);
    Tcl_SetHashValue(e, (ClientData)menuPtr);
    menuPtr->nativeHandle = (void *)bar;
    GvWinSetMenu(toplevel, bar);
    menuPtr->stateBits &= ~GV_MENU_NATIVE_QUEUED;
    Tcl_CancelIdleCall(RebuildIdle, (ClientData)menuPtr);
    ScheduleRebuild(menuPtr);
}

/*
 * GvpPostMenu --
 *	Runs the post commands, then shows the popup at screen position x, y in Windows' modal
 *	menu loop (no Tcl events are serviced meanwhile). The chosen entry arrives later as
 *	WM_COMMAND. Result: TCL_OK or a post command's error.
 */
int GvpPostMenu(Tcl_Interp *interp, GvMenuRec *menuPtr, int x, int y)
{
    (void)interp;
    MenuThreadState *tsdPtr = GetState();
    tsdPtr->postingNow = 1;
    RebuildNow(menuPtr);
    Tcl_Preserve((ClientData)menuPtr);
    int code = GvPreprocessMenu(menuPtr);
    if (code != TCL_OK || menuPtr->window == NULL || menuPtr->nativeHandle == NULL) {
        tsdPtr->postingNow = 0;
        Tcl_Release((ClientData)menuPtr);
        return code;
    }
    RebuildNow(menuPtr);
    int oldMode = Tcl_SetServiceMode(TCL_SERVICE_NONE);
    UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN;
    int rightDown = GetSystemMetrics(SM_SWAPBUTTON) ? (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
                                                    : (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    flags |= rightDown ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON;
    SetForegroundWindow(menuOwner);
    TrackPopupMenu((HMENU)menuPtr->nativeHandle, flags, x, y, 0, menuOwner, NULL);
    PostMessageA(menuOwner, WM_NULL, 0, 0);
    Tcl_SetServiceMode(oldMode);
    tsdPtr->postingNow = 0;
    Tcl_Release((ClientData)menuPtr);
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Messages from native menus.                                                               */

/* The menu of a native handle, or NULL. */
GV_LOCAL GvMenuRec *MenuOfHandle(HMENU hMenu)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&GetState()->handleToMenu, (char *)hMenu);
    return (e == NULL) ? NULL : (GvMenuRec *)Tcl_GetHashValue(e);
}

/*
 * QueueMenuSelect --
 *	Queues the virtual event <<MenuSelect>> on a menu's window (made to exist), at the
 *	tail of Tcl's event queue. The root coordinates are the position of the message being
 *	handled; x and y are left 0. Nothing when the window is gone.
 */
GV_LOCAL void QueueMenuSelect(GvMenuRec *menuPtr)
{
    if (menuPtr == NULL || menuPtr->window == NULL) {
        return;
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    GvVirtualEvent *ve = (GvVirtualEvent *)&event;
    Gv_MakeWindowExist(menuPtr->window);
    ve->type = GV_VIRTUAL_EVENT;
    ve->serial = NextRequest(menuPtr->display);
    ve->send_event = False;
    ve->display = menuPtr->display;
    ve->event = Gv_WindowId(menuPtr->window);
    ve->root = XRootWindow(menuPtr->display, 0);
    ve->subwindow = None;
    ve->time = GvpGetMS();
    DWORD pos = GetMessagePos();
    ve->x_root = (short)LOWORD(pos);
    ve->y_root = (short)HIWORD(pos);
    ve->state = GvWinGetModifierState();
    ve->same_screen = True;
    ve->name = Gv_GetUid("MenuSelect");
    Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

/* Deactivates a menu and every submenu reachable from it, queueing <<MenuSelect>> on each. */
GV_LOCAL void DeactivateMenuTree(GvMenuRec *menuPtr, int depth)
{
    if (depth > 32 || menuPtr == NULL) {
        return;
    }
    GvActivateMenuEntry(menuPtr, -1);
    QueueMenuSelect(menuPtr);
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL) {
            DeactivateMenuTree(e->submenuLink->menu, depth + 1);
        }
    }
}

/* Invokes the entry of a command id; errors go to the background. */
GV_LOCAL void InvokeEntry(GvMenuEntryRec *entryPtr)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    Tcl_Interp *interp = menuPtr->interp;
    GvMenuInit();
    if (menuPtr->nameLink != NULL) {
        GvMenuEntryRec *cascade = menuPtr->nameLink->cascades;
        if (cascade != NULL && cascade->state != GV_MENU_ENTRY_DISABLED) {
            GvActivateMenuEntry(cascade->menu, cascade->index);
        }
    }
    Tcl_Preserve((ClientData)interp);
    int code = GvInvokeMenu(interp, menuPtr, entryPtr->index);
    if (code != TCL_OK && code != TCL_BREAK && code != TCL_CONTINUE) {
        Tcl_AddErrorInfo(interp, "\n    (menu invoke)");
        Tcl_BackgroundError(interp);
    }
    Tcl_Release((ClientData)interp);
}

/*
 * GvWinHandleMenuEvent --
 *	Offers a window message to the menu layer. Result: 1 when handled (the window
 *	procedure's answer in *resultPtr), else 0.
 */
extern "C" int GvWinHandleMenuEvent(HWND *hwndPtr, UINT *messagePtr, WPARAM *wParamPtr,
                                    LPARAM *lParamPtr, LRESULT *resultPtr)
{
    (void)hwndPtr;
    MenuThreadState *tsdPtr = GetState();
    if (tsdPtr->idToEntry.numBuckets == 0) {
        return 0; /* no menu was ever made in this thread */
    }
    WPARAM wParam = *wParamPtr;
    LPARAM lParam = *lParamPtr;
    *resultPtr = 0;
    switch (*messagePtr) {
    case WM_COMMAND:
    case WM_SYSCOMMAND: {
        if (*messagePtr == WM_COMMAND && lParam != 0) {
            return 0; /* from a control */
        }
        UINT id = (UINT)LOWORD(wParam);
        if (wParam > 0xFFFF && *messagePtr == WM_SYSCOMMAND) {
            return 0;
        }
        Tcl_HashEntry *e = Tcl_FindHashEntry(&tsdPtr->idToEntry, (char *)(size_t)id);
        if (e == NULL) {
            return 0;
        }
        InvokeEntry((GvMenuEntryRec *)Tcl_GetHashValue(e));
        return 1;
    }
    case WM_INITMENU: {
        GvMenuRec *menuPtr = MenuOfHandle((HMENU)wParam);
        if (menuPtr == NULL) {
            tsdPtr->loopMenu = NULL;
            return 0;
        }
        tsdPtr->savedServiceMode = Tcl_SetServiceMode(TCL_SERVICE_ALL);
        tsdPtr->loopMenu = menuPtr;
        RebuildNow(menuPtr);
        if (!tsdPtr->postingNow) {
            Tcl_Interp *interp = menuPtr->interp;
            Tcl_Preserve((ClientData)interp);
            int code = GvPreprocessMenu(menuPtr);
            if (code != TCL_OK && code != TCL_BREAK && code != TCL_CONTINUE) {
                Tcl_AddErrorInfo(interp, "\n    (menu preprocess)");
                Tcl_BackgroundError(interp);
            }
            Tcl_Release((ClientData)interp);
            if (tsdPtr->loopMenu != NULL) {
                RebuildNow(menuPtr);
            }
        }
        if (tsdPtr->loopMenu != NULL) {
            GvActivateMenuEntry(menuPtr, -1);
        }
        return 1;
    }
    case WM_MENUSELECT: {
        UINT flags = HIWORD(wParam);
        HMENU hMenu = (HMENU)lParam;
        if (flags == 0xFFFF && hMenu == NULL) {
            Tcl_SetServiceMode(tsdPtr->savedServiceMode);
            if (tsdPtr->loopMenu != NULL) {
                DeactivateMenuTree(tsdPtr->loopMenu, 0);
                tsdPtr->loopMenu = NULL;
            }
            return 1;
        }
        GvMenuRec *menuPtr = MenuOfHandle(hMenu);
        if (menuPtr == NULL) {
            return 0;
        }
        GvMenuEntryRec *entryPtr = NULL;
        UINT item = LOWORD(wParam);
        if (flags & MF_POPUP) {
            /* The item is a position; a menubar skips its tear-off entry. */
            int skip = (menuPtr->menuKind == GV_MENU_KIND_MENUBAR && menuPtr->entryCount > 0 &&
                        menuPtr->entryList[0]->type == GV_MENU_TEAROFF)
                           ? 1
                           : 0;
            if ((int)item + skip < menuPtr->entryCount) {
                entryPtr = menuPtr->entryList[item + skip];
            }
        } else {
            Tcl_HashEntry *e = Tcl_FindHashEntry(&tsdPtr->idToEntry, (char *)(size_t)item);
            if (e != NULL) {
                entryPtr = (GvMenuEntryRec *)Tcl_GetHashValue(e);
            }
        }
        if (entryPtr == NULL || entryPtr->menu != menuPtr ||
            entryPtr->state == GV_MENU_ENTRY_DISABLED) {
            GvActivateMenuEntry(menuPtr, -1);
        } else {
            GvActivateMenuEntry(menuPtr, entryPtr->index);
        }
        /* Bindings on <<MenuSelect>> run while the native loop is open. */
        QueueMenuSelect(menuPtr);
        Tcl_ServiceAll();
        return 1;
    }
    case WM_MENUCHAR: {
        GvMenuRec *menuPtr = MenuOfHandle((HMENU)lParam);
        if (menuPtr == NULL) {
            return 0;
        }
        char typed = (char)LOWORD(wParam);
        CharUpperBuffA(&typed, 1);
        for (int i = 0; i < menuPtr->entryCount; i++) {
            GvMenuEntryRec *e = menuPtr->entryList[i];
            if (e->labelObj == NULL || e->underline < 0 || e->underline >= e->labelBytes) {
                continue;
            }
            char c = Tcl_GetString(e->labelObj)[e->underline];
            CharUpperBuffA(&c, 1);
            if (c == typed) {
                *resultPtr = (LRESULT)(i | (MNC_EXECUTE << 16));
                return 1;
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Geometry and drawing of menu windows (tear-offs).                                         */

/*
 * GvpComputeStandardMenuGeometry --
 *	Lays the entries out top to bottom in columns (a -columnbreak starts a new one): each
 *	entry is as high as its font's line spacing plus 4 (separators 8, tear-off handles 8 in
 *	normal menus, 0 elsewhere) and as wide as its column.
 */
void GvpComputeStandardMenuGeometry(GvMenuRec *menuPtr)
{
    Gv_Window gvwin = menuPtr->window;
    if (gvwin == NULL) {
        return;
    }
    int bw = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
    int abw = GvMenuPixels(menuPtr, menuPtr->activeBorderWidthObj);
    Gv_Font menuFont = Gv_GetFontFromObj(gvwin, menuPtr->fontObj);
    int checkWidth = LOWORD(GetMenuCheckMarkDimensions());
    int x = bw, y = bw, maxY = bw;
    int columnStart = 0, labelMax = 0, accelMax = 0;
    int mWidth = (menuFont != NULL) ? Gv_TextWidth(menuFont, "M", 1) : 8;
    for (int i = 0; i <= menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = (i < menuPtr->entryCount) ? menuPtr->entryList[i] : NULL;
        if (e == NULL || (i > 0 && e->columnBreak)) {
            int width = checkWidth + labelMax + accelMax + 2 * abw + (accelMax > 0 ? mWidth : 0);
            for (int j = columnStart; j < i; j++) {
                GvMenuEntryRec *c = menuPtr->entryList[j];
                c->x = x;
                c->width = width;
                c->checkRoom = checkWidth;
                c->labelRoom = labelMax + (accelMax > 0 ? mWidth : 0);
                if (e == NULL) {
                    c->entryBits |= GV_MENUITEM_RIGHTMOST_COLUMN;
                } else {
                    c->entryBits &= ~GV_MENUITEM_RIGHTMOST_COLUMN;
                }
            }
            if (e == NULL) {
                menuPtr->contentWidth = x + width + mWidth + 2 * bw;
                break;
            }
            x += width + 2 * bw;
            y = bw;
            labelMax = accelMax = 0;
            columnStart = i;
        }
        Gv_Font font = (e->fontObj != NULL) ? Gv_GetFontFromObj(gvwin, e->fontObj) : menuFont;
        GvFontMetrics fm = {10, 3, 13};
        if (font != NULL) {
            Gv_GetFontMetrics(font, &fm);
        }
        if (e->type == GV_MENU_SEPARATOR) {
            e->height = 8;
        } else if (e->type == GV_MENU_TEAROFF) {
            e->height = (menuPtr->menuKind == GV_MENU_KIND_NORMAL) ? 8 : 0;
        } else {
            e->height = fm.linespace + 4;
            if (e->image != NULL) {
                int iw = 0, ih = 0;
                Gv_SizeOfImage(e->image, &iw, &ih);
                labelMax = (iw > labelMax) ? iw : labelMax;
                e->height = (ih + 4 > e->height) ? ih + 4 : e->height;
            } else if (font != NULL && e->labelObj != NULL) {
                int w = Gv_TextWidth(font, Tcl_GetString(e->labelObj), e->labelBytes);
                labelMax = (w > labelMax) ? w : labelMax;
            }
            if (font != NULL && e->acceleratorObj != NULL && e->type != GV_MENU_CASCADE) {
                int w = Gv_TextWidth(font, Tcl_GetString(e->acceleratorObj), e->acceleratorBytes);
                accelMax = (w > accelMax) ? w : accelMax;
            }
        }
        e->y = y;
        y += e->height;
        maxY = (y > maxY) ? y : maxY;
    }
    menuPtr->contentHeight = maxY + bw;
    if (menuPtr->contentWidth <= 0) {
        menuPtr->contentWidth = 1;
    }
    if (menuPtr->contentHeight <= 0) {
        menuPtr->contentHeight = 1;
    }
}

/*
 * GvpDrawMenu --
 *	Draws a mapped menu window (a tear-off): the background, the active entry's highlight,
 *	separators as lines, labels and accelerators, check marks of selected entries.
 */
void GvpDrawMenu(GvMenuRec *menuPtr)
{
    Gv_Window gvwin = menuPtr->window;
    if (gvwin == NULL || menuPtr->menuKind == GV_MENU_KIND_MENUBAR) {
        return;
    }
    Display *display = menuPtr->display;
    Gv_3DBorder bg = Gv_Get3DBorderFromObj(gvwin, menuPtr->backgroundObj);
    Gv_3DBorder activeBg = Gv_Get3DBorderFromObj(gvwin, menuPtr->activeBackgroundObj);
    Gv_Font font = Gv_GetFontFromObj(gvwin, menuPtr->fontObj);
    XColor *fg = Gv_GetColorFromObj(gvwin, menuPtr->foregroundObj);
    XColor *activeFg = Gv_GetColorFromObj(gvwin, menuPtr->activeForegroundObj);
    XColor *disabledFg = (menuPtr->disabledForegroundObj != NULL)
                             ? Gv_GetColorFromObj(gvwin, menuPtr->disabledForegroundObj)
                             : NULL;
    if (bg == NULL || font == NULL || fg == NULL) {
        return;
    }
    int w = Gv_Width(gvwin), h = Gv_Height(gvwin);
    Pixmap pixmap = Gv_GetPixmap(display, Gv_WindowId(gvwin), w, h, Gv_Depth(gvwin));
    Gv_Fill3DRectangle(gvwin, pixmap, bg, 0, 0, w, h, 0, GV_RELIEF_FLAT);
    GvFontMetrics fm;
    Gv_GetFontMetrics(font, &fm);
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        e->entryBits &= ~GV_MENUITEM_DIRTY;
        int ew = (e->entryBits & GV_MENUITEM_RIGHTMOST_COLUMN) ? w - e->x : e->width;
        if (e->type == GV_MENU_SEPARATOR || e->type == GV_MENU_TEAROFF) {
            if (e->height > 0) {
                Gv_Fill3DRectangle(gvwin, pixmap, bg, e->x + 2, e->y + e->height / 2 - 1, ew - 4, 2,
                                   1, GV_RELIEF_SUNKEN);
            }
            continue;
        }
        XColor *color = fg;
        if (e->state == GV_MENU_ENTRY_ACTIVE && activeBg != NULL) {
            Gv_Fill3DRectangle(gvwin, pixmap, activeBg, e->x, e->y, ew, e->height, 0,
                               GV_RELIEF_FLAT);
            color = (activeFg != NULL) ? activeFg : fg;
        } else if (e->state == GV_MENU_ENTRY_DISABLED && disabledFg != NULL) {
            color = disabledFg;
        }
        XGCValues gcValues;
        gcValues.foreground = color->pixel;
        gcValues.font = Gv_FontId(font);
        GC gc = Gv_GetGC(gvwin, GCForeground | GCFont, &gcValues);
        int baseline = e->y + (e->height + fm.ascent - fm.descent) / 2;
        Gv_Image image = e->image;
        if (e->selectImage != NULL && (e->entryBits & GV_MENUITEM_ON)) {
            image = e->selectImage;
        }
        if (image != NULL) {
            int iw = 0, ih = 0;
            Gv_SizeOfImage(image, &iw, &ih);
            Gv_RedrawImage(image, 0, 0, iw, ih, pixmap, e->x + e->checkRoom,
                           e->y + (e->height - ih) / 2);
        } else if (e->labelObj != NULL) {
            Gv_DrawChars(display, pixmap, gc, font, Tcl_GetString(e->labelObj), e->labelBytes,
                         e->x + e->checkRoom, baseline);
            if (e->underline >= 0) {
                Gv_UnderlineChars(display, pixmap, gc, font, Tcl_GetString(e->labelObj),
                                  e->x + e->checkRoom, baseline, e->underline, e->underline + 1);
            }
        }
        if (e->acceleratorObj != NULL && e->acceleratorBytes > 0) {
            Gv_DrawChars(display, pixmap, gc, font, Tcl_GetString(e->acceleratorObj),
                         e->acceleratorBytes, e->x + e->checkRoom + e->labelRoom, baseline);
        }
        if ((e->type == GV_MENU_CHECKBUTTON || e->type == GV_MENU_RADIOBUTTON) &&
            (e->entryBits & GV_MENUITEM_ON) && e->indicatorOn) {
            int size = fm.ascent / 2 + 2;
            XFillRectangle(display, pixmap, gc, e->x + (e->checkRoom - size) / 2,
                           e->y + (e->height - size) / 2, (unsigned)size, (unsigned)size);
        }
        Gv_FreeGC(display, gc);
    }
    int bw = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
    if (bw > 0) {
        int relief = GV_RELIEF_RAISED;
        if (menuPtr->reliefObj != NULL) {
            Gv_GetReliefFromObj(NULL, menuPtr->reliefObj, &relief);
        }
        Gv_Draw3DRectangle(gvwin, pixmap, bg, 0, 0, w, h, bw, relief);
    }
    XCopyArea(display, pixmap, Gv_WindowId(gvwin), Gv_GCForColor(fg, pixmap), 0, 0, (unsigned)w,
              (unsigned)h, 0, 0);
    Gv_FreePixmap(display, pixmap);
}

/*
 * MenuKeyForward --
 *	A C binding on "all" for Alt, F10 and Alt with another key: hands the key to the
 *	default window procedure of the event's native window, which gives a toplevel's native
 *	menubar the keyboard as a Windows user expects (Alt alone or F10 opens the first menu,
 *	Alt plus a letter the menu with that mnemonic). Always returns TCL_OK.
 */
GV_LOCAL int MenuKeyForward(ClientData, Tcl_Interp *, XEvent *eventPtr, Gv_Window, KeySym keySym)
{
    HWND hwnd = (HWND)Gv_GetHWND(eventPtr->xkey.window);
    if (hwnd == NULL || (eventPtr->type != KeyPress && eventPtr->type != KeyRelease)) {
        return TCL_OK;
    }
    int press = (eventPtr->type == KeyPress);
    UINT message = press ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    WPARAM vk;
    LPARAM flags;
    UINT scanKey;
    if (keySym == XK_F10) {
        vk = VK_F10;
        scanKey = VK_F10;
        flags = press ? 0 : (LPARAM)0xC0000000;
    } else if (keySym == XK_Alt_L || keySym == XK_Alt_R) {
        int right = (keySym == XK_Alt_R);
        vk = VK_MENU;
        scanKey = right ? VK_RMENU : VK_LMENU;
        flags = (LPARAM)(press ? 0x20000000u : 0xE0000000u) | (right ? 0x01000000 : 0);
    } else {
        /* Another key with Alt: the event's keycode is its virtual key. */
        vk = (WPARAM)eventPtr->xkey.keycode;
        scanKey = (UINT)vk;
        flags = (LPARAM)(press ? 0x20000000u : 0xE0000000u);
    }
    UINT scan = MapVirtualKeyA(scanKey, 0);
    if (scan == 0 && vk != VK_MENU && vk != VK_F10) {
        return TCL_OK;
    }
    LPARAM lParam = (LPARAM)(scan << 16) | flags;
    /* Without a native menubar nothing goes on: Alt or F10 must not trap the keyboard in the
     * window menu of a toplevel that has no menus. */
    HWND top = GetAncestor(hwnd, GA_ROOT);
    int hasMenubar = (top != NULL && GetMenu(top) != NULL);
    if (!hasMenubar) {
        return TCL_OK;
    }
    MenuThreadState *tsdPtr = GetState();
    if (vk == VK_MENU && !press && tsdPtr->altAlone) {
        /* Alt pressed and released alone: the menubar takes the keyboard, as the default
         * procedure does, without depending on its record of the earlier key-down. */
        tsdPtr->altAlone = 0;
        SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return TCL_OK;
    }
    if (press) {
        tsdPtr->altAlone = (vk == VK_MENU);
    }
    CallWindowProcA((WNDPROC)DefWindowProcA, hwnd, message, vk, lParam);
    if (press && vk != VK_MENU && vk != VK_F10) {
        /* The characters of the key; a synthetic event without them uses its Latin-1 keysym. */
        char chars[4];
        int count = eventPtr->xkey.typedCount;
        if (count > 0) {
            memcpy(chars, eventPtr->xkey.typedChars, (size_t)(count > 4 ? 4 : count));
            count = count > 4 ? 4 : count;
        } else if (keySym >= 0x20 && keySym <= 0xff) {
            chars[0] = (char)keySym;
            count = 1;
        }
        for (int i = 0; i < count; i++) {
            if (!IsWindow(hwnd)) {
                break; /* a script run from the menu loop destroyed the window */
            }
            /* What the default procedure makes of WM_SYSCHAR, sent to the toplevel itself:
             * a child's own procedure would not pass the command on. */
            SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)(unsigned char)chars[i]);
        }
    }
    return TCL_OK;
}

/*
 * GvpInitializeMenuBindings --
 *	Installs the key forwarding bindings of native menubars (MenuKeyForward) on the tag
 *	"all" of the binding table.
 */
void GvpInitializeMenuBindings(Tcl_Interp *interp, Gv_BindingTable bindingTable)
{
    static const char *const sequences[] = {
        "<Alt_L>",        "<KeyRelease-Alt_L>", "<Alt_R>",        "<KeyRelease-Alt_R>",
        "<Alt-KeyPress>", "<Alt-KeyRelease>",   "<KeyPress-F10>", "<KeyRelease-F10>"};
    ClientData all = (ClientData)Gv_GetUid("all");
    for (const char *seq : sequences) {
        GvCreateBindingProcedure(interp, bindingTable, all, seq, MenuKeyForward, NULL, NULL);
    }
}
