/*
 * gvMenubutton.cpp --
 *
 *	The menubutton widget: a label-like button that shows text or a bitmap, optionally with
 *	an indicator bar, and names a menu. It only displays; posting the menu on a click is
 *	done by the class bindings (library/menu.tcl). Options go through the object engine.
 */
#include "gvConfig.h"
#include "gvDraw.h"
#include "gvFont.h"
#include "gvInt.h"
#include <stddef.h>
#include <stdio.h>
#include <string.h>

// State shared by the callbacks. GV_MB_REDRAW_QUEUED is set by QueueRedraw and cleared by
// DisplayMenuButton, so a burst of changes costs one redraw. GV_MB_FOCUSED picks the focus ring
// colour. GV_MB_GONE is set at the start of tear-down and is not cleared again; the widget
// command, the variable trace, the event handler and the redraw code test it, because the record
// can outlive its window.
#define GV_MB_REDRAW_QUEUED 0x1
#define GV_MB_FOCUSED 0x4
#define GV_MB_GONE 0x8

// The order must match stateStrings: the option engine stores the index of the matched string in
// state, so "disabled" is stored as 1, which is MB_DISABLED.
enum { MB_ACTIVE, MB_DISABLED, MB_NORMAL };

// Tcl removes a trace only when the flags, procedure and client data match those it was set with,
// so the Tcl_TraceVar2 and Tcl_UntraceVar2 calls share this one definition.
#define TRACE_FLAGS (TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS)

/*
 * GvMenuButtonRec: one per menubutton. Allocated by Gv_MenubuttonObjCmd (Tcl_Alloc, zeroed),
 * freed through Tcl_EventuallyFree after the window is destroyed. The option members are
 * owned by the object engine; layout and the GCs by the record. NULL means not set.
 */
typedef struct GvMenuButtonRec {
    Gv_Window window;
    Display *display;
    Tcl_Interp *interp;
    // The command and the window bring each other down: deleting the command destroys the window,
    // and the window's DestroyNotify deletes the command.
    Tcl_Command instanceCmd;
    Gv_OptionTable optionTable;
    char *menuPath;         /* -menu */
    char *caption;          /* -text */
    int underline;          /* -underline */
    char *captionVar;       /* -textvariable */
    Pixmap bitmap;          /* -bitmap */
    char *imageName;        /* -image */
    Gv_Image image;         /* instance of -image, NULL without one; freed on destruction */
    int state;              /* MB_* */
    Gv_3DBorder faceBorder; /* -background */
    Gv_3DBorder hotBorder;  /* -activebackground */
    int borderWidth;
    int relief;
    int ringWidth; /* -highlightthickness */
    XColor *ringIdleColor;
    XColor *ringFocusColor;
    // Ring width plus border width, recomputed by ComputeGeometry. It is also handed to the window
    // as its internal border, so change it only there.
    int contentInset;
    Gv_Font font;
    XColor *textColor;
    XColor *hotTextColor;
    XColor *grayedTextColor;
    // Built by MenuButtonWorldChanged from the font and colours, and NULL until its first full
    // run. DisplayMenuButton draws nothing while textGC is NULL.
    GC textGC, activeGC, grayedGC;
    // Kept as text because the unit depends on other options: pixels with an image or bitmap,
    // characters and lines with text. ConfigureMenuButton parses them again on each call, so
    // switching from text to an image reinterprets an unchanged -width.
    char *widthText, *heightText;
    // The parsed forms of widthText and heightText. They are not option members, so restoring
    // saved options does not bring them back. Zero or less means the natural size of the content.
    int widthValue, heightValue;
    int wrapPixels, padXPixels, padYPixels;
    Gv_Anchor anchor;
    Gv_Justify justify;
    int layoutWidth, layoutHeight;
    // Exists only while text is shown; ComputeGeometry leaves it NULL for an image or bitmap.
    Gv_TextLayout layout;
    // indicatorSize is the height of the bar, and also the margin on each side of it.
    // indicatorRoom is the full width set aside, margins included; both are 0 when the indicator
    // is off.
    int indicatorOn, indicatorSize, indicatorRoom;
    int direction;
    Cursor cursor;
    char *takeFocus;
    unsigned mbBits;
} GvMenuButtonRec;

// Byte offset of a member, through which the option engine writes into the record. NOSLOT marks an
// offset column that has no member behind it.
#define OFF(field) ((int)offsetof(GvMenuButtonRec, field))
#define NOSLOT (-1)
static const char *const stateStrings[] = {"active", "disabled", "normal", NULL};
static const char *const directionStrings[] = {"above", "below", "flush", "left", "right", NULL};

