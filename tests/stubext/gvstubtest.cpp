/*
 * gvstubtest.cpp --
 *
 *	A small extension that is linked with libgvstub.a only: it reaches the toolkit through
 *	the stubs tables (public, platform, internal and internal Xlib), as an extension that
 *	is compiled separately from gvlib does.
 */
#include "gvIntDecls.h"
#include <string.h>

/*
 * "gvstubtest::call WINDOW COLOR": through the public table the path and existence of a
 * window and the name of a colour; through the platform table whether the window has a
 * native handle; through the internal table the keysym of "F33"; through the Xlib table the
 * red channel of the parsed colour. Returns them as a list.
 */
static int CallCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "window color");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    XColor *colorPtr = Gv_GetColor(interp, gvwin, Gv_GetUid(Tcl_GetString(objv[2])));
    if (colorPtr == NULL) {
        return TCL_ERROR;
    }
    Tcl_Obj *result = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_ListObjAppendElement(NULL, result, Tcl_NewStringObj(Gv_NameOfColor(colorPtr), -1));
    Gv_FreeColor(colorPtr);
    Gv_MakeWindowExist(gvwin);
    Tcl_ListObjAppendElement(NULL, result, Tcl_NewIntObj(Gv_GetHWND(Gv_WindowId(gvwin)) != NULL));
    Tcl_ListObjAppendElement(NULL, result,
                             Tcl_ObjPrintf("0x%lx", (unsigned long)GvStringToKeysym("F33")));
    XColor parsed;
    memset(&parsed, 0, sizeof(parsed));
    if (XParseColor(Gv_Display(gvwin), None, Tcl_GetString(objv[2]), &parsed)) {
        Tcl_ListObjAppendElement(NULL, result, Tcl_ObjPrintf("0x%04x", parsed.red));
    }
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

/*
 * "gvstubtest::init VERSION EXACT": Gv_InitStubs again with that requirement; its result or
 * its error.
 */
static int InitCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int exact;
    if (objc != 3 || Tcl_GetBooleanFromObj(interp, objv[2], &exact) != TCL_OK) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "version exact");
        }
        return TCL_ERROR;
    }
    const char *actual = Gv_InitStubs(interp, Tcl_GetString(objv[1]), exact);
    if (actual == NULL) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(actual, -1));
    return TCL_OK;
}

/*
 * "gvstubtest::slots ?TABLE SLOT?": how many slots of each table hold a function (a reserved
 * slot is NULL), in the order public, platform, internal, internal platform, internal Xlib;
 * with a table number and a slot, whether that slot holds one.
 */
static int SlotsCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    struct Table {
        const void *table;
        size_t size;
    } tables[] = {{gvStubsPtr, sizeof(*gvStubsPtr)},
                  {gvPlatStubsPtr, sizeof(*gvPlatStubsPtr)},
                  {gvIntStubsPtr, sizeof(*gvIntStubsPtr)},
                  {gvIntPlatStubsPtr, sizeof(*gvIntPlatStubsPtr)},
                  {gvIntXlibStubsPtr, sizeof(*gvIntXlibStubsPtr)}};
    if (objc == 3) {
        /* "gvstubtest::slots TABLE SLOT": whether that one slot holds a function */
        int which, slot;
        if (Tcl_GetIntFromObj(interp, objv[1], &which) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[2], &slot) != TCL_OK) {
            return TCL_ERROR;
        }
        if (which < 0 || which > 4 || slot < 0 ||
            (size_t)slot >= (tables[which].size - 2 * sizeof(void *)) / sizeof(void *)) {
            Tcl_SetResult(interp, (char *)"no such table or slot", TCL_STATIC);
            return TCL_ERROR;
        }
        void *p;
        memcpy(&p, (const char *)tables[which].table + (2 + slot) * sizeof(void *), sizeof(p));
        Tcl_SetObjResult(interp, Tcl_NewIntObj(p != NULL));
        return TCL_OK;
    }
    Tcl_Obj *result = Tcl_NewListObj(0, NULL);
    for (const Table &t : tables) {
        /* the magic word and the hooks pointer come first, then one pointer per slot */
        const char *base = (const char *)t.table + 2 * sizeof(void *);
        size_t slots = (t.size - 2 * sizeof(void *)) / sizeof(void *);
        int filled = 0;
        for (size_t i = 0; i < slots; i++) {
            void *p;
            memcpy(&p, base + i * sizeof(void *), sizeof(p));
            filled += (p != NULL);
        }
        Tcl_ListObjAppendElement(NULL, result, Tcl_ObjPrintf("%d/%d", filled, (int)slots));
    }
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

extern "C" __declspec(dllexport) int Gvstubtest_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.6", 0) == NULL || Gv_InitStubs(interp, "8.3", 0) == NULL) {
        return TCL_ERROR;
    }
    Tcl_CreateObjCommand(interp, "gvstubtest::call", CallCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvstubtest::init", InitCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvstubtest::slots", SlotsCmd, NULL, NULL);
    return TCL_OK;
}
