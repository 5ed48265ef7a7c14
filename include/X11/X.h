/*
 * X11/X.h --
 *
 *	The toolkit's own subset of the published X11 interface: resource id types and the
 *	protocol constants (event types and masks, modifier bits, error codes, window, GC and
 *	colormap values). Values are those of the X11 protocol; the Windows platform layer emulates
 *	the calls that use them. No implementation code lives here.
 */
#ifndef GV_X11_X_H
#define GV_X11_X_H

#define X_PROTOCOL 11
#define X_PROTOCOL_REVISION 0

/*
 * Resource ids. On this platform a Window or Pixmap id is the address of a drawable record of
 * the platform layer, so an id must be as wide as a pointer; 0 (None) means no resource.
 */
#if defined(_WIN64)
typedef unsigned long long XID;
#else
typedef unsigned long XID;
#endif
typedef unsigned long Mask;
typedef unsigned long Atom;
typedef unsigned long VisualID;
typedef unsigned long Time;

typedef XID Window;
typedef XID Drawable;
typedef XID Font;
typedef XID Pixmap;
typedef XID Cursor;
typedef XID Colormap;
typedef XID GContext;
typedef XID KeySym;

typedef unsigned char KeyCode;

/* Reserved resource and constant values */
#define None 0L
#define ParentRelative 1L
#define CopyFromParent 0L
#define PointerWindow 0L
#define InputFocus 1L
#define PointerRoot 1L
#define AnyPropertyType 0L
#define AnyKey 0L
#define AnyButton 0L
#define AllTemporary 0L
#define NoSymbol 0L

/*
 * The current server time, as a constant rather than a macro: Windows headers (the terminal
 * services and internal system headers) have structure fields named CurrentTime.
 */
#if defined(__cplusplus)
constexpr Time CurrentTime = 0;
#else
enum { CurrentTime = 0 };
#endif

/* Input event masks */
#define NoEventMask 0L
#define KeyPressMask (1L << 0)
#define KeyReleaseMask (1L << 1)
#define ButtonPressMask (1L << 2)
#define ButtonReleaseMask (1L << 3)
#define EnterWindowMask (1L << 4)
#define LeaveWindowMask (1L << 5)
#define PointerMotionMask (1L << 6)
#define PointerMotionHintMask (1L << 7)
#define Button1MotionMask (1L << 8)
#define Button2MotionMask (1L << 9)
#define Button3MotionMask (1L << 10)
#define Button4MotionMask (1L << 11)
#define Button5MotionMask (1L << 12)
#define ButtonMotionMask (1L << 13)
#define KeymapStateMask (1L << 14)
#define ExposureMask (1L << 15)
#define VisibilityChangeMask (1L << 16)
#define StructureNotifyMask (1L << 17)
#define ResizeRedirectMask (1L << 18)
#define SubstructureNotifyMask (1L << 19)
#define SubstructureRedirectMask (1L << 20)
#define FocusChangeMask (1L << 21)
#define PropertyChangeMask (1L << 22)
#define ColormapChangeMask (1L << 23)
#define OwnerGrabButtonMask (1L << 24)

/* Event types (0 and 1 are reserved for errors and replies) */
#define KeyPress 2
#define KeyRelease 3
#define ButtonPress 4
#define ButtonRelease 5
#define MotionNotify 6
#define EnterNotify 7
#define LeaveNotify 8
#define FocusIn 9
#define FocusOut 10
#define KeymapNotify 11
#define Expose 12
#define GraphicsExpose 13
#define NoExpose 14
#define VisibilityNotify 15
#define CreateNotify 16
#define DestroyNotify 17
#define UnmapNotify 18
#define MapNotify 19
#define MapRequest 20
#define ReparentNotify 21
#define ConfigureNotify 22
#define ConfigureRequest 23
#define GravityNotify 24
#define ResizeRequest 25
#define CirculateNotify 26
#define CirculateRequest 27
#define PropertyNotify 28
#define SelectionClear 29
#define SelectionRequest 30
#define SelectionNotify 31
#define ColormapNotify 32
#define ClientMessage 33
#define MappingNotify 34
#define LASTEvent 35 /* one above the last X11 event type */