// Only entries with GV_OPT_NULL_OK may leave their member NULL, which is why grayedTextColor is
// tested before use while textColor and hotTextColor are dereferenced directly. Adding that flag
// to another entry means checking each use of its member. A synonym has no member of its own and
// names its target option in the ninth column.
static const Gv_OptionTemplate mbOptions[] = {
    {GV_OPT_BORDER, "-activebackground", "activeBackground", "Foreground", "SystemButtonFace",
     NOSLOT, OFF(hotBorder), 0, "Black", 0},
    {GV_OPT_COLOR, "-activeforeground", "activeForeground", "Background", "SystemButtonText",
     NOSLOT, OFF(hotTextColor), 0, "White", 0},
    {GV_OPT_ANCHOR, "-anchor", "anchor", "Anchor", "center", NOSLOT, OFF(anchor), 0, NULL, 0},
    {GV_OPT_BORDER, "-background", "background", "Background", "SystemButtonFace", NOSLOT,
     OFF(faceBorder), 0, "White", 0},
    {GV_OPT_SYNONYM, "-bd", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-borderwidth", 0},
    {GV_OPT_SYNONYM, "-bg", NULL, NULL, NULL, NOSLOT, NOSLOT, 0, "-background", 0},
    {GV_OPT_BITMAP, "-bitmap", "bitmap", "Bitmap", "", NOSLOT, OFF(bitmap), GV_OPT_NULL_OK, NULL,
     0},
    {GV_OPT_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "2", NOSLOT, OFF(borderWidth), 0,
     NULL, 0},
    {GV_OPT_CURSOR, "-cursor", "cursor", "Cursor", "", NOSLOT, OFF(cursor), GV_OPT_NULL_OK, NULL,
     0},
    {GV_OPT_STRING_TABLE, "-direction", "direction", "Direction", "below", NOSLOT, OFF(direction),
     0, directionStrings, 0},
    {GV_OPT_COLOR, "-disabledforeground", "disabledForeground", "DisabledForeground",
     "SystemDisabledText", NOSLOT, OFF(grayedTextColor), GV_OPT_NULL_OK, "", 0},
    {GV_OPT_SYNONYM, "-fg", "foreground", NULL, NULL, NOSLOT, NOSLOT, 0, "-foreground", 0},
    {GV_OPT_FONT, "-font", "font", "Font", "{MS Sans Serif} 8", NOSLOT, OFF(font), 0, NULL, 0},
    {GV_OPT_COLOR, "-foreground", "foreground", "Foreground", "SystemButtonText", NOSLOT,
     OFF(textColor), 0, NULL, 0},
    {GV_OPT_STRING, "-height", "height", "Height", "0", NOSLOT, OFF(heightText), 0, NULL, 0},
    {GV_OPT_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", NOSLOT, OFF(ringIdleColor), 0, NULL, 0},
    {GV_OPT_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     NOSLOT, OFF(ringFocusColor), 0, NULL, 0},
    {GV_OPT_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "0", NOSLOT,
     OFF(ringWidth), 0, NULL, 0},
    {GV_OPT_STRING, "-image", "image", "Image", NULL, NOSLOT, OFF(imageName), GV_OPT_NULL_OK, NULL,
     0},
    {GV_OPT_BOOLEAN, "-indicatoron", "indicatorOn", "IndicatorOn", "0", NOSLOT, OFF(indicatorOn), 0,
     NULL, 0},
    {GV_OPT_JUSTIFY, "-justify", "justify", "Justify", "center", NOSLOT, OFF(justify), 0, NULL, 0},
    {GV_OPT_STRING, "-menu", "menu", "Menu", "", NOSLOT, OFF(menuPath), GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_PIXELS, "-padx", "padX", "Pad", "4p", NOSLOT, OFF(padXPixels), 0, NULL, 0},
    {GV_OPT_PIXELS, "-pady", "padY", "Pad", "3p", NOSLOT, OFF(padYPixels), 0, NULL, 0},
    {GV_OPT_RELIEF, "-relief", "relief", "Relief", "flat", NOSLOT, OFF(relief), 0, NULL, 0},
    {GV_OPT_STRING_TABLE, "-state", "state", "State", "normal", NOSLOT, OFF(state), 0, stateStrings,
     0},
    {GV_OPT_STRING, "-takefocus", "takeFocus", "TakeFocus", "0", NOSLOT, OFF(takeFocus),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_STRING, "-text", "text", "Text", "", NOSLOT, OFF(caption), 0, NULL, 0},
    {GV_OPT_STRING, "-textvariable", "textVariable", "Variable", "", NOSLOT, OFF(captionVar),
     GV_OPT_NULL_OK, NULL, 0},
    {GV_OPT_INT, "-underline", "underline", "Underline", "-1", NOSLOT, OFF(underline), 0, NULL, 0},
    {GV_OPT_STRING, "-width", "width", "Width", "0", NOSLOT, OFF(widthText), 0, NULL, 0},
    {GV_OPT_PIXELS, "-wraplength", "wrapLength", "WrapLength", "0", NOSLOT, OFF(wrapPixels), 0,
     NULL, 0},
    {GV_OPT_END, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 0},
};

GV_LOCAL int MenuButtonWidgetCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                 Tcl_Obj *const objv[]);
GV_LOCAL void MenuButtonEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void MenuButtonCmdDeleted(ClientData clientData);
GV_LOCAL void DisplayMenuButton(ClientData clientData);
GV_LOCAL char *MenuButtonTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                     const char *name2, int flags);
GV_LOCAL void MenuButtonWorldChanged(ClientData instanceData);
GV_LOCAL int ConfigureMenuButton(Tcl_Interp *interp, GvMenuButtonRec *mbPtr, int objc,
                                 Tcl_Obj *const objv[]);

