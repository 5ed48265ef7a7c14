/*
 * gvEntry.cpp --
 *
 *	The entry widget: a one-line text field scrolled horizontally, with a blinking insertion
 *	cursor, a selection exported as "PRIMARY", an optional substitute character shown for
 *	every character, a linked global variable and a validation hook that runs before a
 *	keyboard edit is accepted or when the focus moves. Positions are character indices into
 *	the UTF-8 value. Options go through the object engine; the widget is drawn off-screen and
 *	copied to the window. The interactive behaviour is in library/entry.tcl.
 */
#include "gvConfig.h"
#include "gvDraw.h"
#include "gvFont.h"
#include "gvInt.h"
#include "gvSelect.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* GvEntryRec.flags */
#define GV_ENTRY_REDRAW_QUEUED 0x1
#define GV_ENTRY_CURSOR_SHOWN 0x4
#define GV_ENTRY_FOCUSED 0x8
#define GV_ENTRY_SCROLL_STALE 0x10
#define GV_ENTRY_OWNS_SELECTION 0x20
#define GV_ENTRY_GONE 0x40
#define GV_ENTRY_VALIDATING 0x80
#define GV_ENTRY_VALIDATING_VARIABLE 0x100
#define GV_ENTRY_VALIDATION_ABORTED 0x200
#define GV_ENTRY_SIMPLE_LINE 0x400     /* the line is measured through charX, not a layout */
#define GV_ENTRY_POSITIONS_VALID 0x800 /* charX matches shownText and the font */

/* Kinds of validation; the first six are the values of -validate. */
enum {
    VALIDATE_ALL,
    VALIDATE_KEY,
    VALIDATE_FOCUS,
    VALIDATE_FOCUSIN,
    VALIDATE_FOCUSOUT,
    VALIDATE_NONE,
    VALIDATE_FORCED,
    VALIDATE_DELETE,
    VALIDATE_INSERT
};

enum { STATE_DISABLED, STATE_NORMAL };

#define TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)
#define EVENT_MASK 0x228000L /* exposure, structure and focus-change events */

/*
 * GvEntryRec: one per entry. Allocated by Gv_EntryObjCmd (Tcl_Alloc, zeroed), freed through
 * Tcl_EventuallyFree after the window is destroyed (DestroyEntry), so that a widget command
 * or a script run from inside the widget that holds the record finishes safely. The option
 * members are owned by the object engine. value is owned and never NULL until tear-down;
 * shownText is value itself or an owned string. charX and pixmap are owned and freed with the
 * window. NULL (None) means "not set" for every other pointer member.
 *
 * The line is measured in one of two ways. Text that the font measures as the plain sum of
 * its characters' advances (printable text in most fonts) keeps the x of every character in
 * charX (GV_ENTRY_SIMPLE_LINE, layout NULL): an edit moves the positions after it along
 * instead of measuring the line again, and hit tests search the positions. Other text is laid
 * out with Gv_ComputeTextLayout after every change.
 */
typedef struct GvEntryRec {
    Gv_Window window;             /* the widget's window; NULL once destruction has begun */
    Display *display;             /* its display */
    Tcl_Interp *interp;           /* interpreter */
    Tcl_Command instanceCmd;      /* the widget command */
    Gv_OptionTable optionTable;   /* compiled option table */
    char *value;                  /* the text, UTF-8, owned */
    int cursorIndex;              /* index before which the insertion cursor stands */
    int selectionStart;           /* first selected character, -1: nothing selected */
    int selectionEnd;             /* index after the last selected character, or -1 */
    int selectionAnchor;          /* fixed end of the selection */
    int dragOriginX;              /* x given to scan mark */
    int dragOriginIndex;          /* firstVisibleIndex at scan mark */
    Gv_3DBorder background;       /* -background */
    int borderWidth;              /* -borderwidth */
    Cursor cursor;                /* -cursor */
    int exportSelection;          /* -exportselection */
    Gv_Font font;                 /* -font */
    XColor *foreground;           /* -foreground */
    XColor *highlightBackground;  /* -highlightbackground */
    XColor *highlightColor;       /* -highlightcolor */
    int highlightThickness;       /* -highlightthickness */
    Gv_3DBorder insertBackground; /* -insertbackground */
    int insertBorderWidth;        /* -insertborderwidth */
    int insertOffTime;            /* -insertofftime (ms) */
    int insertOnTime;             /* -insertontime (ms) */
    int insertWidth;              /* -insertwidth (pixels) */
    Gv_Justify justify;           /* -justify */
    int relief;                   /* -relief */
    Gv_3DBorder selectBackground; /* -selectbackground */
    int selectBorderWidth;        /* -selectborderwidth */
    XColor *selectForeground;     /* -selectforeground */
    char *show;                   /* -show, or NULL */
    int state;                    /* -state: STATE_* */
    char *textVariable;           /* -textvariable, or NULL */
    char *takeFocus;              /* -takefocus, or NULL */
    int width;                    /* -width in average characters */
    char *xScrollCommand;         /* -xscrollcommand prefix, or NULL */
    char *reportedCommand;        /* the prefix last told the view (Tcl_Alloc'd), or NULL */
    double reportedFirst;         /* the first fraction it was told */
    double reportedLast;          /* the last fraction it was told */
    int byteCount;                /* bytes in value */
    int charCount;                /* characters in value */
    char *shownText;              /* the text laid out: value, or an owned string */
    int shownByteCount;           /* bytes in shownText */
    int contentInset;             /* highlightThickness + borderWidth + 1 */
    Gv_TextLayout layout;         /* layout of shownText, or NULL (also for a simple line) */
    int *charX;                   /* simple line: x of characters 0..charXCount, or NULL */
    int charXCount;               /* characters charX describes (it has one entry more) */
    int charXSpace;               /* entries allocated in charX */
    int valueSerial;              /* counts installed values, to spot a change during a script */
    int cachedIndex;              /* a character index of value whose byte offset is known */
    int cachedOffset;             /* that offset (both 0 when nothing better is known) */
    Pixmap pixmap;                /* off-screen copy kept between redisplays, or None */
    int pixmapWidth;              /* its size */
    int pixmapHeight;
    int textOriginX, textOriginY; /* window position of the layout's origin */
    int firstVisibleX;            /* x at which the first visible character starts */
    int firstVisibleIndex;        /* index of the first visible character */
    int maxFirstIndex;            /* largest first visible index for the current layout */
    int layoutWinWidth;           /* window width the view was last placed for */
    Tcl_TimerToken blinkTimer;    /* the cursor blink timer, or NULL */
    GC plainTextGC;               /* shared GC for text */
    GC selectedTextGC;            /* shared GC for selected text */
    int zeroWidth;                /* width of "0", at least 1 */
    int flags;                    /* GV_ENTRY_* */
    char *validateCommand;        /* -validatecommand, or NULL */
    int validate;                 /* -validate: VALIDATE_ALL .. VALIDATE_NONE */
    char *invalidCommand;         /* -invalidcommand, or NULL */
} GvEntryRec;

#define OFF(field) ((int)offsetof(GvEntryRec, field))
#define NOSLOT (-1)

static const char *const stateStrings[] = {"disabled", "normal", NULL};
static const char *const validateStrings[] = {"all",      "key",  "focus", "focusin",
                                              "focusout", "none", NULL};

/* The widget's options. */
static const Gv_OptionTemplate entryOptions[] = {
    {GV_OPT_BORDER, "-background", "background", "Background", "SystemWindow", NOSLOT,
     OFF(background), 0, "White", 0},
    {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-borderwidth", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-background", 0},
    {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", NOSLOT, OFF(borderWidth), 0,
     NULL, 0},
    {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "xterm", NOSLOT, OFF(cursor), GV_OPT_NULL_OK,
     NULL, 0},
    {GV_OPT_BOOLEAN, "-exportselection", "exportSelection", "ExportSelection", "1", NOSLOT,
     OFF(exportSelection), 0, NULL, 0},
    {GV_OPT_SYNONYM, "-fg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-foreground", 0},
    {GV_OPT_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", NOSLOT, OFF(font), 0, NULL, 0},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemWindowText", NOSLOT,
     OFF(foreground), 0, NULL, 0},
    {GV_OPT_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", NOSLOT, OFF(highlightBackground), 0, NULL, 0},
    {GV_OPT_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     NOSLOT, OFF(highlightColor), 0, NULL, 0},
    {GV_OPT_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0", NOSLOT,
     OFF(highlightThickness), 0, NULL, 0},
    {GV_OPT_BORDER, "-insertbackground", "insertBackground", "Foreground", "SystemWindowText",
     NOSLOT, OFF(insertBackground), 0, NULL, 0},
    {GV_OPT_PIXELS, "-insertborderwidth", "insertBorderWidth", "BorderWidth", "0", NOSLOT,
     OFF(insertBorderWidth), 0, NULL, 0},
    {GV_OPT_INT, "-insertofftime", "insertOffTime", "OffTime", "300", NOSLOT, OFF(insertOffTime), 0,
     NULL, 0},
    {GV_OPT_INT, "-insertontime", "insertOnTime", "OnTime", "600", NOSLOT, OFF(insertOnTime), 0,
     NULL, 0},
    {GV_OPT_PIXELS, "-insertwidth", "insertWidth", "InsertWidth", "2", NOSLOT, OFF(insertWidth), 0,
     NULL, 0},
    {GV_OPT_STRING, "-invalidcommand", "invalidCommand", "InvalidCommand", "", NOSLOT,
     OFF(invalidCommand), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_SYNONYM, "-invcmd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-invalidcommand", 0},
    {GV_OPT_JUSTIFY, "-justify", "justify", "Justify", "left", NOSLOT, OFF(justify), 0, NULL, 0},
    {GV_OPT_RELIEF, "-relief", "relief", "Relief", "sunken", NOSLOT, OFF(relief), 0, NULL, 0},
    {GV_OPT_BORDER, "-selectbackground", "selectBackground", "Foreground", "SystemHighlight",
     NOSLOT, OFF(selectBackground), 0, "Black", 0},
    {GV_OPT_PIXELS, "-selectborderwidth", "selectBorderWidth", "BorderWidth", "0", NOSLOT,
     OFF(selectBorderWidth), 0, NULL, 0},
    {GV_OPT_COLOR, "-selectforeground", "selectForeground", "Background", "SystemHighlightText",
     NOSLOT, OFF(selectForeground), 0, "White", 0},
    {GV_OPT_STRING, "-show", "show", "Show", NULL, NOSLOT, OFF(show), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_STRING_TABLE, "-state", "state", "State", "normal", NOSLOT, OFF(state), 0, stateStrings,
     0},
    {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", NULL, NOSLOT, OFF(takeFocus),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_STRING, "-textvariable", "textVariable", "Variable", "", NOSLOT, OFF(textVariable),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_STRING_TABLE, "-validate", "validate", "Validate", "none", NOSLOT, OFF(validate), 0,
     validateStrings, 0},
    {GV_OPT_STRING, "-validatecommand", "validateCommand", "ValidateCommand", NULL, NOSLOT,
     OFF(validateCommand), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_SYNONYM, "-vcmd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-validatecommand", 0},
    {GV_OPT_INT, "-width", "width", "Width", "20", NOSLOT, OFF(width), 0, NULL, 0},
    {GV_OPT_STRING, "-xscrollcommand", "xScrollCommand", "ScrollCommand", "", NOSLOT,
     OFF(xScrollCommand), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0},
};

/* Widget subcommands, in lookup order. */
static const char *const entryCommands[] = {"bbox",     "cget",  "configure", "delete", "get",
                                            "icursor",  "index", "insert",    "scan",   "selection",
                                            "validate", "xview", NULL};
enum EntrySubcommand {
    CMD_BBOX,
    CMD_CGET,
    CMD_CONFIGURE,
    CMD_DELETE,
    CMD_GET,
    CMD_ICURSOR,
    CMD_INDEX,
    CMD_INSERT,
    CMD_SCAN,
    CMD_SELECTION,
    CMD_VALIDATE,
    CMD_XVIEW
};

static const char *const selectionCommands[] = {"adjust", "clear", "from", "present",
                                                "range",  "to",    NULL};
enum SelectionSubcommand { SEL_ADJUST, SEL_CLEAR, SEL_FROM, SEL_PRESENT, SEL_RANGE, SEL_TO };

GV_LOCAL int EntryWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[]);
GV_LOCAL void EntryCmdDeletedProc(ClientData clientData);
GV_LOCAL void EntryEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL int EntryFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes);
GV_LOCAL void EntryLostSelection(ClientData clientData);
GV_LOCAL char *EntryTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                const char *name2, int flags);
GV_LOCAL void DisplayEntry(ClientData clientData);
GV_LOCAL void DestroyEntry(GvEntryRec *entryPtr);
GV_LOCAL void EntryWorldChanged(ClientData instanceData);
GV_LOCAL void EntryComputeGeometry(GvEntryRec *entryPtr);
GV_LOCAL int ConfigureEntry(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc,
                            Tcl_Obj *const objv[]);
