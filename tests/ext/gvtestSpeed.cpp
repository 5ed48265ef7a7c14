/*
 * gvtestSpeed.cpp --
 *
 *	Test commands for the measuring shortcuts of the toolkit (GDI's own answer to compare them
 *	against), for the batched moves of native children (what they did), and a bare loop of
 *	native window creation (the floor that the window system sets when widgets are mapped).
 */
#include "gvWin.h"
#include "gvFont.h"
#include <string.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/*
 * "gvtest::gdicheck FONT": compares the toolkit's width of runs of printable ASCII in FONT with
 * GDI's own measurement through a fresh screen DC: every character alone, every pair, and a
 * few longer runs. Returns the runs whose widths differ as a list of {RUN TOOLKIT GDI}.
 */
static int GdiCheckCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "font");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Font font = Gv_AllocFontFromObj(interp, mainWin, objv[1]);
    if (font == NULL) {
        return TCL_ERROR;
    }
    HDC dc = GetDC(NULL);
    HFONT old = (HFONT)SelectObject(dc, GvWinGetFontHandle(font));
    Tcl_Obj *bad = Tcl_NewListObj(0, NULL);
    char run[128];
    WCHAR wrun[128];
    /* Runs: each character, each pair, then the whole range and some words. */
    static const char *const longer[] = {
        " !\"#$%&'()*+,-./"
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
        "AVAVAV To Ty Wa LT",
        "Hello, world",
        "0",
        "000000000000",
        "fi fl ffi",
        "    ",
        NULL};
    int numLonger = 0;
    while (longer[numLonger] != NULL) {
        numLonger++;
    }
    int total = 95 + 95 * 95 + numLonger;
    for (int k = 0; k < total; k++) {
        int n;
        if (k < 95) {
            run[0] = (char)(32 + k);
            n = 1;
        } else if (k < 95 + 95 * 95) {
            run[0] = (char)(32 + (k - 95) / 95);
            run[1] = (char)(32 + (k - 95) % 95);
            n = 2;
        } else {
            n = (int)strlen(longer[k - 95 - 95 * 95]);
            memcpy(run, longer[k - 95 - 95 * 95], (size_t)n);
        }
        for (int i = 0; i < n; i++) {
            wrun[i] = (WCHAR)(unsigned char)run[i];
        }
        SIZE size;
        size.cx = -1;
        GetTextExtentPoint32W(dc, wrun, n, &size);
        int width = Gv_TextWidth(font, run, n);
        if (width != size.cx) {
            Tcl_Obj *e[3] = {Tcl_NewStringObj(run, n), Tcl_NewIntObj(width),
                             Tcl_NewIntObj((int)size.cx)};
            Tcl_ListObjAppendElement(NULL, bad, Tcl_NewListObj(3, e));
        }
    }
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    Gv_FreeFont(font);
    Tcl_SetObjResult(interp, bad);
    return TCL_OK;
}

/*
 * "gvtest::movestats ?reset?": what the batched child moves of this thread did, as a dict
 * {batches N copied N repainted N plain N}; with "reset" the counts start again from 0.
 */
static int MoveStatsCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc > 2 || (objc == 2 && strcmp(Tcl_GetString(objv[1]), "reset") != 0)) {
        Tcl_WrongNumArgs(interp, 1, objv, "?reset?");
        return TCL_ERROR;
    }
    int counts[4];
    GvWinGetMoveStats(counts, objc == 2);
    static const char *const names[4] = {"batches", "copied", "repainted", "plain"};
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < 4; i++) {
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(names[i], -1));
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(counts[i]));
    }
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* Registers, once, a class whose windows have only the system's window procedure. */
static const char *BareClass(void)
{
    static int registered = 0;
    if (!registered) {
        WNDCLASSA wc;
        memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "GvtestBare";
        RegisterClassA(&wc);
        registered = 1;
    }
    return "GvtestBare";
}

/*
 * "gvtest::moveloop PATH COUNT ?bare?": moves the window's native window COUNT times by one
 * pixel right and back, quietly (no redraw, no copying), and returns the microseconds per
 * move. With "bare" the moves go to a new native child of the same parent and size whose
 * class has only the system's window procedure (destroyed afterwards), so that the figure
 * is the window system's own cost of a quiet move.
 */
