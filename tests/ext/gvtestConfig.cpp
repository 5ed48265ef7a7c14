/*
 * gvtestConfig.cpp --
 *
 *	Test commands for the configuration engines, fonts and text layout:
 *	  gvtest::objwidget PATH ?opt val ...?   a widget configured by the object engine; its
 *	      command: configure ?opt? ?val opt val ...? (saved, rolled back when the widget's own
 *	      check fails: -width below 0), nosave opt val ..., cget opt, record, mask, info.
 *	  gvtest::strwidget PATH ?opt val ...?   a widget configured by the string engine; its
 *	      command: configure ?opt? ?val ...?, cget opt, argvonly opt val ..., objs opt val ...
 *	  gvtest::optiontable create|delete|debug   references of the object widget's table.
 *	  gvtest::font measure|xlfd|ps|underline|debug|subfonts|draw ...
 *	  gvtest::layout FONT TEXT ?wrap? ?justify? ?flags? / chunks / point / bbox / distance /
 *	      intersect / ps / draw PATH X Y ?first last?
 */
#include "gvConfig.h"
#include "gvFont.h"
#include <stddef.h>
#include <stdio.h>

// Registers five Tcl commands that drive two option-configuration engines, the font code and the
// text layout code from scripts. The two widget commands make a window, a zeroed record and a Tcl
// command named after the window's path; a static template table maps option names to byte offsets
// in the record, so an engine can read and write it. A DestroyNotify handler takes the record down
// again, also when creation fails half way. The font command works on a font it allocates and
// frees within one call. The layout command keeps one layout in file statics between calls, so
// "make" has to come before its other operations.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* ---------------------------------------------------------------------------------------- */
/* The object-engine widget.                                                                 */

/*
 * ObjWidget: the record of one gvtest::objwidget. Allocated by ObjWidgetCmd, freed when its
 * window is destroyed (after Gv_FreeConfigOptions).
 */
typedef struct ObjWidget {
    // Needed during cleanup too: the event handler gets the interpreter from it and passes it on
    // when the options are freed.
    Gv_Window gvwin;
    Tcl_Command widgetCmd;
    // One reference to the shared option table, taken in ObjWidgetCmd and given back in
    // ObjWidgetEventProc.
    Gv_OptionTable table;
    // Change mask of the last successful ObjConfigure, or whatever "nosave" wrote here. It stays 0
    // while a widget has been created without options and not configured since.
    int lastMask;
    // -background is stored twice: the value object here and the parsed border in the next field.
    // The foreground, font and text pairs work the same way.
    Tcl_Obj *bgObj;
    Gv_3DBorder border;
    int borderWidth;
    Tcl_Obj *fgObj;
    XColor *fg;
    Tcl_Obj *fontObj;
    Gv_Font font;
    // ObjConfigure refuses values below 0 and rolls back; "nosave" goes straight to the engine and
    // has no such check.
    int width;
    int height;
    int relief;
    int justify;
    int anchor;
    Tcl_Obj *textObj;
    char *text;
    int flag;
    double number;
    // Index into stateStrings, so "disabled" is stored as 2.
    int state;
    Gv_Cursor cursor;
    Pixmap bitmap;
    Gv_Window window;
    Tcl_Obj *objColor; /* value object only */
    Tcl_Obj *label;    /* value object only */
    int padX;
    int padY;
    int ipadX;
    int ipadY;
    // Filled through the chained table objChainSpecs, not through objSpecs itself.
    int count;
} ObjWidget;

// The order fixes the numbers stored in the state field: normal 0, active 1, disabled 2. The NULL
// ends the list.
static const char *const stateStrings[] = {"normal", "active", "disabled", NULL};

// Byte offset of a record field, the form in which the templates tell the engine where to store a
// value.
#define OW(f) offsetof(ObjWidget, f)
// Second table, reached through the end entry of objSpecs. Its mask bit 0x10000 follows the
// highest bit used there (0x8000), so the bits of both tables stay distinct.
static const Gv_OptionTemplate objChainSpecs[] = {
    {GV_OPT_INT, "-count", "count", "Count", "0", -1, OW(count), 0, NULL, 0x10000},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0}};
