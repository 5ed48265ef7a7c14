/*
 * gvFrame.cpp --
 *
 *	The frame family: frame and toplevel widgets, and the creation of an application's main
 *	window "." as a toplevel (GvCreateFrame, called at initialisation). A frame is an empty
 *	rectangle with background, 3-D border and focus-highlight ring; a toplevel is a frame
 *	that is also a top-level window and is mapped once all pending idle work has run.
 */
#include "gvButton.h"
#include "gvDraw.h"
#include "gvMenu.h"
#include <stddef.h>

/* Selection bits of the frame template. */
#define FRAME 0x100
#define TOPLEVEL 0x200
#define BOTH (FRAME | TOPLEVEL)

/* GvFrameRec.flags */
#define GV_FRAME_REDRAW_QUEUED 0x1
#define GV_FRAME_FOCUSED 0x4

/* Passes of the idle procedure before a toplevel is mapped even if idle work keeps coming. */
#define MAP_IDLE_PASSES 100

/*
 * GvFrameRec: one per frame or toplevel. Allocated by CreateFrame (Tcl_Alloc, zeroed), freed
 * through Tcl_EventuallyFree after the window is destroyed. String members are owned copies
 * made by the configuration engine; NULL means "not set" for every pointer member.
 */
typedef struct GvFrameRec {
    Gv_Window window;            /* the widget's window; NULL once destruction has begun */
    Display *display;            /* its display */
    Tcl_Interp *interp;          /* interpreter */
    Tcl_Command instanceCmd;     /* the widget command */
    char *className;             /* -class */
    int templateBit;             /* FRAME or TOPLEVEL */
    char *screen;                /* -screen, or NULL */
    char *visual;                /* -visual, or NULL */
    char *colormap;              /* -colormap, or NULL */
    char *menu;                  /* -menu: path of the menubar menu, or NULL */
    Colormap colormapId;         /* colormap obtained at creation, or None */
    Gv_3DBorder background;      /* -background, or NULL */
    int borderWidth;             /* -borderwidth */
    int relief;                  /* -relief */
    int highlightThickness;      /* -highlightthickness */
    XColor *highlightBackground; /* -highlightbackground */
    XColor *highlightColor;      /* -highlightcolor */
    int width;                   /* -width */
    int height;                  /* -height */
    Cursor cursor;               /* -cursor */
    char *takeFocus;             /* -takefocus, or NULL */
    int container;               /* -container */
    char *use;                   /* -use, or NULL */
    int flags;                   /* GV_FRAME_* */
    int configuredWidth;         /* size at the last ConfigureNotify (0 before any): a move */
    int configuredHeight;        /* alone keeps the drawing, which the native window carries */
} GvFrameRec;

#define OFF(field) ((int)offsetof(GvFrameRec, field))

