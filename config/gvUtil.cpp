/*
 * gvUtil.cpp --
 *
 *	Small shared helpers of the widgets: state maps, the custom option procedures for item
 *	states, orientations, offsets and fractional distances, the parsing of the arguments of
 *	"xview"/"yview" scroll requests, the placement of an anchored box inside a window, and the
 *	focus highlight ring.
 */
#include "gvInt.h"
#include <stdint.h>
#include <stdio.h>

/* The offset flags value that stands for "end". */
#define GV_OFFSET_END_INDEX 2147483647

/* The clientData bits of GvStateParseProc. */
#define GV_STATE_ALLOW_ACTIVE 0x1
#define GV_STATE_ALLOW_HIDDEN 0x2
#define GV_STATE_NAME_DEFAULT 0x4

/* Space for an offset printed as "#x,y" or an index. */
#define GV_OFFSET_PRINT_SPACE 32

/*
 * GvFindStateString --
 *
 *	The string of the first map entry whose number is numKey, or NULL when there is none.
 */
extern "C" const char *GvFindStateString(const GvStateMapEntry *mapPtr, int numKey)
{
    for (; mapPtr->strKey != NULL; mapPtr++) {
        if (mapPtr->numKey == numKey) {
            return mapPtr->strKey;
        }
    }
    return NULL;
}

/*
 * GvFindStateNum --
 *
 *	The number of the first map entry whose string equals strKey exactly. Without one,
 *	returns the number of the map's closing entry and, when an interpreter is given, appends
 *	"bad OPTION value "KEY": must be A, B, or C" listing the map's strings.
 */
extern "C" int GvFindStateNum(Tcl_Interp *interp, const char *option, const GvStateMapEntry *mapPtr,
                              const char *strKey)
{
    const GvStateMapEntry *entryPtr;

    for (entryPtr = mapPtr; entryPtr->strKey != NULL; entryPtr++) {
        if (strcmp(strKey, entryPtr->strKey) == 0) {
            return entryPtr->numKey;
        }
    }
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad ", option, " value \"", strKey, "\": must be ", (char *)NULL);
        for (const GvStateMapEntry *p = mapPtr; p->strKey != NULL; p++) {
            if (p != mapPtr) {
                Tcl_AppendResult(interp, (p[1].strKey == NULL) ? ", or " : ", ", (char *)NULL);
            }
            Tcl_AppendResult(interp, p->strKey, (char *)NULL);
        }
    }
    return entryPtr->numKey;
}

/*
 * GvStateParseProc --
 *
 *	Custom option parser for item states. clientData bits: 0x1 allows "active", 0x2 allows
 *	"hidden", 0x4 names the option "-default" in messages. An empty value stores
 *	GV_STATE_NULL; a bad one stores GV_STATE_NORMAL and returns TCL_ERROR with a message.
 */
extern "C" int GvStateParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window,
                                const char *value, char *widgRec, int offset)
{
    int flags = (int)(intptr_t)clientData;
    int *statePtr = (int *)(widgRec + offset);

    if (value == NULL || *value == '\0') {
        *statePtr = GV_STATE_NULL;
        return TCL_OK;
    }
    size_t length = strlen(value);
    if (value[0] == 'n' && strncmp(value, "normal", length) == 0) {
        *statePtr = GV_STATE_NORMAL;
        return TCL_OK;
    }
    if (value[0] == 'd' && strncmp(value, "disabled", length) == 0) {
        *statePtr = GV_STATE_DISABLED;
        return TCL_OK;
    }
    if ((flags & GV_STATE_ALLOW_ACTIVE) && value[0] == 'a' &&
        strncmp(value, "active", length) == 0) {
        *statePtr = GV_STATE_ACTIVE;
        return TCL_OK;
    }
    if ((flags & GV_STATE_ALLOW_HIDDEN) && value[0] == 'h' &&
        strncmp(value, "hidden", length) == 0) {
        *statePtr = GV_STATE_HIDDEN;
        return TCL_OK;
    }

    *statePtr = GV_STATE_NORMAL;
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad ", (flags & GV_STATE_NAME_DEFAULT) ? "-default" : "state",
                         " value \"", value, "\": must be normal", (char *)NULL);
        if (flags & GV_STATE_ALLOW_ACTIVE) {
            Tcl_AppendResult(interp, ", active", (char *)NULL);
        }
        if (flags & GV_STATE_ALLOW_HIDDEN) {
            Tcl_AppendResult(interp, ", hidden", (char *)NULL);
        }
        if (flags & (GV_STATE_ALLOW_ACTIVE | GV_STATE_ALLOW_HIDDEN)) {
            Tcl_AppendResult(interp, ",", (char *)NULL);
        }
        Tcl_AppendResult(interp, " or disabled", (char *)NULL);
    }
    return TCL_ERROR;
}

