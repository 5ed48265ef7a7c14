/*
 * gvCanvText.cpp --
 *
 *	The "text" canvas item type: a string drawn at an anchor point with a font, wrapped to a
 *	width when one is given, that can be edited (insert, dchars, icursor) and selected through
 *	the canvas's shared text information. Indices count characters, not bytes.
 */
#include "gvCanvas.h"
#include "gvFont.h"
#include <math.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

/*
 * GvTextItem: one text item. Allocated by the canvas (the header zeroed), filled by CreateText;
 * DeleteText releases the layout, GCs and options (text included) before the canvas frees it.
 */
typedef struct GvTextItem {
    // Must stay the first member: the item procedures cast between Gv_Item * and GvTextItem *, and
    // OFF measures option offsets from the start of this structure.
    Gv_Item header;
    // Selection, focus and cursor settings in this record serve the whole canvas. Its character
    // indices refer to this item only while selItemPtr (or anchorItemPtr, focusItemPtr) points at
    // it, so test that before using or changing them.
    Gv_CanvasTextInfo *textInfoPtr; /* the canvas's shared record */
    double x, y;                    /* anchor point */
    // Ranges from 0 to numChars inclusive; the value numChars puts the cursor after the last
    // character.
    int insertPos;                  /* character before which the cursor stands */
    int anchor;
    GvOffsetSpec tsoffset;
    // A NULL color means the text is neither drawn nor found. A NULL activeColor or disabledColor
    // falls back to color.
    XColor *color, *activeColor, *disabledColor;
    Gv_Font font;
    int justify;
    Pixmap stipple, activeStipple, disabledStipple;
    char *text; /* owned by the option engine, UTF-8, NULL: empty */
    int width;  /* wrap length, 0: none */
    // Cached lengths of text without its terminating NUL. They differ once a character takes
    // several UTF-8 bytes: "aéb" has numChars 3 and numBytes 4. Whatever replaces text must update
    // both before ComputeTextBbox runs, since the layout is built from numChars.
    int numChars, numBytes;
    Gv_TextLayout textLayout; /* NULL until the box is computed */
    // Horizontal extent of the laid-out text in canvas coordinates. Unlike header.x1 and header.x2
    // it leaves out the margin for cursor and selection border, so layout x positions are relative
    // to leftEdge. There is no vertical margin, so header.y1 serves as the matching top.
    int leftEdge, rightEdge;
    // gc is None without a font or an effective colour, and then nothing is drawn. cursorOffGC
    // exists only when cursor and selection backgrounds share a pixel value.
    GC gc, selTextGC, cursorOffGC;
} GvTextItem;

#define OFF(f) ((int)offsetof(GvTextItem, f))
#define NODEF GV_CFG_DONT_SET_DEFAULT
#define NULLOK GV_CFG_NULL_OK