// The two offset columns are the place for the value object and the place for the parsed value; -1
// means that form is not kept. So -width stores just an int, while -objcolor and -label store just
// an object. A synonym names its target option in the column before the mask. Options with a
// nonzero mask have a bit of their own: 0x4100 stands for -height (0x100) together with -width
// (0x4000). New options that tests must tell apart need a free bit.
static const Gv_OptionTemplate objSpecs[] = {
    {GV_OPT_BORDER, "-background", "background", "Background", "#d9d9d9", OW(bgObj), OW(border), 0,
     "white", 0x1},
    {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, 0, -1, 0, "-borderwidth", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, 0, -1, 0, "-background", 0},
    {GV_OPT_BITMAP, "-bitmap", "bitmap", "Bitmap", "", -1, OW(bitmap), GV_OPT_NULL_OK, NULL, 0x2},
    {GV_OPT_BOOLEAN, "-boolean", "boolean", "Boolean", "0", -1, OW(flag), 0, NULL, 0x4},
    {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", -1, OW(borderWidth), 0, NULL,
     0x8},
    {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "", -1, OW(cursor), GV_OPT_NULL_OK, NULL, 0x10},
    {GV_OPT_DOUBLE, "-double", "double", "Double", "3.5", -1, OW(number), 0, NULL, 0x20},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "black", OW(fgObj), OW(fg),
     GV_OPT_NULL_OK, "black", 0x40},
    {GV_OPT_FONT, "-font", "font", "Font", "Courier 10", OW(fontObj), OW(font), 0, NULL, 0x80},
    {GV_OPT_PIXELS, "-height", "height", "Height", "0", -1, OW(height), 0, NULL, 0x100},
    {GV_OPT_JUSTIFY, "-justify", "justify", "Justify", "left", -1, OW(justify), 0, NULL, 0x200},
    {GV_OPT_ANCHOR, "-anchor", "anchor", "Anchor", "center", -1, OW(anchor), 0, NULL, 0x400},
    {GV_OPT_RELIEF, "-relief", "relief", "Relief", "flat", -1, OW(relief), 0, NULL, 0x800},
    {GV_OPT_STRING_TABLE, "-state", "state", "State", "normal", -1, OW(state), 0, stateStrings,
     0x1000},
    {GV_OPT_STRING, "-text", "text", "Text", "", OW(textObj), OW(text), 0, NULL, 0x2000},
    {GV_OPT_INT, "-width", "width", "Width", "0", -1, OW(width), 0, NULL, 0x4000},
    {GV_OPT_WINDOW, "-window", "window", "Window", "", -1, OW(window), GV_OPT_NULL_OK, NULL,
     0x8000},
    {GV_OPT_COLOR, "-objcolor", "objColor", "ObjColor", "red", OW(objColor), -1, 0, NULL, 0},
    {GV_OPT_STRING, "-label", "label", "Label", "hello", OW(label), -1, 0, NULL, 0},
    {GV_OPT_PIXELS, "-padx", "padX", "Pad", "1", -1, OW(padX), 0, NULL, 0},
    {GV_OPT_PIXELS, "-pady", "padY", "Pad", "1", -1, OW(padY), 0, NULL, 0},
    {GV_OPT_PIXELS, "-ipadx", "ipadX", "Pad", "0", -1, OW(ipadX), 0, NULL, 0},
    {GV_OPT_PIXELS, "-ipady", "ipadY", "Pad", "0", -1, OW(ipadY), 0, NULL, 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, objChainSpecs, 0}};

/* The option table of the interpreter's object widgets (one reference per live widget). */
static Gv_OptionTable lastTable;

// Releases what ObjWidgetCmd set up, once the window is destroyed. The order matters: freeing the
// options needs the table and the record, and deleting the command needs the record's token, so
// the record itself goes last.
static void ObjWidgetEventProc(ClientData clientData, XEvent *eventPtr)
{
    ObjWidget *w = (ObjWidget *)clientData;
    // StructureNotifyMask also delivers events such as map and resize, which must not free
    // anything.
    if (eventPtr->type != DestroyNotify) {
        return;
    }
    Gv_FreeConfigOptions((char *)w, w->table, w->gvwin);
    Gv_DeleteOptionTable(w->table);
    // Deleting by token rather than by name also works when a script has renamed the command.
    Tcl_DeleteCommandFromToken(Gv_Interp(w->gvwin), w->widgetCmd);
    // The instance command may still be running on this record, for instance when a script
    // destroys the widget from inside it. The memory is therefore released only after the matching
    // Tcl_Release.
    Tcl_EventuallyFree((ClientData)w, TCL_DYNAMIC);
}

