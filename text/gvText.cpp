/*
 * gvText.cpp --
 *
 *	The text widget: the "text" command, the widget record's life cycle, its options, the
 *	window events it handles, the insertion cursor's blinking, the primary-selection handler,
 *	tab-stop parsing, and the widget command with insert, delete, get, compare, index and
 *	debug (the other subcommands are dispatched to the files of their topics).
 */
#include "gvText.h"
#include "gvConfig.h"
#include "gvBind.h"
#include "gvDraw.h"
#include "gvFont.h"
#include "gvSelect.h"
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Keeps one heap record per widget and runs it from creation through configuration, events and
// editing to its release. Creation fills the record, registers the event, selection and command
// callbacks with it as their client data, and then applies the options, so a callback can run
// before configuration has succeeded. Edits announce the change to the display and undo code
// first, alter the tree next, and reset the top of the view last. Destruction can begin from the
// window or from the command; a NULL window field marks that it has begun, and the memory goes
// once nobody holds the record.
int gvTextDebug = 0;

// Gv_TextCmd registers two handlers on the same window: this mask selects what TextEventProc
// handles, while the next one selects the pointer, key and virtual events that go to
// GvTextBindProc.
#define EVENT_MASK (ExposureMask | StructureNotifyMask | FocusChangeMask)
#define BIND_MASK                                                                                  \
    (KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |       \
     LeaveWindowMask | PointerMotionMask | GV_VIRTUAL_EVENT_MASK)

