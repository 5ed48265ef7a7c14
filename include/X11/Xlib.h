/*
 * X11/Xlib.h --
 *
 *	The toolkit's own subset of the published Xlib interface: the display, screen and visual
 *	records, graphics-context values, images, the event records and the prototypes of the
 *	Xlib calls that the Windows platform layer emulates over USER and GDI. Record layouts and
 *	signatures follow the published ones, so code written against Xlib compiles unchanged;
 *	key events carry two extra fields at the end (typedChars, typedCount). No implementation
 *	code lives here.
 *
 *	Ownership: unless a record says otherwise, the caller supplies the storage of a record
 *	passed to a call (usually on its stack) and the call only reads or fills it.
 */
#ifndef GV_X11_XLIB_H
#define GV_X11_XLIB_H

#include <stddef.h>
#include <X11/X.h>

/*
 * GV_XAPI: the one export rule of the Xlib subset. Every function declared here is part of
 * the toolkit's C interface and exported by gvlib (its Xlib-subset stubs table reaches most of
 * them too); everything else imports them.
 */
#ifndef GV_XAPI
#ifdef BUILD_gvlib
#define GV_XAPI __declspec(dllexport)
#else
#define GV_XAPI __declspec(dllimport)
#endif
#endif

#ifndef _Xconst
#define _Xconst const
#endif

#ifdef __cplusplus
#define _XFUNCPROTOBEGIN extern "C" {
#define _XFUNCPROTOEND }
#else
#define _XFUNCPROTOBEGIN
#define _XFUNCPROTOEND
#endif

typedef int Bool;
typedef int Status;
#define True 1
#define False 0

#define QueuedAlready 0
#define QueuedAfterReading 1
#define QueuedAfterFlush 2

typedef char *XPointer;

struct _XDisplay;

/*
 * Extension data hung on a record (ext_data fields). Allocated and freed by whoever hangs it;
 * NULL in an ext_data field means none.
 */
typedef struct _XExtData {
    int number;                                       /* number returned by the extension */
    struct _XExtData *next;                           /* next item on the list, or NULL */
    int (*free_private)(struct _XExtData *extension); /* frees private_data, or NULL */
    XPointer private_data;                            /* data private to the extension */
} XExtData;

/*
 * Values of a graphics context, selected by the GC* mask bits. Filled by the caller for
 * XCreateGC/XChangeGC; fields whose bit is not in the mask are ignored.
 */
typedef struct {
    int function;             /* GXcopy and relatives */
    unsigned long plane_mask; /* plane mask */
    unsigned long foreground; /* foreground pixel */
    unsigned long background; /* background pixel */
    int line_width;           /* line width in pixels */
    int line_style;           /* LineSolid, LineOnOffDash, LineDoubleDash */
    int cap_style;            /* CapNotLast, CapButt, CapRound, CapProjecting */
    int join_style;           /* JoinMiter, JoinRound, JoinBevel */
    int fill_style;           /* FillSolid, FillTiled, FillStippled, FillOpaqueStippled */
    int fill_rule;            /* EvenOddRule, WindingRule */
    int arc_mode;             /* ArcChord, ArcPieSlice */
    Pixmap tile;              /* tile pixmap for tiling operations */
    Pixmap stipple;           /* stipple bitmap (depth 1) */
    int ts_x_origin;          /* offset for tile or stipple operations */
    int ts_y_origin;
    Font font;               /* default text font */
    int subwindow_mode;      /* ClipByChildren, IncludeInferiors */
    Bool graphics_exposures; /* whether copies generate exposures */
    int clip_x_origin;       /* origin for clipping */
    int clip_y_origin;
    Pixmap clip_mask; /* bitmap clipping, or None */
    int dash_offset;  /* patterned or dashed line information */
    char dashes;
} XGCValues;

/*
 * A graphics context: an opaque pointer to the platform layer's own record (struct _XGC is
 * defined there). Made by XCreateGC, freed by XFreeGC; NULL means no GC.
 */
typedef struct _XGC *GC;

/*
 * A visual: how pixel values map to colours. Owned by the display (made when the display is
 * opened, freed when it is closed).
 */
typedef struct {
    XExtData *ext_data; /* hook for extension data */
    VisualID visualid;  /* visual id of this visual */
#if defined(__cplusplus)
    int c_class; /* StaticGray ... DirectColor */
#else
    int class; /* StaticGray ... DirectColor */
#endif
    unsigned long red_mask; /* masks of the colour channels (TrueColor, DirectColor) */
    unsigned long green_mask;
    unsigned long blue_mask;
    int bits_per_rgb; /* log base 2 of distinct colour values */
    int map_entries;  /* colour map entries */
} Visual;

/* The visuals of one depth of a screen. Owned by the screen; visuals is NULL when nvisuals 0. */
typedef struct {
    int depth;       /* this depth (Z) of the depth */
    int nvisuals;    /* number of Visual types at this depth */
    Visual *visuals; /* list of visuals possible at this depth */
} Depth;

/*
 * A screen of a display. Owned by the display: its screens array is allocated when the display
 * is opened and freed when it is closed.
 */
typedef struct {
    XExtData *ext_data;        /* hook for extension data */
    struct _XDisplay *display; /* back pointer to the display */
    Window root;               /* root window id */
    int width, height;         /* width and height of the screen in pixels */
    int mwidth, mheight;       /* width and height in millimetres */
    int ndepths;               /* number of depths possible */
    Depth *depths;             /* list of allowable depths, or NULL */
    int root_depth;            /* bits per pixel */
    Visual *root_visual;       /* root visual */
    GC default_gc;             /* GC for the root depth, or NULL */
    Colormap cmap;             /* default colormap */
    unsigned long white_pixel; /* white and black pixel values */
    unsigned long black_pixel;
    int max_maps, min_maps; /* max and min colormaps */
    int backing_store;      /* NotUseful, WhenMapped, Always */
    Bool save_unders;
    long root_input_mask; /* initial root input mask */
} Screen;