/* Applies options with rollback; -width below 0 is refused after parsing (widget check). */
static int ObjConfigure(Tcl_Interp *interp, ObjWidget *w, int objc, Tcl_Obj *const objv[])
{
    // Holds the old values after a successful Gv_SetOptions; from there each path ends in one
    // call, either restoring them or freeing them.
    Gv_SavedOptions saved;
    // A local mask keeps lastMask unchanged when the options are refused.
    int mask = 0;
    if (Gv_SetOptions(interp, (char *)w, w->table, objc, objv, w->gvwin, &saved, &mask) != TCL_OK) {
        return TCL_ERROR;
    }
    // The check reads the record, so it must come after the engine has stored the new values. With
    // "-width -5 -height 7" the width is already -5 here; the restore puts back the old width and
    // the old height together.
    if (w->width < 0) {
        Gv_RestoreSavedOptions(&saved);
        Tcl_SetObjResult(interp, Tcl_NewStringObj("bad width: must not be negative", -1));
        return TCL_ERROR;
    }
    // The new values are accepted, so the saved old ones are no longer needed.
    Gv_FreeSavedOptions(&saved);
    w->lastMask = mask;
    return TCL_OK;
}

// Runs the operations of one object widget. Once the record is preserved, the cases set code and
// break instead of returning, so that the Tcl_Release at the end is reached; a new case has to do
// the same.
static int ObjWidgetInstanceCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"configure", "cget", "nosave", "record", "mask", NULL};
    // Must list the operations in the same order as ops, because Tcl_GetIndexFromObj returns the
    // position in that array.
    enum { OP_CONFIGURE, OP_CGET, OP_NOSAVE, OP_RECORD, OP_MASK };
    ObjWidget *w = (ObjWidget *)clientData;
    int op;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "op ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    // Keeps the record's memory valid until the release below, even if the window is destroyed
    // while the engine is working.
    Tcl_Preserve((ClientData)w);
    int code = TCL_OK;
    switch (op) {
    case OP_CONFIGURE:
        // With no option name (objc 2) NULL asks about all options, with one name (objc 3) about
        // that option. From objc 4 on, the arguments are option and value pairs to set.
        if (objc <= 3) {
            Tcl_Obj *r =
                Gv_GetOptionInfo(interp, (char *)w, w->table, objc == 3 ? objv[2] : NULL, w->gvwin);
            if (r == NULL) {
                code = TCL_ERROR;
            } else {
                Tcl_SetObjResult(interp, r);
            }
        } else {
            code = ObjConfigure(interp, w, objc - 2, objv + 2);
        }
        break;
    case OP_CGET: {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            code = TCL_ERROR;
            break;
        }
        Tcl_Obj *r = Gv_GetOptionValue(interp, (char *)w, w->table, objv[2], w->gvwin);
        if (r == NULL) {
            code = TCL_ERROR;
        } else {
            Tcl_SetObjResult(interp, r);
        }
        break;
    }
    case OP_NOSAVE:
        // Passing NULL for the saved options means this caller has nothing to roll back, and the
        // mask goes directly into the record.
        code = Gv_SetOptions(interp, (char *)w, w->table, objc - 2, objv + 2, w->gvwin, NULL,
                             &w->lastMask);
        break;
    case OP_RECORD: {
        char buf[512];
        // Shows the parsed fields, not the value objects, so a test can see what the engine really
        // stored. Cursor and bitmap appear as 0 or 1 instead of their ids, and null pointers as
        // empty strings. Output beyond 511 characters is cut off.
        snprintf(buf, sizeof(buf),
                 "border %s bw %d fg %s font {%s} width %d height %d relief %d justify %d "
                 "anchor %d text {%s} flag %d number %g state %d cursor %d bitmap %d window {%s} "
                 "count %d",
                 w->border ? Gv_NameOf3DBorder(w->border) : "", w->borderWidth,
                 w->fg ? Gv_NameOfColor(w->fg) : "", w->font ? Gv_NameOfFont(w->font) : "",
                 w->width, w->height, w->relief, w->justify, w->anchor, w->text ? w->text : "",
                 w->flag, w->number, w->state, w->cursor != None, w->bitmap != None,
                 w->window ? Gv_PathName(w->window) : "", w->count);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    }
    case OP_MASK:
        Tcl_SetObjResult(interp, Tcl_NewIntObj(w->lastMask));
        break;
    }
    Tcl_Release((ClientData)w);
    return code;
}