/* -wrap: "char", "none", "word"; empty stores GV_WRAP_NULL. */
GV_LOCAL int WrapModeParse(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                           char *widgRec, int offset)
{
    // The field is found by adding the offset to the record's address, so the same parser serves
    // any record with an int mode field. Comparing only as many bytes as the value has lets
    // abbreviations through: "w" or "wor" is taken as word, while "words" fails on its fifth byte.
    int *modePtr = (int *)(widgRec + offset);
    size_t len = value != NULL ? strlen(value) : 0;
    // An empty or NULL value is not an error; it stores GV_WRAP_NULL, which WrapModePrint turns
    // back into an empty string.
    if (len == 0) {
        *modePtr = GV_WRAP_NULL;
        return TCL_OK;
    }
    if (value[0] == 'c' && strncmp(value, "char", len) == 0) {
        *modePtr = GV_WRAP_CHAR;
    } else if (value[0] == 'n' && strncmp(value, "none", len) == 0) {
        *modePtr = GV_WRAP_NONE;
    } else if (value[0] == 'w' && strncmp(value, "word", len) == 0) {
        *modePtr = GV_WRAP_WORD;
    } else {
        *modePtr = GV_WRAP_CHAR;
        // Character wrapping has just been stored, so the field holds a usable mode even though
        // the value is refused.
        Tcl_AppendResult(interp, "bad wrap mode \"", value, "\": must be char, none, or word",
                         (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

// The inverse of WrapModeParse. The returned strings are literals, hence the NULL free procedure;
// GV_WRAP_NULL matches no case and ends up as the empty string.
GV_LOCAL const char *WrapModePrint(ClientData, Gv_Window, char *widgRec, int offset,
                                   Tcl_FreeProc **freeProcPtr)
{
    *freeProcPtr = NULL;
    switch (*(int *)(widgRec + offset)) {
    case GV_WRAP_CHAR:
        return "char";
    case GV_WRAP_NONE:
        return "none";
    case GV_WRAP_WORD:
        return "word";
    }
    return "";
}

// Visible outside this file, unlike stateOption below, so other option tables can parse a wrap
// mode in the same way. Neither procedure uses its client data, which is therefore NULL.
Gv_CustomOptionProcs textWrapModeOption = {WrapModeParse, WrapModePrint, NULL};
static Gv_CustomOptionProcs stateOption = {GvStateParseProc, GvStatePrintProc, NULL};

// Gives a field's distance from the start of GvText as the int the option table stores; it works
// only for direct members of the record.
#define OFF(field) ((int)offsetof(GvText, field))

// One table serves setting, querying and freeing, so a new entry takes part in all three. Options
// listed twice carry a colour-only and a mono-only default for the same field. The three spacing
// entries do not have their default applied by the engine; their zero comes from the cleared
// record, so a non-zero default here would also need an assignment in Gv_TextCmd.
static Gv_ConfigTemplate textSpecs[] = {
    {GV_CFG_BOOLEAN, "-autoseparators", "autoSeparators", "AutoSeparators", "1",
     OFF(autoSeparators), 0, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "SystemWindow", OFF(border),
     GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "White", OFF(border),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, 0, NULL},
    {GV_CFG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {GV_CFG_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", OFF(borderWidth), 0, NULL},
    {GV_CFG_ACTIVE_CURSOR, "-cursor", "cursor", "Cursor", "xterm", OFF(cursor), GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_BOOLEAN, "-exportselection", "exportSelection", "ExportSelection", "1",
     OFF(exportSelection), 0, NULL},
    {GV_CFG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {GV_CFG_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", OFF(font), 0, NULL},
    {GV_CFG_COLOR, "-foreground", "foreground", "Foreground", "SystemWindowText", OFF(fgColor), 0,
     NULL},
    {GV_CFG_PIXELS, "-height", "height", "Height", "24", OFF(height), 0, NULL},
    {GV_CFG_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", OFF(highlightBgColor), 0, NULL},
    {GV_CFG_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     OFF(highlightColor), 0, NULL},
    {GV_CFG_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0",
     OFF(highlightWidth), 0, NULL},
    {GV_CFG_BORDER, "-insertbackground", "insertBackground", "Foreground", "SystemWindowText",
     OFF(insertBorder), 0, NULL},
    {GV_CFG_PIXELS, "-insertborderwidth", "insertBorderWidth", "BorderWidth", "0",
     OFF(insertBorderWidth), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_PIXELS, "-insertborderwidth", "insertBorderWidth", "BorderWidth", "0",
     OFF(insertBorderWidth), GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_INT, "-insertofftime", "insertOffTime", "OffTime", "300", OFF(insertOffTime), 0, NULL},
    {GV_CFG_INT, "-insertontime", "insertOnTime", "OnTime", "600", OFF(insertOnTime), 0, NULL},
    {GV_CFG_PIXELS, "-insertwidth", "insertWidth", "InsertWidth", "2", OFF(insertWidth), 0, NULL},
    {GV_CFG_INT, "-maxundo", "maxUndo", "MaxUndo", "0", OFF(maxUndo), 0, NULL},
    {GV_CFG_PIXELS, "-padx", "padX", "Pad", "1", OFF(padX), 0, NULL},
    {GV_CFG_PIXELS, "-pady", "padY", "Pad", "1", OFF(padY), 0, NULL},
    {GV_CFG_RELIEF, "-relief", "relief", "Relief", "sunken", OFF(relief), 0, NULL},
    {GV_CFG_BORDER, "-selectbackground", "selectBackground", "Foreground", "SystemHighlight",
     OFF(selBorder), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-selectbackground", "selectBackground", "Foreground", "Black", OFF(selBorder),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_STRING, "-selectborderwidth", "selectBorderWidth", "BorderWidth", "0",
     OFF(selBorderWidthString), GV_CFG_COLOR_ONLY | GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-selectborderwidth", "selectBorderWidth", "BorderWidth", "0",
     OFF(selBorderWidthString), GV_CFG_MONO_ONLY | GV_CFG_NULL_OK, NULL},
    {GV_CFG_COLOR, "-selectforeground", "selectForeground", "Background", "SystemHighlightText",
     OFF(selFgColor), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_COLOR, "-selectforeground", "selectForeground", "Background", "White", OFF(selFgColor),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_BOOLEAN, "-setgrid", "setGrid", "SetGrid", "0", OFF(setGrid), 0, NULL},
    {GV_CFG_PIXELS, "-spacing1", "spacing1", "Spacing", "0", OFF(spacing1), GV_CFG_DONT_SET_DEFAULT,
     NULL},
    {GV_CFG_PIXELS, "-spacing2", "spacing2", "Spacing", "0", OFF(spacing2), GV_CFG_DONT_SET_DEFAULT,
     NULL},
    {GV_CFG_PIXELS, "-spacing3", "spacing3", "Spacing", "0", OFF(spacing3), GV_CFG_DONT_SET_DEFAULT,
     NULL},
    {GV_CFG_CUSTOM, "-state", "state", "State", "normal", OFF(state), 0, &stateOption},
    {GV_CFG_STRING, "-tabs", "tabs", "Tabs", "", OFF(tabOptionString), GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-takefocus", "takeFocus", "TakeFocus", NULL, OFF(takeFocus), GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_BOOLEAN, "-undo", "undo", "Undo", "0", OFF(undo), 0, NULL},
    {GV_CFG_INT, "-width", "width", "Width", "80", OFF(width), 0, NULL},
    {GV_CFG_CUSTOM, "-wrap", "wrap", "Wrap", "char", OFF(wrapMode), 0, &textWrapModeOption},
    {GV_CFG_STRING, "-xscrollcommand", "xScrollCommand", "ScrollCommand", "", OFF(xScrollCmd),
     GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-yscrollcommand", "yScrollCommand", "ScrollCommand", "", OFF(yScrollCmd),
     GV_CFG_NULL_OK, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL}};

GV_LOCAL int TextWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv);
GV_LOCAL void TextCmdDeletedProc(ClientData clientData);
GV_LOCAL void TextEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void DestroyText(char *memPtr);
GV_LOCAL int ConfigureText(Tcl_Interp *interp, GvText *text, int argc, const char **argv,
                           int flags);
GV_LOCAL void TextWorldChanged(ClientData instanceData);
GV_LOCAL int TextFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes);
GV_LOCAL void TextBlinkProc(ClientData clientData);

// Lets the toolkit ask for the geometry to be worked out again through TextWorldChanged, the same
// routine that ConfigureText ends with.
static const GvClassProcs textClassProcs = {NULL, TextWorldChanged, NULL};

/*
 * Gv_TextCmd --
 *	"text pathName ?options?": creates a text widget with its "sel" tag and its "insert"
 *	and "current" marks. Result: the path name, or an error (the window is gone again).
 */
int Gv_TextCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " pathName ?options?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    // The path is resolved relative to the window passed as client data. Nothing else has been
    // allocated yet, so a failure here needs no clean-up.
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, (Gv_Window)clientData, argv[1], NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    GvText *text = (GvText *)Tcl_Alloc(sizeof(GvText));
    // Clearing the record matters: the clean-up code tests pointers such as tabArray,
    // bindingTable, curTags and insertBlinkHandler against NULL, and configuration may fail before
    // any of them is set.
    memset(text, 0, sizeof(GvText));
    text->window = gvwin;
    text->display = Gv_Display(gvwin);
    text->interp = interp;
    text->tree = GvBTreeCreate(text);
    Tcl_InitHashTable(&text->tagTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&text->markTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&text->windowTable, TCL_STRING_KEYS);
    Tcl_InitHashTable(&text->imageTable, TCL_STRING_KEYS);
    // These fields need a value before the options are applied. In particular exportSelection
    // starts at 1, so the first ConfigureText sees no change from off to on and does not try to
    // claim the selection during creation.
    text->state = GV_STATE_NORMAL;
    text->relief = GV_RELIEF_FLAT;
    text->cursor = None;
    text->charWidth = 1;
    text->wrapMode = GV_WRAP_CHAR;
    // The size is remembered so that a later ConfigureNotify causes a new layout only if the width
    // or height really differs.
    text->prevWidth = Gv_Width(gvwin);
    text->prevHeight = Gv_Height(gvwin);
    text->exportSelection = 1;
    text->autoSeparators = 1;
    text->pickEvent.type = LeaveNotify;
    GvTextCreateDInfo(text);
    GvTextIndex start;
    GvTextMakeByteIndex(text->tree, 0, 0, &start);
    GvTextSetYView(text, &start, 0);

    // The pointer is kept because the selection code, the focus code and the configuration all use
    // this tag directly, without looking it up by name.
    text->selTagPtr = GvTextCreateTag(text, "sel");
    // Five bytes hold the four letters of "flat" and the terminating zero.
    text->selTagPtr->reliefString = Tcl_Alloc(5);
    strcpy(text->selTagPtr->reliefString, "flat");
    text->selTagPtr->relief = GV_RELIEF_RAISED;
    text->currentMark = GvTextSetMark(text, "current", &start);
    text->insertMark = GvTextSetMark(text, "insert", &start);

    Gv_SetClass(gvwin, "Text");
    GvSetClassProcs(gvwin, &textClassProcs, (ClientData)text);
    Gv_CreateEventHandler(gvwin, EVENT_MASK, TextEventProc, (ClientData)text);
    Gv_CreateEventHandler(gvwin, BIND_MASK, GvTextBindProc, (ClientData)text);
    // From here on the selected text can be asked for as a PRIMARY string; TextFetchSelection
    // itself refuses while -exportselection is off.
    Gv_CreateSelHandler(gvwin, XA_PRIMARY, XA_STRING, TextFetchSelection, (ClientData)text,
                        XA_STRING);
    // The token is stored so that the command can be removed when the window dies first;
    // TextCmdDeletedProc covers the opposite order.
    text->widgetCmd = Tcl_CreateCommand(interp, Gv_PathName(gvwin), TextWidgetCmd, (ClientData)text,
                                        TextCmdDeletedProc);
    // The record is held because the window may be destroyed during configuration. Without the
    // hold, DestroyNotify could free the record and the test of text->window after the failure
    // would read freed memory.
    Tcl_Preserve((ClientData)text);
    if (ConfigureText(interp, text, argc - 2, argv + 2, 0) != TCL_OK) {
        // A NULL window means the widget was already destroyed during configuration. Otherwise
        // destroying the window makes TextEventProc remove the command and schedule the record's
        // release, which can take place once the hold is dropped.
        if (text->window != NULL) {
            Gv_DestroyWindow(text->window);
        }
        Tcl_Release((ClientData)text);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)text);
    return TCL_OK;
}

/*
 * ConfigureText --
 *	Applies option words, then brings what depends on them up to date: tab stops, the "sel"
 *	tag, selection ownership, the geometry. Errors leave earlier options applied.
 */
GV_LOCAL int ConfigureText(Tcl_Interp *interp, GvText *text, int argc, const char **argv, int flags)
{
    // Saved before the options overwrite it, because only a change from off to on may lead to
    // claiming the selection further down.
    int oldExport = text->exportSelection;
    /* "sel" shares the selection options: let the engine free them only once */
    GvTextFreeSelTag(text);
    int code = Gv_ConfigureWidget(interp, text->window, textSpecs, argc, argv, (char *)text, flags);
    // The window can vanish while options are applied. Nothing is brought up to date then, as the
    // remaining steps all work for a live window.
    if (text->window == NULL) {
        return TCL_ERROR;
    }
    if (code != TCL_OK) {
        // The shared selection values were detached from the tag above, so they must be joined
        // again on failure too. NULL is passed instead of the interpreter, leaving the option's
        // own error message as the result.
        GvTextSyncSelTag(NULL, text);
        return TCL_ERROR;
    }
    if (text->border != NULL) {
        Gv_SetBackgroundFromBorder(text->window, text->border);
    }
    // Negative spacings are raised to zero; they would otherwise shrink the requested height in
    // TextWorldChanged.
    if (text->spacing1 < 0) {
        text->spacing1 = 0;
    }
    if (text->spacing2 < 0) {
        text->spacing2 = 0;
    }
    if (text->spacing3 < 0) {
        text->spacing3 = 0;
    }
    // The old array is dropped before the string is parsed again, and the pointer is cleared at
    // once. If parsing fails, or the string is empty, the widget is left with no tab array and not
    // with a pointer to freed memory.
    if (text->tabArray != NULL) {
        Tcl_Free((char *)text->tabArray);
        text->tabArray = NULL;
    }
    if (text->tabOptionString != NULL && text->tabOptionString[0] != '\0') {
        // The array is rebuilt on every configuration, not only when -tabs is named, since
        // distances such as "1c" are turned into pixels here.
        text->tabArray = GvTextGetTabs(interp, text->window, text->tabOptionString);
        if (text->tabArray == NULL) {
            /* a bad value does not stay behind to fail every later configuration */
            Tcl_Free(text->tabOptionString);
            text->tabOptionString = NULL;
            Tcl_AddErrorInfo(interp, "\n    (while processing -tabs option)");
            GvTextSyncSelTag(NULL, text);
            return TCL_ERROR;
        }
    }
    // Here the interpreter is passed, so a bad value among the selection options is reported. The
    // return comes before the size request and the new layout, which are then not done for this
    // call.
    if (GvTextSyncSelTag(interp, text) != TCL_OK) {
        return TCL_ERROR;
    }
    // Export has just been switched on: if some text is already selected, the widget claims the
    // selection now. The first character is tested by itself because the search reports only
    // changes of the tag after its starting point.
    if (!oldExport && text->exportSelection) {
        GvTextIndex first, last;
        GvTextMakeByteIndex(text->tree, 0, 0, &first);
        GvTextMakeByteIndex(text->tree, GvBTreeNumLines(text->tree), 0, &last);
        GvTextSearch search;
        GvBTreeStartSearch(&first, &last, text->selTagPtr, &search);
        if (GvBTreeCharTagged(&first, text->selTagPtr) || GvBTreeNextTag(&search)) {
            GvTextClaimSelection(text);
        }
    }
    // Width counts characters and height counts lines; at least one of each keeps the requested
    // size from collapsing to the borders.
    if (text->width < 1) {
        text->width = 1;
    }
    if (text->height < 1) {
        text->height = 1;
    }
    TextWorldChanged((ClientData)text);
    return TCL_OK;
}

/* Recomputes the character width, the requested size and the grid; relays the view out. */
GV_LOCAL void TextWorldChanged(ClientData instanceData)
{
    GvText *text = (GvText *)instanceData;
    // The callback is registered before the options are applied, so it can arrive while there is
    // no font yet, and also after the window is gone.
    if (text->window == NULL || text->font == NULL) {
        return;
    }
    // The width of "0" stands for one character when -width is turned into pixels. It is kept at 1
    // or more so that the request and the grid have a positive unit.
    text->charWidth = Gv_TextWidth(text->font, "0", 1);
    if (text->charWidth < 1) {
        text->charWidth = 1;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(text->font, &fm);
    int inset = text->borderWidth + text->highlightWidth;
    // With a width of 80, a character width of 7, a border of 2, no highlight and a padX of 1, the
    // request is 80 * 7 + 2 * (2 + 1) = 566 pixels. In height, each line counts its font line plus
    // spacing1 and spacing3; spacing2 has no part in it.
    Gv_GeometryRequest(text->window, text->width * text->charWidth + 2 * (inset + text->padX),
                       text->height * (fm.linespace + text->spacing1 + text->spacing3) +
                           2 * (inset + text->padY));
    Gv_SetInternalBorder(text->window, inset);
    if (text->setGrid) {
        Gv_SetGrid(text->window, text->width, text->height, text->charWidth, fm.linespace);
    } else {
        // Needed on every pass without -setgrid, so that switching the option off removes a grid
        // set earlier.
        Gv_UnsetGrid(text->window);
    }
    GvTextRelayoutWindow(text);
}

/*
 * GvTextGetTabs --
 *	Parses a -tabs list (distances, each optionally followed by left, right, center or
 *	numeric). Returns a new array (Tcl_Alloc) or NULL with an error message.
 */
GvTextTabArray *GvTextGetTabs(Tcl_Interp *interp, Gv_Window gvwin, const char *string)
{
    int argc;
    const char **argv;
    if (Tcl_SplitList(interp, string, &argc, &argv) != TCL_OK) {
        return NULL;
    }
    // First pass: words that do not begin with l, r, c or n are taken for distances, and their
    // number sizes the array. "2c right 4c" gives 2. The words are not checked here; the second
    // pass does that.
    int count = 0;
    for (int i = 0; i < argc; i++) {
        char c = argv[i][0];
        if (c != 'l' && c != 'r' && c != 'c' && c != 'n') {
            count++;
        }
    }
    // Room for one entry is kept even when no distance was counted. An empty list therefore yields
    // a valid array with numTabs 0, distinct from the NULL that signals an error.
    GvTextTabArray *tabs = (GvTextTabArray *)Tcl_Alloc(
        (unsigned)(sizeof(GvTextTabArray) + sizeof(GvTextTab) * (size_t)(count > 0 ? count : 1)));
    tabs->numTabs = 0;
    for (int i = 0; i < argc; i++) {
        int location;
        // The second test protects the array: a word left out of the count could still parse as a
        // distance and would then be written past the end. It also replaces the message for a
        // stray alignment word, as in "2c left right", where the count is 1 and "right" stands
        // where a distance belongs.
        if (Gv_GetPixels(interp, gvwin, argv[i], &location) != TCL_OK || tabs->numTabs >= count) {
            if (tabs->numTabs >= count) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "bad screen distance \"", argv[i], "\"", (char *)NULL);
            }
            goto error;
        }
        GvTextTab *tab = &tabs->tabs[tabs->numTabs++];
        tab->location = location;
        tab->alignment = GV_TAB_LEFT;
        // An alignment is optional and is recognised by its first letter. In "1c 2c right" the
        // word after 1c starts with a digit, so 1c stays left-aligned and 2c is handled as a
        // distance in the next round.
        if (i + 1 >= argc || !isalpha((unsigned char)argv[i + 1][0])) {
            continue;
        }
        // Consumes the alignment word, so the loop's own increment moves on to the next distance.
        // Abbreviations such as "r" or "num" are accepted.
        i++;
        size_t len = strlen(argv[i]);
        char c = argv[i][0];
        if (c == 'l' && strncmp(argv[i], "left", len) == 0) {
            tab->alignment = GV_TAB_LEFT;
        } else if (c == 'r' && strncmp(argv[i], "right", len) == 0) {
            tab->alignment = GV_TAB_RIGHT;
        } else if (c == 'c' && strncmp(argv[i], "center", len) == 0) {
            tab->alignment = GV_TAB_CENTER;
        } else if (c == 'n' && strncmp(argv[i], "numeric", len) == 0) {
            tab->alignment = GV_TAB_NUMERIC;
        } else {
            Tcl_AppendResult(interp, "bad tab alignment \"", argv[i],
                             "\": must be left, right, center, or numeric", (char *)NULL);
            goto error;
        }
    }
    Tcl_Free((char *)argv);
    return tabs;
// Reached with both blocks allocated and an error message in the interpreter. On success only the
// split list is freed, because the array then belongs to the caller.
error:
    Tcl_Free((char *)tabs);
    Tcl_Free((char *)argv);
    return NULL;
}

/*
 *----------------------------------------------------------------------------------------------
 * Events and tear-down
 *----------------------------------------------------------------------------------------------
 */

/* The insertion cursor was switched on or off: only the lines holding it are drawn again. */
GV_LOCAL void RedrawCursor(GvText *text)
{
    GvTextRedrawInsertLine(text);
}

// Handles exposure, size changes, destruction and focus for one widget. The record outlives the
// window, so the size and destroy cases test text->window before using it.
GV_LOCAL void TextEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvText *text = (GvText *)clientData;
    switch (eventPtr->type) {
    case Expose:
        GvTextRedrawRegion(text, eventPtr->xexpose.x, eventPtr->xexpose.y, eventPtr->xexpose.width,
                           eventPtr->xexpose.height);
        break;
    case ConfigureNotify:
        // A ConfigureNotify can also report a mere move, which needs no new layout; the sizes are
        // stored only after the layout has been redone.
        if (text->window != NULL && (Gv_Width(text->window) != text->prevWidth ||
                                     Gv_Height(text->window) != text->prevHeight)) {
            GvTextRelayoutWindow(text);
            text->prevWidth = Gv_Width(text->window);
            text->prevHeight = Gv_Height(text->window);
        }
        break;
    case DestroyNotify:
        // Still set only if the window died before the command. The field is cleared before the
        // command is deleted because that deletion can call TextCmdDeletedProc, which would
        // otherwise try to destroy the window a second time.
        if (text->window != NULL) {
            if (text->setGrid) {
                Gv_UnsetGrid(text->window);
            }
            text->window = NULL;
            GvDeleteWidgetCommand(text->interp, &text->widgetCmd);
        }
        // The timer carries the record's address, so it must be cancelled before the record can be
        // freed.
        if (text->insertBlinkHandler != NULL) {
            Tcl_DeleteTimerHandler(text->insertBlinkHandler);
            text->insertBlinkHandler = NULL;
        }
        // Frees at once, or, while a Tcl_Preserve is in force as in TextWidgetCmd, at the last
        // Tcl_Release.
        Tcl_EventuallyFree(clientData, DestroyText);
        break;
    case FocusIn:
    case FocusOut:
        // The focus moved between this window and one of its children, so the widget's own focus
        // state is left alone.
        if (eventPtr->xfocus.detail == NotifyInferior) {
            break;
        }
        // The record has room for one timer token. Cancelling first keeps a second FocusIn from
        // starting another blink chain beside the running one.
        if (text->insertBlinkHandler != NULL) {
            Tcl_DeleteTimerHandler(text->insertBlinkHandler);
            text->insertBlinkHandler = NULL;
        }
        if (eventPtr->type == FocusIn) {
            // The cursor is shown at once on gaining the focus, and the first timer waits for the
            // on time. With an off time of 0 no timer is started and the cursor stays steadily on.
            text->flags |= GV_TEXT_GOT_FOCUS | GV_TEXT_INSERT_ON;
            text->hasFocus = 1;
            if (text->insertOffTime != 0) {
                text->insertBlinkHandler =
                    Tcl_CreateTimerHandler(text->insertOnTime, TextBlinkProc, clientData);
            }
        } else {
            text->flags &= ~(GV_TEXT_GOT_FOCUS | GV_TEXT_INSERT_ON);
            text->hasFocus = 0;
        }
        GvTextRedrawTag(text, NULL, NULL, text->selTagPtr, 1);
        RedrawCursor(text);
        if (text->highlightWidth > 0) {
            GvTextRedrawRegion(text, 0, 0, text->highlightWidth, text->highlightWidth);
        }
        break;
    }
}

/* Blink timer: switches the insertion cursor on and off while the widget has the focus. */
GV_LOCAL void TextBlinkProc(ClientData clientData)
{
    GvText *text = (GvText *)clientData;
    // This timer has fired, so its token is dead; clearing it first keeps the later clean-up code
    // from deleting a timer that no longer exists.
    text->insertBlinkHandler = NULL;
    // Returning without a new timer ends the blink chain. A later FocusIn starts it again.
    if (text->window == NULL || text->state == GV_STATE_DISABLED ||
        !(text->flags & GV_TEXT_GOT_FOCUS) || text->insertOffTime == 0) {
        return;
    }
    // The flag tells which phase has just ended. With the defaults, a cursor that was on for 600
    // ms is switched off and the next call comes 300 ms later; then it is switched on for another
    // 600 ms.
    if (text->flags & GV_TEXT_INSERT_ON) {
        text->flags &= ~GV_TEXT_INSERT_ON;
        text->insertBlinkHandler =
            Tcl_CreateTimerHandler(text->insertOffTime, TextBlinkProc, clientData);
    } else {
        text->flags |= GV_TEXT_INSERT_ON;
        text->insertBlinkHandler =
            Tcl_CreateTimerHandler(text->insertOnTime, TextBlinkProc, clientData);
    }
    RedrawCursor(text);
}

/* The widget command was deleted by a script: the window goes too. */
GV_LOCAL void TextCmdDeletedProc(ClientData clientData)
{
    GvText *text = (GvText *)clientData;
    // Also runs when TextEventProc deletes the command itself; the window field is NULL by then
    // and the rest is skipped.
    GvDeleteWidgetCommand(text->interp, &text->widgetCmd);
    Gv_Window gvwin = text->window;
    if (gvwin != NULL) {
        if (text->setGrid) {
            Gv_UnsetGrid(gvwin);
        }
        // Cleared before the window is destroyed, so the DestroyNotify this causes skips its
        // window and command steps and goes on to cancel the timer and schedule the release of the
        // record.
        text->window = NULL;
        Gv_DestroyWindow(gvwin);
    }
}

/* Final clean-up once nobody uses the record any more. */
GV_LOCAL void DestroyText(char *memPtr)
{
    GvText *text = (GvText *)memPtr;
    // The display data and the undo record are released while the tree still exists; the tree
    // follows, and only then the tags and marks that were used in it.
    GvTextFreeDInfo(text);
    GvTextFreeUndo(text);
    GvBTreeDestroy(text->tree);
    text->tree = NULL;
    // The selection options are shared between the widget and the "sel" tag. The tag gives them up
    // before the loop frees it, which leaves them to be released once, by Gv_FreeOptions at the
    // end.
    GvTextFreeSelTag(text);
    Tcl_HashSearch hs;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->tagTable, &hs); e != NULL;
         e = Tcl_NextHashEntry(&hs)) {
        GvTextFreeTag(text, (GvTextTag *)Tcl_GetHashValue(e));
    }
    Tcl_DeleteHashTable(&text->tagTable);
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->markTable, &hs); e != NULL;
         e = Tcl_NextHashEntry(&hs)) {
        // Each mark is a plain heap block owned through this table, so destroying the tree must
        // not have freed it already.
        Tcl_Free((char *)Tcl_GetHashValue(e));
    }
    Tcl_DeleteHashTable(&text->markTable);
    // Only the tables themselves are released here; unlike tags and marks, their values are not
    // walked.
    Tcl_DeleteHashTable(&text->windowTable);
    Tcl_DeleteHashTable(&text->imageTable);
    if (text->tabArray != NULL) {
        Tcl_Free((char *)text->tabArray);
    }
    if (text->insertBlinkHandler != NULL) {
        Tcl_DeleteTimerHandler(text->insertBlinkHandler);
    }
    if (text->bindingTable != NULL) {
        Gv_DeleteBindingTable(text->bindingTable);
    }
    if (text->curTags != NULL) {
        Tcl_Free((char *)text->curTags);
    }
    // Must come last before the record is freed, since it reads the option values out of the
    // record's fields.
    Gv_FreeOptions(textSpecs, memPtr, text->display, 0);
    Tcl_Free(memPtr);
}

