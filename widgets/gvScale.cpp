/*
 * gvScale.cpp --
 *
 *	The scale widget, portable half: a numeric value shown as the position of a slider in a
 *	trough. This file holds the options, creation, configuration, the value handling (rounding,
 *	clamping, the variable and the command), the geometry, the widget command and the event
 *	handling. Drawing, the record's allocation and hit-testing are in platform/gvWinScale.cpp.
 *	Pointer behaviour lives in the class bindings (library/scale.tcl).
 */
#include "gvScale.h"
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#define OFF(field) ((int)offsetof(GvScaleRec, field))
#define NOSLOT (-1)

#define TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)
#define EVENT_MASK (ExposureMask | StructureNotifyMask | FocusChangeMask)

static const char *const orientStrings[] = {"horizontal", "vertical", NULL};
static const char *const stateStrings[] = {"active", "disabled", "normal", NULL};

/* The scale's options, in alphabetical order (object engine). */
static const Gv_OptionTemplate scaleOptions[] = {
    {GV_OPT_BORDER, "-activebackground", "activeBackground", "Foreground", "SystemButtonFace",
     NOSLOT, OFF(activeBackground), 0, "Black", 0},
    {GV_OPT_BORDER, "-background", "background", "Background", "SystemButtonFace", NOSLOT,
     OFF(background), 0, "White", 0},
    {GV_OPT_DOUBLE, "-bigincrement", "bigIncrement", "BigIncrement", "0", NOSLOT, OFF(bigIncrement),
     0, NULL, 0},
    {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-borderwidth", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-background", 0},
    {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", NOSLOT, OFF(borderWidth), 0,
     NULL, 0},
    {GV_OPT_STRING, "-command", "command", "Command", "", NOSLOT, OFF(command), GV_OPT_NULL_OK,
     NULL, 0},
    {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "", NOSLOT, OFF(cursor), GV_OPT_NULL_OK, NULL,
     0},
    {GV_OPT_INT, "-digits", "digits", "Digits", "0", NOSLOT, OFF(digits), 0, NULL, 0},
    {GV_OPT_SYNONYM, "-fg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-foreground", 0},
    {GV_OPT_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", NOSLOT, OFF(font), 0, NULL, 0},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemButtonText", NOSLOT,
     OFF(foreground), 0, "Black", 0},
    {GV_OPT_DOUBLE, "-from", "from", "From", "0", NOSLOT, OFF(from), 0, NULL, 0},
    {GV_OPT_BORDER, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", NOSLOT, OFF(highlightBackground), 0, "White", 0},
    {GV_OPT_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     NOSLOT, OFF(highlightColor), 0, NULL, 0},
    {GV_OPT_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "2", NOSLOT,
     OFF(highlightThickness), 0, NULL, 0},
    {GV_OPT_STRING, "-label", "label", "Label", "", NOSLOT, OFF(label), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_PIXELS, "-length", "length", "Length", "100", NOSLOT, OFF(length), 0, NULL, 0},
    {GV_OPT_STRING_TABLE, "-orient", "orient", "Orient", "vertical", NOSLOT, OFF(orient), 0,
     orientStrings, 0},
    {GV_OPT_RELIEF, "-relief", "relief", "Relief", "flat", NOSLOT, OFF(relief), 0, NULL, 0},
    {GV_OPT_INT, "-repeatdelay", "repeatDelay", "RepeatDelay", "300", NOSLOT, OFF(repeatDelay), 0,
     NULL, 0},
    {GV_OPT_INT, "-repeatinterval", "repeatInterval", "RepeatInterval", "100", NOSLOT,
     OFF(repeatInterval), 0, NULL, 0},
    {GV_OPT_DOUBLE, "-resolution", "resolution", "Resolution", "1", NOSLOT, OFF(resolution), 0,
     NULL, 0},
    {GV_OPT_BOOLEAN, "-showvalue", "showValue", "ShowValue", "1", NOSLOT, OFF(showValue), 0, NULL,
     0},
    {GV_OPT_PIXELS, "-sliderlength", "sliderLength", "SliderLength", "30", NOSLOT,
     OFF(sliderLength), 0, NULL, 0},
    {GV_OPT_RELIEF, "-sliderrelief", "sliderRelief", "SliderRelief", "raised", NOSLOT,
     OFF(sliderRelief), 0, NULL, 0},
    {GV_OPT_STRING_TABLE, "-state", "state", "State", "normal", NOSLOT, OFF(state), 0, stateStrings,
     0},
    {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", NULL, OFF(takeFocus), NOSLOT,
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_DOUBLE, "-tickinterval", "tickInterval", "TickInterval", "0", NOSLOT, OFF(tickInterval),
     0, NULL, 0},
    {GV_OPT_DOUBLE, "-to", "to", "To", "100", NOSLOT, OFF(to), 0, NULL, 0},
    {GV_OPT_COLOR, "-troughcolor", "troughColor", "Background", "SystemScrollbar", NOSLOT,
     OFF(troughColor), 0, "White", 0},
    {GV_OPT_STRING, "-variable", "variable", "Variable", "", OFF(variable), NOSLOT, GV_OPT_NULL_OK,
     NULL, 0},
    {GV_OPT_PIXELS, "-width", "width", "Width", "15", NOSLOT, OFF(width), 0, NULL, 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, NOSLOT, 0, NULL, 0},
};

/* Subcommands of the widget command. */
static const char *const scaleCommands[] = {"cget",     "configure", "coords", "get",
                                            "identify", "set",       NULL};
enum ScaleSubcommand { CMD_CGET, CMD_CONFIGURE, CMD_COORDS, CMD_GET, CMD_IDENTIFY, CMD_SET };

GV_LOCAL void ScaleWorldChanged(ClientData instanceData);
static const GvClassProcs scaleClassProcs = {NULL, ScaleWorldChanged, NULL};

GV_LOCAL int ScaleWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[]);
GV_LOCAL void ScaleCmdDeletedProc(ClientData clientData);
GV_LOCAL void ScaleEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL char *ScaleVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                            const char *name2, int flags);
GV_LOCAL int ConfigureScale(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc,
                            Tcl_Obj *const objv[]);