/* The frame family's options (string engine; converted in place at first use). */
static Gv_ConfigTemplate frameSpecs[] = {
    {GV_CFG_BORDER, "-background", "background", "Background", "SystemButtonFace", OFF(background),
     BOTH | GV_CFG_COLOR_ONLY | GV_CFG_NULL_OK, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "White", OFF(background),
     BOTH | GV_CFG_MONO_ONLY | GV_CFG_NULL_OK, NULL},
    {GV_CFG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, BOTH, NULL},
    {GV_CFG_SYNONYM, "-bg", "background", NULL, NULL, 0, BOTH, NULL},
    {GV_CFG_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "0", OFF(borderWidth), BOTH,
     NULL},
    {GV_CFG_STRING, "-class", "class", "Class", "Frame", OFF(className), FRAME, NULL},
    {GV_CFG_STRING, "-class", "class", "Class", "Toplevel", OFF(className), TOPLEVEL, NULL},
    {GV_CFG_STRING, "-colormap", "colormap", "Colormap", "", OFF(colormap), BOTH | GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_BOOLEAN, "-container", "container", "Container", "0", OFF(container), BOTH, NULL},
    {GV_CFG_ACTIVE_CURSOR, "-cursor", "cursor", "Cursor", "", OFF(cursor), BOTH | GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_PIXELS, "-height", "height", "Height", "0", OFF(height), BOTH, NULL},
    {GV_CFG_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", OFF(highlightBackground), BOTH, NULL},
    {GV_CFG_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     OFF(highlightColor), BOTH, NULL},
    {GV_CFG_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0",
     OFF(highlightThickness), BOTH, NULL},
    {GV_CFG_STRING, "-menu", "menu", "Menu", "", OFF(menu), TOPLEVEL | GV_CFG_NULL_OK, NULL},
    {GV_CFG_RELIEF, "-relief", "relief", "Relief", "flat", OFF(relief), BOTH, NULL},
    {GV_CFG_STRING, "-screen", "screen", "Screen", "", OFF(screen), TOPLEVEL | GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_STRING, "-takefocus", "takeFocus", "TakeFocus", "0", OFF(takeFocus),
     BOTH | GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-use", "use", "Use", "", OFF(use), TOPLEVEL | GV_CFG_NULL_OK, NULL},
    {GV_CFG_STRING, "-visual", "visual", "Visual", "", OFF(visual), BOTH | GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-width", "width", "Width", "0", OFF(width), BOTH, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateFrame(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                         int toplevel, const char *appName);
GV_LOCAL int FrameWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[]);
GV_LOCAL void FrameCmdDeletedProc(ClientData clientData);
GV_LOCAL void FrameEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void DisplayFrame(ClientData clientData);
GV_LOCAL void MapFrame(ClientData clientData);
GV_LOCAL void DestroyFrame(char *memPtr);
GV_LOCAL int ConfigureFrame(Tcl_Interp *interp, GvFrameRec *framePtr, int objc,
                            Tcl_Obj *const objv[], int flags);

int Gv_FrameObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return CreateFrame(clientData, interp, objc, objv, 0, NULL);
}

int Gv_ToplevelObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return CreateFrame(clientData, interp, objc, objv, 1, NULL);
}

/*
 * GvCreateFrame --
 *	The frame creation with string arguments (argv[0] the command name, argv[1] the path):
 *	used at start-up for the main window, with no main window as client data and the
 *	application's name. Returns the creation's result code.
 */
int GvCreateFrame(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv,
                  int toplevel, const char *appName)
{
    Tcl_Obj **objv = (Tcl_Obj **)Tcl_Alloc((unsigned)((argc + 1) * sizeof(Tcl_Obj *)));
    for (int i = 0; i < argc; i++) {
        objv[i] = Tcl_NewStringObj(argv[i], -1);
        Tcl_IncrRefCount(objv[i]);
    }
    objv[argc] = NULL;
    int code = CreateFrame(clientData, interp, argc, objv, toplevel, appName);
    for (int i = 0; i < argc; i++) {
        Tcl_DecrRefCount(objv[i]);
    }
    Tcl_Free((char *)objv);
    return code;
}

/* 1 when word (of length len) abbreviates option and has at least min characters. */
GV_LOCAL int IsPrefix(const char *word, size_t len, const char *option, size_t min)
{
    return len >= min && strncmp(word, option, len) == 0;
}

/*
 * CreateFrame --
 *	"frame|toplevel pathName ?option value ...?". Settings that the window needs before it
 *	exists (class, screen, embedding, visual, colormap) are taken from the arguments or the
 *	option database first; then the record and widget command are made and the widget is
 *	configured. Errors destroy the new window, except the -use/-container conflict.
 */
GV_LOCAL int CreateFrame(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                         int toplevel, const char *appName)
{
    const char *className = NULL, *screenName = NULL, *visualName = NULL;
    const char *colormapName = NULL, *useOption = NULL;

    if (objc <= 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?options?");
        return TCL_ERROR;
    }
    for (int i = 2; i + 1 < objc; i += 2) {
        int length;
        const char *arg = Tcl_GetStringFromObj(objv[i], &length);
        size_t len = (size_t)length;
        if (len < 2) {
            continue;
        }
        char c = arg[1];
        const char *value = Tcl_GetString(objv[i + 1]);
        if (c == 'c' && IsPrefix(arg, len, "-class", 3)) {
            className = value;
        } else if (c == 'c' && IsPrefix(arg, len, "-colormap", 0)) {
            colormapName = value;
        } else if (c == 's' && toplevel && IsPrefix(arg, len, "-screen", 0)) {
            screenName = value;
        } else if (c == 'u' && toplevel && IsPrefix(arg, len, "-use", 0)) {
            useOption = value;
        } else if (c == 'v' && IsPrefix(arg, len, "-visual", 0)) {
            visualName = value;
        }
    }
    if (toplevel && screenName == NULL) {
        screenName = "";
    }

    Gv_Window gvwin;
    if (clientData != NULL) {
        gvwin = Gv_CreateWindowFromPath(interp, (Gv_Window)clientData, Tcl_GetString(objv[1]),
                                        screenName);
    } else {
        if (appName == NULL) {
            Tcl_Panic("GvCreateFrame didn't get application name");
        }
        gvwin = GvCreateMainWindow(interp, screenName, appName);
    }
    if (gvwin == NULL) {
        return TCL_ERROR;
    }

    if (className == NULL) {
        className = Gv_GetOption(gvwin, "class", "Class");
        if (className == NULL) {
            className = toplevel ? "Toplevel" : "Frame";
        }
    }
    Gv_SetClass(gvwin, className);

    /* Only a toplevel can live inside another program's window. */
    if (useOption == NULL && toplevel) {
        useOption = Gv_GetOption(gvwin, "use", "Use");
    }
    if (toplevel && useOption != NULL && useOption[0] != '\0') {
        if (GvpUseWindow(interp, gvwin, useOption) != TCL_OK) {
            Gv_DestroyWindow(gvwin);
            return TCL_ERROR;
        }
    }

    if (visualName == NULL) {
        visualName = Gv_GetOption(gvwin, "visual", "Visual");
    }
    if (colormapName == NULL) {
        colormapName = Gv_GetOption(gvwin, "colormap", "Colormap");
    }
    Colormap colormap = None;
    if (visualName != NULL && visualName[0] != '\0') {
        int depth;
        int wantColormap = (colormapName == NULL || colormapName[0] == '\0');
        Visual *visual =
            Gv_GetVisual(interp, gvwin, visualName, &depth, wantColormap ? &colormap : NULL);
        if (visual == NULL) {
            Gv_DestroyWindow(gvwin);
            return TCL_ERROR;
        }
        Gv_SetWindowVisual(gvwin, visual, depth, colormap);
    }
    if (colormapName != NULL && colormapName[0] != '\0') {
        colormap = Gv_GetColormap(interp, gvwin, colormapName);
        if (colormap == None) {
            Gv_DestroyWindow(gvwin);
            return TCL_ERROR;
        }
        Gv_SetWindowColormap(gvwin, colormap);
    }

    if (toplevel) {
        Gv_GeometryRequest(gvwin, 200, 200);
    }

    GvFrameRec *framePtr = (GvFrameRec *)Tcl_Alloc(sizeof(GvFrameRec));
    memset(framePtr, 0, sizeof(GvFrameRec));
    framePtr->window = gvwin;
    framePtr->display = Gv_Display(gvwin);
    framePtr->interp = interp;
    framePtr->templateBit = toplevel ? TOPLEVEL : FRAME;
    framePtr->colormapId = colormap;
    framePtr->relief = GV_RELIEF_FLAT;
    framePtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), FrameWidgetObjCmd,
                                                 (ClientData)framePtr, FrameCmdDeletedProc);
    GvSetClassProcs(gvwin, NULL, (ClientData)framePtr);
    unsigned long mask = ExposureMask | StructureNotifyMask | FocusChangeMask;
    if (toplevel) {
        mask |= GV_ACTIVATE_MASK;
    }
    Gv_CreateEventHandler(gvwin, mask, FrameEventProc, (ClientData)framePtr);

    if (ConfigureFrame(interp, framePtr, objc - 2, objv + 2, 0) != TCL_OK) {
        Gv_DestroyWindow(gvwin);
        return TCL_ERROR;
    }
    if (framePtr->container) {
        if (framePtr->use != NULL) {
            Tcl_AppendResult(interp, "A window cannot have both the -use ",
                             "and the -container option set.", (char *)NULL);
            return TCL_ERROR;
        }
        /* A parent's Configure binding may destroy the window while it is made. */
        if (!GvMakeWindowExistChecked(interp, gvwin, NULL)) {
            return TCL_ERROR;
        }
        GvpMakeContainer(gvwin);
    }
    if (toplevel) {
        Tcl_DoWhenIdle(MapFrame, (ClientData)framePtr);
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    return TCL_OK;
}