// The options marked NODEF (-anchor, -justify, -offset, -width) have their starting values set by
// CreateText, so a default changed here must be changed there as well.
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_COLOR, "-activefill", NULL, NULL, NULL, OFF(activeColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-activestipple", NULL, NULL, NULL, OFF(activeStipple), NULLOK, NULL},
    {GV_CFG_ANCHOR, "-anchor", NULL, NULL, "center", OFF(anchor), NODEF, NULL},
    {GV_CFG_COLOR, "-disabledfill", NULL, NULL, NULL, OFF(disabledColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-disabledstipple", NULL, NULL, NULL, OFF(disabledStipple), NULLOK, NULL},
    {GV_CFG_COLOR, "-fill", NULL, NULL, "black", OFF(color), NULLOK, NULL},
    {GV_CFG_FONT, "-font", NULL, NULL, "{MS Sans Serif} 8", OFF(font), 0, NULL},
    {GV_CFG_JUSTIFY, "-justify", NULL, NULL, "left", OFF(justify), NODEF, NULL},
    {GV_CFG_CUSTOM, "-offset", NULL, NULL, "0,0", OFF(tsoffset), NODEF, &gvCanvasOffsetOption},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_BITMAP, "-stipple", NULL, NULL, NULL, OFF(stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_STRING, "-text", NULL, NULL, "", OFF(text), 0, NULL},
    {GV_CFG_PIXELS, "-width", NULL, NULL, "0", OFF(width), NODEF, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateText(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureText(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[], int flags);
GV_LOCAL int TextCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[]);
GV_LOCAL void DeleteText(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayCanvText(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                              int x, int y, int width, int height);
GV_LOCAL double TextToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL int TextToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr);
GV_LOCAL void ScaleText(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                        double scaleX, double scaleY);
GV_LOCAL void TranslateText(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int GetTextIndex(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, Tcl_Obj *obj,
                          int *indexPtr);
GV_LOCAL void SetTextCursor(Gv_Canvas canvas, Gv_Item *itemPtr, int index);
GV_LOCAL int GetSelText(Gv_Canvas canvas, Gv_Item *itemPtr, int offset, char *buffer, int maxBytes);
GV_LOCAL void TextInsert(Gv_Canvas canvas, Gv_Item *itemPtr, int index, Tcl_Obj *obj);
GV_LOCAL void TextDeleteChars(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last);
GV_LOCAL int TextToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass);

// Positional table through which the canvas reaches this item type; the entries must keep the
// order of the Gv_ItemType fields. The size entry covers the whole GvTextItem, not just the
// header.
Gv_ItemType gvTextType = {
    "text",          (int)sizeof(GvTextItem),
    CreateText,      configSpecs,
    ConfigureText,   TextCoords,
    DeleteText,      DisplayCanvText,
    GV_TYPE_OBJS,    TextToPoint,
    TextToArea,      TextToPostscript,
    ScaleText,       TranslateText,
    GetTextIndex,    SetTextCursor,
    GetSelText,      TextInsert,
    TextDeleteChars, NULL,
};

// Initializes the fields, then splits the arguments into coordinates and options. Coordinates go
// first because ConfigureText ends in ComputeTextBbox, which reads x and y.
GV_LOCAL int CreateText(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[])
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    // From here to the GCs every field that DeleteText examines gets a value before the first jump
    // to error. Only the header arrives zeroed, so a new pointer or GC field left out here would
    // be released as garbage on a failed creation.
    textPtr->textInfoPtr = Gv_CanvasGetTextInfo(canvas);
    textPtr->insertPos = 0;
    textPtr->anchor = GV_ANCHOR_CENTER;
    memset(&textPtr->tsoffset, 0, sizeof(GvOffsetSpec));
    textPtr->color = textPtr->activeColor = textPtr->disabledColor = NULL;
    textPtr->font = NULL;
    textPtr->justify = GV_JUSTIFY_LEFT;
    textPtr->stipple = textPtr->activeStipple = textPtr->disabledStipple = None;
    textPtr->text = NULL;
    textPtr->width = 0;
    textPtr->numChars = textPtr->numBytes = 0;
    textPtr->textLayout = NULL;
    textPtr->leftEdge = textPtr->rightEdge = 0;
    textPtr->gc = textPtr->selTextGC = textPtr->cursorOffGC = None;

    // A negative result is a failure. Otherwise i counts the leading coordinate arguments:
    // TextCoords gets the first i, and ConfigureText gets the remaining objc - i as options.
    int i = GvPointCreateSplit(interp, canvas, itemPtr, objc, objv);
    if (i < 0) {
        goto error;
    }
    // The font is still NULL at this point, so the box computed here has no layout and no size;
    // ConfigureText computes the real one.
    if (TextCoords(interp, canvas, itemPtr, i, objv) != TCL_OK) {
        goto error;
    }
    if (ConfigureText(interp, canvas, itemPtr, objc - i, objv + i, 0) == TCL_OK) {
        return TCL_OK;
    }
error:
    // Undoes a partial creation: layout and GCs that are still NULL or None are skipped, and
    // options already set are released.
    DeleteText(canvas, itemPtr, canvas->display);
    return TCL_ERROR;
}

/* The effective colour of the item's look. */
GV_LOCAL XColor *EffectiveColor(Gv_Canvas canvas, GvTextItem *textPtr, Pixmap *stipplePtr)
{
    Gv_Item *itemPtr = &textPtr->header;
    XColor *color = textPtr->color;
    Pixmap stipple = textPtr->stipple;
    // The active look wins over the disabled one when the item is the canvas's current item.
    // Colour and stipple fall back separately: with -activefill set but no -activestipple, the
    // active colour is combined with the normal stipple.
    if (canvas->currentItemPtr == itemPtr) {
        if (textPtr->activeColor != NULL) {
            color = textPtr->activeColor;
        }
        if (textPtr->activeStipple != None) {
            stipple = textPtr->activeStipple;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (textPtr->disabledColor != NULL) {
            color = textPtr->disabledColor;
        }
        if (textPtr->disabledStipple != None) {
            stipple = textPtr->disabledStipple;
        }
    }
    // Callers interested only in whether the item has a colour pass NULL here.
    if (stipplePtr != NULL) {
        *stipplePtr = stipple;
    }
    return color;
}

/* Lays the text out again and recomputes its edges and box. */
GV_LOCAL void ComputeTextBbox(Gv_Canvas canvas, GvTextItem *textPtr)
{
    Gv_Item *itemPtr = &textPtr->header;
    // The old layout is dropped first, so a text without a font ends up with textLayout NULL. The
    // other procedures test for that before using the layout.
    if (textPtr->textLayout != NULL) {
        Gv_FreeTextLayout(textPtr->textLayout);
        textPtr->textLayout = NULL;
    }
    int width = 0, height = 0;
    if (textPtr->font != NULL) {
        textPtr->textLayout = Gv_ComputeTextLayout(
            textPtr->font, (textPtr->text != NULL) ? textPtr->text : "", textPtr->numChars,
            textPtr->width, (Gv_Justify)textPtr->justify, 0, &width, &height);
    }
    // A hidden or colourless item collapses to zero size at its anchor, though its layout is kept.
    // GvItemState is used rather than header.state, so this follows the same state as the hit
    // tests.
    if (GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN ||
        EffectiveColor(canvas, textPtr, NULL) == NULL) {
        width = height = 0;
    }
    int leftX = (int)(textPtr->x + 0.5);
    int topY = (int)(textPtr->y + 0.5);
    // The anchor names the point of the box that sits at x, y; this switch moves the top and the
    // next one the left edge. For a centred text 100 wide and 30 high at 200,50, topY becomes 50 -
    // 15 = 35 and leftX 200 - 50 = 150. The default case covers the anchors that need no shift.
    switch (textPtr->anchor) {
    case GV_ANCHOR_W:
    case GV_ANCHOR_CENTER:
    case GV_ANCHOR_E:
        topY -= height / 2;
        break;
    case GV_ANCHOR_SW:
    case GV_ANCHOR_S:
    case GV_ANCHOR_SE:
        topY -= height;
        break;
    default:
        break;
    }
    switch (textPtr->anchor) {
    case GV_ANCHOR_N:
    case GV_ANCHOR_CENTER:
    case GV_ANCHOR_S:
        leftX -= width / 2;
        break;
    case GV_ANCHOR_NE:
    case GV_ANCHOR_E:
    case GV_ANCHOR_SE:
        leftX -= width;
        break;
    default:
        break;
    }
    textPtr->leftEdge = leftX;
    textPtr->rightEdge = leftX + width;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    // The cursor straddles a character edge and the selection background reaches selBorderWidth
    // beyond the text, so the box is widened by the larger of the two. With insertWidth 2 and
    // selBorderWidth 3, the margins are 1 and 3, and 3 is used on each side. Without it, parts
    // drawn by DisplayCanvText would fall outside the item's box.
    int fudge = (ti->insertWidth + 1) / 2;
    if (ti->selBorderWidth > fudge) {
        fudge = ti->selBorderWidth;
    }
    itemPtr->x1 = leftX - fudge;
    itemPtr->y1 = topY;
    itemPtr->x2 = leftX + width + fudge;
    itemPtr->y2 = topY + height;
}

GV_LOCAL int TextCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[])
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    int set;
    if (GvPointCoords(interp, canvas, objc, objv, &textPtr->x, &textPtr->y, &set) != TCL_OK) {
        return TCL_ERROR;
    }
    // When GvPointCoords leaves set at 0 the anchor has not moved, and the layout and box stay as
    // they are.
    if (set) {
        ComputeTextBbox(canvas, textPtr);
    }
    return TCL_OK;
}

// Applies the options, rebuilds the three GCs, then brings the counts, selection and cursor back
// in line with the possibly new text. The GCs take the shared selection and cursor settings as
// they are now, so a later change to those reaches this item's GCs only when this runs again.
GV_LOCAL int ConfigureText(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[], int flags)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Gv_Window gvwin = canvas->window;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    // objv holds Tcl_Obj pointers despite the cast; GV_CFG_OBJS tells the option engine so.
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, objc, (const char **)objv, (char *)textPtr,
                           flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    // Only an item with an active colour or stipple looks different when it becomes current, so
    // only then is it marked as depending on state.
    if (textPtr->activeColor != NULL || textPtr->activeStipple != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    Pixmap stipple;
    XColor *color = EffectiveColor(canvas, textPtr, &stipple);
    GC newGC = None, newSelGC = None;
    XGCValues gcValues;
    // Without a font both text GCs stay None. Without a colour only gc does, which is enough for
    // DisplayCanvText to draw nothing.
    if (textPtr->font != NULL) {
        unsigned long mask = GCFont;
        gcValues.font = Gv_FontId(textPtr->font);
        if (color != NULL) {
            gcValues.foreground = color->pixel;
            mask |= GCForeground;
            if (stipple != None) {
                gcValues.stipple = stipple;
                gcValues.fill_style = FillStippled;
                mask |= GCStipple | GCFillStyle;
            }
            newGC = Gv_GetGC(gvwin, mask, &gcValues);
        }
        // The mask starts afresh, so the selection GC takes over the font and, when there is one,
        // the stipple, but not the item's own foreground.
        mask = GCFont;
        if (ti->selFgColorPtr != NULL) {
            gcValues.foreground = ti->selFgColorPtr->pixel;
            mask |= GCForeground;
        }
        if (stipple != None) {
            gcValues.stipple = stipple;
            gcValues.fill_style = FillStippled;
            mask |= GCStipple | GCFillStyle;
        }
        newSelGC = Gv_GetGC(gvwin, mask, &gcValues);
    }
    if (textPtr->gc != None) {
        Gv_FreeGC(canvas->display, textPtr->gc);
    }
    textPtr->gc = newGC;
    if (textPtr->selTextGC != None) {
        Gv_FreeGC(canvas->display, textPtr->selTextGC);
    }
    textPtr->selTextGC = newSelGC;

    newGC = None;
    // With equal pixel values a cursor standing on selected text could not be told from the
    // background. This GC lets DisplayCanvText paint the off phase of the blink as well; in other
    // cases it stays None and the off phase draws nothing.
    if (ti->insertBorder != NULL && ti->selBorder != NULL &&
        Gv_3DBorderColor(ti->insertBorder)->pixel == Gv_3DBorderColor(ti->selBorder)->pixel) {
        Screen *screen = Gv_Screen(gvwin);
        gcValues.foreground = (WhitePixelOfScreen(screen) == BlackPixelOfScreen(screen))
                                  ? WhitePixelOfScreen(screen)
                                  : BlackPixelOfScreen(screen);
        newGC = Gv_GetGC(gvwin, GCForeground, &gcValues);
    }
    if (textPtr->cursorOffGC != None) {
        Gv_FreeGC(canvas->display, textPtr->cursorOffGC);
    }
    textPtr->cursorOffGC = newGC;

    // The options may have replaced text, so both lengths are recounted before anything below
    // compares an index with numChars.
    const char *text = (textPtr->text != NULL) ? textPtr->text : "";
    textPtr->numBytes = (int)strlen(text);
    textPtr->numChars = Tcl_NumUtfChars(text, textPtr->numBytes);
    // A selection that starts past the new end is dropped, otherwise its end is pulled back. With
    // a new text of 5 characters, a selection 3..8 becomes 3..4, while one starting at 5 is given
    // up. selectLast is inclusive, hence numChars - 1.
    if (ti->selItemPtr == itemPtr) {
        if (ti->selectFirst >= textPtr->numChars) {
            ti->selItemPtr = NULL;
        } else {
            if (ti->selectLast >= textPtr->numChars) {
                ti->selectLast = textPtr->numChars - 1;
            }
            if ((ti->anchorItemPtr == itemPtr) && (ti->selectAnchor >= textPtr->numChars)) {
                ti->selectAnchor = textPtr->numChars - 1;
            }
        }
    }
    if (textPtr->insertPos >= textPtr->numChars) {
        textPtr->insertPos = textPtr->numChars;
    }
    // Has to come last, since the layout depends on the font, numChars, wrap width and
    // justification settled above.
    ComputeTextBbox(canvas, textPtr);
    return TCL_OK;
}

// Also the clean-up path of CreateText, so it copes with a partly built item. The released fields
// are reset to NULL or None, and the shared text information is not touched.
GV_LOCAL void DeleteText(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    if (textPtr->textLayout != NULL) {
        Gv_FreeTextLayout(textPtr->textLayout);
        textPtr->textLayout = NULL;
    }
    GC *gcs[3] = {&textPtr->gc, &textPtr->selTextGC, &textPtr->cursorOffGC};
    for (GC *gc : gcs) {
        if (*gc != None) {
            Gv_FreeGC(display, *gc);
            *gc = None;
        }
    }
    // Comes after the layout is freed, because the layout was built from the font and text that
    // are released here.
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

/* Draws the selection background, the insertion cursor and the text. */
GV_LOCAL void DisplayCanvText(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int,
                              int, int, int)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    // A missing gc or layout suppresses the selection background and the cursor too, not just the
    // text.
    if (textPtr->gc == None || textPtr->textLayout == NULL) {
        return;
    }
    Gv_Window gvwin = canvas->window;
    Pixmap stipple;
    EffectiveColor(canvas, textPtr, &stipple);
    // The tile origin is changed on gc itself and put back to 0,0 at the end, so that a later use
    // of the GC does not inherit this item's offset.
    if (stipple != None) {
        Gv_CanvasSetOffset(canvas, textPtr->gc, &textPtr->tsoffset);
    }
    // selFirst -1 stands for no selection in this item; the test before the second text drawing
    // relies on it. For an empty text the clamp gives selLast -1, so the range test fails.
    int selFirst = -1, selLast = 0;
    if (ti->selItemPtr == itemPtr) {
        selFirst = ti->selectFirst;
        selLast = ti->selectLast;
        if (selLast >= textPtr->numChars) {
            selLast = textPtr->numChars - 1;
        }
        if ((selFirst >= 0) && (selFirst <= selLast) && ti->selBorder != NULL) {
            int x, y, height, w, lastX, lastY;
            Gv_CharBbox(textPtr->textLayout, selFirst, &x, &y, NULL, &height);
            Gv_CharBbox(textPtr->textLayout, selLast, &lastX, &lastY, &w, NULL);
            lastX += w;
            int lineWidth = textPtr->rightEdge - textPtr->leftEdge;
            while (y <= lastY) {
                int width = (y == lastY) ? lastX - x : lineWidth - x;
                short dx, dy;
                Gv_CanvasDrawableCoords(canvas,
                                        (double)(textPtr->leftEdge + x - ti->selBorderWidth),
                                        (double)(textPtr->header.y1 + y), &dx, &dy);
                Gv_Fill3DRectangle(gvwin, d, ti->selBorder, dx, dy, width + 2 * ti->selBorderWidth,
                                   height, ti->selBorderWidth, GV_RELIEF_RAISED);
                // Lines after the first are selected from their left edge.
                x = 0;
                y += height;
            }
        }
    }
    if ((ti->focusItemPtr == itemPtr) && ti->gotFocus) {
        int x, y, height;
        // The cursor is left out when the layout has no box for insertPos. Otherwise it is centred
        // on the left edge of that character by taking off half of insertWidth. It is drawn before
        // the text, so the glyphs stay on top.
        if (Gv_CharBbox(textPtr->textLayout, textPtr->insertPos, &x, &y, NULL, &height)) {
            short dx, dy;
            Gv_CanvasDrawableCoords(canvas, (double)(textPtr->leftEdge + x - (ti->insertWidth / 2)),
                                    (double)(textPtr->header.y1 + y), &dx, &dy);
            if (ti->cursorOn) {
                if (ti->insertBorder != NULL) {
                    Gv_Fill3DRectangle(gvwin, d, ti->insertBorder, dx, dy, ti->insertWidth, height,
                                       ti->insertBorderWidth, GV_RELIEF_RAISED);
                }
            } else if (textPtr->cursorOffGC != None) {
                XFillRectangle(display, d, textPtr->cursorOffGC, dx, dy, (unsigned)ti->insertWidth,
                               (unsigned)height);
            }
        }
    }
    short dx, dy;
    Gv_CanvasDrawableCoords(canvas, (double)textPtr->leftEdge, (double)textPtr->header.y1, &dx,
                            &dy);
    // The whole text is drawn first, then the selected characters again over it in the selection
    // GC. The end index of the range is exclusive, hence selLast + 1. If both GCs are the same the
    // second pass would change nothing and is skipped.
    Gv_DrawTextLayout(display, d, textPtr->gc, textPtr->textLayout, dx, dy, 0, -1);
    if ((selFirst >= 0) && (selFirst <= selLast) && textPtr->selTextGC != None &&
        textPtr->selTextGC != textPtr->gc) {
        Gv_DrawTextLayout(display, d, textPtr->selTextGC, textPtr->textLayout, dx, dy, selFirst,
                          selLast + 1);
    }
    if (stipple != None) {
        XSetTSOrigin(display, textPtr->gc, 0, 0);
    }
}

/* Splices a string in before a character index. */
GV_LOCAL void TextInsert(Gv_Canvas canvas, Gv_Item *itemPtr, int index, Tcl_Obj *obj)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    int byteCount;
    const char *string = Tcl_GetStringFromObj(obj, &byteCount);
    const char *text = (textPtr->text != NULL) ? textPtr->text : "";
    // An index outside the text is clamped, so inserting before the start prepends and inserting
    // past the end appends.
    if (index < 0) {
        index = 0;
    }
    if (index > textPtr->numChars) {
        index = textPtr->numChars;
    }
    if (byteCount == 0) {
        return;
    }
    // Turns the character index into a byte offset, as the copies below work on bytes. For "aéb"
    // and index 2 the offset is 3.
    int byteIndex = (int)(Tcl_UtfAtIndex(text, index) - text);
    // Allocated with Tcl_Alloc because the next edit releases it with Tcl_Free. The extra byte is
    // for the terminating NUL, which the third copy brings along from the old text.
    char *newStr = Tcl_Alloc((unsigned)(textPtr->numBytes + byteCount + 1));
    memcpy(newStr, text, (size_t)byteIndex);
    memcpy(newStr + byteIndex, string, (size_t)byteCount);
    memcpy(newStr + byteIndex + byteCount, text + byteIndex,
           (size_t)(textPtr->numBytes - byteIndex + 1));
    // The old string can be freed only now, since text points into it during the copies.
    if (textPtr->text != NULL) {
        Tcl_Free(textPtr->text);
    }
    textPtr->text = newStr;
    int charsAdded = Tcl_NumUtfChars(string, byteCount);
    textPtr->numChars += charsAdded;
    textPtr->numBytes += byteCount;
    // Indices at or after the insertion point move with their characters. Inserting "XY" at 2 in
    // "abcd" with 1..2 selected gives "abXYcd" with 1..4 selected: text inserted inside a
    // selection becomes part of it.
    if (ti->selItemPtr == itemPtr) {
        if (ti->selectFirst >= index) {
            ti->selectFirst += charsAdded;
        }
        if (ti->selectLast >= index) {
            ti->selectLast += charsAdded;
        }
        if ((ti->anchorItemPtr == itemPtr) && (ti->selectAnchor >= index)) {
            ti->selectAnchor += charsAdded;
        }
    }
    // The test includes equality, so text inserted at the cursor leaves the cursor behind it, as
    // typing needs.
    if (textPtr->insertPos >= index) {
        textPtr->insertPos += charsAdded;
    }
    ComputeTextBbox(canvas, textPtr);
}

/* Removes the characters first .. last. */
GV_LOCAL void TextDeleteChars(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    const char *text = (textPtr->text != NULL) ? textPtr->text : "";
    // The range is inclusive and is cut to the existing characters. If nothing remains, as with an
    // empty text where last becomes -1, the item is left untouched.
    if (first < 0) {
        first = 0;
    }
    if (last >= textPtr->numChars) {
        last = textPtr->numChars - 1;
    }
    if (first > last) {
        return;
    }
    int charsRemoved = last + 1 - first;
    int byteIndex = (int)(Tcl_UtfAtIndex(text, first) - text);
    // Counts the bytes of the removed characters, starting from the first of them. Deleting
    // character 1 of "aéb" gives byteIndex 1 and byteCount 2, and the last copy moves "b" with its
    // NUL.
    int byteCount = (int)(Tcl_UtfAtIndex(text + byteIndex, charsRemoved) - (text + byteIndex));
    char *newStr = Tcl_Alloc((unsigned)(textPtr->numBytes + 1 - byteCount));
    memcpy(newStr, text, (size_t)byteIndex);
    memcpy(newStr + byteIndex, text + byteIndex + byteCount,
           (size_t)(textPtr->numBytes - byteIndex - byteCount + 1));
    if (textPtr->text != NULL) {
        Tcl_Free(textPtr->text);
    }
    textPtr->text = newStr;
    textPtr->numChars -= charsRemoved;
    textPtr->numBytes -= byteCount;
    // Indices behind the removed range shift down, and those inside it land on first. With 2..4
    // selected in "abcdef", deleting 1..3 leaves "aef" with 1..1 selected, the "e". The end may
    // drop to first - 1, which marks a selection with no characters left.
    if (ti->selItemPtr == itemPtr) {
        if (ti->selectFirst > first) {
            ti->selectFirst -= charsRemoved;
            if (ti->selectFirst < first) {
                ti->selectFirst = first;
            }
        }
        if (ti->selectLast >= first) {
            ti->selectLast -= charsRemoved;
            if (ti->selectLast < first - 1) {
                ti->selectLast = first - 1;
            }
        }
        // Reached when all selected characters are gone: deleting 2..3 with 2..3 selected gives
        // first 2 and last 1, and the item gives up the selection.
        if (ti->selectFirst > ti->selectLast) {
            ti->selItemPtr = NULL;
        }
        if ((ti->anchorItemPtr == itemPtr) && (ti->selectAnchor > first)) {
            ti->selectAnchor -= charsRemoved;
            if (ti->selectAnchor < first) {
                ti->selectAnchor = first;
            }
        }
    }
    // A cursor inside the removed range moves to where the range began; one at or before first
    // stays put.
    if (textPtr->insertPos > first) {
        textPtr->insertPos -= charsRemoved;
        if (textPtr->insertPos < first) {
            textPtr->insertPos = first;
        }
    }
    ComputeTextBbox(canvas, textPtr);
}

GV_LOCAL double TextToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    // An item that shows no text reports a huge distance, so that it is not picked as the nearest
    // one.
    if (GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN ||
        EffectiveColor(canvas, textPtr, NULL) == NULL || textPtr->text == NULL ||
        textPtr->text[0] == '\0' || textPtr->textLayout == NULL) {
        return 1.0e36;
    }
    // The layout works in its own coordinates, so the point is made relative to the text's top
    // left corner, using leftEdge rather than the widened header.x1.
    return (double)Gv_DistanceToTextLayout(textPtr->textLayout,
                                           (int)pointPtr[0] - textPtr->leftEdge,
                                           (int)pointPtr[1] - textPtr->header.y1);
}

