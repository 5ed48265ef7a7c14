/*
 * gvCanvas.h --
 *
 *	The canvas widget's records and the interface between the canvas core (canvas/gvCanvas.cpp),
 *	its tag searches (canvas/gvCanvTag.cpp), the item-support and geometry routines
 *	(canvas/gvCanvUtil.cpp) and the item types (one file each under canvas/). Item types written
 *	outside the library use the exported part of it.
 */
#ifndef GV_CANVAS_H
#define GV_CANVAS_H

#include "gvConfig.h"
#include "gvImage.h"
#include "gvInt.h"

struct GvCanvasRec;
typedef struct GvCanvasRec *Gv_Canvas;
struct Gv_ItemType;
struct GvTagExpr;
struct GvPostscriptJob;

/* Gv_Item.redrawFlags */
#define GV_ITEM_STATE_DEPENDANT 0x1
#define GV_ITEM_DONT_REDRAW 0x2
#define GV_ITEM_NEEDS_REDRAW 0x8

/*
 * Gv_Item: the header of every item record; the type's own fields follow it. Allocated by the
 * canvas (Tcl_Alloc of the type's record size, header zeroed) when `create` runs, freed by the
 * canvas after the type's delete procedure when the item is deleted or the canvas destroyed.
 * tags points at staticTagSpace or at an array allocated by the tags routines (freed with the
 * item). NULL links mean the end of the display list.
 */
typedef struct Gv_Item {
    int id;                   /* unique within the canvas, never reused */
    struct Gv_Item *nextPtr;  /* next item up the display list (drawn later) */
    Gv_Uid staticTagSpace[3]; /* initial tag storage */
    Gv_Uid *tagPtr;           /* staticTagSpace or an allocated array */
    int tagSpace;             /* capacity of tagPtr */
    int numTags;              /* tags in use */
    struct Gv_ItemType *typePtr;
    int x1, y1, x2, y2;      /* bounding box; x2, y2 just outside; empty: nothing to draw */
    struct Gv_Item *prevPtr; /* next item down the display list */
    int state;               /* GV_STATE_NULL (the canvas state applies), NORMAL, ... */
    int redrawFlags;         /* GV_ITEM_* */
    /* Kept by the canvas's spatial index (canvas/gvCanvGrid.cpp): */
    int order;            /* grows from the bottom of the display list to the top */
    short cellX1, cellY1; /* grid cells the item is filed in (inclusive) */
    short cellX2, cellY2; /* cellX1 > cellX2: not filed (or filed among the big items) */
} Gv_Item;

