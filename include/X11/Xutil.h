/*
 * X11/Xutil.h --
 *
 *	The toolkit's own subset of the published Xlib utility interface: window-manager hint
 *	records, text properties, visual information, standard colormaps, regions, the compose
 *	status of key lookups and the keysym classification macros. No implementation code lives
 *	here.
 */
#ifndef GV_X11_XUTIL_H
#define GV_X11_XUTIL_H

#include <X11/Xlib.h>

/*
 * Size hints for the window manager. Filled by the caller; the flags say which fields are
 * meaningful.
 */
typedef struct {
    long flags; /* marks which fields in this structure are defined */
    int x, y;   /* obsolete for new window managers, but clients */
    int width, height;
    int min_width, min_height;
    int max_width, max_height;
    int width_inc, height_inc;
    struct {
        int x; /* numerator */
        int y; /* denominator */
    } min_aspect, max_aspect;
    int base_width, base_height; /* added by ICCCM version 1 */
    int win_gravity;             /* added by ICCCM version 1 */
} XSizeHints;

/* Flags of XSizeHints */
#define USPosition (1L << 0) /* user specified x, y */
#define USSize (1L << 1)     /* user specified width, height */

#define PPosition (1L << 2)   /* program specified position */
#define PSize (1L << 3)       /* program specified size */
#define PMinSize (1L << 4)    /* program specified minimum size */
#define PMaxSize (1L << 5)    /* program specified maximum size */
#define PResizeInc (1L << 6)  /* program specified resize increments */
#define PAspect (1L << 7)     /* program specified min and max aspect ratios */
#define PBaseSize (1L << 8)   /* program specified base for incrementing */
#define PWinGravity (1L << 9) /* program specified window gravity */

#define PAllHints (PPosition | PSize | PMinSize | PMaxSize | PResizeInc | PAspect)

/* Window-manager hints. Filled by the caller; the flags say which fields are meaningful. */
typedef struct {
    long flags;         /* marks which fields in this structure are defined */
    Bool input;         /* does this application rely on the window manager to get input? */
    int initial_state;  /* see below */
    Pixmap icon_pixmap; /* pixmap to be used as icon */
    Window icon_window; /* window to be used as icon */
    int icon_x, icon_y; /* initial position of icon */
    Pixmap icon_mask;   /* icon mask bitmap */
    XID window_group;   /* id of related window group */
} XWMHints;

/* Flags of XWMHints */
#define InputHint (1L << 0)
#define StateHint (1L << 1)
#define IconPixmapHint (1L << 2)
#define IconWindowHint (1L << 3)
#define IconPositionHint (1L << 4)
#define IconMaskHint (1L << 5)
#define WindowGroupHint (1L << 6)
#define AllHints                                                                                   \
    (InputHint | StateHint | IconPixmapHint | IconWindowHint | IconPositionHint | IconMaskHint |   \
     WindowGroupHint)
#define XUrgencyHint (1L << 8)

/* Initial states of XWMHints */
#define WithdrawnState 0
#define NormalState 1 /* most applications want to start this way */
#define IconicState 3 /* application wants to start as an icon */

/* Obsolete states, no longer defined by ICCCM */
#define DontCareState 0
#define ZoomState 2
#define InactiveState 4

/*
 * A text property: value holds nitems items of format bits each, in the given encoding.
 * value is allocated by the call that fills the record and freed with XFree; NULL means none.
 */
typedef struct {
    unsigned char *value; /* same as Property routines */
    Atom encoding;        /* prop type */
    int format;           /* prop data format: 8, 16, or 32 */
    unsigned long nitems; /* number of data items in value */
} XTextProperty;

/* Icon sizes preferred by the window manager. */
typedef struct {
    int min_width, min_height;
    int max_width, max_height;
    int width_inc, height_inc;
} XIconSize;

/* The instance and class names of a window; the strings belong to whoever filled the record. */
typedef struct {
    char *res_name;
    char *res_class;
} XClassHint;

/* State kept between key lookups for multi-key composition. */
typedef struct _XComposeStatus {
    XPointer compose_ptr; /* state table pointer */
    int chars_matched;    /* match state */
} XComposeStatus;

