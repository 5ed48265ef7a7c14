/*
 * gvWin.h --
 *
 *	Windows-only records and functions of the platform layer. Only files under platform/
 *	(and the test extension) include this header, since it brings in <windows.h>.
 */
#ifndef GV_WIN_H
#define GV_WIN_H

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef Status
#include "gvPort.h"

/* Kinds of drawable record. */
#define GV_DRAWABLE_PIXMAP 1
#define GV_DRAWABLE_WINDOW 2
#define GV_DRAWABLE_DC 3

/*
 * GvWinDrawable: the record behind a Window or Pixmap id (the id is its address).
 * A window's record is allocated by Gv_AttachHWND and freed by XDestroyWindow; the root's
 * belongs to the display. Pixmaps are allocated and freed by the drawing emulation.
 */
typedef struct GvWinWindow {
    int type;            /* GV_DRAWABLE_WINDOW */
    HWND handle;         /* native window; NULL for the root */
    GvWindowRec *winPtr; /* owner; NULL for the root */
    int moveIndex;       /* 1 + index of its noted move in the open batch; 0: none */
} GvWinWindow;

typedef struct GvWinBitmap {
    int type;          /* GV_DRAWABLE_PIXMAP */
    HBITMAP handle;    /* the GDI bitmap */
    Colormap colormap; /* colormap of its pixels */
    int depth;         /* bits per pixel */
    HDC heldDC;        /* memory DC kept with the bitmap selected (GvpHoldPixmapDC), or NULL */
} GvWinBitmap;

typedef struct GvWinDC {
    int type; /* GV_DRAWABLE_DC */
    HDC hdc;  /* a device context supplied by Windows */
} GvWinDC;

typedef union GvWinDrawable {
    int type;
    GvWinWindow window;
    GvWinBitmap bitmap;
    GvWinDC winDC;
} GvWinDrawable;

/*
 * GvWinColormap: the record behind a Colormap id on this platform (the id is its address).
 * Allocated by XCreateColormap, freed by XFreeColormap; the screen's default colormap belongs
 * to the display and goes with it. The palette code extends the use of these fields; NULL in
 * palette never happens for a live record.
 */
typedef struct GvWinColormap {
    HPALETTE palette;        /* the logical palette of the colormap */
    int size;                /* palette entries in use */
    int stale;               /* the palette changed since it was last realised */
    Tcl_HashTable refCounts; /* one-word keys: pixel (COLORREF) -> reference count */
} GvWinColormap;

/*
 * GvWinThreadState: the platform layer's per-thread state (Tcl thread-specific data, zeroed by
 * Tcl at first use, never freed). Reached with GvWinGetThreadState.
 */
typedef struct GvWinThreadState {
    GvDisplayRec *winDisplay;  /* the thread's one display, NULL while none is open */
    int updatingClipboard;     /* set: WM_DESTROYCLIPBOARD makes no event */
    int handleTableInit;       /* handleTable has been initialised */
    Tcl_HashTable handleTable; /* one-word keys: HWND -> GvWindowRec* */
    int mouseTimerPending;     /* mouseTimer is set */
    Tcl_TimerToken mouseTimer; /* the pointer poll timer while pending */
    int pointerCaptured;       /* the pointer is captured (GvWinSetCapture) */
    /* The innermost open batch of child moves (platform/gvWinMove.cpp), or NULL. */
    struct GvWinMoveBatch *moveBatch;
    int paintingWaiting; /* set while GvWinPaintWaiting delivers paints */
} GvWinThreadState;

GV_INTERN GvWinThreadState *GvWinGetThreadState(void);

/* platform/gvWinWindow.cpp: drops a handle from the thread's handle table. */
GV_INTERN void GvWinForgetHandle(HWND hwnd);
/* platform/gvWinWindow.cpp: stacks a just-created native child (see there). */
GV_INTERN void GvWinStackNewChild(GvWindowRec *winPtr, HWND hwnd);
/* platform/gvWinWindow.cpp: reads a native handle printed as an integer, at full width. */
GV_INTERN int GvWinScanHandle(Tcl_Interp *interp, const char *string, void **handlePtr);

/*
 * struct _XGC: a graphics context. The published XGCValues fields in their published order,
 * then the dash list (up to 10 lengths and a 0 byte). Allocated by XCreateGC, freed by
 * XFreeGC. clip_mask is NULL or a clip record of the drawing emulation.
 */
struct _XGC {
    int function;
    unsigned long plane_mask;
    unsigned long foreground;
    unsigned long background;
    int line_width;
    int line_style;
    int cap_style;
    int join_style;
    int fill_style;
    int fill_rule;
    int arc_mode;
    Pixmap tile;
    Pixmap stipple;
    int ts_x_origin;
    int ts_y_origin;
    Font font;
    int subwindow_mode;
    Bool graphics_exposures;
    int clip_x_origin;
    int clip_y_origin;
    Pixmap clip_mask;
    int dash_offset;
    char dash_array[11];
};

/* Device contexts borrowed for drawing (platform/gvWinDraw.cpp). */
typedef struct GvWinDCState {
    HPALETTE palette; /* palette selected out, or NULL */
    int bkmode;
    int lingering; /* a pixmap's own memory DC: it stays for the next call when given back */
} GvWinDCState;
GV_INTERN HDC GvWinGetDrawableDC(Display *display, Drawable d, GvWinDCState *state);
GV_INTERN HBITMAP GvWinCreateColorSection(int width, int height);
GV_INTERN void GvWinReleaseDrawableDC(Drawable d, HDC hdc, GvWinDCState *state);
/* Lets go of the memory DC that stays for a pixmap, before its bitmap is used directly. */
GV_INTERN void GvWinReleasePixmapDC(Pixmap pixmap);