// Creates the window, record, table reference, command and event handler, in that order, and
// configures last. The result is the window's path name, which is also the name of the new
// command.
static int ObjWidgetCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path ?option value ...?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, mainWin, Tcl_GetString(objv[1]), NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    Gv_SetClass(gvwin, "Objtest");
    ObjWidget *w = (ObjWidget *)Tcl_Alloc(sizeof(ObjWidget));
    // Cleanup may run before all options have been set, so the pointer fields must start as null
    // rather than as garbage.
    memset(w, 0, sizeof(*w));
    w->gvwin = gvwin;
    w->table = Gv_CreateOptionTable(interp, objSpecs);
    // gvtest::optiontable works on the table of the widget created last, unless its own "create"
    // has replaced it since.
    lastTable = w->table;
    w->widgetCmd =
        Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), ObjWidgetInstanceCmd, (ClientData)w, NULL);
    // Installed before the options are processed, because the failure path below relies on it to
    // free the record.
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, ObjWidgetEventProc, (ClientData)w);
    // Defaults are filled in first, then the options from the command line go through ObjConfigure
    // and its width check. Without such options the second step is skipped.
    if (Gv_InitOptions(interp, (char *)w, w->table, gvwin) != TCL_OK ||
        (objc > 2 && ObjConfigure(interp, w, objc - 2, objv + 2) != TCL_OK)) {
        // Destroying the window is the whole cleanup: its DestroyNotify makes ObjWidgetEventProc
        // free the options, table reference, command and record.
        Gv_DestroyWindow(gvwin);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    return TCL_OK;
}

