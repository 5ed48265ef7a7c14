/*
 * gvInt.h --
 *
 *	Records and functions shared inside the toolkit: the window record, the application and
 *	display records, window flags, class procedures, and the internal interfaces between the
 *	subsystems. Platform hooks are in gvPort.h.
 */
#ifndef GV_INT_H
#define GV_INT_H

#include "gv.h"
#include <stdint.h>
#include <string.h>
#include <stdlib.h>
/* Invariant checks (assert) are on in a Debug build and compiled away (NDEBUG) otherwise. */
#include <assert.h>

#ifdef BUILD_gvlib
/* gvlib exports only what its .def file (made from the stubs tables) lists. */
#define GV_INTERN extern "C"
#else
#define GV_INTERN extern "C" __declspec(dllimport)
#endif

/* Private to one source file. */
#define GV_LOCAL static

struct GvDisplayRec;
struct GvAppInfo;

/*
 * Class procedures of a widget class (static data of the class, attached with GvSetClassProcs).
 * Any slot may be NULL.
 */
typedef Window(GvClassCreateProc)(Gv_Window gvwin, Window parent, ClientData instanceData);
typedef void(GvClassWorldChangedProc)(ClientData instanceData);
typedef void(GvClassModalProc)(Gv_Window gvwin, XEvent *eventPtr);
typedef struct GvClassProcs {
    GvClassCreateProc *createProc;             /* makes the native window instead of the default */
    GvClassWorldChangedProc *worldChangedProc; /* fonts or other shared resources changed */
    GvClassModalProc *modalProc;               /* runs after the bindings of the current event */
} GvClassProcs;

/* Window flags (GvWindowRec.flags). */
#define GV_WIN_MAPPED 0x1
#define GV_WIN_TOPLEVEL 0x2
#define GV_WIN_DEAD 0x4
#define GV_WIN_NEEDS_CONFIGURE_NOTIFY 0x8
#define GV_WIN_GRAB_MARK 0x10
#define GV_WIN_KEEP_NATIVE 0x40
#define GV_WIN_IN_COLORMAP_LIST 0x80
#define GV_WIN_EMBEDDED 0x100
#define GV_WIN_CONTAINER 0x200
#define GV_WIN_LOCAL_EMBED 0x400
#define GV_WIN_RUN_MODAL_LATER 0x800
#define GV_WIN_REPARENTED 0x2000
/* Set while Gv_DestroyWindow delivers the window's one real DestroyNotify. */
#define GV_WIN_DESTROY_NOTIFY 0x40000000

/*
 * GvWindowRec: one per window. Allocated by GvAllocWindow (Tcl_Alloc), freed by
 * Gv_DestroyWindow. `path` points at the key of the application's name-table entry and is
 * not freed separately. NULL pointers mean "none" unless a field says otherwise.
 */
typedef struct GvWindowRec {
    Display *xDisplay;                  /* the display the window lives on */
    struct GvDisplayRec *displayRec;    /* the toolkit's record for that display */
    int screen;                         /* screen number (always 0 here) */
    Visual *visual;                     /* parent's when on the same screen, else the root visual */
    int depth;                          /* bits per pixel, same rule as visual */
    Window xid;                         /* native window id; None until made to exist */
    struct GvWindowRec *firstChild;     /* children in stacking order, bottom first */
    struct GvWindowRec *lastChild;      /* top-most child */
    struct GvWindowRec *parent;         /* NULL for a main window; a toplevel's logical parent */
    struct GvWindowRec *nextSibling;    /* the sibling stacked directly above */
    struct GvAppInfo *app;              /* the application the window belongs to */
    char *path;                         /* full path name; NULL until named */
    Gv_Uid name;                        /* last path component; the app name for "." */
    Gv_Uid className;                   /* class name; NULL until Gv_SetClass */
    XWindowChanges changes;             /* geometry, see changesMask */
    unsigned int changesMask;           /* changes not yet given to the native window */
    XSetWindowAttributes attributes;    /* attributes, see attributesMask */
    unsigned long attributesMask;       /* attributes not yet given to the native window */
    unsigned int flags;                 /* GV_WIN_* */
    struct GvHandlerRec *eventHandlers; /* first event handler (events/gvEvent.cpp) */
    ClientData *bindTags;               /* binding tags; NULL means the default tags */
    int bindTagCount;                   /* entries in bindTags */
    int optionLevel;                    /* option-database stack level; -1 initially */
    struct GvSelHandler *selectionHandlers; /* selection handlers */
    const Gv_GeometryManager *geomMgr;      /* geometry manager, NULL if none */
    ClientData geomMgrData;                 /* the manager's client data */
    const char *geomMasterName;             /* manager laying out the slaves (static), NULL: none */
    int requestedWidth;                     /* preferred width, at least 1 */
    int requestedHeight;                    /* preferred height, at least 1 */
    int ownReqWidth, ownReqHeight;          /* the window's own last request, 0: none yet */
    int internalBorder;                     /* internal border width, at least 0 */
    void *wmInfo;                           /* window-manager record of a toplevel */
    const GvClassProcs *classProcs;         /* widget-class procedures, NULL if none */
    ClientData classData;                   /* client data for classProcs (the widget record) */
    intptr_t platformData;                  /* platform word (an embedded toplevel's container) */
} GvWindowRec;