GV_LOCAL int TextToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    /* Like the point test: a text drawn in no colour is not there to be found. */
    if (textPtr->textLayout == NULL || GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN ||
        EffectiveColor(canvas, textPtr, NULL) == NULL) {
        return -1;
    }
    // The rectangle arrives as two corners, but the layout wants a corner and a size. Width and
    // height are rounded from the differences: x from 10.2 to 30.6 gives a width of 20.
    return Gv_IntersectTextLayout(textPtr->textLayout, (int)(rectPtr[0] + 0.5) - textPtr->leftEdge,
                                  (int)(rectPtr[1] + 0.5) - textPtr->header.y1,
                                  (int)(rectPtr[2] - rectPtr[0] + 0.5),
                                  (int)(rectPtr[3] - rectPtr[1] + 0.5));
}

GV_LOCAL void ScaleText(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                        double scaleX, double scaleY)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    // Only the anchor point is scaled; font size and wrap width stay the same. With origin 10 and
    // factor 2, an x of 15 becomes 10 + 2 * 5 = 20.
    textPtr->x = originX + scaleX * (textPtr->x - originX);
    textPtr->y = originY + scaleY * (textPtr->y - originY);
    ComputeTextBbox(canvas, textPtr);
}

GV_LOCAL void TranslateText(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    // The anchor is kept in doubles and the box is derived from it each time, so small moves add
    // up: three moves of 0.4 from 0 give 1.2, which places the box at 1 instead of leaving it at
    // 0.
    textPtr->x += deltaX;
    textPtr->y += deltaY;
    ComputeTextBbox(canvas, textPtr);
}