/*
 * Key masks of the state field of input events. They are constants rather than macros because
 * the Windows headers use the name ControlMask for a structure field, which a macro would
 * break when <windows.h> is included after this header. Under C++ they are plain int
 * constants, so they mix with other integers without enumeration warnings.
 */
#if defined(__cplusplus)
constexpr int ShiftMask = (1 << 0);
constexpr int LockMask = (1 << 1);
constexpr int ControlMask = (1 << 2);
constexpr int Mod1Mask = (1 << 3);
constexpr int Mod2Mask = (1 << 4);
constexpr int Mod3Mask = (1 << 5);
constexpr int Mod4Mask = (1 << 6);
constexpr int Mod5Mask = (1 << 7);
#else
enum {
    ShiftMask = (1 << 0),
    LockMask = (1 << 1),
    ControlMask = (1 << 2),
    Mod1Mask = (1 << 3),
    Mod2Mask = (1 << 4),
    Mod3Mask = (1 << 5),
    Mod4Mask = (1 << 6),
    Mod5Mask = (1 << 7)
};
#endif

/* Modifier indices in the modifier mapping */
#define ShiftMapIndex 0
#define LockMapIndex 1
#define ControlMapIndex 2
#define Mod1MapIndex 3
#define Mod2MapIndex 4
#define Mod3MapIndex 5
#define Mod4MapIndex 6
#define Mod5MapIndex 7

#define Button1Mask (1 << 8)
#define Button2Mask (1 << 9)
#define Button3Mask (1 << 10)
#define Button4Mask (1 << 11)
#define Button5Mask (1 << 12)

#define AnyModifier (1 << 15) /* used in grabs */

/* Button numbers */
#define Button1 1
#define Button2 2
#define Button3 3
#define Button4 4
#define Button5 5

/* Mode field of crossing and focus events */
#define NotifyNormal 0
#define NotifyGrab 1
#define NotifyUngrab 2
#define NotifyWhileGrabbed 3

#define NotifyHint 1 /* is_hint of motion events */

/* Detail field of crossing and focus events */
#define NotifyAncestor 0
#define NotifyVirtual 1
#define NotifyInferior 2
#define NotifyNonlinear 3
#define NotifyNonlinearVirtual 4
#define NotifyPointer 5
#define NotifyPointerRoot 6
#define NotifyDetailNone 7

/* Visibility notify states */
#define VisibilityUnobscured 0
#define VisibilityPartiallyObscured 1
#define VisibilityFullyObscured 2

/* Circulation request places */
#define PlaceOnTop 0
#define PlaceOnBottom 1

/* Protocol families of host addresses */
#define FamilyInternet 0
#define FamilyDECnet 1
#define FamilyChaos 2
#define FamilyServerInterpreted 5
#define FamilyInternet6 6

/* Property notify states */
#define PropertyNewValue 0
#define PropertyDelete 1

/* Colormap notify states */
#define ColormapUninstalled 0
#define ColormapInstalled 1

/* Grab modes */
#define GrabModeSync 0
#define GrabModeAsync 1

/* Grab results */
#define GrabSuccess 0
#define AlreadyGrabbed 1
#define GrabInvalidTime 2
#define GrabNotViewable 3
#define GrabFrozen 4

/* Event modes of AllowEvents */
#define AsyncPointer 0
#define SyncPointer 1
#define ReplayPointer 2
#define AsyncKeyboard 3
#define SyncKeyboard 4
#define ReplayKeyboard 5
#define AsyncBoth 6
#define SyncBoth 7

/* Focus revert modes */
#define RevertToNone ((int)None)
#define RevertToPointerRoot ((int)PointerRoot)
#define RevertToParent 2

