/*
 * gvtestValue.cpp --
 *
 *	Test commands for the value parsers and object types of gvlib: uids, enumerations,
 *	screen distances, the caching object types, the custom option procedures, state maps,
 *	scroll arguments, anchored placement and the focus ring geometry. Registered in the
 *	namespace gvtest:: by GvtestValueInit, which the test extension's entry point calls.
 *
 *	Commands that exercise a custom option procedure never raise an error: they return a
 *	list {code message stored... printed} so that a test can see what a failing parse left in
 *	the record.
 */
#include "gvInt.h"
#include <stddef.h>
#include <stdint.h>

/* Looks up a window path relative to the interpreter's main window. */
static int GvtestWindow(Tcl_Interp *interp, Tcl_Obj *pathObj, Gv_Window *gvwinPtr)
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no main window", -1));
        return TCL_ERROR;
    }
    *gvwinPtr = Gv_NameToWindow(interp, Tcl_GetString(pathObj), mainWin);
    return (*gvwinPtr == NULL) ? TCL_ERROR : TCL_OK;
}

/* Builds the list {code message ...} of the option-procedure commands and resets the result. */
static Tcl_Obj *GvtestOutcome(Tcl_Interp *interp, int code)
{
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(code));
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_GetObjResult(interp));
    Tcl_ResetResult(interp);
    return listPtr;
}

/* Appends a print procedure's string to a list and releases it as the procedure asked. */
static void GvtestAppendPrinted(Tcl_Obj *listPtr, const char *string, Tcl_FreeProc *freeProc)
{
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(string, -1));
    if (freeProc == TCL_DYNAMIC) {
        Tcl_Free((char *)string);
    } else if (freeProc != NULL) {
        freeProc((char *)string);
    }
}

/* gvtest::uid A B: 1 when the two strings give the same uid. */
static int GvtestUidCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "string string");
        return TCL_ERROR;
    }
    Gv_Uid a = Gv_GetUid(Tcl_GetString(objv[1]));
    Gv_Uid b = Gv_GetUid(Tcl_GetString(objv[2]));
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(a == b && strcmp(a, Tcl_GetString(objv[1])) == 0));
    return TCL_OK;
}

/* gvtest::screen WINDOW: {width widthMM} of the window's screen. */
static int GvtestScreenCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "window");
        return TCL_ERROR;
    }
    if (GvtestWindow(interp, objv[1], &gvwin) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Obj *items[2] = {Tcl_NewIntObj(WidthOfScreen(Gv_Screen(gvwin))),
                         Tcl_NewIntObj(WidthMMOfScreen(Gv_Screen(gvwin)))};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, items));
    return TCL_OK;
}

/*
 * gvtest::pixels|doublepixels|mm|pixelsobj|mmobj WINDOW VALUE: the distance read by
 * Gv_GetPixels, GvGetDoublePixels, Gv_GetScreenMM, Gv_GetPixelsFromObj or Gv_GetMMFromObj.
 * clientData selects the routine.
 */
enum { GVTEST_PIXELS, GVTEST_DOUBLEPIXELS, GVTEST_MM, GVTEST_PIXELSOBJ, GVTEST_MMOBJ };

static int GvtestDistanceCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                             Tcl_Obj *const objv[])
{
    Gv_Window gvwin;
    int i = 0, code = TCL_ERROR;
    double d = 0.0;

    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "window value");
        return TCL_ERROR;
    }
    if (GvtestWindow(interp, objv[1], &gvwin) != TCL_OK) {
        return TCL_ERROR;
    }
    const char *string = Tcl_GetString(objv[2]);
    switch ((int)(intptr_t)clientData) {
    case GVTEST_PIXELS:
        code = Gv_GetPixels(interp, gvwin, string, &i);
        d = i;
        break;
    case GVTEST_DOUBLEPIXELS:
        code = GvGetDoublePixels(interp, gvwin, string, &d);
        break;
    case GVTEST_MM:
        code = Gv_GetScreenMM(interp, gvwin, string, &d);
        break;
    case GVTEST_PIXELSOBJ:
        code = Gv_GetPixelsFromObj(interp, gvwin, objv[2], &i);
        d = i;
        break;
    case GVTEST_MMOBJ:
        code = Gv_GetMMFromObj(interp, gvwin, objv[2], &d);
        break;
    }
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    int which = (int)(intptr_t)clientData;
    int isInt = (which == GVTEST_PIXELS || which == GVTEST_PIXELSOBJ);
    Tcl_SetObjResult(interp, isInt ? Tcl_NewIntObj(i) : Tcl_NewDoubleObj(d));
    return TCL_OK;
}