/* A pixmap format supported by the display. Owned by the display. */
typedef struct {
    XExtData *ext_data; /* hook for extension data */
    int depth;          /* depth of this image format */
    int bits_per_pixel; /* bits per pixel at this depth */
    int scanline_pad;   /* scanline must be padded to this multiple */
} ScreenFormat;

/*
 * The display connection. On this platform it is emulated: the platform layer allocates the
 * record when the display is opened and frees it (with its name and screens) when the display
 * is closed. Fields that this platform does not model are kept as opaque pointers or plain
 * numbers so that the published layout and macros still hold. A NULL Display pointer means no
 * display is open.
 */
typedef struct _XDisplay {
    XExtData *ext_data;              /* hook for extension data */
    void *free_funcs;                /* internal free functions */
    int fd;                          /* connection number */
    int conn_checker;                /* connection checker (unused here) */
    int proto_major_version;         /* major version of the server's protocol */
    int proto_minor_version;         /* minor version of the server's protocol */
    char *vendor;                    /* vendor of the server */
    XID resource_base;               /* resource id base */
    XID resource_mask;               /* resource id mask bits */
    XID resource_id;                 /* allocator current id */
    int resource_shift;              /* allocator shift to correct bits */
    void *resource_alloc;            /* resource id allocator */
    int byte_order;                  /* screen byte order, LSBFirst or MSBFirst */
    int bitmap_unit;                 /* padding and data requirements */
    int bitmap_pad;                  /* padding requirements on bitmaps */
    int bitmap_bit_order;            /* LSBFirst or MSBFirst */
    int nformats;                    /* number of pixmap formats in the list */
    ScreenFormat *pixmap_format;     /* pixmap format list, or NULL */
    int vnumber;                     /* protocol version */
    int release;                     /* release of the server */
    void *head, *tail;               /* input event queue */
    int qlen;                        /* length of the input event queue */
    unsigned long last_request_read; /* serial of the last event read */
    unsigned long request;           /* serial of the last request */
    char *last_req;                  /* beginning of the last request, or dummy */
    char *buffer;                    /* output buffer starting address */
    char *bufptr;                    /* output buffer index pointer */
    char *bufmax;                    /* output buffer maximum + 1 address */
    unsigned max_request_size;       /* maximum number of 32-bit words in a request */
    void *db;                        /* resource database */
    void *synchandler;               /* synchronisation handler */
    char *display_name;              /* name of the display, owned by the record */
    int default_screen;              /* default screen for operations */
    int nscreens;                    /* number of screens */
    Screen *screens;                 /* the screens (nscreens of them) */
    unsigned long motion_buffer;     /* size of the motion buffer */
    unsigned long flags;             /* internal connection flags */
    int min_keycode;                 /* minimum defined keycode */
    int max_keycode;                 /* maximum defined keycode */
    KeySym *keysyms;                 /* this server's keysyms, or NULL */
    void *modifiermap;               /* this server's modifier keymap, or NULL */
    int keysyms_per_keycode;         /* number of keysyms per keycode */
    char *xdefaults;                 /* contents of the defaults from the server, or NULL */
    char *scratch_buffer;            /* place to hang scratch data */
    unsigned long scratch_length;    /* length of the scratch buffer */
    int ext_number;                  /* extension number on this display */
    void *ext_procs;                 /* extensions initialised on this display */
    void *event_vec[128];            /* wire-to-event conversion procedures */
    void *wire_vec[128];             /* event-to-wire conversion procedures */
    KeySym lock_meaning;             /* for XLookupString */
    void *lock;                      /* multi-thread locking information */
    void *async_handlers;            /* for internal asynchronous replies */
    unsigned long bigreq_size;       /* maximum size with big requests */
    void *lock_fns;                  /* pointers to the threads functions */
    void *idlist_alloc;              /* id list allocator */
    void *key_bindings;              /* rebound keysyms */
    Font cursor_font;                /* for XCreateFontCursor */
    void *atoms;                     /* atom hash table */
    unsigned int mode_switch;        /* keyboard group modifiers */
    unsigned int num_lock;           /* keyboard num-lock modifier */
    void *context_db;                /* context database */
    void *error_vec;                 /* unhandled error procedures */
    struct {
        XPointer defaultCCCs; /* default colour conversion contexts */
        XPointer clientCmaps; /* client colormaps */
        XPointer perVisualIntensityMaps;
    } cms;
    void *im_filters;                    /* input-method event filters */
    void *qfree;                         /* unused event queue elements */
    unsigned long next_event_serial_num; /* inserted into the queue elements */
    void *flushes;                       /* flush hooks */
    void *im_fd_info;                    /* input-method file descriptors */
    int im_fd_length;                    /* number of im_fd_info entries */
    void *conn_watchers;                 /* connection watchers */
    int watcher_count;                   /* number of conn_watchers */
    XPointer filedes;                    /* poll structures for internal connections */
    void *savedsynchandler;              /* user synchronisation handler while locked */
    XID resource_max;                    /* allocator maximum id */
    int xcmisc_opcode;                   /* major opcode of XC-MISC */
    void *xkb_info;                      /* keyboard extension information */
    void *trans_conn;                    /* transport connection */
    void *xcb;                           /* protocol connection */
    void *private_data;                  /* this platform's own data hung on the display, or NULL */
} Display;

/* Compatibility name of the display record used by the accessor macros. */
typedef Display *_XPrivDisplay;