/*
 *----------------------------------------------------------------------------------------------
 * Selection
 *----------------------------------------------------------------------------------------------
 */

void GvTextLostSelection(ClientData clientData)
{
    // Only the ownership flag is dropped; the "sel" tag stays on its characters.
    GvText *text = (GvText *)clientData;
    text->flags &= ~GV_TEXT_GOT_SELECTION;
}

/* Selection handler (PRIMARY, STRING): the selected, visible characters. */
GV_LOCAL int TextFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    GvText *text = (GvText *)clientData;
    // -1 says that there is no selection to give, as opposed to 0, which ends a transfer that has
    // begun.
    if (!text->exportSelection || text->tree == NULL) {
        return -1;
    }
    // A long selection is fetched in several calls. Offset 0 starts a transfer at the beginning of
    // the text; every later call goes on from selIndex in the record, so the offset's actual value
    // is not used to find the place.
    if (offset == 0) {
        GvTextMakeByteIndex(text->tree, 0, 0, &text->selIndex);
        text->abortSelections = 0;
    } else if (text->abortSelections) {
        // An insertion or deletion since the first call has set abortSelections, and selIndex may
        // no longer point at a valid line. The transfer ends here instead of following it.
        return 0;
    }
    GvTextIndex eof;
    GvTextMakeByteIndex(text->tree, GvBTreeNumLines(text->tree), 0, &eof);
    GvTextSearch search;
    GvBTreeStartSearch(&text->selIndex, &eof, text->selTagPtr, &search);
    // If the resume point is inside a selected range, copying goes on right there and the next tag
    // change found is the range's end. Otherwise the search first moves to the start of the next
    // range.
    if (!GvBTreeCharTagged(&text->selIndex, text->selTagPtr)) {
        if (!GvBTreeNextTag(&search)) {
            // Nothing selected at all gives -1 on the first call; on a later call it only means
            // that everything has been delivered.
            return offset == 0 ? -1 : 0;
        }
        text->selIndex = search.curIndex;
    }
    int count = 0;
    for (;;) {
        // Tag changes come in pairs, a start and an end. A start without an end means the tree is
        // inconsistent, so the program stops.
        if (!GvBTreeNextTag(&search)) {
            Tcl_Panic("TextFetchSelection couldn't find end of range");
        }
        while (GvTextIndexCmp(&text->selIndex, &search.curIndex) < 0) {
            int off;
            GvTextSegment *s = GvTextIndexToSeg(&text->selIndex, &off);
            int n;
            // On the range's last line the piece stops at the range's end or the segment's end,
            // whichever comes first. With 10 bytes in the segment, an offset of 4 and 16 bytes
            // left in the range, n is 6 and the rest follows in the next round.
            if (text->selIndex.linePtr == search.curIndex.linePtr) {
                n = search.curIndex.byteIndex - text->selIndex.byteIndex;
                if (n > s->size - off) {
                    n = s->size - off;
                }
            } else {
                n = s->size - off;
            }
            // Embedded items and elided text add nothing to the result, but the index still moves
            // over them below.
            if (s->type == &gvTextCharType && !GvTextIsElided(text, &text->selIndex)) {
                // Cut to the space left in the buffer. The index then advances by the same reduced
                // n, so the next call resumes at the first byte that was not copied.
                if (n > maxBytes - count) {
                    n = maxBytes - count;
                }
                memcpy(buffer + count, GV_SEG_CHARS(s) + off, (size_t)n);
                count += n;
            }
            GvTextIndexForwBytes(&text->selIndex, n, &text->selIndex);
            if (count >= maxBytes) {
                // With count equal to maxBytes the terminating zero lands just behind them, so the
                // caller's buffer must have room for maxBytes + 1 bytes.
                buffer[count] = '\0';
                return count;
            }
        }
        // Looks for the start of a further selected range; the gap between two ranges is jumped
        // over and leaves no separator in the result.
        if (!GvBTreeNextTag(&search)) {
            break;
        }
        text->selIndex = search.curIndex;
    }
    buffer[count] = '\0';
    return count;
}