GV_LOCAL void ComputeScaleGeometry(GvScaleRec *scalePtr);

/*
 * Gv_ScaleObjCmd --
 *	"scale pathName ?option value ...?": creates a scale and its widget command. The first
 *	call in an interpreter compiles the options and keeps the table as the command's client
 *	data. Any failure destroys the new window again. Result: the path name.
 */
int Gv_ScaleObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_OptionTable optionTable = (Gv_OptionTable)clientData;
    if (optionTable == NULL) {
        optionTable = Gv_CreateOptionTable(interp, scaleOptions);
        Tcl_CmdInfo info;
        if (Tcl_GetCommandInfo(interp, Tcl_GetString(objv[0]), &info)) {
            info.objClientData = (ClientData)optionTable;
            Tcl_SetCommandInfo(interp, Tcl_GetString(objv[0]), &info);
        }
    }
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?options?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, mainWin, Tcl_GetString(objv[1]), NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    Gv_SetClass(gvwin, "Scale");

    GvScaleRec *scalePtr = GvpCreateScale(gvwin);
    scalePtr->window = gvwin;
    scalePtr->display = Gv_Display(gvwin);
    scalePtr->interp = interp;
    scalePtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), ScaleWidgetObjCmd,
                                                 (ClientData)scalePtr, ScaleCmdDeletedProc);
    scalePtr->optionTable = optionTable;
    scalePtr->orient = 1;
    scalePtr->resolution = 1.0;
    scalePtr->state = GV_STATE_NORMAL;
    scalePtr->sliderRelief = GV_RELIEF_RAISED;
    scalePtr->cursor = None;
    scalePtr->troughFillGC = None;
    scalePtr->blitGC = None;
    scalePtr->textGC = None;
    scalePtr->flags = GV_SCALE_FORCE_SET;
    strcpy(scalePtr->valueFormat, "%.0f");

    GvSetClassProcs(gvwin, &scaleClassProcs, (ClientData)scalePtr);
    Gv_CreateEventHandler(gvwin, EVENT_MASK, ScaleEventProc, (ClientData)scalePtr);

    /* Held while configuring: traces of the variable may destroy the widget. */
    Tcl_Preserve((ClientData)scalePtr);
    if (Gv_InitOptions(interp, (char *)scalePtr, optionTable, gvwin) != TCL_OK ||
        ConfigureScale(interp, scalePtr, objc - 2, objv + 2) != TCL_OK) {
        if (scalePtr->window != NULL) {
            Gv_DestroyWindow(scalePtr->window);
        }
        Tcl_Release((ClientData)scalePtr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)scalePtr);
    return TCL_OK;
}

/*
 * GvRoundToResolution --
 *	Result: value rounded to the nearest multiple of the resolution (halves away from the
 *	multiple below for positive remainders); the value itself without a positive resolution.
 */