/* Convenience accessors, in the spirit of the published X11 macros. */
#define Gv_PathName(w) ((w)->path)
#define Gv_Name(w) ((w)->name)
#define Gv_Class(w) ((w)->className)
#define Gv_Parent(w) ((w)->parent)
#define Gv_Display(w) ((w)->xDisplay)
#define Gv_ScreenNumber(w) ((w)->screen)
#define Gv_Screen(w) (ScreenOfDisplay((w)->xDisplay, (w)->screen))
#define Gv_WindowId(w) ((w)->xid)
#define Gv_X(w) ((w)->changes.x)
#define Gv_Y(w) ((w)->changes.y)
#define Gv_Width(w) ((w)->changes.width)
#define Gv_Height(w) ((w)->changes.height)
#define Gv_ReqWidth(w) ((w)->requestedWidth)
#define Gv_ReqHeight(w) ((w)->requestedHeight)
#define Gv_InternalBorderWidth(w) ((w)->internalBorder)
#define Gv_IsMapped(w) ((w)->flags & GV_WIN_MAPPED)
#define Gv_IsTopLevel(w) ((w)->flags & GV_WIN_TOPLEVEL)
#define Gv_Visual(w) ((w)->visual)
#define Gv_Depth(w) ((w)->depth)
#define Gv_Colormap(w) ((w)->attributes.colormap)
#define Gv_Interp(w) ((w)->app ? (w)->app->interp : NULL)

/*
 * GvAppInfo: one per main window and interpreter. Allocated by GvCreateMainWindow, freed by
 * Gv_DestroyWindow when its last window goes.
 */
typedef struct GvAppInfo {
    int windowCount;                           /* live windows; the record is freed at 0 */
    GvWindowRec *mainWindow;                   /* "." */
    Tcl_Interp *interp;                        /* the interpreter */
    Tcl_HashTable nameTable;                   /* path name -> GvWindowRec* */
    Gv_BindingTable bindingTable;              /* the application's bindings (events/gvBind.cpp) */
    struct GvBindInfo *bindState;              /* binding engine's per-application state */
    struct GvFontInfo *fontState;              /* font package state */
    struct GvToplevelFocus *toplevelFocusList; /* per-toplevel focus records */
    struct GvDisplayFocus *displayFocusList;   /* per-display focus records */
    struct GvElArray *optionRoot;              /* option database */
    Tcl_HashTable imageTable;                  /* image name -> image master */
    int strictMotif;                           /* linked to gv_strictMotif */
    struct GvAppInfo *next;                    /* next application of this thread */
} GvAppInfo;

/*
 * GvDisplayRec: one per open display; each module keeps its per-display state here.
 * Allocated by the platform's GvpOpenDisplay (zeroed), set up by the window code, freed at
 * thread exit by GvpCloseDisplay.
 */