static const GvClassProcs mbClassProcs = {NULL, MenuButtonWorldChanged, NULL};

/* Frees the compiled option table of an interpreter that is being deleted. */
GV_LOCAL void DeleteMbTable(ClientData clientData, Tcl_Interp *interp)
{
    (void)interp;
    Gv_DeleteOptionTable((Gv_OptionTable)clientData);
}

/* "menubutton pathName ?option value ...?": creates a menubutton. Result: the path name. */
extern "C" int Gv_MenubuttonObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                   Tcl_Obj *const objv[])
{
    (void)clientData;
    // One compiled table per interpreter, built on the first call and shared by its menubuttons.
    // It is stored as associated data so that DeleteMbTable runs when the interpreter goes away.
    Gv_OptionTable table = (Gv_OptionTable)Tcl_GetAssocData(interp, "MenubuttonOptionTable", NULL);
    if (table == NULL) {
        table = Gv_CreateOptionTable(interp, mbOptions);
        Tcl_SetAssocData(interp, "MenubuttonOptionTable", DeleteMbTable, (ClientData)table);
    }
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?options?");
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_CreateWindowFromPath(interp, mainWin, Tcl_GetString(objv[1]), NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)Tcl_Alloc(sizeof(GvMenuButtonRec));
    // Tcl_Alloc does not clear memory. Tear-down and the first configure pass both decide what to
    // release by testing members for NULL, so the record has to start out as zeros.
    memset(mbPtr, 0, sizeof(GvMenuButtonRec));
    mbPtr->window = gvwin;
    mbPtr->display = Gv_Display(gvwin);
    mbPtr->interp = interp;
    mbPtr->optionTable = table;
    mbPtr->state = MB_NORMAL;
    mbPtr->cursor = None;
    mbPtr->bitmap = None;
    Gv_SetClass(gvwin, "Menubutton");
    GvSetClassProcs(gvwin, &mbClassProcs, (ClientData)mbPtr);
    mbPtr->instanceCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), MenuButtonWidgetCmd,
                                              (ClientData)mbPtr, MenuButtonCmdDeleted);
    // Must be in place before the options are applied: the failure path below only destroys the
    // window and leaves the release of the record and its resources to the DestroyNotify branch of
    // this handler.
    Gv_CreateEventHandler(gvwin, 0x228000L, MenuButtonEventProc, (ClientData)mbPtr);
    // Defaults come first, so that ConfigureMenuButton finds each option filled in and the
    // caller's words override them. The first two words, the command and the path name, are
    // skipped.
    if (Gv_InitOptions(interp, (char *)mbPtr, table, gvwin) != TCL_OK ||
        ConfigureMenuButton(interp, mbPtr, objc - 2, objv + 2) != TCL_OK) {
        Gv_DestroyWindow(gvwin);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    return TCL_OK;
}

/* Queues one redisplay of a mapped menubutton. */
GV_LOCAL void QueueRedraw(GvMenuButtonRec *mbPtr)
{
    // An unmapped window needs no redraw, since mapping it brings an Expose event that queues one.
    // Testing both bits keeps at most one idle call pending and queues none during tear-down.
    if (mbPtr->window != NULL && Gv_IsMapped(mbPtr->window) &&
        !(mbPtr->mbBits & (GV_MB_REDRAW_QUEUED | GV_MB_GONE))) {
        mbPtr->mbBits |= GV_MB_REDRAW_QUEUED;
        Tcl_DoWhenIdle(DisplayMenuButton, (ClientData)mbPtr);
    }
}