/* Window attributes to set, selected by the CW* mask bits (XChangeWindowAttributes). */
typedef struct {
    Pixmap background_pixmap;       /* background, None, or ParentRelative */
    unsigned long background_pixel; /* background pixel */
    Pixmap border_pixmap;           /* border of the window or CopyFromParent */
    unsigned long border_pixel;     /* border pixel value */
    int bit_gravity;                /* one of the bit gravity values */
    int win_gravity;                /* one of the window gravity values */
    int backing_store;              /* NotUseful, WhenMapped, Always */
    unsigned long backing_planes;   /* planes to be preserved if possible */
    unsigned long backing_pixel;    /* value to use in restoring planes */
    Bool save_under;                /* should bits under be saved? (popups) */
    long event_mask;                /* set of events that should be saved */
    long do_not_propagate_mask;     /* set of events that should not propagate */
    Bool override_redirect;         /* boolean value for override_redirect */
    Colormap colormap;              /* colormap to be associated with the window */
    Cursor cursor;                  /* cursor to be displayed (or None) */
} XSetWindowAttributes;

/* Window attributes as reported by XGetWindowAttributes (filled by the call). */
typedef struct {
    int x, y;          /* location of the window */
    int width, height; /* width and height of the window */
    int border_width;  /* border width of the window */
    int depth;         /* depth of the window */
    Visual *visual;    /* the associated visual */
    Window root;       /* root of the screen containing the window */
#if defined(__cplusplus)
    int c_class; /* InputOutput, InputOnly */
#else
    int class; /* InputOutput, InputOnly */
#endif
    int bit_gravity;              /* one of the bit gravity values */
    int win_gravity;              /* one of the window gravity values */
    int backing_store;            /* NotUseful, WhenMapped, Always */
    unsigned long backing_planes; /* planes to be preserved if possible */
    unsigned long backing_pixel;  /* value to be used when restoring planes */
    Bool save_under;              /* whether bits under are saved */
    Colormap colormap;            /* colormap to be associated with the window */
    Bool map_installed;           /* whether the colormap is currently installed */
    int map_state;                /* IsUnmapped, IsUnviewable, IsViewable */
    long all_event_masks;         /* set of events all people have interest in */
    long your_event_mask;         /* my event mask */
    long do_not_propagate_mask;   /* set of events that should not propagate */
    Bool override_redirect;       /* boolean value for override_redirect */
    Screen *screen;               /* back pointer to the correct screen */
} XWindowAttributes;

/* A host address of the access list. Lists returned by XListHosts are freed with XFree. */
typedef struct {
    int family;    /* for example FamilyInternet */
    int length;    /* length of the address, in bytes */
    char *address; /* pointer to where to find the bytes */
} XHostAddress;

/*
 * An image in client memory. Made by XCreateImage or XGetImage and freed through its
 * destroy_image slot (XDestroyImage), which also frees data. A NULL slot means the operation
 * is not available for this image.
 */
typedef struct _XImage {
    int width, height;      /* size of the image */
    int xoffset;            /* number of pixels offset in the X direction */
    int format;             /* XYBitmap, XYPixmap, ZPixmap */
    char *data;             /* pointer to the image data */
    int byte_order;         /* data byte order, LSBFirst or MSBFirst */
    int bitmap_unit;        /* quantity of a scanline (8, 16, 32) */
    int bitmap_bit_order;   /* LSBFirst or MSBFirst */
    int bitmap_pad;         /* 8, 16, 32 either XY or ZPixmap */
    int depth;              /* depth of the image */
    int bytes_per_line;     /* accelerator to the next line */
    int bits_per_pixel;     /* bits per pixel (ZPixmap) */
    unsigned long red_mask; /* bits in the Z arrangement */
    unsigned long green_mask;
    unsigned long blue_mask;
    XPointer obdata; /* hook for the object routines to hang on */
    struct funcs {   /* image manipulation routines */
        struct _XImage *(*create_image)(struct _XDisplay *, Visual *, unsigned int, int, int,
                                        char *, unsigned int, unsigned int, int, int);
        int (*destroy_image)(struct _XImage *);
        unsigned long (*get_pixel)(struct _XImage *, int, int);
        int (*put_pixel)(struct _XImage *, int, int, unsigned long);
        struct _XImage *(*sub_image)(struct _XImage *, int, int, unsigned int, unsigned int);
        int (*add_pixel)(struct _XImage *, long);
    } f;
} XImage;

#define XDestroyImage(ximage) ((*((ximage)->f.destroy_image))((ximage)))
#define XGetPixel(ximage, x, y) ((*((ximage)->f.get_pixel))((ximage), (x), (y)))
#define XPutPixel(ximage, x, y, pixel) ((*((ximage)->f.put_pixel))((ximage), (x), (y), (pixel)))
#define XSubImage(ximage, x, y, width, height)                                                     \
    ((*((ximage)->f.sub_image))((ximage), (x), (y), (width), (height)))
#define XAddPixel(ximage, value) ((*((ximage)->f.add_pixel))((ximage), (value)))

/* Window changes selected by the CWX ... CWStackMode bits (XConfigureWindow). */
typedef struct {
    int x, y;
    int width, height;
    int border_width;
    Window sibling;
    int stack_mode; /* Above, Below, TopIf, BottomIf, Opposite */
} XWindowChanges;

/* A colour: a pixel value and its 16-bit channels; flags has DoRed, DoGreen, DoBlue. */
typedef struct {
    unsigned long pixel;
    unsigned short red, green, blue;
    char flags; /* do_red, do_green, do_blue */
    char pad;
} XColor;

/* Geometry records of the drawing calls. */
typedef struct {
    short x1, y1, x2, y2;
} XSegment;

typedef struct {
    short x, y;
} XPoint;

typedef struct {
    short x, y;
    unsigned short width, height;
} XRectangle;

typedef struct {
    short x, y;
    unsigned short width, height;
    short angle1, angle2; /* in 64ths of a degree */
} XArc;