GV_LOCAL void EntrySetValue(GvEntryRec *entryPtr, const char *value);
GV_LOCAL int EntryValidateChange(GvEntryRec *entryPtr, const char *change, const char *newValue,
                                 int index, int kind);
GV_LOCAL void EntryFocusProc(GvEntryRec *entryPtr, int gotFocus);

static const GvClassProcs entryClassProcs = {NULL, EntryWorldChanged, NULL};

/*
 * Gv_EntryObjCmd --
 *	"entry pathName ?option value ...?": creates an entry and its widget command.
 *	Result: the path name, or an error (the new window is destroyed again then).
 */
extern "C" int Gv_EntryObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                              Tcl_Obj *const objv[])
{
    (void)clientData;
    Gv_OptionTable table = (Gv_OptionTable)Tcl_GetAssocData(interp, "EntryOptionTable", NULL);
    if (table == NULL) {
        table = Gv_CreateOptionTable(interp, entryOptions);
        /* The interpreter's table registry frees the table with the interpreter. */
        Tcl_SetAssocData(interp, "EntryOptionTable", NULL, (ClientData)table);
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

    GvEntryRec *entryPtr = (GvEntryRec *)Tcl_Alloc(sizeof(GvEntryRec));
    memset(entryPtr, 0, sizeof(GvEntryRec));
    entryPtr->window = gvwin;
    entryPtr->display = Gv_Display(gvwin);
    entryPtr->interp = interp;
    entryPtr->optionTable = table;
    entryPtr->value = (char *)Tcl_Alloc(1);
    entryPtr->value[0] = '\0';
    entryPtr->shownText = entryPtr->value;
    entryPtr->selectionStart = -1;
    entryPtr->selectionEnd = -1;
    entryPtr->exportSelection = 1;
    entryPtr->state = STATE_NORMAL;
    entryPtr->contentInset = 1;
    entryPtr->zeroWidth = 1;
    entryPtr->validate = VALIDATE_NONE;
    entryPtr->cursor = None;
    entryPtr->relief = GV_RELIEF_FLAT;
    entryPtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), EntryWidgetObjCmd,
                                                 (ClientData)entryPtr, EntryCmdDeletedProc);
    Gv_SetClass(gvwin, "Entry");
    GvSetClassProcs(gvwin, &entryClassProcs, (ClientData)entryPtr);
    Gv_CreateEventHandler(gvwin, EVENT_MASK, EntryEventProc, (ClientData)entryPtr);
    Gv_CreateSelHandler(gvwin, XA_PRIMARY, XA_STRING, EntryFetchSelection, (ClientData)entryPtr,
                        XA_STRING);

    /*
     * Making the native window while the defaults are applied lets pending events run; a
     * binding may destroy the new entry then. The window and record stay readable meanwhile,
     * and whatever the defaults stored after the tear-down is released here.
     */
    Tcl_Preserve((ClientData)gvwin);
    Tcl_Preserve((ClientData)entryPtr);
    int code = Gv_InitOptions(interp, (char *)entryPtr, entryPtr->optionTable, gvwin);
    if (entryPtr->flags & GV_ENTRY_GONE) {
        Gv_FreeConfigOptions((char *)entryPtr, entryPtr->optionTable, gvwin);
        code = GvWidgetDestroyedError(interp, "Entry");
    } else if (code != TCL_OK || ConfigureEntry(interp, entryPtr, objc - 2, objv + 2) != TCL_OK) {
        if (!(entryPtr->flags & GV_ENTRY_GONE)) {
            Gv_DestroyWindow(gvwin);
        }
        code = TCL_ERROR;
    } else if (entryPtr->flags & GV_ENTRY_GONE) {
        code = GvWidgetDestroyedError(interp, "Entry");
    } else {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    }
    Tcl_Release((ClientData)entryPtr);
    Tcl_Release((ClientData)gvwin);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Geometry, layout and configuration.                                                       */

/* Queues one redisplay of a mapped entry that is still there. */
GV_LOCAL void EventuallyRedraw(GvEntryRec *entryPtr)
{
    if (!(entryPtr->flags & (GV_ENTRY_REDRAW_QUEUED | GV_ENTRY_GONE)) && entryPtr->window != NULL &&
        Gv_IsMapped(entryPtr->window)) {
        entryPtr->flags |= GV_ENTRY_REDRAW_QUEUED;
        Tcl_DoWhenIdle(DisplayEntry, (ClientData)entryPtr);
    }
}

/* The x of character index in the laid out line (0 for an empty or missing line). */
GV_LOCAL int CharX(GvEntryRec *entryPtr, int index)
{
    if (entryPtr->layout == NULL) {
        if (!(entryPtr->flags & GV_ENTRY_SIMPLE_LINE) || index < 0 ||
            index > entryPtr->charXCount) {
            return 0;
        }
        return entryPtr->charX[index];
    }
    int x = 0;
    if (entryPtr->charCount == 0 || !Gv_CharBbox(entryPtr->layout, index, &x, NULL, NULL, NULL)) {
        return 0;
    }
    return x;
}

/* 1 when the line has been measured for the current text and font. */
GV_LOCAL int LineIsCurrent(GvEntryRec *entryPtr)
{
    return entryPtr->layout != NULL || (entryPtr->flags & GV_ENTRY_POSITIONS_VALID);
}

