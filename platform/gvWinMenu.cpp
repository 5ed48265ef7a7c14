/*
 * gvWinMenu.cpp --
 *
 *	The Windows side of menus. Every menu owns a native menu handle, rebuilt as a whole at
 *	idle time after its entries change; popup menus are shown with TrackPopupMenu and run
 *	Windows' own modal menu loop (owned by a hidden window of this module); a toplevel's
 *	menubar is a native menubar on its wrapper window. The messages the native menus send
 *	back (commands, initialisation, selection changes, mnemonic characters) become calls on
 *	the portable menu code. Items of popup menus are owner-drawn (GvpDrawMenuEntry), and
 *	the same geometry and drawing serve torn-off menus, which are toolkit windows.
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
 * handles to menus, liveEntries holds every entry that has an id, systemWrappers the
 * wrapper each system-menu menu borrowed from; none owns what it points to.
 */
typedef struct MenuThreadState {
    Tcl_HashTable idToEntry;
    Tcl_HashTable handleToMenu;
    Tcl_HashTable liveEntries;    /* entries that have a command id: owner-drawn item data is
                                   * looked up here before it is trusted */
    Tcl_HashTable systemWrappers; /* menu standing for a system menu -> the wrapper (HWND)
                                   * whose system menu it borrowed */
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
GV_LOCAL void ResetSystemMenu(GvMenuRec *menuPtr);
GV_LOCAL GvMenuRec *MenuOfHandle(HMENU hMenu);
extern "C" int GvWinHandleMenuEvent(HWND *hwndPtr, UINT *messagePtr, WPARAM *wParamPtr,
                                    LPARAM *lParamPtr, LRESULT *resultPtr);

GV_LOCAL MenuThreadState *GetState(void)
{
    return (MenuThreadState *)Tcl_GetThreadData(&menuStateKey, (int)sizeof(MenuThreadState));
}

GV_LOCAL void FreeSystemBitmaps(void);

/* Destroys the hidden owner window and its class at exit. */
GV_LOCAL void MenuExitHandler(ClientData clientData)
{
    (void)clientData;
    if (menuOwner != NULL) {
        DestroyWindow(menuOwner);
        menuOwner = NULL;
    }
    UnregisterClassA("MenuWindowClass", (HINSTANCE)Gv_GetHINSTANCE());
    FreeSystemBitmaps();
}

/*
 * Process-wide metrics read from the system once: the border width of menus and the
 * system's menu font as a font description. Written by ReadMenuMetrics only.
 */
static int systemBorderWidth = 1;
static char systemMenuFont[128] = "";
static int checkWidth = 13; /* room Windows gives a check mark in a menu item */
static int checkHeight = 13;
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
    if (GvWinGetPlatformId() == VER_PLATFORM_WIN32_WINDOWS) {
        checkHeight = GetSystemMetrics(SM_CYMENUCHECK);
        checkWidth =
            ((GetSystemMetrics(SM_CXDLGFRAME) + cx + GetSystemMetrics(SM_CXMENUCHECK) + 7) & ~7) -
            GetSystemMetrics(SM_CXDLGFRAME);
    } else {
        DWORD dims = (DWORD)GetMenuCheckMarkDimensions();
        checkWidth = LOWORD(dims);
        checkHeight = HIWORD(dims);
    }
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
    Tcl_InitHashTable(&tsdPtr->liveEntries, TCL_ONE_WORD_KEYS);
    Tcl_InitHashTable(&tsdPtr->systemWrappers, TCL_ONE_WORD_KEYS);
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
        if (menuPtr->stateBits & GV_MENU_IS_SYSMENU) {
            /* Borrowed: the window gets its own system menu back. */
            ResetSystemMenu(menuPtr);
        } else {
            if (menuPtr->ownerToplevel != NULL) {
                GvWinSetMenu(menuPtr->ownerToplevel, NULL);
            }
            DestroyMenu(hMenu);
        }
    }
    menuPtr->nativeHandle = NULL;
    if (tsdPtr->loopMenu == menuPtr) {
        tsdPtr->loopMenu = NULL;
    }
}

/*
 * Command ids stay below Windows' system commands (SC_SIZE 0xF000 and up): the messages of
 * the window menu (and SC_KEYMENU, sent for every Alt press) carry those in the same
 * WM_SYSCOMMAND as the entries of a ".system" menu, and must never invoke an entry.
 */
#define MENU_ID_LIMIT 0xF000

/* Gives a new entry a free command id (1 .. MENU_ID_LIMIT - 1, handed out in turn).
 * Result: 0, or 1 when none is free. */
int GvpMenuNewEntry(GvMenuEntryRec *entryPtr)
{
    MenuThreadState *tsdPtr = GetState();
    int id = tsdPtr->lastIdGiven, found = 0;
    for (int tries = 1; tries < MENU_ID_LIMIT && !found; tries++) {
        id = (id + 1 < MENU_ID_LIMIT) ? id + 1 : 1;
        found = (Tcl_FindHashEntry(&tsdPtr->idToEntry, (char *)(size_t)id) == NULL);
    }
    if (!found) {
        return 1;
    }
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&tsdPtr->idToEntry, (char *)(size_t)id, &isNew);
    Tcl_SetHashValue(e, (ClientData)entryPtr);
    Tcl_CreateHashEntry(&tsdPtr->liveEntries, (char *)entryPtr, &isNew);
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
    Tcl_HashEntry *live = Tcl_FindHashEntry(&GetState()->liveEntries, (char *)entryPtr);
    if (live != NULL) {
        Tcl_DeleteHashEntry(live);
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

/* The number of Windows' own items at the top of a system menu, which stay. */
#define SYSTEM_ITEMS 7

/*
 * SystemMenuWrapper --
 *	The wrapper whose system menu a system-menu menu borrows (NULL if none), forgotten when
 *	forget is set.
 */
GV_LOCAL HWND SystemMenuWrapper(GvMenuRec *menuPtr, int forget)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&GetState()->systemWrappers, (char *)menuPtr);
    if (e == NULL) {
        return NULL;
    }
    HWND wrapper = (HWND)Tcl_GetHashValue(e);
    if (forget) {
        Tcl_DeleteHashEntry(e);
    }
    return wrapper;
}

