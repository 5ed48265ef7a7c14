/*
 * gv.h --
 *
 *	The public interface of the Gv toolkit: handles, enumerations, argument tables and the
 *	Gv_ functions that extensions and applications call. Internal records are in gvInt.h.
 */
#ifndef GV_H
#define GV_H

#include <tcl.h>
#include <X11/Xlib.h>
#include <X11/X.h>
#include <X11/Xutil.h>

/* GV_PATCH_LEVEL starts with the text of GV_VERSION ("8.3" in "8.3.2"). They are separate
   literals, so a new version number has to be entered in both. */
#define GV_VERSION "8.3"
#define GV_PATCH_LEVEL "8.3.2"

#ifdef BUILD_gvlib
/* The linkage specification is written without a __cplusplus test, so this header compiles only as
   C++. C linkage keeps the exported names unmangled and rules out overloading, which is why
   variants of one operation carry different names, such as Gv_GetScrollInfo and
   Gv_GetScrollInfoObj. */
#define GV_EXTERN extern "C"
#else
/* Code outside the library reaches these functions through the DLL's import table. The library's
   own sources must be compiled with BUILD_gvlib defined, or they would declare the functions they
   define as imported. */
#define GV_EXTERN extern "C" __declspec(dllimport)
#endif

/* A window: opaque to extensions, a GvWindowRec inside the library. */
struct GvWindowRec;
/* The handle is itself a pointer, so passing a Gv_Window copies the address and not the record.
   With the type left incomplete, outside code cannot dereference it or take the size of the
   record. */
typedef struct GvWindowRec *Gv_Window;

/* An interned string: equal strings give the same address (config/gvUid.cpp). */
typedef const char *Gv_Uid;

/* Opaque records of subsystems that are reached only through functions. */
typedef struct Gv_BindingTable_ *Gv_BindingTable;
/* Each handle points to a structure tag of its own, so the compiler rejects a border passed where
   a font is expected. Plain void pointers would let that through. */
typedef struct Gv_ErrorHandler_ *Gv_ErrorHandler;
typedef struct Gv_3DBorder_ *Gv_3DBorder;
typedef struct Gv_Font_ *Gv_Font;

/* The message parameters and result of a window procedure, as wide as the system's (WPARAM,
 * LPARAM, LRESULT), for code that does not include the Windows headers. */
#ifdef _WIN64
typedef unsigned long long Gv_WParam;
/* On 64-bit Windows a long still has 32 bits, while LPARAM and LRESULT can carry a pointer. Using
   long here would cut off the upper half. */
typedef long long Gv_LParam;
#else
/* On 32-bit Windows int, long and pointers all have 32 bits, so these match WPARAM and LPARAM. */
typedef unsigned int Gv_WParam;
typedef long Gv_LParam;
#endif

/* Event types and masks of this toolkit beyond the X11 ones. */
#define GV_VIRTUAL_EVENT (MappingNotify + 1)
/* The numbers follow the last core X11 event. With the standard value 34 for MappingNotify, the
   virtual event is 35, activate 36, deactivate 37 and the mouse wheel 38. */
#define GV_ACTIVATE_EVENT (MappingNotify + 2)
#define GV_DEACTIVATE_EVENT (MappingNotify + 3)
#define GV_MOUSE_WHEEL_EVENT (MappingNotify + 4)
/* One past the highest event type, so it can size a table indexed by type. A new event type takes
   this number and moves this one up. */
#define GV_LAST_EVENT (MappingNotify + 5)

/* These masks are handed out from bit 30 downwards, while the X11 event masks grow up from bit 0
   and end at bit 24, so both kinds can share one mask word. Bit 31 is avoided because long has 32
   bits on Windows and that is its sign bit. */
#define GV_VIRTUAL_EVENT_MASK (1L << 30)
/* GV_DEACTIVATE_EVENT has no mask of its own here; this is the one mask defined for the activation
   pair. */
#define GV_ACTIVATE_MASK (1L << 29)
#define GV_MOUSE_WHEEL_MASK (1L << 28)

/* The Alt key down, in an event's state. */
#define GV_ALT_MASK (1 << 17)

/* Enumerations (values stored in widget records). */
enum {
    /* The values run clockwise from north at 0 to northwest at 7, with the centre last at 8. They
       are implicit, so inserting a name in the middle would renumber the ones after it, and
       extensions compiled earlier would still pass the old numbers. */
    GV_ANCHOR_N,
    GV_ANCHOR_NE,
    GV_ANCHOR_E,
    GV_ANCHOR_SE,
    GV_ANCHOR_S,
    GV_ANCHOR_SW,
    GV_ANCHOR_W,
    GV_ANCHOR_NW,
    GV_ANCHOR_CENTER
};
/* A plain int and not the enumeration type, so a field of a widget record can be filled through an
   int pointer. The compiler therefore does not check that a value is in range. */
typedef int Gv_Anchor;