double GvRoundToResolution(GvScaleRec *scalePtr, double value)
{
    double r = scalePtr->resolution;
    if (r <= 0) {
        return value;
    }
    double n = floor(value / r);
    double base = n * r;
    double rem = value - base;
    if (rem >= 0) {
        return (rem >= r / 2) ? (n + 1) * r : base;
    }
    return (rem <= -r / 2) ? (n - 1) * r : base;
}

/* Formats value with the scale's format into buf (GV_SCALE_VALUE_SPACE bytes). */
GV_LOCAL void FormatValue(GvScaleRec *scalePtr, double value, char *buf)
{
    snprintf(buf, GV_SCALE_VALUE_SPACE, scalePtr->valueFormat, value);
}

/*
 * WriteScaleVariable --
 *	Sets the -variable (global) to the formatted value; the scale's own trace ignores it.
 */
GV_LOCAL void WriteScaleVariable(GvScaleRec *scalePtr)
{
    if (scalePtr->variable == NULL) {
        return;
    }
    char buf[GV_SCALE_VALUE_SPACE];
    FormatValue(scalePtr, scalePtr->value, buf);
    scalePtr->flags |= GV_SCALE_WRITING_VAR;
    Tcl_SetVar2Ex(scalePtr->interp, Tcl_GetString(scalePtr->variable), NULL,
                  Tcl_NewStringObj(buf, -1), TCL_GLOBAL_ONLY);
    scalePtr->flags &= ~GV_SCALE_WRITING_VAR;
}

/*
 * GvScaleSetValue --
 *	Rounds and clamps value and makes it the scale's value (unless it is already). With
 *	invokeCommand the -command runs at the next redisplay; with setVariable the variable is
 *	written. Schedules a slider redraw.
 */
void GvScaleSetValue(GvScaleRec *scalePtr, double value, int setVariable, int invokeCommand)
{
    value = GvRoundToResolution(scalePtr, value);
    if (scalePtr->from < scalePtr->to) {
        if (value <= scalePtr->from) {
            value = scalePtr->from;
        } else if (value >= scalePtr->to) {
            value = scalePtr->to;
        }
    } else {
        if (value >= scalePtr->from) {
            value = scalePtr->from;
        } else if (value <= scalePtr->to) {
            value = scalePtr->to;
        }
    }
    if (scalePtr->flags & GV_SCALE_FORCE_SET) {
        scalePtr->flags &= ~GV_SCALE_FORCE_SET;
    } else if (value == scalePtr->value) {
        return;
    }
    scalePtr->value = value;
    if (invokeCommand) {
        scalePtr->flags |= GV_SCALE_RUN_COMMAND;
    }
    GvEventuallyRedrawScale(scalePtr, GV_SCALE_DRAW_SLIDER);
    if (setVariable && scalePtr->variable != NULL) {
        WriteScaleVariable(scalePtr);
    }
}

/* The length of the long axis that the slider's centre can travel. */
GV_LOCAL int ScaleSpan(GvScaleRec *scalePtr)
{
    Gv_Window gvwin = scalePtr->window;
    int size = scalePtr->orient ? Gv_Height(gvwin) : Gv_Width(gvwin);
    return size - scalePtr->sliderLength - 2 * scalePtr->frameInset - 2 * scalePtr->borderWidth;
}

/*
 * GvScaleValueToPixel --
 *	Result: the coordinate along the long axis of the slider's centre for value.
 */
int GvScaleValueToPixel(GvScaleRec *scalePtr, double value)
{
    int span = ScaleSpan(scalePtr);
    int offset = 0;
    double range = scalePtr->to - scalePtr->from;
    if (range != 0) {
        double d = (value - scalePtr->from) * span / range + 0.5;
        if (d < 0) {
            offset = 0;
        } else if (d > span) {
            offset = span;
        } else {
            offset = (int)d;
        }
        if (offset > span) {
            offset = span;
        }
        if (offset < 0) {
            offset = 0;
        }
    }
    return offset + scalePtr->sliderLength / 2 + scalePtr->frameInset + scalePtr->borderWidth;
}

/*
 * GvScalePixelToValue --
 *	Result: the rounded value whose slider centre is nearest to window point x, y; the
 *	current value when the slider cannot move.
 */
double GvScalePixelToValue(GvScaleRec *scalePtr, int x, int y)
{
    int span = ScaleSpan(scalePtr);
    if (span <= 0) {
        return scalePtr->value;
    }
    int p = scalePtr->orient ? y : x;
    double f =
        (double)(p - (scalePtr->sliderLength / 2 + scalePtr->frameInset + scalePtr->borderWidth)) /
        span;
    if (f < 0) {
        f = 0;
    } else if (f > 1) {
        f = 1;
    }
    return GvRoundToResolution(scalePtr, scalePtr->from + f * (scalePtr->to - scalePtr->from));
}