/*
 * ResetSystemMenu --
 *	A menu gives back the system menu it stands for: the window's own system menu is
 *	restored, and the menu has no native handle and no system-menu mark any more.
 */
GV_LOCAL void ResetSystemMenu(GvMenuRec *menuPtr)
{
    HWND wrapper = SystemMenuWrapper(menuPtr, 1);
    if (wrapper != NULL && IsWindow(wrapper)) {
        GetSystemMenu(wrapper, TRUE);
    }
    menuPtr->stateBits &= ~GV_MENU_IS_SYSMENU;
    menuPtr->nativeHandle = NULL;
}

/* Enters a native handle for a menu. */
GV_LOCAL void EnterHandle(GvMenuRec *menuPtr, HMENU hMenu)
{
    int isNew;
    Tcl_HashEntry *e = Tcl_CreateHashEntry(&GetState()->handleToMenu, (char *)hMenu, &isNew);
    Tcl_SetHashValue(e, (ClientData)menuPtr);
    menuPtr->nativeHandle = (void *)hMenu;
}

/* Drops a menu's native handle from the table (the handle itself is left alone). */
GV_LOCAL void ForgetHandle(GvMenuRec *menuPtr)
{
    if (menuPtr->nativeHandle != NULL) {
        Tcl_HashEntry *e =
            Tcl_FindHashEntry(&GetState()->handleToMenu, (char *)menuPtr->nativeHandle);
        if (e != NULL) {
            Tcl_DeleteHashEntry(e);
        }
    }
}

/* Kinds of cascade in a menubar, for SystemCascade. */
enum { CASCADE_PLAIN, CASCADE_SYSTEM, CASCADE_SYSTEM_LATER };

/*
 * SystemCascade --
 *	Whether a cascade of a menubar names the toplevel's system menu: its submenu is a clone
 *	of the menu named like the menubar's master followed by ".system". Such a submenu takes
 *	the wrapper's system menu as its native handle (its popup handle is destroyed) and is
 *	rebuilt. Result: CASCADE_SYSTEM, CASCADE_SYSTEM_LATER while the toplevel has no
 *	wrapper yet (GvWinMenubarWrapperMade brings it in later), or CASCADE_PLAIN.
 */
GV_LOCAL int SystemCascade(GvMenuRec *barPtr, GvMenuEntryRec *e)
{
    if (barPtr->menuKind != GV_MENU_KIND_MENUBAR || barPtr->ownerToplevel == NULL ||
        e->type != GV_MENU_CASCADE || e->submenuLink == NULL || e->submenuLink->menu == NULL) {
        return CASCADE_PLAIN;
    }
    GvMenuRec *sub = e->submenuLink->menu;
    if (sub->stateBits & GV_MENU_IS_SYSMENU) {
        return CASCADE_SYSTEM;
    }
    GvMenuRec *master = barPtr->chainHead;
    if (master == NULL || master->window == NULL) {
        return CASCADE_PLAIN;
    }
    Tcl_DString name;
    Tcl_DStringInit(&name);
    Tcl_DStringAppend(&name, Gv_PathName(master->window), -1);
    Tcl_DStringAppend(&name, ".system", -1);
    GvMenuReferences *refPtr = GvFindMenuReferences(barPtr->interp, Tcl_DStringValue(&name));
    Tcl_DStringFree(&name);
    if (refPtr == NULL || refPtr->menu == NULL || sub->chainHead != refPtr->menu) {
        return CASCADE_PLAIN;
    }
    HWND wrapper = GvWinGetWrapperWindow(barPtr->ownerToplevel);
    HMENU sys = (wrapper != NULL) ? GetSystemMenu(wrapper, FALSE) : NULL;
    if (sys == NULL) {
        return CASCADE_SYSTEM_LATER;
    }
    if (sub->stateBits & GV_MENU_NATIVE_QUEUED) {
        Tcl_CancelIdleCall(RebuildIdle, (ClientData)sub);
        sub->stateBits &= ~GV_MENU_NATIVE_QUEUED;
    }
    if (sub->nativeHandle != NULL) {
        ForgetHandle(sub);
        DestroyMenu((HMENU)sub->nativeHandle);
    }
    EnterHandle(sub, sys);
    sub->stateBits |= GV_MENU_IS_SYSMENU;
    int isNew;
    Tcl_HashEntry *w = Tcl_CreateHashEntry(&GetState()->systemWrappers, (char *)sub, &isNew);
    Tcl_SetHashValue(w, (ClientData)wrapper);
    ScheduleRebuild(sub);
    return CASCADE_SYSTEM;
}

/*
 * GvWinMenubarWrapperMade --
 *	A toplevel's wrapper was (re)made with this menubar: a system menu borrowed from an
 *	earlier wrapper is gone with it, so such submenus get a popup handle again, and the
 *	menubar is rebuilt, which hands the new wrapper's system menu to them.
 */