/* Lays the content out and requests the size (text, or bitmap, plus the indicator). */
GV_LOCAL void ComputeGeometry(GvMenuButtonRec *mbPtr)
{
    Gv_Window gvwin = mbPtr->window;
    mbPtr->contentInset = mbPtr->ringWidth + mbPtr->borderWidth;
    int width, height;
    // The old layout refers to the previous text, font or wrap length, so it is dropped even when
    // an image or bitmap is about to replace the text.
    if (mbPtr->layout != NULL) {
        Gv_FreeTextLayout(mbPtr->layout);
        mbPtr->layout = NULL;
    }
    // An image wins over a bitmap, and a bitmap over text. DisplayMenuButton tests in the same
    // order, and the two must agree or the requested size will not fit what is drawn.
    if (mbPtr->image != NULL || mbPtr->bitmap != None) {
        if (mbPtr->image != NULL) {
            Gv_SizeOfImage(mbPtr->image, &width, &height);
        } else {
            Gv_SizeOfBitmap(mbPtr->display, mbPtr->bitmap, &width, &height);
        }
        // Here the values are already pixels, and they replace the natural size one dimension at a
        // time. No padding is added, matching the zero padding used when an image or bitmap is
        // drawn.
        if (mbPtr->widthValue > 0) {
            width = mbPtr->widthValue;
        }
        if (mbPtr->heightValue > 0) {
            height = mbPtr->heightValue;
        }
    } else {
        const char *text = (mbPtr->caption != NULL) ? mbPtr->caption : "";
        mbPtr->layout =
            Gv_ComputeTextLayout(mbPtr->font, text, -1, mbPtr->wrapPixels, mbPtr->justify, 0,
                                 &mbPtr->layoutWidth, &mbPtr->layoutHeight);
        width = mbPtr->layoutWidth;
        height = mbPtr->layoutHeight;
        if (mbPtr->widthValue > 0) {
            // Characters are counted in widths of "0": with a 7 pixel zero, -width 10 gives 70
            // pixels, to which the padding is added on both sides below.
            width = mbPtr->widthValue * Gv_TextWidth(mbPtr->font, "0", 1);
        }
        if (mbPtr->heightValue > 0) {
            GvFontMetrics fm;
            Gv_GetFontMetrics(mbPtr->font, &fm);
            height = mbPtr->heightValue * fm.linespace;
        }
        width += 2 * mbPtr->padXPixels;
        height += 2 * mbPtr->padYPixels;
    }
    if (mbPtr->indicatorOn) {
        Screen *screen = Gv_Screen(gvwin);
        // A screen may report a width of 0 mm; using 1 instead avoids a division by zero.
        int mm = WidthMMOfScreen(screen) > 0 ? WidthMMOfScreen(screen) : 1;
        // Sizes the bar in tenths of a millimetre: 1.7 mm high and 4 mm wide, plus one bar height
        // of margin on each side. On a screen of 1920 pixels and 508 mm, the height is 32640 /
        // 5080 = 6, and the room is 76800 / 5080 = 15 plus 2 * 6, giving 27 pixels.
        mbPtr->indicatorSize = WidthOfScreen(screen) * 17 / (mm * 10);
        mbPtr->indicatorRoom = WidthOfScreen(screen) * 40 / (mm * 10) + 2 * mbPtr->indicatorSize;
        width += mbPtr->indicatorRoom;
    } else {
        mbPtr->indicatorSize = mbPtr->indicatorRoom = 0;
    }
    Gv_GeometryRequest(gvwin, width + 2 * mbPtr->contentInset, height + 2 * mbPtr->contentInset);
    Gv_SetInternalBorder(gvwin, mbPtr->contentInset);
}

/* Rebuilds the GCs and the geometry; the class procedure for font changes. */
GV_LOCAL void MenuButtonWorldChanged(ClientData instanceData)
{
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)instanceData;
    Gv_Window gvwin = mbPtr->window;
    // The class procedures are installed before the options are initialised, so a call can arrive
    // while there is no font yet; after tear-down there is no window.
    if (gvwin == NULL || mbPtr->font == NULL) {
        return;
    }
    XGCValues v;
    v.font = Gv_FontId(mbPtr->font);
    v.foreground = mbPtr->textColor->pixel;
    v.background = Gv_3DBorderColor(mbPtr->faceBorder)->pixel;
    // textGC also performs the final copy from the pixmap to the window. With graphics exposures
    // on, each such copy would make the X server send an extra event.
    v.graphics_exposures = False;
    GC gc = Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont | GCGraphicsExposures, &v);
    // The new GC is obtained before the old one is released, so the record never points at a freed
    // one. The other two follow the same order.
    if (mbPtr->textGC != NULL) {
        Gv_FreeGC(mbPtr->display, mbPtr->textGC);
    }
    mbPtr->textGC = gc;
    // v keeps the font set above, so only the two colours change for the active and the disabled
    // GC.
    v.foreground = mbPtr->hotTextColor->pixel;
    v.background = Gv_3DBorderColor(mbPtr->hotBorder)->pixel;
    gc = Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v);
    if (mbPtr->activeGC != NULL) {
        Gv_FreeGC(mbPtr->display, mbPtr->activeGC);
    }
    mbPtr->activeGC = gc;
    v.foreground = (mbPtr->grayedTextColor != NULL) ? mbPtr->grayedTextColor->pixel
                                                    : Gv_3DBorderColor(mbPtr->faceBorder)->pixel;
    v.background = Gv_3DBorderColor(mbPtr->faceBorder)->pixel;
    gc = Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v);
    if (mbPtr->grayedGC != NULL) {
        Gv_FreeGC(mbPtr->display, mbPtr->grayedGC);
    }
    mbPtr->grayedGC = gc;
    ComputeGeometry(mbPtr);
    QueueRedraw(mbPtr);
}

/* The image changed (or was deleted): lay out and redraw. */
GV_LOCAL void MenuButtonImageChanged(ClientData clientData, int x, int y, int width, int height,
                                     int imageWidth, int imageHeight)
{
    (void)x, (void)y, (void)width, (void)height, (void)imageWidth, (void)imageHeight;
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)clientData;
    // Tear-down sets window to NULL, and without a window there is nothing to measure or redraw.
    if (mbPtr->window != NULL) {
        ComputeGeometry(mbPtr);
        QueueRedraw(mbPtr);
    }
}