/* Keyboard control values selected by the KB* mask bits. */
typedef struct {
    int key_click_percent;
    int bell_percent;
    int bell_pitch;
    int bell_duration;
    int led;
    int led_mode;
    int key;
    int auto_repeat_mode; /* AutoRepeatModeOff, AutoRepeatModeOn, AutoRepeatModeDefault */
} XKeyboardControl;

/* Keyboard state as reported by the display. */
typedef struct {
    int key_click_percent;
    int bell_percent;
    unsigned int bell_pitch, bell_duration;
    unsigned long led_mask;
    int global_auto_repeat;
    char auto_repeats[32];
} XKeyboardState;

/* A pointer motion history entry. */
typedef struct {
    Time time;
    short x, y;
} XTimeCoord;

/*
 * The modifier mapping: 8 rows of max_keypermod key codes (0 = unused), row order Shift, Lock,
 * Control, Mod1 ... Mod5. Made by XGetModifierMapping, freed by XFreeModifiermap.
 */
typedef struct {
    int max_keypermod;    /* the server's maximum number of keys per modifier */
    KeyCode *modifiermap; /* an 8 by max_keypermod array of the modifiers */
} XModifierKeymap;

/*
 * Event records. Every event starts with type, serial, send_event, display and a window; the
 * event queue owns queued events, everyone else works on copies in caller storage.
 */
typedef struct {
    int type;
    unsigned long serial; /* serial of the last request processed by the server */
    Bool send_event;      /* true if this came from a SendEvent request */
    Display *display;     /* display the event was read from */
    Window window;        /* window on which the event was requested in the event mask */
} XAnyEvent;

/*
 * Key press and release. On this platform two fields follow the published ones: typedChars
 * holds up to 4 bytes typed with the key (their meaning depends on send_event: -1 characters
 * of the keyboard's code page, -2 one UTF-16 unit low byte first) and typedCount says how many
 * are valid.
 */
typedef struct {
    int type;             /* KeyPress or KeyRelease */
    unsigned long serial; /* serial of the last request processed by the server */
    Bool send_event;      /* true if this came from a SendEvent request */
    Display *display;     /* display the event was read from */
    Window window;        /* "event" window it is reported relative to */
    Window root;          /* root window that the event occurred on */
    Window subwindow;     /* child window */
    Time time;            /* milliseconds */
    int x, y;             /* pointer x, y coordinates in the event window */
    int x_root, y_root;   /* coordinates relative to root */
    unsigned int state;   /* key or button mask */
    unsigned int keycode; /* detail */
    Bool same_screen;     /* same screen flag */
    char typedChars[4];   /* characters typed with the key (see above) */
    int typedCount;       /* number of valid bytes in typedChars */
} XKeyEvent;
typedef XKeyEvent XKeyPressedEvent;
typedef XKeyEvent XKeyReleasedEvent;

typedef struct {
    int type; /* ButtonPress or ButtonRelease */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    unsigned int state;  /* key or button mask */
    unsigned int button; /* detail */
    Bool same_screen;
} XButtonEvent;
typedef XButtonEvent XButtonPressedEvent;
typedef XButtonEvent XButtonReleasedEvent;

typedef struct {
    int type; /* MotionNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    unsigned int state; /* key or button mask */
    char is_hint;       /* detail */
    Bool same_screen;
} XMotionEvent;
typedef XMotionEvent XPointerMovedEvent;

typedef struct {
    int type; /* EnterNotify or LeaveNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    int mode;   /* NotifyNormal, NotifyGrab, NotifyUngrab */
    int detail; /* NotifyAncestor ... NotifyNonlinearVirtual */
    Bool same_screen;
    Bool focus;         /* boolean focus */
    unsigned int state; /* key or button mask */
} XCrossingEvent;
typedef XCrossingEvent XEnterWindowEvent;
typedef XCrossingEvent XLeaveWindowEvent;

typedef struct {
    int type; /* FocusIn or FocusOut */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    int mode;   /* NotifyNormal, NotifyWhileGrabbed, NotifyGrab, NotifyUngrab */
    int detail; /* NotifyAncestor ... NotifyDetailNone */
} XFocusChangeEvent;
typedef XFocusChangeEvent XFocusInEvent;
typedef XFocusChangeEvent XFocusOutEvent;

typedef struct {
    int type; /* KeymapNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    char key_vector[32];
} XKeymapEvent;

typedef struct {
    int type; /* Expose */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    int x, y;
    int width, height;
    int count; /* if non-zero, at least this many more */
} XExposeEvent;

typedef struct {
    int type; /* GraphicsExpose */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Drawable drawable;
    int x, y;
    int width, height;
    int count;      /* if non-zero, at least this many more */
    int major_code; /* core is CopyArea or CopyPlane */
    int minor_code; /* not defined in the core */
} XGraphicsExposeEvent;

typedef struct {
    int type; /* NoExpose */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Drawable drawable;
    int major_code; /* core is CopyArea or CopyPlane */
    int minor_code; /* not defined in the core */
} XNoExposeEvent;

typedef struct {
    int type; /* VisibilityNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    int state; /* VisibilityUnobscured ... VisibilityFullyObscured */
} XVisibilityEvent;

typedef struct {
    int type; /* CreateNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window parent; /* parent of the window */
    Window window; /* window id of the window created */
    int x, y;
    int width, height;
    int border_width;
    Bool override_redirect; /* creation should be overridden */
} XCreateWindowEvent;

typedef struct {
    int type; /* DestroyNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
} XDestroyWindowEvent;

typedef struct {
    int type; /* UnmapNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
    Bool from_configure;
} XUnmapEvent;

typedef struct {
    int type; /* MapNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
    Bool override_redirect; /* boolean, is override set... */
} XMapEvent;

typedef struct {
    int type; /* MapRequest */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window parent;
    Window window;
} XMapRequestEvent;

