/*
 * gvtestSoak.cpp --
 *
 *	Test commands for the soak (part of the test-only extension): counts of the process's
 *	native resources, and a bare native top-level window made and destroyed with the same
 *	classes of styles as a toplevel's wrapper, as a baseline of what the system itself costs
 *	per window:
 *	  gvtest::resources            {gdi G user U handles H hwnds N table T windows W ...}:
 *	                               GDI and USER objects (GetGuiResources; under Wine,
 *	                               which counts none, the GDI objects of its handle table,
 *	                               and gdikinds: a list of kind count), kernel handles, the
 *	                               thread's native windows (top-level and their
 *	                               descendants), entries of the thread's handle table and of
 *	                               the display's window-id table; heapblocks B
 *	                               heapkb K: busy blocks and their KB over all the
 *	                               process's heaps (HeapWalk)
 *	  gvtest::barewindow show|hide ?W H?
 *	                               make a wrapper and a child window of W x H in it, with
 *	                               the styles of a toplevel's wrapper and inner window;
 *	                               shown and painted once, or left hidden
 *	  gvtest::barewindow destroy   destroy the window made last (nothing when none)
 */
#include "gvWin.h"
#include <string.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* The wrapper's style and a toplevel's inner window style, as the window code uses them. */
static const DWORD bareWrapperStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | 0x8UL;
static const DWORD bareChildStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

static const char bareWrapperClass[] = "GvtestBareWrapper";
static const char bareChildClass[] = "GvtestBareChild";
static int bareClassesRegistered;
static HWND bareWrapper; /* the window made last by barewindow show|hide, NULL when none */

/* Counts a window and its descendants into the LPARAM (an int). */
static BOOL CALLBACK CountChild(HWND, LPARAM lParam)
{
    (*(int *)lParam)++;
    return TRUE;
}

static BOOL CALLBACK CountThreadWindow(HWND hwnd, LPARAM lParam)
{
    (*(int *)lParam)++;
    EnumChildWindows(hwnd, CountChild, lParam);
    return TRUE;
}

/*
 * GDI objects of the process by kind, from the GDI handle table that the system maps into
 * every process (the PEB's GdiSharedHandleTable). Wine keeps there entries of 24 bytes (the
 * object, the owner, the unique word, the kind byte, flags, a user pointer) in a table of
 * 65,536; a kind of 0 is a free entry. Used only under Wine, whose GetGuiResources counts
 * nothing: kinds[k] gets the live objects of kind k (stock objects not counted). Returns 0
 * when the table is not there.
 */
static int WineGdiObjects(int kinds[256])
{
    typedef const char *(__cdecl * VersionProc)(void);
    typedef void *(WINAPI * PebProc)(void);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    VersionProc wineVersion = (VersionProc)(void *)GetProcAddress(ntdll, "wine_get_version");
    PebProc currentPeb = (PebProc)(void *)GetProcAddress(ntdll, "RtlGetCurrentPeb");
    memset(kinds, 0, sizeof(int) * 256);
    if (wineVersion == NULL || currentPeb == NULL) {
        return 0;
    }
    const char *peb = (const char *)currentPeb();
    const unsigned char *table =
        *(const unsigned char *const *)(peb + (sizeof(void *) == 8 ? 0xF8 : 0x94));
    if (table == NULL) {
        return 0;
    }
    for (int i = 0; i < 0x10000; i++) {
        const unsigned char *e = table + 24 * i;
        unsigned char unique = e[12], kind = e[14];
        if (kind != 0 && !(unique & 0x80)) {
            kinds[kind]++;
        }
    }
    return 1;
}

/* Busy blocks and bytes over every heap of the process. */
static void HeapTotals(Tcl_WideInt *blocksPtr, Tcl_WideInt *bytesPtr)
{
    HANDLE heaps[64];
    DWORD n = GetProcessHeaps(64, heaps);
    *blocksPtr = *bytesPtr = 0;
    for (DWORD i = 0; i < n && i < 64; i++) {
        if (!HeapLock(heaps[i])) {
            continue;
        }
        PROCESS_HEAP_ENTRY e;
        memset(&e, 0, sizeof(e));
        while (HeapWalk(heaps[i], &e)) {
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                (*blocksPtr)++;
                *bytesPtr += (Tcl_WideInt)e.cbData;
            }
        }
        HeapUnlock(heaps[i]);
    }
}