typedef struct GvDisplayRec {
    /* 1. identity */
    Display *xDisplay;
    struct GvDisplayRec *next;
    char *name;         /* owned: the display name without its ".screen" suffix */
    Time lastEventTime; /* milliseconds (events/gvEvent.cpp) */

    /* 2. borders */
    int borderInit;
    Tcl_HashTable borderTable;

    /* 3. atoms */
    int atomInit;
    Tcl_HashTable atomNameTable;
    Tcl_HashTable atomIdTable;

    /* 4. keyboard */
    int bindInfoStale; /* keymap must be rebuilt; 1 at creation */
    unsigned int modeModMask;
    unsigned int metaModMask;
    unsigned int altModMask;
    int lockUsage; /* LU_IGNORE 0, LU_CAPS 1, LU_SHIFT 2 */
    int numModKeyCodes;
    KeyCode *modKeyCodes; /* Tcl_Alloc'd; NULL when none */

    /* 5. bitmaps */
    int bitmapInit;
    int bitmapAutoNumber;
    Tcl_HashTable bitmapNameTable;
    Tcl_HashTable bitmapIdTable;
    Tcl_HashTable bitmapDataTable;

    /* 6. canvas search statistics */
    int numIdSearches;
    int numSlowSearches;

    /* 7. colours */
    int colorInit;
    struct GvStressedCmap *stressPtr;
    Tcl_HashTable colorNameTable;
    Tcl_HashTable colorValueTable;

    /* 8. cursors */
    int cursorInit;
    Tcl_HashTable cursorNameTable;
    Tcl_HashTable cursorDataTable;
    Tcl_HashTable cursorIdTable;
    char cursorString[20];
    Font cursorFont;

    /* 9. X error handlers */
    struct GvErrorHandlerRec *errorPtr;
    int deleteCount;

    /* 10. motion collapsing */
    struct GvWindowEventRec *delayedMotionPtr;

    /* 11. focus */
    GvWindowRec *implicitFocusTop;
    GvWindowRec *focusHolder;

    /* 12. graphics contexts */
    Tcl_HashTable gcValueTable;
    Tcl_HashTable gcIdTable;
    int gcInit;

    /* 13. geometry */
    Tcl_HashTable maintainTable;
    int geometryInit;

    /* 14. grab */
    GvWindowRec *grabHolder;
    GvWindowRec *grabPending;
    GvWindowRec *buttonHolder;
    GvWindowRec *pointerWindow;
    int grabFlags;

    /* 15. grid */
    int gridInit;
    Tcl_HashTable gridTable;

    /* 16. images */
    int imageId;

    /* 17. pack */
    int packInit;
    Tcl_HashTable packTable;

    /* 18. place */
    int placeInit;
    Tcl_HashTable placeMasterTable;
    Tcl_HashTable placeSlaveTable;

    /* 19. selection and clipboard */
    struct GvSelectionInfo *selectionInfoPtr;
    Atom multipleAtom; /* "MULTIPLE"; None until the selection code sets up its atoms */
    Atom incrAtom;
    Atom targetsAtom;
    Atom timestampAtom;
    Atom textAtom;
    Atom compoundTextAtom;
    Atom applicationAtom;
    Atom windowAtom;
    Atom clipboardAtom;
    GvWindowRec *clipWindow;
    int clipboardActive;
    GvAppInfo *clipboardAppPtr;
    struct GvClipboardTarget *clipTargetPtr;

    /* 20. window manager */
    int wmTracing;
    struct GvWmInfo *firstWmPtr;
    struct GvWmInfo *foregroundWmPtr;

    /* 21. destruction */
    int destroyCount;
    unsigned long lastDestroyRequest;

    /* 22. colormaps */
    struct GvColormap *cmapPtr;

    /* 23. native window id -> GvWindowRec* (one-word keys) */
    Tcl_HashTable windowTable;

    /* 24. */
    int mainWindowCount;

    /* 25. Button1Mask..Button5Mask currently down */
    int mouseButtonState;

    /* 26. pointer warp */
    int warpInProgress;
    GvWindowRec *warpWindow;
    int warpX;
    int warpY;

    /* 27. */
    int useInputMethods;
} GvDisplayRec;

/* Lock usage values of GvDisplayRec.lockUsage. */
#define GV_LU_IGNORE 0
#define GV_LU_CAPS 1
#define GV_LU_SHIFT 2

/*
 * The per-thread registry (Tcl thread-specific data). Zeroed by Tcl at first use.
 */
typedef struct GvThreadRegistry {
    int numMainWindows;        /* main windows of this thread */
    GvAppInfo *mainWindowList; /* newest first */
    GvDisplayRec *displayList; /* newest first */
    int initialized;           /* one-time registrations done */
} GvThreadRegistry;

GV_INTERN GvThreadRegistry *GvGetThreadRegistry(void);