/*
 * The enumerations: kind name, string parser, object parser (NULL when there is none) and
 * name routine.
 */
typedef int(GvtestGetProc)(Tcl_Interp *interp, const char *string, int *valuePtr);
typedef int(GvtestGetObjProc)(Tcl_Interp *interp, Tcl_Obj *objPtr, int *valuePtr);
typedef const char *(GvtestNameProc)(int value);
typedef struct GvtestEnumKind {
    const char *name;
    GvtestGetProc *getProc;
    GvtestGetObjProc *getObjProc;
    GvtestNameProc *nameProc;
} GvtestEnumKind;

static const GvtestEnumKind gvtestEnumKinds[] = {
    {"anchor", Gv_GetAnchor, Gv_GetAnchorFromObj, Gv_NameOfAnchor},
    {"justify", Gv_GetJustify, Gv_GetJustifyFromObj, Gv_NameOfJustify},
    {"relief", Gv_GetRelief, Gv_GetReliefFromObj, Gv_NameOfRelief},
    {"cap", Gv_GetCapStyle, NULL, Gv_NameOfCapStyle},
    {"join", Gv_GetJoinStyle, NULL, Gv_NameOfJoinStyle},
    {NULL, NULL, NULL, NULL}};

/*
 * gvtest::get|getobj|nameof KIND VALUE: the enumeration value read from a string or an
 * object, or the name of a value. clientData: 0 get, 1 getobj, 2 nameof.
 */
static int GvtestEnumCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int kind, value;
    int which = (int)(intptr_t)clientData;

    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "kind value");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObjStruct(interp, objv[1], gvtestEnumKinds, sizeof(GvtestEnumKind), "kind",
                                  0, &kind) != TCL_OK) {
        return TCL_ERROR;
    }
    const GvtestEnumKind *kindPtr = &gvtestEnumKinds[kind];
    if (which == 2) {
        if (Tcl_GetIntFromObj(interp, objv[2], &value) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(kindPtr->nameProc(value), -1));
        return TCL_OK;
    }
    int code;
    if (which == 1) {
        if (kindPtr->getObjProc == NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("no object form", -1));
            return TCL_ERROR;
        }
        code = kindPtr->getObjProc(interp, objv[2], &value);
    } else {
        code = kindPtr->getProc(interp, Tcl_GetString(objv[2]), &value);
    }
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(value));
    return TCL_OK;
}

/* gvtest::windowobj REFWINDOW OBJ: the path of the window GvGetWindowFromObj finds. */
static int GvtestWindowCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window ref, found;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "refWindow pathName");
        return TCL_ERROR;
    }
    if (GvtestWindow(interp, objv[1], &ref) != TCL_OK ||
        GvGetWindowFromObj(interp, ref, objv[2], &found) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(found), -1));
    return TCL_OK;
}

/* gvtest::objtype OBJ: the name of the object's internal type, "" when it has none. */
static int GvtestObjTypeCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "value");
        return TCL_ERROR;
    }
    const Tcl_ObjType *typePtr = objv[1]->typePtr;
    Tcl_SetObjResult(interp, Tcl_NewStringObj(typePtr ? typePtr->name : "", -1));
    return TCL_OK;
}

/* gvtest::pixeldirect OBJ: 1 when a "pixel" object holds its count without a side record. */
static int GvtestPixelDirectCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "value");
        return TCL_ERROR;
    }
    const Tcl_ObjType *typePtr = objv[1]->typePtr;
    int direct = typePtr != NULL && strcmp(typePtr->name, "pixel") == 0 &&
                 objv[1]->internalRep.twoPtrValue.ptr2 == NULL;
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(direct));
    return TCL_OK;
}

/*
 * Stand-in widget records for the option-procedure commands: the member sits behind another
 * field so that the offset argument matters. On the stack of the command.
 */
typedef struct GvtestIntRecord {
    int pad;
    int member;
} GvtestIntRecord;
typedef struct GvtestOffsetRecord {
    double pad;
    GvOffsetSpec offsets;
} GvtestOffsetRecord;
typedef struct GvtestDoubleRecord {
    int pad;
    double member;
} GvtestDoubleRecord;