/*
 * GetButtonImage --
 *	Replaces the image instance by one of -image (none for an empty name). On failure the
 *	old instance is kept and the image manager's message is left.
 */
GV_LOCAL int GetButtonImage(Tcl_Interp *interp, GvMenuButtonRec *mbPtr)
{
    Gv_Image image = NULL;
    // An empty name leaves image NULL, so the code below releases the old instance and the button
    // falls back to its bitmap or text.
    if (mbPtr->imageName != NULL && mbPtr->imageName[0] != '\0') {
        image = Gv_GetImage(interp, mbPtr->window, mbPtr->imageName, MenuButtonImageChanged,
                            (ClientData)mbPtr);
        if (image == NULL) {
            return TCL_ERROR;
        }
    }
    // Reached only once the new instance exists or none is wanted, which is what lets a failed
    // lookup leave the old one untouched.
    if (mbPtr->image != NULL) {
        Gv_FreeImage(mbPtr->image);
    }
    mbPtr->image = image;
    return TCL_OK;
}

/*
 * ConfigureMenuButton --
 *	Applies option words (restoring every option on failure), parses -width and -height
 *	(pixels with a bitmap, else characters and lines) and follows -textvariable.
 */
GV_LOCAL int ConfigureMenuButton(Tcl_Interp *interp, GvMenuButtonRec *mbPtr, int objc,
                                 Tcl_Obj *const objv[])
{
    // The trace has to go before Gv_SetOptions runs, because that may replace the captionVar
    // string needed to find it. It is set again further down, under whichever name is then in
    // force.
    if (mbPtr->captionVar != NULL) {
        Tcl_UntraceVar2(interp, mbPtr->captionVar, NULL, TRACE_FLAGS, MenuButtonTextVarProc,
                        (ClientData)mbPtr);
    }
    Gv_SavedOptions saved;
    Tcl_Obj *errorObj = NULL;
    // Pass 0 applies the new words. If anything fails, the saved options are restored and pass 1
    // repeats the derived work with the old values. For "-width 12 -height abc", pass 0 has
    // already stored 12 in widthValue when the height fails; pass 1 parses the old strings and
    // puts the old number back. Pass 1 always ends the loop, whether or not it succeeds.
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 0) {
            if (Gv_SetOptions(interp, (char *)mbPtr, mbPtr->optionTable, objc, objv, mbPtr->window,
                              &saved, NULL) != TCL_OK) {
                // Holds on to the first error message, since pass 1 and the variable handling
                // below can overwrite the interpreter's result. It is put back just before
                // returning.
                errorObj = Tcl_GetObjResult(interp);
                Tcl_IncrRefCount(errorObj);
                Gv_RestoreSavedOptions(&saved);
                continue;
            }
        }
        // Ring and padding are added into the requested size and into drawing offsets, so negative
        // values are treated as 0 rather than reported.
        if (mbPtr->ringWidth < 0) {
            mbPtr->ringWidth = 0;
        }
        if (mbPtr->padXPixels < 0) {
            mbPtr->padXPixels = 0;
        }
        if (mbPtr->padYPixels < 0) {
            mbPtr->padYPixels = 0;
        }
        // Keeps the window's own background equal to the face that DisplayMenuButton will paint
        // for this state.
        Gv_SetBackgroundFromBorder(mbPtr->window, (mbPtr->state == MB_ACTIVE) ? mbPtr->hotBorder
                                                                              : mbPtr->faceBorder);
        int ok = 1;
        const char *what[2] = {mbPtr->widthText, mbPtr->heightText};
        int *into[2] = {&mbPtr->widthValue, &mbPtr->heightValue};
        for (int i = 0; i < 2 && ok; i++) {
            // Tests the image name and not the instance, because the new instance is only fetched
            // after this loop. A width such as "2c" is therefore accepted together with an image,
            // but is an error with text, where Tcl_GetInt wants a plain integer.
            int code = (mbPtr->bitmap != None || (mbPtr->imageName && mbPtr->imageName[0]))
                           ? Gv_GetPixels(interp, mbPtr->window, what[i], into[i])
                           : Tcl_GetInt(interp, what[i], into[i]);
            if (code != TCL_OK) {
                Tcl_AddErrorInfo(interp, i == 0 ? "\n    (processing -width option)"
                                                : "\n    (processing -height option)");
                ok = 0;
            }
        }
        // Fetched last within the pass, after both sizes have parsed, so an invalid size does not
        // replace the image instance.
        if (ok && GetButtonImage(interp, mbPtr) != TCL_OK) {
            ok = 0;
        }
        if (!ok && pass == 0) {
            errorObj = Tcl_GetObjResult(interp);
            Tcl_IncrRefCount(errorObj);
            Gv_RestoreSavedOptions(&saved);
            continue;
        }
        // The saved values are released only once the whole pass has succeeded, as until then they
        // may still be needed for restoring. In pass 1 they have already been used up.
        if (pass == 0) {
            Gv_FreeSavedOptions(&saved);
        }
        break;
    }
    // With a bitmap the variable is neither read nor traced. Otherwise an existing variable
    // overrides -text, and a missing one is created from the current caption.
    if (mbPtr->bitmap == None && mbPtr->captionVar != NULL) {
        const char *value = Tcl_GetVar2(interp, mbPtr->captionVar, NULL, TCL_GLOBAL_ONLY);
        if (value != NULL) {
            Tcl_Obj *textObj = Tcl_NewStringObj(value, -1);
            Tcl_Obj *words[2] = {Tcl_NewStringObj("-text", -1), textObj};
            // New Tcl objects start with a reference count of 0. Holding a reference keeps them
            // alive through the call, whatever it does with them; releasing it afterwards frees
            // them unless someone else holds one.
            Tcl_IncrRefCount(words[0]);
            Tcl_IncrRefCount(words[1]);
            Gv_SetOptions(NULL, (char *)mbPtr, mbPtr->optionTable, 2, words, mbPtr->window, NULL,
                          NULL);
            Tcl_DecrRefCount(words[0]);
            Tcl_DecrRefCount(words[1]);
        } else {
            Tcl_SetVar2(interp, mbPtr->captionVar, NULL, mbPtr->caption, TCL_GLOBAL_ONLY);
        }
        // Set after the variable was read or created, so that the assignment above does not call
        // MenuButtonTextVarProc.
        Tcl_TraceVar2(interp, mbPtr->captionVar, NULL, TRACE_FLAGS, MenuButtonTextVarProc,
                      (ClientData)mbPtr);
    }
    // Runs after a failure too, because the GCs and the layout must match the restored options. It
    // also picks up a caption just taken from the variable.
    MenuButtonWorldChanged((ClientData)mbPtr);
    if (errorObj != NULL) {
        Tcl_SetObjResult(interp, errorObj);
        Tcl_DecrRefCount(errorObj);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* Follows -textvariable: a write becomes the text; an unset variable is set again. */
GV_LOCAL char *MenuButtonTextVarProc(ClientData clientData, Tcl_Interp *interp, const char *name1,
                                     const char *name2, int flags)
{
    (void)name1;
    (void)name2;
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)clientData;
    if ((mbPtr->mbBits & GV_MB_GONE) || mbPtr->captionVar == NULL) {
        return NULL;
    }
    if (flags & TCL_TRACE_UNSETS) {
        // Unsetting a variable removes its traces as well, so both the value and the trace are put
        // back. This is skipped when the whole interpreter is being deleted.
        if ((flags & TCL_TRACE_DESTROYED) && !(flags & TCL_INTERP_DESTROYED)) {
            Tcl_SetVar2(interp, mbPtr->captionVar, NULL, mbPtr->caption, TCL_GLOBAL_ONLY);
            Tcl_TraceVar2(interp, mbPtr->captionVar, NULL, TRACE_FLAGS, MenuButtonTextVarProc,
                          clientData);
        }
        return NULL;
    }
    const char *value = Tcl_GetVar2(interp, mbPtr->captionVar, NULL, TCL_GLOBAL_ONLY);
    Tcl_Obj *words[2] = {Tcl_NewStringObj("-text", -1), Tcl_NewStringObj(value ? value : "", -1)};
    Tcl_IncrRefCount(words[0]);
    Tcl_IncrRefCount(words[1]);
    // Going through the option engine lets it replace the old caption string that it owns. With a
    // NULL interpreter no error message is left, and without saved options the old value is not
    // kept for restoring.
    Gv_SetOptions(NULL, (char *)mbPtr, mbPtr->optionTable, 2, words, mbPtr->window, NULL, NULL);
    Tcl_DecrRefCount(words[0]);
    Tcl_DecrRefCount(words[1]);
    // Only the text changed, so the GCs stay valid and the full MenuButtonWorldChanged is not
    // needed.
    ComputeGeometry(mbPtr);
    QueueRedraw(mbPtr);
    return NULL;
}