/* core/gvWindow.cpp, core/gvApp.cpp */
GV_INTERN GvWindowRec *GvAllocWindow(GvDisplayRec *dispPtr, int screenNum, GvWindowRec *parentPtr);
GV_INTERN Gv_Window GvCreateMainWindow(Tcl_Interp *interp, const char *screenName,
                                       const char *baseName);
GV_INTERN GvAppInfo *GvGetMainInfoList(void);
GV_INTERN GvDisplayRec *GvGetDisplayList(void);
GV_INTERN GvDisplayRec *GvGetDisplay(Display *display);
GV_INTERN void GvDoConfigureNotify(GvWindowRec *winPtr);
GV_INTERN void GvSetClassProcs(Gv_Window gvwin, const GvClassProcs *procs, ClientData instanceData);
GV_INTERN GvDisplayRec *GvFindOrOpenScreen(Tcl_Interp *interp, const char *screenName,
                                           int *screenPtr);
GV_INTERN void GvRegisterDeadAppCommands(Tcl_Interp *interp);

/* The command table: one row per built-in command, in registration order. */
typedef struct GvCmd {
    const char *name;
    Tcl_CmdProc *cmdProc;    /* string-based procedure, or NULL */
    Tcl_ObjCmdProc *objProc; /* object-based procedure, or NULL */
    int isSafe;              /* kept visible in a safe interpreter */
    int passMainWindow;      /* client data is the main window */
} GvCmd;
GV_INTERN const GvCmd *GvGetCommandTable(void);

/* core/gvInit.cpp */
GV_INTERN int GvRunStartupScript(Tcl_Interp *interp);

/* events/gvEvent.cpp */
GV_INTERN void GvEventInit(void);
GV_INTERN void GvEventDeadWindow(GvWindowRec *winPtr);
GV_INTERN int GvEventNestingExceeded(Tcl_Interp *interp);
GV_INTERN void GvHandleMadeUpEvent(XEvent *eventPtr);
GV_INTERN void GvQueueMadeUpEvent(XEvent *eventPtr, Tcl_QueuePosition position);
GV_INTERN int GvMakeWindowExistChecked(Tcl_Interp *interp, GvWindowRec *winPtr,
                                       GvWindowRec *keepPtr);
GV_INTERN Time GvCurrentTime(GvDisplayRec *dispPtr);
GV_INTERN void GvQueueEventForAllChildren(GvWindowRec *winPtr, XEvent *eventPtr);

/* events/gvBind.cpp */
GV_INTERN void GvBindInit(GvAppInfo *mainPtr);
GV_INTERN void GvpInitializeMenuBindings(Tcl_Interp *interp, Gv_BindingTable bindingTable);
GV_INTERN void GvBindFree(GvAppInfo *mainPtr);
GV_INTERN void GvBindDeadWindow(GvWindowRec *winPtr);
GV_INTERN void GvBindEventProc(GvWindowRec *winPtr, XEvent *eventPtr);
GV_INTERN void GvFreeBindingTags(GvWindowRec *winPtr);

/* events/gvFocus.cpp and events/gvGrab.cpp */
GV_INTERN void GvFocusDeadWindow(GvWindowRec *winPtr);
GV_INTERN int GvTrackFocus(const XEvent *eventPtr, int *flagsPtr, int focusFlag);
GV_INTERN int GvFocusFilterEvent(GvWindowRec *winPtr, XEvent *eventPtr);
GV_INTERN GvWindowRec *GvFocusKeyEvent(GvWindowRec *winPtr, XEvent *eventPtr);
GV_INTERN int GvPointerEvent(XEvent *eventPtr, GvWindowRec *winPtr);
GV_INTERN void GvGrabDeadWindow(GvWindowRec *winPtr);
GV_INTERN void GvPointerDeadWindow(GvWindowRec *winPtr);
GV_INTERN int GvGetPointerCoords(Gv_Window gvwin, int *xPtr, int *yPtr);

/* events/gvSelect.cpp */
GV_INTERN void GvSelDeadWindow(GvWindowRec *winPtr);
GV_INTERN void GvSelEventProc(Gv_Window gvwin, XEvent *eventPtr);
GV_INTERN void GvSelPropProc(XEvent *eventPtr);