/*
 *----------------------------------------------------------------------------------------------
 * Insert, delete, get
 *----------------------------------------------------------------------------------------------
 */

/*
 * GvTextInsertString --
 *	Inserts one string at the index (moved off the artificial last line first), keeping the
 *	character at the top of the view in place. Used by "insert" and by undo.
 */
void GvTextInsertString(GvText *text, GvTextIndex *indexPtr, const char *string)
{
    GvBTree *tree = text->tree;
    // A line without a successor is the artificial last one. The index moves to the end of the
    // line before it, the large character number standing for "as far as the line goes". The
    // caller's index itself is changed, and TextInsert relies on that to find where the text
    // really went.
    if (GvBTreeNextLine(indexPtr->linePtr) == NULL) {
        GvTextMakeCharIndex(tree, GvBTreeNumLines(tree) - 1, 1000000, indexPtr);
    }
    int topLine = -1, topOffset = 0;
    // Only an insertion on the view's top line can shift the top position within its line. With
    // the top at byte 40, five bytes inserted at byte 10 move it to 45, while an insertion at byte
    // 50 leaves it at 40.
    if (indexPtr->linePtr == text->topIndex.linePtr) {
        topLine = GvBTreeLineIndex(indexPtr->linePtr);
        topOffset = text->topIndex.byteIndex;
        if (indexPtr->byteIndex < topOffset) {
            topOffset += (int)strlen(string);
        }
    }
    // The display and undo code are told first, while the index still describes the old text; the
    // tree changes only after that.
    GvTextChanged(text, indexPtr, indexPtr);
    GvTextUndoInsert(text, indexPtr, string);
    GvBTreeInsertChars(indexPtr, string);
    if (topLine >= 0) {
        GvTextIndex newTop;
        GvTextMakeByteIndex(tree, topLine, 0, &newTop);
        // Walking forward by bytes copes with inserted newlines. For a top at byte 40 and "ab\n"
        // inserted at byte 10, the offset is 43: 13 bytes use up the first line, and the new top
        // is byte 30 of the next one.
        GvTextIndexForwBytes(&newTop, topOffset, &newTop);
        GvTextSetYView(text, &newTop, 0);
    }
    // Stops a selection transfer that is under way, because its saved position may not be valid in
    // the changed text.
    text->abortSelections = 1;
}