/* The widget command: cget and configure. */
GV_LOCAL int MenuButtonWidgetCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                 Tcl_Obj *const objv[])
{
    static const char *const commands[] = {"cget", "configure", NULL};
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int cmd;
    // Unique abbreviations are accepted, so "cg" means cget while "c" is ambiguous. The index
    // follows the order of commands, which makes cget 0.
    if (Tcl_GetIndexFromObj(interp, objv[1], commands, "option", 0, &cmd) != TCL_OK) {
        return TCL_ERROR;
    }
    if (mbPtr->mbBits & GV_MB_GONE) {
        return TCL_OK;
    }
    // Configuring can run scripts through variable traces, and such a script may destroy this
    // widget. The hold makes Tcl_EventuallyFree wait for the matching Tcl_Release, so every path
    // from here must reach it.
    Tcl_Preserve(clientData);
    int code = TCL_OK;
    Tcl_Obj *objPtr = NULL;
    if (cmd == 0) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            code = TCL_ERROR;
        } else {
            objPtr = Gv_GetOptionValue(interp, (char *)mbPtr, mbPtr->optionTable, objv[2],
                                       mbPtr->window);
            code = (objPtr == NULL) ? TCL_ERROR : TCL_OK;
        }
    } else if (objc <= 3) {
        objPtr = Gv_GetOptionInfo(interp, (char *)mbPtr, mbPtr->optionTable,
                                  (objc == 3) ? objv[2] : NULL, mbPtr->window);
        code = (objPtr == NULL) ? TCL_ERROR : TCL_OK;
    } else {
        code = ConfigureMenuButton(interp, mbPtr, objc - 2, objv + 2);
    }
    if (objPtr != NULL) {
        Tcl_SetObjResult(interp, objPtr);
    }
    Tcl_Release(clientData);
    return code;
}