/* Error codes */
#define Success 0
#define BadRequest 1
#define BadValue 2
#define BadWindow 3
#define BadPixmap 4
#define BadAtom 5
#define BadCursor 6
#define BadFont 7
#define BadMatch 8
#define BadDrawable 9
#define BadAccess 10
#define BadAlloc 11
#define BadColor 12
#define BadGC 13
#define BadIDChoice 14
#define BadName 15
#define BadLength 16
#define BadImplementation 17

#define FirstExtensionError 128
#define LastExtensionError 255

/* Window classes */
#define InputOutput 1
#define InputOnly 2

/* Window attribute value mask bits */
#define CWBackPixmap (1L << 0)
#define CWBackPixel (1L << 1)
#define CWBorderPixmap (1L << 2)
#define CWBorderPixel (1L << 3)
#define CWBitGravity (1L << 4)
#define CWWinGravity (1L << 5)
#define CWBackingStore (1L << 6)
#define CWBackingPlanes (1L << 7)
#define CWBackingPixel (1L << 8)
#define CWOverrideRedirect (1L << 9)
#define CWSaveUnder (1L << 10)
#define CWEventMask (1L << 11)
#define CWDontPropagate (1L << 12)
#define CWColormap (1L << 13)
#define CWCursor (1L << 14)

/* Window configuration value mask bits */
#define CWX (1 << 0)
#define CWY (1 << 1)
#define CWWidth (1 << 2)
#define CWHeight (1 << 3)
#define CWBorderWidth (1 << 4)
#define CWSibling (1 << 5)
#define CWStackMode (1 << 6)

/* Bit and window gravity */
#define ForgetGravity 0
#define NorthWestGravity 1
#define NorthGravity 2
#define NorthEastGravity 3
#define WestGravity 4
#define CenterGravity 5
#define EastGravity 6
#define SouthWestGravity 7
#define SouthGravity 8
#define SouthEastGravity 9
#define StaticGravity 10

#define UnmapGravity 0 /* window gravity only */

/* Backing store hints */
#define NotUseful 0
#define WhenMapped 1
#define Always 2

/* Map states of window attributes */
#define IsUnmapped 0
#define IsUnviewable 1
#define IsViewable 2

/* Save-set change modes */
#define SetModeInsert 0
#define SetModeDelete 1

/* Close-down modes */
#define DestroyAll 0
#define RetainPermanent 1
#define RetainTemporary 2

/* Stacking modes of window configuration */
#define Above 0
#define Below 1
#define TopIf 2
#define BottomIf 3
#define Opposite 4

/* Circulation directions */
#define RaiseLowest 0
#define LowerHighest 1

/* Property change modes */
#define PropModeReplace 0
#define PropModePrepend 1
#define PropModeAppend 2

/* Graphics functions (raster operations) */
#define GXclear 0x0        /* 0 */
#define GXand 0x1          /* src AND dst */
#define GXandReverse 0x2   /* src AND NOT dst */
#define GXcopy 0x3         /* src */
#define GXandInverted 0x4  /* NOT src AND dst */
#define GXnoop 0x5         /* dst */
#define GXxor 0x6          /* src XOR dst */
#define GXor 0x7           /* src OR dst */
#define GXnor 0x8          /* NOT src AND NOT dst */
#define GXequiv 0x9        /* NOT src XOR dst */
#define GXinvert 0xa       /* NOT dst */
#define GXorReverse 0xb    /* src OR NOT dst */
#define GXcopyInverted 0xc /* NOT src */
#define GXorInverted 0xd   /* NOT src OR dst */
#define GXnand 0xe         /* NOT src OR NOT dst */
#define GXset 0xf          /* 1 */

/* Line styles */
#define LineSolid 0
#define LineOnOffDash 1
#define LineDoubleDash 2

/* Cap styles */
#define CapNotLast 0
#define CapButt 1
#define CapRound 2
#define CapProjecting 3

