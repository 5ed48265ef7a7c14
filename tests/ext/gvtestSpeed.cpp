/*
 * gvtestSpeed.cpp --
 *
 *	Test commands for the measuring shortcuts of the toolkit: GDI's own answer to compare them
 *	against.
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

static int GvtestSpeedInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::gdicheck", GdiCheckCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestSpeedInit);