/* The order is left 0, right 1, centre 2, which is not the order on the screen, so the numbers
   must not be compared as positions. */
enum { GV_JUSTIFY_LEFT, GV_JUSTIFY_RIGHT, GV_JUSTIFY_CENTER };
typedef int Gv_Justify;

enum {
    /* Flat is 0, so a zero-filled record has a flat relief. There is no typedef for reliefs; the
       functions below take and return them as int. */
    GV_RELIEF_FLAT,
    GV_RELIEF_GROOVE,
    GV_RELIEF_RAISED,
    GV_RELIEF_RIDGE,
    GV_RELIEF_SOLID,
    GV_RELIEF_SUNKEN
};

enum {
    /* The null state is -1 and not 0, so a zero-filled record means GV_STATE_ACTIVE. A field that
       should start out unset must be given GV_STATE_NULL explicitly. */
    GV_STATE_NULL = -1,
    GV_STATE_ACTIVE = 0,
    GV_STATE_DISABLED = 1,
    GV_STATE_NORMAL = 2,
    GV_STATE_HIDDEN = 3
};
typedef int Gv_State;

/* Zero is unused and the error value is 4, so failure has to be found by comparing with
   GV_SCROLL_ERROR; a test for zero or for a negative number would miss it. */
enum { GV_SCROLL_MOVETO = 1, GV_SCROLL_PAGES = 2, GV_SCROLL_UNITS = 3, GV_SCROLL_ERROR = 4 };

/* Restrict procedure answers. */
typedef enum { GV_DEFER_EVENT = 0, GV_PROCESS_EVENT = 1, GV_DISCARD_EVENT = 2 } Gv_RestrictAction;

/*
 * Argument tables for Gv_ParseArgv. An application's table is an array of these ended by an
 * entry of type GV_ARGV_END. Static data owned by the caller.
 */
typedef struct Gv_ArgvInfo {
    /* A NULL key does not end the table; that depends on the type field alone. */
    const char *key;  /* option as typed, e.g. "-display"; NULL never matches */
    /* Decides how src and dst are interpreted. Both are void pointers, so the compiler cannot tell
       whether they suit the type; the table's author has to match them. */
    int type;         /* GV_ARGV_* */
    void *src;        /* type-dependent source value */
    void *dst;        /* type-dependent destination */
    const char *help; /* one-line help text */
} Gv_ArgvInfo;

/* Tables are compiled into the programs that use them, so these numbers are part of the binary
   interface and existing ones should keep their values. */
#define GV_ARGV_CONSTANT 15
#define GV_ARGV_INT 16
#define GV_ARGV_STRING 17
#define GV_ARGV_UID 18
#define GV_ARGV_REST 19
#define GV_ARGV_FLOAT 20
#define GV_ARGV_FUNC 21
#define GV_ARGV_GENFUNC 22
#define GV_ARGV_HELP 23
#define GV_ARGV_CONST_OPTION 24
#define GV_ARGV_OPTION_VALUE 25
#define GV_ARGV_OPTION_NAME_VALUE 26
/* The end marker is 27 and not 0, so a zero-filled entry does not close a table. The last entry
   must name this type, as in {NULL, GV_ARGV_END, NULL, NULL, NULL}. */
#define GV_ARGV_END 27

/* Separate bits that are combined with |, for example GV_ARGV_NO_DEFAULTS | GV_ARGV_NO_LEFTOVERS,
   which is 0x3. */
#define GV_ARGV_NO_DEFAULTS 0x1
#define GV_ARGV_NO_LEFTOVERS 0x2
#define GV_ARGV_NO_ABBREV 0x4
#define GV_ARGV_DONT_SKIP_FIRST_ARG 0x8

/* dst arrives as char * whatever it points to, so the procedure casts it back to the real type
   before storing. */
typedef int(Gv_ArgvFuncProc)(char *dst, char *key, char *arg);
/* Unlike the simpler form above, this one gets the interpreter, so it can leave an error message,
   and an argument count and vector, so it can look at more than one argument. */
typedef int(Gv_ArgvGenFuncProc)(char *dst, Tcl_Interp *interp, char *key, int argc, char **argv);

/* Procedure types of the event layer. */
typedef void(Gv_EventProc)(ClientData clientData, XEvent *eventPtr);
/* These typedefs name function types and not pointers, which is why parameters are declared as
   Gv_GenericProc *proc. */
typedef int(Gv_GenericProc)(ClientData clientData, XEvent *eventPtr);
/* GV_DEFER_EVENT is 0, so a restrict procedure that returns a plain 0 puts the event off and does
   not discard it. */
typedef Gv_RestrictAction(Gv_RestrictProc)(ClientData clientData, XEvent *eventPtr);
typedef int(Gv_ErrorProc)(ClientData clientData, XErrorEvent *errEventPtr);

/*
 * A geometry manager: static data of the manager, never freed. NULL procedures are allowed.
 */