/* Idle redisplay: face, content, indicator bar, relief and focus ring, drawn off-screen. */
GV_LOCAL void DisplayMenuButton(ClientData clientData)
{
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)clientData;
    // Cleared before the early return, otherwise a call that draws nothing would leave the bit set
    // and block later redraws.
    mbPtr->mbBits &= ~GV_MB_REDRAW_QUEUED;
    Gv_Window gvwin = mbPtr->window;
    if (gvwin == NULL || (mbPtr->mbBits & GV_MB_GONE) || !Gv_IsMapped(gvwin) ||
        mbPtr->textGC == NULL) {
        return;
    }
    Gv_3DBorder border = mbPtr->faceBorder;
    GC gc = mbPtr->textGC;
    // Picks the GC by state; the active state also swaps the border, which then colours the face,
    // the indicator and the relief alike.
    if (mbPtr->state == MB_DISABLED && mbPtr->grayedTextColor != NULL) {
        gc = mbPtr->grayedGC;
    } else if (mbPtr->state == MB_ACTIVE) {
        gc = mbPtr->activeGC;
        border = mbPtr->hotBorder;
    }
    int w = Gv_Width(gvwin), h = Gv_Height(gvwin);
    Pixmap pixmap = Gv_GetPixmap(mbPtr->display, Gv_WindowId(gvwin), w, h, Gv_Depth(gvwin));
    Gv_Fill3DRectangle(gvwin, pixmap, border, 0, 0, w, h, 0, GV_RELIEF_FLAT);
    int x, y;
    if (mbPtr->image != NULL) {
        int iw, ih;
        Gv_SizeOfImage(mbPtr->image, &iw, &ih);
        // The room for the indicator counts as part of the content's width, so the anchor places
        // content and indicator as one unit.
        GvComputeAnchor(mbPtr->anchor, gvwin, 0, 0, iw + mbPtr->indicatorRoom, ih, &x, &y);
        Gv_RedrawImage(mbPtr->image, 0, 0, iw, ih, pixmap, x, y);
    } else if (mbPtr->bitmap != None) {
        int bw, bh;
        Gv_SizeOfBitmap(mbPtr->display, mbPtr->bitmap, &bw, &bh);
        GvComputeAnchor(mbPtr->anchor, gvwin, 0, 0, bw + mbPtr->indicatorRoom, bh, &x, &y);
        // A bitmap is one bit deep, so its single plane is copied: set bits take the GC's
        // foreground and clear bits its background.
        XCopyPlane(mbPtr->display, mbPtr->bitmap, pixmap, gc, 0, 0, (unsigned)bw, (unsigned)bh, x,
                   y, 1);
    } else if (mbPtr->layout != NULL) {
        GvComputeAnchor(mbPtr->anchor, gvwin, mbPtr->padXPixels, mbPtr->padYPixels,
                        mbPtr->layoutWidth + mbPtr->indicatorRoom, mbPtr->layoutHeight, &x, &y);
        Gv_DrawTextLayout(mbPtr->display, pixmap, gc, mbPtr->layout, x, y, 0, -1);
        Gv_UnderlineTextLayout(mbPtr->display, pixmap, gc, mbPtr->layout, x, y, mbPtr->underline);
    }
    if (mbPtr->indicatorOn) {
        // The bar's bevel is about a third of its height and at least 1 pixel: a height of 6 gives
        // (6 + 1) / 3 = 2.
        int borderWidth = (mbPtr->indicatorSize + 1) / 3;
        if (borderWidth < 1) {
            borderWidth = 1;
        }
        // The room ends at the right inner edge and the bar starts one margin into it. With w 100,
        // an inset of 2, a room of 27 and a size of 6, x is 100 + 6 - 2 - 27 = 77 and the width is
        // 27 - 12 = 15, so the bar ends at 92, 6 pixels short of the inner edge at 98.
        Gv_Fill3DRectangle(gvwin, pixmap, border,
                           w + mbPtr->indicatorSize - mbPtr->contentInset - mbPtr->indicatorRoom,
                           (h - mbPtr->indicatorSize) / 2,
                           mbPtr->indicatorRoom - 2 * mbPtr->indicatorSize, mbPtr->indicatorSize,
                           borderWidth, GV_RELIEF_RAISED);
    }
    // Drawn after the content so that it covers anything reaching into the border, and moved in by
    // the ring width so that the ring stays outside it.
    if (mbPtr->relief != GV_RELIEF_FLAT) {
        Gv_Draw3DRectangle(gvwin, pixmap, border, mbPtr->ringWidth, mbPtr->ringWidth,
                           w - 2 * mbPtr->ringWidth, h - 2 * mbPtr->ringWidth, mbPtr->borderWidth,
                           mbPtr->relief);
    }
    if (mbPtr->ringWidth > 0) {
        GC bgGC = Gv_GCForColor(mbPtr->ringIdleColor, pixmap);
        // Without the focus both GCs are the idle colour, so the ring is still painted, just not
        // highlighted.
        GC fgGC =
            (mbPtr->mbBits & GV_MB_FOCUSED) ? Gv_GCForColor(mbPtr->ringFocusColor, pixmap) : bgGC;
        GvpDrawHighlightBorder(gvwin, fgGC, bgGC, mbPtr->ringWidth, pixmap);
    }
    // The window is touched only by this one copy, which keeps the intermediate steps from
    // flickering on screen.
    XCopyArea(mbPtr->display, pixmap, Gv_WindowId(gvwin), mbPtr->textGC, 0, 0, (unsigned)w,
              (unsigned)h, 0, 0);
    Gv_FreePixmap(mbPtr->display, pixmap);
}