/* Queues one redisplay of a mapped frame. */
GV_LOCAL void QueueFrameDisplay(GvFrameRec *framePtr)
{
    if (framePtr->window != NULL && Gv_IsMapped(framePtr->window) &&
        !(framePtr->flags & GV_FRAME_REDRAW_QUEUED)) {
        Tcl_DoWhenIdle(DisplayFrame, (ClientData)framePtr);
        framePtr->flags |= GV_FRAME_REDRAW_QUEUED;
    }
}

/*
 * ConfigureFrame --
 *	Applies option/value words (Tcl objects) and derives the window's background, internal
 *	border and requested size from the result. An error leaves the options set before the
 *	failing one changed (the string engine has no undo).
 */
GV_LOCAL int ConfigureFrame(Tcl_Interp *interp, GvFrameRec *framePtr, int objc,
                            Tcl_Obj *const objv[], int flags)
{
    Gv_Window gvwin = framePtr->window;
    char *oldMenu = NULL;
    if (framePtr->menu != NULL) {
        oldMenu = (char *)Tcl_Alloc((unsigned)strlen(framePtr->menu) + 1);
        strcpy(oldMenu, framePtr->menu);
    }
    int code = Gv_ConfigureWidget(interp, gvwin, frameSpecs, objc, (const char **)objv,
                                  (char *)framePtr, flags | framePtr->templateBit | GV_CFG_OBJS);
    if (code == TCL_OK && framePtr->templateBit == TOPLEVEL) {
        /* The menubar follows -menu. */
        const char *now = framePtr->menu;
        if ((oldMenu == NULL) != (now == NULL) ||
            (oldMenu != NULL && now != NULL && strcmp(oldMenu, now) != 0)) {
            GvSetWindowMenuBar(interp, gvwin, oldMenu, now);
        }
    }
    if (oldMenu != NULL) {
        Tcl_Free(oldMenu);
    }
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    if (framePtr->background != NULL) {
        Gv_SetBackgroundFromBorder(gvwin, framePtr->background);
    } else {
        Gv_SetWindowBackgroundPixmap(gvwin, None);
    }
    if (framePtr->highlightThickness < 0) {
        framePtr->highlightThickness = 0;
    }
    Gv_SetInternalBorder(gvwin, framePtr->borderWidth + framePtr->highlightThickness);
    if (framePtr->width > 0 || framePtr->height > 0) {
        Gv_GeometryRequest(gvwin, framePtr->width, framePtr->height);
    }
    QueueFrameDisplay(framePtr);
    return TCL_OK;
}