typedef void(Gv_GeomRequestProc)(ClientData clientData, Gv_Window gvwin);
typedef void(Gv_GeomLostSlaveProc)(ClientData clientData, Gv_Window gvwin);
/* The record holds nothing about a particular slave. What belongs to one slave goes in the client
   data given to Gv_ManageGeometry, so a single static record can serve many windows. */
typedef struct Gv_GeometryManager {
    const char *name;                    /* e.g. "pack" */
    Gv_GeomRequestProc *requestProc;     /* a slave asked for a new size */
    Gv_GeomLostSlaveProc *lostSlaveProc; /* another manager took the slave */
} Gv_GeometryManager;

/* Position of a queued event (Tcl's queue positions). */
#define GV_QUEUE_TAIL TCL_QUEUE_TAIL
/* Same values as Tcl's own, so they can be passed straight to Gv_QueueWindowEvent, whose parameter
   is a Tcl_QueuePosition. */
#define GV_QUEUE_HEAD TCL_QUEUE_HEAD
#define GV_QUEUE_MARK TCL_QUEUE_MARK

/* Entry points. */
GV_EXTERN int Gv_Init(Tcl_Interp *interp);
/* Tcl's load command looks up a package's entry points by name, as prefix_Init and, for safe
   interpreters, prefix_SafeInit. The names, the C linkage and the single interpreter parameter
   must therefore stay as they are. */
GV_EXTERN int Gv_SafeInit(Tcl_Interp *interp);
/* The interpreter comes from the caller, so it has to be created before this call. */
GV_EXTERN void Gv_MainEx(int argc, char **argv, Tcl_AppInitProc *appInitProc, Tcl_Interp *interp);
GV_EXTERN void Gv_InitConsoleChannels(Tcl_Interp *interp);
GV_EXTERN int Gv_CreateConsoleWindow(Tcl_Interp *interp);
/* The argument count goes by pointer and the slots of argv are writable, so a caller should read
   both again afterwards and not rely on a copy of the old count. */
GV_EXTERN int Gv_ParseArgv(Tcl_Interp *interp, Gv_Window gvwin, int *argcPtr, const char **argv,
                           const Gv_ArgvInfo *argTable, int flags);

/* Window tree. */
GV_EXTERN Gv_Window Gv_CreateWindow(Tcl_Interp *interp, Gv_Window parent, const char *name,
                                    const char *screenName);
/* Gv_CreateWindow takes the parent as a handle and one name below it; this variant takes the whole
   path name as a string. */
GV_EXTERN Gv_Window Gv_CreateWindowFromPath(Tcl_Interp *interp, Gv_Window gvwin,
                                            const char *pathName, const char *screenName);
GV_EXTERN void Gv_DestroyWindow(Gv_Window gvwin);
GV_EXTERN Gv_Window Gv_NameToWindow(Tcl_Interp *interp, const char *pathName, Gv_Window gvwin);
GV_EXTERN Gv_Window Gv_IdToWindow(Display *display, Window window);
GV_EXTERN Gv_Window Gv_MainWindow(Tcl_Interp *interp);
GV_EXTERN int Gv_GetNumMainWindows(void);
GV_EXTERN const char *Gv_DisplayName(Gv_Window gvwin);
GV_EXTERN int Gv_StrictMotif(Gv_Window gvwin);
GV_EXTERN void Gv_MakeWindowExist(Gv_Window gvwin);
GV_EXTERN void Gv_MapWindow(Gv_Window gvwin);
GV_EXTERN void Gv_UnmapWindow(Gv_Window gvwin);
/* valueMask says which fields of the XWindowChanges record count, as in XConfigureWindow. With CWX
   | CWWidth the other fields can be left unset. */
GV_EXTERN void Gv_ConfigureWindow(Gv_Window gvwin, unsigned int valueMask,
                                  XWindowChanges *valuePtr);
GV_EXTERN void Gv_MoveWindow(Gv_Window gvwin, int x, int y);
GV_EXTERN void Gv_ResizeWindow(Gv_Window gvwin, int width, int height);
GV_EXTERN void Gv_MoveResizeWindow(Gv_Window gvwin, int x, int y, int width, int height);
GV_EXTERN void Gv_SetWindowBorderWidth(Gv_Window gvwin, int width);
GV_EXTERN int Gv_RestackWindow(Gv_Window gvwin, int aboveBelow, Gv_Window other);
GV_EXTERN void Gv_ChangeWindowAttributes(Gv_Window gvwin, unsigned long valueMask,
                                         XSetWindowAttributes *attsPtr);
/* Pixel values and Pixmap ids are both plain integers, so the compiler does not notice a pixel
   passed to the pixmap variant or the reverse. */
