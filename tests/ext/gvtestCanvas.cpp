/*
 * gvtestCanvas.cpp --
 *
 *	Test commands for the canvas:
 *	  gvtest::canvasrepaint PATH ?reset?   {AREA COUNT {X1 Y1 X2 Y2}}: pixels the display
 *	                                       passes copied to the window, passes that copied,
 *	                                       and the last rectangle (window coordinates); with
 *	                                       reset the counters start again afterwards
 *	  gvtest::canvasredraw PATH N          repaints the whole canvas N times at once;
 *	                                       microseconds per repaint
 *	  gvtest::gdirects PATH N RECTS        the same picture drawn N times by a plain GDI
 *	                                       loop: RECTS is a flat list x1 y1 x2 y2 ... of
 *	                                       rectangles filled and outlined (red, black) into a
 *	                                       memory bitmap copied to the window; microseconds
 *	                                       per picture
 *	  gvtest::memory                       the process's private bytes
 *	  gvtest::canvasindex PATH on|off      the canvas's spatial index on or off
 */
#include "gvWin.h"
#include <string.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));
GV_INTERN int GvCanvasRepaintInfo(Gv_Window gvwin, int reset, double *areaPtr, int *countPtr,
                                  int rect[4]);
GV_INTERN int GvCanvasRedrawNow(Gv_Window gvwin);
GV_INTERN int GvCanvasSetIndex(Gv_Window gvwin, int on);

/* "gvtest::canvasindex PATH on|off": the canvas's spatial index on or off. */
static int CanvasIndexCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int on;
    if (objc != 3 || Tcl_GetBooleanFromObj(interp, objv[2], &on) != TCL_OK) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "path on|off");
        }
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    if (!GvCanvasSetIndex(w, on)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("not a canvas", -1));
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* Microseconds since an arbitrary start. */
static double Microseconds(void)
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart * 1.0e6 / (double)f.QuadPart;
}

static int CanvasRedrawCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int n;
    if (objc != 3 || Tcl_GetIntFromObj(interp, objv[2], &n) != TCL_OK) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "path n");
        }
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    double t = Microseconds();
    for (int i = 0; i < n; i++) {
        if (!GvCanvasRedrawNow(w)) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("not a canvas", -1));
            return TCL_ERROR;
        }
    }
    GdiFlush();
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj((Microseconds() - t) / (n > 0 ? n : 1)));
    return TCL_OK;
}

static int GdiRectsCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int n, count;
    Tcl_Obj **elems;
    if (objc != 4 || Tcl_GetIntFromObj(interp, objv[2], &n) != TCL_OK ||
        Tcl_ListObjGetElements(interp, objv[3], &count, &elems) != TCL_OK) {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 1, objv, "path n rects");
        }
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL || w->xid == None) {
        return TCL_ERROR;
    }
    int *r = (int *)Tcl_Alloc((unsigned)(sizeof(int) * (count + 1)));
    for (int i = 0; i < count; i++) {
        if (Tcl_GetIntFromObj(interp, elems[i], &r[i]) != TCL_OK) {
            Tcl_Free((char *)r);
            return TCL_ERROR;
        }
    }
    HWND hwnd = (HWND)Gv_GetHWND(w->xid);
    int width = Gv_Width(w), height = Gv_Height(w);
    double t = Microseconds();
    for (int k = 0; k < n; k++) {
        HDC wdc = GetDC(hwnd);
        HDC dc = CreateCompatibleDC(wdc);
        HBITMAP bm = CreateCompatibleBitmap(wdc, width, height);
        HGDIOBJ oldBm = SelectObject(dc, bm);
        RECT all = {0, 0, width, height};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
        for (int i = 0; i + 3 < count; i += 4) {
            /* One fill and one outline per rectangle, with their own brush and pen. */
            HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
            RECT rc = {r[i], r[i + 1], r[i + 2], r[i + 3]};
            FillRect(dc, &rc, brush);
            DeleteObject(brush);
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, r[i], r[i + 1], r[i + 2] + 1, r[i + 3] + 1);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        BitBlt(wdc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        SelectObject(dc, oldBm);
        DeleteObject(bm);
        DeleteDC(dc);
        ReleaseDC(hwnd, wdc);
    }
    GdiFlush();
    Tcl_Free((char *)r);
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj((Microseconds() - t) / (n > 0 ? n : 1)));
    return TCL_OK;
}

/* The process's private bytes (from kernel32's process memory counters). */
static int MemoryCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    typedef struct {
        DWORD cb;
        DWORD PageFaultCount;
        SIZE_T PeakWorkingSetSize, WorkingSetSize, QuotaPeakPagedPoolUsage, QuotaPagedPoolUsage,
            QuotaPeakNonPagedPoolUsage, QuotaNonPagedPoolUsage, PagefileUsage, PeakPagefileUsage,
            PrivateUsage;
    } Counters;
    typedef BOOL(WINAPI * GetInfoProc)(HANDLE, Counters *, DWORD);
    GetInfoProc proc = (GetInfoProc)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                           "K32GetProcessMemoryInfo");
    Counters c;
    memset(&c, 0, sizeof(c));
    c.cb = sizeof(c);
    if (proc == NULL || !proc(GetCurrentProcess(), &c, sizeof(c))) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no process memory counters", -1));
        return TCL_ERROR;
    }
    SIZE_T bytes = (c.PrivateUsage > c.PagefileUsage) ? c.PrivateUsage : c.PagefileUsage;
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj((Tcl_WideInt)bytes));
    return TCL_OK;
}

static int CanvasRepaintCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2 && objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path ?reset?");
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    double area;
    int count, rect[4];
    if (!GvCanvasRepaintInfo(w, objc == 3, &area, &count, rect)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("not a canvas", -1));
        return TCL_ERROR;
    }
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewWideIntObj((Tcl_WideInt)area));
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(count));
    Tcl_Obj *box = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < 4; i++) {
        Tcl_ListObjAppendElement(NULL, box, Tcl_NewIntObj(rect[i]));
    }
    Tcl_ListObjAppendElement(NULL, r, box);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

static int GvtestCanvasInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::canvasrepaint", CanvasRepaintCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::canvasredraw", CanvasRedrawCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::gdirects", GdiRectsCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::memory", MemoryCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::canvasindex", CanvasIndexCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestCanvasInit);