/* The type procedures (the object interface: every type here sets GV_TYPE_OBJS). */
typedef int(Gv_ItemCreateProc)(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                               Tcl_Obj *const objv[]);
typedef int(Gv_ItemConfigureProc)(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                                  Tcl_Obj *const objv[], int flags);
typedef int(Gv_ItemCoordProc)(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                              Tcl_Obj *const objv[]);
typedef void(Gv_ItemDeleteProc)(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
typedef void(Gv_ItemDisplayProc)(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                                 int x, int y, int width, int height);
typedef double(Gv_ItemPointProc)(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
typedef int(Gv_ItemAreaProc)(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr);
typedef int(Gv_ItemPostscriptProc)(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                   int prepass);
typedef void(Gv_ItemScaleProc)(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                               double scaleX, double scaleY);
typedef void(Gv_ItemTranslateProc)(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX,
                                   double deltaY);
typedef int(Gv_ItemIndexProc)(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                              Tcl_Obj *indexObj, int *indexPtr);
typedef void(Gv_ItemCursorProc)(Gv_Canvas canvas, Gv_Item *itemPtr, int index);
typedef int(Gv_ItemSelectionProc)(Gv_Canvas canvas, Gv_Item *itemPtr, int offset, char *buffer,
                                  int maxBytes);
typedef void(Gv_ItemInsertProc)(Gv_Canvas canvas, Gv_Item *itemPtr, int beforeThis,
                                Tcl_Obj *stringObj);
typedef void(Gv_ItemDCharsProc)(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last);

/* Gv_ItemType.flags */
#define GV_TYPE_ALWAYS_REDRAW 0x1
#define GV_TYPE_OBJS 0x80

/*
 * Gv_ItemType: the descriptor of an item type. Static data of the type's file (or of an
 * extension), linked into the process-wide registry by Gv_CreateItemType; never freed.
 * A NULL procedure slot means the type lacks that behaviour.
 */
typedef struct Gv_ItemType {
    const char *name;
    int itemSize;
    Gv_ItemCreateProc *createProc;
    Gv_ConfigTemplate *configSpecs;
    Gv_ItemConfigureProc *configProc;
    Gv_ItemCoordProc *coordProc;
    Gv_ItemDeleteProc *deleteProc;
    Gv_ItemDisplayProc *displayProc;
    int flags;
    Gv_ItemPointProc *pointProc;
    Gv_ItemAreaProc *areaProc;
    Gv_ItemPostscriptProc *postscriptProc;
    Gv_ItemScaleProc *scaleProc;
    Gv_ItemTranslateProc *translateProc;
    Gv_ItemIndexProc *indexProc;
    Gv_ItemCursorProc *icursorProc;
    Gv_ItemSelectionProc *selectionProc;
    Gv_ItemInsertProc *insertProc;
    Gv_ItemDCharsProc *dCharsProc;
    struct Gv_ItemType *nextPtr;
} Gv_ItemType;

/*
 * Gv_CanvasTextInfo: one per canvas (inside its record), shared with the text-like items.
 * The item pointers are NULL when there is no such item.
 */
typedef struct Gv_CanvasTextInfo {
    Gv_3DBorder selBorder;    /* -selectbackground */
    int selBorderWidth;       /* -selectborderwidth */
    XColor *selFgColorPtr;    /* -selectforeground */
    Gv_Item *selItemPtr;      /* item holding the selection */
    int selectFirst;          /* first selected character, -1 without a selection */
    int selectLast;           /* last selected character, -1 without a selection */
    Gv_Item *anchorItemPtr;   /* item holding the anchor */
    int selectAnchor;         /* anchor index */
    Gv_3DBorder insertBorder; /* -insertbackground */
    int insertWidth;          /* -insertwidth */
    int insertBorderWidth;    /* -insertborderwidth */
    Gv_Item *focusItemPtr;    /* item with the keyboard focus */
    int gotFocus;             /* the canvas window has the keyboard focus */
    int cursorOn;             /* blink phase */
} Gv_CanvasTextInfo;

/* Gv_Dash: a dash pattern (a list of lengths, or a character pattern when number < 0). */
typedef struct Gv_Dash {
    int number; /* 0 solid; n > 0 n lengths; n < 0 a pattern of -n characters */
    union {
        char *pt;      /* more than 4 bytes: a block owned by the record */
        char array[4]; /* up to 4 bytes inline */
    } pattern;
} Gv_Dash;

/*
 * Gv_Outline: line width, dashes, colours and stipples of an item's outline, embedded in the
 * item records. The colours, stipples and gc are owned and released by Gv_DeleteOutline
 * (through Gv_FreeOptions for the option-set ones); NULL/None means not set.
 */
typedef struct Gv_Outline {
    GC gc;
    double width, activeWidth, disabledWidth;
    int offset; /* dash offset */
    Gv_Dash dash, activeDash, disabledDash;
    GvOffsetSpec tsoffset;
    XColor *color, *activeColor, *disabledColor;
    Pixmap stipple, activeStipple, disabledStipple;
} Gv_Outline;

/*
 * Gv_SmoothMethod: a way of smoothing a polyline. Static data of its provider; the registry of
 * an interpreter links them (Gv_CreateSmoothMethod). coordProc with NULL outputs returns an
 * upper bound of the points it makes.
 */
typedef struct Gv_SmoothMethod {
    const char *name;
    int (*coordProc)(Gv_Canvas canvas, double *pointPtr, int numPoints, int numSteps,
                     XPoint xPoints[], double dblPoints[]);
    int (*postscriptProc)(Tcl_Interp *interp, Gv_Canvas canvas, double *coordPtr, int numPoints,
                          int numSteps);
} Gv_SmoothMethod;

/* Canvas flags (GvCanvasRec.flags). */
#define GV_CANVAS_REDRAW_PENDING 0x1
#define GV_CANVAS_REDRAW_BORDERS 0x2
#define GV_CANVAS_REPICK_NEEDED 0x4
#define GV_CANVAS_UPDATE_SCROLLBARS 0x20
#define GV_CANVAS_LEFT_GRABBED_ITEM 0x40
#define GV_CANVAS_REPICK_IN_PROGRESS 0x100
#define GV_CANVAS_BBOX_NOT_EMPTY 0x200

/*
 * GvCanvasRec: one per canvas widget. Allocated (zeroed) by Gv_CanvasObjCmd, freed through
 * Tcl_EventuallyFree once the window is destroyed (DestroyCanvas), so that a widget command,
 * a binding or a display pass holding it finishes first. The option members are owned by the
 * string engine; the items, the id table, the binding table and the binding expressions are
 * owned by the record. window is NULL once destruction has begun.
 */
typedef struct GvCanvasRec {
    Gv_Window window;
    Display *display;
    Tcl_Interp *interp;
    Tcl_Command widgetCmd;
    Gv_Item *firstItemPtr, *lastItemPtr;
    int borderWidth;
    Gv_3DBorder bgBorder;
    int relief;
    int highlightWidth;
    XColor *highlightBgColorPtr;
    XColor *highlightColorPtr;
    int inset;
    GC pixmapGC;
    int width, height;
    int redrawX1, redrawY1, redrawX2, redrawY2;
    int confine;
    Gv_CanvasTextInfo textInfo;
    int insertOnTime, insertOffTime;
    Tcl_TimerToken insertBlinkHandler;
    int xOrigin, yOrigin;
    int drawableXOrigin, drawableYOrigin;
    Gv_BindingTable bindingTable;
    Gv_Item *currentItemPtr;
    Gv_Item *newCurrentPtr;
    double closeEnough;
    XEvent pickEvent;
    unsigned int state;
    char *xScrollCmd, *yScrollCmd;
    int scrollX1, scrollY1, scrollX2, scrollY2;
    char *regionString;
    int xScrollIncrement, yScrollIncrement;
    int scanX, scanXOrigin, scanY, scanYOrigin;
    Gv_Item *hotPtr, *hotPrevPtr;
    Cursor cursor;
    char *takeFocus;
    double pixelsPerMM;
    int flags;
    int nextId;
    struct GvPostscriptJob *psInfo;
    Tcl_HashTable idTable;
    int canvasState;
    GvOffsetSpec tsoffset;
    struct GvTagExpr *bindTagExprs;
    struct GvCanvasGrid *grid; /* the spatial index; NULL: searches walk the display list */
    Tcl_HashTable *tagIndex;   /* uid -> items with that tag, built by searches; or NULL */
    Gv_Item **pendingItems;    /* items with GV_ITEM_NEEDS_REDRAW (Tcl_Alloc), or NULL */
    int numPending, pendingSpace;
    int pendingOverflow; /* too many to list: the next pass looks at every item */
    /* Test hook: what the display passes repainted since the counters were last cleared. */
    double repaintArea; /* pixels copied to the window */
    int repaintCount;   /* display passes that copied something */
    int lastRepaint[4]; /* window coordinates x1 y1 x2 y2 of the last copy */
} GvCanvasRec;

/* ---------------------------------------------------------------------------------------- */
/* Exported routines.                                                                        */

GV_EXTERN void Gv_CreateItemType(Gv_ItemType *typePtr);
GV_EXTERN Gv_ItemType *Gv_GetItemTypes(void);
GV_EXTERN void Gv_CanvasEventuallyRedraw(Gv_Canvas canvas, int x1, int y1, int x2, int y2);
GV_EXTERN Gv_Window Gv_CanvasGvwin(Gv_Canvas canvas);
GV_EXTERN Gv_CanvasTextInfo *Gv_CanvasGetTextInfo(Gv_Canvas canvas);
GV_EXTERN void Gv_CanvasDrawableCoords(Gv_Canvas canvas, double x, double y, short *drawableXPtr,
                                       short *drawableYPtr);
GV_EXTERN void Gv_CanvasWindowCoords(Gv_Canvas canvas, double x, double y, short *screenXPtr,
                                     short *screenYPtr);
GV_EXTERN int Gv_CanvasGetCoord(Tcl_Interp *interp, Gv_Canvas canvas, const char *string,
                                double *doublePtr);
GV_EXTERN int Gv_CanvasGetCoordFromObj(Tcl_Interp *interp, Gv_Canvas canvas, Tcl_Obj *obj,
                                       double *doublePtr);
GV_EXTERN void Gv_CanvasSetStippleOrigin(Gv_Canvas canvas, GC gc);
GV_EXTERN void Gv_CanvasSetOffset(Gv_Canvas canvas, GC gc, GvOffsetSpec *offset);
GV_EXTERN int Gv_CanvasTagsParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                     const char *value, char *widgRec, int offset);
GV_EXTERN const char *Gv_CanvasTagsPrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                             int offset, Tcl_FreeProc **freeProcPtr);
GV_INTERN int GvCanvasDashParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                    const char *value, char *widgRec, int offset);
GV_INTERN const char *GvCanvasDashPrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                            int offset, Tcl_FreeProc **freeProcPtr);
GV_EXTERN int Gv_GetDash(Tcl_Interp *interp, const char *value, Gv_Dash *dash);
GV_EXTERN void Gv_CreateOutline(Gv_Outline *outline);
GV_EXTERN void Gv_DeleteOutline(Display *display, Gv_Outline *outline);
GV_EXTERN int Gv_ConfigOutlineGC(XGCValues *gcValues, Gv_Canvas canvas, Gv_Item *item,
                                 Gv_Outline *outline);