void GvWinMenubarWrapperMade(HMENU hMenu)
{
    GvMenuRec *barPtr =
        (hMenu != NULL && GetState()->handleToMenu.numBuckets != 0) ? MenuOfHandle(hMenu) : NULL;
    if (barPtr == NULL) {
        return;
    }
    for (int i = 0; i < barPtr->entryCount; i++) {
        GvMenuEntryRec *e = barPtr->entryList[i];
        GvMenuRec *sub =
            (e->type == GV_MENU_CASCADE && e->submenuLink != NULL) ? e->submenuLink->menu : NULL;
        if (sub != NULL && (sub->stateBits & GV_MENU_IS_SYSMENU)) {
            ForgetHandle(sub);
            SystemMenuWrapper(sub, 1);
            sub->stateBits &= ~GV_MENU_IS_SYSMENU;
            HMENU popup = CreatePopupMenu();
            sub->nativeHandle = NULL;
            if (popup != NULL) {
                EnterHandle(sub, popup);
            }
        }
    }
    ScheduleRebuild(barPtr);
}

/* Whether an entry gets a native item of its menu (see RebuildNativeMenu). */
GV_LOCAL int HasNativeItem(GvMenuRec *menuPtr, GvMenuEntryRec *e)
{
    if (menuPtr->menuKind != GV_MENU_KIND_MENUBAR) {
        return 1;
    }
    if (e->type == GV_MENU_TEAROFF) {
        return 0;
    }
    return !(e->type == GV_MENU_CASCADE && e->submenuLink != NULL && e->submenuLink->menu != NULL &&
             (e->submenuLink->menu->stateBits & GV_MENU_IS_SYSMENU));
}

/* The entry of the native item at a position, or NULL. */
GV_LOCAL GvMenuEntryRec *EntryAtPosition(GvMenuRec *menuPtr, int position)
{
    if (menuPtr->stateBits & GV_MENU_IS_SYSMENU) {
        position -= SYSTEM_ITEMS;
    }
    for (int i = 0; i < menuPtr->entryCount && position >= 0; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (!HasNativeItem(menuPtr, e)) {
            continue;
        }
        if (position == 0) {
            return e;
        }
        position--;
    }
    return NULL;
}

/*
 * MenuTree: the menus reachable from one menu through cascades, each once, in depth-first
 * order (the menu first). Filled by CollectMenuTree; the caller frees menus with Tcl_Free.
 */
typedef struct MenuTree {
    GvMenuRec **menus;
    int count, space;
} MenuTree;

/* Adds menuPtr and, depth first, the menus its cascades name that the tree does not hold. */
GV_LOCAL void CollectMenuTree(MenuTree *tree, GvMenuRec *menuPtr)
{
    for (int j = 0; j < tree->count; j++) {
        if (tree->menus[j] == menuPtr) {
            return;
        }
    }
    if (tree->count == tree->space) {
        tree->space = (tree->space == 0) ? 16 : 2 * tree->space;
        tree->menus = (GvMenuRec **)Tcl_Realloc((char *)tree->menus,
                                                (unsigned)tree->space * sizeof(GvMenuRec *));
    }
    tree->menus[tree->count++] = menuPtr;
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL && e->submenuLink->menu != NULL) {
            CollectMenuTree(tree, e->submenuLink->menu);
        }
    }
}

/*
 * CascadeClosesCycle --
 *	1 when giving menuPtr a native submenu sub would make the native menus a cycle: sub is
 *	menuPtr, or menuPtr is reached from sub through cascades, and sub is not named inside
 *	menuPtr. Windows' menu code walks submenus without end in a cycle, so such a cascade is
 *	shown without its submenu.
 */
GV_LOCAL int CascadeClosesCycle(GvMenuRec *menuPtr, GvMenuRec *sub)
{
    /* Cascades down the window hierarchy (to a menu named inside this one) cannot form a
     * cycle on their own; every cycle has another kind of cascade, and that one is cut. */
    if (sub != menuPtr && sub->window != NULL && menuPtr->window != NULL) {
        const char *outer = Gv_PathName(menuPtr->window);
        const char *inner = Gv_PathName(sub->window);
        size_t len = strlen(outer);
        if (strncmp(inner, outer, len) == 0 && inner[len] == '.') {
            return 0;
        }
    }
    MenuTree tree = {NULL, 0, 0};
    CollectMenuTree(&tree, sub);
    int found = 0;
    for (int j = 0; j < tree.count && !found; j++) {
        found = (tree.menus[j] == menuPtr);
    }
    Tcl_Free((char *)tree.menus);
    return found;
}

/*
 * RebuildNativeMenu --
 *	Removes the native items (a system menu keeps Windows' own) and appends one per entry:
 *	plain text in menubars and system menus, an owner-drawn item with the entry as its data
 *	everywhere else; state, check mark, column break, and a cascade's submenu handle (none
 *	when it would close a cycle of menus). A
 *	menubar skips its tear-off entry and the cascade to the toplevel's system menu, whose
 *	entries go below the standard items of the window's system menu instead.
 */