/*
 * GvEventuallyRedrawScale --
 *	Adds what (GV_SCALE_DRAW_SLIDER, GV_SCALE_DRAW_REST) to the pending redraw of a mapped
 *	scale and queues one idle redisplay.
 */
void GvEventuallyRedrawScale(GvScaleRec *scalePtr, int what)
{
    if (what == 0 || scalePtr->window == NULL || !Gv_IsMapped(scalePtr->window)) {
        return;
    }
    if (!(scalePtr->flags & GV_SCALE_DRAW_QUEUED)) {
        scalePtr->flags |= GV_SCALE_DRAW_QUEUED;
        Tcl_DoWhenIdle(GvpDisplayScale, (ClientData)scalePtr);
    }
    scalePtr->flags |= what;
}

/* floor(log10(x)) for x > 0, kept within +-400 so that infinite bounds stay harmless. */
GV_LOCAL int Log10Floor(double x)
{
    double e = floor(log10(x));
    if (!(e > -400)) {
        return -400;
    }
    return (e < 400) ? (int)e : 400;
}

/*
 * ComputeFormat --
 *	Builds the printf format for values: enough digits to tell apart the values that the
 *	resolution (or the pixels of -length) can distinguish, fixed-point unless an exponent
 *	is shorter.
 */
GV_LOCAL void ComputeFormat(GvScaleRec *scalePtr)
{
    double m = fabs(scalePtr->from);
    if (fabs(scalePtr->to) > m) {
        m = fabs(scalePtr->to);
    }
    if (m == 0) {
        m = 1;
    }
    int most = Log10Floor(m);
    int d = scalePtr->digits;
    if (d <= 0) {
        int least = 0;
        if (scalePtr->resolution > 0) {
            least = Log10Floor(scalePtr->resolution);
        } else {
            double x = fabs(scalePtr->from - scalePtr->to);
            if (scalePtr->length > 0) {
                x /= scalePtr->length;
            }
            least = (x > 0) ? Log10Floor(x) : 0;
        }
        d = most - least + 1;
        if (d < 1) {
            d = 1;
        }
    }
    /* Keep the precision within what printf can use and our buffers can hold. */
    if (d > 300) {
        d = 300;
    }
    int e = d + 4 + ((d > 1) ? 1 : 0);
    int after = d - most - 1;
    if (after < 0) {
        after = 0;
    }
    if (after > 300) {
        after = 300;
    }
    int f = (most >= 0) ? most + after : after;
    if (after > 0) {
        f++;
    }
    if (most < 0) {
        f++;
    }
    if (f <= e) {
        snprintf(scalePtr->valueFormat, sizeof(scalePtr->valueFormat), "%%.%df", after);
    } else {
        snprintf(scalePtr->valueFormat, sizeof(scalePtr->valueFormat), "%%.%de", d - 1);
    }
}

/*
 * ScaleCommonSteps --
 *	What follows from the options after each configure pass: the value from the variable,
 *	the rounded bounds and tick interval, the format, the label length, the background and
 *	the insets.
 */
GV_LOCAL void ScaleCommonSteps(Tcl_Interp *interp, GvScaleRec *scalePtr)
{
    if (scalePtr->variable != NULL) {
        Tcl_Obj *valuePtr =
            Tcl_GetVar2Ex(interp, Tcl_GetString(scalePtr->variable), NULL, TCL_GLOBAL_ONLY);
        double v;
        if (valuePtr != NULL && Tcl_GetDoubleFromObj(NULL, valuePtr, &v) == TCL_OK) {
            scalePtr->value = GvRoundToResolution(scalePtr, v);
        }
    }
    scalePtr->from = GvRoundToResolution(scalePtr, scalePtr->from);
    scalePtr->to = GvRoundToResolution(scalePtr, scalePtr->to);
    scalePtr->tickInterval = GvRoundToResolution(scalePtr, scalePtr->tickInterval);
    double range = scalePtr->to - scalePtr->from;
    if ((range < 0 && scalePtr->tickInterval > 0) || (range >= 0 && scalePtr->tickInterval < 0)) {
        scalePtr->tickInterval = -scalePtr->tickInterval;
    }
    ComputeFormat(scalePtr);
    scalePtr->labelChars = (scalePtr->label != NULL) ? (int)strlen(scalePtr->label) : 0;
    if (scalePtr->background != NULL) {
        Gv_SetBackgroundFromBorder(scalePtr->window, scalePtr->background);
    }
    /*
     * The layout adds and doubles these: they are kept within what a native window can be,
     * so that no sum overflows, and a negative border counts as none.
     */
    scalePtr->highlightThickness = GvClampInset(scalePtr->highlightThickness);
    scalePtr->borderWidth = GvClampInset(scalePtr->borderWidth);
    scalePtr->width = GvClampInset(scalePtr->width);
    scalePtr->length = GvClampInset(scalePtr->length);
    scalePtr->sliderLength = GvClampInset(scalePtr->sliderLength);
    scalePtr->frameInset = scalePtr->highlightThickness + scalePtr->borderWidth;
}