/*
 * GvStatePrintProc --
 *
 *	Custom option printer for item states: a static name, "" for GV_STATE_NULL.
 */
extern "C" const char *GvStatePrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                        Tcl_FreeProc **)
{
    switch (*(int *)(widgRec + offset)) {
    case GV_STATE_ACTIVE:
        return "active";
    case GV_STATE_DISABLED:
        return "disabled";
    case GV_STATE_NORMAL:
        return "normal";
    case GV_STATE_HIDDEN:
        return "hidden";
    }
    return "";
}

/*
 * GvOrientParseProc --
 *
 *	Custom option parser for orientations: a prefix of "horizontal" stores 0, of "vertical"
 *	1, an empty value 0. A bad value stores 0 and returns TCL_ERROR with a message.
 */
extern "C" int GvOrientParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                                 char *widgRec, int offset)
{
    int *orientPtr = (int *)(widgRec + offset);

    if (value == NULL || *value == '\0') {
        *orientPtr = 0;
        return TCL_OK;
    }
    size_t length = strlen(value);
    if (value[0] == 'h' && strncmp(value, "horizontal", length) == 0) {
        *orientPtr = 0;
        return TCL_OK;
    }
    if (value[0] == 'v' && strncmp(value, "vertical", length) == 0) {
        *orientPtr = 1;
        return TCL_OK;
    }
    *orientPtr = 0;
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad orientation \"", value, "\": must be vertical or horizontal",
                         (char *)NULL);
    }
    return TCL_ERROR;
}

extern "C" const char *GvOrientPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                         Tcl_FreeProc **)
{
    return (*(int *)(widgRec + offset) == 0) ? "horizontal" : "vertical";
}

/*
 * GvOffsetNamedPosition --
 *
 *	The flags of a named position ("n", "nw", ..., "center", "e", "w") or of "end"; 0 when
 *	the text is not a name. Only the texts beginning with c, e, n, s, w are asked about.
 */
GV_LOCAL int GvOffsetNamedPosition(const char *value)
{
    switch (value[0]) {
    case 'c':
        if (strncmp(value, "center", strlen(value)) == 0) {
            return GV_OFFSET_CENTER | GV_OFFSET_MIDDLE;
        }
        break;
    case 'e':
        if (strcmp(value, "e") == 0) {
            return GV_OFFSET_RIGHT | GV_OFFSET_MIDDLE;
        } else if (strcmp(value, "end") == 0) {
            return GV_OFFSET_END_INDEX;
        }
        break;
    case 'w':
        if (strcmp(value, "w") == 0) {
            return GV_OFFSET_LEFT | GV_OFFSET_MIDDLE;
        }
        break;
    case 'n':
    case 's': {
        int vertical = (value[0] == 'n') ? GV_OFFSET_TOP : GV_OFFSET_BOTTOM;
        if (value[1] == '\0') {
            return vertical | GV_OFFSET_CENTER;
        } else if (value[1] == 'w' && value[2] == '\0') {
            return vertical | GV_OFFSET_LEFT;
        } else if (value[1] == 'e' && value[2] == '\0') {
            return vertical | GV_OFFSET_RIGHT;
        }
        break;
    }
    }
    return 0;
}

/*
 * GvParseOffsetPair --
 *
 *	Reads "x,y" (the text holds a comma) into the offsets with Gv_GetPixels. Returns TCL_OK,
 *	or TCL_ERROR with the distance message.
 */