/* Join styles */
#define JoinMiter 0
#define JoinRound 1
#define JoinBevel 2

/* Fill styles */
#define FillSolid 0
#define FillTiled 1
#define FillStippled 2
#define FillOpaqueStippled 3

/* Fill rules */
#define EvenOddRule 0
#define WindingRule 1

/* Subwindow modes */
#define ClipByChildren 0
#define IncludeInferiors 1

/* Clip rectangle orderings */
#define Unsorted 0
#define YSorted 1
#define YXSorted 2
#define YXBanded 3

/* Coordinate modes of point lists */
#define CoordModeOrigin 0
#define CoordModePrevious 1

/* Polygon shapes */
#define Complex 0
#define Nonconvex 1
#define Convex 2

/* Arc modes */
#define ArcChord 0
#define ArcPieSlice 1

/* GC value mask bits */
#define GCFunction (1L << 0)
#define GCPlaneMask (1L << 1)
#define GCForeground (1L << 2)
#define GCBackground (1L << 3)
#define GCLineWidth (1L << 4)
#define GCLineStyle (1L << 5)
#define GCCapStyle (1L << 6)
#define GCJoinStyle (1L << 7)
#define GCFillStyle (1L << 8)
#define GCFillRule (1L << 9)
#define GCTile (1L << 10)
#define GCStipple (1L << 11)
#define GCTileStipXOrigin (1L << 12)
#define GCTileStipYOrigin (1L << 13)
#define GCFont (1L << 14)
#define GCSubwindowMode (1L << 15)
#define GCGraphicsExposures (1L << 16)
#define GCClipXOrigin (1L << 17)
#define GCClipYOrigin (1L << 18)
#define GCClipMask (1L << 19)
#define GCDashOffset (1L << 20)
#define GCDashList (1L << 21)
#define GCArcMode (1L << 22)

#define GCLastBit 22

/* Font drawing directions */
#define FontLeftToRight 0
#define FontRightToLeft 1

#define FontChange 255

/* Image formats */
#define XYBitmap 0
#define XYPixmap 1
#define ZPixmap 2

/* Colormap allocation */
#define AllocNone 0
#define AllocAll 1

/* Flags of colour records */
#define DoRed (1 << 0)
#define DoGreen (1 << 1)
#define DoBlue (1 << 2)

/* Size query classes */
#define CursorShape 0
#define TileShape 1
#define StippleShape 2

/* Keyboard control */
#define AutoRepeatModeOff 0
#define AutoRepeatModeOn 1
#define AutoRepeatModeDefault 2

#define LedModeOff 0
#define LedModeOn 1

#define KBKeyClickPercent (1L << 0)
#define KBBellPercent (1L << 1)
#define KBBellPitch (1L << 2)
#define KBBellDuration (1L << 3)
#define KBLed (1L << 4)
#define KBLedMode (1L << 5)
#define KBKey (1L << 6)
#define KBAutoRepeatMode (1L << 7)

/* Mapping change results and requests */
#define MappingSuccess 0
#define MappingBusy 1
#define MappingFailed 2

#define MappingModifier 0
#define MappingKeyboard 1
#define MappingPointer 2

/* Screen saver */
#define DontPreferBlanking 0
#define PreferBlanking 1
#define DefaultBlanking 2

#define DisableScreenSaver 0
#define DisableScreenInterval 0

#define DontAllowExposures 0
#define AllowExposures 1
#define DefaultExposures 2

#define ScreenSaverReset 0
#define ScreenSaverActive 1

/* Host access */
#define HostInsert 0
#define HostDelete 1

#define EnableAccess 1
#define DisableAccess 0

/* Visual classes */
#define StaticGray 0
#define GrayScale 1
#define StaticColor 2
#define PseudoColor 3
#define TrueColor 4
#define DirectColor 5

/* Byte and bit orders */
#define LSBFirst 0
#define MSBFirst 1

#endif /* GV_X11_X_H */