/*
 * ConfigureScale --
 *	Applies option/value pairs all or nothing (a failure restores every option and is the
 *	result), then settles the value, writes and traces the variable and recomputes the
 *	widget. The value is clamped and rounded; the -command runs at the next redisplay.
 */
GV_LOCAL int ConfigureScale(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc,
                            Tcl_Obj *const objv[])
{
    double oldValue = scalePtr->value;
    if (scalePtr->variable != NULL) {
        Tcl_UntraceVar(interp, Tcl_GetString(scalePtr->variable), TRACE_FLAGS, ScaleVarProc,
                       (ClientData)scalePtr);
    }
    Gv_SavedOptions savedOptions;
    Tcl_Obj *errorResult = NULL;
    int error;
    for (error = 0; error <= 1; error++) {
        if (!error) {
            if (Gv_SetOptions(interp, (char *)scalePtr, scalePtr->optionTable, objc, objv,
                              scalePtr->window, &savedOptions, NULL) != TCL_OK) {
                continue;
            }
        } else {
            errorResult = Tcl_GetObjResult(interp);
            Tcl_IncrRefCount(errorResult);
            Gv_RestoreSavedOptions(&savedOptions);
        }
        ScaleCommonSteps(interp, scalePtr);
        break;
    }
    if (!error) {
        Gv_FreeSavedOptions(&savedOptions);
    }

    GvScaleSetValue(scalePtr, scalePtr->value, 0, 1);

    if (scalePtr->variable != NULL) {
        const char *name = Tcl_GetString(scalePtr->variable);
        Tcl_Obj *valuePtr = Tcl_GetVar2Ex(interp, name, NULL, TCL_GLOBAL_ONLY);
        double v;
        if (valuePtr == NULL || scalePtr->value != oldValue ||
            Tcl_GetDoubleFromObj(NULL, valuePtr, &v) != TCL_OK || v != scalePtr->value) {
            WriteScaleVariable(scalePtr);
        }
        /* A trace of the script's own may have destroyed the widget meanwhile. */
        if (scalePtr->window != NULL && scalePtr->variable != NULL) {
            Tcl_TraceVar(interp, Tcl_GetString(scalePtr->variable), TRACE_FLAGS, ScaleVarProc,
                         (ClientData)scalePtr);
        }
    }
    if (scalePtr->window == NULL) {
        if (errorResult != NULL) {
            Tcl_DecrRefCount(errorResult);
        }
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("scale widget was destroyed during configuration", -1));
        return TCL_ERROR;
    }
    ScaleWorldChanged((ClientData)scalePtr);
    if (error) {
        Tcl_SetObjResult(interp, errorResult);
        Tcl_DecrRefCount(errorResult);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * ScaleWorldChanged --
 *	Rebuilds the GCs from the options and the fonts, the geometry, and redraws everything.
 *	Also the class procedure called when fonts change.
 */
GV_LOCAL void ScaleWorldChanged(ClientData instanceData)
{
    GvScaleRec *scalePtr = (GvScaleRec *)instanceData;
    Gv_Window gvwin = scalePtr->window;
    if (gvwin == NULL) {
        return;
    }
    XGCValues gcValues;
    GC gc;
    if (scalePtr->troughColor != NULL) {
        gcValues.foreground = scalePtr->troughColor->pixel;
        gc = Gv_GetGC(gvwin, GCForeground, &gcValues);
        if (scalePtr->troughFillGC != None) {
            Gv_FreeGC(scalePtr->display, scalePtr->troughFillGC);
        }
        scalePtr->troughFillGC = gc;
    }
    if (scalePtr->font != NULL && scalePtr->foreground != NULL) {
        gcValues.font = Gv_FontId(scalePtr->font);
        gcValues.foreground = scalePtr->foreground->pixel;
        gc = Gv_GetGC(gvwin, GCForeground | GCFont, &gcValues);
        if (scalePtr->textGC != None) {
            Gv_FreeGC(scalePtr->display, scalePtr->textGC);
        }
        scalePtr->textGC = gc;
    }
    if (scalePtr->blitGC == None) {
        gcValues.graphics_exposures = False;
        scalePtr->blitGC = Gv_GetGC(gvwin, GCGraphicsExposures, &gcValues);
    }
    scalePtr->frameInset = scalePtr->highlightThickness + scalePtr->borderWidth;
    ComputeScaleGeometry(scalePtr);
    GvEventuallyRedrawScale(scalePtr, GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
}

/* Text width of value formatted with the scale's format. */
GV_LOCAL int ValueWidth(GvScaleRec *scalePtr, double value)
{
    char buf[GV_SCALE_VALUE_SPACE];
    FormatValue(scalePtr, value, buf);
    return Gv_TextWidth(scalePtr->font, buf, -1);
}

/*
 * ComputeScaleGeometry --
 *	Lays out label, value text, trough and ticks across the short axis, requests the size
 *	and sets the internal border.
 */
GV_LOCAL void ComputeScaleGeometry(GvScaleRec *scalePtr)
{
    Gv_Window gvwin = scalePtr->window;
    if (gvwin == NULL || scalePtr->font == NULL) {
        return;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(scalePtr->font, &fm);
    scalePtr->textRowHeight = fm.linespace + 2;
    int inset = scalePtr->frameInset;
    int bw2 = 2 * scalePtr->borderWidth;
    int ticks = (scalePtr->tickInterval != 0);

    if (scalePtr->orient) {
        int vp = ValueWidth(scalePtr, scalePtr->from);
        int w2 = ValueWidth(scalePtr, scalePtr->to);
        if (w2 > vp) {
            vp = w2;
        }
        int x = inset;
        if (ticks && scalePtr->showValue) {
            scalePtr->tickTextRight = x + 2 + vp;
            scalePtr->valueTextRight = scalePtr->tickTextRight + vp + fm.ascent / 2;
            x = scalePtr->valueTextRight + 2;
        } else if (ticks) {
            scalePtr->tickTextRight = scalePtr->valueTextRight = x + 2 + vp;
            x = scalePtr->tickTextRight + 2;
        } else if (scalePtr->showValue) {
            scalePtr->tickTextRight = x;
            scalePtr->valueTextRight = x + 2 + vp;
            x = scalePtr->valueTextRight + 2;
        } else {
            scalePtr->tickTextRight = scalePtr->valueTextRight = x;
        }
        scalePtr->troughLeft = x;
        x += scalePtr->width + bw2;
        if (scalePtr->labelChars != 0) {
            scalePtr->labelLeft = x + fm.ascent / 2;
            x = scalePtr->labelLeft + fm.ascent / 2 +
                Gv_TextWidth(scalePtr->font, scalePtr->label, scalePtr->labelChars);
        } else {
            scalePtr->labelLeft = 0;
        }
        Gv_GeometryRequest(gvwin, x + inset, scalePtr->length + 2 * inset);
    } else {
        int y = inset, gap = 0;
        if (scalePtr->labelChars != 0) {
            scalePtr->labelTop = y + 2;
            y += scalePtr->textRowHeight;
            gap = 2;
        }
        if (scalePtr->showValue) {
            scalePtr->valueTop = y + 2;
            y += scalePtr->textRowHeight;
            gap = 2;
        } else {
            scalePtr->valueTop = y;
        }
        y += gap;
        scalePtr->troughTop = y;
        y += scalePtr->width + bw2;
        if (ticks) {
            scalePtr->tickTop = y + 2;
            y += scalePtr->textRowHeight + 2;
        }
        Gv_GeometryRequest(gvwin, scalePtr->length + 2 * inset, y + inset);
    }
    Gv_SetInternalBorder(gvwin, inset);
}

/* Leaves the formatted value in the interpreter's result. */
GV_LOCAL void SetValueResult(Tcl_Interp *interp, GvScaleRec *scalePtr, double value)
{
    char buf[GV_SCALE_VALUE_SPACE];
    FormatValue(scalePtr, value, buf);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
}

/* scale coords ?value?: the centre of the slider for the value. */
GV_LOCAL int ScaleCoords(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2 && objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "coords ?value?");
        return TCL_ERROR;
    }
    double value = scalePtr->value;
    if (objc == 3 && Tcl_GetDoubleFromObj(interp, objv[2], &value) != TCL_OK) {
        return TCL_ERROR;
    }
    int x, y;
    if (scalePtr->orient) {
        x = scalePtr->width / 2 + scalePtr->troughLeft + scalePtr->borderWidth;
        y = GvScaleValueToPixel(scalePtr, value);
    } else {
        x = GvScaleValueToPixel(scalePtr, value);
        y = scalePtr->width / 2 + scalePtr->troughTop + scalePtr->borderWidth;
    }
    char buf[64];
    snprintf(buf, sizeof(buf), "%d %d", x, y);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

/* scale get ?x y?: the current value or the value under a point. */
GV_LOCAL int ScaleGet(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "get ?x y?");
        return TCL_ERROR;
    }
    double value = scalePtr->value;
    if (objc == 4) {
        int x, y;
        if (Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
            Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
            return TCL_ERROR;
        }
        value = GvScalePixelToValue(scalePtr, x, y);
    }
    SetValueResult(interp, scalePtr, value);
    return TCL_OK;
}

