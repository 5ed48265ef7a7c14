/*
 * gvListbox.cpp --
 *
 *	The listbox widget: a vertical list of text elements, one per line, any subset of which
 *	may be selected. It scrolls in both directions, can mirror its elements in a global list
 *	variable and exports its selection as "PRIMARY". The elements are one Tcl list object;
 *	the selection and the per-element colours are hash tables keyed by element index that are
 *	re-keyed when elements come and go. Options go through the object engine; the widget
 *	command is object-based. The interactive behaviour is in library/listbox.tcl.
 */
#include "gvConfig.h"
#include "gvDraw.h"
#include "gvFont.h"
#include "gvInt.h"
#include "gvSelect.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <limits.h>

/* GvListboxRec.flags */
#define GV_LISTBOX_REDRAW_QUEUED 0x1
#define GV_LISTBOX_UPDATE_V_SCROLL 0x2
#define GV_LISTBOX_UPDATE_H_SCROLL 0x4
#define GV_LISTBOX_FOCUSED 0x8
#define GV_LISTBOX_MAXWIDTH_STALE 0x10
#define GV_LISTBOX_DELETED 0x20

#define TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)
#define EVENT_MASK 0x228000L /* exposure, structure and focus-change events */

/*
 * GvListboxRec: one per listbox. Allocated by Gv_ListboxObjCmd (Tcl_Alloc, zeroed), freed
 * through Tcl_EventuallyFree after the window is destroyed (DestroyListbox). The option
 * members are owned by the object engine; list holds one reference; the two hash tables are
 * allocated with the record and freed at tear-down. NULL (None) means "not set" for every
 * pointer member.
 */
typedef struct GvListboxRec {
    Gv_Window window;               /* the widget's window; NULL once destruction is complete */
    Display *display;               /* its display */
    Tcl_Interp *interp;             /* interpreter */
    Tcl_Command instanceCmd;        /* the widget command (named like the window's path) */
    Gv_OptionTable optionTable;     /* compiled widget options */
    Gv_OptionTable itemOptionTable; /* compiled per-element options */
    char *listVariable;             /* -listvariable: name of a global variable, or NULL */
    Tcl_Obj *list;                  /* the elements (a Tcl list); one reference held */
    int count;                      /* number of elements */
    Tcl_HashTable *selection;       /* one-word keys: an entry for every selected index */
    Tcl_HashTable *itemAttributes;  /* one-word keys: index -> GvListboxItemAttrs */
    Gv_3DBorder background;         /* -background */
    int borderWidth;                /* -borderwidth */
    int relief;                     /* -relief */
    int highlightThickness;         /* -highlightthickness */
    XColor *highlightBackground;    /* -highlightbackground */
    XColor *highlightColor;         /* -highlightcolor */
    int frameInset;                 /* highlightThickness + borderWidth */
    Gv_Font font;                   /* -font */
    XColor *foreground;             /* -foreground */
    GC textGC;                      /* shared GC for unselected text */
    Gv_3DBorder selectBackground;   /* -selectbackground */
    int selectBorderWidth;          /* -selectborderwidth */
    XColor *selectForeground;       /* -selectforeground */
    GC selectedTextGC;              /* shared GC for selected text */
    int width;                      /* -width in characters; <= 0: as wide as the widest */
    int height;                     /* -height in lines; <= 0: as many lines as elements */
    int linePitch;                  /* pixels per line */
    int firstVisible;               /* index of the element in the top line */
    int wholeLines;                 /* number of lines that fit completely */
    int extraLine;                  /* 1 when a further line is partly visible */
    int setGrid;                    /* -setgrid */
    int widestElement;              /* width in pixels of the widest element */
    int hUnit;                      /* pixels per horizontal scroll unit */
    int hOffset;                    /* horizontal view offset (a multiple of hUnit) */
    char *selectMode;               /* -selectmode, kept for the class bindings */
    int selectedCount;              /* number of selected elements */
    int anchorIndex;                /* index of the selection anchor */
    int exportSelection;            /* -exportselection */
    int activeIndex;                /* index of the active element */
    int dragStartX, dragStartY;     /* pointer position of the last scan mark */
    int dragStartOffset;            /* hOffset at the mark */
    int dragStartTop;               /* firstVisible at the mark */
    Cursor cursor;                  /* -cursor, or None */
    char *takeFocus;                /* -takefocus, or NULL */
    char *yScrollCommand;           /* -yscrollcommand, or NULL */
    char *xScrollCommand;           /* -xscrollcommand, or NULL */
    int flags;                      /* GV_LISTBOX_* */
} GvListboxRec;

/*
 * GvListboxItemAttrs: colour overrides of one element. Allocated (zeroed) the first time
 * itemcget or itemconfigure names the element, freed when the element is deleted or the
 * widget torn down. Each NULL member means the widget's own value applies.
 */
typedef struct GvListboxItemAttrs {
    Gv_3DBorder background;
    Gv_3DBorder selectBackground;
    XColor *foreground;
    XColor *selectForeground;
} GvListboxItemAttrs;

#define OFF(field) ((int)offsetof(GvListboxRec, field))
#define IOFF(field) ((int)offsetof(GvListboxItemAttrs, field))
#define NOSLOT (-1)