typedef struct {
    int type; /* ReparentNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
    Window parent;
    int x, y;
    Bool override_redirect;
} XReparentEvent;

typedef struct {
    int type; /* ConfigureNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
    int x, y;
    int width, height;
    int border_width;
    Window above;
    Bool override_redirect;
} XConfigureEvent;

typedef struct {
    int type; /* GravityNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
    int x, y;
} XGravityEvent;

typedef struct {
    int type; /* ResizeRequest */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    int width, height;
} XResizeRequestEvent;

typedef struct {
    int type; /* ConfigureRequest */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window parent;
    Window window;
    int x, y;
    int width, height;
    int border_width;
    Window above;
    int detail; /* Above, Below, TopIf, BottomIf, Opposite */
    unsigned long value_mask;
} XConfigureRequestEvent;

typedef struct {
    int type; /* CirculateNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window window;
    int place; /* PlaceOnTop, PlaceOnBottom */
} XCirculateEvent;

typedef struct {
    int type; /* CirculateRequest */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window parent;
    Window window;
    int place; /* PlaceOnTop, PlaceOnBottom */
} XCirculateRequestEvent;

typedef struct {
    int type; /* PropertyNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Atom atom;
    Time time;
    int state; /* PropertyNewValue, PropertyDelete */
} XPropertyEvent;

typedef struct {
    int type; /* SelectionClear */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Atom selection;
    Time time;
} XSelectionClearEvent;

typedef struct {
    int type; /* SelectionRequest */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window owner;
    Window requestor;
    Atom selection;
    Atom target;
    Atom property;
    Time time;
} XSelectionRequestEvent;

typedef struct {
    int type; /* SelectionNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window requestor;
    Atom selection;
    Atom target;
    Atom property; /* None if the conversion failed */
    Time time;
} XSelectionEvent;

typedef struct {
    int type; /* ColormapNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Colormap colormap; /* colormap or None */
#if defined(__cplusplus)
    Bool c_new;
#else
    Bool new;
#endif
    int state; /* ColormapInstalled, ColormapUninstalled */
} XColormapEvent;

typedef struct {
    int type; /* ClientMessage */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;
    Atom message_type;
    int format; /* 8, 16 or 32: which member of data is meant */
    union {
        char b[20];
        short s[10];
        long l[5];
    } data;
} XClientMessageEvent;

typedef struct {
    int type; /* MappingNotify */
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window window;     /* unused */
    int request;       /* one of MappingModifier, MappingKeyboard, MappingPointer */
    int first_keycode; /* first keycode */
    int count;         /* defines the range of change with first_keycode */
} XMappingEvent;

typedef struct {
    int type;
    Display *display;           /* display the event was read from */
    XID resourceid;             /* resource id */
    unsigned long serial;       /* serial number of the failed request */
    unsigned char error_code;   /* error code of the failed request */
    unsigned char request_code; /* major opcode of the failed request */
    unsigned char minor_code;   /* minor opcode of the failed request */
} XErrorEvent;

/*
 * Any event. type comes first in every member; pad fixes the size so that events of this
 * toolkit beyond the X11 types fit as well.
 */
typedef union _XEvent {
    int type; /* must not be changed; first element */
    XAnyEvent xany;
    XKeyEvent xkey;
    XButtonEvent xbutton;
    XMotionEvent xmotion;
    XCrossingEvent xcrossing;
    XFocusChangeEvent xfocus;
    XExposeEvent xexpose;
    XGraphicsExposeEvent xgraphicsexpose;
    XNoExposeEvent xnoexpose;
    XVisibilityEvent xvisibility;
    XCreateWindowEvent xcreatewindow;
    XDestroyWindowEvent xdestroywindow;
    XUnmapEvent xunmap;
    XMapEvent xmap;
    XMapRequestEvent xmaprequest;
    XReparentEvent xreparent;
    XConfigureEvent xconfigure;
    XGravityEvent xgravity;
    XResizeRequestEvent xresizerequest;
    XConfigureRequestEvent xconfigurerequest;
    XCirculateEvent xcirculate;
    XCirculateRequestEvent xcirculaterequest;
    XPropertyEvent xproperty;
    XSelectionClearEvent xselectionclear;
    XSelectionRequestEvent xselectionrequest;
    XSelectionEvent xselection;
    XColormapEvent xcolormap;
    XClientMessageEvent xclient;
    XMappingEvent xmapping;
    XErrorEvent xerror;
    XKeymapEvent xkeymap;
    long pad[24];
} XEvent;

/* Per-character metrics of a font. */
typedef struct {
    short lbearing;            /* origin to left edge of raster */
    short rbearing;            /* origin to right edge of raster */
    short width;               /* advance to next char's origin */
    short ascent;              /* baseline to top edge of raster */
    short descent;             /* baseline to bottom edge of raster */
    unsigned short attributes; /* per char flags (not predefined) */
} XCharStruct;

/* A font property: an atom and its 32-bit value. */
typedef struct {
    Atom name;
    unsigned long card32;
} XFontProp;

/* A font's metrics. Made by the font loader of the display, freed by it; NULL means no font. */
typedef struct {
    XExtData *ext_data;         /* hook for extension data */
    Font fid;                   /* font id for this font */
    unsigned direction;         /* hint about the direction the font is painted */
    unsigned min_char_or_byte2; /* first character */
    unsigned max_char_or_byte2; /* last character */
    unsigned min_byte1;         /* first row that exists */
    unsigned max_byte1;         /* last row that exists */
    Bool all_chars_exist;       /* flag if all characters have non-zero size */
    unsigned default_char;      /* char to print for undefined character */
    int n_properties;           /* how many properties there are */
    XFontProp *properties;      /* pointer to an array of additional properties */
    XCharStruct min_bounds;     /* minimum bounds over all existing char */
    XCharStruct max_bounds;     /* maximum bounds over all existing char */
    XCharStruct *per_char;      /* first_char to last_char information, or NULL */
    int ascent;                 /* log. extent above baseline for spacing */
    int descent;                /* log. descent below baseline for spacing */
} XFontStruct;

