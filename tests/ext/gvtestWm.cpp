/*
 * gvtestWm.cpp --
 *
 *	Test commands for geometry management and the window manager (part of the test-only
 *	extension): requested sizes and internal borders set from C, maintained slaves, grids,
 *	and the native state of a top-level's wrapper read back (styles, title, rectangles,
 *	visibility, owner), closed or resized the way a user would.
 */
#include "gvWin.h"
#include <stdio.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));
extern "C" __declspec(dllimport) HWND GvWinGetWrapperWindow(Gv_Window gvwin);
extern "C" __declspec(dllimport) void Gv_SetGrid(Gv_Window, int, int, int, int);
extern "C" __declspec(dllimport) void Gv_UnsetGrid(Gv_Window);

/* Resolves a path name relative to the main window. */
static Gv_Window Lookup(Tcl_Interp *interp, Tcl_Obj *pathPtr)
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return NULL;
    }
    return Gv_NameToWindow(interp, Tcl_GetString(pathPtr), mainWin);
}

/* Reads objc-first integers starting at objv[first] into v. */
static int GetInts(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[], int first, int *v)
{
    for (int i = first; i < objc; i++) {
        if (Tcl_GetIntFromObj(interp, objv[i], &v[i - first]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * "gvtest::geom PATH OP ?ARGS?": request W H (Gv_GeometryRequest), reqsize (the requested
 * size), border W (Gv_SetInternalBorder), maintain MASTER X Y W H, unmaintain MASTER,
 * setgrid BASEW BASEH INCW INCH, unsetgrid.
 */
static int GeomCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"request",    "reqsize", "border",    "maintain",
                                      "unmaintain", "setgrid", "unsetgrid", NULL};
    enum {
        OP_REQUEST,
        OP_REQSIZE,
        OP_BORDER,
        OP_MAINTAIN,
        OP_UNMAINTAIN,
        OP_SETGRID,
        OP_UNSETGRID
    };
    static const int counts[] = {5, 3, 4, 8, 4, 7, 3};
    int op;
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path op ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[2], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    if (objc != counts[op]) {
        Tcl_WrongNumArgs(interp, 3, objv, "?values?");
        return TCL_ERROR;
    }
    Gv_Window w = Lookup(interp, objv[1]);
    if (w == NULL) {
        return TCL_ERROR;
    }
    Gv_Window master = NULL;
    int first = 3;
    if (op == OP_MAINTAIN || op == OP_UNMAINTAIN) {
        master = Lookup(interp, objv[3]);
        if (master == NULL) {
            return TCL_ERROR;
        }
        first = 4;
    }
    int v[4] = {0, 0, 0, 0};
    if (GetInts(interp, objc, objv, first, v) != TCL_OK) {
        return TCL_ERROR;
    }
    char buf[64];
    switch (op) {
    case OP_REQUEST:
        Gv_GeometryRequest(w, v[0], v[1]);
        break;
    case OP_REQSIZE:
        snprintf(buf, sizeof(buf), "%d %d", w->requestedWidth, w->requestedHeight);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    case OP_BORDER:
        Gv_SetInternalBorder(w, v[0]);
        break;
    case OP_MAINTAIN:
        Gv_MaintainGeometry(w, master, v[0], v[1], v[2], v[3]);
        break;
    case OP_UNMAINTAIN:
        Gv_UnmaintainGeometry(w, master);
        break;
    case OP_SETGRID:
        Gv_SetGrid(w, v[0], v[1], v[2], v[3]);
        break;
    case OP_UNSETGRID:
        Gv_UnsetGrid(w);
        break;
    }
    return TCL_OK;
}

/* The wrapper of a top-level, or an error. */
static HWND Wrapper(Tcl_Interp *interp, Gv_Window w)
{
    HWND hwnd = GvWinGetWrapperWindow(w);
    if (hwnd == NULL) {
        Tcl_AppendResult(interp, "window \"", w->path, "\" has no wrapper", (char *)NULL);
    }
    return hwnd;
}

static void PutInt(Tcl_Obj *dict, const char *key, long value)
{
    Tcl_ListObjAppendElement(NULL, dict, Tcl_NewStringObj(key, -1));
    Tcl_ListObjAppendElement(NULL, dict, Tcl_NewLongObj(value));
}

/*
 * "gvtest::wrapper PATH OP ?ARGS?" on a top-level's native wrapper:
 *	info: a dict {style S exstyle E title T x X y Y width W height H cwidth CW cheight CH
 *	visible V iconic I zoomed Z parent 0|1 owner PATH|{}} (parent: the toolkit window is a
 *	child of the wrapper; rect is the outer rectangle, cwidth/cheight the client size);
 *	close: sends WM_CLOSE as the frame's close box does; usersize W H / usermove X Y: changes
 *	the outer rectangle the way a user drag does; minmax: the tracking sizes the wrapper
 *	answers to WM_GETMINMAXINFO as {minW minH maxW maxH}; exists: 1 when the handle is live.
 */
static int WrapperCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"info",   "close",  "usersize", "usermove",
                                      "minmax", "handle", NULL};
    enum { OP_INFO, OP_CLOSE, OP_USERSIZE, OP_USERMOVE, OP_MINMAX, OP_HANDLE };
    int op;
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path op ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[2], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window w = Lookup(interp, objv[1]);
    if (w == NULL) {
        return TCL_ERROR;
    }
    HWND hwnd = Wrapper(interp, w);
    if (hwnd == NULL) {
        return TCL_ERROR;
    }
    int v[2] = {0, 0};
    if ((op == OP_USERSIZE || op == OP_USERMOVE)) {
        if (objc != 5 || GetInts(interp, objc, objv, 3, v) != TCL_OK) {
            Tcl_AppendResult(interp, " (needs two integers)", (char *)NULL);
            return TCL_ERROR;
        }
    }
    switch (op) {
    case OP_INFO: {
        Tcl_Obj *d = Tcl_NewListObj(0, NULL);
        char buf[300];
        snprintf(buf, sizeof(buf), "0x%08lx", (unsigned long)GetWindowLongA(hwnd, GWL_STYLE));
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj("style", -1));
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj(buf, -1));
        snprintf(buf, sizeof(buf), "0x%lx", (unsigned long)GetWindowLongA(hwnd, GWL_EXSTYLE));
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj("exstyle", -1));
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj(buf, -1));
        GetWindowTextA(hwnd, buf, sizeof(buf));
        Tcl_DString title;
        Tcl_ExternalToUtfDString(NULL, buf, -1, &title);
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj("title", -1));
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj(Tcl_DStringValue(&title), -1));
        Tcl_DStringFree(&title);
        RECT r, c;
        GetWindowRect(hwnd, &r);
        GetClientRect(hwnd, &c);
        PutInt(d, "x", r.left);
        PutInt(d, "y", r.top);
        PutInt(d, "width", r.right - r.left);
        PutInt(d, "height", r.bottom - r.top);
        PutInt(d, "cwidth", c.right);
        PutInt(d, "cheight", c.bottom);
        PutInt(d, "visible", IsWindowVisible(hwnd) ? 1 : 0);
        PutInt(d, "iconic", IsIconic(hwnd) ? 1 : 0);
        PutInt(d, "zoomed", IsZoomed(hwnd) ? 1 : 0);
        HWND own = (w->xid != None) ? (HWND)Gv_GetHWND(w->xid) : NULL;
        PutInt(d, "parent", (own != NULL && GetParent(own) == hwnd) ? 1 : 0);
        HWND owner = GetWindow(hwnd, GW_OWNER);
        const char *ownerPath = "";
        if (owner != NULL) {
            HWND inner = GetWindow(owner, GW_CHILD);
            Gv_Window ow = Gv_HWNDToWindow(inner);
            if (ow != NULL && ow->path != NULL) {
                ownerPath = ow->path;
            }
        }
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj("owner", -1));
        Tcl_ListObjAppendElement(NULL, d, Tcl_NewStringObj(ownerPath, -1));
        Tcl_SetObjResult(interp, d);
        break;
    }
    case OP_CLOSE:
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case OP_USERSIZE:
        SetWindowPos(hwnd, NULL, 0, 0, v[0], v[1], SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case OP_USERMOVE:
        SetWindowPos(hwnd, NULL, v[0], v[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case OP_MINMAX: {
        MINMAXINFO info;
        memset(&info, 0, sizeof(info));
        info.ptMinTrackSize.x = 100;
        info.ptMinTrackSize.y = 30;
        info.ptMaxTrackSize.x = 1000;
        info.ptMaxTrackSize.y = 800;
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info);
        char buf[100];
        snprintf(buf, sizeof(buf), "%ld %ld %ld %ld", info.ptMinTrackSize.x, info.ptMinTrackSize.y,
                 info.ptMaxTrackSize.x, info.ptMaxTrackSize.y);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    }
    case OP_HANDLE: {
        char buf[40];
        snprintf(buf, sizeof(buf), "0x%x", (unsigned int)(size_t)hwnd);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    }
    }
    return TCL_OK;
}

/* "gvtest::iswindow HANDLE": 1 when the native handle (as printed by wm frame) is live. */
static int IsWindowCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int handle;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "handle");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[1], &handle) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(IsWindow((HWND)(size_t)(unsigned)handle) ? 1 : 0));
    return TCL_OK;
}

static int GvtestWmInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::geom", GeomCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::wrapper", WrapperCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::iswindow", IsWindowCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestWmInit);
