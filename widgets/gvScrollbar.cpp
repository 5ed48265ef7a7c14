/*
 * gvScrollbar.cpp --
 *
 *	The scrollbar widget, portable half: the record, the options, the widget command and the
 *	event handling. The visible bar is drawn by the platform (a native control on Windows,
 *	platform/gvWinScrollbar.cpp); this half keeps the view fractions the bar shows, the
 *	active element and the command that the platform runs with "scroll" and "moveto" words.
 *	Options go through the string engine.
 */
#include "gvScrollbar.h"
#include <stddef.h>
#include <stdio.h>

#define EVENT_MASK (ExposureMask | StructureNotifyMask | FocusChangeMask)

#define OFF(field) ((int)offsetof(GvScrollbarRec, field))

/* -orient through the shared orientation parser. */
static Gv_CustomOptionProcs orientOption = {GvOrientParseProc, GvOrientPrintProc, NULL};

/*
 * The scrollbar's options (string engine; converted in place at first use). The default of
 * -width is replaced by the platform before the first scrollbar is configured.
 */
static Gv_ConfigTemplate scrollbarSpecs[] = {
    {GV_CFG_BORDER, "-activebackground", "activeBackground", "Foreground", "SystemButtonFace",
     OFF(activeBorder), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-activebackground", "activeBackground", "Foreground", "Black",
     OFF(activeBorder), GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_RELIEF, "-activerelief", "activeRelief", "Relief", "raised", OFF(activeRelief), 0,
     NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "SystemButtonFace", OFF(background),
     GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "White", OFF(background),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, 0, NULL},
    {GV_CFG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {GV_CFG_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "0", OFF(borderWidth), 0, NULL},
    {GV_CFG_STRING, "-command", "command", "Command", "", OFF(command), GV_CFG_NULL_OK, NULL},
    {GV_CFG_ACTIVE_CURSOR, "-cursor", "cursor", "Cursor", "", OFF(cursor), GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-elementborderwidth", "elementBorderWidth", "BorderWidth", "-1",
     OFF(elementBorderWidth), 0, NULL},
    {GV_CFG_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", OFF(highlightBgColorPtr), 0, NULL},
    {GV_CFG_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     OFF(highlightColorPtr), 0, NULL},
    {GV_CFG_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0",
     OFF(highlightThickness), 0, NULL},
    {GV_CFG_BOOLEAN, "-jump", "jump", "Jump", "0", OFF(jump), 0, NULL},
    {GV_CFG_CUSTOM, "-orient", "orient", "Orient", "vertical", OFF(vertical), 0, &orientOption},
    {GV_CFG_RELIEF, "-relief", "relief", "Relief", "sunken", OFF(relief), 0, NULL},
    {GV_CFG_INT, "-repeatdelay", "repeatDelay", "RepeatDelay", "300", OFF(repeatDelay), 0, NULL},
    {GV_CFG_INT, "-repeatinterval", "repeatInterval", "RepeatInterval", "100", OFF(repeatInterval),
     0, NULL},
    {GV_CFG_STRING, "-takefocus", "takeFocus", "TakeFocus", "", OFF(takeFocus), GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_COLOR, "-troughcolor", "troughColor", "Background", "SystemScrollbar", OFF(troughColor),
     GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_COLOR, "-troughcolor", "troughColor", "Background", "White", OFF(troughColor),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_PIXELS, "-width", "width", "Width", "10", OFF(width), 0, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int ScrollbarWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc,
                                const char **argv);
GV_LOCAL void ScrollbarCmdDeletedProc(ClientData clientData);
GV_LOCAL int ConfigureScrollbar(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                                const char **argv, int flags);

/*
 * GvScrollbarTemplate --
 *	The option template, for the platform to adjust its defaults before first use.
 */
Gv_ConfigTemplate *GvScrollbarTemplate(void)
{
    return scrollbarSpecs;
}

/*
 * Gv_ScrollbarCmd --
 *	"scrollbar pathName ?options?": creates a scrollbar and its widget command. Result: the
 *	path name, or an error (the new window is destroyed again then).
 */
int Gv_ScrollbarCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " pathName ?options?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, (Gv_Window)clientData, argv[1], NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    Gv_SetClass(gvwin, "Scrollbar");
    GvScrollbarRec *scrollPtr = GvpCreateScrollbar(gvwin);
    GvSetClassProcs(gvwin, GvpScrollbarClassProcs(), (ClientData)scrollPtr);
    GvpInstallScrollbarBinding(interp, gvwin);
    Gv_CreateEventHandler(gvwin, EVENT_MASK, GvScrollbarEventProc, (ClientData)scrollPtr);

    scrollPtr->window = gvwin;
    scrollPtr->display = Gv_Display(gvwin);
    scrollPtr->interp = interp;
    scrollPtr->instanceCmd = Tcl_CreateCommand(interp, Gv_PathName(gvwin), ScrollbarWidgetCmd,
                                               (ClientData)scrollPtr, ScrollbarCmdDeletedProc);
    scrollPtr->vertical = 1;
    scrollPtr->relief = GV_RELIEF_SUNKEN;
    scrollPtr->activeRelief = GV_RELIEF_RAISED;
    scrollPtr->elementBorderWidth = -1;
    scrollPtr->activeField = GV_SCROLLBAR_OUTSIDE;
    scrollPtr->cursor = None;
    scrollPtr->firstFraction = 0.0;
    scrollPtr->lastFraction = 0.0;

    Tcl_Preserve((ClientData)scrollPtr);
    if (ConfigureScrollbar(interp, scrollPtr, argc - 2, argv + 2, 0) != TCL_OK) {
        if (scrollPtr->window != NULL) {
            Gv_DestroyWindow(scrollPtr->window);
        }
        Tcl_Release((ClientData)scrollPtr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)scrollPtr);
    return TCL_OK;
}

/*
 * GvScrollbarEventuallyRedraw --
 *	Queues one redisplay of a mapped scrollbar that is still there.
 */
void GvScrollbarEventuallyRedraw(GvScrollbarRec *scrollPtr)
{
    if (scrollPtr->window == NULL || !Gv_IsMapped(scrollPtr->window) ||
        (scrollPtr->flags & GV_SCROLLBAR_REDRAW_PENDING)) {
        return;
    }
    Tcl_DoWhenIdle(GvpDisplayScrollbar, (ClientData)scrollPtr);
    scrollPtr->flags |= GV_SCROLLBAR_REDRAW_PENDING;
}

/*
 * ConfigureScrollbar --
 *	Applies option/value words, then recomputes what follows from them (command length,
 *	geometry) and queues a redisplay. An error leaves the options set before the failing one
 *	changed (the string engine has no undo).
 */
GV_LOCAL int ConfigureScrollbar(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                                const char **argv, int flags)
{
    if (Gv_ConfigureWidget(interp, scrollPtr->window, scrollbarSpecs, argc, argv, (char *)scrollPtr,
                           flags) != TCL_OK) {
        return TCL_ERROR;
    }
    scrollPtr->commandSize = (scrollPtr->command != NULL) ? (int)strlen(scrollPtr->command) : 0;
    GvpConfigureScrollbar(scrollPtr);
    GvpComputeScrollbarGeometry(scrollPtr);
    GvScrollbarEventuallyRedraw(scrollPtr);
    return TCL_OK;
}

/* The name of an element code, "" for none. */
GV_LOCAL const char *ElementName(int element)
{
    switch (element) {
    case GV_SCROLLBAR_TOP_ARROW:
        return "arrow1";
    case GV_SCROLLBAR_TOP_GAP:
        return "trough1";
    case GV_SCROLLBAR_SLIDER:
        return "slider";
    case GV_SCROLLBAR_BOTTOM_GAP:
        return "trough2";
    case GV_SCROLLBAR_BOTTOM_ARROW:
        return "arrow2";
    default:
        return "";
    }
}

/* Leaves "wrong # args: should be \"CMD SYNTAX" in the interpreter; returns TCL_ERROR. */
GV_LOCAL int WrongArgs(Tcl_Interp *interp, const char *cmd, const char *syntax)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", cmd, syntax, (char *)NULL);
    return TCL_ERROR;
}

/* scrollbar activate ?element?: reports or changes the active element. */
GV_LOCAL int ScrollbarActivate(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                               const char **argv)
{
    if (argc == 2) {
        int f = scrollPtr->activeField;
        if (f == GV_SCROLLBAR_TOP_ARROW || f == GV_SCROLLBAR_SLIDER ||
            f == GV_SCROLLBAR_BOTTOM_ARROW) {
            Tcl_SetResult(interp, (char *)ElementName(f), TCL_STATIC);
        }
        return TCL_OK;
    }
    if (argc != 3) {
        return WrongArgs(interp, argv[0], " activate element\"");
    }
    const char *word = argv[2];
    size_t len = strlen(word);
    int field = GV_SCROLLBAR_OUTSIDE;
    if (strcmp(word, "arrow1") == 0) {
        field = GV_SCROLLBAR_TOP_ARROW;
    } else if (strcmp(word, "arrow2") == 0) {
        field = GV_SCROLLBAR_BOTTOM_ARROW;
    } else if (len > 0 && strncmp(word, "slider", len) == 0) {
        field = GV_SCROLLBAR_SLIDER;
    }
    if (field != scrollPtr->activeField) {
        scrollPtr->activeField = field;
        GvScrollbarEventuallyRedraw(scrollPtr);
    }
    return TCL_OK;
}

/*
 * FieldLength --
 *	The pixels along the bar between the arrows and the inset border, less one: the divisor
 *	of "delta" and "fraction". A bar shorter than its arrows has no field and gives 0.
 */
GV_LOCAL int FieldLength(GvScrollbarRec *scrollPtr)
{
    Gv_Window gvwin = scrollPtr->window;
    int length = scrollPtr->vertical ? Gv_Height(gvwin) : Gv_Width(gvwin);
    length -= 2 * (scrollPtr->arrowLength + scrollPtr->inset) + 1;
    return (length > 0) ? length : 0;
}

/* Puts %g of value in the interpreter's result. */
GV_LOCAL void SetDoubleResult(Tcl_Interp *interp, double value)
{
    char buf[TCL_DOUBLE_SPACE + 8];
    snprintf(buf, sizeof(buf), "%g", value);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
}

/* scrollbar delta xDelta yDelta: the fraction change of a pointer move. */
GV_LOCAL int ScrollbarDelta(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                            const char **argv)
{
    int xDelta, yDelta;
    if (argc != 4) {
        return WrongArgs(interp, argv[0], " delta xDelta yDelta\"");
    }
    if (Tcl_GetInt(interp, argv[2], &xDelta) != TCL_OK ||
        Tcl_GetInt(interp, argv[3], &yDelta) != TCL_OK) {
        return TCL_ERROR;
    }
    int length = FieldLength(scrollPtr);
    int pixels = scrollPtr->vertical ? yDelta : xDelta;
    SetDoubleResult(interp, (length == 0) ? 0.0 : (double)pixels / (double)length);
    return TCL_OK;
}

/* scrollbar fraction x y: the document fraction at a point, in [0, 1]. */
GV_LOCAL int ScrollbarFraction(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                               const char **argv)
{
    int x, y;
    if (argc != 4) {
        return WrongArgs(interp, argv[0], " fraction x y\"");
    }
    if (Tcl_GetInt(interp, argv[2], &x) != TCL_OK || Tcl_GetInt(interp, argv[3], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    int length = FieldLength(scrollPtr);
    int pos = (scrollPtr->vertical ? y : x) - (scrollPtr->arrowLength + scrollPtr->inset);
    double fraction = (length == 0) ? 0.0 : (double)pos / (double)length;
    if (fraction < 0.0) {
        fraction = 0.0;
    } else if (fraction > 1.0) {
        fraction = 1.0;
    }
    SetDoubleResult(interp, fraction);
    return TCL_OK;
}

/* scrollbar get: the view as last set, in the form that set it. */
GV_LOCAL int ScrollbarGet(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                          const char **argv)
{
    if (argc != 2) {
        return WrongArgs(interp, argv[0], " get\"");
    }
    if (scrollPtr->flags & GV_SCROLLBAR_NEW_STYLE) {
        char first[TCL_DOUBLE_SPACE], last[TCL_DOUBLE_SPACE];
        Tcl_PrintDouble(interp, scrollPtr->firstFraction, first);
        Tcl_PrintDouble(interp, scrollPtr->lastFraction, last);
        Tcl_AppendResult(interp, first, " ", last, (char *)NULL);
    } else {
        char buf[4 * TCL_INTEGER_SPACE + 4];
        snprintf(buf, sizeof(buf), "%d %d %d %d", scrollPtr->totalUnits, scrollPtr->windowUnits,
                 scrollPtr->firstUnit, scrollPtr->lastUnit);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    }
    return TCL_OK;
}

/* scrollbar identify x y: the element at a point, or empty. */
GV_LOCAL int ScrollbarIdentify(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                               const char **argv)
{
    int x, y;
    if (argc != 4) {
        return WrongArgs(interp, argv[0], " identify x y\"");
    }
    if (Tcl_GetInt(interp, argv[2], &x) != TCL_OK || Tcl_GetInt(interp, argv[3], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetResult(interp, (char *)ElementName(GvpScrollbarPosition(scrollPtr, x, y)), TCL_STATIC);
    return TCL_OK;
}

/*
 * ScrollbarSet --
 *	"set first last" (fractions, clamped into [0, 1] with last >= first) or the old
 *	"set total window first last" (units). Recomputes the slider and queues a redisplay.
 *	A word that does not parse leaves the view unchanged.
 */
GV_LOCAL int ScrollbarSet(Tcl_Interp *interp, GvScrollbarRec *scrollPtr, int argc,
                          const char **argv)
{
    if (argc == 4) {
        double first, last;
        if (Tcl_GetDouble(interp, argv[2], &first) != TCL_OK ||
            Tcl_GetDouble(interp, argv[3], &last) != TCL_OK) {
            return TCL_ERROR;
        }
        /* NaN compares false everywhere: treat it as 0 so the slider stays computable. */
        if (first != first) {
            first = 0.0;
        }
        if (last != last) {
            last = first;
        }
        if (first < 0.0) {
            first = 0.0;
        } else if (first > 1.0) {
            first = 1.0;
        }
        if (last < first) {
            last = first;
        } else if (last > 1.0) {
            last = 1.0;
        }
        scrollPtr->firstFraction = first;
        scrollPtr->lastFraction = last;
        scrollPtr->flags |= GV_SCROLLBAR_NEW_STYLE;
    } else if (argc == 6) {
        int total, window, first, last;
        if (Tcl_GetInt(interp, argv[2], &total) != TCL_OK ||
            Tcl_GetInt(interp, argv[3], &window) != TCL_OK ||
            Tcl_GetInt(interp, argv[4], &first) != TCL_OK ||
            Tcl_GetInt(interp, argv[5], &last) != TCL_OK) {
            return TCL_ERROR;
        }
        if (total < 0) {
            total = 0;
        }
        if (window < 0) {
            window = 0;
        }
        if (total <= 0) {
            first = 0;
            last = 0;
        } else if (last < first) {
            last = first;
        }
        scrollPtr->totalUnits = total;
        scrollPtr->windowUnits = window;
        scrollPtr->firstUnit = first;
        scrollPtr->lastUnit = last;
        if (total > 0) {
            scrollPtr->firstFraction = (double)first / (double)total;
            scrollPtr->lastFraction = ((double)last + 1.0) / (double)total;
        } else {
            scrollPtr->firstFraction = 0.0;
            scrollPtr->lastFraction = 1.0;
        }
        scrollPtr->flags &= ~GV_SCROLLBAR_NEW_STYLE;
    } else {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " set firstFraction lastFraction\" or \"", argv[0],
                         " set totalUnits windowUnits firstUnit lastUnit\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvpComputeScrollbarGeometry(scrollPtr);
    GvScrollbarEventuallyRedraw(scrollPtr);
    return TCL_OK;
}

/*
 * ScrollbarWidgetCmd --
 *	The widget command: dispatches the subcommand (a prefix; cget and configure need two
 *	characters) to its helper. Holds the record while a subcommand runs.
 */
GV_LOCAL int ScrollbarWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc,
                                const char **argv)
{
    GvScrollbarRec *scrollPtr = (GvScrollbarRec *)clientData;
    if (argc < 2) {
        return WrongArgs(interp, argv[0], " option ?arg arg ...?\"");
    }
    const char *word = argv[1];
    size_t len = strlen(word);
    char c = word[0];
    int code;
    Tcl_Preserve(clientData);
    if (c == 'a' && strncmp(word, "activate", len) == 0) {
        code = ScrollbarActivate(interp, scrollPtr, argc, argv);
    } else if (c == 'c' && len >= 2 && strncmp(word, "cget", len) == 0) {
        if (argc != 3) {
            code = WrongArgs(interp, argv[0], " cget option\"");
        } else {
            code = Gv_ConfigureValue(interp, scrollPtr->window, scrollbarSpecs, (char *)scrollPtr,
                                     argv[2], 0);
        }
    } else if (c == 'c' && len >= 2 && strncmp(word, "configure", len) == 0) {
        if (argc == 2) {
            code = Gv_ConfigureInfo(interp, scrollPtr->window, scrollbarSpecs, (char *)scrollPtr,
                                    NULL, 0);
        } else if (argc == 3) {
            code = Gv_ConfigureInfo(interp, scrollPtr->window, scrollbarSpecs, (char *)scrollPtr,
                                    argv[2], 0);
        } else {
            code = ConfigureScrollbar(interp, scrollPtr, argc - 2, argv + 2, GV_CFG_ARGV_ONLY);
        }
    } else if (c == 'd' && strncmp(word, "delta", len) == 0) {
        code = ScrollbarDelta(interp, scrollPtr, argc, argv);
    } else if (c == 'f' && strncmp(word, "fraction", len) == 0) {
        code = ScrollbarFraction(interp, scrollPtr, argc, argv);
    } else if (c == 'g' && strncmp(word, "get", len) == 0) {
        code = ScrollbarGet(interp, scrollPtr, argc, argv);
    } else if (c == 'i' && strncmp(word, "identify", len) == 0) {
        code = ScrollbarIdentify(interp, scrollPtr, argc, argv);
    } else if (c == 's' && strncmp(word, "set", len) == 0) {
        code = ScrollbarSet(interp, scrollPtr, argc, argv);
    } else {
        Tcl_AppendResult(interp, "bad option \"", word,
                         "\": must be activate, cget, configure, delta, fraction, "
                         "get, identify, or set",
                         (char *)NULL);
        code = TCL_ERROR;
    }
    Tcl_Release(clientData);
    return code;
}

/* Release procedure of the record. */
GV_LOCAL void FreeScrollbar(char *memPtr)
{
    Tcl_Free(memPtr);
}

/*
 * GvScrollbarEventProc --
 *	Redisplays after exposure and resizing (recomputing the slider for a new size), follows
 *	the focus for the highlight ring, and tears the widget down when its window goes: the
 *	platform part first, then the widget command, a pending redisplay and the options; the
 *	record is released once nobody holds it.
 */
void GvScrollbarEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvScrollbarRec *scrollPtr = (GvScrollbarRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        if (eventPtr->xexpose.count == 0) {
            GvScrollbarEventuallyRedraw(scrollPtr);
        }
        break;
    case ConfigureNotify:
        GvpComputeScrollbarGeometry(scrollPtr);
        GvScrollbarEventuallyRedraw(scrollPtr);
        break;
    case FocusIn:
    case FocusOut:
        if (GvTrackFocus(eventPtr, &scrollPtr->flags, GV_SCROLLBAR_FOCUSED) &&
            scrollPtr->highlightThickness > 0) {
            GvScrollbarEventuallyRedraw(scrollPtr);
        }
        break;
    case DestroyNotify: {
        if (scrollPtr->window == NULL) {
            break;
        }
        GvpDestroyScrollbar(scrollPtr);
        scrollPtr->window = NULL;
        if (scrollPtr->instanceCmd != NULL) {
            Tcl_Command cmd = scrollPtr->instanceCmd;
            scrollPtr->instanceCmd = NULL;
            Tcl_DeleteCommandFromToken(scrollPtr->interp, cmd);
        }
        if (scrollPtr->flags & GV_SCROLLBAR_REDRAW_PENDING) {
            Tcl_CancelIdleCall(GvpDisplayScrollbar, clientData);
            scrollPtr->flags &= ~GV_SCROLLBAR_REDRAW_PENDING;
        }
        Gv_FreeOptions(scrollbarSpecs, (char *)scrollPtr, scrollPtr->display, 0);
        Tcl_EventuallyFree(clientData, FreeScrollbar);
        break;
    }
    default:
        break;
    }
}

/*
 * ScrollbarCmdDeletedProc --
 *	The widget command went by other means (renamed away, interpreter deleted): the window
 *	goes with it.
 */
GV_LOCAL void ScrollbarCmdDeletedProc(ClientData clientData)
{
    GvScrollbarRec *scrollPtr = (GvScrollbarRec *)clientData;
    GvDeleteWidgetCommand(scrollPtr->interp, &scrollPtr->instanceCmd);
    if (scrollPtr->window != NULL) {
        Gv_DestroyWindow(scrollPtr->window);
    }
}