GV_EXTERN void Gv_SetWindowBackground(Gv_Window gvwin, unsigned long pixel);
GV_EXTERN void Gv_SetWindowBackgroundPixmap(Gv_Window gvwin, Pixmap pixmap);
GV_EXTERN void Gv_SetWindowBorder(Gv_Window gvwin, unsigned long pixel);
GV_EXTERN void Gv_SetWindowBorderPixmap(Gv_Window gvwin, Pixmap pixmap);
GV_EXTERN void Gv_DefineCursor(Gv_Window gvwin, Cursor cursor);
GV_EXTERN void Gv_UndefineCursor(Gv_Window gvwin);
GV_EXTERN void Gv_SetWindowColormap(Gv_Window gvwin, Colormap colormap);
/* The three values go together because X requires a window's depth and colormap to fit its visual;
   a mismatch is a BadMatch error when the window is created. */
GV_EXTERN int Gv_SetWindowVisual(Gv_Window gvwin, Visual *visual, int depth, Colormap colormap);
GV_EXTERN void Gv_SetClass(Gv_Window gvwin, const char *className);
GV_EXTERN const char *Gv_SetAppName(Gv_Window gvwin, const char *name);

/* Events. */
GV_EXTERN void Gv_CreateEventHandler(Gv_Window gvwin, unsigned long mask, Gv_EventProc *proc,
                                     ClientData clientData);
/* Creating a handler returns no handle, so it is identified by its arguments. Pass the same
   window, mask, procedure and client data here as at creation. */
GV_EXTERN void Gv_DeleteEventHandler(Gv_Window gvwin, unsigned long mask, Gv_EventProc *proc,
                                     ClientData clientData);
GV_EXTERN void Gv_CreateGenericHandler(Gv_GenericProc *proc, ClientData clientData);
GV_EXTERN void Gv_DeleteGenericHandler(Gv_GenericProc *proc, ClientData clientData);
GV_EXTERN void Gv_HandleEvent(XEvent *eventPtr);
GV_EXTERN void Gv_QueueWindowEvent(XEvent *eventPtr, Tcl_QueuePosition position);
/* Hands back the previous procedure and, through prevArgPtr, its argument. Code that restricts
   events for a while keeps both and passes them to a second call to restore the earlier state;
   keeping just the procedure would lose its argument. */
GV_EXTERN Gv_RestrictProc *Gv_RestrictEvents(Gv_RestrictProc *proc, ClientData arg,
                                             ClientData *prevArgPtr);
GV_EXTERN void Gv_MainLoop(void);
GV_EXTERN Gv_ErrorHandler Gv_CreateErrorHandler(Display *display, int error, int request,
                                                int minorCode, Gv_ErrorProc *errorProc,
                                                ClientData clientData);
/* Unlike event and generic handlers, an error handler is identified by the handle from
   Gv_CreateErrorHandler, so the creator has to keep it. */
GV_EXTERN void Gv_DeleteErrorHandler(Gv_ErrorHandler handler);

/* Values (config/gvUid.cpp, config/gvGet.cpp, config/gvObj.cpp). */
GV_EXTERN Gv_Uid Gv_GetUid(const char *string);
/* In these conversions the value goes out through the last pointer, because the int result is the
   Tcl completion code. Check that before using the value. */
GV_EXTERN int Gv_GetAnchor(Tcl_Interp *interp, const char *string, Gv_Anchor *anchorPtr);
GV_EXTERN int Gv_GetJustify(Tcl_Interp *interp, const char *string, Gv_Justify *justifyPtr);
GV_EXTERN int Gv_GetRelief(Tcl_Interp *interp, const char *name, int *reliefPtr);
GV_EXTERN int Gv_GetCapStyle(Tcl_Interp *interp, const char *string, int *capPtr);
GV_EXTERN int Gv_GetJoinStyle(Tcl_Interp *interp, const char *string, int *joinPtr);
GV_EXTERN int Gv_GetAnchorFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, Gv_Anchor *anchorPtr);
GV_EXTERN int Gv_GetJustifyFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, Gv_Justify *justifyPtr);
GV_EXTERN int Gv_GetReliefFromObj(Tcl_Interp *interp, Tcl_Obj *objPtr, int *resultPtr);
/* The reverse conversions have no interpreter parameter, so a number outside the enumeration
   cannot be reported as a Tcl error here. */
GV_EXTERN const char *Gv_NameOfAnchor(Gv_Anchor anchor);
GV_EXTERN const char *Gv_NameOfJustify(Gv_Justify justify);
GV_EXTERN const char *Gv_NameOfRelief(int relief);
GV_EXTERN const char *Gv_NameOfCapStyle(int cap);
GV_EXTERN const char *Gv_NameOfJoinStyle(int join);
/* The window is needed because a physical length has no fixed size in pixels; that depends on the
   resolution of the window's screen. Pixels come out as int, millimetres below as double. */
GV_EXTERN int Gv_GetPixels(Tcl_Interp *interp, Gv_Window gvwin, const char *string, int *intPtr);
GV_EXTERN int Gv_GetScreenMM(Tcl_Interp *interp, Gv_Window gvwin, const char *string,
                             double *doublePtr);
GV_EXTERN int Gv_GetPixelsFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr,
                                  int *intPtr);