/*
 * The position after string, just inserted at *startPtr: on the start's line when the string
 * has no newline, else after its last newline, as many lines further on as it has newlines.
 */
GV_LOCAL void EndOfInsertion(const GvTextIndex *startPtr, const char *string, GvTextIndex *endPtr)
{
    int newLines = 0;
    const char *lastLine = string;
    for (const char *p = strchr(string, '\n'); p != NULL; p = strchr(p + 1, '\n')) {
        newLines++;
        lastLine = p + 1;
    }
    *endPtr = *startPtr;
    if (newLines == 0) {
        endPtr->byteIndex += (int)strlen(string);
        return;
    }
    endPtr->linePtr = GvBTreeFindLine(
        startPtr->tree, GvBTreeLineNumber(startPtr->tree, startPtr->linePtr) + newLines);
    endPtr->byteIndex = (int)strlen(lastLine);
}

/* insert index chars ?tagList chars tagList ...? */
GV_LOCAL int TextInsert(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " insert index chars ?tagList chars tagList ...?\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvTextIndex index;
    if (GvTextGetIndex(interp, text, argv[2], &index) != TCL_OK) {
        return TCL_ERROR;
    }
    // A disabled widget ignores the insertion without an error, but only after the index was
    // checked, so a bad index is still reported.
    if (text->state != GV_STATE_NORMAL) {
        return TCL_OK;
    }
    for (int j = 3; j < argc; j += 2) {
        GvTextInsertString(text, &index, argv[j]);
        // Text given without a tag list keeps whatever tags the insertion gave it; the steps below
        // apply only when a list follows, even an empty one.
        if (j + 1 >= argc) {
            break;
        }
        /* after the insertion, the index still points at the start of the new text */
        GvTextIndex start = index, end;
        EndOfInsertion(&start, argv[j], &end);
        int oldNum;
        // Tags the new text picked up from its surroundings are taken off first, so it ends up
        // with exactly the listed tags. In "insert 1.0 abc {} def bold", abc has none and def has
        // only bold.
        GvTextTag **old = GvBTreeGetTags(&start, &oldNum);
        for (int i = 0; i < oldNum; i++) {
            GvTextTagRange(text, &start, &end, old[i], 0);
        }
        if (old != NULL) {
            Tcl_Free((char *)old);
        }
        int n;
        const char **names;
        // A malformed list is noticed only now: its text is already inserted and without tags, and
        // earlier pairs stay in place as well.
        if (Tcl_SplitList(interp, argv[j + 1], &n, &names) != TCL_OK) {
            return TCL_ERROR;
        }
        for (int i = 0; i < n; i++) {
            GvTextTagRange(text, &start, &end, GvTextCreateTag(text, names[i]), 1);
        }
        Tcl_Free((char *)names);
        // The next string goes directly behind this one.
        index = end;
    }
    return TCL_OK;
}