/* Frees the record once nobody holds it. */
GV_LOCAL void FreeMbRecord(char *memPtr)
{
    Tcl_Free(memPtr);
}

/* Exposure, structure and focus events; DestroyNotify tears the widget down. */
GV_LOCAL void MenuButtonEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)clientData;
    if (mbPtr->mbBits & GV_MB_GONE) {
        return;
    }
    switch (eventPtr->type) {
    case Expose:
        // Expose events come in series and count says how many are still to follow, so only the
        // last one queues a redraw.
        if (eventPtr->xexpose.count == 0) {
            QueueRedraw(mbPtr);
        }
        break;
    case ConfigureNotify:
        QueueRedraw(mbPtr);
        break;
    case FocusIn:
    case FocusOut:
        // NotifyInferior means the focus moved between this window and one of its own children,
        // which does not change whether the ring should show.
        if (eventPtr->xfocus.detail != NotifyInferior) {
            if (eventPtr->type == FocusIn) {
                mbPtr->mbBits |= GV_MB_FOCUSED;
            } else {
                mbPtr->mbBits &= ~GV_MB_FOCUSED;
            }
            // The focus bit is recorded even without a ring, so a ring configured later starts out
            // in the right colour.
            if (mbPtr->ringWidth > 0) {
                QueueRedraw(mbPtr);
            }
        }
        break;
    case DestroyNotify:
        // Set before anything is released: the steps below can call back into
        // MenuButtonCmdDeleted, which must then not destroy the window a second time.
        mbPtr->mbBits |= GV_MB_GONE;
        if (mbPtr->mbBits & GV_MB_REDRAW_QUEUED) {
            Tcl_CancelIdleCall(DisplayMenuButton, clientData);
        }
        GvDeleteWidgetCommand(mbPtr->interp, &mbPtr->instanceCmd);
        // Must come before Gv_FreeConfigOptions, which releases the variable name used here.
        if (mbPtr->captionVar != NULL) {
            Tcl_UntraceVar2(mbPtr->interp, mbPtr->captionVar, NULL, TRACE_FLAGS,
                            MenuButtonTextVarProc, clientData);
        }
        if (mbPtr->textGC != NULL) {
            Gv_FreeGC(mbPtr->display, mbPtr->textGC);
        }
        if (mbPtr->activeGC != NULL) {
            Gv_FreeGC(mbPtr->display, mbPtr->activeGC);
        }
        if (mbPtr->grayedGC != NULL) {
            Gv_FreeGC(mbPtr->display, mbPtr->grayedGC);
        }
        if (mbPtr->layout != NULL) {
            Gv_FreeTextLayout(mbPtr->layout);
        }
        if (mbPtr->image != NULL) {
            Gv_FreeImage(mbPtr->image);
            mbPtr->image = NULL;
        }
        // Comes after the steps that still use option values, and before window is cleared, since
        // it needs the window.
        Gv_FreeConfigOptions((char *)mbPtr, mbPtr->optionTable, mbPtr->window);
        mbPtr->window = NULL;
        // The memory stays until the last Tcl_Release, so a widget command that is still running
        // can read the record; by then GV_MB_GONE and the NULL window tell it that the widget is
        // gone.
        Tcl_EventuallyFree(clientData, FreeMbRecord);
        break;
    default:
        break;
    }
}

/* The widget command was deleted: destroys the window unless tear-down is under way. */
GV_LOCAL void MenuButtonCmdDeleted(ClientData clientData)
{
    GvMenuButtonRec *mbPtr = (GvMenuButtonRec *)clientData;
    GvDeleteWidgetCommand(mbPtr->interp, &mbPtr->instanceCmd);
    // When a script deletes the command, destroying the window leads to the DestroyNotify branch,
    // which does the real cleanup. When that branch deleted the command itself, GV_MB_GONE is
    // already set and nothing more happens here.
    if (!(mbPtr->mbBits & GV_MB_GONE) && mbPtr->window != NULL) {
        Gv_DestroyWindow(mbPtr->window);
    }
}