// Lets a script take and drop table references without creating a widget, and look at the table's
// state through GvDebugConfig.
static int OptionTableCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"create", "delete", "debug", NULL};
    int op;
    if (objc != 2 || Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 1, objv, "create|delete|debug");
        }
        return TCL_ERROR;
    }
    if (op == 0) {
        // Asks for a table from the same templates as the widgets use, which adds a reference that
        // belongs to no widget.
        lastTable = Gv_CreateOptionTable(interp, objSpecs);
    } else if (op == 1) {
        if (lastTable != NULL) {
            Gv_DeleteOptionTable(lastTable);
        }
    } else {
        Tcl_SetObjResult(interp, GvDebugConfig(interp, lastTable));
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* The string-engine widget.                                                                 */

/* StrWidget: record of one gvtest::strwidget; freed when its window is destroyed. */
typedef struct StrWidget {
    Gv_Window gvwin;
    Tcl_Command widgetCmd;
    Gv_3DBorder border;
    int borderWidth;
    XColor *fg;
    Gv_Font font;
    int width;
    // Target of two entries in strSpecs: -height and the integer entry without a name.
    int height;
    int relief;
    Gv_Justify justify;
    Gv_Anchor anchor;
    char *text;
    Gv_Uid uid;
    double number;
    double mm;
    int cap;
    int join;
    Gv_Cursor cursor;
    Pixmap bitmap;
    Gv_Window window;
    // Written by the custom parse procedure in orientProcs, not by a built-in option type.
    int orient;
    int flag;
    int mono;
} StrWidget;

// Counterpart of OW for the string widget's record.
#define SW(f) offsetof(StrWidget, f)
// The -orient entry of strSpecs points here; the engine converts the value with these two
// procedures, one for parsing and one for printing.
static Gv_CustomOptionProcs orientProcs = {GvOrientParseProc, GvOrientPrintProc, NULL};
// Entries have one offset, since this engine stores just the parsed value. -background appears
// twice with the same offset: one entry for colour displays, one for monochrome. Synonyms refer to
// their target by database name, so -bd carries "borderWidth", where objSpecs would use
// "-borderwidth".
static Gv_ConfigTemplate strSpecs[] = {
    {GV_CFG_BORDER, "-background", "background", "Background", "#d9d9d9", SW(border),
     GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "white", SW(border),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, 0, NULL},
    {GV_CFG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {GV_CFG_BITMAP, "-bitmap", "bitmap", "Bitmap", "", SW(bitmap), GV_CFG_NULL_OK, NULL},
    {GV_CFG_BOOLEAN, "-boolean", "boolean", "Boolean", "0", SW(flag), 0, NULL},
    {GV_CFG_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", SW(borderWidth), 0, NULL},
    {GV_CFG_CAP_STYLE, "-capstyle", "capStyle", "CapStyle", "butt", SW(cap), 0, NULL},
    {GV_CFG_ACTIVE_CURSOR, "-cursor", "cursor", "Cursor", "", SW(cursor), GV_CFG_NULL_OK, NULL},
    {GV_CFG_DOUBLE, "-double", "double", "Double", "3.5", SW(number), 0, NULL},
    {GV_CFG_COLOR, "-foreground", "foreground", "Foreground", "black", SW(fg), GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_FONT, "-font", "font", "Font", "Courier 10", SW(font), 0, NULL},
    {GV_CFG_PIXELS, "-height", "height", "Height", "0", SW(height), 0, NULL},
    {GV_CFG_JOIN_STYLE, "-joinstyle", "joinStyle", "JoinStyle", "round", SW(join), 0, NULL},
    {GV_CFG_JUSTIFY, "-justify", "justify", "Justify", "left", SW(justify), 0, NULL},
    {GV_CFG_ANCHOR, "-anchor", "anchor", "Anchor", "center", SW(anchor), 0, NULL},
    {GV_CFG_MM, "-mm", "mm", "MM", "1", SW(mm), 0, NULL},
    {GV_CFG_CUSTOM, "-orient", "orient", "Orient", "horizontal", SW(orient), 0, &orientProcs},
    {GV_CFG_RELIEF, "-relief", "relief", "Relief", "flat", SW(relief), 0, NULL},
    {GV_CFG_STRING, "-text", "text", "Text", "", SW(text), 0, NULL},
    {GV_CFG_UID, "-uid", "uid", "Uid", "", SW(uid), GV_CFG_NULL_OK, NULL},
    {GV_CFG_INT, "-width", "width", "Width", "0", SW(width), 0, NULL},
    {GV_CFG_INT, NULL, NULL, NULL, NULL, SW(height), 0, NULL},
    {GV_CFG_WINDOW, "-window", "window", "Window", "", SW(window), GV_CFG_NULL_OK, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}};

// String-engine counterpart of ObjWidgetEventProc. There is no table reference to give back,
// because strSpecs is static and is passed to the engine on each call. The options are freed while
// the record still holds their values.
static void StrWidgetEventProc(ClientData clientData, XEvent *eventPtr)
{
    StrWidget *w = (StrWidget *)clientData;
    if (eventPtr->type != DestroyNotify) {
        return;
    }
    Gv_FreeOptions(strSpecs, (char *)w, Gv_Display(w->gvwin), 0);
    Tcl_DeleteCommandFromToken(Gv_Interp(w->gvwin), w->widgetCmd);
    Tcl_EventuallyFree((ClientData)w, TCL_DYNAMIC);
}

/* Copies the strings of objv into a NULL-ended array for the string engine. */
static int StrConfigure(Tcl_Interp *interp, StrWidget *w, int objc, Tcl_Obj *const objv[],
                        int flags)
{
    // With GV_CFG_OBJS the array really holds Tcl_Obj pointers; the cast just fits them through
    // the string parameter. The flag must reach the engine unchanged, or it would read the objects
    // as text.
    if (flags & GV_CFG_OBJS) {
        return Gv_ConfigureWidget(interp, w->gvwin, strSpecs, objc, (const char **)objv, (char *)w,
                                  flags);
    }
    // One slot more than there are arguments, for the closing NULL: four arguments need five
    // pointers.
    const char **argv = (const char **)Tcl_Alloc((unsigned)(objc + 1) * sizeof(char *));
    for (int i = 0; i < objc; i++) {
        // Borrowed pointers: the strings still belong to the objects in objv, so later just the
        // array is freed.
        argv[i] = Tcl_GetString(objv[i]);
    }
    argv[objc] = NULL;
    int code = Gv_ConfigureWidget(interp, w->gvwin, strSpecs, objc, argv, (char *)w, flags);
    Tcl_Free((char *)argv);
    return code;
}

// Runs the operations of one string widget. The engine calls leave their value or message in the
// interpreter themselves, so their return code is passed straight on.
static int StrWidgetInstanceCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"configure", "cget", "argvonly", "objs", NULL};
    enum { OP_CONFIGURE, OP_CGET, OP_ARGVONLY, OP_OBJS };
    StrWidget *w = (StrWidget *)clientData;
    int op;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "op ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    switch (op) {
    case OP_CONFIGURE:
        if (objc <= 3) {
            return Gv_ConfigureInfo(interp, w->gvwin, strSpecs, (char *)w,
                                    objc == 3 ? Tcl_GetString(objv[2]) : NULL, 0);
        }
        // GV_CFG_ARGV_ONLY limits the change to the options named in the call; defaults are not
        // applied again over earlier settings.
        return StrConfigure(interp, w, objc - 2, objv + 2, GV_CFG_ARGV_ONLY);
    case OP_CGET:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        return Gv_ConfigureValue(interp, w->gvwin, strSpecs, (char *)w, Tcl_GetString(objv[2]), 0);
    case OP_ARGVONLY:
        return StrConfigure(interp, w, objc - 2, objv + 2, GV_CFG_ARGV_ONLY);
    case OP_OBJS:
        // Same effect as "argvonly", but the arguments go to the engine as objects, which
        // exercises its other input path.
        return StrConfigure(interp, w, objc - 2, objv + 2, GV_CFG_OBJS | GV_CFG_ARGV_ONLY);
    }
    return TCL_OK;
}

