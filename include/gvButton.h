/*
 * gvButton.h --
 *
 *	The button family (label, button, checkbutton, radiobutton) and the frame family (frame,
 *	toplevel): the button record shared by the portable half (widgets/gvButton.cpp) and the
 *	platform half (platform/gvWinButton.cpp), and the procedures between them.
 */
#ifndef GV_BUTTON_H
#define GV_BUTTON_H

#include "gvInt.h"
#include "gvConfig.h"
#include "gvFont.h"

/* Kinds of button-family widget (GvButtonRec.kind). */
#define GV_KIND_LABEL 0
#define GV_KIND_BUTTON 1
#define GV_KIND_CHECKBUTTON 2
#define GV_KIND_RADIOBUTTON 3

/* GvButtonRec.flags */
#define GV_BUTTON_REDRAW_QUEUED 0x1
#define GV_BUTTON_SELECTED 0x2
#define GV_BUTTON_FOCUSED 0x4
#define GV_BUTTON_GONE 0x8

/*
 * GvButtonRec: one per label, button, checkbutton or radiobutton. Allocated by the platform's
 * GvpCreateButton (Tcl_Alloc, zeroed, large enough for the platform fields at the end); freed
 * through Tcl_EventuallyFree once the widget is torn down. The "obj" members hold value
 * objects whose references belong to the option engine; NULL (or None) means "not set" for
 * every pointer member.
 */
typedef struct GvButtonRec {
    Gv_Window window;               /* the widget's window; NULL once destruction has begun */
    Display *display;               /* its display */
    Tcl_Interp *interp;             /* interpreter */
    Tcl_Command instanceCmd;        /* the widget command */
    int kind;                       /* GV_KIND_* */
    Gv_OptionTable optionTable;     /* the compiled template of the kind */
    Tcl_Obj *text;                  /* -text */
    int underline;                  /* -underline: character to underline, -1 none */
    Tcl_Obj *textVariable;          /* -textvariable, or NULL */
    Pixmap bitmap;                  /* -bitmap, or None */
    Tcl_Obj *image;                 /* -image, or NULL */
    ClientData imageInstance;       /* the image manager's instance for -image, or NULL */
    Tcl_Obj *selectImage;           /* -selectimage, or NULL */
    ClientData selectImageInstance; /* its instance, or NULL */
    int state;                      /* -state: GV_STATE_ACTIVE, _DISABLED, _NORMAL */
    Gv_3DBorder background;         /* -background */
    Gv_3DBorder activeBackground;   /* -activebackground */
    Tcl_Obj *borderWidthObj;        /* -borderwidth */
    int borderWidth;
    int relief;                     /* -relief */
    Tcl_Obj *highlightThicknessObj; /* -highlightthickness */
    int highlightThickness;
    Gv_3DBorder highlightBackground; /* -highlightbackground */
    XColor *highlightColor;          /* -highlightcolor */
    int contentInset;                /* computed: window edge to content area */
    Gv_Font font;                    /* -font */
    XColor *foreground;              /* -foreground */
    XColor *activeForeground;        /* -activeforeground, or NULL */
    XColor *disabledForeground;      /* -disabledforeground, or NULL */
    GC textGC;                       /* shared GC for normal text */
    GC activeGC;                     /* shared GC for active text, or None */
    GC grayedGC;                     /* shared GC for disabled text or the disabled stipple */
    Pixmap grayStipple;              /* "gray50", obtained when first needed, or None */
    GC blitGC;                       /* shared default GC copying the picture to the window */
    Tcl_Obj *widthObj;               /* -width; width is computed by configure */
    int width;
    Tcl_Obj *heightObj; /* -height; likewise */
    int height;
    Tcl_Obj *wrapLengthObj; /* -wraplength (pixels) */
    int wrapLength;
    Tcl_Obj *padXObj; /* -padx (pixels) */
    int padX;
    Tcl_Obj *padYObj; /* -pady (pixels) */
    int padY;
    int anchor;              /* -anchor */
    int justify;             /* -justify */
    int indicatorOn;         /* -indicatoron; 0 for labels and buttons */
    Gv_3DBorder selectColor; /* -selectcolor, or NULL */
    int layoutWidth;         /* size of the text layout */
    int layoutHeight;
    Gv_TextLayout layout; /* the text layout, or NULL */
    int indicatorRoom;    /* horizontal room left of the content for the indicator */
    int indicatorSize;    /* height of the indicator picture */
    int defaultMode;      /* -default: GV_STATE_ACTIVE, _DISABLED, _NORMAL */
    Tcl_Obj *variable;    /* -variable of checkbuttons and radiobuttons */
    Tcl_Obj *onValue;     /* -onvalue; -value of radiobuttons */
    Tcl_Obj *offValue;    /* -offvalue */
    Cursor cursor;        /* -cursor, or None */
    Tcl_Obj *takeFocus;   /* -takefocus, or NULL */
    Tcl_Obj *command;     /* -command, or NULL */
    int flags;            /* GV_BUTTON_* */
    int configuredWidth;  /* size at the last ConfigureNotify (0 before any): a move alone */
    int configuredHeight; /* keeps the drawing, which the native window carries along */
} GvButtonRec;

/* The portable half (widgets/gvButton.cpp). */
GV_INTERN int Gv_LabelObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_ButtonObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_CheckbuttonObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_RadiobuttonObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int GvInvokeButton(GvButtonRec *butPtr);
GV_INTERN void GvButtonWorldChanged(ClientData instanceData);

/* The platform half (platform/gvWinButton.cpp). */
GV_INTERN void GvpButtonSetDefaults(Gv_OptionTemplate *templatePtr);
GV_INTERN GvButtonRec *GvpCreateButton(Gv_Window gvwin);
GV_INTERN void GvpDestroyButton(GvButtonRec *butPtr);
GV_INTERN void GvpDisplayButton(ClientData clientData);
GV_INTERN void GvpComputeButtonGeometry(GvButtonRec *butPtr);
GV_INTERN Window GvpMakeButtonWindow(Gv_Window gvwin, Window parent, ClientData instanceData);

/* The frame family (widgets/gvFrame.cpp). */
GV_INTERN int Gv_FrameObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN int Gv_ToplevelObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);
GV_INTERN void GvInstallFrameMenu(Gv_Window gvwin);

#endif /* GV_BUTTON_H */