/*
 * GvTextDeleteRange --
 *	Deletes [i1, i2): never the text's final newline; keeps the character at the top of the
 *	view in place when it survives. Used by "delete" and by undo.
 */
void GvTextDeleteRange(GvText *text, GvTextIndex *i1Ptr, GvTextIndex *i2Ptr)
{
    GvBTree *tree = text->tree;
    // Works on copies, as both ends may be moved below and the caller's indexes must stay as they
    // were.
    GvTextIndex i1 = *i1Ptr, i2 = *i2Ptr;
    if (GvTextIndexCmp(&i1, &i2) >= 0) {
        return;
    }
    // The range reaches the artificial last line, so its end moves back to spare the final
    // newline. If it began at the start of a line, its start moves back too and the preceding
    // newline goes instead: in "a\nb\n", deleting from the start of "b" to the end removes "\nb"
    // and leaves "a\n".
    if (GvBTreeLineIndex(i2.linePtr) == GvBTreeNumLines(tree)) {
        GvTextIndexBackChars(&i2, 1, &i2);
        if (i1.byteIndex == 0 && GvBTreeLineIndex(i1.linePtr) > 0) {
            GvTextIndexBackChars(&i1, 1, &i1);
        }
        int n;
        // The final newline survives in place of the one deleted, so the tags it carried are
        // removed as if it had gone with the rest.
        GvTextTag **tags = GvBTreeGetTags(&i2, &n);
        GvTextIndex after;
        GvTextIndexForwChars(&i2, 1, &after);
        for (int i = 0; i < n; i++) {
            GvBTreeTag(&i2, &after, tags[i], 0);
        }
        if (tags != NULL) {
            Tcl_Free((char *)tags);
        }
        // The adjustment can leave nothing to delete, for example when only the final newline was
        // asked for.
        if (GvTextIndexCmp(&i1, &i2) >= 0) {
            return;
        }
    }
    GvTextChanged(text, &i1, &i2);
    int resetView = 0, topLine = 0, topOffset = 0;
    GvTextIndex *top = &text->topIndex;
    if (top->linePtr != NULL) {
        int c2 = GvTextIndexCmp(&i2, top), c1 = GvTextIndexCmp(&i1, top);
        // The old top lies within the range or at its end, so the view will begin where the
        // deletion began.
        if (c2 >= 0 && c1 <= 0) {
            resetView = 1;
            topLine = GvBTreeLineIndex(i1.linePtr);
            topOffset = i1.byteIndex;
        } else if (c2 > 0 && i1.linePtr == top->linePtr) {
            resetView = 1;
            topLine = GvBTreeLineIndex(i1.linePtr);
            topOffset = top->byteIndex;
        } else if (c2 < 0 && i2.linePtr == top->linePtr) {
            resetView = 1;
            topLine = GvBTreeLineIndex(i1.linePtr);
            topOffset = i1.byteIndex + (top->byteIndex - i2.byteIndex);
        }
    }
    // Must come before the tree deletion, while the characters to be remembered are still there.
    GvTextUndoDelete(text, &i1, &i2);
    GvBTreeDeleteChars(&i1, &i2);
    if (resetView) {
        GvTextIndex newTop;
        GvTextMakeByteIndex(tree, topLine, topOffset, &newTop);
        GvTextSetYView(text, &newTop, 0);
    }
    text->abortSelections = 1;
}