/* Reads the clientData argument of the option-procedure commands. */
static int GvtestClientData(Tcl_Interp *interp, Tcl_Obj *objPtr, ClientData *clientDataPtr)
{
    int value;
    if (Tcl_GetIntFromObj(interp, objPtr, &value) != TCL_OK) {
        return TCL_ERROR;
    }
    *clientDataPtr = (ClientData)(intptr_t)value;
    return TCL_OK;
}

/*
 * gvtest::state CLIENTDATA VALUE and gvtest::orient VALUE: {code message stored printed}
 * of GvStateParseProc/GvStatePrintProc or GvOrientParseProc/GvOrientPrintProc on an int
 * member that starts as -99. clientData: 0 state, 1 orient.
 */
static int GvtestIntOptionCmd(ClientData which, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int isState = (which == NULL);
    ClientData clientData = NULL;
    GvtestIntRecord record = {0, -99};
    Tcl_FreeProc *freeProc = NULL;

    if (objc != (isState ? 3 : 2)) {
        Tcl_WrongNumArgs(interp, 1, objv, isState ? "clientData value" : "value");
        return TCL_ERROR;
    }
    if (isState && GvtestClientData(interp, objv[1], &clientData) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_MainWindow(interp);
    const char *value = Tcl_GetString(objv[objc - 1]);
    int offset = (int)offsetof(GvtestIntRecord, member);
    int code = isState
                   ? GvStateParseProc(clientData, interp, gvwin, value, (char *)&record, offset)
                   : GvOrientParseProc(clientData, interp, gvwin, value, (char *)&record, offset);
    Tcl_Obj *listPtr = GvtestOutcome(interp, code);
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(record.member));
    const char *printed =
        isState ? GvStatePrintProc(clientData, gvwin, (char *)&record, offset, &freeProc)
                : GvOrientPrintProc(clientData, gvwin, (char *)&record, offset, &freeProc);
    GvtestAppendPrinted(listPtr, printed, freeProc);
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/*
 * gvtest::offset CLIENTDATA VALUE: {code message flags x y printed} of GvOffsetParseProc on a
 * record that starts as {-99 -99 -99}; printed is "" after a failure.
 */
static int GvtestOffsetCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    ClientData clientData;
    GvtestOffsetRecord record = {0.0, {-99, -99, -99}};
    Tcl_FreeProc *freeProc = NULL;

    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "clientData value");
        return TCL_ERROR;
    }
    if (GvtestClientData(interp, objv[1], &clientData) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_MainWindow(interp);
    int offset = (int)offsetof(GvtestOffsetRecord, offsets);
    int code = GvOffsetParseProc(clientData, interp, gvwin, Tcl_GetString(objv[2]), (char *)&record,
                                 offset);
    Tcl_Obj *listPtr = GvtestOutcome(interp, code);
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(record.offsets.flags));
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(record.offsets.xoffset));
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewIntObj(record.offsets.yoffset));
    if (code == TCL_OK) {
        const char *printed =
            GvOffsetPrintProc(clientData, gvwin, (char *)&record, offset, &freeProc);
        GvtestAppendPrinted(listPtr, printed, freeProc);
    } else {
        Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewObj());
    }
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/*
 * gvtest::pixelopt CLIENTDATA VALUE: {code message stored printed} of GvPixelParseProc and
 * GvPixelPrintProc on a double member that starts as -99.
 */
static int GvtestPixelOptionCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    ClientData clientData;
    GvtestDoubleRecord record = {0, -99.0};
    Tcl_FreeProc *freeProc = NULL;

    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "clientData value");
        return TCL_ERROR;
    }
    if (GvtestClientData(interp, objv[1], &clientData) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_MainWindow(interp);
    int offset = (int)offsetof(GvtestDoubleRecord, member);
    int code = GvPixelParseProc(clientData, interp, gvwin, Tcl_GetString(objv[2]), (char *)&record,
                                offset);
    Tcl_Obj *listPtr = GvtestOutcome(interp, code);
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewDoubleObj(record.member));
    GvtestAppendPrinted(
        listPtr, GvPixelPrintProc(clientData, gvwin, (char *)&record, offset, &freeProc), freeProc);
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/*
 * gvtest::scrollinfo WORD... and gvtest::scrollinfoobj WORD...: the words are the whole
 * scroll command (widget, subcommand, request...). Returns {code fraction count} with the
 * out-parameters starting as -1, or an error with the message when the code is
 * GV_SCROLL_ERROR. clientData: 0 string form, 1 object form.
 */