/* events/gvCmds.cpp */
GV_INTERN int GvGetDisplayOf(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                             Gv_Window *gvwinPtr);
GV_INTERN int GvGetInterpNames(Tcl_Interp *interp, Gv_Window gvwin);

/* config/gvOption.cpp */
GV_INTERN void GvOptionDeadWindow(GvWindowRec *winPtr);
GV_INTERN void GvOptionClassChanged(GvWindowRec *winPtr);

/* config/gvFont.cpp */
GV_INTERN void GvFontPkgInit(GvAppInfo *mainPtr);
GV_INTERN void GvFontPkgFree(GvAppInfo *mainPtr);

/* images/gvImage.cpp */
GV_INTERN void GvDeleteAllImages(GvAppInfo *mainPtr);
GV_INTERN void GvRegisterImageTypes(void);

/* menus/gvMenu.cpp */
GV_INTERN int GvCreateMenuCmd(Tcl_Interp *interp);

/* widgets/gvFrame.cpp */
GV_INTERN int GvCreateFrame(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv,
                            int toplevel, const char *appName);

/* platform window manager (platform/gvWinWm.cpp) */
GV_INTERN void GvWmNewWindow(GvWindowRec *winPtr);
GV_INTERN void GvWmMapWindow(GvWindowRec *winPtr);
GV_INTERN void GvWmUnmapWindow(GvWindowRec *winPtr);
GV_INTERN void GvWmDeadWindow(GvWindowRec *winPtr);
GV_INTERN void GvWmSetClass(GvWindowRec *winPtr);
GV_INTERN void GvWmRestackToplevel(GvWindowRec *winPtr, int aboveBelow, GvWindowRec *otherPtr);
GV_INTERN void GvWmAddToColormapWindows(GvWindowRec *winPtr);
GV_INTERN void GvWmRemoveFromColormapWindows(GvWindowRec *winPtr);
GV_INTERN void GvWmProtocolEventProc(GvWindowRec *winPtr, XEvent *eventPtr);

/* config/gvUtil.cpp and config/gvObj.cpp */
GV_INTERN int GvGetDoublePixels(Tcl_Interp *interp, Gv_Window gvwin, const char *string,
                                double *doublePtr);
GV_INTERN int GvGetWindowFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr,
                                 Gv_Window *windowPtr);
GV_INTERN void GvComputeAnchor(Gv_Anchor anchor, Gv_Window gvwin, int padX, int padY,
                               int innerWidth, int innerHeight, int *xPtr, int *yPtr);
GV_INTERN int GvWidgetDestroyedError(Tcl_Interp *interp, const char *className);
GV_INTERN void GvUnmapWindowList(Gv_Window *windows, int count);
GV_INTERN int GvClaimGeometryMaster(Tcl_Interp *interp, Gv_Window master, const char *name);
GV_INTERN void GvReleaseGeometryMaster(Gv_Window master, const char *name);
GV_INTERN void GvSlavesGeometryRequest(Gv_Window master, int reqWidth, int reqHeight);
/*
 * The largest size a window may ask its geometry manager for, and the largest pad a manager
 * keeps: far beyond any screen, yet small enough that the sums a manager forms over many
 * slaves (sizes, pads, borders) stay inside an int. GvClampRequest gives the size a request
 * stores (1..GV_MAX_REQUEST), so that a manager compares its wish with what was stored and
 * does not ask again for ever; GvClampPad keeps a pad within 0..GV_MAX_REQUEST.
 */
#define GV_MAX_REQUEST (1 << 24)
static inline int GvClampRequest(long long size)
{
    return (size < 1) ? 1 : (size > GV_MAX_REQUEST) ? GV_MAX_REQUEST : (int)size;
}
static inline int GvClampPad(int pad)
{
    return (pad < 0) ? 0 : (pad > GV_MAX_REQUEST) ? GV_MAX_REQUEST : pad;
}
/*
 * GvDeleteWidgetCommand --
 *	Deletes a widget's command through its token and forgets the token. A widget's command
 *	delete procedure calls it first: the command may go (renamed away) while the window is
 *	already being destroyed, and the token would then point at freed memory. Called there,
 *	inside the command's own deletion, it makes Tcl drop the name at once: Tcl runs the delete
 *	procedure while the name still resolves, and the destruction it starts runs <Destroy>
 *	bindings that could otherwise call the half torn-down widget by that name.
 */