/* The widget's options. */
static const Gv_OptionTemplate listboxOptions[] = {
    {GV_OPT_BORDER, "-background", "background", "Background", "SystemButtonFace", NOSLOT,
     OFF(background), 0, "White", 0},
    {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-borderwidth", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-background", 0},
    {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", NOSLOT, OFF(borderWidth), 0,
     NULL, 0},
    {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "", NOSLOT, OFF(cursor), GV_OPT_NULL_OK, NULL,
     0},
    {GV_OPT_BOOLEAN, "-exportselection", "exportSelection", "ExportSelection", "1", NOSLOT,
     OFF(exportSelection), 0, NULL, 0},
    {GV_OPT_SYNONYM, "-fg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-foreground", 0},
    {GV_OPT_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", NOSLOT, OFF(font), 0, NULL, 0},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemButtonText", NOSLOT,
     OFF(foreground), 0, NULL, 0},
    {GV_OPT_INT, "-height", "height", "Height", "10", NOSLOT, OFF(height), 0, NULL, 0},
    {GV_OPT_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", NOSLOT, OFF(highlightBackground), 0, NULL, 0},
    {GV_OPT_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     NOSLOT, OFF(highlightColor), 0, NULL, 0},
    {GV_OPT_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "1", NOSLOT,
     OFF(highlightThickness), 0, NULL, 0},
    {GV_OPT_RELIEF, "-relief", "relief", "Relief", "sunken", NOSLOT, OFF(relief), 0, NULL, 0},
    {GV_OPT_BORDER, "-selectbackground", "selectBackground", "Foreground", "SystemHighlight",
     NOSLOT, OFF(selectBackground), 0, "Black", 0},
    {GV_OPT_PIXELS, "-selectborderwidth", "selectBorderWidth", "BorderWidth", "1", NOSLOT,
     OFF(selectBorderWidth), 0, NULL, 0},
    {GV_OPT_COLOR, "-selectforeground", "selectForeground", "Background", "SystemHighlightText",
     NOSLOT, OFF(selectForeground), 0, "White", 0},
    {GV_OPT_STRING, "-selectmode", "selectMode", "SelectMode", "browse", NOSLOT, OFF(selectMode),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_BOOLEAN, "-setgrid", "setGrid", "SetGrid", "0", NOSLOT, OFF(setGrid), 0, NULL, 0},
    {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", NULL, NOSLOT, OFF(takeFocus),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_INT, "-width", "width", "Width", "20", NOSLOT, OFF(width), 0, NULL, 0},
    {GV_OPT_STRING, "-xscrollcommand", "xScrollCommand", "ScrollCommand", "", NOSLOT,
     OFF(xScrollCommand), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_STRING, "-yscrollcommand", "yScrollCommand", "ScrollCommand", "", NOSLOT,
     OFF(yScrollCommand), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_STRING, "-listvariable", "listVariable", "Variable", "", NOSLOT, OFF(listVariable),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0},
};

/* The options of one element: none has a default, all may be empty. */
#define ITEM_FLAGS (GV_OPT_NULL_OK | GV_OPT_DONT_SET_DEFAULT)
static const Gv_OptionTemplate itemOptions[] = {
    {GV_OPT_BORDER, "-background", "background", "Background", NULL, NOSLOT, IOFF(background),
     ITEM_FLAGS, "White", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-background", 0},
    {GV_OPT_SYNONYM, "-fg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-foreground", 0},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", NULL, NOSLOT, IOFF(foreground),
     ITEM_FLAGS, NULL, 0},
    {GV_OPT_BORDER, "-selectbackground", "selectBackground", "Foreground", NULL, NOSLOT,
     IOFF(selectBackground), ITEM_FLAGS, "Black", 0},
    {GV_OPT_COLOR, "-selectforeground", "selectForeground", "Background", NULL, NOSLOT,
     IOFF(selectForeground), ITEM_FLAGS, "White", 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0},
};

/*
 * ListboxOptionTables: the two compiled tables of an interpreter, kept in its associated
 * data under "ListboxOptionTables". Allocated by the first listbox command of the
 * interpreter, freed (with the tables) when the interpreter is deleted.
 */
typedef struct ListboxOptionTables {
    Gv_OptionTable listboxTable;
    Gv_OptionTable itemTable;
} ListboxOptionTables;

/* Widget subcommands, in lookup order. */
static const char *const listboxCommands[] = {
    "activate",      "bbox",    "cget",  "configure", "curselection",
    "delete",        "get",     "index", "insert",    "itemcget",
    "itemconfigure", "nearest", "scan",  "see",       "selection",
    "size",          "xview",   "yview", NULL};
enum ListboxSubcommand {
    CMD_ACTIVATE,
    CMD_BBOX,
    CMD_CGET,
    CMD_CONFIGURE,
    CMD_CURSELECTION,
    CMD_DELETE,
    CMD_GET,
    CMD_INDEX,
    CMD_INSERT,
    CMD_ITEMCGET,
    CMD_ITEMCONFIGURE,
    CMD_NEAREST,
    CMD_SCAN,
    CMD_SEE,
    CMD_SELECTION,
    CMD_SIZE,
    CMD_XVIEW,
    CMD_YVIEW
};

GV_LOCAL int ListboxWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                 Tcl_Obj *const objv[]);
GV_LOCAL void ListboxCmdDeletedProc(ClientData clientData);
GV_LOCAL void ListboxEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL int ListboxFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes);
GV_LOCAL void ListboxLostSelection(ClientData clientData);
GV_LOCAL char *ListboxListVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                  const char *name2, int flags);
GV_LOCAL void DisplayListbox(ClientData clientData);
GV_LOCAL int NearestElement(GvListboxRec *listPtr, int y);
GV_LOCAL void DestroyListbox(GvListboxRec *listPtr);
GV_LOCAL void ListboxWorldChanged(ClientData instanceData);
GV_LOCAL int ConfigureListbox(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                              Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureListboxSteps(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                                   Tcl_Obj *const objv[]);

static const GvClassProcs listboxClassProcs = {NULL, ListboxWorldChanged, NULL};

/* Frees the holder of an interpreter's compiled tables; the tables themselves belong to the
 * interpreter's table registry, which frees them when the interpreter goes. */
GV_LOCAL void DeleteListboxTables(ClientData clientData, Tcl_Interp *)
{
    Tcl_Free((char *)clientData);
}

/*
 * Gv_ListboxObjCmd --
 *	"listbox pathName ?option value ...?": creates a listbox and its widget command.
 *	Result: the path name, or an error (the new window is destroyed again then).
 */
extern "C" int Gv_ListboxObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                Tcl_Obj *const objv[])
{
    (void)clientData;
    ListboxOptionTables *tables =
        (ListboxOptionTables *)Tcl_GetAssocData(interp, "ListboxOptionTables", NULL);
    if (tables == NULL) {
        tables = (ListboxOptionTables *)Tcl_Alloc(sizeof(ListboxOptionTables));
        tables->listboxTable = Gv_CreateOptionTable(interp, listboxOptions);
        tables->itemTable = Gv_CreateOptionTable(interp, itemOptions);
        Tcl_SetAssocData(interp, "ListboxOptionTables", DeleteListboxTables, (ClientData)tables);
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

    GvListboxRec *listPtr = (GvListboxRec *)Tcl_Alloc(sizeof(GvListboxRec));
    memset(listPtr, 0, sizeof(GvListboxRec));
    listPtr->window = gvwin;
    listPtr->display = Gv_Display(gvwin);
    listPtr->interp = interp;
    listPtr->optionTable = tables->listboxTable;
    listPtr->itemOptionTable = tables->itemTable;
    listPtr->selection = (Tcl_HashTable *)Tcl_Alloc(sizeof(Tcl_HashTable));
    Tcl_InitHashTable(listPtr->selection, TCL_ONE_WORD_KEYS);
    listPtr->itemAttributes = (Tcl_HashTable *)Tcl_Alloc(sizeof(Tcl_HashTable));
    Tcl_InitHashTable(listPtr->itemAttributes, TCL_ONE_WORD_KEYS);
    listPtr->relief = GV_RELIEF_RAISED;
    listPtr->wholeLines = 1;
    listPtr->hUnit = 1;
    listPtr->exportSelection = 1;
    listPtr->cursor = None;
    listPtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), ListboxWidgetObjCmd,
                                                (ClientData)listPtr, ListboxCmdDeletedProc);
    Gv_SetClass(gvwin, "Listbox");
    GvSetClassProcs(gvwin, &listboxClassProcs, (ClientData)listPtr);
    Gv_CreateEventHandler(gvwin, EVENT_MASK, ListboxEventProc, (ClientData)listPtr);
    Gv_CreateSelHandler(gvwin, XA_PRIMARY, XA_STRING, ListboxFetchSelection, (ClientData)listPtr,
                        XA_STRING);

    Tcl_Preserve((ClientData)listPtr);
    if (Gv_InitOptions(interp, (char *)listPtr, listPtr->optionTable, gvwin) != TCL_OK ||
        ConfigureListbox(interp, listPtr, objc - 2, objv + 2) != TCL_OK) {
        if (listPtr->window != NULL) {
            Gv_DestroyWindow(gvwin);
        }
        Tcl_Release((ClientData)listPtr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)listPtr);
    return TCL_OK;
}

/* Queues one redisplay of a mapped listbox that is still there. */
GV_LOCAL void QueueListboxDisplay(GvListboxRec *listPtr)
{
    if (!(listPtr->flags & GV_LISTBOX_REDRAW_QUEUED) && listPtr->window != NULL &&
        !(listPtr->flags & GV_LISTBOX_DELETED) && Gv_IsMapped(listPtr->window)) {
        listPtr->flags |= GV_LISTBOX_REDRAW_QUEUED;
        Tcl_DoWhenIdle(DisplayListbox, (ClientData)listPtr);
    }
}

/* The text of element index (which must exist) and its length in bytes. */
GV_LOCAL const char *ElementText(GvListboxRec *listPtr, int index, int *lenPtr)
{
    Tcl_Obj *elemPtr = NULL;
    Tcl_ListObjIndex(NULL, listPtr->list, index, &elemPtr);
    if (elemPtr == NULL) {
        *lenPtr = 0;
        return "";
    }
    return Tcl_GetStringFromObj(elemPtr, lenPtr);
}

/* Width in pixels of element index. */
GV_LOCAL int ElementWidth(GvListboxRec *listPtr, int index)
{
    int len;
    const char *text = ElementText(listPtr, index, &len);
    return Gv_TextWidth(listPtr->font, text, len);
}

/*
 * ComputeListboxGeometry --
 *	Recomputes the scroll unit and widest element (when the font changed or the maximum is
 *	stale), the line pitch, and requests the widget's size from -width/-height; with
 *	updateGrid also grids or ungrids the top-level.
 */
