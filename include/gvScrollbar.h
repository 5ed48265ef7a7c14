/*
 * gvScrollbar.h --
 *
 *	The scrollbar widget: the record shared by the portable half (widgets/gvScrollbar.cpp)
 *	and the platform half (platform/gvWinScrollbar.cpp), and the procedures between them.
 */
#ifndef GV_SCROLLBAR_H
#define GV_SCROLLBAR_H

#include "gvInt.h"
#include "gvConfig.h"

/* GvScrollbarRec.flags */
#define GV_SCROLLBAR_REDRAW_PENDING 0x1
#define GV_SCROLLBAR_NEW_STYLE 0x2
#define GV_SCROLLBAR_FOCUSED 0x4

/* GvScrollbarRec.activeField and the results of GvpScrollbarPosition. */
#define GV_SCROLLBAR_OUTSIDE 0
#define GV_SCROLLBAR_TOP_ARROW 1
#define GV_SCROLLBAR_TOP_GAP 2
#define GV_SCROLLBAR_SLIDER 3
#define GV_SCROLLBAR_BOTTOM_GAP 4
#define GV_SCROLLBAR_BOTTOM_ARROW 5

/*
 * GvScrollbarRec: one per scrollbar. Allocated by the platform's GvpCreateScrollbar
 * (Tcl_Alloc, zeroed, large enough for the platform fields after it); freed through
 * Tcl_EventuallyFree once the window is destroyed. String members are owned copies made by
 * the configuration engine; NULL (or None) means "not set" for every pointer member.
 */
typedef struct GvScrollbarRec {
    Gv_Window window;            /* the widget's window; NULL once destroyed */
    Display *display;            /* its display */
    Tcl_Interp *interp;          /* interpreter */
    Tcl_Command instanceCmd;     /* the widget command */
    int vertical;                /* -orient: 1 vertical, 0 horizontal */
    int width;                   /* -width, pixels */
    char *command;               /* -command, or NULL */
    int commandSize;             /* bytes of command; 0 when there is none */
    int repeatDelay;             /* -repeatdelay (ms), stored only */
    int repeatInterval;          /* -repeatinterval (ms), stored only */
    int jump;                    /* -jump, stored only */
    int borderWidth;             /* -borderwidth */
    Gv_3DBorder background;      /* -background */
    Gv_3DBorder activeBorder;    /* -activebackground */
    XColor *troughColor;         /* -troughcolor */
    int relief;                  /* -relief */
    int highlightThickness;      /* -highlightthickness; negative taken as 0 */
    XColor *highlightBgColorPtr; /* -highlightbackground */
    XColor *highlightColorPtr;   /* -highlightcolor */
    int inset;                   /* highlightThickness + borderWidth */
    int elementBorderWidth;      /* -elementborderwidth; -1: borderWidth is used */
    int arrowLength;             /* arrow box length along the bar */
    int sliderFirst;             /* pixel of the slider's first end along the bar */
    int sliderLast;              /* pixel just past its last end */
    int activeField;             /* GV_SCROLLBAR_OUTSIDE, _TOP_ARROW, _SLIDER, _BOTTOM_ARROW */
    int activeRelief;            /* -activerelief */
    int totalUnits;              /* old form of "set" */
    int windowUnits;
    int firstUnit;
    int lastUnit;
    double firstFraction; /* visible part of the document, in [0, 1] */
    double lastFraction;
    Cursor cursor;   /* -cursor, or None */
    char *takeFocus; /* -takefocus, or NULL */
    int flags;       /* GV_SCROLLBAR_* */
} GvScrollbarRec;

/* The portable half (widgets/gvScrollbar.cpp). */
GV_INTERN void GvScrollbarEventProc(ClientData clientData, XEvent *eventPtr);
GV_INTERN void GvScrollbarEventuallyRedraw(GvScrollbarRec *scrollPtr);
GV_INTERN Gv_ConfigTemplate *GvScrollbarTemplate(void);

/* The platform half (platform/gvWinScrollbar.cpp). */
GV_INTERN GvScrollbarRec *GvpCreateScrollbar(Gv_Window gvwin);
GV_INTERN void GvpDestroyScrollbar(GvScrollbarRec *scrollPtr);
GV_INTERN void GvpDisplayScrollbar(ClientData clientData);
GV_INTERN void GvpComputeScrollbarGeometry(GvScrollbarRec *scrollPtr);
GV_INTERN void GvpConfigureScrollbar(GvScrollbarRec *scrollPtr);
GV_INTERN int GvpScrollbarPosition(GvScrollbarRec *scrollPtr, int x, int y);
GV_INTERN const GvClassProcs *GvpScrollbarClassProcs(void);
GV_INTERN void GvpInstallScrollbarBinding(Tcl_Interp *interp, Gv_Window gvwin);

#endif /* GV_SCROLLBAR_H */
