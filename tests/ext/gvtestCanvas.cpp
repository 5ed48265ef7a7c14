/*
 * gvtestCanvas.cpp --
 *
 *	Test commands for the canvas:
 *	  gvtest::canvasrepaint PATH ?reset?   {AREA COUNT {X1 Y1 X2 Y2}}: pixels the display
 *	                                       passes copied to the window, passes that copied,
 *	                                       and the last rectangle (window coordinates); with
 *	                                       reset the counters start again afterwards
 */
#include "gvInt.h"

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));
GV_INTERN int GvCanvasRepaintInfo(Gv_Window gvwin, int reset, double *areaPtr, int *countPtr,
                                  int rect[4]);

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
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestCanvasInit);