// Without a second index one character is deleted. Unlike in TextInsert, the state is tested
// before the indexes are parsed, so a disabled widget accepts even a bad index silently.
GV_LOCAL int TextDelete(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 3 || argc > 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " delete index1 ?index2?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (text->state != GV_STATE_NORMAL) {
        return TCL_OK;
    }
    GvTextIndex i1, i2;
    if (GvTextGetIndex(interp, text, argv[2], &i1) != TCL_OK) {
        return TCL_ERROR;
    }
    if (argc == 4) {
        if (GvTextGetIndex(interp, text, argv[3], &i2) != TCL_OK) {
            return TCL_ERROR;
        }
    } else {
        GvTextIndexForwChars(&i1, 1, &i2);
    }
    GvTextDeleteRange(text, &i1, &i2);
    return TCL_OK;
}

/* Appends the characters of [i1, i2) (character segments only) to a DString. */
void GvTextGetRange(GvTextIndex *i1, GvTextIndex *i2, Tcl_DString *dsPtr)
{
    // Walks segment by segment from i1 to i2 and keeps what the string already holds. Unlike
    // TextFetchSelection it does not test for elided text, so hidden characters are included.
    GvTextIndex idx = *i1;
    while (GvTextIndexCmp(&idx, i2) < 0) {
        int off;
        GvTextSegment *s = GvTextIndexToSeg(&idx, &off);
        int n = s->size - off;
        // Trims the last piece when the range ends inside this segment.
        if (idx.linePtr == i2->linePtr && idx.byteIndex + n > i2->byteIndex) {
            n = i2->byteIndex - idx.byteIndex;
        }
        if (s->type == &gvTextCharType) {
            Tcl_DStringAppend(dsPtr, GV_SEG_CHARS(s) + off, n);
        }
        // At the end of a line's last segment the index is moved to the next line by hand, since a
        // byte offset past the line's end would name no segment.
        if (off + n >= s->size && s->next == NULL) {
            GvTextLine *next = GvBTreeNextLine(idx.linePtr);
            if (next == NULL) {
                break;
            }
            idx.linePtr = next;
            idx.byteIndex = 0;
        } else {
            idx.byteIndex += n;
        }
    }
}