/* "gvtest::resources": the native resource counts listed at the top of the file. */
static int ResourcesCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, NULL);
        return TCL_ERROR;
    }
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    int hwnds = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountThreadWindow, (LPARAM)&hwnds);
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    int table = tsdPtr->handleTableInit ? tsdPtr->handleTable.numEntries : 0;
    Gv_Window mainWin = Gv_MainWindow(interp);
    int windows = (mainWin != NULL) ? mainWin->displayRec->windowTable.numEntries : 0;

    Tcl_WideInt heapBlocks, heapBytes;
    HeapTotals(&heapBlocks, &heapBytes);
    int kinds[256];
    Tcl_WideInt gdi = (Tcl_WideInt)GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    Tcl_Obj *kindList = Tcl_NewListObj(0, NULL);
    if (WineGdiObjects(kinds)) {
        gdi = 0;
        for (int k = 0; k < 256; k++) {
            gdi += kinds[k];
            if (kinds[k] != 0) {
                Tcl_ListObjAppendElement(NULL, kindList, Tcl_NewIntObj(k));
                Tcl_ListObjAppendElement(NULL, kindList, Tcl_NewIntObj(kinds[k]));
            }
        }
    }
    struct {
        const char *name;
        Tcl_WideInt value;
    } counts[] = {
        {"gdi", gdi},
        {"user", (Tcl_WideInt)GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)},
        {"handles", (Tcl_WideInt)handles},
        {"hwnds", (Tcl_WideInt)hwnds},
        {"table", (Tcl_WideInt)table},
        {"windows", (Tcl_WideInt)windows},
        {"heapblocks", heapBlocks},
        {"heapkb", heapBytes / 1024},
    };
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    for (const auto &c : counts) {
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(c.name, -1));
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewWideIntObj(c.value));
    }
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj("gdikinds", -1));
    Tcl_ListObjAppendElement(NULL, r, kindList);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * Registers the two plain classes once: the class styles of the toolkit's own, the wrapper
 * with the toolkit's icon and the arrow cursor, as the toplevel wrapper class has.
 */
static int RegisterBareClasses(void)
{
    if (bareClassesRegistered) {
        return 1;
    }
    WNDCLASSA cls;
    memset(&cls, 0, sizeof(cls));
    cls.style = CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(NULL);
    cls.hIcon = LoadIconA((HINSTANCE)Gv_GetHINSTANCE(), "gv");
    cls.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    cls.lpszClassName = bareWrapperClass;
    if (!RegisterClassA(&cls)) {
        return 0;
    }
    cls.hIcon = NULL;
    cls.hCursor = NULL;
    cls.lpszClassName = bareChildClass;
    if (!RegisterClassA(&cls)) {
        UnregisterClassA(bareWrapperClass, cls.hInstance);
        return 0;
    }
    bareClassesRegistered = 1;
    return 1;
}

/*
 * "gvtest::barewindow show|hide ?WIDTH HEIGHT?": makes a wrapper holding a child of WIDTH x
 * HEIGHT (default 200 x 200) the way a toplevel is made: the child first as a popup, then
 * given the child style and put into the wrapper, the wrapper sized around it. With show the
 * wrapper is shown without being activated (as a toplevel's first map does), then the child,
 * and the child's area is filled once through a window DC (as a frame draws its background).
 * "gvtest::barewindow destroy" destroys it. The messages all this causes are left to the
 * caller's event loop (update), as a toplevel's are.
 */
static int BareWindowCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"show", "hide", "destroy", NULL};
    enum { OP_SHOW, OP_HIDE, OP_DESTROY };
    int op;
    int width = 200, height = 200;
    if (objc != 2 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "show|hide|destroy ?width height?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    if (objc == 4 && (Tcl_GetIntFromObj(interp, objv[2], &width) != TCL_OK ||
                      Tcl_GetIntFromObj(interp, objv[3], &height) != TCL_OK)) {
        return TCL_ERROR;
    }
    if (op == OP_DESTROY) {
        if (bareWrapper != NULL) {
            DestroyWindow(bareWrapper);
            bareWrapper = NULL;
        }
        return TCL_OK;
    }
    if (bareWrapper != NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("a bare window exists already", -1));
        return TCL_ERROR;
    }
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("size must be 1..4096", -1));
        return TCL_ERROR;
    }
    if (!RegisterBareClasses()) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("cannot register the bare classes", -1));
        return TCL_ERROR;
    }
    HINSTANCE inst = GetModuleHandleA(NULL);
    HWND child =
        CreateWindowExA(WS_EX_NOPARENTNOTIFY, bareChildClass, NULL, WS_POPUP | WS_CLIPCHILDREN, 0,
                        0, width, height, NULL, NULL, inst, NULL);
    RECT r = {0, 0, width, height};
    AdjustWindowRectEx(&r, bareWrapperStyle, FALSE, 0);
    HWND wrapper =
        CreateWindowExA(0, bareWrapperClass, "bare", bareWrapperStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        r.right - r.left, r.bottom - r.top, NULL, NULL, inst, NULL);
    if (child == NULL || wrapper == NULL) {
        if (child != NULL) {
            DestroyWindow(child);
        }
        if (wrapper != NULL) {
            DestroyWindow(wrapper);
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj("cannot create the bare windows", -1));
        return TCL_ERROR;
    }
    SetWindowLongA(child, GWL_STYLE, (LONG)bareChildStyle);
    SetParent(child, wrapper);
    MoveWindow(child, 0, 0, width, height, TRUE);
    if (op == OP_SHOW) {
        ShowWindow(wrapper, SW_SHOWNOACTIVATE);
        ShowWindow(child, SW_SHOWNORMAL);
        HDC dc = GetDC(child);
        if (dc != NULL) {
            RECT area = {0, 0, width, height};
            HBRUSH brush = CreateSolidBrush(RGB(0xf5, 0xf5, 0xf5));
            FillRect(dc, &area, brush);
            DeleteObject(brush);
            ReleaseDC(child, dc);
        }
    }
    bareWrapper = wrapper;
    return TCL_OK;
}

static int GvtestSoakInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::resources", ResourcesCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::barewindow", BareWindowCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestSoakInit);