/* The first simple-line index whose x is greater than x (charXCount + 1 when none is). */
GV_LOCAL int FirstPositionAbove(GvEntryRec *entryPtr, int x)
{
    int lo = 0, hi = entryPtr->charXCount + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (entryPtr->charX[mid] > x) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

/*
 * PointToChar --
 *	The character at x (relative to the line's origin), as Gv_PointToChar finds it in a
 *	layout: 0 left of the line, charCount right of it, else the last character that starts
 *	at or before x. 0 when the line is not laid out.
 */
GV_LOCAL int PointToChar(GvEntryRec *entryPtr, int x)
{
    if (entryPtr->layout != NULL) {
        return Gv_PointToChar(entryPtr->layout, x, 0);
    }
    if (!(entryPtr->flags & GV_ENTRY_SIMPLE_LINE) || x < 0) {
        return 0;
    }
    int n = entryPtr->charXCount;
    if (x >= entryPtr->charX[n]) {
        return n;
    }
    return FirstPositionAbove(entryPtr, x) - 1;
}

/* Makes room for count + 1 positions in charX. */
GV_LOCAL void ReservePositions(GvEntryRec *entryPtr, int count)
{
    if (count + 1 > entryPtr->charXSpace) {
        int space = (entryPtr->charXSpace > 0) ? entryPtr->charXSpace : 16;
        while (space < count + 1) {
            space *= 2;
        }
        entryPtr->charX =
            (int *)Tcl_Realloc((char *)entryPtr->charX, (unsigned)((size_t)space * sizeof(int)));
        entryPtr->charXSpace = space;
    }
}

/*
 * MeasureSimpleLine --
 *	Fills charX from the shown text when the font measures it as the sum of its advances.
 *	Result: 1 (the line is simple), or 0 (it needs a layout; charX is left alone).
 */
GV_LOCAL int MeasureSimpleLine(GvEntryRec *entryPtr)
{
    int n = entryPtr->charCount;
    ReservePositions(entryPtr, n);
    /* Advances go into the positions' own room and are summed in place. */
    if (!GvpCharAdvances(entryPtr->font, entryPtr->shownText, entryPtr->shownByteCount,
                         entryPtr->charX + 1)) {
        return 0;
    }
    entryPtr->charX[0] = 0;
    for (int i = 1; i <= n; i++) {
        entryPtr->charX[i] += entryPtr->charX[i - 1];
    }
    entryPtr->charXCount = n;
    return 1;
}

/*
 * PatchInsertedPositions --
 *	After numChars characters (numBytes of text) were inserted before index into a simple
 *	line whose positions were current: measures only them and moves the positions after them
 *	along. Result: 1, or 0 when the font does not measure them simply (the caller lays out
 *	again).
 */
GV_LOCAL int PatchInsertedPositions(GvEntryRec *entryPtr, int index, const char *text, int numBytes,
                                    int numChars)
{
    int m = entryPtr->charXCount;
    ReservePositions(entryPtr, m + numChars);
    int *x = entryPtr->charX;
    memmove(x + index + numChars, x + index, (size_t)(m - index + 1) * sizeof(int));
    /* The advances of the new characters go where their positions will be, then are summed. */
    if (!GvpCharAdvances(entryPtr->font, text, numBytes, x + index + 1)) {
        memmove(x + index, x + index + numChars, (size_t)(m - index + 1) * sizeof(int));
        return 0;
    }
    int base = x[index];
    for (int i = index + 1; i <= index + numChars; i++) {
        x[i] += x[i - 1];
    }
    int shift = x[index + numChars] - base;
    for (int i = index + numChars + 1; i <= m + numChars; i++) {
        x[i] += shift;
    }
    entryPtr->charXCount = m + numChars;
    return 1;
}

/* After count characters were deleted from index of a simple line whose positions were current. */
GV_LOCAL void PatchDeletedPositions(GvEntryRec *entryPtr, int index, int count)
{
    int m = entryPtr->charXCount;
    int *x = entryPtr->charX;
    int shift = x[index + count] - x[index];
    memmove(x + index, x + index + count, (size_t)(m - index - count + 1) * sizeof(int));
    for (int i = index; i <= m - count; i++) {
        x[i] -= shift;
    }
    entryPtr->charXCount = m - count;
}

/*
 * MeasureLine --
 *	Measures the shown text again (making the substitute string of -show first): as a simple
 *	line when the font allows, else as a layout. Stores the line's width and height.
 */
GV_LOCAL void MeasureLine(GvEntryRec *entryPtr, int *widthPtr, int *heightPtr)
{
    if (entryPtr->shownText != entryPtr->value) {
        Tcl_Free(entryPtr->shownText);
        entryPtr->shownText = entryPtr->value;
    }
    entryPtr->shownByteCount = entryPtr->byteCount;
    if (entryPtr->show != NULL && entryPtr->show[0] != '\0') {
        Tcl_UniChar ch = 0;
        Tcl_UtfToUniChar(entryPtr->show, &ch);
        char buf[TCL_UTF_MAX + 1];
        int size = Tcl_UniCharToUtf(ch, buf);
        char *shown = (char *)Tcl_Alloc((unsigned)(entryPtr->charCount * size + 1));
        char *p = shown;
        for (int i = 0; i < entryPtr->charCount; i++, p += size) {
            memcpy(p, buf, (size_t)size);
        }
        *p = '\0';
        entryPtr->shownText = shown;
        entryPtr->shownByteCount = entryPtr->charCount * size;
    }
    if (entryPtr->layout != NULL) {
        Gv_FreeTextLayout(entryPtr->layout);
        entryPtr->layout = NULL;
    }
    if (MeasureSimpleLine(entryPtr)) {
        GvFontMetrics fm;
        Gv_GetFontMetrics(entryPtr->font, &fm);
        entryPtr->flags |= GV_ENTRY_SIMPLE_LINE | GV_ENTRY_POSITIONS_VALID;
        *widthPtr = entryPtr->charX[entryPtr->charXCount];
        *heightPtr = fm.ascent + fm.descent;
        return;
    }
    entryPtr->flags &= ~(GV_ENTRY_SIMPLE_LINE | GV_ENTRY_POSITIONS_VALID);
    entryPtr->layout =
        Gv_ComputeTextLayout(entryPtr->font, entryPtr->shownText, entryPtr->charCount, 0,
                             entryPtr->justify, GV_IGNORE_NEWLINES, widthPtr, heightPtr);
}

/*
 * EntryComputeGeometry --
 *	Measures the line again unless its positions are current (an edit moved them along),
 *	works out where the line starts so that the first visible character is at the left
 *	inset, and requests the widget's size.
 */
GV_LOCAL void EntryComputeGeometry(GvEntryRec *entryPtr)
{
    Gv_Window gvwin = entryPtr->window;
    if (gvwin == NULL || entryPtr->font == NULL) {
        return;
    }
    int totalWidth, height;
    if ((entryPtr->flags & GV_ENTRY_POSITIONS_VALID) && entryPtr->layout == NULL &&
        entryPtr->charXCount == entryPtr->charCount) {
        GvFontMetrics fm;
        Gv_GetFontMetrics(entryPtr->font, &fm);
        totalWidth = entryPtr->charX[entryPtr->charXCount];
        height = fm.ascent + fm.descent;
    } else {
        MeasureLine(entryPtr, &totalWidth, &height);
    }
    int winWidth = Gv_Width(gvwin);
    int inset = entryPtr->contentInset;
    entryPtr->layoutWinWidth = winWidth;
    entryPtr->textOriginY = (Gv_Height(gvwin) - height) / 2;
    int overflow = totalWidth + 2 * inset - winWidth;
    if (overflow > 0) {
        int maxFirst = PointToChar(entryPtr, overflow);
        if (CharX(entryPtr, maxFirst) < overflow) {
            maxFirst++;
        }
        entryPtr->maxFirstIndex = maxFirst;
        if (entryPtr->firstVisibleIndex > maxFirst) {
            entryPtr->firstVisibleIndex = maxFirst;
        }
        entryPtr->firstVisibleX = inset;
        entryPtr->textOriginX = inset - CharX(entryPtr, entryPtr->firstVisibleIndex);
    } else {
        entryPtr->maxFirstIndex = 0;
        entryPtr->firstVisibleIndex = 0;
        if (entryPtr->justify == GV_JUSTIFY_RIGHT) {
            entryPtr->firstVisibleX = winWidth - inset - totalWidth;
        } else if (entryPtr->justify == GV_JUSTIFY_CENTER) {
            entryPtr->firstVisibleX = (winWidth - totalWidth) / 2;
        } else {
            entryPtr->firstVisibleX = inset;
        }
        entryPtr->textOriginX = entryPtr->firstVisibleX;
    }

    GvFontMetrics fm;
    Gv_GetFontMetrics(entryPtr->font, &fm);
    int reqHeight = fm.linespace + 2 * inset;
    int reqWidth;
    if (entryPtr->width > 0) {
        reqWidth = entryPtr->width * entryPtr->zeroWidth + 2 * inset;
    } else {
        reqWidth = ((totalWidth == 0) ? entryPtr->zeroWidth : totalWidth) + 2 * inset;
    }
    Gv_GeometryRequest(gvwin, reqWidth, reqHeight);
}

/* Lays the line out again, marks the scroll command stale and queues a redisplay. */
GV_LOCAL void EntryRelayout(GvEntryRec *entryPtr)
{
    entryPtr->flags |= GV_ENTRY_SCROLL_STALE;
    EntryComputeGeometry(entryPtr);
    EventuallyRedraw(entryPtr);
}

/*
 * EntryWorldChanged --
 *	Rebuilds the two text GCs and the layout. Also the class procedure called when fonts
 *	change.
 */
GV_LOCAL void EntryWorldChanged(ClientData instanceData)
{
    GvEntryRec *entryPtr = (GvEntryRec *)instanceData;
    Gv_Window gvwin = entryPtr->window;
    if (gvwin == NULL || entryPtr->font == NULL || entryPtr->foreground == NULL ||
        entryPtr->selectForeground == NULL) {
        return;
    }
    entryPtr->zeroWidth = Gv_TextWidth(entryPtr->font, "0", 1);
    if (entryPtr->zeroWidth <= 0) {
        entryPtr->zeroWidth = 1;
    }
    if (entryPtr->background != NULL) {
        Gv_SetBackgroundFromBorder(gvwin, entryPtr->background);
    }
    XGCValues gcValues;
    gcValues.foreground = entryPtr->foreground->pixel;
    gcValues.font = Gv_FontId(entryPtr->font);
    gcValues.graphics_exposures = False;
    GC gc = Gv_GetGC(gvwin, GCForeground | GCFont | GCGraphicsExposures, &gcValues);
    if (entryPtr->plainTextGC != NULL) {
        Gv_FreeGC(entryPtr->display, entryPtr->plainTextGC);
    }
    entryPtr->plainTextGC = gc;
    gcValues.foreground = entryPtr->selectForeground->pixel;
    gc = Gv_GetGC(gvwin, GCForeground | GCFont, &gcValues);
    if (entryPtr->selectedTextGC != NULL) {
        Gv_FreeGC(entryPtr->display, entryPtr->selectedTextGC);
    }
    entryPtr->selectedTextGC = gc;
    /* The font, -show or -justify may have changed: measure the line again. */
    entryPtr->flags &= ~GV_ENTRY_POSITIONS_VALID;
    EntryRelayout(entryPtr);
}

/* Takes "PRIMARY" when the selection is exported and not yet owned. */
GV_LOCAL void ClaimSelection(GvEntryRec *entryPtr)
{
    if (entryPtr->exportSelection && !(entryPtr->flags & GV_ENTRY_OWNS_SELECTION) &&
        entryPtr->window != NULL) {
        Gv_OwnSelection(entryPtr->window, XA_PRIMARY, EntryLostSelection, (ClientData)entryPtr);
        entryPtr->flags |= GV_ENTRY_OWNS_SELECTION;
    }
}

/*
 * ConfigureEntry --
 *	Applies option/value words (restoring every option on failure), follows -textvariable
 *	(its value becomes the entry's, or it is created from the entry's), claims the selection
 *	when -exportselection was turned on, and lays the widget out again. Result: TCL_OK, or
 *	the first error with all options as before. Scripts run from here (validation, traces)
 *	may destroy the widget: the record is held and checked after them.
 */
GV_LOCAL int ConfigureEntry(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc,
                            Tcl_Obj *const objv[])
{
    if (entryPtr->textVariable != NULL) {
        Tcl_UntraceVar(interp, entryPtr->textVariable, TRACE_FLAGS, EntryTextVarProc,
                       (ClientData)entryPtr);
    }
    int oldExport = entryPtr->exportSelection;
    Gv_SavedOptions saved;
    Tcl_Obj *errorObj = NULL;
    int failed = 0;
    if (Gv_SetOptions(interp, (char *)entryPtr, entryPtr->optionTable, objc, objv, entryPtr->window,
                      &saved, NULL) != TCL_OK) {
        failed = 1;
        errorObj = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(errorObj);
        Gv_RestoreSavedOptions(&saved);
    }
    Tcl_Preserve((ClientData)entryPtr);
    if (entryPtr->background != NULL) {
        Gv_SetBackgroundFromBorder(entryPtr->window, entryPtr->background);
    }
    if (entryPtr->insertWidth <= 0) {
        entryPtr->insertWidth = 2;
    }
    if (entryPtr->insertBorderWidth > entryPtr->insertWidth / 2) {
        entryPtr->insertBorderWidth = entryPtr->insertWidth / 2;
    }
    if (entryPtr->flags & GV_ENTRY_FOCUSED) {
        int validate = entryPtr->validate;
        entryPtr->validate = VALIDATE_NONE;
        EntryFocusProc(entryPtr, 1);
        entryPtr->validate = validate;
    }
    if (!oldExport && entryPtr->exportSelection && entryPtr->selectionStart >= 0) {
        ClaimSelection(entryPtr);
    }
    Gv_SetInternalBorder(entryPtr->window, entryPtr->borderWidth + entryPtr->highlightThickness);
    if (entryPtr->highlightThickness < 0) {
        entryPtr->highlightThickness = 0;
    }
    entryPtr->contentInset = entryPtr->highlightThickness + entryPtr->borderWidth + 1;
    if (!failed) {
        Gv_FreeSavedOptions(&saved);
    }

    if (entryPtr->textVariable != NULL) {
        const char *value = Tcl_GetVar2(interp, entryPtr->textVariable, NULL, TCL_GLOBAL_ONLY);
        if (value == NULL) {
            Tcl_SetVar2(interp, entryPtr->textVariable, NULL, entryPtr->value, TCL_GLOBAL_ONLY);
        } else {
            EntrySetValue(entryPtr, value);
        }
        if (!(entryPtr->flags & GV_ENTRY_GONE) && entryPtr->textVariable != NULL) {
            Tcl_TraceVar2(interp, entryPtr->textVariable, NULL, TRACE_FLAGS, EntryTextVarProc,
                          (ClientData)entryPtr);
        }
    }
    if (!(entryPtr->flags & GV_ENTRY_GONE)) {
        EntryWorldChanged((ClientData)entryPtr);
    }
    Tcl_Release((ClientData)entryPtr);
    if (failed) {
        Tcl_SetObjResult(interp, errorObj);
        Tcl_DecrRefCount(errorObj);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Indices.                                                                                  */

/* Sets the bad-index message. */
GV_LOCAL int BadIndex(Tcl_Interp *interp, const char *word)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad entry index \"", word, "\"", (char *)NULL);
    return TCL_ERROR;
}

/*
 * GetEntryIndex --
 *	Parses an index word: anchor, end, insert, sel.first, sel.last (prefixes), @x or an
 *	integer (clamped to 0..charCount). Result: TCL_OK with *indexPtr, or an error.
 */
GV_LOCAL int GetEntryIndex(Tcl_Interp *interp, GvEntryRec *entryPtr, Tcl_Obj *objPtr, int *indexPtr)
{
    int length;
    const char *word = Tcl_GetStringFromObj(objPtr, &length);
    size_t len = (size_t)length;
    switch (word[0]) {
    case 'a':
        if (strncmp(word, "anchor", len) == 0 && len <= 6) {
            *indexPtr = entryPtr->selectionAnchor;
            return TCL_OK;
        }
        return BadIndex(interp, word);
    case 'e':
        if (strncmp(word, "end", len) == 0 && len <= 3) {
            *indexPtr = entryPtr->charCount;
            return TCL_OK;
        }
        return BadIndex(interp, word);
    case 'i':
        if (strncmp(word, "insert", len) == 0 && len <= 6) {
            *indexPtr = entryPtr->cursorIndex;
            return TCL_OK;
        }
        return BadIndex(interp, word);
    case 's':
        if (entryPtr->selectionStart < 0) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "selection isn't in entry", (char *)NULL);
            return TCL_ERROR;
        }
        if (len >= 5 && len <= 9 && strncmp(word, "sel.first", len) == 0) {
            *indexPtr = entryPtr->selectionStart;
            return TCL_OK;
        }
        if (len >= 5 && len <= 8 && strncmp(word, "sel.last", len) == 0) {
            *indexPtr = entryPtr->selectionEnd;
            return TCL_OK;
        }
        return BadIndex(interp, word);
    case '@': {
        int x;
        Tcl_Obj *numObj = Tcl_NewStringObj(word + 1, -1);
        Tcl_IncrRefCount(numObj);
        int code = Tcl_GetIntFromObj(NULL, numObj, &x);
        Tcl_DecrRefCount(numObj);
        if (code != TCL_OK) {
            return BadIndex(interp, word);
        }
        int inset = entryPtr->contentInset;
        int roundUp = 0;
        int winWidth = (entryPtr->window != NULL) ? Gv_Width(entryPtr->window) : 0;
        if (x < inset) {
            x = inset;
        }
        if (x >= winWidth - inset) {
            x = winWidth - inset - 1;
            roundUp = 1;
        }
        int index = PointToChar(entryPtr, x - entryPtr->textOriginX);
        if (roundUp && index < entryPtr->charCount) {
            index++;
        }
        if (index < 0) {
            index = 0;
        } else if (index > entryPtr->charCount) {
            index = entryPtr->charCount;
        }
        *indexPtr = index;
        return TCL_OK;
    }
    default: {
        int index;
        if (Tcl_GetIntFromObj(NULL, objPtr, &index) != TCL_OK) {
            return BadIndex(interp, word);
        }
        if (index < 0) {
            index = 0;
        } else if (index > entryPtr->charCount) {
            index = entryPtr->charCount;
        }
        *indexPtr = index;
        return TCL_OK;
    }
    }
}