// Has no state test, so it works on a disabled widget too. An end at or before the start gives an
// empty string, not an error.
GV_LOCAL int TextGet(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc < 3 || argc > 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " get index1 ?index2?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvTextIndex i1, i2;
    if (GvTextGetIndex(interp, text, argv[2], &i1) != TCL_OK) {
        return TCL_ERROR;
    }
    if (argc == 4) {
        if (GvTextGetIndex(interp, text, argv[3], &i2) != TCL_OK) {
            return TCL_ERROR;
        }
    } else {
        GvTextIndexForwChars(&i1, 1, &i2);
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    GvTextGetRange(&i1, &i2, &ds);
    Tcl_DStringResult(interp, &ds);
    return TCL_OK;
}

// Both indexes are resolved before the operator is looked at, so a bad index is reported ahead of
// a bad operator. Just the sign of the comparison result is used.
GV_LOCAL int TextCompare(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 5) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " compare index1 op index2\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvTextIndex i1, i2;
    if (GvTextGetIndex(interp, text, argv[2], &i1) != TCL_OK ||
        GvTextGetIndex(interp, text, argv[4], &i2) != TCL_OK) {
        return TCL_ERROR;
    }
    int r = GvTextIndexCmp(&i1, &i2), value;
    const char *op = argv[3];
    if (strcmp(op, "<") == 0) {
        value = r < 0;
    } else if (strcmp(op, "<=") == 0) {
        value = r <= 0;
    } else if (strcmp(op, "==") == 0) {
        value = r == 0;
    } else if (strcmp(op, ">=") == 0) {
        value = r >= 0;
    } else if (strcmp(op, ">") == 0) {
        value = r > 0;
    } else if (strcmp(op, "!=") == 0) {
        value = r != 0;
    } else {
        Tcl_AppendResult(interp, "bad comparison operator \"", op,
                         "\": must be <, <=, ==, >=, >, or !=", (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(value));
    return TCL_OK;
}

// Serves both "bbox" and "dlineinfo", which differ in the layout query they make and in the fifth
// number that dlineinfo returns.
GV_LOCAL int TextBboxOrDline(GvText *text, Tcl_Interp *interp, int argc, const char **argv,
                             int dline)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         dline ? " dlineinfo index\"" : " bbox index\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvTextIndex idx;
    if (GvTextGetIndex(interp, text, argv[2], &idx) != TCL_OK) {
        return TCL_ERROR;
    }
    int x, y, w, h, b;
    int ok = dline ? GvTextDLineInfo(text, &idx, &x, &y, &w, &h, &b) == 0
                   : GvTextCharBbox(text, &idx, &x, &y, &w, &h) == 0;
    // The queries return 0 on success. Otherwise the result stays empty and the command still
    // succeeds, so a script has to test for an empty string.
    if (ok) {
        if (dline) {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d %d %d %d %d", x, y, w, h, b));
        } else {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d %d %d %d", x, y, w, h));
        }
    }
    return TCL_OK;
}

/*
 * TextWidgetCmd --
 *	The widget command: dispatches each subcommand to its helper, holding the record while
 *	it runs (scripts it fires may destroy the widget).
 */
GV_LOCAL int TextWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvText *text = (GvText *)clientData;
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option ?arg arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    const char *sub = argv[1];
    size_t len = strlen(sub);
    // Accepts an abbreviation of at least min letters. "com" and "con" tell compare from
    // configure, while "co" matches neither; "d" means dump, because the other words with that
    // letter ask for two or three.
    auto is = [&](const char *name, size_t min) {
        return len >= min && strncmp(sub, name, len) == 0;
    };
    int code = TCL_OK;
    // From here on every branch must set code and fall through to the end; an early return would
    // skip the matching Tcl_Release and the record would never be freed.
    Tcl_Preserve(clientData);
    if (is("bbox", 1)) {
        code = TextBboxOrDline(text, interp, argc, argv, 0);
    } else if (is("cget", 2)) {
        if (argc != 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " cget option\"",
                             (char *)NULL);
            code = TCL_ERROR;
        } else {
            code = Gv_ConfigureValue(interp, text->window, textSpecs, (char *)text, argv[2], 0);
        }
    } else if (is("compare", 3)) {
        code = TextCompare(text, interp, argc, argv);
    } else if (is("configure", 3)) {
        if (argc == 2) {
            code = Gv_ConfigureInfo(interp, text->window, textSpecs, (char *)text, NULL, 0);
        } else if (argc == 3) {
            code = Gv_ConfigureInfo(interp, text->window, textSpecs, (char *)text, argv[2], 0);
        } else {
            // GV_CFG_ARGV_ONLY limits the change to the options named, whereas the creation call
            // passes 0 and so fills in the defaults as well.
            code = ConfigureText(interp, text, argc - 2, argv + 2, GV_CFG_ARGV_ONLY);
        }
    } else if (is("debug", 3)) {
        if (argc > 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " debug boolean\"",
                             (char *)NULL);
            code = TCL_ERROR;
        } else if (argc == 2) {
            // The debug switch is a global shared by all text widgets, not part of the record;
            // gvTextDebug is kept equal to it whenever it is set here.
            Tcl_SetResult(interp, (char *)(gvBTreeDebug ? "1" : "0"), TCL_STATIC);
        } else if (Tcl_GetBoolean(interp, argv[2], &gvBTreeDebug) != TCL_OK) {
            code = TCL_ERROR;
        } else {
            gvTextDebug = gvBTreeDebug;
        }
    } else if (is("delete", 3)) {
        code = TextDelete(text, interp, argc, argv);
    } else if (is("dlineinfo", 2)) {
        code = TextBboxOrDline(text, interp, argc, argv, 1);
    } else if (is("dump", 1)) {
        code = GvTextDumpCmd(text, interp, argc, argv);
    } else if (is("get", 1)) {
        code = TextGet(text, interp, argc, argv);
    } else if (is("image", 1)) {
        code = GvTextImageCmd(text, interp, argc, argv);
    } else if (is("index", 3)) {
        GvTextIndex idx;
        if (argc != 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " index index\"",
                             (char *)NULL);
            code = TCL_ERROR;
        } else if ((code = GvTextGetIndex(interp, text, argv[2], &idx)) == TCL_OK) {
            Tcl_SetObjResult(interp, GvTextNewIndexObj(&idx));
        }
    } else if (is("insert", 3)) {
        code = TextInsert(text, interp, argc, argv);
    } else if (is("mark", 1)) {
        code = GvTextMarkCmd(text, interp, argc, argv);
    } else if (strcmp(sub, "scan") == 0) {
        // scan, search, see and tag are compared as whole words, so no abbreviation of them is
        // accepted.
        code = GvTextScanCmd(text, interp, argc, argv);
    } else if (strcmp(sub, "search") == 0) {
        code = GvTextSearchCmd(text, interp, argc, argv);
    } else if (strcmp(sub, "see") == 0) {
        code = GvTextSeeCmd(text, interp, argc, argv);
    } else if (strcmp(sub, "tag") == 0) {
        code = GvTextTagCmd(text, interp, argc, argv);
    } else if (is("window", 1)) {
        code = GvTextWindowCmd(text, interp, argc, argv);
    } else if (is("xview", 1)) {
        code = GvTextXviewCmd(text, interp, argc, argv);
    } else if (is("yview", 2)) {
        code = GvTextYviewCmd(text, interp, argc, argv);
    } else if (is("edit", 1)) {
        code = GvTextEditCmd(text, interp, argc, argv);
    } else {
        Tcl_AppendResult(interp, "bad option \"", sub,
                         "\": must be bbox, cget, compare, configure, debug, delete, dlineinfo, "
                         "dump, get, image, index, insert, mark, scan, search, see, tag, window, "
                         "xview, yview, or edit",
                         (char *)NULL);
        code = TCL_ERROR;
    }
    // Runs after each subcommand, failed ones included, and before the release, because it still
    // needs the record.
    GvTextSendModified(text, interp);
    Tcl_Release(clientData);
    return code;
}