static int GvtestScrollCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                           Tcl_Obj *const objv[])
{
    double fraction = -1.0;
    int count = -1, code;

    if (clientData == NULL) {
        const char **argv = (const char **)Tcl_Alloc(sizeof(char *) * (objc + 1));
        for (int i = 1; i < objc; i++) {
            argv[i - 1] = Tcl_GetString(objv[i]);
        }
        argv[objc - 1] = NULL;
        code = Gv_GetScrollInfo(interp, objc - 1, argv, &fraction, &count);
        Tcl_Free((char *)argv);
    } else {
        code = Gv_GetScrollInfoObj(interp, objc - 1, objv + 1, &fraction, &count);
    }
    if (code == GV_SCROLL_ERROR) {
        return TCL_ERROR;
    }
    Tcl_Obj *items[3] = {Tcl_NewIntObj(code), Tcl_NewDoubleObj(fraction), Tcl_NewIntObj(count)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(3, items));
    return TCL_OK;
}

/*
 * Two state maps with overlapping keys, so that a key object cached for one map must not
 * answer for the other. Failure values -1 and -2.
 */
static const GvStateMapEntry gvtestMapA[] = {{1, "one"}, {2, "two"}, {3, "three"}, {-1, NULL}};
static const GvStateMapEntry gvtestMapB[] = {{10, "one"}, {20, "twenty"}, {-2, NULL}};
static const GvStateMapEntry gvtestMapEmpty[] = {{-3, NULL}};