/* ---------------------------------------------------------------------------------------- */
/* The value: inserting, deleting, setting and the text variable.                           */

/* Keeps every index within 0..charCount after a change made behind the caller's back. */
GV_LOCAL void ClampIndices(GvEntryRec *entryPtr)
{
    int n = entryPtr->charCount;
    if (entryPtr->cursorIndex > n) {
        entryPtr->cursorIndex = n;
    }
    if (entryPtr->selectionAnchor > n) {
        entryPtr->selectionAnchor = n;
    }
    if (entryPtr->selectionEnd > n) {
        entryPtr->selectionEnd = n;
    }
    if (entryPtr->selectionStart >= entryPtr->selectionEnd) {
        entryPtr->selectionStart = entryPtr->selectionEnd = -1;
    }
    if (entryPtr->firstVisibleIndex > n) {
        entryPtr->firstVisibleIndex = n;
    }
}

/*
 * InstallValueCounted --
 *	Installs a new owned value string of byteCount bytes and charCount characters. The
 *	layout, which points into the old string, goes; the line counts as not measured until
 *	the caller moves the positions along or lays it out again.
 */
GV_LOCAL void InstallValueCounted(GvEntryRec *entryPtr, char *newValue, int byteCount,
                                  int charCount)
{
    if (entryPtr->shownText == entryPtr->value) {
        entryPtr->shownText = newValue;
        entryPtr->shownByteCount = byteCount;
    }
    if (entryPtr->layout != NULL) {
        Gv_FreeTextLayout(entryPtr->layout);
        entryPtr->layout = NULL;
    }
    entryPtr->flags &= ~GV_ENTRY_POSITIONS_VALID;
    entryPtr->valueSerial++;
    entryPtr->cachedIndex = entryPtr->cachedOffset = 0;
    Tcl_Free(entryPtr->value);
    entryPtr->value = newValue;
    entryPtr->byteCount = byteCount;
    entryPtr->charCount = charCount;
}

/* Installs a new owned value string, counting its bytes and characters. */
GV_LOCAL void InstallValue(GvEntryRec *entryPtr, char *newValue)
{
    int byteCount = (int)strlen(newValue);
    InstallValueCounted(entryPtr, newValue, byteCount, Tcl_NumUtfChars(newValue, byteCount));
}

/*
 * ValueAtIndex --
 *	The address of character index (0..charCount) of the value: one byte a character when
 *	all are ASCII, else walked from the last index asked for (edits happen near each other
 *	and near the view), which is then remembered.
 */
GV_LOCAL const char *ValueAtIndex(GvEntryRec *entryPtr, int index)
{
    const char *value = entryPtr->value;
    if (entryPtr->byteCount == entryPtr->charCount) {
        return value + index;
    }
    int from = entryPtr->cachedIndex;
    const char *p = value + entryPtr->cachedOffset;
    if (index < from - index) {
        from = 0;
        p = value;
    }
    if (index >= from) {
        p = Tcl_UtfAtIndex(p, index - from);
    } else {
        for (int n = from - index; n > 0; n--) {
            p = Tcl_UtfPrev(p, value);
        }
    }
    entryPtr->cachedIndex = index;
    entryPtr->cachedOffset = (int)(p - value);
    return p;
}

/* The address of character index of the shown text (value, or -show's equal-sized copies). */
GV_LOCAL const char *ShownAtIndex(GvEntryRec *entryPtr, int index)
{
    if (entryPtr->shownByteCount == entryPtr->charCount) {
        return entryPtr->shownText + index;
    }
    if (entryPtr->shownText == entryPtr->value) {
        return ValueAtIndex(entryPtr, index);
    }
    return entryPtr->shownText + (size_t)index * (entryPtr->shownByteCount / entryPtr->charCount);
}

/*
 * EntryValueChanged --
 *	After an edit: writes the text variable (taking over a value a trace put there instead)
 *	and lays the line out again.
 */
GV_LOCAL void EntryValueChanged(GvEntryRec *entryPtr)
{
    if (entryPtr->textVariable != NULL) {
        Tcl_Preserve((ClientData)entryPtr);
        const char *newValue = Tcl_SetVar2(entryPtr->interp, entryPtr->textVariable, NULL,
                                           entryPtr->value, TCL_GLOBAL_ONLY);
        int gone = (entryPtr->flags & GV_ENTRY_GONE) != 0;
        if (!gone && newValue != NULL && strcmp(newValue, entryPtr->value) != 0) {
            EntrySetValue(entryPtr, newValue);
            Tcl_Release((ClientData)entryPtr);
            return;
        }
        Tcl_Release((ClientData)entryPtr);
        if (gone) {
            return;
        }
    }
    EntryRelayout(entryPtr);
}

/*
 * EntrySetValue --
 *	Replaces the whole value (from the text variable or configure) after a forced validation
 *	whose verdict is not used; a nested setting during that validation wins. Indices are cut
 *	to the new length.
 */
GV_LOCAL void EntrySetValue(GvEntryRec *entryPtr, const char *value)
{
    if (entryPtr->flags & GV_ENTRY_GONE) {
        return;
    }
    if (strcmp(value, entryPtr->value) == 0) {
        return;
    }
    size_t len = strlen(value);
    char *copy = (char *)Tcl_Alloc((unsigned)(len + 1));
    memcpy(copy, value, len + 1);
    if (entryPtr->flags & GV_ENTRY_VALIDATING_VARIABLE) {
        entryPtr->flags |= GV_ENTRY_VALIDATION_ABORTED;
    } else {
        Tcl_Preserve((ClientData)entryPtr);
        entryPtr->flags |= GV_ENTRY_VALIDATING_VARIABLE;
        EntryValidateChange(entryPtr, NULL, copy, -1, VALIDATE_FORCED);
        entryPtr->flags &= ~GV_ENTRY_VALIDATING_VARIABLE;
        int gone = (entryPtr->flags & GV_ENTRY_GONE) != 0;
        Tcl_Release((ClientData)entryPtr);
        if (gone) {
            Tcl_Free(copy);
            return;
        }
        if (entryPtr->flags & GV_ENTRY_VALIDATION_ABORTED) {
            entryPtr->flags &= ~GV_ENTRY_VALIDATION_ABORTED;
            Tcl_Free(copy);
            return;
        }
    }
    InstallValue(entryPtr, copy);
    if (entryPtr->selectionStart >= 0) {
        if (entryPtr->selectionStart >= entryPtr->charCount) {
            entryPtr->selectionStart = entryPtr->selectionEnd = -1;
        } else if (entryPtr->selectionEnd > entryPtr->charCount) {
            entryPtr->selectionEnd = entryPtr->charCount;
        }
    }
    if (entryPtr->firstVisibleIndex >= entryPtr->charCount) {
        entryPtr->firstVisibleIndex = (entryPtr->charCount > 0) ? entryPtr->charCount - 1 : 0;
    }
    if (entryPtr->cursorIndex > entryPtr->charCount) {
        entryPtr->cursorIndex = entryPtr->charCount;
    }
    if (entryPtr->selectionAnchor > entryPtr->charCount) {
        entryPtr->selectionAnchor = entryPtr->charCount;
    }
    EntryRelayout(entryPtr);
}

/*
 * InsertChars --
 *	Inserts text before character index, after key validation; moves the selection, anchor,
 *	view and cursor along. Nothing happens when the validation refuses the edit or the
 *	widget goes away during it.
 */
GV_LOCAL void InsertChars(GvEntryRec *entryPtr, int index, const char *text)
{
    size_t textLen = strlen(text);
    if (textLen == 0) {
        return;
    }
    const char *split = ValueAtIndex(entryPtr, index);
    size_t before = (size_t)(split - entryPtr->value);
    int serial = entryPtr->valueSerial;
    int oldCount = entryPtr->charCount;
    size_t total = (size_t)entryPtr->byteCount + textLen;
    char *newValue = (char *)Tcl_Alloc((unsigned)(total + 1));
    memcpy(newValue, entryPtr->value, before);
    memcpy(newValue + before, text, textLen);
    strcpy(newValue + before + textLen, split);
    if (entryPtr->validate == VALIDATE_KEY || entryPtr->validate == VALIDATE_ALL) {
        int code = EntryValidateChange(entryPtr, text, newValue, index, VALIDATE_INSERT);
        if (code != TCL_OK || (entryPtr->flags & GV_ENTRY_GONE)) {
            Tcl_Free(newValue);
            return;
        }
    }
    int textChars = Tcl_NumUtfChars(text, (int)textLen);
    /* A simple line whose value no script changed meanwhile only moves its positions. */
    int patch = serial == entryPtr->valueSerial && entryPtr->layout == NULL &&
                (entryPtr->flags & GV_ENTRY_POSITIONS_VALID) &&
                entryPtr->shownText == entryPtr->value && entryPtr->charXCount == oldCount;
    int countBefore = entryPtr->charCount;
    InstallValueCounted(entryPtr, newValue, (int)total, oldCount + textChars);
    if (serial + 1 == entryPtr->valueSerial) {
        /* The end of the inserted text is a known place of the new value. */
        entryPtr->cachedIndex = index + textChars;
        entryPtr->cachedOffset = (int)(before + textLen);
    }
    if (patch && PatchInsertedPositions(entryPtr, index, text, (int)textLen, textChars)) {
        entryPtr->flags |= GV_ENTRY_POSITIONS_VALID;
    }
    int n = entryPtr->charCount - countBefore;
    if (entryPtr->selectionStart >= index) {
        entryPtr->selectionStart += n;
    }
    if (entryPtr->selectionEnd > index) {
        entryPtr->selectionEnd += n;
    }
    if (entryPtr->selectionAnchor > index || entryPtr->selectionStart >= index) {
        entryPtr->selectionAnchor += n;
    }
    if (entryPtr->firstVisibleIndex > index) {
        entryPtr->firstVisibleIndex += n;
    }
    if (entryPtr->cursorIndex >= index) {
        entryPtr->cursorIndex += n;
    }
    ClampIndices(entryPtr);
    EntryValueChanged(entryPtr);
}