GV_EXTERN int Gv_GetMMFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr,
                              double *doublePtr);
/* The answer is a GV_SCROLL_* value and not a Tcl completion code. GV_SCROLL_MOVETO and TCL_ERROR
   are both 1, so comparing with TCL_ERROR would take a valid moveto for a failure. */
GV_EXTERN int Gv_GetScrollInfo(Tcl_Interp *interp, int argc, const char **argv, double *dblPtr,
                               int *intPtr);
GV_EXTERN int Gv_GetScrollInfoObj(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                                  double *dblPtr, int *intPtr);
GV_EXTERN void Gv_DrawFocusHighlight(Gv_Window gvwin, GC gc, int width, Drawable drawable);

/* Geometry (geometry/gvGeometry.cpp). */
GV_EXTERN void Gv_GeometryRequest(Gv_Window gvwin, int reqWidth, int reqHeight);
GV_EXTERN void Gv_SetInternalBorder(Gv_Window gvwin, int width);
/* The manager is passed by address, so its record must stay valid while it manages the window; a
   local variable will not do. */
GV_EXTERN void Gv_ManageGeometry(Gv_Window gvwin, const Gv_GeometryManager *mgrPtr,
                                 ClientData clientData);
GV_EXTERN void Gv_MaintainGeometry(Gv_Window slave, Gv_Window master, int x, int y, int width,
                                   int height);
/* Names the arrangement by the same slave and master that were given to Gv_MaintainGeometry. */
GV_EXTERN void Gv_UnmaintainGeometry(Gv_Window slave, Gv_Window master);

/* Window manager (platform/gvWinWm.cpp). */
GV_EXTERN void Gv_SetGrid(Gv_Window gvwin, int reqWidth, int reqHeight, int widthInc,
                          int heightInc);
GV_EXTERN void Gv_UnsetGrid(Gv_Window gvwin);
GV_EXTERN void Gv_MoveToplevelWindow(Gv_Window gvwin, int x, int y);

/*
 * Colours, borders, GCs, bitmaps, cursors, visuals: shared, reference-counted per display.
 * Implemented in config/gvColor.cpp (colours), config/gv3d.cpp (borders and 3-D drawing),
 * config/gvGC.cpp (shared GCs), config/gvBitmap.cpp, config/gvCursor.cpp and
 * config/gvVisual.cpp (visuals and colormaps); pixmaps in platform/gvWinDraw.cpp.
 * A cursor is a Cursor id (None when there is none).
 */
typedef Cursor Gv_Cursor;

/* Which GC of a border Gv_3DBorderGC returns. */
#define GV_3D_FLAT_GC 1
#define GV_3D_LIGHT_GC 2
#define GV_3D_DARK_GC 3

/* The name is a Gv_Uid, which the compiler cannot tell from other const char pointers. Pass the
   result of Gv_GetUid, because interned strings are matched by address and another copy of the
   same text has a different one. The same holds for the border, bitmap and cursor functions that
   take a Gv_Uid. */
GV_EXTERN XColor *Gv_GetColor(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name);
GV_EXTERN XColor *Gv_GetColorByValue(Gv_Window gvwin, XColor *colorPtr);
GV_EXTERN XColor *Gv_AllocColorFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN XColor *Gv_GetColorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
/* Colours are shared and counted, so acquisitions and releases must balance: two Gv_GetColor calls
   for one colour need two calls here, even if both returned the same pointer. */
GV_EXTERN void Gv_FreeColor(XColor *colorPtr);
/* Takes the window as well as the object because the counts are kept per display, and the object
   alone does not say which display is meant. */
GV_EXTERN void Gv_FreeColorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN const char *Gv_NameOfColor(XColor *colorPtr);
/* The drawable matters because X allows a GC to be used only with drawables of the same root and
   depth. */
GV_EXTERN GC Gv_GCForColor(XColor *colorPtr, Drawable drawable);

GV_EXTERN Gv_3DBorder Gv_Get3DBorder(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid colorName);
GV_EXTERN Gv_3DBorder Gv_Alloc3DBorderFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN Gv_3DBorder Gv_Get3DBorderFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN void Gv_Free3DBorder(Gv_3DBorder border);
GV_EXTERN void Gv_Free3DBorderFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN const char *Gv_NameOf3DBorder(Gv_3DBorder border);
GV_EXTERN XColor *Gv_3DBorderColor(Gv_3DBorder border);
GV_EXTERN GC Gv_3DBorderGC(Gv_Window gvwin, Gv_3DBorder border, int which);
GV_EXTERN void Gv_SetBackgroundFromBorder(Gv_Window gvwin, Gv_3DBorder border);
GV_EXTERN void Gv_Draw3DRectangle(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x,
                                  int y, int width, int height, int borderWidth, int relief);
GV_EXTERN void Gv_Fill3DRectangle(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x,
                                  int y, int width, int height, int borderWidth, int relief);
