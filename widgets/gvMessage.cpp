/*
 * gvMessage.cpp --
 *
 *	The message widget: a read-only, multi-line text that wraps itself. Unless given a fixed
 *	line width it searches for the line width that gives the text block a wanted ratio of
 *	width to height (-aspect, in percent). It can follow a global variable, and draws a 3-D
 *	border and a focus-highlight ring. Options go through the string engine; the widget
 *	command (cget and configure) is string-based.
 */
#include "gvButton.h"
#include "gvDraw.h"
#include <stddef.h>

/* GvMessageRec.flags */
#define GV_MESSAGE_REDRAW_QUEUED 0x1
#define GV_MESSAGE_FOCUSED 0x4

/* The line-width search stops once its step is this small. */
#define MIN_SEARCH_STEP 2

#define TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)
#define EVENT_MASK (ExposureMask | StructureNotifyMask | FocusChangeMask)

/*
 * GvMessageRec: one per message widget. Allocated by Gv_MessageCmd (Tcl_Alloc, zeroed), freed
 * through Tcl_EventuallyFree once the window is destroyed (DestroyMessage). String members
 * are owned copies made by the configuration engine (or by the variable trace for text);
 * NULL (or None) means "not set" for every pointer member.
 */
/*
 * GvMessageGeomKey: everything the layout of a message depends on, kept with the line width
 * that the aspect search chose for it, so that a configure that changes none of it skips the
 * search. Part of the widget record; text is an owned copy (Tcl_Alloc) freed by
 * ForgetMessageGeometry; text == NULL: nothing remembered.
 */
typedef struct GvMessageGeomKey {
    char *text;          /* copy of the text laid out, or NULL */
    const char *textPtr; /* the widget's text pointer the current layout refers to */
    Gv_Font font;        /* the font */
    int width, aspect, justify, inset, padX, padY, screenWidth; /* the options and the screen */
    int lineWidth;      /* the line width the layout was computed with */
    int totalW, totalH; /* the size requested */
} GvMessageGeomKey;

typedef struct GvMessageRec {
    Gv_Window window;            /* the widget's window; NULL once destruction has begun */
    Display *display;            /* its display */
    Tcl_Interp *interp;          /* interpreter */
    Tcl_Command instanceCmd;     /* the widget command (named like the window's path) */
    char *text;                  /* -text, the text shown */
    int charCount;               /* characters (not bytes) of text */
    char *textVariable;          /* -textvariable: name of a global variable, or NULL */
    Gv_3DBorder border;          /* -background */
    int borderWidth;             /* -borderwidth */
    int relief;                  /* -relief */
    int highlightThickness;      /* -highlightthickness */
    XColor *highlightBackground; /* -highlightbackground */
    XColor *highlightColor;      /* -highlightcolor */
    Gv_Font font;                /* -font */
    XColor *foreground;          /* -foreground */
    int padX;                    /* -padx; a negative value is replaced from the font */
    int padY;                    /* -pady; -1 is replaced from the font */
    int width;                   /* -width: line width in pixels; <= 0: the aspect decides */
    int aspect;                  /* -aspect: wanted 100 * width / height of the text block */
    int layoutWidth;             /* width of the current layout */
    int layoutHeight;            /* height of the current layout */
    int anchor;                  /* -anchor */
    int justify;                 /* -justify */
    GC textGC;                   /* shared GC for the text, or NULL */
    Gv_TextLayout layout;        /* current text layout, or NULL */
    Cursor cursor;               /* -cursor, or None */
    char *takeFocus;             /* -takefocus, or NULL */
    int flags;                   /* GV_MESSAGE_* */
    GvMessageGeomKey lastGeom;   /* what the current layout was computed from */
    int configuredWidth;         /* size at the last ConfigureNotify (0 before any): a move */
    int configuredHeight;        /* alone keeps the drawing, which the native window carries */
} GvMessageRec;

#define OFF(field) ((int)offsetof(GvMessageRec, field))