GV_LOCAL int GvParseOffsetPair(Tcl_Interp *interp, Gv_Window gvwin, const char *text,
                               const char *comma, GvOffsetSpec *offsetPtr)
{
    Tcl_DString xText;
    Tcl_DStringInit(&xText);
    Tcl_DStringAppend(&xText, text, (int)(comma - text));
    int code = Gv_GetPixels(interp, gvwin, Tcl_DStringValue(&xText), &offsetPtr->xoffset);
    Tcl_DStringFree(&xText);
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    return Gv_GetPixels(interp, gvwin, comma + 1, &offsetPtr->yoffset);
}

/*
 * GvOffsetParseProc --
 *
 *	Custom option parser for offsets: a named position, "end", "x,y", "#x,y" (with
 *	GV_OFFSET_RELATIVE in clientData) or an index (with GV_OFFSET_INDEX). The GvOffsetSpec at
 *	the offset is written only on success. Returns TCL_OK, or TCL_ERROR with a message.
 */
extern "C" int GvOffsetParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                 const char *value, char *widgRec, int offset)
{
    int allowed = (int)(intptr_t)clientData;
    GvOffsetSpec parsed = {0, 0, 0};
    const char *text = value;

    if (value == NULL || *value == '\0') {
        parsed.flags = GV_OFFSET_CENTER | GV_OFFSET_MIDDLE;
        goto good;
    }
    switch (value[0]) {
    case '#':
        if (!(allowed & GV_OFFSET_RELATIVE)) {
            goto bad;
        }
        parsed.flags = GV_OFFSET_RELATIVE;
        text = value + 1;
        break;
    case 'c':
    case 'e':
    case 'n':
    case 's':
    case 'w':
        parsed.flags = GvOffsetNamedPosition(value);
        if (parsed.flags == 0) {
            goto bad;
        }
        goto good;
    }

    if (const char *comma = strchr(text, ',')) {
        if (GvParseOffsetPair(interp, gvwin, text, comma, &parsed) != TCL_OK) {
            return TCL_ERROR;
        }
        goto good;
    }
    if (allowed & GV_OFFSET_INDEX) {
        if (Tcl_GetInt(interp, text, &parsed.flags) != TCL_OK) {
            if (interp != NULL) {
                Tcl_ResetResult(interp);
            }
            goto bad;
        }
        parsed.flags |= GV_OFFSET_INDEX;
        goto good;
    }

bad:
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad offset \"", value, "\": expected \"x,y\"", (char *)NULL);
        if (allowed & GV_OFFSET_RELATIVE) {
            Tcl_AppendResult(interp, ", \"#x,y\"", (char *)NULL);
        }
        if (allowed & GV_OFFSET_INDEX) {
            Tcl_AppendResult(interp, ", <index>", (char *)NULL);
        }
        Tcl_AppendResult(interp, ", n, ne, e, se, s, sw, w, nw, or center", (char *)NULL);
    }
    return TCL_ERROR;

good:
    *(GvOffsetSpec *)(widgRec + offset) = parsed;
    return TCL_OK;
}

/*
 * GvOffsetPrintProc --
 *
 *	Custom option printer for offsets. Names are static; numbers are printed into a new
 *	buffer that Tcl's allocator releases (*freeProcPtr is set to TCL_DYNAMIC).
 */
extern "C" const char *GvOffsetPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                         Tcl_FreeProc **freeProcPtr)
{
    const GvOffsetSpec *offsetPtr = (const GvOffsetSpec *)(widgRec + offset);
    int flags = offsetPtr->flags;
    char *buf;

    if (flags & GV_OFFSET_INDEX) {
        if (flags == GV_OFFSET_END_INDEX) {
            return "end";
        }
        buf = Tcl_Alloc(GV_OFFSET_PRINT_SPACE);
        snprintf(buf, GV_OFFSET_PRINT_SPACE, "%d", flags & ~GV_OFFSET_INDEX);
        *freeProcPtr = TCL_DYNAMIC;
        return buf;
    }
    static const char *const names[3][3] = {
        {"nw", "n", "ne"}, {"w", "center", "e"}, {"sw", "s", "se"}};
    int row = (flags & GV_OFFSET_TOP)      ? 0
              : (flags & GV_OFFSET_MIDDLE) ? 1
              : (flags & GV_OFFSET_BOTTOM) ? 2
                                           : -1;
    if (row >= 0) {
        int column = (flags & GV_OFFSET_LEFT) ? 0 : (flags & GV_OFFSET_CENTER) ? 1 : 2;
        return names[row][column];
    }
    buf = Tcl_Alloc(GV_OFFSET_PRINT_SPACE);
    snprintf(buf, GV_OFFSET_PRINT_SPACE, "%s%d,%d", (flags & GV_OFFSET_RELATIVE) ? "#" : "",
             offsetPtr->xoffset, offsetPtr->yoffset);
    *freeProcPtr = TCL_DYNAMIC;
    return buf;
}