GV_EXTERN int Gv_ChangeOutlineGC(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline);
GV_EXTERN int Gv_ResetOutlineGC(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline);

/* PostScript output (canvas/gvCanvPs.cpp): the routines item and image types write through. */
GV_EXTERN int Gv_PostscriptColor(Tcl_Interp *interp, Gv_PostscriptInfo psInfo, XColor *colorPtr);
GV_EXTERN int Gv_PostscriptFont(Tcl_Interp *interp, Gv_PostscriptInfo psInfo, Gv_Font gvfont);
GV_EXTERN int Gv_PostscriptBitmap(Tcl_Interp *interp, Gv_Window gvwin, Gv_PostscriptInfo psInfo,
                                  Pixmap bitmap, int startX, int startY, int width, int height);
GV_EXTERN int Gv_PostscriptStipple(Tcl_Interp *interp, Gv_Window gvwin, Gv_PostscriptInfo psInfo,
                                   Pixmap bitmap);
GV_EXTERN double Gv_PostscriptY(double y, Gv_PostscriptInfo psInfo);
GV_EXTERN void Gv_PostscriptPath(Tcl_Interp *interp, Gv_PostscriptInfo psInfo, double *coordPtr,
                                 int numPoints);
GV_EXTERN int Gv_PostscriptPhoto(Tcl_Interp *interp, Gv_PhotoBlock *blockPtr,
                                 Gv_PostscriptInfo psInfo, int width, int height);
