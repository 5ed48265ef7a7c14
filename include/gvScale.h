/*
 * gvScale.h --
 *
 *	The scale widget's record and the routines shared by its portable half
 *	(widgets/gvScale.cpp) and its platform half (platform/gvWinScale.cpp).
 */
#ifndef GV_SCALE_H
#define GV_SCALE_H

#include "gvInt.h"
#include "gvConfig.h"
#include "gvFont.h"

/* GvScaleRec.flags */
#define GV_SCALE_DRAW_SLIDER 0x1
#define GV_SCALE_DRAW_REST 0x2
#define GV_SCALE_DRAW_QUEUED 0x4
#define GV_SCALE_RUN_COMMAND 0x10
#define GV_SCALE_WRITING_VAR 0x20
#define GV_SCALE_FORCE_SET 0x40
#define GV_SCALE_FOCUSED 0x80
#define GV_SCALE_GONE 0x100

/* GvpScaleElement results. */
#define GV_SCALE_OUTSIDE 0
#define GV_SCALE_TROUGH1 1
#define GV_SCALE_SLIDER 2
#define GV_SCALE_TROUGH2 3

/* Room for a formatted value, whatever -digits asks for. */
#define GV_SCALE_VALUE_SPACE 400

/*
 * GvScaleRec: one per scale widget. Allocated (zeroed, Tcl_Alloc) by GvpCreateScale, freed by
 * GvpDestroyScale through Tcl_EventuallyFree once no command or redisplay holds it. Option
 * members are owned by the object engine; a NULL pointer (or None) means "not set".
 */
typedef struct GvScaleRec {
    Gv_Window window;                /* the widget's window; NULL after tear-down */
    Display *display;                /* its display */
    Tcl_Interp *interp;              /* interpreter */
    Tcl_Command instanceCmd;         /* the widget command */
    Gv_OptionTable optionTable;      /* compiled options */
    int orient;                      /* -orient: 0 horizontal, 1 vertical */
    int width;                       /* -width: trough thickness in pixels */
    int length;                      /* -length: desired long dimension in pixels */
    double value;                    /* current value */
    Tcl_Obj *variable;               /* -variable: name of a global variable, or NULL */
    double from, to;                 /* -from, -to */
    double tickInterval;             /* -tickinterval; 0 means no ticks */
    double resolution;               /* -resolution; 0 or less means no rounding */
    int digits;                      /* -digits; 0 or less: the other options decide */
    char valueFormat[16];            /* printf format for values */
    double bigIncrement;             /* -bigincrement (for the class bindings) */
    char *command;                   /* -command, or NULL */
    int repeatDelay, repeatInterval; /* -repeatdelay, -repeatinterval */
    char *label;                     /* -label, or NULL */
    int labelChars;                  /* bytes of label, 0 without one */
    int state;                       /* -state: GV_STATE_ACTIVE, _DISABLED, _NORMAL */
    int borderWidth;                 /* -borderwidth */
    Gv_3DBorder background;          /* -background */
    Gv_3DBorder activeBackground;    /* -activebackground */
    int sliderRelief;                /* -sliderrelief */
    XColor *troughColor;             /* -troughcolor */
    GC troughFillGC;                 /* shared GC: foreground the trough colour, or None */
    GC blitGC;                       /* shared GC without graphics exposures, or None */
    Gv_Font font;                    /* -font */
    XColor *foreground;              /* -foreground */
    GC textGC;                       /* shared GC: foreground and font, or None */
    int relief;                      /* -relief */
    int highlightThickness;          /* -highlightthickness */
    Gv_3DBorder highlightBackground; /* -highlightbackground */
    XColor *highlightColor;          /* -highlightcolor */
    int frameInset;                  /* highlightThickness + borderWidth */
    int sliderLength;                /* -sliderlength */
    int showValue;                   /* -showvalue */
    int labelTop, valueTop, troughTop, tickTop;               /* horizontal layout */
    int tickTextRight, valueTextRight, troughLeft, labelLeft; /* vertical layout */
    int textRowHeight;                                        /* font line spacing + 2 */
    Cursor cursor;                                            /* -cursor, or None */
    Tcl_Obj *takeFocus;                                       /* -takefocus, or NULL */
    int flags;                                                /* GV_SCALE_* */
    int configuredWidth;  /* size at the last ConfigureNotify (0 before any): a move alone */
    int configuredHeight; /* keeps the drawing, which the native window carries along */
} GvScaleRec;

/* Portable half (widgets/gvScale.cpp). */
GV_INTERN double GvRoundToResolution(GvScaleRec *scalePtr, double value);
GV_INTERN void GvScaleSetValue(GvScaleRec *scalePtr, double value, int setVariable,
                               int invokeCommand);
GV_INTERN int GvScaleValueToPixel(GvScaleRec *scalePtr, double value);
GV_INTERN double GvScalePixelToValue(GvScaleRec *scalePtr, int x, int y);
GV_INTERN void GvEventuallyRedrawScale(GvScaleRec *scalePtr, int what);

/* Platform half (platform/gvWinScale.cpp). */
GV_INTERN GvScaleRec *GvpCreateScale(Gv_Window gvwin);
GV_INTERN void GvpDestroyScale(GvScaleRec *scalePtr);
GV_INTERN void GvpDisplayScale(ClientData clientData);
GV_INTERN int GvpScaleElement(GvScaleRec *scalePtr, int x, int y);

#endif /* GV_SCALE_H */