/* Moves one index over a deletion of count characters at first. */
GV_LOCAL int ShiftForDelete(int value, int first, int count)
{
    if (value >= first) {
        return (value < first + count) ? first : value - count;
    }
    return value;
}

/*
 * DeleteChars --
 *	Deletes count characters from index, after key validation; moves the selection, anchor,
 *	view and cursor along.
 */
GV_LOCAL void DeleteChars(GvEntryRec *entryPtr, int index, int count)
{
    if (index + count > entryPtr->charCount) {
        count = entryPtr->charCount - index;
    }
    if (count <= 0) {
        return;
    }
    const char *start = ValueAtIndex(entryPtr, index);
    const char *end =
        (entryPtr->byteCount == entryPtr->charCount) ? start + count : Tcl_UtfAtIndex(start, count);
    size_t before = (size_t)(start - entryPtr->value);
    size_t removed = (size_t)(end - start);
    int serial = entryPtr->valueSerial;
    int newBytes = entryPtr->byteCount - (int)removed;
    int newChars = entryPtr->charCount - count;
    char *newValue = (char *)Tcl_Alloc((unsigned)((size_t)entryPtr->byteCount - removed + 1));
    memcpy(newValue, entryPtr->value, before);
    strcpy(newValue + before, end);
    if (entryPtr->validate == VALIDATE_KEY || entryPtr->validate == VALIDATE_ALL) {
        char *cut = (char *)Tcl_Alloc((unsigned)(removed + 1));
        memcpy(cut, start, removed);
        cut[removed] = '\0';
        int code = EntryValidateChange(entryPtr, cut, newValue, index, VALIDATE_DELETE);
        Tcl_Free(cut);
        if (code != TCL_OK || (entryPtr->flags & GV_ENTRY_GONE)) {
            Tcl_Free(newValue);
            return;
        }
        /* A nested edit may have changed the value meanwhile: keep the count in range. */
        if (index + count > entryPtr->charCount) {
            count = entryPtr->charCount - index;
        }
    }
    int patch = serial == entryPtr->valueSerial && entryPtr->layout == NULL &&
                (entryPtr->flags & GV_ENTRY_POSITIONS_VALID) &&
                entryPtr->shownText == entryPtr->value &&
                entryPtr->charXCount == entryPtr->charCount;
    InstallValueCounted(entryPtr, newValue, newBytes, newChars);
    if (serial + 1 == entryPtr->valueSerial) {
        entryPtr->cachedIndex = index;
        entryPtr->cachedOffset = (int)before;
    }
    if (patch) {
        PatchDeletedPositions(entryPtr, index, count);
        entryPtr->flags |= GV_ENTRY_POSITIONS_VALID;
    }
    if (entryPtr->selectionStart >= 0) {
        entryPtr->selectionStart = ShiftForDelete(entryPtr->selectionStart, index, count);
        entryPtr->selectionEnd = ShiftForDelete(entryPtr->selectionEnd, index, count);
        if (entryPtr->selectionStart >= entryPtr->selectionEnd) {
            entryPtr->selectionStart = entryPtr->selectionEnd = -1;
        }
    }
    entryPtr->selectionAnchor = ShiftForDelete(entryPtr->selectionAnchor, index, count);
    entryPtr->cursorIndex = ShiftForDelete(entryPtr->cursorIndex, index, count);
    if (entryPtr->firstVisibleIndex > index) {
        entryPtr->firstVisibleIndex = ShiftForDelete(entryPtr->firstVisibleIndex, index, count);
    }
    if (entryPtr->cursorIndex < 0) {
        entryPtr->cursorIndex = 0;
    }
    if (entryPtr->selectionAnchor < 0) {
        entryPtr->selectionAnchor = 0;
    }
    ClampIndices(entryPtr);
    EntryValueChanged(entryPtr);
}

/*
 * EntryTextVarProc --
 *	Follows the text variable: a written value replaces the entry's; an unset variable is
 *	written again from the entry's value and traced again.
 */
GV_LOCAL char *EntryTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                const char *name2, int flags)
{
    (void)name1;
    (void)name2;
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    if (entryPtr->flags & GV_ENTRY_GONE) {
        return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED) &&
            entryPtr->textVariable != NULL) {
            Tcl_SetVar2(interp, entryPtr->textVariable, NULL, entryPtr->value, TCL_GLOBAL_ONLY);
            Tcl_TraceVar2(interp, entryPtr->textVariable, NULL, TRACE_FLAGS, EntryTextVarProc,
                          clientData);
        }
        return NULL;
    }
    const char *value = Tcl_GetVar2(interp, entryPtr->textVariable, NULL, TCL_GLOBAL_ONLY);
    if (value == NULL) {
        value = "";
    }
    Tcl_Preserve(clientData);
    EntrySetValue(entryPtr, value);
    Tcl_Release(clientData);
    return NULL;
}

/* ---------------------------------------------------------------------------------------- */
/* Validation.                                                                               */

/* Appends one substitution as a list element quoted with backslashes. */
GV_LOCAL void AppendQuoted(Tcl_DString *dsPtr, const char *string)
{
    int length = (int)strlen(string);
    int flags;
    int size = Tcl_ScanCountedElement(string, length, &flags);
    int old = Tcl_DStringLength(dsPtr);
    Tcl_DStringSetLength(dsPtr, old + size);
    int used = Tcl_ConvertCountedElement(string, length, Tcl_DStringValue(dsPtr) + old,
                                         flags | TCL_DONT_USE_BRACES);
    Tcl_DStringSetLength(dsPtr, old + used);
}

/*
 * ExpandPercents --
 *	Builds the script of -validatecommand or -invalidcommand with the %-codes replaced.
 */
GV_LOCAL void ExpandPercents(GvEntryRec *entryPtr, const char *script, const char *change,
                             const char *newValue, int index, int kind, Tcl_DString *dsPtr)
{
    char number[TCL_INTEGER_SPACE];
    const char *p = script;
    while (*p != '\0') {
        const char *percent = strchr(p, '%');
        if (percent == NULL) {
            Tcl_DStringAppend(dsPtr, p, -1);
            break;
        }
        Tcl_DStringAppend(dsPtr, p, (int)(percent - p));
        p = percent + 1;
        if (*p == '\0') {
            Tcl_DStringAppend(dsPtr, "%", 1);
            break;
        }
        Tcl_UniChar ch = 0;
        int chLen = Tcl_UtfToUniChar(p, &ch);
        const char *sub = NULL;
        switch (ch) {
        case 'd':
            sub = (kind == VALIDATE_INSERT) ? "1" : (kind == VALIDATE_DELETE) ? "0" : "-1";
            break;
        case 'i':
            snprintf(number, sizeof(number), "%d", index);
            sub = number;
            break;
        case 'P':
            sub = (newValue != NULL) ? newValue : "";
            break;
        case 's':
            sub = entryPtr->value;
            break;
        case 'S':
            sub = (change != NULL) ? change : "";
            break;
        case 'v':
            sub = validateStrings[entryPtr->validate];
            break;
        case 'V':
            sub = (kind == VALIDATE_INSERT || kind == VALIDATE_DELETE) ? "key"
                  : (kind == VALIDATE_FOCUSIN)                         ? "focusin"
                  : (kind == VALIDATE_FOCUSOUT)                        ? "focusout"
                  : (kind == VALIDATE_FORCED)                          ? "forced"
                                                                       : validateStrings[kind];
            break;
        case 'W':
            sub = (entryPtr->window != NULL) ? Gv_PathName(entryPtr->window) : "";
            break;
        default:
            Tcl_DStringAppend(dsPtr, p, chLen);
            break;
        }
        if (sub != NULL) {
            AppendQuoted(dsPtr, sub);
        }
        p += chLen;
    }
}

/*
 * RunValidationScript --
 *	Evaluates a substituted script globally. With wantBoolean, a normal result must be a
 *	boolean: true gives TCL_OK, false TCL_BREAK. Errors get the note added and go to
 *	Tcl_BackgroundError; they give TCL_ERROR.
 */