GV_INTERN int GvPostscriptImage(Tcl_Interp *interp, Gv_Window gvwin, Gv_PostscriptInfo psInfo,
                                XImage *ximage, int x, int y, int width, int height);
GV_EXTERN int Gv_CanvasPsColor(Tcl_Interp *interp, Gv_Canvas canvas, XColor *colorPtr);
GV_EXTERN int Gv_CanvasPsFont(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Font gvfont);
GV_EXTERN int Gv_CanvasPsBitmap(Tcl_Interp *interp, Gv_Canvas canvas, Pixmap bitmap, int x, int y,
                                int width, int height);
GV_EXTERN int Gv_CanvasPsStipple(Tcl_Interp *interp, Gv_Canvas canvas, Pixmap bitmap);
GV_EXTERN double Gv_CanvasPsY(Gv_Canvas canvas, double y);
GV_EXTERN void Gv_CanvasPsPath(Tcl_Interp *interp, Gv_Canvas canvas, double *coordPtr,
                               int numPoints);
GV_EXTERN int Gv_CanvasPsOutline(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline);
GV_INTERN int GvMakeBezierPostscript(Tcl_Interp *interp, Gv_Canvas canvas, double *pointPtr,
                                     int numPoints, int numSteps);
GV_INTERN int GvCanvasPostscriptCmd(GvCanvasRec *canvasPtr, Tcl_Interp *interp, int argc,
                                    const char **argv);

/* Smoothing. */
GV_EXTERN void Gv_CreateSmoothMethod(Tcl_Interp *interp, const Gv_SmoothMethod *method);
GV_INTERN int GvSmoothParseProc(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                const char *value, char *widgRec, int offset);
GV_INTERN const char *GvSmoothPrintProc(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                        int offset, Tcl_FreeProc **freeProcPtr);
GV_INTERN int GvMakeBezierCurve(Gv_Canvas canvas, double *pointPtr, int numPoints, int numSteps,
                                XPoint xPoints[], double dblPoints[]);
GV_INTERN void GvBezierScreenPoints(Gv_Canvas canvas, double control[], int numSteps,
                                    XPoint *xPointPtr);
GV_INTERN void GvBezierPoints(double control[], int numSteps, double *coordPtr);
extern "C" const Gv_SmoothMethod gvBezierSmoothMethod;