GV_LOCAL void ComputeListboxGeometry(GvListboxRec *listPtr, int fontChanged, int maxIsStale,
                                     int updateGrid)
{
    if (listPtr->font == NULL || listPtr->window == NULL) {
        return;
    }
    if (fontChanged || maxIsStale) {
        listPtr->hUnit = Gv_TextWidth(listPtr->font, "0", 1);
        if (listPtr->hUnit < 1) {
            listPtr->hUnit = 1;
        }
        listPtr->widestElement = 0;
        for (int i = 0; i < listPtr->count; i++) {
            int w = ElementWidth(listPtr, i);
            if (w > listPtr->widestElement) {
                listPtr->widestElement = w;
            }
        }
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(listPtr->font, &fm);
    listPtr->linePitch = fm.linespace + 1 + 2 * listPtr->selectBorderWidth;
    int w = listPtr->width;
    if (w <= 0) {
        w = (listPtr->widestElement + listPtr->hUnit - 1) / listPtr->hUnit;
        if (w < 1) {
            w = 1;
        }
    }
    int h = listPtr->height;
    if (h <= 0) {
        h = listPtr->count;
        if (h < 1) {
            h = 1;
        }
    }
    Gv_GeometryRequest(listPtr->window,
                       w * listPtr->hUnit + 2 * listPtr->frameInset +
                           2 * listPtr->selectBorderWidth,
                       h * listPtr->linePitch + 2 * listPtr->frameInset);
    Gv_SetInternalBorder(listPtr->window, listPtr->frameInset);
    if (updateGrid) {
        if (listPtr->setGrid) {
            Gv_SetGrid(listPtr->window, w, h, listPtr->hUnit, listPtr->linePitch);
        } else {
            Gv_UnsetGrid(listPtr->window);
        }
    }
}

/*
 * ListboxWorldChanged --
 *	Rebuilds the two text GCs, recomputes the geometry and queues a redisplay. Also the
 *	class procedure called when fonts change.
 */
GV_LOCAL void ListboxWorldChanged(ClientData instanceData)
{
    GvListboxRec *listPtr = (GvListboxRec *)instanceData;
    Gv_Window gvwin = listPtr->window;
    if (gvwin == NULL || listPtr->font == NULL || listPtr->foreground == NULL ||
        listPtr->selectForeground == NULL) {
        return;
    }
    XGCValues gcValues;
    gcValues.foreground = listPtr->foreground->pixel;
    gcValues.font = Gv_FontId(listPtr->font);
    gcValues.graphics_exposures = False;
    GC gc = Gv_GetGC(gvwin, GCForeground | GCFont | GCGraphicsExposures, &gcValues);
    if (listPtr->textGC != NULL) {
        Gv_FreeGC(listPtr->display, listPtr->textGC);
    }
    listPtr->textGC = gc;
    gcValues.foreground = listPtr->selectForeground->pixel;
    gc = Gv_GetGC(gvwin, GCForeground | GCFont, &gcValues);
    if (listPtr->selectedTextGC != NULL) {
        Gv_FreeGC(listPtr->display, listPtr->selectedTextGC);
    }
    listPtr->selectedTextGC = gc;
    ComputeListboxGeometry(listPtr, 1, 1, 1);
    listPtr->flags |= GV_LISTBOX_UPDATE_V_SCROLL | GV_LISTBOX_UPDATE_H_SCROLL;
    QueueListboxDisplay(listPtr);
}

/* Traces the list variable (when there is one). */
GV_LOCAL void TraceListVar(Tcl_Interp *interp, GvListboxRec *listPtr)
{
    if (listPtr->listVariable != NULL) {
        Tcl_TraceVar(interp, listPtr->listVariable, TRACE_FLAGS, ListboxListVarProc,
                     (ClientData)listPtr);
    }
}

/*
 * ConfigureListbox --
 *	Applies option/value words (with undo on failure), follows -listvariable (its value
 *	becomes the elements, or it is created from them), claims the selection when
 *	-exportselection was turned on, and recomputes the widget. Result: TCL_OK, or an error
 *	with all options as before.
 */
GV_LOCAL int ConfigureListboxSteps(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                                   Tcl_Obj *const objv[])
{
    Gv_Window gvwin = listPtr->window;
    int oldExport = listPtr->exportSelection;
    if (listPtr->listVariable != NULL) {
        Tcl_UntraceVar(interp, listPtr->listVariable, TRACE_FLAGS, ListboxListVarProc,
                       (ClientData)listPtr);
    }
    Gv_SavedOptions saved;
    if (Gv_SetOptions(interp, (char *)listPtr, listPtr->optionTable, objc, objv, listPtr->window,
                      &saved, NULL) != TCL_OK) {
        Gv_RestoreSavedOptions(&saved);
        TraceListVar(interp, listPtr);
        return TCL_ERROR;
    }
    if (listPtr->background != NULL) {
        Gv_SetBackgroundFromBorder(listPtr->window, listPtr->background);
    }
    if (listPtr->highlightThickness < 0) {
        listPtr->highlightThickness = 0;
    }
    listPtr->frameInset = listPtr->highlightThickness + listPtr->borderWidth;
    if (!oldExport && listPtr->exportSelection && listPtr->selectedCount > 0) {
        Gv_OwnSelection(listPtr->window, XA_PRIMARY, ListboxLostSelection, (ClientData)listPtr);
        if (listPtr->window == NULL) {
            Gv_FreeSavedOptions(&saved);
            return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
        }
    }

    if (listPtr->listVariable != NULL) {
        Tcl_Obj *valuePtr = Tcl_GetVar2Ex(interp, listPtr->listVariable, NULL, TCL_GLOBAL_ONLY);
        if (listPtr->window == NULL) {
            Gv_FreeSavedOptions(&saved);
            return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
        }
        if (valuePtr == NULL) {
            if (listPtr->list == NULL) {
                listPtr->list = Tcl_NewObj();
                Tcl_IncrRefCount(listPtr->list);
            }
            valuePtr = Tcl_SetVar2Ex(interp, listPtr->listVariable, NULL, listPtr->list,
                                     TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
            if (listPtr->window == NULL) {
                Gv_FreeSavedOptions(&saved);
                return GvWidgetDestroyedError(interp, Gv_Class(gvwin));
            }
            if (valuePtr == NULL) {
                Gv_RestoreSavedOptions(&saved);
                TraceListVar(interp, listPtr);
                return TCL_ERROR;
            }
        }
        int length;
        if (Tcl_ListObjLength(interp, valuePtr, &length) != TCL_OK) {
            Gv_RestoreSavedOptions(&saved);
            TraceListVar(interp, listPtr);
            Tcl_AppendResult(interp, ": invalid listvar value", (char *)NULL);
            return TCL_ERROR;
        }
        Tcl_IncrRefCount(valuePtr);
        if (listPtr->list != NULL) {
            Tcl_DecrRefCount(listPtr->list);
        }
        listPtr->list = valuePtr;
        TraceListVar(interp, listPtr);
    } else if (listPtr->list == NULL) {
        listPtr->list = Tcl_NewObj();
        Tcl_IncrRefCount(listPtr->list);
    }
    Tcl_ListObjLength(NULL, listPtr->list, &listPtr->count);
    Gv_FreeSavedOptions(&saved);
    ListboxWorldChanged((ClientData)listPtr);
    return TCL_OK;
}

GV_LOCAL int ConfigureListbox(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                              Tcl_Obj *const objv[])
{
    /*
     * Claiming the selection and the list variable's traces may run scripts that destroy
     * the widget: the record and the window are held, and once the widget is gone nothing
     * more is done to it but letting go of the old option values.
     */
    Gv_Window gvwin = listPtr->window;
    Tcl_Preserve((ClientData)listPtr);
    Tcl_Preserve((ClientData)gvwin);
    int code = ConfigureListboxSteps(interp, listPtr, objc, objv);
    Tcl_Release((ClientData)gvwin);
    Tcl_Release((ClientData)listPtr);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Indices, hash tables and the view.                                                        */

/*
 * GetListboxIndex --
 *	Parses an index word: active, anchor, end (unique abbreviations), @x,y or an integer.
 *	end gives count with endIsSize, else count - 1. Result: TCL_OK with *indexPtr, or an
 *	error with the bad-index message.
 */
GV_LOCAL int GetListboxIndex(Tcl_Interp *interp, GvListboxRec *listPtr, Tcl_Obj *indexObj,
                             int endIsSize, int *indexPtr)
{
    static const char *const names[] = {"active", "anchor", "end", NULL};
    int which;
    if (Tcl_GetIndexFromObj(NULL, indexObj, names, "", 0, &which) == TCL_OK) {
        switch (which) {
        case 0:
            *indexPtr = listPtr->activeIndex;
            break;
        case 1:
            *indexPtr = listPtr->anchorIndex;
            break;
        default:
            *indexPtr = endIsSize ? listPtr->count : listPtr->count - 1;
            break;
        }
        return TCL_OK;
    }
    const char *word = Tcl_GetString(indexObj);
    if (word[0] == '@') {
        char *end;
        (void)strtol(word + 1, &end, 0);
        if (end != word + 1 && *end == ',') {
            const char *yStart = end + 1;
            long y = strtol(yStart, &end, 0);
            if (end != yStart && *end == '\0') {
                *indexPtr = NearestElement(listPtr, (int)y);
                return TCL_OK;
            }
        }
    } else if (Tcl_GetIntFromObj(NULL, indexObj, indexPtr) == TCL_OK) {
        return TCL_OK;
    }
    if (interp != NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "bad listbox index \"", word,
                         "\": must be active, anchor, end, @x,y, or a number", (char *)NULL);
    }
    return TCL_ERROR;
}

/*
 * NearestElement --
 *	The index of the element shown nearest to window y, or -1 in an empty listbox.
 */
GV_LOCAL int NearestElement(GvListboxRec *listPtr, int y)
{
    int pitch = (listPtr->linePitch > 0) ? listPtr->linePitch : 1;
    int line = (y - listPtr->frameInset) / pitch;
    if (line >= listPtr->wholeLines + listPtr->extraLine) {
        line = listPtr->wholeLines + listPtr->extraLine - 1;
    }
    if (line < 0) {
        line = 0;
    }
    int index = line + listPtr->firstVisible;
    if (index >= listPtr->count) {
        index = listPtr->count - 1;
    }
    return index;
}

/*
 * ShiftKeys --
 *	Moves the entries of a one-word-key table with keys first..last by delta (each entry is
 *	deleted and created again under its new key with the same value). Entries are moved in
 *	the order that never overwrites one that has not moved yet.
 */
GV_LOCAL void ShiftKeys(Tcl_HashTable *tablePtr, int first, int last, int delta)
{
    if (first > last || delta == 0) {
        return;
    }
    int start = (delta > 0) ? last : first;
    int stop = (delta > 0) ? first - 1 : last + 1;
    int step = (delta > 0) ? -1 : 1;
    for (int i = start; i != stop; i += step) {
        Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(tablePtr, (char *)(intptr_t)i);
        if (entryPtr == NULL) {
            continue;
        }
        ClientData value = Tcl_GetHashValue(entryPtr);
        Tcl_DeleteHashEntry(entryPtr);
        int isNew;
        entryPtr = Tcl_CreateHashEntry(tablePtr, (char *)(intptr_t)(i + delta), &isNew);
        Tcl_SetHashValue(entryPtr, value);
    }
}

/* Frees the colour overrides of one element. */
GV_LOCAL void FreeItemAttrs(GvListboxRec *listPtr, GvListboxItemAttrs *attrPtr)
{
    Gv_FreeConfigOptions((char *)attrPtr, listPtr->itemOptionTable, listPtr->window);
    Tcl_Free((char *)attrPtr);
}

/*
 * ForgetElement --
 *	Removes the selection and attribute entries of index (decrementing selectedCount).
 */
GV_LOCAL void ForgetElement(GvListboxRec *listPtr, int index)
{
    Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(listPtr->selection, (char *)(intptr_t)index);
    if (entryPtr != NULL) {
        Tcl_DeleteHashEntry(entryPtr);
        listPtr->selectedCount--;
    }
    entryPtr = Tcl_FindHashEntry(listPtr->itemAttributes, (char *)(intptr_t)index);
    if (entryPtr != NULL) {
        FreeItemAttrs(listPtr, (GvListboxItemAttrs *)Tcl_GetHashValue(entryPtr));
        Tcl_DeleteHashEntry(entryPtr);
    }
}

/* 1 when element index is selected. */
GV_LOCAL int IsSelected(GvListboxRec *listPtr, int index)
{
    return Tcl_FindHashEntry(listPtr->selection, (char *)(intptr_t)index) != NULL;
}

/* The colour overrides of index, or NULL. */
GV_LOCAL GvListboxItemAttrs *FindItemAttrs(GvListboxRec *listPtr, int index)
{
    Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(listPtr->itemAttributes, (char *)(intptr_t)index);
    return (entryPtr != NULL) ? (GvListboxItemAttrs *)Tcl_GetHashValue(entryPtr) : NULL;
}

/* Visible width of the text area in pixels. */
GV_LOCAL int VisibleWidth(GvListboxRec *listPtr)
{
    return Gv_Width(listPtr->window) - 2 * (listPtr->frameInset + listPtr->selectBorderWidth);
}

/* The integer part of a scroll position, limited to a safe range (NaN gives 0). */
GV_LOCAL long long DoubleToPosition(double value)
{
    if (!(value == value)) {
        return 0;
    }
    if (value > 1e15) {
        return (long long)1e15;
    }
    if (value < -1e15) {
        return (long long)-1e15;
    }
    return (long long)value;
}

/* Scrolls so that index is the top line (limited to the elements). */
GV_LOCAL void SetFirstVisible(GvListboxRec *listPtr, long long wanted)
{
    int index = (wanted > INT_MAX) ? INT_MAX : (wanted < INT_MIN) ? INT_MIN : (int)wanted;
    if (index > listPtr->count - listPtr->wholeLines) {
        index = listPtr->count - listPtr->wholeLines;
    }
    if (index < 0) {
        index = 0;
    }
    if (index != listPtr->firstVisible) {
        listPtr->firstVisible = index;
        QueueListboxDisplay(listPtr);
        listPtr->flags |= GV_LISTBOX_UPDATE_V_SCROLL;
    }
}

/* Scrolls horizontally to offset pixels (limited, rounded down to whole units). */
GV_LOCAL void SetHOffset(GvListboxRec *listPtr, long long wanted)
{
    int offset = (wanted > INT_MAX) ? INT_MAX : (wanted < INT_MIN) ? INT_MIN : (int)wanted;
    int maxOffset = listPtr->widestElement + listPtr->hUnit - 1 - VisibleWidth(listPtr);
    if (offset > maxOffset) {
        offset = maxOffset;
    }
    if (offset < 0) {
        offset = 0;
    }
    offset -= offset % listPtr->hUnit;
    if (offset != listPtr->hOffset) {
        listPtr->hOffset = offset;
        listPtr->flags |= GV_LISTBOX_UPDATE_H_SCROLL;
        QueueListboxDisplay(listPtr);
    }
}

/*
 * SelectRange --
 *	Selects (select 1) or deselects the elements first..last (in either order, cut to the
 *	elements); claims "PRIMARY" when the first element becomes selected with
 *	-exportselection on.
 */
GV_LOCAL void SelectRange(GvListboxRec *listPtr, int first, int last, int select)
{
    if (last < first) {
        int tmp = first;
        first = last;
        last = tmp;
    }
    if (last < 0 || first >= listPtr->count) {
        return;
    }
    if (first < 0) {
        first = 0;
    }
    if (last > listPtr->count - 1) {
        last = listPtr->count - 1;
    }
    int oldCount = listPtr->selectedCount;
    int changed = 0;
    for (int i = first; i <= last; i++) {
        Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(listPtr->selection, (char *)(intptr_t)i);
        if (select && entryPtr == NULL) {
            int isNew;
            entryPtr = Tcl_CreateHashEntry(listPtr->selection, (char *)(intptr_t)i, &isNew);
            Tcl_SetHashValue(entryPtr, NULL);
            listPtr->selectedCount++;
            changed = 1;
        } else if (!select && entryPtr != NULL) {
            Tcl_DeleteHashEntry(entryPtr);
            listPtr->selectedCount--;
            changed = 1;
        }
    }
    if (changed) {
        QueueListboxDisplay(listPtr);
    }
    if (oldCount == 0 && listPtr->selectedCount > 0 && listPtr->exportSelection) {
        Gv_OwnSelection(listPtr->window, XA_PRIMARY, ListboxLostSelection, (ClientData)listPtr);
    }
}

/* Makes the record's list unshared (its reference moves to a copy when it is shared). */
GV_LOCAL void UnshareList(GvListboxRec *listPtr)
{
    if (Tcl_IsShared(listPtr->list)) {
        Tcl_Obj *copy = Tcl_DuplicateObj(listPtr->list);
        Tcl_IncrRefCount(copy);
        Tcl_DecrRefCount(listPtr->list);
        listPtr->list = copy;
    }
}

/*
 * StoreListVar --
 *	Sets the list variable (if any) to the elements, without re-entering the trace.
 *	Result: TCL_OK, or the error of Tcl (the widget keeps its elements).
 */
GV_LOCAL int StoreListVar(Tcl_Interp *interp, GvListboxRec *listPtr)
{
    if (listPtr->listVariable == NULL) {
        return TCL_OK;
    }
    Tcl_UntraceVar(interp, listPtr->listVariable, TRACE_FLAGS, ListboxListVarProc,
                   (ClientData)listPtr);
    Tcl_Obj *result = Tcl_SetVar2Ex(interp, listPtr->listVariable, NULL, listPtr->list,
                                    TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    TraceListVar(interp, listPtr);
    return (result != NULL) ? TCL_OK : TCL_ERROR;
}

/*
 * InsertElements --
 *	Inserts objc elements before index (below 0: at the start, beyond the end: appended),
 *	moving selection and attributes along, and updates the list variable and the view.
 */
GV_LOCAL int InsertElements(Tcl_Interp *interp, GvListboxRec *listPtr, int index, int objc,
                            Tcl_Obj *const objv[])
{
    int oldWidest = listPtr->widestElement;
    for (int i = 0; i < objc; i++) {
        int len;
        const char *text = Tcl_GetStringFromObj(objv[i], &len);
        int w = Gv_TextWidth(listPtr->font, text, len);
        if (w > listPtr->widestElement) {
            listPtr->widestElement = w;
        }
    }
    int pos = index;
    if (pos < 0) {
        pos = 0;
    }
    if (pos > listPtr->count) {
        pos = listPtr->count;
    }
    ShiftKeys(listPtr->selection, pos, listPtr->count - 1, objc);
    ShiftKeys(listPtr->itemAttributes, pos, listPtr->count - 1, objc);
    UnshareList(listPtr);
    int code = Tcl_ListObjReplace(interp, listPtr->list, pos, 0, objc, objv);
    if (code == TCL_OK) {
        code = StoreListVar(interp, listPtr);
    }
    Tcl_ListObjLength(NULL, listPtr->list, &listPtr->count);
    if (listPtr->anchorIndex >= index) {
        listPtr->anchorIndex += objc;
    }
    if (listPtr->firstVisible > index) {
        listPtr->firstVisible += objc;
    }
    if (listPtr->activeIndex >= index) {
        listPtr->activeIndex += objc;
        if (listPtr->activeIndex >= listPtr->count && listPtr->count > 0) {
            listPtr->activeIndex = listPtr->count - 1;
        }
    }
    listPtr->flags |= GV_LISTBOX_UPDATE_V_SCROLL;
    if (listPtr->widestElement != oldWidest) {
        listPtr->flags |= GV_LISTBOX_UPDATE_H_SCROLL;
    }
    ComputeListboxGeometry(listPtr, 0, 0, 0);
    QueueListboxDisplay(listPtr);
    return code;
}

/*
 * DeleteElements --
 *	Deletes the elements first..last (cut to the elements) with their selection and
 *	attributes, and updates the list variable and the view.
 */
GV_LOCAL int DeleteElements(Tcl_Interp *interp, GvListboxRec *listPtr, int first, int last)
{
    if (first >= listPtr->count) {
        return TCL_OK;
    }
    if (last >= listPtr->count) {
        last = listPtr->count - 1;
    }
    if (first < 0) {
        first = 0;
    }
    int n = last - first + 1;
    if (n <= 0) {
        return TCL_OK;
    }
    int widestGone = 0;
    for (int i = first; i <= last; i++) {
        ForgetElement(listPtr, i);
        if (!widestGone && ElementWidth(listPtr, i) == listPtr->widestElement) {
            widestGone = 1;
        }
    }
    ShiftKeys(listPtr->selection, last + 1, listPtr->count - 1, -n);
    ShiftKeys(listPtr->itemAttributes, last + 1, listPtr->count - 1, -n);
    UnshareList(listPtr);
    Tcl_ListObjReplace(NULL, listPtr->list, first, n, 0, NULL);
    int code = StoreListVar(interp, listPtr);
    Tcl_ListObjLength(NULL, listPtr->list, &listPtr->count);

    if (listPtr->anchorIndex >= first) {
        listPtr->anchorIndex -= n;
        if (listPtr->anchorIndex < first) {
            listPtr->anchorIndex = first;
        }
    }
    if (listPtr->firstVisible >= first) {
        listPtr->firstVisible -= n;
        if (listPtr->firstVisible < first) {
            listPtr->firstVisible = first;
        }
    }
    if (listPtr->firstVisible > listPtr->count - listPtr->wholeLines) {
        listPtr->firstVisible = listPtr->count - listPtr->wholeLines;
    }
    if (listPtr->firstVisible < 0) {
        listPtr->firstVisible = 0;
    }
    if (listPtr->activeIndex > last) {
        listPtr->activeIndex -= n;
    } else if (listPtr->activeIndex >= first) {
        listPtr->activeIndex = first;
        if (listPtr->activeIndex >= listPtr->count && listPtr->count > 0) {
            listPtr->activeIndex = listPtr->count - 1;
        }
    }
    listPtr->flags |= GV_LISTBOX_UPDATE_V_SCROLL;
    if (widestGone) {
        listPtr->flags |= GV_LISTBOX_UPDATE_H_SCROLL;
    }
    ComputeListboxGeometry(listPtr, 0, widestGone, 0);
    QueueListboxDisplay(listPtr);
    return code;
}

/* The "%g %g" fractions of the vertical view. */
GV_LOCAL void YViewFractions(GvListboxRec *listPtr, double *f1, double *f2)
{
    if (listPtr->count == 0) {
        *f1 = 0.0;
        *f2 = 1.0;
        return;
    }
    *f1 = listPtr->firstVisible / (double)listPtr->count;
    *f2 = (listPtr->firstVisible + listPtr->wholeLines) / (double)listPtr->count;
    if (*f2 > 1.0) {
        *f2 = 1.0;
    }
}

/* The "%g %g" fractions of the horizontal view. */
GV_LOCAL void XViewFractions(GvListboxRec *listPtr, double *f1, double *f2)
{
    if (listPtr->widestElement == 0) {
        *f1 = 0.0;
        *f2 = 1.0;
        return;
    }
    *f1 = listPtr->hOffset / (double)listPtr->widestElement;
    *f2 = (listPtr->hOffset + VisibleWidth(listPtr)) / (double)listPtr->widestElement;
    if (*f2 > 1.0) {
        *f2 = 1.0;
    }
}

/* Sets the interpreter's result to two fractions. */
GV_LOCAL void SetFractionsResult(Tcl_Interp *interp, double f1, double f2)
{
    char buf[TCL_DOUBLE_SPACE * 2 + 2];
    snprintf(buf, sizeof(buf), "%g %g", f1, f2);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
}

/* ---------------------------------------------------------------------------------------- */
/* The widget command.                                                                       */

/* Sets the result to "%d" of value. */
GV_LOCAL void SetIntResult(Tcl_Interp *interp, int value)
{
    Tcl_SetObjResult(interp, Tcl_NewIntObj(value));
}

/* Reads one index argument for a subcommand taking exactly "index". */
GV_LOCAL int OneIndexArg(Tcl_Interp *interp, GvListboxRec *listPtr, int objc, Tcl_Obj *const objv[],
                         int endIsSize, int *indexPtr)
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "index");
        return TCL_ERROR;
    }
    return GetListboxIndex(interp, listPtr, objv[2], endIsSize, indexPtr);
}