/* leftRelief belongs to one side of the path through the points, so the order of the points
   matters: reversing it swaps the sides. */
GV_EXTERN void Gv_Draw3DPolygon(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border,
                                XPoint *pointPtr, int numPoints, int borderWidth, int leftRelief);
GV_EXTERN void Gv_Fill3DPolygon(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border,
                                XPoint *pointPtr, int numPoints, int borderWidth, int leftRelief);
GV_EXTERN void Gv_3DVerticalBevel(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x,
                                  int y, int width, int height, int leftBevel, int relief);
GV_EXTERN void Gv_3DHorizontalBevel(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x,
                                    int y, int width, int height, int leftIn, int rightIn,
                                    int topBevel, int relief);

/* The GC may be in use by others who asked for the same values, so treat it as read-only. Changing
   its foreground would change their drawing too; ask for another GC instead. */
GV_EXTERN GC Gv_GetGC(Gv_Window gvwin, unsigned long valueMask, XGCValues *valuePtr);
GV_EXTERN void Gv_FreeGC(Display *display, GC gc);

GV_EXTERN Pixmap Gv_GetBitmap(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name);
GV_EXTERN Pixmap Gv_AllocBitmapFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN Pixmap Gv_GetBitmapFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN void Gv_FreeBitmapFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN int Gv_DefineBitmap(Tcl_Interp *interp, const char *name, const char *source, int width,
                              int height);
/* The data comes without a length, so how much of it is read follows from width and height. Both
   must match the array. */
GV_EXTERN Pixmap Gv_GetBitmapFromData(Tcl_Interp *interp, Gv_Window gvwin, const char *source,
                                      int width, int height);
GV_EXTERN const char *Gv_NameOfBitmap(Display *display, Pixmap bitmap);
GV_EXTERN void Gv_SizeOfBitmap(Display *display, Pixmap bitmap, int *widthPtr, int *heightPtr);
/* The display is needed because a Pixmap is just a number that has meaning within one display.
   Colours, borders and fonts are pointers to records and are released without it. */
GV_EXTERN void Gv_FreeBitmap(Display *display, Pixmap bitmap);

GV_EXTERN Gv_Cursor Gv_GetCursor(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name);
/* One width and height describe both source and mask, so the two bitmaps must have the same size. */
GV_EXTERN Gv_Cursor Gv_GetCursorFromData(Tcl_Interp *interp, Gv_Window gvwin, const char *source,
                                         const char *mask, int width, int height, int xHot,
                                         int yHot, Gv_Uid fg, Gv_Uid bg);
GV_EXTERN Gv_Cursor Gv_AllocCursorFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN Gv_Cursor Gv_GetCursorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN void Gv_FreeCursorFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN const char *Gv_NameOfCursor(Display *display, Gv_Cursor cursor);
GV_EXTERN void Gv_FreeCursor(Display *display, Gv_Cursor cursor);

/* Returns a visual together with its depth and colormap, the same three values that
   Gv_SetWindowVisual takes, so they can be passed on as a matching set. */
GV_EXTERN Visual *Gv_GetVisual(Tcl_Interp *interp, Gv_Window gvwin, const char *string,
                               int *depthPtr, Colormap *colormapPtr);
GV_EXTERN Colormap Gv_GetColormap(Tcl_Interp *interp, Gv_Window gvwin, const char *string);
GV_EXTERN void Gv_FreeColormap(Display *display, Colormap colormap);
/* Adds a reference to a colormap the caller already has an id for, to be balanced by one more
   Gv_FreeColormap. */
GV_EXTERN void Gv_PreserveColormap(Display *display, Colormap colormap);

/* The parameters are those of XCreatePixmap, where the drawable just selects the screen. The depth
   is not taken from it and must be given. */
GV_EXTERN Pixmap Gv_GetPixmap(Display *display, Drawable d, int width, int height, int depth);
GV_EXTERN void Gv_FreePixmap(Display *display, Pixmap pixmap);

/* Atoms (config/gvAtom.cpp). */
GV_EXTERN Atom Gv_InternAtom(Gv_Window gvwin, const char *name);
/* An atom has meaning only on the display that issued it; the window tells which display that is. */
GV_EXTERN const char *Gv_GetAtomName(Gv_Window gvwin, Atom atom);

/* Pointer and focus (events/gvGrab.cpp, events/gvFocus.cpp). */
GV_EXTERN void Gv_UpdatePointer(Gv_Window gvwin, int x, int y, int state);
GV_EXTERN void Gv_GetRootCoords(Gv_Window gvwin, int *xPtr, int *yPtr);
/* Expects root coordinates. To look up a point inside a window, add the origin from
   Gv_GetRootCoords first: with an origin of (100, 50), the local point (10, 5) becomes (110, 55). */
GV_EXTERN Gv_Window Gv_CoordsToWindow(int rootX, int rootY, Gv_Window gvwin);
GV_EXTERN void Gv_GetVRootGeometry(Gv_Window gvwin, int *xPtr, int *yPtr, int *widthPtr,
                                   int *heightPtr);