/* scale identify x y: the element under a point. */
GV_LOCAL int ScaleIdentify(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc,
                           Tcl_Obj *const objv[])
{
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "identify x y");
        return TCL_ERROR;
    }
    int x, y;
    if (Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    static const char *const names[] = {"", "trough1", "slider", "trough2"};
    int element = GvpScaleElement(scalePtr, x, y);
    if (element < 0 || element > 3) {
        element = 0;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(names[element], -1));
    return TCL_OK;
}

/* scale set value: changes the value unless the scale is disabled. */
GV_LOCAL int ScaleSet(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "set value");
        return TCL_ERROR;
    }
    double value;
    if (Tcl_GetDoubleFromObj(interp, objv[2], &value) != TCL_OK) {
        return TCL_ERROR;
    }
    if (scalePtr->state != GV_STATE_DISABLED) {
        GvScaleSetValue(scalePtr, value, 1, 1);
    }
    return TCL_OK;
}

/* scale cget / configure. */
GV_LOCAL int ScaleConfigCmd(Tcl_Interp *interp, GvScaleRec *scalePtr, int objc,
                            Tcl_Obj *const objv[], int cmd)
{
    Tcl_Obj *objPtr;
    if (cmd == CMD_CGET) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "cget option");
            return TCL_ERROR;
        }
        objPtr = Gv_GetOptionValue(interp, (char *)scalePtr, scalePtr->optionTable, objv[2],
                                   scalePtr->window);
    } else if (objc <= 3) {
        objPtr = Gv_GetOptionInfo(interp, (char *)scalePtr, scalePtr->optionTable,
                                  (objc == 3) ? objv[2] : NULL, scalePtr->window);
    } else {
        return ConfigureScale(interp, scalePtr, objc - 2, objv + 2);
    }
    if (objPtr == NULL) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, objPtr);
    return TCL_OK;
}