/* listbox bbox: the box of a visible element's text, or empty. */
GV_LOCAL int ListboxBbox(Tcl_Interp *interp, GvListboxRec *listPtr, int index)
{
    if (index < listPtr->firstVisible ||
        index >= listPtr->firstVisible + listPtr->wholeLines + listPtr->extraLine ||
        index >= listPtr->count || index < 0) {
        return TCL_OK;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(listPtr->font, &fm);
    char buf[64];
    snprintf(buf, sizeof(buf), "%d %d %d %d",
             listPtr->frameInset + listPtr->selectBorderWidth - listPtr->hOffset,
             (index - listPtr->firstVisible) * listPtr->linePitch + listPtr->frameInset +
                 listPtr->selectBorderWidth,
             ElementWidth(listPtr, index), fm.linespace);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

/* listbox get first ?last?: one element or a list of elements. */
GV_LOCAL int ListboxGet(Tcl_Interp *interp, GvListboxRec *listPtr, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "firstIndex ?lastIndex?");
        return TCL_ERROR;
    }
    int first, last;
    if (GetListboxIndex(interp, listPtr, objv[2], 0, &first) != TCL_OK) {
        return TCL_ERROR;
    }
    last = first;
    if (objc == 4 && GetListboxIndex(interp, listPtr, objv[3], 0, &last) != TCL_OK) {
        return TCL_ERROR;
    }
    if (first >= listPtr->count) {
        return TCL_OK;
    }
    if (last >= listPtr->count) {
        last = listPtr->count - 1;
    }
    if (first < 0) {
        first = 0;
    }
    if (last < first) {
        return TCL_OK;
    }
    if (objc == 3) {
        Tcl_Obj *elemPtr = NULL;
        Tcl_ListObjIndex(NULL, listPtr->list, first, &elemPtr);
        if (elemPtr != NULL) {
            Tcl_SetObjResult(interp, elemPtr);
        }
        return TCL_OK;
    }
    int n;
    Tcl_Obj **elems;
    Tcl_ListObjGetElements(NULL, listPtr->list, &n, &elems);
    Tcl_SetObjResult(interp, Tcl_NewListObj(last - first + 1, elems + first));
    return TCL_OK;
}