// Follows the same steps as ObjWidgetCmd, but without an option table and with a single configure
// call for defaults and arguments together.
static int StrWidgetCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path ?option value ...?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, mainWin, Tcl_GetString(objv[1]), NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    Gv_SetClass(gvwin, "Strtest");
    StrWidget *w = (StrWidget *)Tcl_Alloc(sizeof(StrWidget));
    memset(w, 0, sizeof(*w));
    w->gvwin = gvwin;
    w->widgetCmd =
        Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), StrWidgetInstanceCmd, (ClientData)w, NULL);
    // Has to be in place before StrConfigure, since the failure path frees the record by
    // destroying the window.
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, StrWidgetEventProc, (ClientData)w);
    // Flags of 0 let the engine apply defaults as well. The call is therefore made even when no
    // options were given; the array then holds nothing but the NULL.
    if (StrConfigure(interp, w, objc - 2, objv + 2, 0) != TCL_OK) {
        Gv_DestroyWindow(gvwin);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Fonts and layouts.                                                                        */

static int FontCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"measure", "xlfd",     "ps",   "underline",
                                      "debug",   "subfonts", "draw", NULL};
    // Same order as ops, whose positions are used as the case numbers.
    enum { OP_MEASURE, OP_XLFD, OP_PS, OP_UNDERLINE, OP_DEBUG, OP_SUBFONTS, OP_DRAW };
    int op;
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "op arg ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    // Handled before a font is allocated: the argument is a name to be parsed, and no font has to
    // exist for it.
    if (op == OP_XLFD) {
        GvFontAttributes fa;
        GvXLFDAttributes xa;
        if (GvFontParseXLFD(Tcl_GetString(objv[2]), &fa, &xa) != TCL_OK) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("not an XLFD name", -1));
            return TCL_ERROR;
        }
        char buf[300];
        // Parts that the parser left as null are printed as empty braces, so the result keeps its
        // eight elements.
        snprintf(buf, sizeof(buf), "{%s} %d %d %d {%s} %d %d {%s}", fa.family ? fa.family : "",
                 fa.size, fa.weight, fa.slant, xa.foundry ? xa.foundry : "", xa.slant, xa.setwidth,
                 xa.charset ? xa.charset : "");
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        return TCL_OK;
    }
    // Also done before the allocation below, so the report does not include a reference taken by
    // this call itself.
    if (op == OP_DEBUG) {
        Tcl_SetObjResult(interp, GvDebugFont(mainWin, Tcl_GetString(objv[2])));
        return TCL_OK;
    }
    // From here on a font reference is held. The cases report errors through code and break, so
    // that Gv_FreeFont at the end is reached.
    Gv_Font font = Gv_AllocFontFromObj(interp, mainWin, objv[2]);
    if (font == NULL) {
        return TCL_ERROR;
    }
    // The "underline" operation reads metrics directly from the font's internal record.
    GvFontRec *f = (GvFontRec *)font;
    int code = TCL_OK;
    char buf[200];
    switch (op) {
    case OP_MEASURE: {
        int maxLength, flags, width;
        if (objc != 6 || Tcl_GetIntFromObj(interp, objv[4], &maxLength) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[5], &flags) != TCL_OK) {
            code = TCL_ERROR;
            break;
        }
        int length;
        const char *s = Tcl_GetStringFromObj(objv[3], &length);
        // The length from Tcl_GetStringFromObj is in bytes, not characters. The result shows the
        // function's return value first and then the width it stored.
        int n = Gv_MeasureChars(font, s, length, maxLength, flags, &width);
        snprintf(buf, sizeof(buf), "%d %d", n, width);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    }
    case OP_PS: {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        int size = Gv_PostscriptFontName(font, &ds);
        snprintf(buf, sizeof(buf), " %d", size);
        Tcl_DStringAppend(&ds, buf, -1);
        // Hands the finished string, name and then size, to the interpreter and resets the buffer,
        // so no separate free is needed.
        Tcl_DStringResult(interp, &ds);
        break;
    }
    case OP_UNDERLINE:
        snprintf(buf, sizeof(buf), "%d %d %d %d", f->underlinePos, f->underlineHeight,
                 f->fm.descent, f->tabWidth);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    case OP_SUBFONTS:
        /* subfonts FONT ?TEXT?: the faces in use once TEXT has been measured. */
        if (objc == 4) {
            Gv_TextWidth(font, Tcl_GetString(objv[3]), -1);
        }
        GvpGetSubFonts(interp, font);
        break;
    case OP_DRAW: {
        /* draw FONT PATH TEXT X Y: black text on the window. */
        Gv_Window gvwin;
        int x, y;
        // The argument count is tested first, which makes the objv accesses after it valid; gvwin,
        // x and y are set as a side effect of the tests.
        if (objc != 7 ||
            (gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[3]), mainWin)) == NULL ||
            Tcl_GetIntFromObj(interp, objv[5], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[6], &y) != TCL_OK) {
            code = TCL_ERROR;
            break;
        }
        // The window id used below exists only once the window has really been created, which may
        // not have happened yet.
        Gv_MakeWindowExist(gvwin);
        XGCValues gcValues;
        gcValues.foreground = 0;
        GC gc = XCreateGC(Gv_Display(gvwin), Gv_WindowId(gvwin), GCForeground, &gcValues);
        int length;
        const char *s = Tcl_GetStringFromObj(objv[4], &length);
        Gv_DrawChars(Gv_Display(gvwin), Gv_WindowId(gvwin), gc, font, s, length, x, y);
        XFreeGC(Gv_Display(gvwin), gc);
        break;
    }
    }
    // Shared exit for success and failure; it drops the reference taken before the switch.
    Gv_FreeFont(font);
    return code;
}