/*
 * ScaleWidgetObjCmd --
 *	The widget command: dispatches the subcommands, holding the record meanwhile since the
 *	variable traces they fire may destroy the widget.
 */
GV_LOCAL int ScaleWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[])
{
    GvScaleRec *scalePtr = (GvScaleRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], scaleCommands, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    if (scalePtr->window == NULL) {
        return TCL_OK;
    }
    int code = TCL_OK;
    Tcl_Preserve(clientData);
    switch ((enum ScaleSubcommand)index) {
    case CMD_CGET:
    case CMD_CONFIGURE:
        code = ScaleConfigCmd(interp, scalePtr, objc, objv, index);
        break;
    case CMD_COORDS:
        code = ScaleCoords(interp, scalePtr, objc, objv);
        break;
    case CMD_GET:
        code = ScaleGet(interp, scalePtr, objc, objv);
        break;
    case CMD_IDENTIFY:
        code = ScaleIdentify(interp, scalePtr, objc, objv);
        break;
    case CMD_SET:
        code = ScaleSet(interp, scalePtr, objc, objv);
        break;
    }
    Tcl_Release(clientData);
    return code;
}

/*
 * ScaleVarProc --
 *	Trace on the -variable. An unset of a variable that is gone writes it back and traces it
 *	again. A write of a number makes it the value (rounded and clamped, written back when
 *	clamping changed it); a write of anything else is undone and refused.
 */