/* listbox curselection: the selected indices, ascending. */
GV_LOCAL int ListboxCurselection(Tcl_Interp *interp, GvListboxRec *listPtr)
{
    Tcl_Obj *resultPtr = Tcl_NewObj();
    for (int i = 0; i < listPtr->count; i++) {
        if (IsSelected(listPtr, i)) {
            Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewIntObj(i));
        }
    }
    Tcl_SetObjResult(interp, resultPtr);
    return TCL_OK;
}

/* listbox selection anchor|clear|includes|set index ?index?. */
GV_LOCAL int ListboxSelection(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                              Tcl_Obj *const objv[])
{
    static const char *const options[] = {"anchor", "clear", "includes", "set", NULL};
    if (objc != 4 && objc != 5) {
        Tcl_WrongNumArgs(interp, 2, objv, "option index ?index?");
        return TCL_ERROR;
    }
    int which, first, last;
    if (Tcl_GetIndexFromObj(interp, objv[2], options, "option", 0, &which) != TCL_OK ||
        GetListboxIndex(interp, listPtr, objv[3], 0, &first) != TCL_OK) {
        return TCL_ERROR;
    }
    last = first;
    if (objc == 5) {
        if (which == 0 || which == 2) {
            Tcl_WrongNumArgs(interp, 3, objv, "index");
            return TCL_ERROR;
        }
        if (GetListboxIndex(interp, listPtr, objv[4], 0, &last) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    switch (which) {
    case 0:
        if (first >= listPtr->count) {
            first = listPtr->count - 1;
        }
        if (first < 0) {
            first = 0;
        }
        listPtr->anchorIndex = first;
        break;
    case 1:
        SelectRange(listPtr, first, last, 0);
        break;
    case 2:
        Tcl_SetObjResult(interp, Tcl_NewStringObj(IsSelected(listPtr, first) ? "1" : "0", -1));
        break;
    default:
        SelectRange(listPtr, first, last, 1);
        break;
    }
    return TCL_OK;
}

/* listbox see index: scrolls so that the element is visible. */
GV_LOCAL void ListboxSee(GvListboxRec *listPtr, int index)
{
    if (index >= listPtr->count) {
        index = listPtr->count - 1;
    }
    if (index < 0) {
        index = 0;
    }
    int third = listPtr->wholeLines / 3;
    int centred = index - (listPtr->wholeLines - 1) / 2;
    if (index < listPtr->firstVisible) {
        if (listPtr->firstVisible - index <= third) {
            SetFirstVisible(listPtr, index);
        } else {
            SetFirstVisible(listPtr, centred);
        }
        return;
    }
    int d = index - (listPtr->firstVisible + listPtr->wholeLines - 1);
    if (d > 0) {
        if (d <= third) {
            SetFirstVisible(listPtr, listPtr->firstVisible + d);
        } else {
            SetFirstVisible(listPtr, centred);
        }
    }
}

/* listbox yview ?args?: reports or changes the vertical view. */
GV_LOCAL int ListboxYview(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                          Tcl_Obj *const objv[])
{
    if (objc == 2) {
        double f1, f2;
        YViewFractions(listPtr, &f1, &f2);
        SetFractionsResult(interp, f1, f2);
        return TCL_OK;
    }
    if (objc == 3) {
        int index;
        if (GetListboxIndex(interp, listPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        SetFirstVisible(listPtr, index);
        return TCL_OK;
    }
    double fraction;
    int count;
    switch (Gv_GetScrollInfoObj(interp, objc, objv, &fraction, &count)) {
    case GV_SCROLL_MOVETO:
        SetFirstVisible(listPtr, DoubleToPosition(listPtr->count * fraction + 0.5));
        break;
    case GV_SCROLL_PAGES:
        if (listPtr->wholeLines > 2) {
            SetFirstVisible(listPtr,
                            listPtr->firstVisible + (long long)count * (listPtr->wholeLines - 2));
        } else {
            SetFirstVisible(listPtr, (long long)listPtr->firstVisible + count);
        }
        break;
    case GV_SCROLL_UNITS:
        SetFirstVisible(listPtr, (long long)listPtr->firstVisible + count);
        break;
    default:
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* listbox xview ?args?: reports or changes the horizontal view. */
GV_LOCAL int ListboxXview(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                          Tcl_Obj *const objv[])
{
    if (objc == 2) {
        double f1, f2;
        XViewFractions(listPtr, &f1, &f2);
        SetFractionsResult(interp, f1, f2);
        return TCL_OK;
    }
    if (objc == 3) {
        int index;
        if (Tcl_GetIntFromObj(interp, objv[2], &index) != TCL_OK) {
            return TCL_ERROR;
        }
        SetHOffset(listPtr, (long long)index * listPtr->hUnit);
        return TCL_OK;
    }
    double fraction;
    int count;
    switch (Gv_GetScrollInfoObj(interp, objc, objv, &fraction, &count)) {
    case GV_SCROLL_MOVETO:
        SetHOffset(listPtr, DoubleToPosition(listPtr->widestElement * fraction + 0.5));
        break;
    case GV_SCROLL_PAGES: {
        int u = VisibleWidth(listPtr) / listPtr->hUnit;
        if (u > 2) {
            SetHOffset(listPtr, listPtr->hOffset + (long long)count * listPtr->hUnit * (u - 2));
        } else {
            SetHOffset(listPtr, listPtr->hOffset + (long long)count * listPtr->hUnit);
        }
        break;
    }
    case GV_SCROLL_UNITS:
        SetHOffset(listPtr, listPtr->hOffset + (long long)count * listPtr->hUnit);
        break;
    default:
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* listbox scan mark|dragto x y. */
GV_LOCAL int ListboxScan(Tcl_Interp *interp, GvListboxRec *listPtr, int objc, Tcl_Obj *const objv[])
{
    static const char *const options[] = {"mark", "dragto", NULL};
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 2, objv, "mark|dragto x y");
        return TCL_ERROR;
    }
    int x, y, which;
    if (Tcl_GetIntFromObj(interp, objv[3], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &y) != TCL_OK ||
        Tcl_GetIndexFromObj(interp, objv[2], options, "option", 0, &which) != TCL_OK) {
        return TCL_ERROR;
    }
    if (which == 0) {
        listPtr->dragStartX = x;
        listPtr->dragStartY = y;
        listPtr->dragStartOffset = listPtr->hOffset;
        listPtr->dragStartTop = listPtr->firstVisible;
        return TCL_OK;
    }
    int pitch = (listPtr->linePitch > 0) ? listPtr->linePitch : 1;
    long long top = listPtr->dragStartTop - (10LL * ((long long)y - listPtr->dragStartY)) / pitch;
    int newTop = (int)((top > INT_MAX) ? INT_MAX : (top < INT_MIN) ? INT_MIN : top);
    if (newTop > listPtr->count - listPtr->wholeLines) {
        newTop = listPtr->count - listPtr->wholeLines;
        listPtr->dragStartTop = newTop;
        listPtr->dragStartY = y;
    }
    if (newTop < 0) {
        newTop = 0;
        listPtr->dragStartTop = newTop;
        listPtr->dragStartY = y;
    }
    SetFirstVisible(listPtr, newTop);
    long long off = listPtr->dragStartOffset - 10LL * ((long long)x - listPtr->dragStartX);
    int newOffset = (int)((off > INT_MAX) ? INT_MAX : (off < INT_MIN) ? INT_MIN : off);
    int maxOffset = listPtr->widestElement + 2 * listPtr->hUnit - 1 - VisibleWidth(listPtr);
    if (newOffset > maxOffset) {
        newOffset = maxOffset;
        listPtr->dragStartOffset = newOffset;
        listPtr->dragStartX = x;
    }
    if (newOffset < 0) {
        newOffset = 0;
        listPtr->dragStartOffset = newOffset;
        listPtr->dragStartX = x;
    }
    SetHOffset(listPtr, newOffset);
    return TCL_OK;
}

/*
 * QueryOption --
 *	Sets the result of cget (the value of the option nameObj) or of a configure that sets
 *	nothing (the description of nameObj, or of every option when NULL) for a record of the
 *	option table. TCL_ERROR with the message for an unknown option.
 */
GV_LOCAL int QueryOption(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable table,
                         Tcl_Obj *nameObj, int cget, Gv_Window gvwin)
{
    Tcl_Obj *objPtr = cget ? Gv_GetOptionValue(interp, recordPtr, table, nameObj, gvwin)
                           : Gv_GetOptionInfo(interp, recordPtr, table, nameObj, gvwin);
    if (objPtr == NULL) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, objPtr);
    return TCL_OK;
}

/*
 * ListboxItemConfig --
 *	itemcget (cget 1) and itemconfigure: reads or sets the colour overrides of one element,
 *	creating its attribute record first when missing.
 */
GV_LOCAL int ListboxItemConfig(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                               Tcl_Obj *const objv[], int cget)
{
    if (cget && objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "index option");
        return TCL_ERROR;
    }
    if (!cget && objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "index ?option? ?value? ?option value ...?");
        return TCL_ERROR;
    }
    int index;
    if (GetListboxIndex(interp, listPtr, objv[2], 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    if (index < 0 || index >= listPtr->count) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "item number \"", Tcl_GetString(objv[2]), "\" out of range",
                         (char *)NULL);
        return TCL_ERROR;
    }
    int isNew;
    Tcl_HashEntry *entryPtr =
        Tcl_CreateHashEntry(listPtr->itemAttributes, (char *)(intptr_t)index, &isNew);
    GvListboxItemAttrs *attrPtr;
    if (isNew) {
        attrPtr = (GvListboxItemAttrs *)Tcl_Alloc(sizeof(GvListboxItemAttrs));
        memset(attrPtr, 0, sizeof(GvListboxItemAttrs));
        Gv_InitOptions(interp, (char *)attrPtr, listPtr->itemOptionTable, listPtr->window);
        Tcl_SetHashValue(entryPtr, attrPtr);
    } else {
        attrPtr = (GvListboxItemAttrs *)Tcl_GetHashValue(entryPtr);
    }
    if (cget || objc <= 4) {
        return QueryOption(interp, (char *)attrPtr, listPtr->itemOptionTable,
                           (objc == 4) ? objv[3] : NULL, cget, listPtr->window);
    }
    Gv_SavedOptions saved;
    if (Gv_SetOptions(interp, (char *)attrPtr, listPtr->itemOptionTable, objc - 3, objv + 3,
                      listPtr->window, &saved, NULL) != TCL_OK) {
        Gv_RestoreSavedOptions(&saved);
        return TCL_ERROR;
    }
    Gv_FreeSavedOptions(&saved);
    ListboxWorldChanged((ClientData)listPtr);
    return TCL_OK;
}

/* listbox cget / configure. */
GV_LOCAL int ListboxConfigCmd(Tcl_Interp *interp, GvListboxRec *listPtr, int objc,
                              Tcl_Obj *const objv[], int cget)
{
    if (cget) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        return QueryOption(interp, (char *)listPtr, listPtr->optionTable, objv[2], 1,
                           listPtr->window);
    }
    if (objc <= 3) {
        return QueryOption(interp, (char *)listPtr, listPtr->optionTable,
                           (objc == 3) ? objv[2] : NULL, 0, listPtr->window);
    }
    return ConfigureListbox(interp, listPtr, objc - 2, objv + 2);
}

/* Dispatches one subcommand of the widget command. */
GV_LOCAL int ListboxDispatch(Tcl_Interp *interp, GvListboxRec *listPtr, int cmd, int objc,
                             Tcl_Obj *const objv[])
{
    int index, last;
    switch (cmd) {
    case CMD_ACTIVATE:
        if (OneIndexArg(interp, listPtr, objc, objv, 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        if (index >= listPtr->count) {
            index = listPtr->count - 1;
        }
        if (index < 0) {
            index = 0;
        }
        listPtr->activeIndex = index;
        QueueListboxDisplay(listPtr);
        return TCL_OK;
    case CMD_BBOX:
        if (OneIndexArg(interp, listPtr, objc, objv, 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        return ListboxBbox(interp, listPtr, index);
    case CMD_CGET:
        return ListboxConfigCmd(interp, listPtr, objc, objv, 1);
    case CMD_CONFIGURE:
        return ListboxConfigCmd(interp, listPtr, objc, objv, 0);
    case CMD_CURSELECTION:
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        return ListboxCurselection(interp, listPtr);
    case CMD_DELETE:
        if (objc != 3 && objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "firstIndex ?lastIndex?");
            return TCL_ERROR;
        }
        if (GetListboxIndex(interp, listPtr, objv[2], 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        last = index;
        if (objc == 4 && GetListboxIndex(interp, listPtr, objv[3], 0, &last) != TCL_OK) {
            return TCL_ERROR;
        }
        return DeleteElements(interp, listPtr, index, last);
    case CMD_GET:
        return ListboxGet(interp, listPtr, objc, objv);
    case CMD_INDEX:
        if (OneIndexArg(interp, listPtr, objc, objv, 1, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        SetIntResult(interp, index);
        return TCL_OK;
    case CMD_INSERT:
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "index ?element element ...?");
            return TCL_ERROR;
        }
        if (GetListboxIndex(interp, listPtr, objv[2], 1, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        return InsertElements(interp, listPtr, index, objc - 3, objv + 3);
    case CMD_ITEMCGET:
        return ListboxItemConfig(interp, listPtr, objc, objv, 1);
    case CMD_ITEMCONFIGURE:
        return ListboxItemConfig(interp, listPtr, objc, objv, 0);
    case CMD_NEAREST: {
        int y;
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "y");
            return TCL_ERROR;
        }
        if (Tcl_GetIntFromObj(interp, objv[2], &y) != TCL_OK) {
            return TCL_ERROR;
        }
        SetIntResult(interp, NearestElement(listPtr, y));
        return TCL_OK;
    }
    case CMD_SCAN:
        return ListboxScan(interp, listPtr, objc, objv);
    case CMD_SEE:
        if (OneIndexArg(interp, listPtr, objc, objv, 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        ListboxSee(listPtr, index);
        return TCL_OK;
    case CMD_SELECTION:
        return ListboxSelection(interp, listPtr, objc, objv);
    case CMD_SIZE:
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        SetIntResult(interp, listPtr->count);
        return TCL_OK;
    case CMD_XVIEW:
        return ListboxXview(interp, listPtr, objc, objv);
    default:
        return ListboxYview(interp, listPtr, objc, objv);
    }
}

/*
 * ListboxWidgetObjCmd --
 *	The widget command: looks the subcommand up and runs it with the record preserved.
 */
GV_LOCAL int ListboxWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                 Tcl_Obj *const objv[])
{
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int cmd;
    if (Tcl_GetIndexFromObj(interp, objv[1], listboxCommands, "option", 0, &cmd) != TCL_OK) {
        return TCL_ERROR;
    }
    if (listPtr->window == NULL) {
        return TCL_OK;
    }
    Tcl_Preserve((ClientData)listPtr);
    int code = ListboxDispatch(interp, listPtr, cmd, objc, objv);
    Tcl_Release((ClientData)listPtr);
    return code;
}

/* ---------------------------------------------------------------------------------------- */
/* Events, the list variable, the selection and tear-down.                                   */

/* Handles exposure, structure and focus events of the listbox. */
GV_LOCAL void ListboxEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        QueueListboxDisplay(listPtr);
        break;
    case ConfigureNotify: {
        int v = Gv_Height(listPtr->window) - 2 * listPtr->frameInset;
        int pitch = (listPtr->linePitch > 0) ? listPtr->linePitch : 1;
        listPtr->wholeLines = v / pitch;
        listPtr->extraLine = (listPtr->wholeLines * pitch < v) ? 1 : 0;
        listPtr->flags |= GV_LISTBOX_UPDATE_V_SCROLL | GV_LISTBOX_UPDATE_H_SCROLL;
        SetFirstVisible(listPtr, listPtr->firstVisible);
        SetHOffset(listPtr, listPtr->hOffset);
        QueueListboxDisplay(listPtr);
        break;
    }
    case FocusIn:
    case FocusOut:
        if (GvTrackFocus(eventPtr, &listPtr->flags, GV_LISTBOX_FOCUSED)) {
            QueueListboxDisplay(listPtr);
        }
        break;
    case DestroyNotify:
        DestroyListbox(listPtr);
        break;
    default:
        break;
    }
}

/*
 * ListboxListVarProc --
 *	Follows the list variable: an unset variable is recreated from the elements; a written
 *	list becomes the elements; a written non-list is undone and refused.
 */
GV_LOCAL char *ListboxListVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                  const char *name2, int flags)
{
    (void)name1;
    (void)name2;
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    if (flags & TCL_TRACE_UNSETS) {
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED) &&
            listPtr->listVariable != NULL) {
            Tcl_SetVar2Ex(interp, listPtr->listVariable, NULL, listPtr->list, TCL_GLOBAL_ONLY);
            TraceListVar(interp, listPtr);
        }
        return NULL;
    }
    Tcl_Obj *valuePtr = Tcl_GetVar2Ex(interp, listPtr->listVariable, NULL, TCL_GLOBAL_ONLY);
    int length;
    if (valuePtr == NULL || Tcl_ListObjLength(NULL, valuePtr, &length) != TCL_OK) {
        Tcl_SetVar2Ex(interp, listPtr->listVariable, NULL, listPtr->list, TCL_GLOBAL_ONLY);
        return (char *)"invalid listvar value";
    }
    Tcl_IncrRefCount(valuePtr);
    Tcl_DecrRefCount(listPtr->list);
    listPtr->list = valuePtr;
    int oldCount = listPtr->count;
    listPtr->count = length;
    for (int i = length; i < oldCount; i++) {
        ForgetElement(listPtr, i);
    }
    if (length != oldCount) {
        listPtr->flags |= GV_LISTBOX_UPDATE_V_SCROLL;
        if (listPtr->firstVisible > listPtr->count - listPtr->wholeLines) {
            listPtr->firstVisible = listPtr->count - listPtr->wholeLines;
        }
        if (listPtr->firstVisible < 0) {
            listPtr->firstVisible = 0;
        }
    }
    listPtr->flags |= GV_LISTBOX_MAXWIDTH_STALE;
    QueueListboxDisplay(listPtr);
    return NULL;
}

/*
 * ListboxFetchSelection --
 *	Supplies "PRIMARY" as "STRING": the selected elements joined by newlines, from byte
 *	offset, at most maxBytes. Result: bytes stored, or -1 when there is no selection.
 */
GV_LOCAL int ListboxFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    if (!listPtr->exportSelection || listPtr->list == NULL) {
        return -1;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    int any = 0;
    for (int i = 0; i < listPtr->count; i++) {
        if (IsSelected(listPtr, i)) {
            if (any) {
                Tcl_DStringAppend(&ds, "\n", 1);
            }
            int len;
            const char *text = ElementText(listPtr, i, &len);
            Tcl_DStringAppend(&ds, text, len);
            any = 1;
        }
    }
    int length = Tcl_DStringLength(&ds);
    if (length == 0) {
        Tcl_DStringFree(&ds);
        return -1;
    }
    int count = length - offset;
    if (count <= 0) {
        count = 0;
    } else {
        if (count > maxBytes) {
            count = maxBytes;
        }
        memcpy(buffer, Tcl_DStringValue(&ds) + offset, (size_t)count);
    }
    buffer[count] = '\0';
    Tcl_DStringFree(&ds);
    return count;
}

/* Another owner took "PRIMARY": everything is deselected. */
GV_LOCAL void ListboxLostSelection(ClientData clientData)
{
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    if (listPtr->exportSelection && listPtr->count > 0) {
        SelectRange(listPtr, 0, listPtr->count - 1, 0);
    }
}

/* The widget command was deleted: destroys the window unless tear-down is under way. */
GV_LOCAL void ListboxCmdDeletedProc(ClientData clientData)
{
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    GvDeleteWidgetCommand(listPtr->interp, &listPtr->instanceCmd);
    if (!(listPtr->flags & GV_LISTBOX_DELETED) && listPtr->window != NULL) {
        Gv_DestroyWindow(listPtr->window);
    }
}

/* Frees the record once nobody holds it any more. */
GV_LOCAL void FreeListboxRec(char *memPtr)
{
    Tcl_Free(memPtr);
}

/*
 * DestroyListbox --
 *	Tears the widget down when its window is destroyed: the command, the grid, a queued
 *	redisplay, the elements, the trace, the tables, the GCs and the options. The record is
 *	freed once its last holder lets go.
 */
GV_LOCAL void DestroyListbox(GvListboxRec *listPtr)
{
    if (listPtr->flags & GV_LISTBOX_DELETED) {
        return;
    }
    listPtr->flags |= GV_LISTBOX_DELETED;
    GvDeleteWidgetCommand(listPtr->interp, &listPtr->instanceCmd);
    if (listPtr->setGrid) {
        Gv_UnsetGrid(listPtr->window);
    }
    if (listPtr->flags & GV_LISTBOX_REDRAW_QUEUED) {
        Tcl_CancelIdleCall(DisplayListbox, (ClientData)listPtr);
        listPtr->flags &= ~GV_LISTBOX_REDRAW_QUEUED;
    }
    if (listPtr->list != NULL) {
        Tcl_DecrRefCount(listPtr->list);
        listPtr->list = NULL;
    }
    if (listPtr->listVariable != NULL) {
        Tcl_UntraceVar(listPtr->interp, listPtr->listVariable, TRACE_FLAGS, ListboxListVarProc,
                       (ClientData)listPtr);
    }
    Tcl_DeleteHashTable(listPtr->selection);
    Tcl_Free((char *)listPtr->selection);
    listPtr->selection = NULL;
    Tcl_HashSearch search;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(listPtr->itemAttributes, &search); e != NULL;
         e = Tcl_NextHashEntry(&search)) {
        FreeItemAttrs(listPtr, (GvListboxItemAttrs *)Tcl_GetHashValue(e));
    }
    Tcl_DeleteHashTable(listPtr->itemAttributes);
    Tcl_Free((char *)listPtr->itemAttributes);
    listPtr->itemAttributes = NULL;
    if (listPtr->textGC != NULL) {
        Gv_FreeGC(listPtr->display, listPtr->textGC);
    }
    if (listPtr->selectedTextGC != NULL) {
        Gv_FreeGC(listPtr->display, listPtr->selectedTextGC);
    }
    Gv_FreeConfigOptions((char *)listPtr, listPtr->optionTable, listPtr->window);
    listPtr->window = NULL;
    Tcl_EventuallyFree((ClientData)listPtr, FreeListboxRec);
}

/* ---------------------------------------------------------------------------------------- */
/* Drawing.                                                                                  */

/*
 * RunScrollCommand --
 *	Evaluates a scroll command with two fractions appended, in the global interpreter; an
 *	error becomes a background error with the given note.
 */
GV_LOCAL void RunScrollCommand(Tcl_Interp *interp, const char *command, double f1, double f2,
                               const char *note)
{
    char buf[TCL_DOUBLE_SPACE * 2 + 4];
    snprintf(buf, sizeof(buf), " %g %g", f1, f2);
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, command, -1);
    Tcl_DStringAppend(&ds, buf, -1);
    Tcl_Preserve((ClientData)interp);
    if (Tcl_EvalEx(interp, Tcl_DStringValue(&ds), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        Tcl_AddErrorInfo(interp, note);
        Tcl_BackgroundError(interp);
    }
    Tcl_Release((ClientData)interp);
    Tcl_DStringFree(&ds);
}

/*
 * DisplayListbox --
 *	Idle handler: runs the scroll commands that are due, then draws the whole widget into a
 *	pixmap (lines, selection bevels, text, active underline, border, highlight ring) and
 *	copies it to the window.
 */
GV_LOCAL void DisplayListbox(ClientData clientData)
{
    GvListboxRec *listPtr = (GvListboxRec *)clientData;
    Tcl_Interp *interp = listPtr->interp;
    listPtr->flags &= ~GV_LISTBOX_REDRAW_QUEUED;
    if (listPtr->window == NULL || (listPtr->flags & GV_LISTBOX_DELETED)) {
        return;
    }
    if (listPtr->flags & GV_LISTBOX_MAXWIDTH_STALE) {
        ComputeListboxGeometry(listPtr, 0, 1, 0);
        listPtr->flags &= ~GV_LISTBOX_MAXWIDTH_STALE;
        listPtr->flags |= GV_LISTBOX_UPDATE_H_SCROLL;
    }
    Tcl_Preserve((ClientData)listPtr);
    int flags = listPtr->flags;
    listPtr->flags &=
        ~(GV_LISTBOX_REDRAW_QUEUED | GV_LISTBOX_UPDATE_V_SCROLL | GV_LISTBOX_UPDATE_H_SCROLL);
    double f1, f2;
    if ((flags & GV_LISTBOX_UPDATE_V_SCROLL) && listPtr->yScrollCommand != NULL) {
        YViewFractions(listPtr, &f1, &f2);
        RunScrollCommand(interp, listPtr->yScrollCommand, f1, f2,
                         "\n    (vertical scrolling command executed by listbox)");
    }
    if ((flags & GV_LISTBOX_UPDATE_H_SCROLL) && listPtr->window != NULL &&
        !(listPtr->flags & GV_LISTBOX_DELETED) && listPtr->xScrollCommand != NULL) {
        XViewFractions(listPtr, &f1, &f2);
        RunScrollCommand(interp, listPtr->xScrollCommand, f1, f2,
                         "\n    (horizontal scrolling command executed by listbox)");
    }
    Gv_Window gvwin = listPtr->window;
    if (gvwin == NULL || (listPtr->flags & GV_LISTBOX_DELETED) || !Gv_IsMapped(gvwin) ||
        listPtr->textGC == NULL) {
        Tcl_Release((ClientData)listPtr);
        return;
    }
    Display *display = listPtr->display;
    int winWidth = Gv_Width(gvwin), winHeight = Gv_Height(gvwin);
    Pixmap pixmap = Gv_GetPixmap(display, Gv_WindowId(gvwin), winWidth, winHeight, Gv_Depth(gvwin));
    Gv_Fill3DRectangle(gvwin, pixmap, listPtr->background, 0, 0, winWidth, winHeight, 0,
                       GV_RELIEF_FLAT);

    int sbw = listPtr->selectBorderWidth;
    int vw = VisibleWidth(listPtr);
    int last = listPtr->firstVisible + listPtr->wholeLines + listPtr->extraLine - 1;
    if (last >= listPtr->count) {
        last = listPtr->count - 1;
    }
    int leftExtra = (listPtr->hOffset > 0) ? sbw + 1 : 0;
    int rightExtra = (listPtr->widestElement - listPtr->hOffset > vw) ? sbw + 1 : 0;
    int prevSelected = 0;
    GvFontMetrics fm;
    Gv_GetFontMetrics(listPtr->font, &fm);
    for (int i = listPtr->firstVisible; i <= last; i++) {
        int x = listPtr->frameInset;
        int y = (i - listPtr->firstVisible) * listPtr->linePitch + listPtr->frameInset;
        int w = winWidth - 2 * listPtr->frameInset;
        GC gc = listPtr->textGC;
        GC itemGC = NULL;
        GvListboxItemAttrs *attrPtr = FindItemAttrs(listPtr, i);
        XColor *fg = NULL;
        if (IsSelected(listPtr, i)) {
            gc = listPtr->selectedTextGC;
            Gv_3DBorder bg = (attrPtr != NULL && attrPtr->selectBackground != NULL)
                                 ? attrPtr->selectBackground
                                 : listPtr->selectBackground;
            if (attrPtr != NULL) {
                fg = attrPtr->selectForeground;
            }
            Gv_Fill3DRectangle(gvwin, pixmap, bg, x, y, w, listPtr->linePitch, 0, GV_RELIEF_FLAT);
            if (sbw > 0) {
                if (!leftExtra) {
                    Gv_3DVerticalBevel(gvwin, pixmap, bg, x, y, sbw, listPtr->linePitch, 1,
                                       GV_RELIEF_RAISED);
                }
                if (!rightExtra) {
                    Gv_3DVerticalBevel(gvwin, pixmap, bg, x + w - sbw, y, sbw, listPtr->linePitch,
                                       0, GV_RELIEF_RAISED);
                }
                if (!prevSelected) {
                    Gv_3DHorizontalBevel(gvwin, pixmap, bg, x - leftExtra, y,
                                         w + leftExtra + rightExtra, sbw, 1, 1, 1,
                                         GV_RELIEF_RAISED);
                }
                if (i == last || !IsSelected(listPtr, i + 1)) {
                    Gv_3DHorizontalBevel(gvwin, pixmap, bg, x - leftExtra,
                                         y + listPtr->linePitch - sbw, w + leftExtra + rightExtra,
                                         sbw, 0, 0, 0, GV_RELIEF_RAISED);
                }
            }
            prevSelected = 1;
        } else {
            if (attrPtr != NULL) {
                if (attrPtr->background != NULL) {
                    Gv_Fill3DRectangle(gvwin, pixmap, attrPtr->background, x, y, w,
                                       listPtr->linePitch, 0, GV_RELIEF_FLAT);
                }
                fg = attrPtr->foreground;
            }
            prevSelected = 0;
        }
        if (fg != NULL) {
            XGCValues gcValues;
            gcValues.foreground = fg->pixel;
            gcValues.font = Gv_FontId(listPtr->font);
            gcValues.graphics_exposures = False;
            itemGC = Gv_GetGC(gvwin, GCForeground | GCFont | GCGraphicsExposures, &gcValues);
            gc = itemGC;
        }
        int len;
        const char *text = ElementText(listPtr, i, &len);
        int textX = listPtr->frameInset + sbw - listPtr->hOffset;
        int baseline = y + fm.ascent + sbw;
        Gv_DrawChars(display, pixmap, gc, listPtr->font, text, len, textX, baseline);
        if (i == listPtr->activeIndex && (listPtr->flags & GV_LISTBOX_FOCUSED)) {
            Gv_UnderlineChars(display, pixmap, gc, listPtr->font, text, textX, baseline, 0, len);
        }
        if (itemGC != NULL) {
            Gv_FreeGC(display, itemGC);
        }
    }

    Gv_Draw3DRectangle(gvwin, pixmap, listPtr->background, listPtr->highlightThickness,
                       listPtr->highlightThickness, winWidth - 2 * listPtr->highlightThickness,
                       winHeight - 2 * listPtr->highlightThickness, listPtr->borderWidth,
                       listPtr->relief);
    if (listPtr->highlightThickness > 0) {
        GC bgGC = Gv_GCForColor(listPtr->highlightBackground, pixmap);
        GC fgGC = (listPtr->flags & GV_LISTBOX_FOCUSED)
                      ? Gv_GCForColor(listPtr->highlightColor, pixmap)
                      : bgGC;
        GvpDrawHighlightBorder(gvwin, fgGC, bgGC, listPtr->highlightThickness, pixmap);
    }
    XCopyArea(display, pixmap, Gv_WindowId(gvwin), listPtr->textGC, 0, 0, (unsigned)winWidth,
              (unsigned)winHeight, 0, 0);
    Gv_FreePixmap(display, pixmap);
    Tcl_Release((ClientData)listPtr);
}