/* Reads the map argument: "a", "b" or "empty". */
static int GvtestMap(Tcl_Interp *interp, Tcl_Obj *objPtr, const GvStateMapEntry **mapPtrPtr)
{
    static const char *const names[] = {"a", "b", "empty", NULL};
    static const GvStateMapEntry *const maps[] = {gvtestMapA, gvtestMapB, gvtestMapEmpty};
    int index;
    if (Tcl_GetIndexFromObj(interp, objPtr, names, "map", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    *mapPtrPtr = maps[index];
    return TCL_OK;
}

/*
 * gvtest::findstate MAP KEY, gvtest::findstateobj MAP KEY: {number message} of
 * GvFindStateNum or GvFindStateNumObj (option name "-opt"). gvtest::statestring MAP NUMBER:
 * the string of GvFindStateString, or "<null>". clientData: 0, 1, 2 in that order.
 */
static int GvtestStateMapCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                             Tcl_Obj *const objv[])
{
    const GvStateMapEntry *mapPtr;
    int which = (int)(intptr_t)clientData;

    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "map key");
        return TCL_ERROR;
    }
    if (GvtestMap(interp, objv[1], &mapPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    if (which == 2) {
        int number;
        if (Tcl_GetIntFromObj(interp, objv[2], &number) != TCL_OK) {
            return TCL_ERROR;
        }
        const char *string = GvFindStateString(mapPtr, number);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(string ? string : "<null>", -1));
        return TCL_OK;
    }
    int number;
    if (which == 1) {
        Tcl_Obj *optionPtr = Tcl_NewStringObj("-opt", -1);
        Tcl_IncrRefCount(optionPtr);
        number = GvFindStateNumObj(interp, optionPtr, mapPtr, objv[2]);
        Tcl_DecrRefCount(optionPtr);
    } else {
        number = GvFindStateNum(interp, "-opt", mapPtr, Tcl_GetString(objv[2]));
    }
    Tcl_Obj *items[2] = {Tcl_NewIntObj(number), Tcl_GetObjResult(interp)};
    Tcl_Obj *listPtr = Tcl_NewListObj(2, items);
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/*
 * gvtest::computeanchor ANCHOR WIDTH HEIGHT BORDER PADX PADY INNERW INNERH: {x y} of
 * GvComputeAnchor on a stand-in window record with that size and internal border.
 */
static int GvtestComputeAnchorCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int anchor, v[7], x, y;
    GvWindowRec rec;

    if (objc != 9) {
        Tcl_WrongNumArgs(interp, 1, objv, "anchor width height border padX padY innerW innerH");
        return TCL_ERROR;
    }
    if (Gv_GetAnchor(interp, Tcl_GetString(objv[1]), &anchor) != TCL_OK) {
        return TCL_ERROR;
    }
    for (int i = 0; i < 7; i++) {
        if (Tcl_GetIntFromObj(interp, objv[i + 2], &v[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    memset(&rec, 0, sizeof(rec));
    rec.changes.width = v[0];
    rec.changes.height = v[1];
    rec.internalBorder = v[2];
    GvComputeAnchor(anchor, &rec, v[3], v[4], v[5], v[6], &x, &y);
    Tcl_Obj *items[2] = {Tcl_NewIntObj(x), Tcl_NewIntObj(y)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, items));
    return TCL_OK;
}

/*
 * gvtest::focusrects WIDTH HEIGHT RINGWIDTH INSET: the four rectangles {x y w h} that the
 * focus ring of a window of that size fills.
 */
static int GvtestFocusRectsCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int v[4];
    GvWindowRec rec;
    XRectangle rects[4];

    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "width height ringWidth inset");
        return TCL_ERROR;
    }
    for (int i = 0; i < 4; i++) {
        if (Tcl_GetIntFromObj(interp, objv[i + 1], &v[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    memset(&rec, 0, sizeof(rec));
    rec.changes.width = v[0];
    rec.changes.height = v[1];
    GvComputeFocusHighlightRects(&rec, v[2], v[3], rects);
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < 4; i++) {
        Tcl_Obj *items[4] = {Tcl_NewIntObj(rects[i].x), Tcl_NewIntObj(rects[i].y),
                             Tcl_NewIntObj(rects[i].width), Tcl_NewIntObj(rects[i].height)};
        Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewListObj(4, items));
    }
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/* The commands, their procedures and client data. */
typedef struct GvtestValueCmd {
    const char *name;
    Tcl_ObjCmdProc *proc;
    int clientData;
} GvtestValueCmd;

static const GvtestValueCmd gvtestValueCmds[] = {
    {"gvtest::uid", GvtestUidCmd, 0},
    {"gvtest::screen", GvtestScreenCmd, 0},
    {"gvtest::pixels", GvtestDistanceCmd, GVTEST_PIXELS},
    {"gvtest::doublepixels", GvtestDistanceCmd, GVTEST_DOUBLEPIXELS},
    {"gvtest::mm", GvtestDistanceCmd, GVTEST_MM},
    {"gvtest::pixelsobj", GvtestDistanceCmd, GVTEST_PIXELSOBJ},
    {"gvtest::mmobj", GvtestDistanceCmd, GVTEST_MMOBJ},
    {"gvtest::get", GvtestEnumCmd, 0},
    {"gvtest::getobj", GvtestEnumCmd, 1},
    {"gvtest::nameof", GvtestEnumCmd, 2},
    {"gvtest::windowobj", GvtestWindowCmd, 0},
    {"gvtest::objtype", GvtestObjTypeCmd, 0},
    {"gvtest::pixeldirect", GvtestPixelDirectCmd, 0},
    {"gvtest::state", GvtestIntOptionCmd, 0},
    {"gvtest::orient", GvtestIntOptionCmd, 1},
    {"gvtest::offset", GvtestOffsetCmd, 0},
    {"gvtest::pixelopt", GvtestPixelOptionCmd, 0},
    {"gvtest::scrollinfo", GvtestScrollCmd, 0},
    {"gvtest::scrollinfoobj", GvtestScrollCmd, 1},
    {"gvtest::findstate", GvtestStateMapCmd, 0},
    {"gvtest::findstateobj", GvtestStateMapCmd, 1},
    {"gvtest::statestring", GvtestStateMapCmd, 2},
    {"gvtest::computeanchor", GvtestComputeAnchorCmd, 0},
    {"gvtest::focusrects", GvtestFocusRectsCmd, 0},
    {NULL, NULL, 0}};

/*
 * GvtestValueInit --
 *
 *	Registers the value test commands in interp. Tcl's stubs must already be set up.
 */
extern "C" int GvtestValueInit(Tcl_Interp *interp)
{
    for (const GvtestValueCmd *cmdPtr = gvtestValueCmds; cmdPtr->name != NULL; cmdPtr++) {
        Tcl_CreateObjCommand(interp, cmdPtr->name, cmdPtr->proc,
                             (ClientData)(intptr_t)cmdPtr->clientData, NULL);
    }
    return TCL_OK;
}