static int MoveLoopCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int count;
    if (objc < 3 || objc > 4 || Tcl_GetIntFromObj(interp, objv[2], &count) != TCL_OK ||
        (objc == 4 && strcmp(Tcl_GetString(objv[3]), "bare") != 0)) {
        Tcl_WrongNumArgs(interp, 1, objv, "path count ?bare?");
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND hwnd = (w->xid != None) ? (HWND)Gv_GetHWND(w->xid) : NULL;
    if (hwnd == NULL || count < 1) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no native window or no moves", -1));
        return TCL_ERROR;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(NULL, GetParent(hwnd), (POINT *)&r, 2);
    HWND target = hwnd;
    if (objc == 4) {
        target = CreateWindowExA(0, BareClass(), NULL, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, GetParent(hwnd),
                                 NULL, GetModuleHandleA(NULL), NULL);
        if (target == NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("cannot create the bare window", -1));
            return TCL_ERROR;
        }
    }
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOSIZE;
    LARGE_INTEGER t0, t1, freq;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < count; i++) {
        SetWindowPos(target, NULL, r.left + ((i % 2 == 0) ? 1 : 0), r.top, 0, 0, flags);
    }
    QueryPerformanceCounter(&t1);
    if (target != hwnd) {
        DestroyWindow(target);
    } else if (count % 2 != 0) {
        SetWindowPos(target, NULL, r.left, r.top, 0, 0, flags);
    }
    double us = (double)(t1.QuadPart - t0.QuadPart) * 1e6 / (double)freq.QuadPart / count;
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj(us));
    return TCL_OK;
}

/*
 * "gvtest::repaint PATH": invalidates the window and all its descendants whole, so that the
 * next update draws every pixel of them again from scratch.
 */
static int RepaintCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND hwnd = (w->xid != None) ? (HWND)Gv_GetHWND(w->xid) : NULL;
    if (hwnd == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("window has no native window", -1));
        return TCL_ERROR;
    }
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TCL_OK;
}

/*
 * "gvtest::createloop PATH COUNT ?paint?": makes COUNT visible native children of the window,
 * of a label's class and style (an owner-drawn STATIC, 30 x 19, laid out 40 to a row), and
 * returns the microseconds per window that their creation took; with "paint" the children
 * have only the system's window procedure, and the time also covers taking and handling the
 * first paint message of each through the message queue. The windows are destroyed after
 * timing. This is the window system's floor for mapping that many labels.
 */
static int CreateLoopCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int count;
    if (objc < 3 || objc > 4 || Tcl_GetIntFromObj(interp, objv[2], &count) != TCL_OK ||
        (objc == 4 && strcmp(Tcl_GetString(objv[3]), "paint") != 0)) {
        Tcl_WrongNumArgs(interp, 1, objv, "path count ?paint?");
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND parent = (w->xid != None) ? (HWND)Gv_GetHWND(w->xid) : NULL;
    if (parent == NULL || count < 1 || count > 100000) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no native window or bad count", -1));
        return TCL_ERROR;
    }
    int paint = (objc == 4);
    const char *className = paint ? BareClass() : "STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (paint ? 0 : SS_OWNERDRAW);
    HWND *windows = (HWND *)Tcl_Alloc((unsigned)count * sizeof(HWND));
    LARGE_INTEGER t0, t1, freq;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < count; i++) {
        windows[i] = CreateWindowExA(0, className, NULL, style, (i % 40) * 30, (i / 40) * 19, 30,
                                     19, parent, NULL, GetModuleHandleA(NULL), NULL);
    }
    if (paint) {
        /* Each child's first paint, as the toolkit's event loop would take it. */
        MSG msg;
        int painted = 0;
        while (painted < count && PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageA(&msg);
            painted++;
        }
    }
    QueryPerformanceCounter(&t1);
    for (int i = 0; i < count; i++) {
        if (windows[i] != NULL) {
            DestroyWindow(windows[i]);
        }
    }
    Tcl_Free((char *)windows);
    double us = (double)(t1.QuadPart - t0.QuadPart) * 1e6 / (double)freq.QuadPart / count;
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj(us));
    return TCL_OK;
}

static int GvtestSpeedInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::createloop", CreateLoopCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::repaint", RepaintCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::moveloop", MoveLoopCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::gdicheck", GdiCheckCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::movestats", MoveStatsCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestSpeedInit);