/* A text item of the poly-text calls. */
typedef struct {
    char *chars; /* pointer to the string */
    int nchars;  /* number of characters */
    int delta;   /* delta between strings */
    Font font;   /* font to print it in, None don't change */
} XTextItem;

/* A two-byte character, row first. */
typedef struct {
    unsigned char byte1;
    unsigned char byte2;
} XChar2b;

/* Input methods and contexts and the resource database: opaque handles, NULL means none. */
typedef struct _XIM *XIM;
typedef struct _XIC *XIC;
typedef struct _XrmHashBucketRec *XrmDatabase;

/* Called with each protocol error; the result is ignored. */
typedef int (*XErrorHandler)(Display *display, XErrorEvent *event);

/* Accessors of the display and screen records. */
#define ConnectionNumber(dpy) ((dpy)->fd)
#define RootWindow(dpy, scr) (ScreenOfDisplay(dpy, scr)->root)
#define DefaultScreen(dpy) ((dpy)->default_screen)
#define DefaultRootWindow(dpy) (ScreenOfDisplay(dpy, DefaultScreen(dpy))->root)
#define DefaultVisual(dpy, scr) (ScreenOfDisplay(dpy, scr)->root_visual)
#define DefaultGC(dpy, scr) (ScreenOfDisplay(dpy, scr)->default_gc)
#define BlackPixel(dpy, scr) (ScreenOfDisplay(dpy, scr)->black_pixel)
#define WhitePixel(dpy, scr) (ScreenOfDisplay(dpy, scr)->white_pixel)
#define AllPlanes ((unsigned long)~0L)
#define QLength(dpy) ((dpy)->qlen)
#define DisplayWidth(dpy, scr) (ScreenOfDisplay(dpy, scr)->width)
#define DisplayHeight(dpy, scr) (ScreenOfDisplay(dpy, scr)->height)
#define DisplayWidthMM(dpy, scr) (ScreenOfDisplay(dpy, scr)->mwidth)
#define DisplayHeightMM(dpy, scr) (ScreenOfDisplay(dpy, scr)->mheight)
#define DisplayPlanes(dpy, scr) (ScreenOfDisplay(dpy, scr)->root_depth)
#define DisplayCells(dpy, scr) (DefaultVisual(dpy, scr)->map_entries)
#define ScreenCount(dpy) ((dpy)->nscreens)
#define ServerVendor(dpy) ((dpy)->vendor)
#define ProtocolVersion(dpy) ((dpy)->proto_major_version)
#define ProtocolRevision(dpy) ((dpy)->proto_minor_version)
#define VendorRelease(dpy) ((dpy)->release)
#define DisplayString(dpy) ((dpy)->display_name)
#define DefaultDepth(dpy, scr) (ScreenOfDisplay(dpy, scr)->root_depth)
#define DefaultColormap(dpy, scr) (ScreenOfDisplay(dpy, scr)->cmap)
#define BitmapUnit(dpy) ((dpy)->bitmap_unit)
#define BitmapBitOrder(dpy) ((dpy)->bitmap_bit_order)
#define BitmapPad(dpy) ((dpy)->bitmap_pad)
#define ImageByteOrder(dpy) ((dpy)->byte_order)
#define NextRequest(dpy) ((dpy)->request + 1)
#define LastKnownRequestProcessed(dpy) ((dpy)->last_request_read)

#define ScreenOfDisplay(dpy, scr) (&((dpy)->screens[scr]))
#define DefaultScreenOfDisplay(dpy) ScreenOfDisplay(dpy, DefaultScreen(dpy))
#define DisplayOfScreen(s) ((s)->display)
#define RootWindowOfScreen(s) ((s)->root)
#define BlackPixelOfScreen(s) ((s)->black_pixel)
#define WhitePixelOfScreen(s) ((s)->white_pixel)
#define DefaultColormapOfScreen(s) ((s)->cmap)
#define DefaultDepthOfScreen(s) ((s)->root_depth)
#define DefaultGCOfScreen(s) ((s)->default_gc)
#define DefaultVisualOfScreen(s) ((s)->root_visual)
#define WidthOfScreen(s) ((s)->width)
#define HeightOfScreen(s) ((s)->height)
#define WidthMMOfScreen(s) ((s)->mwidth)
#define HeightMMOfScreen(s) ((s)->mheight)
#define PlanesOfScreen(s) ((s)->root_depth)
#define CellsOfScreen(s) (DefaultVisualOfScreen((s))->map_entries)