/* Rounds half away from zero. */
GV_LOCAL int RoundAway(double v)
{
    // The cast truncates toward zero, so the half must carry the sign of v: 10.6 gives 11 and -3.5
    // gives -4.
    return (v < 0) ? (int)(v - 0.5) : (int)(v + 0.5);
}

/*
 * GetTextIndex --
 *	end, insert, sel.first, sel.last, @x,y or a number. Returns TCL_OK or TCL_ERROR with a
 *	message.
 */
GV_LOCAL int GetTextIndex(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, Tcl_Obj *obj,
                          int *indexPtr)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    int length;
    const char *string = Tcl_GetStringFromObj(obj, &length);
    char c = string[0];
    // Comparing only length characters accepts abbreviations such as "e" or "ins". An empty string
    // has c equal to NUL and falls through to the number case. The result for end is numChars, one
    // past the last character.
    if (c == 'e' && strncmp(string, "end", (size_t)length) == 0) {
        *indexPtr = textPtr->numChars;
    } else if (c == 'i' && strncmp(string, "insert", (size_t)length) == 0) {
        *indexPtr = textPtr->insertPos;
    } else if (c == 's' && length >= 5 && strncmp(string, "sel.first", (size_t)length) == 0) {
        if (ti->selItemPtr != itemPtr) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("selection isn't in item", -1));
            return TCL_ERROR;
        }
        *indexPtr = ti->selectFirst;
    } else if (c == 's' && length >= 5 && strncmp(string, "sel.last", (size_t)length) == 0) {
        if (ti->selItemPtr != itemPtr) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("selection isn't in item", -1));
            return TCL_ERROR;
        }
        *indexPtr = ti->selectLast;
    } else if (c == '@') {
        // Both numbers must be present, separated by a comma, with nothing after the second: "@5"
        // and "@5,7x" are bad indices.
        char *end;
        double x = strtod(string + 1, &end);
        if (end == string + 1 || *end != ',') {
            goto badIndex;
        }
        const char *p = end + 1;
        double y = strtod(p, &end);
        if (end == p || *end != '\0') {
            goto badIndex;
        }
        if (textPtr->textLayout == NULL) {
            *indexPtr = 0;
            return TCL_OK;
        }
        *indexPtr =
            Gv_PointToChar(textPtr->textLayout, RoundAway(x) + canvas->scrollX1 - textPtr->leftEdge,
                           RoundAway(y) + canvas->scrollY1 - textPtr->header.y1);
    } else if (Tcl_GetIntFromObj(NULL, obj, indexPtr) == TCL_OK) {
        if (*indexPtr < 0) {
            *indexPtr = 0;
        } else if (*indexPtr > textPtr->numChars) {
            *indexPtr = textPtr->numChars;
        }
    } else {
        goto badIndex;
    }
    return TCL_OK;
