/*
 * gvWinWm.h --
 *
 *	The window manager's private records, shared by the wrapper code (gvWinWm.cpp) and the
 *	wm command (gvWinWmCmd.cpp): one GvWmInfo per top-level window, its protocol handlers,
 *	and the flag bits and window states both use.
 */
#ifndef GV_WIN_WM_H
#define GV_WIN_WM_H

#include "gvWin.h"

/* GvWmInfo.flags */
#define GV_WM_NEVER_MAPPED 0x1
#define GV_WM_UPDATE_PENDING 0x2
#define GV_WM_NEGATIVE_X 0x4
#define GV_WM_NEGATIVE_Y 0x8
#define GV_WM_SYNC_PENDING 0x20
#define GV_WM_CREATE_PENDING 0x40
#define GV_WM_MOVE_PENDING 0x80
#define GV_WM_COLORMAPS_EXPLICIT 0x100
#define GV_WM_ADDED_TOPLEVEL_COLORMAP 0x200
#define GV_WM_WIDTH_NOT_RESIZABLE 0x400
#define GV_WM_HEIGHT_NOT_RESIZABLE 0x800

/* Wrapper styles. */
#define GV_WM_TOPLEVEL_STYLE 0x02CF0008UL
#define GV_WM_TOPLEVEL_EXSTYLE 0UL
#define GV_WM_OVERRIDE_STYLE 0x82000008UL
#define GV_WM_OVERRIDE_EXSTYLE 0x80UL
#define GV_WM_TRANSIENT_STYLE 0x84C80008UL
#define GV_WM_TRANSIENT_EXSTYLE 0x81UL

/* Private messages between a wrapper or container and the window it holds. */
#define GV_WM_GEOMETRYREQ (WM_USER + 1)
#define GV_WM_ATTACHWINDOW (WM_USER + 2)

/*
 * GvProtocolHandler: a script for one window-manager protocol of a top-level. Allocated by
 * the wm protocol command (Tcl_Alloc, sized for its script), freed with Tcl_EventuallyFree
 * when it is replaced, removed or its window dies, since a running handler holds it with
 * Tcl_Preserve. next NULL ends the list.
 */
typedef struct GvProtocolHandler {
    Atom protocol;                  /* the protocol's atom */
    struct GvProtocolHandler *next; /* next handler of the same top-level */
    Tcl_Interp *interp;             /* where the script runs */
    char command[4];                /* the script; the record is allocated longer as needed */
} GvProtocolHandler;

/*
 * GvWmInfo: the window-manager record of one top-level window, reached through its
 * window record's wmInfo field. Allocated by GvWmNewWindow, freed by GvWmDeadWindow. Window
 * record pointers are NULL for "none"; owned strings and arrays are NULL when unset.
 */
typedef struct GvWmInfo {
    GvWindowRec *winPtr;           /* the top-level window */
    HWND wrapper;                  /* native wrapper window; NULL until first mapped */
    Gv_Uid title;                  /* title; NULL = the window's name */
    Gv_Uid iconName;               /* icon name or NULL */
    GvWindowRec *masterPtr;        /* transient-for window or NULL */
    XWMHints hints;                /* initial_state holds the current state */
    Gv_Uid iconBitmapName;         /* name given to wm iconbitmap, or NULL */
    Gv_Uid iconMaskName;           /* name given to wm iconmask, or NULL */
    char *leaderName;              /* owned copy of the group leader's path name, or NULL */
    GvWindowRec *icon;             /* this window's icon window, or NULL */
    GvWindowRec *iconFor;          /* the window whose icon this is, or NULL */
    int defMinWidth, defMinHeight; /* minimum tracking size Windows proposes */
    int defMaxWidth, defMaxHeight; /* maximum tracking size Windows proposes */
    long sizeHintsFlags;           /* USPosition, USSize, PPosition, PSize, PAspect, grid bits */
    int minWidth, minHeight;       /* wm minsize */
    int maxWidth, maxHeight;       /* wm maxsize; <= 0 = the default maximum */
    GvWindowRec *gridWin;          /* window that asked for gridded geometry, or NULL */
    int widthInc, heightInc;       /* grid cell size in pixels */
    struct {
        int x, y; /* numerator, denominator */
    } minAspect, maxAspect;
    int reqGridWidth, reqGridHeight; /* grid size the gridded window asked for */
    int gravity;                     /* kept for X compatibility */
    int width, height; /* size set by wm geometry (cells when gridded); -1 = natural */
    int x, y;          /* position; from the right/bottom edge with the negative flags */
    int borderWidth, borderHeight; /* what the wrapper adds around the client area */
    int configWidth, configHeight; /* last client size asked of the wrapper */
    HMENU hMenu;                   /* menubar or NULL */
    DWORD style, exStyle;          /* wrapper styles */
    GvWindowRec **cmapList;        /* colormap windows (Tcl_Alloc'd), or NULL */
    int cmapCount;                 /* entries in cmapList */
    GvProtocolHandler *protPtr;    /* protocol handlers */
    int cmdArgc;                   /* wm command value */
    const char **cmdArgv;          /* from Tcl_SplitList, or NULL */
    char *clientMachine;           /* owned copy, or NULL */
    int flags;                     /* GV_WM_* */
    int numTransients;             /* top-levels that name this one as master */
    struct GvWmInfo *nextPtr;      /* next record of the display's list */
} GvWmInfo;

/* Functions of gvWinWm.cpp used by the wm command. */
GV_INTERN void GvWmScheduleUpdate(GvWindowRec *winPtr);
GV_INTERN void GvWmUpdateGeometryNow(GvWindowRec *winPtr);
GV_INTERN void GvWmEmbeddedPosChanged(GvWindowRec *winPtr, const WINDOWPOS *pos);
GV_INTERN void GvWmUpdateWrapper(GvWindowRec *winPtr);
GV_INTERN void GvWmGetMinSize(GvWmInfo *wmPtr, int *widthPtr, int *heightPtr);
GV_INTERN void GvWmGetMaxSize(GvWmInfo *wmPtr, int *widthPtr, int *heightPtr);
GV_INTERN void GvWmSetMaster(GvWindowRec *winPtr, GvWindowRec *masterPtr);
GV_INTERN int GvWmInstallColormaps(HWND hwnd, int message, int isForemost);
GV_INTERN void GvpWmSetState(GvWindowRec *winPtr, int state);
GV_INTERN HWND GvWinGetWrapperWindow(Gv_Window gvwin);
GV_INTERN HPALETTE GvWinGetSystemPalette(void);
GV_INTERN void GvWinSetMenu(Gv_Window gvwin, HMENU hMenu);
GV_INTERN void GvWinSetForegroundWindow(Gv_Window gvwin);
GV_INTERN Gv_Window GvpGetWrapperWindow(Gv_Window gvwin);
GV_INTERN Gv_Window GvWmFocusToplevel(Gv_Window gvwin);
GV_INTERN void GvpMakeMenuWindow(Gv_Window gvwin, int transient);

#endif /* GV_WIN_WM_H */