/* Bindings (events/gvBind.cpp). */
GV_EXTERN void Gv_DeleteAllBindings(Gv_BindingTable bindingTable, ClientData object);

/* Platform (platform/). */
GV_EXTERN Window Gv_AttachHWND(Gv_Window gvwin, void *hwnd);
/* Windows handles appear as void * so that this header does not need the Windows headers. Callers
   cast them to HINSTANCE or HWND. */
GV_EXTERN void *Gv_GetHINSTANCE(void);
GV_EXTERN void *Gv_GetHWND(Window window);
GV_EXTERN Gv_Window Gv_HWNDToWindow(void *hwnd);
GV_EXTERN void Gv_PointerEvent(void *hwnd, int x, int y);
/* The int returned and *result are different things: *result is the LRESULT for the window
   procedure to hand back. Zero is a valid LRESULT, so it could not also tell whether the message
   was dealt with. */
GV_EXTERN int Gv_TranslateWinEvent(void *hwnd, unsigned int message, Gv_WParam wParam,
                                   Gv_LParam lParam, Gv_LParam *result);
GV_EXTERN void Gv_FreeXId(Display *display, XID xid);

/* Bindings of event sequences (events/gvBind.cpp). */
GV_EXTERN Gv_BindingTable Gv_CreateBindingTable(Tcl_Interp *interp);
GV_EXTERN void Gv_DeleteBindingTable(Gv_BindingTable bindingTable);
/* A binding is identified by table, object and event string, and the same three find it again in
   Gv_GetBinding and Gv_DeleteBinding. The result is an unsigned long and not a completion code, so
   do not compare it with TCL_OK or TCL_ERROR. */
GV_EXTERN unsigned long Gv_CreateBinding(Tcl_Interp *interp, Gv_BindingTable bindingTable,
                                         ClientData object, const char *eventString,
                                         const char *script, int append);
GV_EXTERN int Gv_DeleteBinding(Tcl_Interp *interp, Gv_BindingTable bindingTable, ClientData object,
                               const char *eventString);
GV_EXTERN const char *Gv_GetBinding(Tcl_Interp *interp, Gv_BindingTable bindingTable,
                                    ClientData object, const char *eventString);
/* Returns nothing directly; the list of bindings is left in the interpreter's result, replacing
   what was there. */
GV_EXTERN void Gv_GetAllBindings(Tcl_Interp *interp, Gv_BindingTable bindingTable,
                                 ClientData object);
/* numObjects must be the length of the objectPtr array, since one event is looked up for several
   objects in a single call. */
GV_EXTERN void Gv_BindEvent(Gv_BindingTable bindingTable, XEvent *eventPtr, Gv_Window gvwin,
                            int numObjects, ClientData *objectPtr);

/* Grabs (events/gvGrab.cpp). */
GV_EXTERN int Gv_Grab(Tcl_Interp *interp, Gv_Window gvwin, int grabGlobal);
GV_EXTERN void Gv_Ungrab(Gv_Window gvwin);

/* Selections and the clipboard (events/gvSelect.cpp, events/gvClipboard.cpp). */
/*
 * A selection handler stores up to maxBytes bytes of the selection, starting at byte offset,
 * into buffer and returns how many it stored, or -1 when it cannot supply the selection.
 */
typedef int(Gv_SelectionProc)(ClientData clientData, int offset, char *buffer, int maxBytes);
/* Receives one chunk (zero-terminated) of a retrieved selection; non-TCL_OK stops. */
typedef int(Gv_GetSelProc)(ClientData clientData, Tcl_Interp *interp, char *portion);
/* Told that the window lost a selection it owned. */
typedef void(Gv_LostSelProc)(ClientData clientData);
GV_EXTERN void Gv_CreateSelHandler(Gv_Window gvwin, Atom selection, Atom target,
                                   Gv_SelectionProc *proc, ClientData clientData, Atom format);
/* Takes no procedure: window, selection and target are enough to identify a handler. */
GV_EXTERN void Gv_DeleteSelHandler(Gv_Window gvwin, Atom selection, Atom target);
GV_EXTERN void Gv_OwnSelection(Gv_Window gvwin, Atom selection, Gv_LostSelProc *proc,
                               ClientData clientData);
GV_EXTERN void Gv_ClearSelection(Gv_Window gvwin, Atom selection);
/* The value may arrive in several chunks, so proc has to append to what it collected before and
   not overwrite it. */
GV_EXTERN int Gv_GetSelection(Tcl_Interp *interp, Gv_Window gvwin, Atom selection, Atom target,
                              Gv_GetSelProc *proc, ClientData clientData);
GV_EXTERN int Gv_ClipboardClear(Tcl_Interp *interp, Gv_Window gvwin);
/* No length is passed, so buffer must be zero-terminated and the data cannot contain a zero byte. */
GV_EXTERN int Gv_ClipboardAppend(Tcl_Interp *interp, Gv_Window gvwin, Atom type, Atom format,
                                 const char *buffer);