/*
 * CreationOnly --
 *	1 when word names an option that can only be given at creation (prefix rules of the
 *	creation pre-scan).
 */
GV_LOCAL int CreationOnly(const char *word, int toplevel)
{
    size_t len = strlen(word);
    if (len < 2) {
        return 0;
    }
    switch (word[1]) {
    case 'c':
        return IsPrefix(word, len, "-class", 0) ||
               (toplevel && IsPrefix(word, len, "-colormap", 3)) ||
               IsPrefix(word, len, "-container", 3);
    case 's':
        return toplevel && IsPrefix(word, len, "-screen", 0);
    case 'u':
        return toplevel && IsPrefix(word, len, "-use", 0);
    case 'v':
        return toplevel && IsPrefix(word, len, "-visual", 0);
    }
    return 0;
}

/* frame cget: the current value of one option. */
GV_LOCAL int FrameCget(Tcl_Interp *interp, GvFrameRec *framePtr, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "option");
        return TCL_ERROR;
    }
    return Gv_ConfigureValue(interp, framePtr->window, frameSpecs, (char *)framePtr,
                             Tcl_GetString(objv[2]), framePtr->templateBit);
}

/* frame configure: describes the options, or changes those that may change. */
GV_LOCAL int FrameConfigure(Tcl_Interp *interp, GvFrameRec *framePtr, int objc,
                            Tcl_Obj *const objv[])
{
    if (objc == 2) {
        return Gv_ConfigureInfo(interp, framePtr->window, frameSpecs, (char *)framePtr, NULL,
                                framePtr->templateBit);
    }
    if (objc == 3) {
        return Gv_ConfigureInfo(interp, framePtr->window, frameSpecs, (char *)framePtr,
                                Tcl_GetString(objv[2]), framePtr->templateBit);
    }
    int toplevel = (framePtr->templateBit == TOPLEVEL);
    for (int i = 2; i < objc; i++) {
        const char *word = Tcl_GetString(objv[i]);
        if (CreationOnly(word, toplevel)) {
            Tcl_AppendResult(interp, "can't modify ", word, " option after widget is created",
                             (char *)NULL);
            return TCL_ERROR;
        }
    }
    return ConfigureFrame(interp, framePtr, objc - 2, objv + 2, GV_CFG_ARGV_ONLY);
}