/*
 * GvPixelParseProc --
 *
 *	Custom option parser for fractional distances (double members). When clientData is 0
 *	a negative distance is refused. The member is written only on success. Returns TCL_OK,
 *	or TCL_ERROR with "bad screen distance".
 */
extern "C" int GvPixelParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                const char *value, char *widgRec, int offset)
{
    double d;

    if (GvGetDoublePixels(interp, gvwin, value, &d) != TCL_OK) {
        return TCL_ERROR;
    }
    if (clientData == NULL && d < 0) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "bad screen distance \"", value, "\"", (char *)NULL);
        }
        return TCL_ERROR;
    }
    *(double *)(widgRec + offset) = d;
    return TCL_OK;
}

/*
 * GvPixelPrintProc --
 *
 *	Custom option printer for fractional distances, into a new buffer released by Tcl's
 *	allocator.
 */
extern "C" const char *GvPixelPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                        Tcl_FreeProc **freeProcPtr)
{
    char *buf = Tcl_Alloc(TCL_DOUBLE_SPACE);
    Tcl_PrintDouble(NULL, *(double *)(widgRec + offset), buf);
    *freeProcPtr = TCL_DYNAMIC;
    return buf;
}

/*
 * GvScrollRequest --
 *
 *	Scroll arguments after the widget and subcommand words, common to both forms below:
 *	"moveto FRACTION" or "scroll NUMBER units|pages". The words are strings here; each form
 *	reads the numbers itself. Returns the request kind the words ask for (GV_SCROLL_MOVETO,
 *	or GV_SCROLL_UNITS for "scroll") or GV_SCROLL_ERROR for an unknown request word.
 */
GV_LOCAL int GvScrollRequest(const char *request)
{
    size_t length = strlen(request);

    if (request[0] == 'm' && strncmp(request, "moveto", length) == 0) {
        return GV_SCROLL_MOVETO;
    }
    if (request[0] == 's' && strncmp(request, "scroll", length) == 0) {
        return GV_SCROLL_UNITS;
    }
    return GV_SCROLL_ERROR;
}

/*
 * GvScrollUnitWord --
 *
 *	GV_SCROLL_PAGES or GV_SCROLL_UNITS for a prefix of "pages" or "units"; otherwise
 *	GV_SCROLL_ERROR with "bad argument" appended to the result.
 */
GV_LOCAL int GvScrollUnitWord(Tcl_Interp *interp, const char *word)
{
    size_t length = strlen(word);

    if (word[0] == 'p' && strncmp(word, "pages", length) == 0) {
        return GV_SCROLL_PAGES;
    }
    if (word[0] == 'u' && strncmp(word, "units", length) == 0) {
        return GV_SCROLL_UNITS;
    }
    if (interp != NULL) {
        Tcl_AppendResult(interp, "bad argument \"", word, "\": must be units or pages",
                         (char *)NULL);
    }
    return GV_SCROLL_ERROR;
}

/* Appends the message for a request word that is neither moveto nor scroll. */
GV_LOCAL void GvBadScrollRequest(Tcl_Interp *interp, const char *request)
{
    if (interp != NULL) {
        Tcl_AppendResult(interp, "unknown option \"", request, "\": must be moveto or scroll",
                         (char *)NULL);
    }
}

