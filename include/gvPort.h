/*
 * gvPort.h --
 *
 *	The hooks through which the portable code reaches the platform (the Gvp functions) and
 *	the emulated Xlib calls beyond the published interface. The Windows implementation is in
 *	platform/; another host would provide the same functions.
 */
#ifndef GV_PORT_H
#define GV_PORT_H

#include "gvInt.h"

/* Start-up, application name, warnings (platform/gvWinInit.cpp). */
GV_INTERN int GvpInit(Tcl_Interp *interp);
GV_INTERN void GvpGetAppName(Tcl_Interp *interp, Tcl_DString *namePtr);
GV_INTERN void GvpDisplayWarning(const char *msg, const char *title);
GV_INTERN int GvpStdinIsInteractive(void);
GV_INTERN void GvConsoleForward(int kind, const char *bytes, int count);

/* Displays (platform/gvWinX.cpp). */
GV_INTERN const char *GvGetDefaultScreenName(Tcl_Interp *interp, const char *screenName);
GV_INTERN GvDisplayRec *GvpOpenDisplay(const char *displayName);
GV_INTERN void GvpCloseDisplay(GvDisplayRec *dispPtr);
GV_INTERN void GvpSync(Display *display);
GV_INTERN int GvGetServerInfo(Tcl_Interp *interp, Gv_Window gvwin);
GV_INTERN unsigned long GvpGetMS(void);

/* Native windows (platform/gvWinWindow.cpp). */
GV_INTERN Window GvpMakeWindow(GvWindowRec *winPtr, Window parent);
GV_INTERN void GvpPrintWindowId(char *buf, Window window);
GV_INTERN int GvpScanWindowId(Tcl_Interp *interp, const char *string, Window *idPtr);
GV_INTERN int GvpWindowWasRecentlyDeleted(Window win, GvDisplayRec *dispPtr);
GV_INTERN GvWindowRec *GvpGetOtherWindow(GvWindowRec *winPtr);
/* What of a drawable can show, in its own coordinates (right and bottom exclusive): 0 nothing,
 * 1 the box is set, -1 not known, anything may show (platform/gvWinFont.cpp). */
GV_INTERN int GvpDrawableClipBox(Display *display, Drawable d, int *leftPtr, int *topPtr,
                                 int *rightPtr, int *bottomPtr);
GV_INTERN int GvpUseWindow(Tcl_Interp *interp, GvWindowRec *winPtr, const char *string);
GV_INTERN void GvpMakeContainer(GvWindowRec *winPtr);

/*
 * Batched moves of a master's native children (platform/gvWinMove.cpp): between Begin and
 * End, the geometry changes of the master's mapped children are noted (Defer returns 1) and
 * made together at End, with as little repainting as is certain to be right.
 */
GV_INTERN void GvpBeginChildMoves(GvWindowRec *master);
GV_INTERN void GvpEndChildMoves(GvWindowRec *master);
GV_INTERN int GvpDeferChildGeometry(GvWindowRec *winPtr, int oldX, int oldY, int oldWidth,
                                    int oldHeight);

/* Keyboard (platform/gvWinKey.cpp). */
GV_INTERN KeySym GvpGetKeySym(GvDisplayRec *dispPtr, XEvent *eventPtr);
GV_INTERN void GvpInitKeymapInfo(GvDisplayRec *dispPtr);
GV_INTERN void GvpSetKeycodeAndState(Gv_Window gvwin, KeySym keySym, XEvent *eventPtr);
GV_INTERN char *GvpGetString(GvWindowRec *winPtr, XEvent *eventPtr, Tcl_DString *dsPtr);

/* Window pixels read back as 4-byte red, green, blue, 255 (platform/gvWinSnap.cpp). */
GV_INTERN int GvpReadWindowPixels(Gv_Window gvwin, int x, int y, int width, int height,
                                  unsigned char *rgba);

/*
 * Drawing (platform/gvWinDraw.cpp): while a pixmap is held, drawing into it reuses one device
 * context instead of making one per call. Release it before the pixmap is used otherwise.
 */
GV_INTERN void GvpHoldPixmapDC(Pixmap pixmap, int hold);

#endif /* GV_PORT_H */