/* Fonts and text layouts (config/gvFont.cpp, config/gvTextLayout.cpp, platform/gvWinFont.cpp). */
/* Flags of Gv_MeasureChars and Gv_ComputeTextLayout. */
#define GV_WHOLE_WORDS 0x1
/* Matters to loops that advance by the amount that fitted: if the first character is wider than
   the limit, nothing fits, and without this flag such a loop would not move on. */
#define GV_AT_LEAST_ONE 0x2
#define GV_PARTIAL_OK 0x4
#define GV_IGNORE_TABS 0x8
#define GV_IGNORE_NEWLINES 0x10
/* GvFontMetrics: what Gv_GetFontMetrics reports. */
typedef struct GvFontMetrics {
    /* Measured up from the baseline, as descent is measured down. A line with its top at y 20 and
       an ascent of 12 has its baseline at 32; with a linespace of 15 the next baseline is at 47. */
    int ascent;
    int descent;
    int linespace;
} GvFontMetrics;
typedef struct Gv_TextLayout_ *Gv_TextLayout;
/* Has the signature of a Tcl_ObjCmdProc, so it can be registered with Tcl_CreateObjCommand. */
GV_EXTERN int Gv_FontObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                            Tcl_Obj *const objv[]);
GV_EXTERN Gv_Font Gv_GetFont(Tcl_Interp *interp, Gv_Window gvwin, const char *string);
GV_EXTERN Gv_Font Gv_AllocFontFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN Gv_Font Gv_GetFontFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN void Gv_FreeFont(Gv_Font gvfont);
GV_EXTERN void Gv_FreeFontFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN const char *Gv_NameOfFont(Gv_Font gvfont);
GV_EXTERN Font Gv_FontId(Gv_Font gvfont);
GV_EXTERN void Gv_GetFontMetrics(Gv_Font gvfont, GvFontMetrics *fmPtr);
/* numBytes counts bytes of Tcl's UTF-8 text and not characters. An accented letter such as e-acute
   takes two bytes, so a character count would cut the string short. */
GV_EXTERN int Gv_TextWidth(Gv_Font gvfont, const char *string, int numBytes);
GV_EXTERN void Gv_UnderlineChars(Display *display, Drawable drawable, GC gc, Gv_Font gvfont,
                                 const char *string, int x, int y, int firstByte, int lastByte);
/* The caller owns the dynamic string: initialise it before the call and free it afterwards. */
GV_EXTERN int Gv_PostscriptFontName(Gv_Font gvfont, Tcl_DString *dsPtr);
GV_EXTERN int Gv_MeasureChars(Gv_Font gvfont, const char *source, int numBytes, int maxLength,
                              int flags, int *lengthPtr);
GV_EXTERN void Gv_DrawChars(Display *display, Drawable drawable, GC gc, Gv_Font gvfont,
                            const char *source, int numBytes, int x, int y);
/* From here on the text layout functions count in characters, while the measuring and drawing
   calls above count in bytes. A two-character string holding e-acute and a digit is 2 here and 3
   there. */
GV_EXTERN Gv_TextLayout Gv_ComputeTextLayout(Gv_Font font, const char *string, int numChars,
                                             int wrapLength, Gv_Justify justify, int flags,
                                             int *widthPtr, int *heightPtr);
/* A layout belongs to the caller that computed it and is not shared like a font, so it is freed
   once. */
GV_EXTERN void Gv_FreeTextLayout(Gv_TextLayout textLayout);
GV_EXTERN void Gv_DrawTextLayout(Display *display, Drawable drawable, GC gc, Gv_TextLayout layout,
                                 int x, int y, int firstChar, int lastChar);
GV_EXTERN void Gv_UnderlineTextLayout(Display *display, Drawable drawable, GC gc,
                                      Gv_TextLayout layout, int x, int y, int underline);
/* Maps a point to a character index, where Gv_CharBbox goes from an index to a rectangle. */
GV_EXTERN int Gv_PointToChar(Gv_TextLayout layout, int x, int y);
GV_EXTERN int Gv_CharBbox(Gv_TextLayout layout, int index, int *xPtr, int *yPtr, int *widthPtr,
                          int *heightPtr);
GV_EXTERN int Gv_DistanceToTextLayout(Gv_TextLayout layout, int x, int y);
GV_EXTERN int Gv_IntersectTextLayout(Gv_TextLayout layout, int x, int y, int width, int height);
GV_EXTERN void Gv_TextLayoutToPostscript(Tcl_Interp *interp, Gv_TextLayout layout);

/* The option database (config/gvOption.cpp). */
GV_EXTERN void Gv_AddOption(Gv_Window gvwin, const char *name, const char *value, int priority);

/* Images and photos. */
#include "gvImage.h"

#endif /* GV_H */