GV_LOCAL char *ScaleVarProc(ClientData clientData, Tcl_Interp *interp, const char *, const char *,
                            int flags)
{
    GvScaleRec *scalePtr = (GvScaleRec *)clientData;
    if (scalePtr->variable == NULL || scalePtr->window == NULL) {
        return NULL;
    }
    const char *name = Tcl_GetString(scalePtr->variable);
    if (flags & TCL_TRACE_UNSETS) {
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            Tcl_TraceVar(interp, name, TRACE_FLAGS, ScaleVarProc, clientData);
            scalePtr->flags |= GV_SCALE_FORCE_SET;
            GvScaleSetValue(scalePtr, scalePtr->value, 1, 0);
        }
        return NULL;
    }
    if (scalePtr->flags & GV_SCALE_WRITING_VAR) {
        return NULL;
    }
    char *result = NULL;
    Tcl_Obj *valuePtr = Tcl_GetVar2Ex(interp, name, NULL, TCL_GLOBAL_ONLY);
    double v;
    if (valuePtr == NULL || Tcl_GetDoubleFromObj(NULL, valuePtr, &v) != TCL_OK) {
        WriteScaleVariable(scalePtr);
        result = (char *)"can't assign non-numeric value to scale variable";
    } else {
        v = GvRoundToResolution(scalePtr, v);
        scalePtr->value = v;
        GvScaleSetValue(scalePtr, v, 1, 0);
    }
    GvEventuallyRedrawScale(scalePtr, GV_SCALE_DRAW_SLIDER);
    return result;
}

/*
 * DestroyScale --
 *	Tears the widget down once its window goes: deletes the command, cancels the redisplay,
 *	removes the trace, releases the GCs and options, and frees the record when unused.
 */
GV_LOCAL void DestroyScale(GvScaleRec *scalePtr)
{
    scalePtr->flags |= GV_SCALE_GONE;
    GvDeleteWidgetCommand(scalePtr->interp, &scalePtr->instanceCmd);
    if (scalePtr->flags & GV_SCALE_DRAW_QUEUED) {
        Tcl_CancelIdleCall(GvpDisplayScale, (ClientData)scalePtr);
        scalePtr->flags &= ~GV_SCALE_DRAW_QUEUED;
    }
    if (scalePtr->variable != NULL) {
        Tcl_UntraceVar(scalePtr->interp, Tcl_GetString(scalePtr->variable), TRACE_FLAGS,
                       ScaleVarProc, (ClientData)scalePtr);
    }
    GC *gcs[] = {&scalePtr->troughFillGC, &scalePtr->textGC, &scalePtr->blitGC};
    for (GC *gcPtr : gcs) {
        if (*gcPtr != None) {
            Gv_FreeGC(scalePtr->display, *gcPtr);
            *gcPtr = None;
        }
    }
    Gv_FreeConfigOptions((char *)scalePtr, scalePtr->optionTable, scalePtr->window);
    scalePtr->window = NULL;
    GvpDestroyScale(scalePtr);
}

/*
 * ScaleEventProc --
 *	Redraws after exposure and resizing, follows the focus for the highlight ring, and tears
 *	the widget down when its window is destroyed.
 */
GV_LOCAL void ScaleEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvScaleRec *scalePtr = (GvScaleRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        if (eventPtr->xexpose.count == 0) {
            GvEventuallyRedrawScale(scalePtr, GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
        }
        break;
    case ConfigureNotify:
        /* Only a new size changes the layout and the drawing: a moved window keeps its
         * pixels, and Windows sends an exposure for any part of it that the move uncovered. */
        if (eventPtr->xconfigure.width != scalePtr->configuredWidth ||
            eventPtr->xconfigure.height != scalePtr->configuredHeight) {
            scalePtr->configuredWidth = eventPtr->xconfigure.width;
            scalePtr->configuredHeight = eventPtr->xconfigure.height;
            ComputeScaleGeometry(scalePtr);
            GvEventuallyRedrawScale(scalePtr, GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
        }
        break;
    case FocusIn:
    case FocusOut:
        if (GvTrackFocus(eventPtr, &scalePtr->flags, GV_SCALE_FOCUSED) &&
            scalePtr->highlightThickness > 0) {
            GvEventuallyRedrawScale(scalePtr, GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
        }
        break;
    case DestroyNotify:
        if (!(scalePtr->flags & GV_SCALE_GONE)) {
            DestroyScale(scalePtr);
        }
        break;
    }
}

/*
 * ScaleCmdDeletedProc --
 *	The widget command went by other means (renamed away, interpreter deleted): the window
 *	goes with it.
 */
GV_LOCAL void ScaleCmdDeletedProc(ClientData clientData)
{
    GvScaleRec *scalePtr = (GvScaleRec *)clientData;
    GvDeleteWidgetCommand(scalePtr->interp, &scalePtr->instanceCmd);
    if (!(scalePtr->flags & GV_SCALE_GONE) && scalePtr->window != NULL) {
        /* The DestroyNotify that follows tears the record down (and marks it gone). */
        Gv_DestroyWindow(scalePtr->window);
    }
}