GV_LOCAL int RunValidationScript(Tcl_Interp *interp, const char *script, int wantBoolean,
                                 const char *note)
{
    int code = Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL | TCL_EVAL_DIRECT);
    if (!wantBoolean) {
        if (code != TCL_OK) {
            Tcl_AddErrorInfo(interp, note);
            Tcl_BackgroundError(interp);
            Tcl_ResetResult(interp);
            return TCL_ERROR;
        }
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    if (code != TCL_OK && code != TCL_RETURN) {
        Tcl_AddErrorInfo(interp, note);
        Tcl_BackgroundError(interp);
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    int valid;
    if (Tcl_GetBooleanFromObj(interp, Tcl_GetObjResult(interp), &valid) != TCL_OK) {
        Tcl_AddErrorInfo(interp, "\nvalid boolean not returned by validation command");
        Tcl_BackgroundError(interp);
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    Tcl_ResetResult(interp);
    return valid ? TCL_OK : TCL_BREAK;
}

/*
 * EntryValidateChange --
 *	Runs -validatecommand for a change (and -invalidcommand when it is refused). Result:
 *	TCL_OK accepted, TCL_BREAK refused, TCL_ERROR failed (validation is switched off then).
 *	The caller holds the record; the scripts may destroy the widget.
 */
GV_LOCAL int EntryValidateChange(GvEntryRec *entryPtr, const char *change, const char *newValue,
                                 int index, int kind)
{
    int varValidation = (entryPtr->flags & GV_ENTRY_VALIDATING_VARIABLE) != 0;
    if (entryPtr->validateCommand == NULL || entryPtr->validate == VALIDATE_NONE) {
        return varValidation ? TCL_ERROR : TCL_OK;
    }
    if (entryPtr->flags & GV_ENTRY_VALIDATING) {
        entryPtr->validate = VALIDATE_NONE;
        return varValidation ? TCL_ERROR : TCL_OK;
    }
    Tcl_Interp *interp = entryPtr->interp;
    Tcl_Preserve((ClientData)entryPtr);
    entryPtr->flags |= GV_ENTRY_VALIDATING;
    Tcl_DString script;
    Tcl_DStringInit(&script);
    ExpandPercents(entryPtr, entryPtr->validateCommand, change, newValue, index, kind, &script);
    int code = RunValidationScript(interp, Tcl_DStringValue(&script), 1,
                                   "\n\t(in validation command executed by entry)");
    Tcl_DStringFree(&script);
    if (entryPtr->flags & GV_ENTRY_GONE) {
        entryPtr->flags &= ~GV_ENTRY_VALIDATING;
        Tcl_Release((ClientData)entryPtr);
        return TCL_ERROR;
    }
    if (entryPtr->validate == VALIDATE_NONE ||
        (!varValidation && (entryPtr->flags & GV_ENTRY_VALIDATING_VARIABLE))) {
        code = TCL_ERROR;
    }
    if (code == TCL_ERROR) {
        entryPtr->validate = VALIDATE_NONE;
    } else if (code == TCL_BREAK) {
        if (varValidation) {
            entryPtr->validate = VALIDATE_NONE;
        } else if (entryPtr->invalidCommand != NULL) {
            Tcl_DStringInit(&script);
            ExpandPercents(entryPtr, entryPtr->invalidCommand, change, newValue, index, kind,
                           &script);
            int icode = RunValidationScript(interp, Tcl_DStringValue(&script), 0,
                                            "\n\t(in invalidcommand executed by entry)");
            Tcl_DStringFree(&script);
            if (entryPtr->flags & GV_ENTRY_GONE) {
                entryPtr->flags &= ~GV_ENTRY_VALIDATING;
                Tcl_Release((ClientData)entryPtr);
                return TCL_ERROR;
            }
            if (icode != TCL_OK) {
                code = TCL_ERROR;
                entryPtr->validate = VALIDATE_NONE;
            }
        }
    }
    entryPtr->flags &= ~GV_ENTRY_VALIDATING;
    Tcl_Release((ClientData)entryPtr);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Focus, blinking, the view and the selection.                                              */

/* The blink timer: flips the cursor's phase and starts the next timer. */
GV_LOCAL void EntryBlinkProc(ClientData clientData)
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    entryPtr->blinkTimer = NULL;
    if (entryPtr->state == STATE_DISABLED || !(entryPtr->flags & GV_ENTRY_FOCUSED) ||
        entryPtr->insertOffTime == 0 || (entryPtr->flags & GV_ENTRY_GONE)) {
        return;
    }
    if (entryPtr->flags & GV_ENTRY_CURSOR_SHOWN) {
        entryPtr->flags &= ~GV_ENTRY_CURSOR_SHOWN;
        entryPtr->blinkTimer =
            Tcl_CreateTimerHandler(entryPtr->insertOffTime, EntryBlinkProc, clientData);
    } else {
        entryPtr->flags |= GV_ENTRY_CURSOR_SHOWN;
        entryPtr->blinkTimer =
            Tcl_CreateTimerHandler(entryPtr->insertOnTime, EntryBlinkProc, clientData);
    }
    EventuallyRedraw(entryPtr);
}

/*
 * EntryFocusProc --
 *	The focus came or went: restarts or stops the blink and runs focus validation as
 *	-validate asks.
 */
GV_LOCAL void EntryFocusProc(GvEntryRec *entryPtr, int gotFocus)
{
    if (entryPtr->blinkTimer != NULL) {
        Tcl_DeleteTimerHandler(entryPtr->blinkTimer);
        entryPtr->blinkTimer = NULL;
    }
    Tcl_Preserve((ClientData)entryPtr);
    if (gotFocus) {
        entryPtr->flags |= GV_ENTRY_FOCUSED | GV_ENTRY_CURSOR_SHOWN;
        if (entryPtr->insertOffTime != 0) {
            entryPtr->blinkTimer = Tcl_CreateTimerHandler(entryPtr->insertOnTime, EntryBlinkProc,
                                                          (ClientData)entryPtr);
        }
        if (entryPtr->validate == VALIDATE_ALL || entryPtr->validate == VALIDATE_FOCUS ||
            entryPtr->validate == VALIDATE_FOCUSIN) {
            EntryValidateChange(entryPtr, NULL, entryPtr->value, -1, VALIDATE_FOCUSIN);
        }
    } else {
        entryPtr->flags &= ~(GV_ENTRY_FOCUSED | GV_ENTRY_CURSOR_SHOWN);
        if (entryPtr->validate == VALIDATE_ALL || entryPtr->validate == VALIDATE_FOCUS ||
            entryPtr->validate == VALIDATE_FOCUSOUT) {
            EntryValidateChange(entryPtr, NULL, entryPtr->value, -1, VALIDATE_FOCUSOUT);
        }
    }
    EventuallyRedraw(entryPtr);
    Tcl_Release((ClientData)entryPtr);
}

/* The visible part as two fractions of the whole text. */
GV_LOCAL void EntryVisibleRange(GvEntryRec *entryPtr, double *firstPtr, double *lastPtr)
{
    if (entryPtr->charCount == 0 ||
        (entryPtr->layout == NULL && !(entryPtr->flags & GV_ENTRY_SIMPLE_LINE)) ||
        entryPtr->window == NULL) {
        *firstPtr = 0.0;
        *lastPtr = 1.0;
        return;
    }
    int r = PointToChar(entryPtr, Gv_Width(entryPtr->window) - entryPtr->contentInset -
                                      entryPtr->textOriginX - 1);
    if (r < entryPtr->charCount) {
        r++;
    }
    int visible = r - entryPtr->firstVisibleIndex;
    if (visible <= 0) {
        visible = 1;
    }
    *firstPtr = (double)entryPtr->firstVisibleIndex / entryPtr->charCount;
    *lastPtr = (double)(entryPtr->firstVisibleIndex + visible) / entryPtr->charCount;
    if (*lastPtr > 1.0) {
        *lastPtr = 1.0;
    }
}

/*
 * EntryUpdateScrollbar --
 *	Tells -xscrollcommand the visible fractions when they (or the command) changed since it
 *	was last told; errors go to the background. Telling it an unchanged view again would let
 *	a command that configures the entry (and so marks the view stale) run for ever.
 */
GV_LOCAL void EntryUpdateScrollbar(GvEntryRec *entryPtr)
{
    if (entryPtr->xScrollCommand == NULL) {
        return;
    }
    Tcl_Interp *interp = entryPtr->interp;
    double first, last;
    EntryVisibleRange(entryPtr, &first, &last);
    if (entryPtr->reportedCommand != NULL &&
        strcmp(entryPtr->reportedCommand, entryPtr->xScrollCommand) == 0 &&
        first == entryPtr->reportedFirst && last == entryPtr->reportedLast) {
        return;
    }
    if (entryPtr->reportedCommand != NULL) {
        Tcl_Free(entryPtr->reportedCommand);
    }
    size_t length = strlen(entryPtr->xScrollCommand);
    entryPtr->reportedCommand = (char *)Tcl_Alloc((unsigned)length + 1);
    memcpy(entryPtr->reportedCommand, entryPtr->xScrollCommand, length + 1);
    entryPtr->reportedFirst = first;
    entryPtr->reportedLast = last;
    char buf[TCL_DOUBLE_SPACE * 2 + 4];
    snprintf(buf, sizeof(buf), " %g %g", first, last);
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, entryPtr->xScrollCommand, -1);
    Tcl_DStringAppend(&ds, buf, -1);
    Tcl_Preserve((ClientData)interp);
    if (Tcl_EvalEx(interp, Tcl_DStringValue(&ds), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        Tcl_AddErrorInfo(interp, "\n    (horizontal scrolling command executed by entry)");
        Tcl_BackgroundError(interp);
    }
    Tcl_ResetResult(interp);
    Tcl_Release((ClientData)interp);
    Tcl_DStringFree(&ds);
}

/*
 * EntrySetFirst --
 *	Makes index (clamped) the first visible character. The text, font and window size are
 *	unchanged, so a current layout is kept: only the view is moved, as EntryComputeGeometry
 *	would place it. Marks the scroll command stale and queues a redisplay.
 */
GV_LOCAL void EntrySetFirst(GvEntryRec *entryPtr, long long index)
{
    if (index >= entryPtr->charCount) {
        index = entryPtr->charCount - 1;
    }
    if (index < 0) {
        index = 0;
    }
    if (!LineIsCurrent(entryPtr) || entryPtr->window == NULL || entryPtr->font == NULL ||
        entryPtr->layoutWinWidth != Gv_Width(entryPtr->window)) {
        entryPtr->firstVisibleIndex = (int)index;
        EntryRelayout(entryPtr);
        return;
    }
    if (index > entryPtr->maxFirstIndex) {
        index = entryPtr->maxFirstIndex;
    }
    if (entryPtr->maxFirstIndex > 0) {
        /* The text overflows: the first visible character starts at the left inset. */
        entryPtr->firstVisibleIndex = (int)index;
        entryPtr->textOriginX = entryPtr->contentInset - CharX(entryPtr, (int)index);
    }
    entryPtr->flags |= GV_ENTRY_SCROLL_STALE;
    EventuallyRedraw(entryPtr);
}

/* scan dragto x: moves the view ten times as fast as the pointer. */
GV_LOCAL void EntryScanTo(GvEntryRec *entryPtr, int x)
{
    long long newFirst = entryPtr->dragOriginIndex -
                         ((long long)(x - entryPtr->dragOriginX) * 10) / entryPtr->zeroWidth;
    if (newFirst >= entryPtr->charCount) {
        newFirst = entryPtr->charCount - 1;
        entryPtr->dragOriginIndex = (int)newFirst;
        entryPtr->dragOriginX = x;
    }
    if (newFirst < 0) {
        newFirst = 0;
        entryPtr->dragOriginIndex = 0;
        entryPtr->dragOriginX = x;
    }
    if (newFirst == entryPtr->firstVisibleIndex) {
        return;
    }
    entryPtr->firstVisibleIndex = (int)newFirst;
    entryPtr->flags |= GV_ENTRY_SCROLL_STALE;
    EntryComputeGeometry(entryPtr);
    if (entryPtr->firstVisibleIndex != newFirst) {
        entryPtr->dragOriginIndex = entryPtr->firstVisibleIndex;
        entryPtr->dragOriginX = x;
    }
    EventuallyRedraw(entryPtr);
}

/* Selects from the anchor to index. */
GV_LOCAL void EntrySelectTo(GvEntryRec *entryPtr, int index)
{
    ClaimSelection(entryPtr);
    if (entryPtr->selectionAnchor > entryPtr->charCount) {
        entryPtr->selectionAnchor = entryPtr->charCount;
    }
    int start, end;
    if (entryPtr->selectionAnchor <= index) {
        start = entryPtr->selectionAnchor;
        end = index;
    } else {
        start = index;
        end = entryPtr->selectionAnchor;
    }
    if (start < 0 || start >= end) {
        start = end = -1;
    }
    if (start != entryPtr->selectionStart || end != entryPtr->selectionEnd) {
        entryPtr->selectionStart = start;
        entryPtr->selectionEnd = end;
        EventuallyRedraw(entryPtr);
    }
}

/* ---------------------------------------------------------------------------------------- */
/* The widget command.                                                                       */

/* entry configure / cget. */
GV_LOCAL int EntryConfigCmd(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc,
                            Tcl_Obj *const objv[], int cget)
{
    if (cget) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        Tcl_Obj *objPtr = Gv_GetOptionValue(interp, (char *)entryPtr, entryPtr->optionTable,
                                            objv[2], entryPtr->window);
        if (objPtr == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, objPtr);
        return TCL_OK;
    }
    if (objc <= 3) {
        Tcl_Obj *objPtr = Gv_GetOptionInfo(interp, (char *)entryPtr, entryPtr->optionTable,
                                           (objc == 3) ? objv[2] : NULL, entryPtr->window);
        if (objPtr == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, objPtr);
        return TCL_OK;
    }
    return ConfigureEntry(interp, entryPtr, objc - 2, objv + 2);
}

/* entry selection option ?index?. */
GV_LOCAL int EntrySelectionCmd(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc,
                               Tcl_Obj *const objv[])
{
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "option ?index?");
        return TCL_ERROR;
    }
    int which;
    if (Tcl_GetIndexFromObj(interp, objv[2], selectionCommands, "selection option", 0, &which) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    int index, index2;
    switch (which) {
    case SEL_ADJUST:
    case SEL_FROM:
    case SEL_TO:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 3, objv, "index");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[3], &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (which == SEL_FROM) {
            entryPtr->selectionAnchor = index;
        } else if (which == SEL_TO) {
            EntrySelectTo(entryPtr, index);
        } else if (entryPtr->selectionStart >= 0) {
            int half1 = (entryPtr->selectionStart + entryPtr->selectionEnd) / 2;
            int half2 = (entryPtr->selectionStart + entryPtr->selectionEnd + 1) / 2;
            if (index < half1) {
                entryPtr->selectionAnchor = entryPtr->selectionEnd;
            } else if (index > half2) {
                entryPtr->selectionAnchor = entryPtr->selectionStart;
            }
            EntrySelectTo(entryPtr, index);
        }
        return TCL_OK;
    case SEL_CLEAR:
    case SEL_PRESENT:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 3, objv, NULL);
            return TCL_ERROR;
        }
        if (which == SEL_PRESENT) {
            Tcl_SetObjResult(interp, Tcl_NewBooleanObj(entryPtr->selectionStart >= 0));
        } else if (entryPtr->selectionStart >= 0) {
            entryPtr->selectionStart = entryPtr->selectionEnd = -1;
            EventuallyRedraw(entryPtr);
        }
        return TCL_OK;
    case SEL_RANGE:
    default:
        if (objc != 5) {
            Tcl_WrongNumArgs(interp, 3, objv, "start end");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[3], &index) != TCL_OK ||
            GetEntryIndex(interp, entryPtr, objv[4], &index2) != TCL_OK) {
            return TCL_ERROR;
        }
        if (index < index2) {
            entryPtr->selectionStart = index;
            entryPtr->selectionEnd = index2;
        } else {
            entryPtr->selectionStart = entryPtr->selectionEnd = -1;
        }
        ClaimSelection(entryPtr);
        EventuallyRedraw(entryPtr);
        return TCL_OK;
    }
}