GV_LOCAL void RebuildNativeMenu(GvMenuRec *menuPtr)
{
    menuPtr->stateBits &= ~GV_MENU_NATIVE_QUEUED;
    HMENU hMenu = (HMENU)menuPtr->nativeHandle;
    if (hMenu == NULL) {
        return;
    }
    int isSystem = (menuPtr->stateBits & GV_MENU_IS_SYSMENU) != 0;
    int plain = isSystem || menuPtr->menuKind == GV_MENU_KIND_MENUBAR;
    int keep = isSystem ? SYSTEM_ITEMS : 0;
    while (GetMenuItemCount(hMenu) > keep) {
        if (!RemoveMenu(hMenu, (UINT)keep, MF_BYPOSITION)) {
            break;
        }
    }
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (e->type == GV_MENU_TEAROFF && menuPtr->menuKind == GV_MENU_KIND_MENUBAR) {
            continue;
        }
        int cascadeKind = SystemCascade(menuPtr, e);
        if (cascadeKind != CASCADE_PLAIN) {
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
            if (plain) {
                NativeItemText(e, &text);
                Tcl_UtfToExternalDString(NULL, Tcl_DStringValue(&text), Tcl_DStringLength(&text),
                                         &native);
                flags |= MF_STRING;
            } else {
                flags |= MF_OWNERDRAW;
            }
            if (e->state == GV_MENU_ENTRY_DISABLED) {
                flags |= MF_DISABLED | MF_GRAYED;
            }
            if ((e->type == GV_MENU_CHECKBUTTON || e->type == GV_MENU_RADIOBUTTON) &&
                (e->entryBits & GV_MENUITEM_ON)) {
                flags |= MF_CHECKED;
            }
            if (e->type == GV_MENU_CASCADE && e->submenuLink != NULL &&
                e->submenuLink->menu != NULL && e->submenuLink->menu->nativeHandle != NULL &&
                !CascadeClosesCycle(menuPtr, e->submenuLink->menu)) {
                flags |= MF_POPUP;
                id = (UINT_PTR)e->submenuLink->menu->nativeHandle;
                RebuildNow(e->submenuLink->menu);
            }
        }
        if (e->columnBreak) {
            flags |= MF_MENUBREAK;
        }
        if (flags & MF_SEPARATOR) {
            /* Owner-drawn too outside menubars, so that its look follows the entry. */
            InsertMenuA(hMenu, (UINT)-1, plain ? flags : (flags | MF_OWNERDRAW), id,
                        plain ? NULL : (LPCSTR)e);
        } else if (plain) {
            InsertMenuA(hMenu, (UINT)-1, flags, id, Tcl_DStringValue(&native));
        } else {
            InsertMenuA(hMenu, (UINT)-1, flags, id, (LPCSTR)e);
        }
        Tcl_DStringFree(&text);
        Tcl_DStringFree(&native);
    }
    if (menuPtr->menuKind == GV_MENU_KIND_MENUBAR && menuPtr->ownerToplevel != NULL) {
        HWND wrapper = GvWinGetWrapperWindow(menuPtr->ownerToplevel);
        if (wrapper != NULL && GetMenu(wrapper) == hMenu) {
            /* The bar may now take more or fewer lines: the window manager fits the wrapper
             * around the toplevel's size again (and redraws the bar). */
            GvWinSetMenu(menuPtr->ownerToplevel, hMenu);
        } else if (wrapper != NULL) {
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
    /* Its Configure bindings may destroy the menu's window. */
    if (!GvMakeWindowExistChecked(NULL, menuPtr->window, NULL) || menuPtr->window == NULL) {
        return;
    }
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

/*
 * Deactivates a menu and every submenu reachable from it (each once, also in a cycle of
 * cascades), queueing <<MenuSelect>> on each.
 */
GV_LOCAL void DeactivateMenuTree(GvMenuRec *menuPtr)
{
    if (menuPtr == NULL) {
        return;
    }
    MenuTree tree = {NULL, 0, 0};
    CollectMenuTree(&tree, menuPtr);
    for (int j = 0; j < tree.count; j++) {
        Tcl_Preserve((ClientData)tree.menus[j]);
    }
    for (int j = 0; j < tree.count; j++) {
        if (tree.menus[j]->window != NULL) {
            GvActivateMenuEntry(tree.menus[j], -1);
            QueueMenuSelect(tree.menus[j]);
        }
    }
    for (int j = 0; j < tree.count; j++) {
        Tcl_Release((ClientData)tree.menus[j]);
    }
    Tcl_Free((char *)tree.menus);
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

/* The entry that an owner-drawn item's data names, or NULL when no such entry lives. */
GV_LOCAL GvMenuEntryRec *LiveEntry(ULONG_PTR itemData)
{
    if (itemData == 0 ||
        Tcl_FindHashEntry(&GetState()->liveEntries, (char *)(void *)itemData) == NULL) {
        return NULL;
    }
    return (GvMenuEntryRec *)(void *)itemData;
}

/*
 * MeasureItem --
 *	The size of an owner-drawn item: the entry's height, and its width with the active
 *	border on both sides (with -hidemargin, less the room Windows adds for check marks).
 *	Pending geometry of the menu is computed first.
 */
GV_LOCAL void MeasureItem(GvMenuEntryRec *entryPtr, MEASUREITEMSTRUCT *mis)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    GvRecomputeMenu(menuPtr);
    int abw = GvMenuPixels(menuPtr, menuPtr->activeBorderWidthObj);
    int width = entryPtr->hideMargin ? entryPtr->width - checkWidth + 2 : entryPtr->width + 2 * abw;
    mis->itemWidth = (UINT)((width > 0) ? width : 1);
    mis->itemHeight = (UINT)((entryPtr->height > 0) ? entryPtr->height : 1);
}

/*
 * DrawItem --
 *	Draws an owner-drawn item into the device context Windows supplies, through a
 *	temporary drawable of the device-context kind. A selected item becomes the menu's
 *	active entry (unless disabled); an unselected one that is active stops being so.
 */
GV_LOCAL void DrawItem(GvMenuEntryRec *entryPtr, DRAWITEMSTRUCT *dis)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    if (menuPtr->window == NULL) {
        return;
    }
    if (entryPtr->state != GV_MENU_ENTRY_DISABLED) {
        if (dis->itemState & ODS_SELECTED) {
            if (menuPtr->activeIndex != entryPtr->index) {
                GvActivateMenuEntry(menuPtr, entryPtr->index);
            }
        } else if (menuPtr->activeIndex == entryPtr->index) {
            GvActivateMenuEntry(menuPtr, -1);
        }
    }
    Gv_Font font = Gv_GetFontFromObj(menuPtr->window, menuPtr->fontObj);
    if (font == NULL) {
        return;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(font, &fm);
    GvWinDrawable drawable;
    memset(&drawable, 0, sizeof(drawable));
    drawable.winDC.type = GV_DRAWABLE_DC;
    drawable.winDC.hdc = dis->hDC;
    int saved = SaveDC(dis->hDC);
    GvpDrawMenuEntry(entryPtr, (Drawable)&drawable, font, &fm, dis->rcItem.left, dis->rcItem.top,
                     dis->rcItem.right - dis->rcItem.left, dis->rcItem.bottom - dis->rcItem.top, 0,
                     0);
    RestoreDC(dis->hDC, saved);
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
        if (*messagePtr == WM_SYSCOMMAND && (wParam > 0xFFFF || id >= MENU_ID_LIMIT)) {
            return 0; /* the window menu's own commands */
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
                DeactivateMenuTree(tsdPtr->loopMenu);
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
            /* The item is a position (entries without a native item do not count). */
            entryPtr = EntryAtPosition(menuPtr, (int)item);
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
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT *mis = (MEASUREITEMSTRUCT *)lParam;
        GvMenuEntryRec *entryPtr =
            (mis != NULL && mis->CtlType == ODT_MENU) ? LiveEntry(mis->itemData) : NULL;
        if (entryPtr == NULL) {
            return 0;
        }
        MeasureItem(entryPtr, mis);
        *resultPtr = 1;
        return 1;
    }
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT *dis = (DRAWITEMSTRUCT *)lParam;
        GvMenuEntryRec *entryPtr =
            (dis != NULL && dis->CtlType == ODT_MENU) ? LiveEntry(dis->itemData) : NULL;
        if (entryPtr == NULL) {
            return 0;
        }
        DrawItem(entryPtr, dis);
        *resultPtr = 1;
        return 1;
    }
    case WM_MENUCHAR: {
        GvMenuRec *menuPtr = MenuOfHandle((HMENU)lParam);
        if (menuPtr == NULL) {
            return 0;
        }
        char typed = (char)LOWORD(wParam);
        CharUpperBuffA(&typed, 1);
        /* The answer is a native position: entries without an item do not count, and a
         * system menu's own items come first. */
        int position = (menuPtr->stateBits & GV_MENU_IS_SYSMENU) ? SYSTEM_ITEMS : 0;
        for (int i = 0; i < menuPtr->entryCount; i++) {
            GvMenuEntryRec *e = menuPtr->entryList[i];
            if (!HasNativeItem(menuPtr, e)) {
                continue;
            }
            if (e->labelObj != NULL && e->underline >= 0 && e->underline < e->labelBytes) {
                char c = Tcl_GetString(e->labelObj)[e->underline];
                CharUpperBuffA(&c, 1);
                if (c == typed) {
                    *resultPtr = (LRESULT)(position | (MNC_EXECUTE << 16));
                    return 1;
                }
            }
            position++;
        }
        return 0;
    }
    default:
        return 0;
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Geometry and drawing of entries: owner-drawn native items and torn-off menu windows.      */

/* The font of an entry: its own -font, else the menu's. NULL when neither can be had. */
GV_LOCAL Gv_Font EntryFont(GvMenuEntryRec *entryPtr, Gv_Font menuFont)
{
    if (entryPtr->fontObj != NULL && entryPtr->menu->window != NULL) {
        Gv_Font font = Gv_GetFontFromObj(entryPtr->menu->window, entryPtr->fontObj);
        if (font != NULL) {
            return font;
        }
    }
    return menuFont;
}

/* The bitmap of an entry's -bitmap, or None. */
GV_LOCAL Pixmap EntryBitmap(GvMenuEntryRec *entryPtr)
{
    if (entryPtr->bitmapObj == NULL || Tcl_GetString(entryPtr->bitmapObj)[0] == '\0' ||
        entryPtr->menu->window == NULL) {
        return None;
    }
    return Gv_GetBitmapFromObj(entryPtr->menu->window, entryPtr->bitmapObj);
}

/*
 * CloseColumn --
 *	Gives the entries first..last of a column their x, width, indicator and label room and
 *	their rightmost-column flag. Result: the width the column's content takes.
 */
GV_LOCAL int CloseColumn(GvMenuRec *menuPtr, int first, int last, int x, int indicator, int label,
                         int accel, int abw, int rightmost)
{
    for (int j = first; j <= last; j++) {
        GvMenuEntryRec *c = menuPtr->entryList[j];
        c->checkRoom = indicator;
        c->labelRoom = label;
        c->width = indicator + label + accel + 2 * abw;
        c->x = x;
        if (rightmost) {
            c->entryBits |= GV_MENUITEM_RIGHTMOST_COLUMN;
        } else {
            c->entryBits &= ~GV_MENUITEM_RIGHTMOST_COLUMN;
        }
    }
    return indicator + label + accel;
}

/*
 * GvpComputeStandardMenuGeometry --
 *	Lays the entries out top to bottom in columns (-columnbreak starts a new one). Each
 *	entry is as high as the tallest of its label (image, bitmap or text line), accelerator
 *	and check mark, plus the active border; each column as wide as its widest indicator,
 *	label and accelerator. Sets every entry's x, y, width, height, checkRoom, labelRoom
 *	and rightmost-column flag, and the menu's content size.
 */
void GvpComputeStandardMenuGeometry(GvMenuRec *menuPtr)
{
    Gv_Window gvwin = menuPtr->window;
    if (gvwin == NULL) {
        return;
    }
    ReadMenuMetrics();
    int bw = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
    int abw = GvMenuPixels(menuPtr, menuPtr->activeBorderWidthObj);
    Gv_Font menuFont = Gv_GetFontFromObj(gvwin, menuPtr->fontObj);
    int m = (menuFont != NULL) ? Gv_TextWidth(menuFont, "M", 1) : 8;
    int x = bw, y = bw, maxY = 0;
    int first = 0, indicator = 0, label = 0, accel = 0, sawAccel = 0;
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (i > 0 && e->columnBreak) {
            if (sawAccel) {
                label += m;
            }
            x += CloseColumn(menuPtr, first, i - 1, x, indicator, label, accel, abw, 0) + 2 * bw;
            indicator = label = accel = sawAccel = 0;
            y = bw;
            first = i;
        }
        Gv_Font font = EntryFont(e, menuFont);
        GvFontMetrics fm = {10, 3, 13};
        if (font != NULL) {
            Gv_GetFontMetrics(font, &fm);
        }
        if (e->type == GV_MENU_SEPARATOR) {
            e->height = fm.linespace - 2 * fm.descent;
        } else if (e->type == GV_MENU_TEAROFF) {
            e->height = (menuPtr->menuKind == GV_MENU_KIND_NORMAL) ? fm.linespace : 0;
        } else {
            int lw = 0, lh = fm.linespace;
            Pixmap bitmap;
            if (e->image != NULL) {
                Gv_SizeOfImage(e->image, &lw, &lh);
            } else if ((bitmap = EntryBitmap(e)) != None) {
                Gv_SizeOfBitmap(menuPtr->display, bitmap, &lw, &lh);
            } else if (font != NULL && e->labelObj != NULL) {
                lw = Gv_TextWidth(font, Tcl_GetString(e->labelObj), e->labelBytes);
            }
            lh += 1;
            int aw = 0, ah = 0;
            if (e->type != GV_MENU_CASCADE && e->acceleratorObj != NULL &&
                e->acceleratorBytes > 0) {
                aw = (font != NULL)
                         ? Gv_TextWidth(font, Tcl_GetString(e->acceleratorObj), e->acceleratorBytes)
                         : 0;
                ah = fm.linespace;
                sawAccel = 1;
            }
            int iw = 0, ih = 0;
            if (!e->hideMargin) {
                iw = checkWidth - bw;
                ih = checkHeight;
            }
            int h = lh;
            h = (ah > h) ? ah : h;
            h = (ih > h) ? ih : h;
            e->height = h + 2 * abw + 1;
            indicator = (iw > indicator) ? iw : indicator;
            label = (lw > label) ? lw : label;
            accel = (aw > accel) ? aw : accel;
        }
        e->y = y;
        y += e->height;
        maxY = (y > maxY) ? y : maxY;
    }
    if (sawAccel) {
        label += m;
    }
    if (menuPtr->entryCount > 0) {
        CloseColumn(menuPtr, first, menuPtr->entryCount - 1, x, indicator, label, accel, abw, 1);
    }
    menuPtr->contentWidth = x + indicator + label + accel + m + 2 * abw + 2 * bw;
    menuPtr->contentHeight = maxY + bw;
    if (menuPtr->contentWidth <= 0) {
        menuPtr->contentWidth = 1;
    }
    if (menuPtr->contentHeight <= 0) {
        menuPtr->contentHeight = 1;
    }
}

#ifndef OBM_CHECK
#define OBM_CHECK 32760
#endif
#ifndef OBM_MNARROW
#define OBM_MNARROW 32739
#endif

/*
 * The system bitmaps menus draw, loaded on first use and kept for the process (freed by
 * the exit handler). Written by SystemBitmap only; NULL while not loaded.
 */
static HBITMAP checkBitmap = NULL;
static HBITMAP arrowBitmap = NULL;

/* One of the system bitmaps OBM_CHECK and OBM_MNARROW, or NULL when Windows lacks it. */
GV_LOCAL HBITMAP SystemBitmap(int bitmapId)
{
    HBITMAP *slot = (bitmapId == OBM_CHECK) ? &checkBitmap : &arrowBitmap;
    if (*slot == NULL) {
        *slot = LoadBitmapA(NULL, MAKEINTRESOURCEA(bitmapId));
    }
    return *slot;
}

/* Frees the system bitmaps at exit. */
GV_LOCAL void FreeSystemBitmaps(void)
{
    HBITMAP *slots[2] = {&checkBitmap, &arrowBitmap};
    for (HBITMAP *slot : slots) {
        if (*slot != NULL) {
            DeleteObject(*slot);
            *slot = NULL;
        }
    }
}

/* Alignment of a system bitmap in its rectangle (otherwise centred on that axis). */
enum { ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_TOP = 4, ALIGN_BOTTOM = 8 };

/*
 * DrawSystemBitmap --
 *	Draws one of Windows' own bitmaps (OBM_CHECK, OBM_MNARROW) into the rectangle x, y,
 *	width, height of a drawable, aligned as the flags say (and cut to the rectangle): its
 *	dark bits in the GC's foreground, its light ones leaving what is drawn there. Nothing
 *	when Windows lacks the bitmap.
 */
GV_LOCAL void DrawSystemBitmap(Display *display, Drawable d, GC gc, int bitmapId, int align, int x,
                               int y, int width, int height)
{
    HBITMAP bitmap = SystemBitmap(bitmapId);
    if (bitmap == NULL) {
        return;
    }
    BITMAP info;
    memset(&info, 0, sizeof(info));
    GetObjectA(bitmap, (int)sizeof(info), &info);
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(display, d, &state);
    if (dc == NULL) {
        return;
    }
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, bitmap);
    int bx = x + (width - info.bmWidth) / 2, by = y + (height - info.bmHeight) / 2;
    if (align & ALIGN_LEFT) {
        bx = x;
    } else if (align & ALIGN_RIGHT) {
        bx = x + width - info.bmWidth;
    }
    if (align & ALIGN_TOP) {
        by = y;
    } else if (align & ALIGN_BOTTOM) {
        by = y + height - info.bmHeight;
    }
    /* A bitmap larger than its rectangle is cut to it, so that it never covers the label. */
    int left = (bx > x) ? bx : x, top = (by > y) ? by : y;
    int right = (bx + info.bmWidth < x + width) ? bx + info.bmWidth : x + width;
    int bottom = (by + info.bmHeight < y + height) ? by + info.bmHeight : y + height;
    /* Only the dark bits are drawn (in the foreground, through a brush: where the source is
     * black the brush, elsewhere what is there), so that an embossed copy drawn first stays
     * visible beside the glyph and the entry's own background shows around it. */
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    if (right > left && bottom > top) {
        BitBlt(dc, left, top, right - left, bottom - top, src, left - bx, top - by, 0x00B8074A);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    SelectObject(src, old);
    DeleteDC(src);
    GvWinReleaseDrawableDC(d, dc, &state);
}

/* A GC of the button highlight colour over a background, for embossed disabled entries. */
GV_LOCAL GC HighlightGC(Gv_Window gvwin, Gv_Font font, unsigned long background)
{
    XGCValues v;
    memset(&v, 0, sizeof(v));
    v.foreground = (unsigned long)GetSysColor(COLOR_BTNHIGHLIGHT);
    v.background = background;
    v.font = Gv_FontId(font);
    return Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v);
}