/*
 * FrameWidgetObjCmd --
 *	The widget command of frames and toplevels: cget and configure.
 */
GV_LOCAL int FrameWidgetObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                               Tcl_Obj *const objv[])
{
    static const char *const commands[] = {"cget", "configure", NULL};
    GvFrameRec *framePtr = (GvFrameRec *)clientData;
    int index;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], commands, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Preserve((ClientData)framePtr);
    int code = (index == 0) ? FrameCget(interp, framePtr, objc, objv)
                            : FrameConfigure(interp, framePtr, objc, objv);
    Tcl_Release((ClientData)framePtr);
    return code;
}

/*
 * DisplayFrame --
 *	Idle procedure: draws the frame's background and 3-D border and its highlight ring
 *	straight onto the window. Containers are never drawn.
 */
GV_LOCAL void DisplayFrame(ClientData clientData)
{
    GvFrameRec *framePtr = (GvFrameRec *)clientData;
    Gv_Window gvwin = framePtr->window;
    framePtr->flags &= ~GV_FRAME_REDRAW_QUEUED;
    if (gvwin == NULL || !Gv_IsMapped(gvwin) || framePtr->container) {
        return;
    }
    int h = framePtr->highlightThickness;
    if (framePtr->background != NULL) {
        Gv_Fill3DRectangle(gvwin, Gv_WindowId(gvwin), framePtr->background, h, h,
                           Gv_Width(gvwin) - 2 * h, Gv_Height(gvwin) - 2 * h, framePtr->borderWidth,
                           framePtr->relief);
    }
    if (h > 0) {
        GC bgGC = Gv_GCForColor(framePtr->highlightBackground, Gv_WindowId(gvwin));
        GC fgGC = bgGC;
        if (framePtr->flags & GV_FRAME_FOCUSED) {
            fgGC = Gv_GCForColor(framePtr->highlightColor, Gv_WindowId(gvwin));
        }
        GvpDrawHighlightBorder(gvwin, fgGC, bgGC, h, Gv_WindowId(gvwin));
    }
}

/*
 * FrameEventProc --
 *	Redisplays after exposure and resizing, follows the focus for the highlight ring, and
 *	tears the widget down when its window is destroyed.
 */