badIndex:
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad index \"", string, "\"", (char *)NULL);
    return TCL_ERROR;
}

GV_LOCAL void SetTextCursor(Gv_Canvas, Gv_Item *itemPtr, int index)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    // Keeps insertPos between 0 and numChars, as the drawing and editing code expects.
    if (index < 0) {
        index = 0;
    } else if (index > textPtr->numChars) {
        index = textPtr->numChars;
    }
    textPtr->insertPos = index;
}

/* Copies the selected bytes from offset on; returns their number. */
GV_LOCAL int GetSelText(Gv_Canvas, Gv_Item *itemPtr, int offset, char *buffer, int maxBytes)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Gv_CanvasTextInfo *ti = textPtr->textInfoPtr;
    // Does not check that the selection belongs to this item; the caller must ask only the item in
    // selItemPtr.
    if ((ti->selectFirst < 0) || (ti->selectFirst > ti->selectLast) || textPtr->text == NULL) {
        return 0;
    }
    const char *text = textPtr->text;
    const char *selStart = Tcl_UtfAtIndex(text, ti->selectFirst);
    const char *selEnd = Tcl_UtfAtIndex(selStart, ti->selectLast + 1 - ti->selectFirst);
    // offset counts bytes, while the selection indices count characters. A caller reads a long
    // selection in pieces: with 6 selected bytes and maxBytes 4, offsets 0, 4 and 6 return 4, 2
    // and 0. A piece may end in the middle of a multibyte character.
    int byteCount = (int)(selEnd - selStart) - offset;
    if (byteCount > maxBytes) {
        byteCount = maxBytes;
    }
    if (byteCount <= 0) {
        return 0;
    }
    memcpy(buffer, selStart + offset, (size_t)byteCount);
    // The terminating NUL is not part of maxBytes, so buffer needs room for maxBytes + 1 bytes.
    // When 0 is returned the buffer is left unwritten.
    buffer[byteCount] = '\0';
    return byteCount;
}