/* Geometry. */
GV_INTERN double GvLineToPoint(double end1Ptr[2], double end2Ptr[2], double pointPtr[2]);
GV_INTERN int GvLineToArea(double end1Ptr[2], double end2Ptr[2], double rectPtr[4]);
GV_INTERN int GvThickPolyLineToArea(double *coordPtr, int numPoints, double width, int capStyle,
                                    int joinStyle, double *rectPtr);
GV_INTERN double GvPolygonToPoint(double *polyPtr, int numPoints, double *pointPtr);
GV_INTERN int GvPolygonToArea(double *polyPtr, int numPoints, double *rectPtr);
GV_INTERN double GvOvalToPoint(double ovalPtr[4], double width, int filled, double pointPtr[2]);
GV_INTERN int GvOvalToArea(double *ovalPtr, double *rectPtr);
GV_INTERN void GvIncludePoint(Gv_Item *itemPtr, double *pointPtr);
GV_INTERN void GvGetButtPoints(double p1[2], double p2[2], double width, int project, double m1[2],
                               double m2[2]);
GV_INTERN int GvGetMiterPoints(double p1[2], double p2[2], double p3[2], double width, double m1[2],
                               double m2[2]);
GV_INTERN void GvFillPolygon(Gv_Canvas canvas, double *coordPtr, int numPoints, Display *display,
                             Drawable drawable, GC gc, GC outlineGC);

/* ---------------------------------------------------------------------------------------- */
/* Inside the canvas.                                                                        */

/* The resolved state of an item: its own, or the canvas's when unset. */
#define GvItemState(canvas, item)                                                                  \
    (((item)->state == GV_STATE_NULL) ? (canvas)->canvasState : (item)->state)

/* The clientData bits of GvStateParseProc (config/gvUtil.cpp). */
#define GV_CANVAS_STATE_ALLOW_HIDDEN 0x2

/* The built-in types (one file each). */
extern "C" Gv_ItemType gvRectangleType;
extern "C" Gv_ItemType gvOvalType;
extern "C" Gv_ItemType gvLineType;
extern "C" Gv_ItemType gvPolygonType;
extern "C" Gv_ItemType gvArcType;
extern "C" Gv_ItemType gvTextType;
extern "C" Gv_ItemType gvBitmapType;
extern "C" Gv_ItemType gvImageType;
extern "C" Gv_ItemType gvWindowType;

/* Shared by the items placed by one anchor point (canvas/gvCanvUtil.cpp). */
GV_INTERN void GvAnchorBox(double x, double y, int anchor, int width, int height, int box[4]);
GV_INTERN void GvPsAnchorCorner(int anchor, int width, int height, double *xPtr, double *yPtr);
GV_INTERN int GvPointCoords(Tcl_Interp *interp, Gv_Canvas canvas, int objc, Tcl_Obj *const objv[],
                            double *xPtr, double *yPtr, int *setPtr);
GV_INTERN int GvPointCreateSplit(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                                 Tcl_Obj *const objv[]);
GV_INTERN int GvBoxCreateSplit(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                               Tcl_Obj *const objv[]);
GV_INTERN int GvIsOptionWord(Tcl_Obj *obj);
GV_INTERN int GvLeadingCoords(int objc, Tcl_Obj *const objv[]);
GV_INTERN double GvBoxToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_INTERN int GvBoxToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr);

/*
 * GvItemFill: the fill colours and stipples of an item (arc, polygon, rectangle, oval),
 * embedded in its record; set and released through its options. NULL/None: not set.
 */
typedef struct GvItemFill {
    XColor *color, *activeColor, *disabledColor;
    Pixmap stipple, activeStipple, disabledStipple;
} GvItemFill;

/* Shared by the items given by a box, with an outline or a fill (canvas/gvCanvUtil.cpp). */
GV_INTERN int GvBoxCoords(Tcl_Interp *interp, Gv_Canvas canvas, int objc, Tcl_Obj *const objv[],
                          double box[4], const char *listExpect, int *setPtr);
GV_INTERN double GvOutlineWidth(Gv_Canvas canvas, Gv_Item *itemPtr, Gv_Outline *outline);
GV_INTERN void GvScalePoints(double *coordPtr, int n, double originX, double originY, double scaleX,
                             double scaleY);
GV_INTERN void GvTranslatePoints(double *coordPtr, int n, double deltaX, double deltaY);
GV_INTERN void GvShownFill(Gv_Canvas canvas, Gv_Item *itemPtr, int state, const GvItemFill *fill,
                           XColor **colorPtr, Pixmap *stipplePtr);