/* The layout under test, its font and a copy of its text (freed by the next layout). */
static Gv_TextLayout curLayout;
// Reference held for as long as the layout lives, because later calls still measure and draw with
// this font.
static Gv_Font curLayoutFont;
// The layout is computed from this copy, since the string of the script's argument may be gone by
// the next call.
static char *curLayoutText;

// Makes one layout and then queries or draws it in later calls. Operations that format their
// answer into buf break to the common end; "chunks", "ps" and "draw" return by themselves.
static int LayoutCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const ops[] = {"make",      "chunks", "point", "bbox", "distance",
                                      "intersect", "ps",     "draw",  NULL};
    enum { OP_MAKE, OP_CHUNKS, OP_POINT, OP_BBOX, OP_DISTANCE, OP_INTERSECT, OP_PS, OP_DRAW };
    int op;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "op ?arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    if (op != OP_MAKE && curLayout == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("no layout", -1));
        return TCL_ERROR;
    }
    // Missing numbers count as 0: "point 5" asks about the position 5, 0.
    int a[4] = {0, 0, 0, 0};
    // "make" and "draw" are left out because their first argument is a font or a window path, not
    // a number.
    if (op != OP_MAKE && op != OP_DRAW) {
        for (int i = 2; i < objc && i < 6; i++) {
            if (Tcl_GetIntFromObj(interp, objv[i], &a[i - 2]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
    }
    char buf[200];
    switch (op) {
    case OP_MAKE: {
        /* make FONT TEXT ?wrap? ?justify? ?flags? */
        if (objc < 4 || objc > 7) {
            Tcl_WrongNumArgs(interp, 2, objv, "font text ?wrap? ?justify? ?flags?");
            return TCL_ERROR;
        }
        int wrap = 0, flags = 0;
        Gv_Justify justify = GV_JUSTIFY_LEFT;
        // The optional arguments are parsed before anything is freed, so a bad one leaves the
        // current layout usable.
        if ((objc > 4 && Tcl_GetIntFromObj(interp, objv[4], &wrap) != TCL_OK) ||
            (objc > 5 && Gv_GetJustifyFromObj(interp, objv[5], &justify) != TCL_OK) ||
            (objc > 6 && Tcl_GetIntFromObj(interp, objv[6], &flags) != TCL_OK)) {
            return TCL_ERROR;
        }
        // The new font is taken before the old one is released. If it fails, the old layout stays;
        // if both are the same font, its reference count does not drop to zero in between.
        Gv_Font font = Gv_AllocFontFromObj(interp, Gv_MainWindow(interp), objv[2]);
        if (font == NULL) {
            return TCL_ERROR;
        }
        Gv_FreeTextLayout(curLayout);
        Gv_FreeFont(curLayoutFont);
        Tcl_Free(curLayoutText);
        curLayoutFont = font;
        int length;
        const char *s = Tcl_GetStringFromObj(objv[3], &length);
        // One byte more for the terminating null, which the copy includes: "abc" takes four bytes.
        curLayoutText = Tcl_Alloc((unsigned)length + 1);
        memcpy(curLayoutText, s, (size_t)length + 1);
        int width, height;
        // Uses the private copy, not the argument's string; -1 means up to the terminating null.
        curLayout =
            Gv_ComputeTextLayout(font, curLayoutText, -1, wrap, justify, flags, &width, &height);
        snprintf(buf, sizeof(buf), "%d %d", width, height);
        break;
    }
    case OP_CHUNKS: {
        /* Chunks are reached through the layout's character boxes (the record is private). */
        Tcl_Obj *list = Tcl_NewListObj(0, NULL);
        // The number of boxes is not known beforehand, so the index runs until Gv_CharBbox reports
        // that there is none.
        for (int i = 0;; i++) {
            int x, y, w, h;
            if (!Gv_CharBbox(curLayout, i, &x, &y, &w, &h)) {
                break;
            }
            snprintf(buf, sizeof(buf), "%d %d %d %d", x, y, w, h);
            Tcl_ListObjAppendElement(NULL, list, Tcl_NewStringObj(buf, -1));
        }
        Tcl_SetObjResult(interp, list);
        return TCL_OK;
    }
    case OP_POINT:
        snprintf(buf, sizeof(buf), "%d", Gv_PointToChar(curLayout, a[0], a[1]));
        break;
    case OP_BBOX: {
        int x, y, w, h;
        int ok = Gv_CharBbox(curLayout, a[0], &x, &y, &w, &h);
        // An index without a box gives the word "none" instead of an error, so tests can probe
        // past the end.
        if (ok) {
            snprintf(buf, sizeof(buf), "%d %d %d %d", x, y, w, h);
        } else {
            snprintf(buf, sizeof(buf), "none");
        }
        break;
    }
    case OP_DISTANCE:
        snprintf(buf, sizeof(buf), "%d", Gv_DistanceToTextLayout(curLayout, a[0], a[1]));
        break;
    case OP_INTERSECT:
        snprintf(buf, sizeof(buf), "%d", Gv_IntersectTextLayout(curLayout, a[0], a[1], a[2], a[3]));
        break;
    case OP_PS:
        // Clears earlier result text, so that what the command returns is just the PostScript for
        // this layout.
        Tcl_ResetResult(interp);
        Gv_TextLayoutToPostscript(interp, curLayout);
        return TCL_OK;
    case OP_DRAW: {
        Gv_Window gvwin;
        // These defaults draw the whole text; a last of -1 sets no end.
        int x, y, first = 0, last = -1;
        if (objc < 5 ||
            (gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), Gv_MainWindow(interp))) ==
                NULL ||
            Tcl_GetIntFromObj(interp, objv[3], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[4], &y) != TCL_OK ||
            (objc > 5 && Tcl_GetIntFromObj(interp, objv[5], &first) != TCL_OK) ||
            (objc > 6 && Tcl_GetIntFromObj(interp, objv[6], &last) != TCL_OK)) {
            return TCL_ERROR;
        }
        Gv_MakeWindowExist(gvwin);
        XGCValues gcValues;
        gcValues.foreground = 0;
        GC gc = XCreateGC(Gv_Display(gvwin), Gv_WindowId(gvwin), GCForeground, &gcValues);
        Gv_DrawTextLayout(Gv_Display(gvwin), Gv_WindowId(gvwin), gc, curLayout, x, y, first, last);
        XFreeGC(Gv_Display(gvwin), gc);
        return TCL_OK;
    }
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

/* Drops the layout under test when the main window goes (fonts must all be freed then). */
static void LayoutMainGone(ClientData, XEvent *eventPtr)
{
    if (eventPtr->type == DestroyNotify) {
        // The layout goes before the font and text it was built from. Setting the statics to NULL
        // makes later operations answer "no layout" and keeps a second release from touching freed
        // memory.
        Gv_FreeTextLayout(curLayout);
        curLayout = NULL;
        Gv_FreeFont(curLayoutFont);
        curLayoutFont = NULL;
        Tcl_Free(curLayoutText);
        curLayoutText = NULL;
    }
}

// Run for an interpreter once the test module is initialised; creates the commands and ties the
// kept layout to the life of the main window.
static int GvtestConfigInit(Tcl_Interp *interp)
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    // Without a main window there is nothing to attach the handler to, but the commands are still
    // created.
    if (mainWin != NULL) {
        Gv_CreateEventHandler(mainWin, StructureNotifyMask, LayoutMainGone, NULL);
    }
    Tcl_CreateObjCommand(interp, "gvtest::objwidget", ObjWidgetCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::strwidget", StrWidgetCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::optiontable", OptionTableCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::font", FontCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::layout", LayoutCmd, NULL, NULL);
    return TCL_OK;
}

// The variable exists for its initialiser, which registers the init procedure during static
// initialisation, before any code here is called. The order between source files is not fixed
// then, so GvtestRegister must not depend on other files' dynamically initialised objects.
static int registered = GvtestRegister(GvtestConfigInit);