/*
 * TextToPostscript --
 *	Appends the text item's PostScript: its font (recorded in the prepass too), colour and
 *	lines drawn by the prolog's DrawText, with a StippleText procedure when stippled.
 *	TCL_ERROR when the font map entry, colour or stipple fails.
 */
GV_LOCAL int TextToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass)
{
    GvTextItem *textPtr = (GvTextItem *)itemPtr;
    Pixmap stipple;
    XColor *color = EffectiveColor(canvas, textPtr, &stipple);
    // An item that shows no text succeeds without output, in the prepass too, so its font is not
    // recorded on its account.
    if (GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN || color == NULL || textPtr->text == NULL ||
        *textPtr->text == '\0' || textPtr->textLayout == NULL) {
        return TCL_OK;
    }
    if (Gv_CanvasPsFont(interp, canvas, textPtr->font) != TCL_OK) {
        return TCL_ERROR;
    }
    // The prepass exists only to collect fonts, so it stops before any drawing code is produced.
    if (prepass) {
        return TCL_OK;
    }
    if (Gv_CanvasPsColor(interp, canvas, color) != TCL_OK) {
        return TCL_ERROR;
    }
    if (stipple != None) {
        // The stipple commands become the body of a procedure, which has to be defined before the
        // DrawText call that is told to use it.
        Tcl_AppendResult(interp, "/StippleText {\n    ", (char *)NULL);
        if (Gv_CanvasPsStipple(interp, canvas, stipple) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_AppendResult(interp, "} bind def\n", (char *)NULL);
    }
    char buf[200];
    // Writes the anchor point and opens an array; the layout adds its lines, and the "]" written
    // at the end closes it.
    snprintf(buf, sizeof(buf), "%.15g %.15g [\n", textPtr->x, Gv_CanvasPsY(canvas, textPtr->y));
    Tcl_AppendResult(interp, buf, (char *)NULL);
    Gv_TextLayoutToPostscript(interp, textPtr->textLayout);

    // Counts how many half widths and half heights the anchor lies from the top left corner; the
    // starting values 1, 1 stand for the centre. These cases must agree with the two switches in
    // ComputeTextBbox, or the printed text would shift against the screen.
    int ax = 1, ay = 1;
    switch (textPtr->anchor) {
    case GV_ANCHOR_NW:
        ax = 0;
        ay = 0;
        break;
    case GV_ANCHOR_N:
        ax = 1;
        ay = 0;
        break;
    case GV_ANCHOR_NE:
        ax = 2;
        ay = 0;
        break;
    case GV_ANCHOR_E:
        ax = 2;
        ay = 1;
        break;
    case GV_ANCHOR_SE:
        ax = 2;
        ay = 2;
        break;
    case GV_ANCHOR_S:
        ax = 1;
        ay = 2;
        break;
    case GV_ANCHOR_SW:
        ax = 0;
        ay = 2;
        break;
    case GV_ANCHOR_W:
        ax = 0;
        ay = 1;
        break;
    default:
        break;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(textPtr->font, &fm);
    const char *justify = (textPtr->justify == GV_JUSTIFY_RIGHT)    ? "1"
                          : (textPtr->justify == GV_JUSTIFY_CENTER) ? "0.5"
                                                                    : "0";
    // The halves become fractions, with x negated: anchor se (2, 2) is written as "-1 1" and n (1,
    // 0) as "-0.5 0". Negating the integer before dividing keeps a zero from being printed as
    // "-0".
    snprintf(buf, sizeof(buf), "] %d %g %g %s %s DrawText\n", fm.linespace, -ax / 2.0, ay / 2.0,
             justify, (stipple != None) ? "true" : "false");
    Tcl_AppendResult(interp, buf, (char *)NULL);
    return TCL_OK;
}