/* Appends the wrong-number-of-arguments message of the string form. */
GV_LOCAL void GvScrollWrongArgs(Tcl_Interp *interp, const char **argv, const char *syntax)
{
    if (interp != NULL) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ", argv[1], " ", syntax,
                         "\"", (char *)NULL);
    }
}

/*
 * Gv_GetScrollInfo --
 *
 *	Parses the arguments of "WIDGET xview|yview moveto FRACTION" and "... scroll NUMBER
 *	units|pages" (argv[0] is the widget, argv[1] the subcommand). Returns GV_SCROLL_MOVETO
 *	with the fraction in *dblPtr, GV_SCROLL_PAGES or GV_SCROLL_UNITS with the count in
 *	*intPtr, or GV_SCROLL_ERROR with a message in the result.
 */
extern "C" int Gv_GetScrollInfo(Tcl_Interp *interp, int argc, const char **argv, double *dblPtr,
                                int *intPtr)
{
    if (argc < 3) {
        /* Callers check for the query form; guard against a short vector all the same. */
        GvBadScrollRequest(interp, "");
        return GV_SCROLL_ERROR;
    }
    switch (GvScrollRequest(argv[2])) {
    case GV_SCROLL_MOVETO:
        if (argc != 4) {
            GvScrollWrongArgs(interp, argv, "moveto fraction");
            return GV_SCROLL_ERROR;
        }
        if (Tcl_GetDouble(interp, argv[3], dblPtr) != TCL_OK) {
            return GV_SCROLL_ERROR;
        }
        return GV_SCROLL_MOVETO;
    case GV_SCROLL_UNITS:
        if (argc != 5) {
            GvScrollWrongArgs(interp, argv, "scroll number units|pages");
            return GV_SCROLL_ERROR;
        }
        if (Tcl_GetInt(interp, argv[3], intPtr) != TCL_OK) {
            return GV_SCROLL_ERROR;
        }
        return GvScrollUnitWord(interp, argv[4]);
    }
    GvBadScrollRequest(interp, argv[2]);
    return GV_SCROLL_ERROR;
}

/*
 * Gv_GetScrollInfoObj --
 *
 *	Gv_GetScrollInfo for object arguments.
 */
extern "C" int Gv_GetScrollInfoObj(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                                   double *dblPtr, int *intPtr)
{
    if (objc < 3) {
        GvBadScrollRequest(interp, "");
        return GV_SCROLL_ERROR;
    }
    const char *request = Tcl_GetString(objv[2]);
    switch (GvScrollRequest(request)) {
    case GV_SCROLL_MOVETO:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "moveto fraction");
            return GV_SCROLL_ERROR;
        }
        if (Tcl_GetDoubleFromObj(interp, objv[3], dblPtr) != TCL_OK) {
            return GV_SCROLL_ERROR;
        }
        return GV_SCROLL_MOVETO;
    case GV_SCROLL_UNITS:
        if (objc != 5) {
            Tcl_WrongNumArgs(interp, 2, objv, "scroll number units|pages");
            return GV_SCROLL_ERROR;
        }
        if (Tcl_GetIntFromObj(interp, objv[3], intPtr) != TCL_OK) {
            return GV_SCROLL_ERROR;
        }
        return GvScrollUnitWord(interp, Tcl_GetString(objv[4]));
    }
    GvBadScrollRequest(interp, request);
    return GV_SCROLL_ERROR;
}

/*
 * GvComputeAnchor --
 *
 *	Places a box of innerWidth x innerHeight inside gvwin according to an anchor, keeping
 *	padX/padY plus the internal border from the edges it is anchored to. Stores the box's
 *	top-left corner in *xPtr and *yPtr.
 */