#ifdef __cplusplus
extern "C" {
#endif

/* Display connection */
GV_XAPI int XBell(Display *display, int percent);
GV_XAPI int XForceScreenSaver(Display *display, int mode);
GV_XAPI int XFree(void *data);
GV_XAPI XErrorHandler XSetErrorHandler(XErrorHandler handler);
GV_XAPI Window XRootWindow(Display *display, int screen_number);

/* Windows */
GV_XAPI int XDestroyWindow(Display *display, Window w);
GV_XAPI int XMapWindow(Display *display, Window w);
GV_XAPI int XUnmapWindow(Display *display, Window w);
GV_XAPI int XMoveWindow(Display *display, Window w, int x, int y);
GV_XAPI int XResizeWindow(Display *display, Window w, unsigned int width, unsigned int height);
GV_XAPI int XMoveResizeWindow(Display *display, Window w, int x, int y, unsigned int width,
                              unsigned int height);
GV_XAPI int XConfigureWindow(Display *display, Window w, unsigned int value_mask,
                             XWindowChanges *values);
GV_XAPI int XRaiseWindow(Display *display, Window w);
GV_XAPI int XClearWindow(Display *display, Window w);
GV_XAPI int XChangeWindowAttributes(Display *display, Window w, unsigned long valuemask,
                                    XSetWindowAttributes *attributes);
GV_XAPI Status XGetWindowAttributes(Display *display, Window w,
                                    XWindowAttributes *attributes_return);
GV_XAPI int XSetWindowBackground(Display *display, Window w, unsigned long background_pixel);
GV_XAPI int XSetWindowBackgroundPixmap(Display *display, Window w, Pixmap background_pixmap);
GV_XAPI int XSetWindowBorder(Display *display, Window w, unsigned long border_pixel);
GV_XAPI int XSetWindowBorderPixmap(Display *display, Window w, Pixmap border_pixmap);
GV_XAPI int XSetWindowBorderWidth(Display *display, Window w, unsigned int width);
GV_XAPI int XSetWindowColormap(Display *display, Window w, Colormap colormap);
GV_XAPI int XDefineCursor(Display *display, Window w, Cursor cursor);
GV_XAPI Status XQueryTree(Display *display, Window w, Window *root_return, Window *parent_return,
                          Window **children_return, unsigned int *nchildren_return);
GV_XAPI Bool XTranslateCoordinates(Display *display, Window src_w, Window dest_w, int src_x,
                                   int src_y, int *dest_x_return, int *dest_y_return,
                                   Window *child_return);
GV_XAPI Status XGetGeometry(Display *display, Drawable d, Window *root_return, int *x_return,
                            int *y_return, unsigned int *width_return, unsigned int *height_return,
                            unsigned int *border_width_return, unsigned int *depth_return);
GV_XAPI int XSetCommand(Display *display, Window w, char **argv, int argc);
GV_XAPI int XSetIconName(Display *display, Window w, _Xconst char *icon_name);
GV_XAPI Status XGetWMColormapWindows(Display *display, Window w, Window **windows_return,
                                     int *count_return);
GV_XAPI Status XIconifyWindow(Display *display, Window w, int screen_number);
GV_XAPI Status XWithdrawWindow(Display *display, Window w, int screen_number);
GV_XAPI XHostAddress *XListHosts(Display *display, int *nhosts_return, Bool *state_return);

/* Pointer, keyboard and focus */
GV_XAPI Bool XQueryPointer(Display *display, Window w, Window *root_return, Window *child_return,
                           int *root_x_return, int *root_y_return, int *win_x_return,
                           int *win_y_return, unsigned int *mask_return);
GV_XAPI int XWarpPointer(Display *display, Window src_w, Window dest_w, int src_x, int src_y,
                         unsigned int src_width, unsigned int src_height, int dest_x, int dest_y);
GV_XAPI int XGrabPointer(Display *display, Window grab_window, Bool owner_events,
                         unsigned int event_mask, int pointer_mode, int keyboard_mode,
                         Window confine_to, Cursor cursor, Time time);
GV_XAPI int XUngrabPointer(Display *display, Time time);
GV_XAPI int XGrabKeyboard(Display *display, Window grab_window, Bool owner_events, int pointer_mode,
                          int keyboard_mode, Time time);
GV_XAPI int XUngrabKeyboard(Display *display, Time time);
GV_XAPI int XSetInputFocus(Display *display, Window focus, int revert_to, Time time);
GV_XAPI int XGetInputFocus(Display *display, Window *focus_return, int *revert_to_return);

/* Events */
GV_XAPI int XSelectInput(Display *display, Window w, long event_mask);
GV_XAPI Status XSendEvent(Display *display, Window w, Bool propagate, long event_mask,
                          XEvent *event_send);
GV_XAPI int XNextEvent(Display *display, XEvent *event_return);
GV_XAPI int XPutBackEvent(Display *display, XEvent *event);
GV_XAPI int XWindowEvent(Display *display, Window w, long event_mask, XEvent *event_return);
GV_XAPI Bool XFilterEvent(XEvent *event, Window w);

/* Keyboard mapping (key codes are unsigned int, as with wide prototypes) */
GV_XAPI int XRefreshKeyboardMapping(XMappingEvent *event_map);
GV_XAPI KeySym XKeycodeToKeysym(Display *display, unsigned int keycode, int index);
GV_XAPI KeyCode XKeysymToKeycode(Display *display, KeySym keysym);
GV_XAPI KeySym XStringToKeysym(_Xconst char *string);
GV_XAPI char *XKeysymToString(KeySym keysym);
GV_XAPI XModifierKeymap *XGetModifierMapping(Display *display);
GV_XAPI int XFreeModifiermap(XModifierKeymap *modmap);

/* Atoms, properties and selections */
GV_XAPI Atom XInternAtom(Display *display, _Xconst char *atom_name, Bool only_if_exists);
GV_XAPI char *XGetAtomName(Display *display, Atom atom);
GV_XAPI int XChangeProperty(Display *display, Window w, Atom property, Atom type, int format,
                            int mode, _Xconst unsigned char *data, int nelements);
GV_XAPI int XDeleteProperty(Display *display, Window w, Atom property);
GV_XAPI int XGetWindowProperty(Display *display, Window w, Atom property, long long_offset,
                               long long_length, Bool del, Atom req_type, Atom *actual_type_return,
                               int *actual_format_return, unsigned long *nitems_return,
                               unsigned long *bytes_after_return, unsigned char **prop_return);
GV_XAPI int XSetSelectionOwner(Display *display, Atom selection, Window owner, Time time);

/* Graphics contexts */
GV_XAPI GC XCreateGC(Display *display, Drawable d, unsigned long valuemask, XGCValues *values);
GV_XAPI int XChangeGC(Display *display, GC gc, unsigned long valuemask, XGCValues *values);
GV_XAPI int XCopyGC(Display *display, GC src, unsigned long valuemask, GC dest);
GV_XAPI int XFreeGC(Display *display, GC gc);
GV_XAPI GContext XGContextFromGC(GC gc);
GV_XAPI int XSetForeground(Display *display, GC gc, unsigned long foreground);
GV_XAPI int XSetBackground(Display *display, GC gc, unsigned long background);
GV_XAPI int XSetFunction(Display *display, GC gc, int function);
GV_XAPI int XSetLineAttributes(Display *display, GC gc, unsigned int line_width, int line_style,
                               int cap_style, int join_style);
GV_XAPI int XSetDashes(Display *display, GC gc, int dash_offset, _Xconst char *dash_list, int n);
GV_XAPI int XSetFillStyle(Display *display, GC gc, int fill_style);
GV_XAPI int XSetFillRule(Display *display, GC gc, int fill_rule);
GV_XAPI int XSetArcMode(Display *display, GC gc, int arc_mode);
GV_XAPI int XSetStipple(Display *display, GC gc, Pixmap stipple);
GV_XAPI int XSetTSOrigin(Display *display, GC gc, int ts_x_origin, int ts_y_origin);
GV_XAPI int XSetFont(Display *display, GC gc, Font font);
GV_XAPI int XSetClipMask(Display *display, GC gc, Pixmap pixmap);
GV_XAPI int XSetClipOrigin(Display *display, GC gc, int clip_x_origin, int clip_y_origin);

/* Pixmaps */
GV_XAPI Pixmap XCreatePixmap(Display *display, Drawable d, unsigned int width, unsigned int height,
                             unsigned int depth);
GV_XAPI int XFreePixmap(Display *display, Pixmap pixmap);
GV_XAPI Pixmap XCreateBitmapFromData(Display *display, Drawable d, _Xconst char *data,
                                     unsigned int width, unsigned int height);

/* Drawing */
GV_XAPI int XCopyArea(Display *display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                      unsigned int width, unsigned int height, int dest_x, int dest_y);
GV_XAPI int XCopyPlane(Display *display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                       unsigned int width, unsigned int height, int dest_x, int dest_y,
                       unsigned long plane);
GV_XAPI int XDrawPoint(Display *display, Drawable d, GC gc, int x, int y);
GV_XAPI int XDrawPoints(Display *display, Drawable d, GC gc, XPoint *points, int npoints, int mode);
GV_XAPI int XDrawLine(Display *display, Drawable d, GC gc, int x1, int y1, int x2, int y2);
GV_XAPI int XDrawLines(Display *display, Drawable d, GC gc, XPoint *points, int npoints, int mode);
GV_XAPI int XDrawSegments(Display *display, Drawable d, GC gc, XSegment *segments, int nsegments);
GV_XAPI int XDrawRectangle(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                           unsigned int height);
GV_XAPI int XDrawRectangles(Display *display, Drawable d, GC gc, XRectangle *rectangles,
                            int nrectangles);
GV_XAPI int XDrawArc(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                     unsigned int height, int angle1, int angle2);
GV_XAPI int XFillRectangle(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                           unsigned int height);
GV_XAPI int XFillRectangles(Display *display, Drawable d, GC gc, XRectangle *rectangles,
                            int nrectangles);
GV_XAPI int XFillPolygon(Display *display, Drawable d, GC gc, XPoint *points, int npoints,
                         int shape, int mode);
GV_XAPI int XFillArc(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                     unsigned int height, int angle1, int angle2);

/* Images */
GV_XAPI XImage *XCreateImage(Display *display, Visual *visual, unsigned int depth, int format,
                             int offset, char *data, unsigned int width, unsigned int height,
                             int bitmap_pad, int bytes_per_line);
GV_XAPI XImage *XGetImage(Display *display, Drawable d, int x, int y, unsigned int width,
                          unsigned int height, unsigned long plane_mask, int format);
GV_XAPI int XPutImage(Display *display, Drawable d, GC gc, XImage *image, int src_x, int src_y,
                      int dest_x, int dest_y, unsigned int width, unsigned int height);
Status _XInitImageFuncPtrs(XImage *image);

/* Colormaps and colours */
GV_XAPI Colormap XCreateColormap(Display *display, Window w, Visual *visual, int alloc);
GV_XAPI int XFreeColormap(Display *display, Colormap colormap);
GV_XAPI Status XAllocColor(Display *display, Colormap colormap, XColor *screen_in_out);
GV_XAPI int XFreeColors(Display *display, Colormap colormap, unsigned long *pixels, int npixels,
                        unsigned long planes);
GV_XAPI int XQueryColors(Display *display, Colormap colormap, XColor *defs_in_out, int ncolors);
GV_XAPI Status XParseColor(Display *display, Colormap colormap, _Xconst char *color_text,
                           XColor *exact_def_return);
GV_XAPI Status XLookupColor(Display *display, Colormap colormap, _Xconst char *color_name,
                            XColor *exact_def_return, XColor *screen_def_return);

/* Cursors */
GV_XAPI Cursor XCreateGlyphCursor(Display *display, Font source_font, Font mask_font,
                                  unsigned int source_char, unsigned int mask_char,
                                  XColor _Xconst *foreground_color,
                                  XColor _Xconst *background_color);
GV_XAPI Cursor XCreatePixmapCursor(Display *display, Pixmap source, Pixmap mask,
                                   XColor *foreground_color, XColor *background_color,
                                   unsigned int x, unsigned int y);
GV_XAPI int XFreeCursor(Display *display, Cursor cursor);

/* Input methods */
GV_XAPI XIC XCreateIC(XIM im, ...);
GV_XAPI void XDestroyIC(XIC ic);
int XmbLookupString(XIC ic, XKeyPressedEvent *event, char *buffer_return, int bytes_buffer,
                    KeySym *keysym_return, Status *status_return);

#ifdef __cplusplus
}
#endif

#endif /* GV_X11_XLIB_H */