/*
 * DrawAcceleratorAndArrow --
 *	The accelerator text at ax on the baseline and, for a cascade when asked, the system
 *	arrow at the right of the rectangle from ax to x + width - 1.
 */
GV_LOCAL void DrawAcceleratorAndArrow(GvMenuEntryRec *e, Drawable d, GC gc, Gv_Font font, int ax,
                                      int baseline, int x, int y, int width, int height,
                                      int drawArrow)
{
    Display *display = e->menu->display;
    if (e->acceleratorObj != NULL && e->acceleratorBytes > 0 && e->type != GV_MENU_CASCADE) {
        Gv_DrawChars(display, d, gc, font, Tcl_GetString(e->acceleratorObj), e->acceleratorBytes,
                     ax, baseline);
    }
    if (drawArrow && e->type == GV_MENU_CASCADE) {
        int inset = GetSystemMetrics(SM_CYBORDER);
        DrawSystemBitmap(display, d, gc, OBM_MNARROW, ALIGN_RIGHT, ax, y + inset,
                         x + width - 1 - ax, height - 2 * inset);
    }
}

/*
 * GvpDrawMenuEntry --
 *	Draws one entry into the rectangle x, y, width, height of a drawable (a menu window, or
 *	the device context Windows gives for an owner-drawn item): the background (the active
 *	background when active), then a separator line, the tear-off handle's dashes, or the
 *	label (image, bitmap or text with its underline), the accelerator, the cascade arrow
 *	(drawArrow) and the check mark of a selected check or radio entry. A disabled entry is
 *	drawn in -disabledforeground with an embossed highlight, or stippled over without one.
 */