/* entry xview ?args?. */
GV_LOCAL int EntryXviewCmd(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc,
                           Tcl_Obj *const objv[])
{
    if (objc == 2) {
        double first, last;
        EntryVisibleRange(entryPtr, &first, &last);
        char buf[TCL_DOUBLE_SPACE * 2 + 2];
        snprintf(buf, sizeof(buf), "%g %g", first, last);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        return TCL_OK;
    }
    long long index;
    if (objc == 3) {
        int i;
        if (GetEntryIndex(interp, entryPtr, objv[2], &i) != TCL_OK) {
            return TCL_ERROR;
        }
        index = i;
    } else {
        double fraction;
        int count;
        switch (Gv_GetScrollInfoObj(interp, objc, objv, &fraction, &count)) {
        case GV_SCROLL_MOVETO: {
            double d = entryPtr->charCount * fraction + 0.5;
            if (d > 2e9) {
                d = 2e9;
            } else if (d < -2e9) {
                d = -2e9;
            }
            index = (long long)d;
            break;
        }
        case GV_SCROLL_PAGES: {
            int page =
                (Gv_Width(entryPtr->window) - 2 * entryPtr->contentInset) / entryPtr->zeroWidth - 2;
            if (page < 1) {
                page = 1;
            }
            index = entryPtr->firstVisibleIndex + (long long)count * page;
            break;
        }
        case GV_SCROLL_UNITS:
            index = entryPtr->firstVisibleIndex + (long long)count;
            break;
        default:
            return TCL_ERROR;
        }
    }
    EntrySetFirst(entryPtr, index);
    return TCL_OK;
}

/* entry scan mark|dragto x. */
GV_LOCAL int EntryScanCmd(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc, Tcl_Obj *const objv[])
{
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "mark|dragto x");
        return TCL_ERROR;
    }
    int x;
    if (Tcl_GetIntFromObj(interp, objv[3], &x) != TCL_OK) {
        return TCL_ERROR;
    }
    int length;
    const char *word = Tcl_GetStringFromObj(objv[2], &length);
    size_t len = (size_t)length;
    if (word[0] == 'm' && len <= 4 && strncmp(word, "mark", len) == 0) {
        entryPtr->dragOriginX = x;
        entryPtr->dragOriginIndex = entryPtr->firstVisibleIndex;
    } else if (word[0] == 'd' && len <= 6 && strncmp(word, "dragto", len) == 0) {
        EntryScanTo(entryPtr, x);
    } else {
        Tcl_AppendResult(interp, "bad scan option \"", word, "\": must be mark or dragto",
                         (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* entry validate: a forced validation of the current value; result 1 when it passed. */
GV_LOCAL int EntryValidateCmd(Tcl_Interp *interp, GvEntryRec *entryPtr, int objc,
                              Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 2, objv, NULL);
        return TCL_ERROR;
    }
    int old = entryPtr->validate;
    entryPtr->validate = VALIDATE_ALL;
    char *current = Tcl_Alloc((unsigned)(entryPtr->byteCount + 1));
    memcpy(current, entryPtr->value, (size_t)entryPtr->byteCount + 1);
    int code = EntryValidateChange(entryPtr, NULL, current, -1, VALIDATE_FORCED);
    Tcl_Free(current);
    if (entryPtr->validate != VALIDATE_NONE) {
        entryPtr->validate = old;
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(code == TCL_OK));
    return TCL_OK;
}

/* Dispatches one subcommand of the widget command. */
GV_LOCAL int EntryDispatch(Tcl_Interp *interp, GvEntryRec *entryPtr, int cmd, int objc,
                           Tcl_Obj *const objv[])
{
    int index, last;
    switch (cmd) {
    case CMD_BBOX: {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[2], &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (index == entryPtr->charCount && index > 0) {
            index--;
        }
        int x = 0, y = 0, w = 0, h = 0;
        if (entryPtr->layout != NULL) {
            Gv_CharBbox(entryPtr->layout, index, &x, &y, &w, &h);
        } else if ((entryPtr->flags & GV_ENTRY_SIMPLE_LINE) && index <= entryPtr->charXCount) {
            GvFontMetrics fm;
            Gv_GetFontMetrics(entryPtr->font, &fm);
            x = entryPtr->charX[index];
            w = (index < entryPtr->charXCount) ? entryPtr->charX[index + 1] - x : 0;
            h = fm.ascent + fm.descent;
        }
        char buf[4 * TCL_INTEGER_SPACE + 4];
        snprintf(buf, sizeof(buf), "%d %d %d %d", x + entryPtr->textOriginX,
                 y + entryPtr->textOriginY, w, h);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        return TCL_OK;
    }
    case CMD_CGET:
    case CMD_CONFIGURE:
        return EntryConfigCmd(interp, entryPtr, objc, objv, cmd == CMD_CGET);
    case CMD_DELETE:
        if (objc != 3 && objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "firstIndex ?lastIndex?");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[2], &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (objc == 3) {
            last = index + 1;
        } else if (GetEntryIndex(interp, entryPtr, objv[3], &last) != TCL_OK) {
            return TCL_ERROR;
        }
        if (last >= index && entryPtr->state == STATE_NORMAL) {
            DeleteChars(entryPtr, index, last - index);
        }
        return TCL_OK;
    case CMD_GET:
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(entryPtr->value, entryPtr->byteCount));
        return TCL_OK;
    case CMD_ICURSOR:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "pos");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[2], &entryPtr->cursorIndex) != TCL_OK) {
            return TCL_ERROR;
        }
        EventuallyRedraw(entryPtr);
        return TCL_OK;
    case CMD_INDEX:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "string");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[2], &index) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewIntObj(index));
        return TCL_OK;
    case CMD_INSERT:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "index text");
            return TCL_ERROR;
        }
        if (GetEntryIndex(interp, entryPtr, objv[2], &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (entryPtr->state == STATE_NORMAL) {
            InsertChars(entryPtr, index, Tcl_GetString(objv[3]));
        }
        return TCL_OK;
    case CMD_SCAN:
        return EntryScanCmd(interp, entryPtr, objc, objv);
    case CMD_SELECTION:
        return EntrySelectionCmd(interp, entryPtr, objc, objv);
    case CMD_VALIDATE:
        return EntryValidateCmd(interp, entryPtr, objc, objv);
    case CMD_XVIEW:
    default:
        return EntryXviewCmd(interp, entryPtr, objc, objv);
    }
}

/*
 * EntryWidgetObjCmd --
 *	The widget command: looks the subcommand up and runs it with the record held.
 */
GV_LOCAL int EntryWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[])
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int cmd;
    if (Tcl_GetIndexFromObj(interp, objv[1], entryCommands, "option", 0, &cmd) != TCL_OK) {
        return TCL_ERROR;
    }
    if (entryPtr->flags & GV_ENTRY_GONE) {
        return TCL_OK;
    }
    Tcl_Preserve((ClientData)entryPtr);
    int code = EntryDispatch(interp, entryPtr, cmd, objc, objv);
    Tcl_Release((ClientData)entryPtr);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Events, the selection and tear-down.                                                      */

/* Handles exposure, structure and focus events of the entry. */
GV_LOCAL void EntryEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    if (entryPtr->flags & GV_ENTRY_GONE) {
        return;
    }
    switch (eventPtr->type) {
    case Expose:
        EventuallyRedraw(entryPtr);
        break;
    case ConfigureNotify:
        Tcl_Preserve(clientData);
        EntryRelayout(entryPtr);
        Tcl_Release(clientData);
        break;
    case FocusIn:
    case FocusOut:
        if (eventPtr->xfocus.detail != NotifyInferior) {
            EntryFocusProc(entryPtr, eventPtr->type == FocusIn);
        }
        break;
    case DestroyNotify:
        DestroyEntry(entryPtr);
        break;
    default:
        break;
    }
}

/*
 * EntryFetchSelection --
 *	Supplies "PRIMARY" as "STRING": the selected characters of the shown text, from byte
 *	offset, at most maxBytes. Result: bytes stored, or -1 when nothing is selected.
 */
GV_LOCAL int EntryFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    if (entryPtr->selectionStart < 0 || !entryPtr->exportSelection ||
        (entryPtr->flags & GV_ENTRY_GONE)) {
        return -1;
    }
    const char *start = Tcl_UtfAtIndex(entryPtr->shownText, entryPtr->selectionStart);
    const char *end = Tcl_UtfAtIndex(start, entryPtr->selectionEnd - entryPtr->selectionStart);
    int count = (int)(end - start) - offset;
    if (count <= 0) {
        count = 0;
    } else {
        if (count > maxBytes) {
            count = maxBytes;
        }
        memcpy(buffer, start + offset, (size_t)count);
    }
    buffer[count] = '\0';
    return count;
}

/* Another owner took "PRIMARY": only the ownership mark goes; the range stays. */
GV_LOCAL void EntryLostSelection(ClientData clientData)
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    entryPtr->flags &= ~GV_ENTRY_OWNS_SELECTION;
}

/* The widget command was deleted: destroys the window unless tear-down is under way. */
GV_LOCAL void EntryCmdDeletedProc(ClientData clientData)
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    GvDeleteWidgetCommand(entryPtr->interp, &entryPtr->instanceCmd);
    if (!(entryPtr->flags & GV_ENTRY_GONE) && entryPtr->window != NULL) {
        Gv_DestroyWindow(entryPtr->window);
    }
}

/* Frees the record once nobody holds it any more. */
GV_LOCAL void FreeEntryRec(char *memPtr)
{
    GvEntryRec *entryPtr = (GvEntryRec *)memPtr;
    if (entryPtr->value != NULL) {
        Tcl_Free(entryPtr->value);
    }
    Tcl_Free(memPtr);
}

/*
 * DestroyEntry --
 *	Tears the widget down when its window is destroyed: the command, a queued redisplay,
 *	the trace, the GCs, the blink timer, the shown text, the layout and the options. The
 *	value stays until the record is freed, so that a script still running from inside the
 *	widget reads sound memory.
 */
