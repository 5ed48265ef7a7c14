/*
 * gvtestFont.cpp --
 *
 *	Test commands for the Windows font layer:
 *	  gvtest::cmap BYTES    the character ranges read from a 'cmap' table given as a byte
 *	                        array: {SYMBOL OK {{START END} ...}}
 */
#include "gvWin.h"
#include "gvFont.h"

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* "gvtest::cmap BYTES": what the table reader makes of a (possibly damaged) 'cmap' table. */
static int CmapCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "bytes");
        return TCL_ERROR;
    }
    int length;
    const unsigned char *bytes = Tcl_GetByteArrayFromObj(objv[1], &length);
    /* A copy of exactly the given size, so that reading past it is caught by the checks
     * rather than hidden by the object's spare room. */
    unsigned char *copy = (unsigned char *)Tcl_Alloc((unsigned)length + 1);
    memcpy(copy, bytes, (size_t)length);
    Tcl_Obj *ranges = Tcl_NewListObj(0, NULL);
    int isSymbol = 0;
    int ok = GvWinCmapRanges(copy, (unsigned long)length, &isSymbol, ranges);
    Tcl_Free((char *)copy);
    Tcl_Obj *r[3] = {Tcl_NewIntObj(isSymbol), Tcl_NewIntObj(ok), ranges};
    Tcl_SetObjResult(interp, Tcl_NewListObj(3, r));
    return TCL_OK;
}

static int GvtestFontInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::cmap", CmapCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestFontInit);