extern "C" void GvComputeAnchor(Gv_Anchor anchor, Gv_Window gvwin, int padX, int padY,
                                int innerWidth, int innerHeight, int *xPtr, int *yPtr)
{
    int border = Gv_InternalBorderWidth(gvwin);
    int width = Gv_Width(gvwin);
    int height = Gv_Height(gvwin);

    switch (anchor) {
    case GV_ANCHOR_NW:
    case GV_ANCHOR_W:
    case GV_ANCHOR_SW:
        *xPtr = border + padX;
        break;
    case GV_ANCHOR_NE:
    case GV_ANCHOR_E:
    case GV_ANCHOR_SE:
        *xPtr = width - border - padX - innerWidth;
        break;
    default:
        *xPtr = (width - innerWidth) / 2;
        break;
    }
    switch (anchor) {
    case GV_ANCHOR_NW:
    case GV_ANCHOR_N:
    case GV_ANCHOR_NE:
        *yPtr = border + padY;
        break;
    case GV_ANCHOR_SW:
    case GV_ANCHOR_S:
    case GV_ANCHOR_SE:
        *yPtr = height - border - padY - innerHeight;
        break;
    default:
        *yPtr = (height - innerHeight) / 2;
        break;
    }
}

/* A rectangle edge length for XRectangle: never negative, never beyond its 16 bits. */
GV_LOCAL unsigned short GvEdgeLength(int length)
{
    return (unsigned short)((length < 0) ? 0 : (length > 65535) ? 65535 : length);
}

/*
 * GvComputeFocusHighlightRects --
 *
 *	The four rectangles (top, bottom, left, right) of a focus ring of the given width drawn
 *	`inset` pixels inside gvwin's edges. In a window too small for the ring the side
 *	rectangles get no length rather than wrapping to huge sizes.
 */
extern "C" void GvComputeFocusHighlightRects(Gv_Window gvwin, int width, int inset,
                                             XRectangle rects[4])
{
    int w = Gv_Width(gvwin);
    int h = Gv_Height(gvwin);

    rects[0].x = (short)inset;
    rects[0].y = (short)inset;
    rects[0].width = GvEdgeLength(w - 2 * inset);
    rects[0].height = GvEdgeLength(width);
    rects[1].x = (short)inset;
    rects[1].y = (short)(h - width - inset);
    rects[1].width = GvEdgeLength(w - 2 * inset);
    rects[1].height = GvEdgeLength(width);
    rects[2].x = (short)inset;
    rects[2].y = (short)(width + inset);
    rects[2].width = GvEdgeLength(width);
    rects[2].height = GvEdgeLength(h - 2 * width - 2 * inset);
    rects[3].x = (short)(w - width - inset);
    rects[3].y = (short)(width + inset);
    rects[3].width = GvEdgeLength(width);
    rects[3].height = GvEdgeLength(h - 2 * width - 2 * inset);
}

/*
 * GvDrawInsetFocusHighlight --
 *
 *	Fills the focus ring of gvwin, moved `padding` pixels inwards, into drawable with gc,
 *	in a single XFillRectangles call.
 */
extern "C" void GvDrawInsetFocusHighlight(Gv_Window gvwin, GC gc, int width, Drawable drawable,
                                          int padding)
{
    XRectangle rects[4];

    GvComputeFocusHighlightRects(gvwin, width, padding, rects);
    XFillRectangles(Gv_Display(gvwin), drawable, gc, rects, 4);
}

/*
 * Gv_DrawFocusHighlight --
 *
 *	Fills the focus ring of gvwin at its very edge.
 */
extern "C" void Gv_DrawFocusHighlight(Gv_Window gvwin, GC gc, int width, Drawable drawable)
{
    GvDrawInsetFocusHighlight(gvwin, gc, width, drawable, 0);
}

/*
 * GvWidgetDestroyedError --
 *
 *	Leaves "<class> widget was destroyed during configuration" (class name in lower case)
 *	in interp and returns TCL_ERROR: what a configure reports when a script it ran (a
 *	variable trace) destroyed the widget or renamed its command away.
 */
extern "C" int GvWidgetDestroyedError(Tcl_Interp *interp, const char *className)
{
    Tcl_Obj *msg = Tcl_NewStringObj(className != NULL ? className : "", -1);
    char *bytes = Tcl_GetString(msg);
    if (bytes[0] >= 'A' && bytes[0] <= 'Z') {
        bytes[0] = (char)(bytes[0] - 'A' + 'a');
    }
    Tcl_AppendToObj(msg, " widget was destroyed during configuration", -1);
    Tcl_SetObjResult(interp, msg);
    return TCL_ERROR;
}