/* The message widget's options (string engine; converted in place at first use). */
static Gv_ConfigTemplate messageSpecs[] = {
    {GV_CFG_ANCHOR, "-anchor", "anchor", "Anchor", "center", OFF(anchor), 0, NULL},
    {GV_CFG_INT, "-aspect", "aspect", "Aspect", "150", OFF(aspect), 0, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "SystemButtonFace", OFF(border),
     GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "White", OFF(border),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, 0, NULL},
    {GV_CFG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {GV_CFG_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", OFF(borderWidth), 0, NULL},
    {GV_CFG_ACTIVE_CURSOR, "-cursor", "cursor", "Cursor", "", OFF(cursor), GV_CFG_NULL_OK, NULL},
    {GV_CFG_SYNONYM, "-fg", "foreground", NULL, NULL, 0, 0, NULL},
    {GV_CFG_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", OFF(font), 0, NULL},
    {GV_CFG_COLOR, "-foreground", "foreground", "Foreground", "SystemButtonText", OFF(foreground),
     0, NULL},
    {GV_CFG_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", OFF(highlightBackground), 0, NULL},
    {GV_CFG_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     OFF(highlightColor), 0, NULL},
    {GV_CFG_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0",
     OFF(highlightThickness), 0, NULL},
    {GV_CFG_JUSTIFY, "-justify", "justify", "Justify", "left", OFF(justify), 0, NULL},
    {GV_CFG_PIXELS, "-padx", "padX", "Pad", "-1", OFF(padX), 0, NULL},
    {GV_CFG_PIXELS, "-pady", "padY", "Pad", "-1", OFF(padY), 0, NULL},
    {GV_CFG_RELIEF, "-relief", "relief", "Relief", "flat", OFF(relief), 0, NULL},
    {GV_CFG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0", OFF(takeFocus), GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_STRING, "-text", "text", "Text", "", OFF(text), 0, NULL},
    {GV_CFG_STRING, "-textvariable", "textVariable", "Variable", "", OFF(textVariable),
     GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-width", "width", "Width", "0", OFF(width), 0, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int MessageWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc,
                              const char **argv);
GV_LOCAL void MessageCmdDeletedProc(ClientData clientData);
GV_LOCAL void MessageEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL char *MessageTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                  const char *name2, int flags);
GV_LOCAL void DisplayMessage(ClientData clientData);
GV_LOCAL void DestroyMessage(char *memPtr);
GV_LOCAL void MessageWorldChanged(ClientData instanceData);
GV_LOCAL int ConfigureMessage(Tcl_Interp *interp, GvMessageRec *msgPtr, int argc, const char **argv,
                              int flags);

/* Class procedures: only the world-changed procedure, so font changes recompute the widget. */
GV_LOCAL void MessageFontChanged(ClientData instanceData);
static const GvClassProcs messageClassProcs = {NULL, MessageFontChanged, NULL};

/*
 * Gv_MessageCmd --
 *	"message pathName ?option value ...?": creates a message widget and its widget command.
 *	Result: the path name, or an error (the new window is destroyed again then).
 */
int Gv_MessageCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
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

    GvMessageRec *msgPtr = (GvMessageRec *)Tcl_Alloc(sizeof(GvMessageRec));
    memset(msgPtr, 0, sizeof(GvMessageRec));
    msgPtr->window = gvwin;
    msgPtr->display = Gv_Display(gvwin);
    msgPtr->interp = interp;
    msgPtr->relief = GV_RELIEF_FLAT;
    msgPtr->anchor = GV_ANCHOR_CENTER;
    msgPtr->aspect = 150;
    msgPtr->cursor = None;
    msgPtr->instanceCmd = Tcl_CreateCommand(interp, Gv_PathName(gvwin), MessageWidgetCmd,
                                            (ClientData)msgPtr, MessageCmdDeletedProc);

    Gv_SetClass(gvwin, "Message");
    GvSetClassProcs(gvwin, &messageClassProcs, (ClientData)msgPtr);
    Gv_CreateEventHandler(gvwin, EVENT_MASK, MessageEventProc, (ClientData)msgPtr);

    Tcl_Preserve((ClientData)msgPtr);
    if (ConfigureMessage(interp, msgPtr, argc - 2, argv + 2, 0) != TCL_OK) {
        if (msgPtr->window != NULL) {
            Gv_DestroyWindow(msgPtr->window);
        }
        Tcl_Release((ClientData)msgPtr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)msgPtr);
    return TCL_OK;
}

/* Queues one redisplay of a mapped message that is still there. */
GV_LOCAL void QueueMessageDisplay(GvMessageRec *msgPtr)
{
    if (msgPtr->window != NULL && Gv_IsMapped(msgPtr->window) &&
        !(msgPtr->flags & GV_MESSAGE_REDRAW_QUEUED)) {
        Tcl_DoWhenIdle(DisplayMessage, (ClientData)msgPtr);
        msgPtr->flags |= GV_MESSAGE_REDRAW_QUEUED;
    }
}

/* Replaces the text by an owned copy of value and counts its characters. */
GV_LOCAL void SetMessageText(GvMessageRec *msgPtr, const char *value)
{
    size_t len = strlen(value);
    char *copy = Tcl_Alloc((unsigned)len + 1);
    memcpy(copy, value, len + 1);
    if (msgPtr->text != NULL) {
        Tcl_Free(msgPtr->text);
    }
    msgPtr->text = copy;
    msgPtr->charCount = Tcl_NumUtfChars(copy, (int)len);
}

/*
 * ComputeMessageGeometry --
 *	Lays the text out, searching (unless -width is positive) for the line width whose block,
 *	with border, highlight and padding, comes nearest to the wanted aspect; requests that
 *	size for the window and sets its internal border. Keeps the layout and its size, and
 *	remembers what they were computed from: when none of it changed, the search is skipped.
 */
GV_LOCAL void ComputeMessageGeometry(GvMessageRec *msgPtr);

/* Drops the remembered layout inputs, so that the next geometry is computed afresh. */
GV_LOCAL void ForgetMessageGeometry(GvMessageRec *msgPtr)
{
    if (msgPtr->lastGeom.text != NULL) {
        Tcl_Free(msgPtr->lastGeom.text);
    }
    memset(&msgPtr->lastGeom, 0, sizeof(msgPtr->lastGeom));
}

/*
 * SameMessageGeometry --
 *	1 when key (filled from the current options) names the same inputs as the remembered
 *	layout, so its line width and size still hold.
 */
GV_LOCAL int SameMessageGeometry(const GvMessageRec *msgPtr, const GvMessageGeomKey *key,
                                 const char *text)
{
    const GvMessageGeomKey *last = &msgPtr->lastGeom;
    return last->text != NULL && last->font == key->font && last->width == key->width &&
           last->aspect == key->aspect && last->justify == key->justify &&
           last->inset == key->inset && last->padX == key->padX && last->padY == key->padY &&
           last->screenWidth == key->screenWidth && strcmp(last->text, text) == 0;
}

GV_LOCAL void ComputeMessageGeometry(GvMessageRec *msgPtr)
{
    Gv_Window gvwin = msgPtr->window;
    if (gvwin == NULL || msgPtr->font == NULL) {
        if (msgPtr->layout != NULL) {
            Gv_FreeTextLayout(msgPtr->layout);
            msgPtr->layout = NULL;
        }
        ForgetMessageGeometry(msgPtr);
        return;
    }
    const char *text = (msgPtr->text != NULL) ? msgPtr->text : "";
    int inset = msgPtr->borderWidth + msgPtr->highlightThickness;
    GvMessageGeomKey key;
    memset(&key, 0, sizeof(key));
    key.font = msgPtr->font;
    key.width = msgPtr->width;
    key.aspect = msgPtr->aspect;
    key.justify = msgPtr->justify;
    key.inset = inset;
    key.padX = msgPtr->padX;
    key.padY = msgPtr->padY;
    key.screenWidth = WidthOfScreen(Gv_Screen(gvwin));

    int w = 0, h = 0;
    long long totalW, totalH;
    if (SameMessageGeometry(msgPtr, &key, text)) {
        /* Nothing the layout depends on changed: keep it, or lay out once at the known width. */
        if (msgPtr->layout == NULL || msgPtr->lastGeom.textPtr != msgPtr->text) {
            if (msgPtr->layout != NULL) {
                Gv_FreeTextLayout(msgPtr->layout);
            }
            msgPtr->layout = Gv_ComputeTextLayout(msgPtr->font, text, msgPtr->charCount,
                                                  msgPtr->lastGeom.lineWidth,
                                                  (Gv_Justify)msgPtr->justify, 0, &w, &h);
            msgPtr->layoutWidth = w;
            msgPtr->layoutHeight = h;
            msgPtr->lastGeom.textPtr = msgPtr->text;
        }
        Gv_GeometryRequest(gvwin, msgPtr->lastGeom.totalW, msgPtr->lastGeom.totalH);
        Gv_SetInternalBorder(gvwin, inset);
        return;
    }
    if (msgPtr->layout != NULL) {
        Gv_FreeTextLayout(msgPtr->layout);
        msgPtr->layout = NULL;
    }

    int tolerance = msgPtr->aspect / 10;
    if (tolerance < 5) {
        tolerance = 5;
    }
    long long lowest = (long long)msgPtr->aspect - tolerance;
    long long highest = (long long)msgPtr->aspect + tolerance;

    int lineWidth, step;
    if (msgPtr->width > 0) {
        lineWidth = msgPtr->width;
        step = 0;
    } else {
        lineWidth = key.screenWidth / 2;
        step = lineWidth / 2;
    }

    for (;;) {
        msgPtr->layout = Gv_ComputeTextLayout(msgPtr->font, text, msgPtr->charCount, lineWidth,
                                              (Gv_Justify)msgPtr->justify, 0, &w, &h);
        totalW = (long long)w + 2 * ((long long)inset + msgPtr->padX);
        totalH = (long long)h + 2 * ((long long)inset + msgPtr->padY);
        if (step <= MIN_SEARCH_STEP) {
            break;
        }
        /* A strongly negative -pady can make the block's height 0 or less: count it as 1. */
        long long ratio = 100 * totalW / ((totalH > 0) ? totalH : 1);
        if (ratio < lowest) {
            lineWidth += step;
        } else if (ratio > highest) {
            lineWidth -= step;
        } else {
            break;
        }
        Gv_FreeTextLayout(msgPtr->layout);
        msgPtr->layout = NULL;
        step /= 2;
    }
    msgPtr->layoutWidth = w;
    msgPtr->layoutHeight = h;

    ForgetMessageGeometry(msgPtr);
    size_t len = strlen(text);
    key.text = Tcl_Alloc((unsigned)len + 1);
    memcpy(key.text, text, len + 1);
    key.textPtr = msgPtr->text;
    key.lineWidth = lineWidth;
    key.totalW = (int)totalW;
    key.totalH = (int)totalH;
    msgPtr->lastGeom = key;
    Gv_GeometryRequest(gvwin, (int)totalW, (int)totalH);
    Gv_SetInternalBorder(gvwin, inset);
}

/*
 * MessageWorldChanged --
 *	Recomputes what follows from the options and the shared resources: the window
 *	background, the text GC, the padding replaced from the font, the geometry; queues a
 *	redisplay. Also the class procedure called when fonts change.
 */
GV_LOCAL void MessageWorldChanged(ClientData instanceData)
{
    GvMessageRec *msgPtr = (GvMessageRec *)instanceData;
    Gv_Window gvwin = msgPtr->window;
    if (gvwin == NULL || msgPtr->font == NULL || msgPtr->foreground == NULL) {
        return;
    }
    if (msgPtr->border != NULL) {
        Gv_SetBackgroundFromBorder(gvwin, msgPtr->border);
    }
    XGCValues gcValues;
    gcValues.foreground = msgPtr->foreground->pixel;
    gcValues.font = Gv_FontId(msgPtr->font);
    GC gc = Gv_GetGC(gvwin, GCForeground | GCFont, &gcValues);
    if (msgPtr->textGC != NULL) {
        Gv_FreeGC(msgPtr->display, msgPtr->textGC);
    }
    msgPtr->textGC = gc;

    GvFontMetrics fm;
    Gv_GetFontMetrics(msgPtr->font, &fm);
    if (msgPtr->padX < 0) {
        msgPtr->padX = fm.ascent / 2;
    }
    if (msgPtr->padY == -1) {
        msgPtr->padY = fm.ascent / 4;
    }
    ComputeMessageGeometry(msgPtr);
    QueueMessageDisplay(msgPtr);
}

/*
 * MessageFontChanged --
 *	Class procedure called when fonts change: a font may have changed in place, so the
 *	remembered layout inputs no longer hold.
 */
GV_LOCAL void MessageFontChanged(ClientData instanceData)
{
    ForgetMessageGeometry((GvMessageRec *)instanceData);
    MessageWorldChanged(instanceData);
}

/*
 * ConfigureMessage --
 *	Applies option/value words, then follows -textvariable (its value becomes the text, or
 *	the variable is created from the text) and recomputes the widget. An error leaves the
 *	options set before the failing one changed (the string engine has no undo) and the
 *	trace on the current variable in place. A script that destroys the widget while the
 *	variable is being created ends the configuration with an error.
 */
GV_LOCAL int ConfigureMessage(Tcl_Interp *interp, GvMessageRec *msgPtr, int argc, const char **argv,
                              int flags)
{
    if (msgPtr->textVariable != NULL) {
        Tcl_UntraceVar(interp, msgPtr->textVariable, TRACE_FLAGS, MessageTextVarProc,
                       (ClientData)msgPtr);
    }
    int code =
        Gv_ConfigureWidget(interp, msgPtr->window, messageSpecs, argc, argv, (char *)msgPtr, flags);
    if (code == TCL_OK && msgPtr->textVariable != NULL) {
        const char *value = Tcl_GetVar(interp, msgPtr->textVariable, TCL_GLOBAL_ONLY);
        if (value != NULL) {
            SetMessageText(msgPtr, value);
        } else {
            const char *text = (msgPtr->text != NULL) ? msgPtr->text : "";
            if (Tcl_SetVar(interp, msgPtr->textVariable, text,
                           TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == NULL) {
                code = TCL_ERROR;
            }
        }
    }
    if (msgPtr->window == NULL) {
        /* A trace of the variable destroyed the widget: nothing is left to configure. */
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "message widget was destroyed during configuration", (char *)NULL);
        return TCL_ERROR;
    }
    if (msgPtr->textVariable != NULL) {
        Tcl_TraceVar(interp, msgPtr->textVariable, TRACE_FLAGS, MessageTextVarProc,
                     (ClientData)msgPtr);
    }
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    if (msgPtr->text != NULL) {
        msgPtr->charCount = Tcl_NumUtfChars(msgPtr->text, -1);
    } else {
        msgPtr->charCount = 0;
    }
    if (msgPtr->highlightThickness < 0) {
        msgPtr->highlightThickness = 0;
    }
    MessageWorldChanged((ClientData)msgPtr);
    return TCL_OK;
}

/* 1 when word (of length len) abbreviates option with at least two characters. */
GV_LOCAL int IsSubcommand(const char *word, size_t len, const char *option)
{
    return len >= 2 && strncmp(word, option, len) == 0;
}

/* message cget: the current value of one option. */
GV_LOCAL int MessageCget(Tcl_Interp *interp, GvMessageRec *msgPtr, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " cget option\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    return Gv_ConfigureValue(interp, msgPtr->window, messageSpecs, (char *)msgPtr, argv[2], 0);
}

/* message configure: describes all options or one, or changes options. */
GV_LOCAL int MessageConfigure(Tcl_Interp *interp, GvMessageRec *msgPtr, int argc, const char **argv)
{
    if (argc == 2) {
        return Gv_ConfigureInfo(interp, msgPtr->window, messageSpecs, (char *)msgPtr, NULL, 0);
    }
    if (argc == 3) {
        return Gv_ConfigureInfo(interp, msgPtr->window, messageSpecs, (char *)msgPtr, argv[2], 0);
    }
    return ConfigureMessage(interp, msgPtr, argc - 2, argv + 2, GV_CFG_ARGV_ONLY);
}

/*
 * MessageWidgetCmd --
 *	The widget command: cget and configure (abbreviated to two characters or more). Holds
 *	the record while a subcommand runs, since traces it fires may destroy the widget.
 */
GV_LOCAL int MessageWidgetCmd(ClientData clientData, Tcl_Interp *interp, int argc,
                              const char **argv)
{
    GvMessageRec *msgPtr = (GvMessageRec *)clientData;
    if (argc < 2) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option ?arg arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    size_t len = strlen(argv[1]);
    int code;
    Tcl_Preserve(clientData);
    if (IsSubcommand(argv[1], len, "cget")) {
        code = MessageCget(interp, msgPtr, argc, argv);
    } else if (IsSubcommand(argv[1], len, "configure")) {
        code = MessageConfigure(interp, msgPtr, argc, argv);
    } else {
        Tcl_AppendResult(interp, "bad option \"", argv[1], "\": must be cget or configure",
                         (char *)NULL);
        code = TCL_ERROR;
    }
    Tcl_Release(clientData);
    return code;
}

/*
 * DisplayMessage --
 *	Idle procedure: fills the background, draws the text block where -anchor puts it, then
 *	the 3-D border and the highlight ring, straight onto the window.
 */
GV_LOCAL void DisplayMessage(ClientData clientData)
{
    GvMessageRec *msgPtr = (GvMessageRec *)clientData;
    Gv_Window gvwin = msgPtr->window;
    msgPtr->flags &= ~GV_MESSAGE_REDRAW_QUEUED;
    if (gvwin == NULL || !Gv_IsMapped(gvwin)) {
        return;
    }
    Drawable d = Gv_WindowId(gvwin);
    int hl = msgPtr->highlightThickness;
    int b = hl;
    if (msgPtr->border != NULL && msgPtr->relief != GV_RELIEF_FLAT) {
        b += msgPtr->borderWidth;
    }
    if (msgPtr->border != NULL) {
        Gv_Fill3DRectangle(gvwin, d, msgPtr->border, b, b, Gv_Width(gvwin) - 2 * b,
                           Gv_Height(gvwin) - 2 * b, 0, GV_RELIEF_FLAT);
    }
    if (msgPtr->layout != NULL && msgPtr->textGC != NULL) {
        int x, y;
        GvComputeAnchor((Gv_Anchor)msgPtr->anchor, gvwin, msgPtr->padX, msgPtr->padY,
                        msgPtr->layoutWidth, msgPtr->layoutHeight, &x, &y);
        Gv_DrawTextLayout(msgPtr->display, d, msgPtr->textGC, msgPtr->layout, x, y, 0, -1);
    }
    if (b > hl && msgPtr->border != NULL) {
        Gv_Draw3DRectangle(gvwin, d, msgPtr->border, hl, hl, Gv_Width(gvwin) - 2 * hl,
                           Gv_Height(gvwin) - 2 * hl, msgPtr->borderWidth, msgPtr->relief);
    }
    if (hl != 0 && msgPtr->highlightBackground != NULL) {
        GC bgGC = Gv_GCForColor(msgPtr->highlightBackground, d);
        GC fgGC = bgGC;
        if ((msgPtr->flags & GV_MESSAGE_FOCUSED) && msgPtr->highlightColor != NULL) {
            fgGC = Gv_GCForColor(msgPtr->highlightColor, d);
        }
        GvpDrawHighlightBorder(gvwin, fgGC, bgGC, hl, d);
    }
}

/*
 * MessageTextVarProc --
 *	Trace on the text variable. A write makes the value the text and recomputes the
 *	geometry. An unset of a variable that is gone while the interpreter lives sets it again
 *	to the current text and traces it again; the text stays.
 */
GV_LOCAL char *MessageTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *,
                                  const char *, int flags)
{
    GvMessageRec *msgPtr = (GvMessageRec *)clientData;
    if (msgPtr->textVariable == NULL || msgPtr->window == NULL) {
        return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            Tcl_Preserve(clientData);
            const char *text = (msgPtr->text != NULL) ? msgPtr->text : "";
            Tcl_SetVar(interp, msgPtr->textVariable, text, TCL_GLOBAL_ONLY);
            if (msgPtr->window != NULL && msgPtr->textVariable != NULL) {
                Tcl_TraceVar(interp, msgPtr->textVariable, TRACE_FLAGS, MessageTextVarProc,
                             clientData);
            }
            Tcl_Release(clientData);
        }
        return NULL;
    }
    const char *value = Tcl_GetVar(interp, msgPtr->textVariable, TCL_GLOBAL_ONLY);
    SetMessageText(msgPtr, (value != NULL) ? value : "");
    ComputeMessageGeometry(msgPtr);
    QueueMessageDisplay(msgPtr);
    return NULL;
}

/*
 * MessageEventProc --
 *	Redisplays after exposure and resizing, follows the focus for the highlight ring, and
 *	tears the widget down when its window is destroyed.
 */
GV_LOCAL void MessageEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvMessageRec *msgPtr = (GvMessageRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        if (eventPtr->xexpose.count == 0) {
            QueueMessageDisplay(msgPtr);
        }
        break;
    case ConfigureNotify:
        /* Only a new size needs a new drawing: a moved window keeps its pixels, and Windows
         * sends an exposure for any part of it that the move uncovered. */
        if (eventPtr->xconfigure.width != msgPtr->configuredWidth ||
            eventPtr->xconfigure.height != msgPtr->configuredHeight) {
            msgPtr->configuredWidth = eventPtr->xconfigure.width;
            msgPtr->configuredHeight = eventPtr->xconfigure.height;
            QueueMessageDisplay(msgPtr);
        }
        break;
    case FocusIn:
    case FocusOut:
        if (GvTrackFocus(eventPtr, &msgPtr->flags, GV_MESSAGE_FOCUSED) &&
            msgPtr->highlightThickness > 0) {
            QueueMessageDisplay(msgPtr);
        }
        break;
    case DestroyNotify:
        /* window is already NULL when the widget command went first. */
        if (msgPtr->window != NULL) {
            Gv_DeleteEventHandler(msgPtr->window, EVENT_MASK, MessageEventProc, clientData);
            msgPtr->window = NULL;
            GvDeleteWidgetCommand(msgPtr->interp, &msgPtr->instanceCmd);
        }
        if (msgPtr->flags & GV_MESSAGE_REDRAW_QUEUED) {
            Tcl_CancelIdleCall(DisplayMessage, clientData);
            msgPtr->flags &= ~GV_MESSAGE_REDRAW_QUEUED;
        }
        Tcl_EventuallyFree(clientData, DestroyMessage);
        break;
    }
}

/*
 * DestroyMessage --
 *	Release procedure of the record: frees the layout, removes the variable trace, releases
 *	the GC and every option, then the memory.
 */
GV_LOCAL void DestroyMessage(char *memPtr)
{
    GvMessageRec *msgPtr = (GvMessageRec *)memPtr;
    if (msgPtr->layout != NULL) {
        Gv_FreeTextLayout(msgPtr->layout);
    }
    ForgetMessageGeometry(msgPtr);
    if (msgPtr->textVariable != NULL) {
        Tcl_UntraceVar(msgPtr->interp, msgPtr->textVariable, TRACE_FLAGS, MessageTextVarProc,
                       (ClientData)msgPtr);
    }
    if (msgPtr->textGC != NULL) {
        Gv_FreeGC(msgPtr->display, msgPtr->textGC);
    }
    Gv_FreeOptions(messageSpecs, memPtr, msgPtr->display, 0);
    Tcl_Free(memPtr);
}

/*
 * MessageCmdDeletedProc --
 *	The widget command went by other means (deleted by a script, interpreter deleted): the
 *	window goes with it.
 */
GV_LOCAL void MessageCmdDeletedProc(ClientData clientData)
{
    GvMessageRec *msgPtr = (GvMessageRec *)clientData;
    GvDeleteWidgetCommand(msgPtr->interp, &msgPtr->instanceCmd);
    Gv_Window gvwin = msgPtr->window;
    if (gvwin != NULL) {
        msgPtr->window = NULL;
        Gv_DestroyWindow(gvwin);
    }
}