GV_LOCAL void DestroyEntry(GvEntryRec *entryPtr)
{
    if (entryPtr->flags & GV_ENTRY_GONE) {
        return;
    }
    entryPtr->flags |= GV_ENTRY_GONE;
    GvDeleteWidgetCommand(entryPtr->interp, &entryPtr->instanceCmd);
    if (entryPtr->reportedCommand != NULL) {
        Tcl_Free(entryPtr->reportedCommand);
        entryPtr->reportedCommand = NULL;
    }
    if (entryPtr->flags & GV_ENTRY_REDRAW_QUEUED) {
        Tcl_CancelIdleCall(DisplayEntry, (ClientData)entryPtr);
        entryPtr->flags &= ~GV_ENTRY_REDRAW_QUEUED;
    }
    if (entryPtr->textVariable != NULL) {
        Tcl_UntraceVar2(entryPtr->interp, entryPtr->textVariable, NULL, TRACE_FLAGS,
                        EntryTextVarProc, (ClientData)entryPtr);
    }
    if (entryPtr->plainTextGC != NULL) {
        Gv_FreeGC(entryPtr->display, entryPtr->plainTextGC);
        entryPtr->plainTextGC = NULL;
    }
    if (entryPtr->selectedTextGC != NULL) {
        Gv_FreeGC(entryPtr->display, entryPtr->selectedTextGC);
        entryPtr->selectedTextGC = NULL;
    }
    if (entryPtr->blinkTimer != NULL) {
        Tcl_DeleteTimerHandler(entryPtr->blinkTimer);
        entryPtr->blinkTimer = NULL;
    }
    if (entryPtr->shownText != entryPtr->value) {
        Tcl_Free(entryPtr->shownText);
    }
    entryPtr->shownText = entryPtr->value;
    if (entryPtr->layout != NULL) {
        Gv_FreeTextLayout(entryPtr->layout);
        entryPtr->layout = NULL;
    }
    if (entryPtr->charX != NULL) {
        Tcl_Free((char *)entryPtr->charX);
        entryPtr->charX = NULL;
    }
    entryPtr->charXSpace = entryPtr->charXCount = 0;
    entryPtr->flags &= ~(GV_ENTRY_SIMPLE_LINE | GV_ENTRY_POSITIONS_VALID);
    if (entryPtr->pixmap != None) {
        Gv_FreePixmap(entryPtr->display, entryPtr->pixmap);
        entryPtr->pixmap = None;
    }
    Gv_FreeConfigOptions((char *)entryPtr, entryPtr->optionTable, entryPtr->window);
    entryPtr->window = NULL;
    Tcl_EventuallyFree((ClientData)entryPtr, FreeEntryRec);
}

/* ---------------------------------------------------------------------------------------- */
/* Drawing.                                                                                  */

/*
 * DrawLineText --
 *	Draws characters first..last-1 of the line with gc, the line placed at the text origin.
 */
GV_LOCAL void DrawLineText(GvEntryRec *entryPtr, Drawable d, GC gc, int first, int last, int ascent)
{
    if (entryPtr->layout != NULL) {
        Gv_DrawTextLayout(entryPtr->display, d, gc, entryPtr->layout, entryPtr->textOriginX,
                          entryPtr->textOriginY, first, last);
        return;
    }
    if (last > entryPtr->charXCount) {
        last = entryPtr->charXCount;
    }
    if (first < 0) {
        first = 0;
    }
    if (first < last) {
        const char *from = ShownAtIndex(entryPtr, first);
        const char *to = (entryPtr->shownByteCount == entryPtr->charCount)
                             ? from + (last - first)
                             : Tcl_UtfAtIndex(from, last - first);
        Gv_DrawChars(entryPtr->display, d, gc, entryPtr->font, from, (int)(to - from),
                     entryPtr->textOriginX + entryPtr->charX[first],
                     entryPtr->textOriginY + ascent);
    }
}

/*
 * VisibleEnd --
 *	The index after the last character worth drawing: the characters that start further
 *	right than the widest glyph beyond the window's right edge cannot reach it.
 */
GV_LOCAL int VisibleEnd(GvEntryRec *entryPtr, int winWidth, int maxWidth)
{
    int bound = winWidth + (maxWidth > 0 ? maxWidth : 0) - entryPtr->textOriginX;
    int end;
    if (entryPtr->layout != NULL) {
        end = Gv_PointToChar(entryPtr->layout, bound, 0) + 1;
    } else {
        end = FirstPositionAbove(entryPtr, bound - 1);
    }
    return (end < entryPtr->charCount) ? end : entryPtr->charCount;
}

/*
 * EntryPixmap --
 *	The off-screen pixmap of the window's size, kept (with its device context held) from
 *	one redisplay to the next and made again when the size changed. None on failure.
 */
GV_LOCAL Pixmap EntryPixmap(GvEntryRec *entryPtr, int width, int height)
{
    if (entryPtr->pixmap != None &&
        (entryPtr->pixmapWidth != width || entryPtr->pixmapHeight != height)) {
        Gv_FreePixmap(entryPtr->display, entryPtr->pixmap);
        entryPtr->pixmap = None;
    }
    if (entryPtr->pixmap == None) {
        Gv_Window gvwin = entryPtr->window;
        entryPtr->pixmap =
            Gv_GetPixmap(entryPtr->display, Gv_WindowId(gvwin), width, height, Gv_Depth(gvwin));
        if (entryPtr->pixmap != None) {
            GvpHoldPixmapDC(entryPtr->pixmap, 1);
        }
        entryPtr->pixmapWidth = width;
        entryPtr->pixmapHeight = height;
    }
    return entryPtr->pixmap;
}

/*
 * DisplayEntry --
 *	Idle handler: tells the scroll command when it is due, then draws background, selection,
 *	cursor, the visible text, border and highlight ring into the widget's pixmap and copies
 *	it to the window.
 */
GV_LOCAL void DisplayEntry(ClientData clientData)
{
    GvEntryRec *entryPtr = (GvEntryRec *)clientData;
    entryPtr->flags &= ~GV_ENTRY_REDRAW_QUEUED;
    if (entryPtr->window == NULL || (entryPtr->flags & GV_ENTRY_GONE) ||
        !Gv_IsMapped(entryPtr->window) || !LineIsCurrent(entryPtr) ||
        entryPtr->plainTextGC == NULL) {
        return;
    }
    if (entryPtr->flags & GV_ENTRY_SCROLL_STALE) {
        entryPtr->flags &= ~GV_ENTRY_SCROLL_STALE;
        Tcl_Preserve(clientData);
        EntryUpdateScrollbar(entryPtr);
        int gone = (entryPtr->flags & GV_ENTRY_GONE) != 0;
        Tcl_Release(clientData);
        if (gone || entryPtr->window == NULL || !Gv_IsMapped(entryPtr->window) ||
            !LineIsCurrent(entryPtr)) {
            return;
        }
        if (entryPtr->flags & GV_ENTRY_REDRAW_QUEUED) {
            /* The scroll command changed the widget: that redisplay draws it. */
            return;
        }
    }
    Gv_Window gvwin = entryPtr->window;
    Display *display = entryPtr->display;
    GvFontMetrics fm;
    Gv_GetFontMetrics(entryPtr->font, &fm);
    int winWidth = Gv_Width(gvwin), winHeight = Gv_Height(gvwin);
    if (winWidth <= 0 || winHeight <= 0) {
        return;
    }
    Pixmap pixmap = EntryPixmap(entryPtr, winWidth, winHeight);
    if (pixmap == None) {
        return;
    }
    int drawEnd = VisibleEnd(entryPtr, winWidth, ((GvFontRec *)entryPtr->font)->fm.maxWidth);
    int xBound = winWidth - entryPtr->contentInset;
    int baseY = (winHeight + fm.ascent - fm.descent) / 2;
    int focused = (entryPtr->flags & GV_ENTRY_FOCUSED) != 0;
    Gv_Fill3DRectangle(gvwin, pixmap, entryPtr->background, 0, 0, winWidth, winHeight, 0,
                       GV_RELIEF_FLAT);

    if (focused && entryPtr->selectionStart >= 0 &&
        entryPtr->firstVisibleIndex < entryPtr->selectionEnd) {
        int startX = (entryPtr->firstVisibleIndex < entryPtr->selectionStart)
                         ? CharX(entryPtr, entryPtr->selectionStart) + entryPtr->textOriginX
                         : entryPtr->firstVisibleX;
        int b = entryPtr->selectBorderWidth;
        if (startX - b < xBound) {
            int endX = CharX(entryPtr, entryPtr->selectionEnd) + entryPtr->textOriginX;
            Gv_Fill3DRectangle(gvwin, pixmap, entryPtr->selectBackground, startX - b,
                               baseY - fm.ascent - b, endX - startX + 2 * b,
                               fm.ascent + fm.descent + 2 * b, b, GV_RELIEF_RAISED);
        }
    }

    if (entryPtr->cursorIndex >= entryPtr->firstVisibleIndex && entryPtr->state == STATE_NORMAL &&
        focused) {
        int cursorX = CharX(entryPtr, entryPtr->cursorIndex) + entryPtr->textOriginX -
                      entryPtr->insertWidth / 2;
        if (cursorX < xBound) {
            if (entryPtr->flags & GV_ENTRY_CURSOR_SHOWN) {
                Gv_Fill3DRectangle(gvwin, pixmap, entryPtr->insertBackground, cursorX,
                                   baseY - fm.ascent, entryPtr->insertWidth, fm.ascent + fm.descent,
                                   entryPtr->insertBorderWidth, GV_RELIEF_RAISED);
            } else if (entryPtr->insertBackground == entryPtr->selectBackground) {
                Gv_Fill3DRectangle(gvwin, pixmap, entryPtr->background, cursorX, baseY - fm.ascent,
                                   entryPtr->insertWidth, fm.ascent + fm.descent, 0,
                                   GV_RELIEF_FLAT);
            }
        }
    }

    DrawLineText(entryPtr, pixmap, entryPtr->plainTextGC, entryPtr->firstVisibleIndex, drawEnd,
                 fm.ascent);
    if (focused && entryPtr->selectionStart >= 0 &&
        entryPtr->selectedTextGC != entryPtr->plainTextGC) {
        int from = (entryPtr->selectionStart > entryPtr->firstVisibleIndex)
                       ? entryPtr->selectionStart
                       : entryPtr->firstVisibleIndex;
        DrawLineText(entryPtr, pixmap, entryPtr->selectedTextGC, from,
                     (entryPtr->selectionEnd < drawEnd) ? entryPtr->selectionEnd : drawEnd,
                     fm.ascent);
    }

    if (entryPtr->relief != GV_RELIEF_FLAT) {
        int ht = entryPtr->highlightThickness;
        Gv_Draw3DRectangle(gvwin, pixmap, entryPtr->background, ht, ht, winWidth - 2 * ht,
                           winHeight - 2 * ht, entryPtr->borderWidth, entryPtr->relief);
    }
    if (entryPtr->highlightThickness > 0) {
        GC bgGC = Gv_GCForColor(entryPtr->highlightBackground, pixmap);
        GC fgGC = focused ? Gv_GCForColor(entryPtr->highlightColor, pixmap) : bgGC;
        GvpDrawHighlightBorder(gvwin, fgGC, bgGC, entryPtr->highlightThickness, pixmap);
    }
    XCopyArea(display, pixmap, Gv_WindowId(gvwin), entryPtr->plainTextGC, 0, 0, (unsigned)winWidth,
              (unsigned)winHeight, 0, 0);
}