void GvpDrawMenuEntry(GvMenuEntryRec *e, Drawable d, Gv_Font font, const GvFontMetrics *fmPtr,
                      int x, int y, int width, int height, int strictMotif, int drawArrow)
{
    GvMenuRec *menuPtr = e->menu;
    Gv_Window gvwin = menuPtr->window;
    if (gvwin == NULL || menuPtr->textGC == NULL || width <= 0 || height <= 0) {
        return;
    }
    Display *display = menuPtr->display;
    int yc = y, hc = height;
    if (menuPtr->menuKind == GV_MENU_KIND_MENUBAR) {
        yc = y + 3;
        hc = height - 6;
    }
    int disabledFg = (menuPtr->disabledForegroundObj != NULL &&
                      Tcl_GetString(menuPtr->disabledForegroundObj)[0] != '\0');
    int active = (e->state == GV_MENU_ENTRY_ACTIVE && !strictMotif);
    int disabled = (e->state == GV_MENU_ENTRY_DISABLED);
    GC gc;
    if (active) {
        gc = (e->activeGC != NULL) ? e->activeGC : menuPtr->activeGC;
    } else if (disabled && disabledFg) {
        gc = (e->grayedGC != NULL) ? e->grayedGC : menuPtr->grayedGC;
    } else {
        gc = (e->textGC != NULL) ? e->textGC : menuPtr->textGC;
    }
    GC indicatorGC = (e->checkGC != NULL) ? e->checkGC : menuPtr->checkGC;
    Tcl_Obj *bgObj = (e->backgroundObj != NULL) ? e->backgroundObj : menuPtr->backgroundObj;
    Tcl_Obj *activeBgObj =
        (e->activeBackgroundObj != NULL) ? e->activeBackgroundObj : menuPtr->activeBackgroundObj;
    Gv_3DBorder bg = Gv_Get3DBorderFromObj(gvwin, bgObj);
    Gv_3DBorder activeBg = strictMotif ? bg : Gv_Get3DBorderFromObj(gvwin, activeBgObj);
    Gv_3DBorder menuBg = Gv_Get3DBorderFromObj(gvwin, menuPtr->backgroundObj);
    if (bg == NULL || activeBg == NULL || menuBg == NULL || gc == NULL) {
        return;
    }
    GvFontMetrics fm = *fmPtr;
    if (e->fontObj != NULL) {
        Gv_Font own = Gv_GetFontFromObj(gvwin, e->fontObj);
        if (own != NULL) {
            font = own;
            Gv_GetFontMetrics(font, &fm);
        }
    }
    int bw = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
    int abw = GvMenuPixels(menuPtr, menuPtr->activeBorderWidthObj);

    Gv_Fill3DRectangle(gvwin, d, (e->state == GV_MENU_ENTRY_ACTIVE) ? activeBg : bg, x, y, width,
                       height, 0, GV_RELIEF_FLAT);

    if (e->type == GV_MENU_SEPARATOR) {
        XPoint points[2];
        points[0].x = (short)x;
        points[0].y = points[1].y = (short)(yc + hc / 2);
        points[1].x = (short)(x + width - 1);
        Gv_Draw3DPolygon(gvwin, d, menuBg, points, 2, 1, GV_RELIEF_RAISED);
        return;
    }
    if (e->type == GV_MENU_TEAROFF) {
        if (menuPtr->menuKind != GV_MENU_KIND_NORMAL) {
            return;
        }
        XPoint points[2];
        points[0].y = points[1].y = (short)(yc + hc / 2);
        /* Dashes only as far as the window goes: the entry may be far wider. */
        int right = x + width - 1;
        if (right > Gv_Width(gvwin)) {
            right = Gv_Width(gvwin);
        }
        for (int i = x; i < right; i += 12) {
            int end = i + 6;
            end = (end > right) ? right : end;
            points[0].x = (short)i;
            points[1].x = (short)end;
            Gv_Draw3DPolygon(gvwin, d, menuBg, points, 2, 1, GV_RELIEF_RAISED);
        }
        return;
    }

    /* The label: an image, a bitmap or the text. */
    int lx = x + e->checkRoom + abw;
    int baseline = yc + (hc + fm.ascent - fm.descent) / 2;
    Gv_Image image = e->image;
    if (e->selectImage != NULL && (e->entryBits & GV_MENUITEM_ON)) {
        image = e->selectImage;
    }
    int iw = 0, ih = 0, iy = 0;
    Pixmap bitmap = None;
    if (image != NULL) {
        Gv_SizeOfImage(image, &iw, &ih);
        iy = yc + (e->height - ih) / 2;
        Gv_RedrawImage(image, 0, 0, iw, ih, d, lx, iy);
    } else if ((bitmap = EntryBitmap(e)) != None) {
        int bmw = 0, bmh = 0;
        Gv_SizeOfBitmap(display, bitmap, &bmw, &bmh);
        XCopyPlane(display, bitmap, d, gc, 0, 0, (unsigned)bmw, (unsigned)bmh, lx,
                   yc + (e->height - bmh) / 2, 1);
    } else if (e->labelObj != NULL && e->labelBytes > 0) {
        const char *label = Tcl_GetString(e->labelObj);
        Gv_DrawChars(display, d, gc, font, label, e->labelBytes, lx, baseline);
        if (e->underline >= 0) {
            Gv_UnderlineChars(display, d, gc, font, label, lx, baseline, e->underline,
                              e->underline + 1);
        }
    }

    /* The accelerator and the cascade arrow (embossed first when disabled). */
    int ax = x + e->checkRoom + e->labelRoom;
    if (disabled && disabledFg) {
        GC hi = HighlightGC(gvwin, font, Gv_3DBorderColor(bg)->pixel);
        DrawAcceleratorAndArrow(e, d, hi, font, ax + 1, baseline + 1, x + 1, yc + 1, width, hc,
                                drawArrow);
        Gv_FreeGC(display, hi);
    }
    DrawAcceleratorAndArrow(e, d, gc, font, ax, baseline, x, yc, width, hc, drawArrow);

    /* The check mark of a selected check or radio entry. */
    if (!e->hideMargin && e->indicatorOn && (e->entryBits & GV_MENUITEM_ON) &&
        (e->type == GV_MENU_CHECKBUTTON || e->type == GV_MENU_RADIOBUTTON)) {
        int cx = x + bw + abw, cw = x + e->checkRoom - cx;
        GC markGC = (e->state == GV_MENU_ENTRY_NORMAL) ? indicatorGC : gc;
        if (disabled && disabledFg) {
            GC hi = HighlightGC(gvwin, font, Gv_3DBorderColor(bg)->pixel);
            DrawSystemBitmap(display, d, hi, OBM_CHECK, 0, cx + 1, yc + 1, cw, e->height);
            Gv_FreeGC(display, hi);
        }
        DrawSystemBitmap(display, d, markGC, OBM_CHECK, 0, cx, yc, cw, e->height);
    }

    /* Without a disabled colour a disabled entry is stippled over, last, so that its
     * accelerator and check mark are grayed like its label; with one, only an image is. */
    if (disabled) {
        if (!disabledFg) {
            GC stipple = (e->grayedGC != NULL) ? e->grayedGC : menuPtr->grayedGC;
            if (hc > 0) {
                XFillRectangle(display, d, stipple, x, yc, (unsigned)width, (unsigned)hc);
            }
        } else if (image != NULL && menuPtr->grayedImageGC != NULL && iw > 0 && ih > 0) {
            XFillRectangle(display, d, menuPtr->grayedImageGC, lx, iy, (unsigned)iw, (unsigned)ih);
        }
    }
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