GV_INTERN void GvReplaceFillGC(Gv_Canvas canvas, GC *gcPtr, XColor *color, Pixmap stipple,
                               XGCValues *gcValues, unsigned long mask);

/* Shared custom options of the item types (canvas/gvCanvUtil.cpp). */
extern "C" Gv_CustomOptionProcs gvCanvasTagsOption;
extern "C" Gv_CustomOptionProcs gvCanvasDashOption;
extern "C" Gv_CustomOptionProcs gvCanvasStateOption;
extern "C" Gv_CustomOptionProcs gvCanvasPixelOption;
extern "C" Gv_CustomOptionProcs gvCanvasOffsetOption;
extern "C" Gv_CustomOptionProcs gvCanvasSmoothOption;

/*
 * GvTagSearch: the state of one walk over the items matching a tagOrId. One per widget command
 * invocation, allocated by the first search (GvTagSearchScan) and freed by GvTagSearchDestroy
 * when the command returns. rewriteBuffer and expr are owned by it.
 */
typedef struct GvTagSearch {
    GvCanvasRec *canvasPtr;
    Gv_Item *currentPtr;
    Gv_Item *lastPtr;
    int searchOver;
    int type; /* 0 empty, 1 id, 2 all, 3 tag, 4 expression */
    int id;
    const char *string;
    int stringIndex;
    int stringLength;
    char *rewriteBuffer;
    unsigned int rewriteBufferAllocated;
    struct GvTagExpr *expr;
    Gv_Item **snapshot; /* a tag search through the tag index: its items (Tcl_Alloc), or NULL */
    int snapCount, snapPos;
} GvTagSearch;

#define GV_SEARCH_EMPTY 0
#define GV_SEARCH_ID 1
#define GV_SEARCH_ALL 2
#define GV_SEARCH_TAG 3
#define GV_SEARCH_EXPR 4

/*
 * GvTagExpr: a compiled tag expression. Allocated by GvTagExprCreate, freed by GvTagExprFree
 * (owned by a search, or by the canvas's binding-expression list).
 */
typedef struct GvTagExpr {
    struct GvTagExpr *next;
    Gv_Uid uid;
    Gv_Uid *uids;
    int allocated;
    int length;
    int index;
    int match;
} GvTagExpr;

GV_INTERN int GvTagSearchScan(GvCanvasRec *canvasPtr, Tcl_Obj *tagObj, GvTagSearch **searchPtrPtr);
GV_INTERN Gv_Item *GvTagSearchFirst(GvTagSearch *searchPtr);
GV_INTERN Gv_Item *GvTagSearchNext(GvTagSearch *searchPtr);
GV_INTERN void GvTagSearchDestroy(GvTagSearch *searchPtr);
GV_INTERN int GvTagSearchEvalExpr(GvTagExpr *expr, Gv_Item *itemPtr);
GV_INTERN void GvTagExprFree(GvTagExpr *expr);
GV_INTERN void GvCanvasInitUids(void);
GV_INTERN Gv_Uid GvCanvasAllUid(void);
GV_INTERN Gv_Uid GvCanvasCurrentUid(void);
GV_INTERN void GvTagIndexAdd(GvCanvasRec *canvasPtr, Gv_Item *itemPtr, Gv_Uid tag);
GV_INTERN void GvTagIndexForget(GvCanvasRec *canvasPtr, Gv_Uid tag);
GV_INTERN void GvTagIndexForgetItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr);
GV_INTERN void GvTagIndexAddItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr);
GV_INTERN void GvTagIndexFree(GvCanvasRec *canvasPtr);

/* The spatial index (canvas/gvCanvGrid.cpp). */
GV_INTERN void GvCanvasGridCreate(GvCanvasRec *canvasPtr);
GV_INTERN void GvCanvasGridDelete(GvCanvasRec *canvasPtr);
GV_INTERN void GvCanvasGridUpdate(GvCanvasRec *canvasPtr, Gv_Item *itemPtr);
GV_INTERN void GvCanvasGridRemove(GvCanvasRec *canvasPtr, Gv_Item *itemPtr);
GV_INTERN int GvCanvasGridCollect(GvCanvasRec *canvasPtr, int x1, int y1, int x2, int y2,
                                  Gv_Item ***itemsPtr);
GV_INTERN void GvCanvasRenumber(GvCanvasRec *canvasPtr);
GV_INTERN void GvCanvasItemBoxChanged(Gv_Canvas canvas, Gv_Item *itemPtr);

#endif /* GV_CANVAS_H */