GV_LOCAL void FrameEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvFrameRec *framePtr = (GvFrameRec *)clientData;
    switch (eventPtr->type) {
    case Expose:
        if (eventPtr->xexpose.count == 0) {
            QueueFrameDisplay(framePtr);
        }
        break;
    case ConfigureNotify:
        /* Only a new size needs a new drawing: a moved window keeps its pixels, and Windows
         * sends an exposure for any part of it that the move uncovered. */
        if (eventPtr->xconfigure.width != framePtr->configuredWidth ||
            eventPtr->xconfigure.height != framePtr->configuredHeight) {
            framePtr->configuredWidth = eventPtr->xconfigure.width;
            framePtr->configuredHeight = eventPtr->xconfigure.height;
            QueueFrameDisplay(framePtr);
        }
        break;
    case FocusIn:
    case FocusOut:
        if (GvTrackFocus(eventPtr, &framePtr->flags, GV_FRAME_FOCUSED) &&
            framePtr->highlightThickness > 0) {
            QueueFrameDisplay(framePtr);
        }
        break;
    case DestroyNotify:
        if (framePtr->menu != NULL) {
            if (framePtr->window != NULL && !Tcl_InterpDeleted(framePtr->interp)) {
                GvSetWindowMenuBar(framePtr->interp, framePtr->window, framePtr->menu, NULL);
            }
            Tcl_Free(framePtr->menu);
            framePtr->menu = NULL;
        }
        if (framePtr->window != NULL) {
            Gv_DeleteEventHandler(framePtr->window,
                                  ExposureMask | StructureNotifyMask | FocusChangeMask |
                                      ((framePtr->templateBit == TOPLEVEL) ? GV_ACTIVATE_MASK : 0),
                                  FrameEventProc, clientData);
            framePtr->window = NULL;
            GvDeleteWidgetCommand(framePtr->interp, &framePtr->instanceCmd);
        }
        if (framePtr->flags & GV_FRAME_REDRAW_QUEUED) {
            Tcl_CancelIdleCall(DisplayFrame, clientData);
            framePtr->flags &= ~GV_FRAME_REDRAW_QUEUED;
        }
        Tcl_CancelIdleCall(MapFrame, clientData);
        Tcl_EventuallyFree(clientData, DestroyFrame);
        break;
    }
}

/*
 * DestroyFrame --
 *	Release procedure of the record: frees the options and the colormap obtained at
 *	creation, then the memory.
 */
GV_LOCAL void DestroyFrame(char *memPtr)
{
    GvFrameRec *framePtr = (GvFrameRec *)memPtr;
    Gv_FreeOptions(frameSpecs, memPtr, framePtr->display, framePtr->templateBit);
    if (framePtr->colormapId != None) {
        Gv_FreeColormap(framePtr->display, framePtr->colormapId);
    }
    Tcl_Free(memPtr);
}

/*
 * FrameCmdDeletedProc --
 *	The widget command went by other means (renamed away, interpreter deleted): the
 *	window goes with it.
 */
GV_LOCAL void FrameCmdDeletedProc(ClientData clientData)
{
    GvFrameRec *framePtr = (GvFrameRec *)clientData;
    GvDeleteWidgetCommand(framePtr->interp, &framePtr->instanceCmd);
    if (framePtr->menu != NULL) {
        Tcl_Free(framePtr->menu);
        framePtr->menu = NULL;
    }
    Gv_Window gvwin = framePtr->window;
    if (gvwin != NULL) {
        framePtr->window = NULL;
        Gv_DestroyWindow(gvwin);
    }
}

/*
 * MapFrame --
 *	Idle procedure of a new toplevel: lets the pending idle work (geometry, drawing) run
 *	first, then maps the window, unless it was destroyed meanwhile. Idle work that keeps
 *	scheduling itself cannot hold the window back for more than a bounded number of passes.
 */
GV_LOCAL void MapFrame(ClientData clientData)
{
    GvFrameRec *framePtr = (GvFrameRec *)clientData;
    Tcl_Preserve(clientData);
    for (int pass = 0; pass < MAP_IDLE_PASSES; pass++) {
        if (!Tcl_DoOneEvent(TCL_IDLE_EVENTS | TCL_DONT_WAIT)) {
            break;
        }
        if (framePtr->window == NULL) {
            Tcl_Release(clientData);
            return;
        }
    }
    if (framePtr->window != NULL) {
        Gv_MapWindow(framePtr->window);
    }
    Tcl_Release(clientData);
}

/*
 * GvInstallFrameMenu --
 *	Called by the window manager once a toplevel's native frame exists, to tell the menu
 *	code about the toplevel's -menu.
 */
void GvInstallFrameMenu(Gv_Window gvwin)
{
    if (gvwin->app == NULL) {
        return;
    }
    GvFrameRec *framePtr = (GvFrameRec *)gvwin->classData;
    if (framePtr == NULL) {
        Tcl_Panic("GvInstallFrameMenu couldn't get frame pointer");
    }
    /* Menubars are announced here once the menu subsystem provides them. */
}