/*
 * Keysym classification. The numbers are those of the keysyms named in the comments
 * (X11/keysym.h), so these macros work without that header.
 */
#define IsKeypadKey(keysym) /* XK_KP_Space .. XK_KP_Equal */                                       \
    (((KeySym)(keysym) >= 0xff80) && ((KeySym)(keysym) <= 0xffbd))

#define IsPrivateKeypadKey(keysym)                                                                 \
    (((KeySym)(keysym) >= 0x11000000) && ((KeySym)(keysym) <= 0x1100FFFF))

#define IsCursorKey(keysym) /* XK_Home .. before XK_Select */                                      \
    (((KeySym)(keysym) >= 0xff50) && ((KeySym)(keysym) < 0xff60))

#define IsPFKey(keysym) /* XK_KP_F1 .. XK_KP_F4 */                                                 \
    (((KeySym)(keysym) >= 0xff91) && ((KeySym)(keysym) <= 0xff94))

#define IsFunctionKey(keysym) /* XK_F1 .. XK_F35 */                                                \
    (((KeySym)(keysym) >= 0xffbe) && ((KeySym)(keysym) <= 0xffe0))

#define IsMiscFunctionKey(keysym) /* XK_Select .. XK_Break */                                      \
    (((KeySym)(keysym) >= 0xff60) && ((KeySym)(keysym) <= 0xff6b))

/* XK_Shift_L .. XK_Hyper_R, XK_ISO_Lock .. XK_ISO_Level5_Lock, XK_Mode_switch, XK_Num_Lock */
#define IsModifierKey(keysym)                                                                      \
    ((((KeySym)(keysym) >= 0xffe1) && ((KeySym)(keysym) <= 0xffee)) ||                             \
     (((KeySym)(keysym) >= 0xfe01) && ((KeySym)(keysym) <= 0xfe13)) ||                             \
     ((KeySym)(keysym) == 0xff7e) || ((KeySym)(keysym) == 0xff7f))

/* A region: an opaque pointer to the platform layer's record. NULL means no region. */
typedef struct _XRegion *Region;

/* Results of XRectInRegion */
#define RectangleOut 0
#define RectangleIn 1
#define RectanglePart 2

/*
 * Information about a visual, matched by the Visual* mask bits in XGetVisualInfo. Lists
 * returned by XGetVisualInfo are freed with XFree.
 */
typedef struct {
    Visual *visual;
    VisualID visualid;
    int screen;
    int depth;
#if defined(__cplusplus)
    int c_class;
#else
    int class;
#endif
    unsigned long red_mask;
    unsigned long green_mask;
    unsigned long blue_mask;
    int colormap_size;
    int bits_per_rgb;
} XVisualInfo;

#define VisualNoMask 0x0
#define VisualIDMask 0x1
#define VisualScreenMask 0x2
#define VisualDepthMask 0x4
#define VisualClassMask 0x8
#define VisualRedMaskMask 0x10
#define VisualGreenMaskMask 0x20
#define VisualBlueMaskMask 0x40
#define VisualColormapSizeMask 0x80
#define VisualBitsPerRGBMask 0x100
#define VisualAllMask 0x1FF

/* A standard colormap: how to compute pixel values from colour channel levels. */
typedef struct {
    Colormap colormap;
    unsigned long red_max;
    unsigned long red_mult;
    unsigned long green_max;
    unsigned long green_mult;
    unsigned long blue_max;
    unsigned long blue_mult;
    unsigned long base_pixel;
    VisualID visualid; /* added by ICCCM version 1 */
    XID killid;        /* added by ICCCM version 1 */
} XStandardColormap;

#define ReleaseByFreeingColormap ((XID)1L) /* for killid field above */

#ifdef __cplusplus
extern "C" {
#endif

GV_XAPI XVisualInfo *XGetVisualInfo(Display *display, long vinfo_mask, XVisualInfo *vinfo_template,
                                    int *nitems_return);
GV_XAPI void XSetWMClientMachine(Display *display, Window w, XTextProperty *text_prop);
GV_XAPI Status XStringListToTextProperty(char **list, int count, XTextProperty *text_prop_return);

/* Regions */

#ifdef __cplusplus
}
#endif

#endif /* GV_X11_XUTIL_H */