/* Colours and solid fills (platform/gvWinColor.cpp, platform/gvWinDraw.cpp). */
GV_INTERN HPALETTE GvWinSelectPalette(HDC dc, Colormap colormap);
GV_INTERN void GvWinFillRect(HDC dc, int x, int y, int width, int height, int pixel);
/* A pixel of a 3-D border: GV_3D_FLAT_GC, _LIGHT_GC, _DARK_GC, GV_3D_LIGHT2 or _DARK2. */
GV_INTERN int GvWinGetBorderPixels(Gv_Window gvwin, Gv_3DBorder border, int which);

/* Keyboard news for the key cache (platform/gvWinKey.cpp): 1 dead key, 0 character, -1 layout. */
GV_INTERN void GvWinKeyboardChanged(int what);

/* The screen font of a font (platform/gvWinFont.cpp); NULL for none. */
GV_INTERN HFONT GvWinGetFontHandle(Gv_Font font);
GV_INTERN int GvWinCmapRanges(const unsigned char *buf, unsigned long size, int *isSymbolPtr,
                              Tcl_Obj *listPtr);

/* Batched child moves (platform/gvWinMove.cpp). */
GV_INTERN void GvWinApplyChildMoves(void);
GV_INTERN int GvWinMovePending(Window w);
GV_INTERN void GvWinForgetChildMove(GvWinDrawable *drawPtr);
GV_INTERN void GvWinGetMoveStats(int counts[4], int reset);
/* The window procedure of the button family's native windows (platform/gvWinButton.cpp). */
GV_INTERN WNDPROC GvWinButtonWindowProc(void);

/* platform/gvWinX.cpp */
GV_INTERN void GvWinXInit(HINSTANCE hInstance);
GV_INTERN void GvWinXCleanup(HINSTANCE hInstance);
GV_INTERN int GvWinGetPlatformId(void);
GV_INTERN void GvWinDialogDebug(int enable);
GV_INTERN void GvWinUpdatingClipboard(int mode);
GV_INTERN void GvWinSetWindowPos(HWND hwnd, HWND siblingHwnd, int pos);
GV_INTERN unsigned int GvWinGetModifierState(void);
/* Offers a window message to the menu layer; 1 when handled (platform/gvWinMenu.cpp). */
GV_INTERN int GvWinHandleMenuEvent(HWND *hwndPtr, UINT *messagePtr, WPARAM *wParamPtr,
                                   LPARAM *lParamPtr, LRESULT *resultPtr);
/* A toplevel's wrapper was made with this menubar (platform/gvWinMenu.cpp). */
GV_INTERN void GvWinMenubarWrapperMade(HMENU hMenu);
/* A menu option's default read from the system, or NULL (platform/gvWinMenu.cpp). */
GV_INTERN Tcl_Obj *GvWinGetMenuSystemDefault(Gv_Window gvwin, const char *dbName,
                                             const char *className);
GV_INTERN LRESULT CALLBACK GvWinChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
GV_INTERN void GvWinCancelMouseTimer(void);
GV_INTERN void GvWinPaintWaiting(HWND hwnd);
GV_INTERN int GvWinHasContainers(void);
GV_INTERN LRESULT GvWinResendEvent(WNDPROC wndproc, HWND hwnd, XEvent *eventPtr);
GV_INTERN Tcl_Encoding GvWinGetKeyInputEncoding(void);
GV_INTERN void GvWinWmCleanup(HINSTANCE hInstance);
GV_INTERN LRESULT GvWinEmbeddedEventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
GV_INTERN void GvWinClipboardRender(GvDisplayRec *dispPtr, UINT format);
GV_INTERN int GvWinSetCapture(int captured);

/*
 * Native windows and bitmaps take sizes and positions in 16 bits (X11 underneath Wine, GDI
 * coordinates): every size and position that reaches the platform passes through these, so
 * that a huge or negative value is clipped to what a native window can be.
 */
#define GV_WIN_MAX_SIZE 32767
#define GV_WIN_MIN_COORD (-32768)
#define GV_WIN_MAX_COORD 32767
static inline int GvWinClampSize(int size)
{
    return (size < 1) ? 1 : (size > GV_WIN_MAX_SIZE) ? GV_WIN_MAX_SIZE : size;
}
static inline int GvWinClampCoord(int coord)
{
    return (coord < GV_WIN_MIN_COORD) ? GV_WIN_MIN_COORD
                                      : (coord > GV_WIN_MAX_COORD) ? GV_WIN_MAX_COORD : coord;
}
/* Hands a message to the window class's own procedure: for a subclassed native control
 * whose widget record is not (or no longer) reachable from its handle. */
static inline LRESULT GvWinCallClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = (WNDPROC)GetClassLongPtrA(hwnd, GCLP_WNDPROC);
    return (proc != NULL) ? CallWindowProcA(proc, hwnd, message, wParam, lParam)
                          : DefWindowProcA(hwnd, message, wParam, lParam);
}

#endif /* GV_WIN_H */