static inline void GvDeleteWidgetCommand(Tcl_Interp *interp, Tcl_Command *tokenPtr)
{
    Tcl_Command cmd = *tokenPtr;
    *tokenPtr = NULL;
    if (cmd != NULL) {
        Tcl_DeleteCommandFromToken(interp, cmd);
    }
}
/* A border or highlight width kept within 0..GV_MAX_INSET (sums of a few stay in an int). */
#define GV_MAX_INSET 32767
static inline int GvClampInset(int width)
{
    return (width < 0) ? 0 : (width > GV_MAX_INSET) ? GV_MAX_INSET : width;
}
GV_INTERN void GvDrawInsetFocusHighlight(Gv_Window gvwin, GC gc, int width, Drawable drawable,
                                         int padding);
GV_INTERN int GvRoundPixels(double d, int *intPtr);
/* Reads a screen distance: number and unit letter (config/gvGet.cpp). */
GV_INTERN int GvScanDistance(const char *string, int strict, double *valuePtr, int *unitPtr);
GV_INTERN void GvComputeFocusHighlightRects(Gv_Window gvwin, int width, int inset,
                                            XRectangle rects[4]);

/* State maps: arrays ended by an entry whose strKey is NULL (its numKey is the failure value). */
typedef struct GvStateMapEntry {
    int numKey;
    const char *strKey;
} GvStateMapEntry;
GV_INTERN const char *GvFindStateString(const GvStateMapEntry *mapPtr, int numKey);
GV_INTERN int GvFindStateNum(Tcl_Interp *interp, const char *option, const GvStateMapEntry *mapPtr,
                             const char *strKey);
GV_INTERN int GvFindStateNumObj(Tcl_Interp *interp, Tcl_Obj *optionPtr,
                                const GvStateMapEntry *mapPtr, Tcl_Obj *keyPtr);

/* Offsets (canvas items). */
typedef struct GvOffsetSpec {
    int flags;   /* GV_OFFSET_* or an index with bit 0 set */
    int xoffset; /* pixels */
    int yoffset; /* pixels */
} GvOffsetSpec;
#define GV_OFFSET_INDEX 1
#define GV_OFFSET_RELATIVE 2
#define GV_OFFSET_LEFT 4
#define GV_OFFSET_CENTER 8
#define GV_OFFSET_RIGHT 16
#define GV_OFFSET_TOP 32
#define GV_OFFSET_MIDDLE 64
#define GV_OFFSET_BOTTOM 128

/* Custom option procedures of the string configuration engine. */
typedef int(Gv_OptionParseProc)(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                const char *value, char *widgRec, int offset);
typedef const char *(Gv_OptionPrintProc)(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                         int offset, Tcl_FreeProc **freeProcPtr);
GV_INTERN int GvStateParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                               const char *value, char *widgRec, int offset);
GV_INTERN const char *GvStatePrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                       int offset, Tcl_FreeProc **freeProcPtr);
GV_INTERN int GvOrientParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                const char *value, char *widgRec, int offset);
GV_INTERN const char *GvOrientPrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                        int offset, Tcl_FreeProc **freeProcPtr);
GV_INTERN int GvOffsetParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                const char *value, char *widgRec, int offset);
GV_INTERN const char *GvOffsetPrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                        int offset, Tcl_FreeProc **freeProcPtr);
GV_INTERN int GvPixelParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                               const char *value, char *widgRec, int offset);
GV_INTERN const char *GvPixelPrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                       int offset, Tcl_FreeProc **freeProcPtr);

/* Command procedures of the command table. */
GV_INTERN int Gv_BellObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_BindCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_BindtagsCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_ClipboardCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_EventObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_FocusObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_GrabCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_DestroyObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_LowerObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_RaiseObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_SelectionCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_GvObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_GvwaitCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_UpdateObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_WinfoObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_PackCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_GridCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_PlaceCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_WmCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_FontObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_ChooseColorObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_ChooseDirectoryObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_GetOpenFileObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_GetSaveFileObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_MessageBoxObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_OptionObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_CanvasObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_EntryObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_ListboxObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_TextCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_MenubuttonObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_MessageCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_ScaleObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_ScrollbarCmd(ClientData, Tcl_Interp *, int, const char **);

#endif /* GV_INT_H */
