/*
 * gvTextDisp.cpp --
 *
 *	The display module of the text widget: the display lines of the visible part of the
 *	window, laid out from the view's top index (gvTextLayout.cpp breaks a text line into
 *	display lines) and drawn at idle time; the geometry questions (character at a point,
 *	bounding box of a character, extent of a display line); and the view subcommands see,
 *	xview, yview and scan, with the scroll-command reports.
 *
 *	The redisplay is incremental. The display lines stay from one redisplay to the next:
 *	edits and tag changes discard only the lines over their ranges, and only those are laid
 *	out again. Each line remembers where it is drawn in the window (oldY): a line drawn at
 *	its place is left alone, lines that only moved (the view scrolled, a line above grew or
 *	went) are copied within the window in runs, and every other line is drawn into an
 *	off-screen pixmap and copied to its place. Exposures and the blinking insertion cursor
 *	mark only the lines they touch.
 */
#include "gvTextDisp.h"
#include "gvDraw.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

GV_LOCAL void RedrawTextWindow(ClientData clientData);

/* Appends the printed index to a global debug variable (a list). */
GV_LOCAL void DebugAppend(GvText *text, const char *var, const GvTextIndex *indexPtr)
{
    char buf[GV_TEXT_INDEX_SPACE];
    GvTextPrintIndex(indexPtr, buf);
    Tcl_SetVar2(text->interp, var, NULL, buf,
                TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
}

/* Appends a word ("borders", "eof") to a global debug variable. */
GV_LOCAL void DebugAppendWord(GvText *text, const char *var, const char *word)
{
    Tcl_SetVar2(text->interp, var, NULL, word,
                TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
}

/* Schedules one idle-time redisplay. */
GV_LOCAL void Schedule(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    if (d != NULL && !(d->flags & GV_DINFO_REDRAW_PENDING) && text->window != NULL) {
        d->flags |= GV_DINFO_REDRAW_PENDING;
        Tcl_DoWhenIdle(RedrawTextWindow, (ClientData)text);
    }
}

void GvTextCreateDInfo(GvText *text)
{
    GvTextDInfo *d = (GvTextDInfo *)Tcl_Alloc(sizeof(GvTextDInfo));
    memset(d, 0, sizeof(*d));
    d->lastXFirst = d->lastXLast = d->lastYFirst = d->lastYLast = -1;
    d->flags = GV_DINFO_OUT_OF_DATE;
    text->dInfo = d;
}

/*
 * Frees the display lines from *linkPtr up to (not including) stop and links stop in their
 * place. Marks that display lines were discarded.
 */
GV_LOCAL void DiscardDLines(GvTextDInfo *d, GvTextDLine **linkPtr, GvTextDLine *stop)
{
    GvTextDLine *first = *linkPtr;
    if (first == stop) {
        return;
    }
    GvTextDLine *last = first;
    while (last->next != stop) {
        last = last->next;
    }
    last->next = NULL;
    *linkPtr = stop;
    GvTextFreeDLineList(first);
    d->dLinesDiscarded = 1;
}

/* Frees every display line of the window. */
GV_LOCAL void FreeDLines(GvTextDInfo *d)
{
    DiscardDLines(d, &d->dLines, NULL);
}

/* The link that points at dl in the window's list (dl must be in it). */
GV_LOCAL GvTextDLine **LinkTo(GvTextDInfo *d, GvTextDLine *dl)
{
    GvTextDLine **link = &d->dLines;
    while (*link != dl) {
        link = &(*link)->next;
    }
    return link;
}

void GvTextFreeDInfo(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL) {
        return;
    }
    FreeDLines(d);
    if (d->flags & GV_DINFO_REDRAW_PENDING) {
        Tcl_CancelIdleCall(RedrawTextWindow, (ClientData)text);
    }
    Tcl_Free((char *)d);
    text->dInfo = NULL;
}

/* The text area from the window size and the widget's insets; 1 when it changed. */
GV_LOCAL int ComputeArea(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    if (text->highlightWidth < 0) {
        text->highlightWidth = 0;
    }
    int w = text->window != NULL ? Gv_Width(text->window) : 1;
    int h = text->window != NULL ? Gv_Height(text->window) : 1;
    int x = text->highlightWidth + text->borderWidth + text->padX;
    int y = text->highlightWidth + text->borderWidth + text->padY;
    int maxX = w - text->highlightWidth - text->borderWidth - text->padX;
    if (maxX <= x) {
        maxX = x + 1;
    }
    int maxY = h - text->highlightWidth - text->borderWidth - text->padY;
    if (maxY <= y) {
        maxY = y + 1;
    }
    int changed = x != d->x || y != d->y || maxX != d->maxX || maxY != d->maxY;
    d->x = x;
    d->y = y;
    d->maxX = maxX;
    d->maxY = maxY;
    return changed;
}

/* Index of the tree's final (artificial) line. */
GV_LOCAL int IsFinalLine(GvText *, GvTextLine *linePtr)
{
    return GvBTreeNextLine(linePtr) == NULL;
}

/*
 * Brings the window's display lines in line with topIndex down to the bottom of the text
 * area: a line that starts where one is needed is kept as it is, lines that start before
 * that place are discarded, and missing ones are laid out (and listed in gv_textRelayout
 * with debugging on). Sets each line's y; returns the bottom of the last line.
 */
GV_LOCAL int LayoutFromTop(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    GvTextIndex idx = text->topIndex;
    GvTextDLine **link = &d->dLines;
    int y = d->y;
    while (!IsFinalLine(text, idx.linePtr) && y < d->maxY) {
        while (*link != NULL && GvTextIndexCmp(&(*link)->index, &idx) < 0) {
            DiscardDLines(d, link, (*link)->next);
        }
        GvTextDLine *dl = *link;
        if (dl == NULL || dl->index.linePtr != idx.linePtr ||
            dl->index.byteIndex != idx.byteIndex) {
            dl = GvTextLayoutDLine(text, &idx);
            if (gvTextDebug) {
                DebugAppend(text, "gv_textRelayout", &idx);
            }
            dl->next = *link;
            *link = dl;
        }
        dl->y = y;
        y += dl->height;
        link = &dl->next;
        if (dl->byteCount <= 0) {
            break;
        }
        GvTextIndexForwBytes(&idx, dl->byteCount, &idx);
    }
    DiscardDLines(d, link, NULL);
    return y;
}

/*
 * Brings the display lines up to date when they are marked out of date (see LayoutFromTop).
 * When the text ends above the bottom, the view is moved up so that the window is filled
 * (unless the top is the start of the text). Clamps the horizontal scroll to the longest
 * line; when the pixel offset changes, every line must be drawn again.
 */
GV_LOCAL void UpdateDisplayInfo(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    if (!(d->flags & GV_DINFO_OUT_OF_DATE) || text->tree == NULL) {
        return;
    }
    d->flags &= ~GV_DINFO_OUT_OF_DATE;
    if (ComputeArea(text)) {
        FreeDLines(d);
        d->blankTop = d->maxY;
        d->flags |= GV_DINFO_REDRAW_BORDERS;
    }
    for (int pass = 0; pass < 2; pass++) {
        int y = LayoutFromTop(text);
        if (pass == 0 && y < d->maxY &&
            (GvBTreeLineIndex(text->topIndex.linePtr) > 0 || text->topIndex.byteIndex > 0)) {
            /* fill the window: back up by the space left below */
            GvTextIndex top;
            int firstHeight = d->dLines != NULL ? d->dLines->height : 0;
            GvTextBackUpByPixels(text, &text->topIndex, d->maxY - y + firstHeight, &top, 1);
            if (GvTextIndexCmp(&top, &text->topIndex) != 0) {
                text->topIndex = top;
                continue;
            }
        }
        break;
    }
    text->flags |= GV_TEXT_UPDATE_SCROLLBARS;
    d->maxLineLength = 0;
    for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
        if (dl->length > d->maxLineLength) {
            d->maxLineLength = dl->length;
        }
    }
    int width = d->maxX - d->x;
    int maxChars = (d->maxLineLength - width + text->charWidth - 1) / text->charWidth;
    if (d->xScrollChars > maxChars) {
        d->xScrollChars = maxChars;
    }
    if (d->xScrollChars < 0) {
        d->xScrollChars = 0;
    }
    int offset = d->xScrollChars * text->charWidth;
    if (offset != d->xPixelOffset) {
        d->xPixelOffset = offset;
        for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
            dl->oldY = -1;
        }
    }
}

/*
 *----------------------------------------------------------------------------------------------
 * Invalidation
 *----------------------------------------------------------------------------------------------
 */

GV_LOCAL void OutOfDate(GvText *text)
{
    if (text->dInfo != NULL) {
        text->dInfo->flags |= GV_DINFO_OUT_OF_DATE;
        Schedule(text);
    }
}

/*
 * GvTextChanged --
 *	The characters from index1 up to index2 are about to change (or just changed) in a way
 *	that can change their layout. Discards the display lines of every text line from
 *	index1's to index2's, so that they are laid out again; the others are kept.
 */
void GvTextChanged(GvText *text, GvTextIndex *index1Ptr, GvTextIndex *index2Ptr)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL) {
        return;
    }
    OutOfDate(text);
    GvTextIndex start = *index1Ptr;
    start.byteIndex = 0;
    GvTextDLine *first = GvTextFindDLine(d->dLines, &start);
    if (first == NULL) {
        return;
    }
    GvTextDLine *stop = GvTextFindDLine(first, index2Ptr);
    while (stop != NULL && stop->index.linePtr == index2Ptr->linePtr) {
        stop = stop->next;
    }
    DiscardDLines(d, LinkTo(d, first), stop);
}

/* 1 when the tag's state is withTag somewhere in bytes lo ... hi - 1 of the line. */
GV_LOCAL int StateInRange(GvText *text, GvTextLine *linePtr, int lo, int hi, GvTextTag *tag,
                          int withTag)
{
    GvTextIndex at = {text->tree, linePtr, lo};
    if ((GvBTreeCharTagged(&at, tag) != 0) == (withTag != 0)) {
        return 1;
    }
    int offset = 0;
    for (GvTextSegment *s = linePtr->segments; s != NULL && offset < hi;
         offset += s->size, s = s->next) {
        if (offset > lo && (s->type == &gvTextToggleOnType || s->type == &gvTextToggleOffType) &&
            s->body.toggle.tag == tag) {
            return 1;
        }
    }
    return 0;
}

/*
 * GvTextRedrawTag --
 *	The parts of index1 ... index2 (NULL: the top of the window, the end of the text) where
 *	the tag's state is withTag are about to change: the display lines of every visible text
 *	line that has such a part are discarded (a whole text line, since a change of font or
 *	margin can move its breaks), so that they are laid out and drawn again.
 */
void GvTextRedrawTag(GvText *text, GvTextIndex *index1Ptr, GvTextIndex *index2Ptr, GvTextTag *tag,
                     int withTag)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL || d->dLines == NULL || text->tree == NULL) {
        return;
    }
    if (tag == NULL) {
        FreeDLines(d);
        OutOfDate(text);
        return;
    }
    int r1Line = 0, r1Byte = 0;
    if (index1Ptr != NULL && GvTextIndexCmp(index1Ptr, &d->dLines->index) > 0) {
        r1Line = GvBTreeLineIndex(index1Ptr->linePtr);
        r1Byte = index1Ptr->byteIndex;
    } else {
        r1Line = GvBTreeLineIndex(d->dLines->index.linePtr);
        r1Byte = d->dLines->index.byteIndex;
    }
    int r2Line = GvBTreeNumLines(text->tree), r2Byte = 0;
    if (index2Ptr != NULL) {
        r2Line = GvBTreeLineIndex(index2Ptr->linePtr);
        r2Byte = index2Ptr->byteIndex;
    }
    int any = 0;
    GvTextDLine **link = &d->dLines;
    while (*link != NULL) {
        GvTextDLine *dl = *link, *end = dl;
        GvTextLine *linePtr = dl->index.linePtr;
        while (end->next != NULL && end->next->index.linePtr == linePtr) {
            end = end->next;
        }
        int lineNum = GvBTreeLineIndex(linePtr);
        if (lineNum > r2Line) {
            break;
        }
        int lo = dl->index.byteIndex, hi = end->index.byteIndex + end->byteCount;
        if (lineNum == r1Line && r1Byte > lo) {
            lo = r1Byte;
        }
        if (lineNum == r2Line && r2Byte < hi) {
            hi = r2Byte;
        }
        if (lineNum >= r1Line && lo < hi && StateInRange(text, linePtr, lo, hi, tag, withTag)) {
            DiscardDLines(d, link, end->next);
            any = 1;
        } else {
            link = &end->next;
        }
    }
    if (any) {
        OutOfDate(text);
    }
}

/*
 * Marks for drawing every drawn line whose area, where it is now or where it is to go,
 * meets the rectangle (window coordinates); the area below the text down to the
 * rectangle's bottom may be stale too. A rectangle reaching into the border, highlight ring
 * or padding asks for those to be drawn again.
 */
GV_LOCAL void InvalidateRect(GvText *text, int x, int y, int width, int height)
{
    GvTextDInfo *d = text->dInfo;
    int right = x + width, bottom = y + height;
    if (width <= 0 || height <= 0) {
        return;
    }
    if (right > d->x && x < d->maxX) {
        for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
            if (dl->oldY == -1) {
                continue;
            }
            if ((dl->oldY < bottom && dl->oldY + dl->height > y) ||
                (dl->y < bottom && dl->y + dl->height > y)) {
                dl->oldY = -1;
            }
        }
        if (bottom > d->blankTop) {
            d->blankTop = bottom;
        }
    }
    int inset = text->borderWidth + text->highlightWidth;
    int w = text->window != NULL ? Gv_Width(text->window) : 1;
    int h = text->window != NULL ? Gv_Height(text->window) : 1;
    if (x < inset + text->padX || y < inset + text->padY || right > w - inset - text->padX ||
        bottom > h - inset - text->padY) {
        d->flags |= GV_DINFO_REDRAW_BORDERS;
    }
}

/* GvTextRedrawRegion -- a window area must be drawn again (an exposure). */
void GvTextRedrawRegion(GvText *text, int x, int y, int width, int height)
{
    if (text->dInfo != NULL) {
        InvalidateRect(text, x, y, width, height);
        Schedule(text);
    }
}

/*
 * GvTextRedrawInsertLine --
 *	The insertion cursor was switched on or off: the display lines holding it are drawn
 *	again, without a new layout.
 */
void GvTextRedrawInsertLine(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL) {
        return;
    }
    int any = 0;
    for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
        if (dl->cursorX >= 0) {
            dl->oldY = -1;
            any = 1;
        }
    }
    if (any) {
        Schedule(text);
    }
}

void GvTextRelayoutWindow(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL) {
        return;
    }
    d->flags |= GV_DINFO_OUT_OF_DATE | GV_DINFO_REDRAW_BORDERS | GV_DINFO_REPICK_NEEDED;
    d->lastXFirst = d->lastXLast = d->lastYFirst = d->lastYLast = -1;
    FreeDLines(d);
    ComputeArea(text);
    d->blankTop = d->maxY;
    if (text->tree != NULL && text->topIndex.linePtr != NULL && text->topIndex.byteIndex != 0 &&
        text->font != NULL) {
        GvTextIndex top;
        GvTextBackUpByPixels(text, &text->topIndex, 0, &top, 0);
        text->topIndex = top;
    }
    Schedule(text);
}

void GvTextEventuallyRepick(GvText *text)
{
    if (text->dInfo != NULL) {
        text->dInfo->flags |= GV_DINFO_REPICK_NEEDED;
        Schedule(text);
    }
}

/*
 *----------------------------------------------------------------------------------------------
 * Redisplay
 *----------------------------------------------------------------------------------------------
 */

/* Evaluates a scroll command with the two fractions; errors become background errors. */
GV_LOCAL void ReportView(GvText *text, const char *command, double first, double last,
                         const char *what)
{
    char buf[64];
    snprintf(buf, sizeof(buf), " %g %g", first, last);
    Tcl_Interp *interp = text->interp;
    if (Tcl_VarEval(interp, command, buf, (char *)NULL) != TCL_OK) {
        Tcl_AddErrorInfo(interp, what);
        Tcl_BackgroundError(interp);
    }
}

GV_LOCAL void GetYFractions(GvText *text, double *firstPtr, double *lastPtr);
GV_LOCAL void GetXFractions(GvText *text, double *firstPtr, double *lastPtr);

/*
 * Moves the lines that were drawn elsewhere in the window (the view scrolled, a line above
 * changed height) to their new places by copying window areas, in runs of neighbours moved
 * by the same offset. A later line whose drawing a copy overwrites must be drawn again, and
 * so must the parts of a copy whose source was not on the screen.
 */
GV_LOCAL void CopyMovedLines(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    Gv_Window gvwin = text->window;
    for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
        if (dl->oldY == -1 || dl->oldY == dl->y || dl->oldY + dl->height > d->maxY) {
            continue;
        }
        int offset = dl->y - dl->oldY, srcY = dl->oldY, dstY = dl->y;
        int height = dl->height;
        GvTextDLine *last = dl;
        while (last->next != NULL && last->next->oldY != -1 &&
               last->next->y - last->next->oldY == offset &&
               last->next->oldY + last->next->height <= d->maxY) {
            last = last->next;
            height += last->height;
        }
        if (dstY + height > d->maxY) {
            height = d->maxY - dstY;
        }
        for (GvTextDLine *p = dl;; p = p->next) {
            p->oldY = p->y;
            if (p == last) {
                break;
            }
        }
        for (GvTextDLine *p = last->next; p != NULL; p = p->next) {
            if (p->oldY != -1 && p->oldY < dstY + height && p->oldY + p->height > dstY) {
                p->oldY = -1;
            }
        }
        if (height > 0) {
            /* the area scrolled covers source and destination */
            int top = offset < 0 ? dstY : srcY;
            Region damage = GvCreateRegion();
            if (GvScrollWindow(gvwin, NULL, d->x, top, d->maxX - d->x, height + abs(offset), 0,
                               offset, damage)) {
                XRectangle box;
                GvClipBox(damage, &box);
                InvalidateRect(text, box.x, box.y, box.width, box.height);
            }
            GvDestroyRegion(damage);
        }
        dl = last;
    }
}

/* Draws the border, the highlight ring and the padding straight into the window. */
GV_LOCAL void DrawBorders(GvText *text)
{
    Gv_Window gvwin = text->window;
    Drawable win = Gv_WindowId(gvwin);
    int w = Gv_Width(gvwin), h = Gv_Height(gvwin);
    int hl = text->highlightWidth, inset = hl + text->borderWidth;
    if (text->padY > 0) {
        Gv_Fill3DRectangle(gvwin, win, text->border, inset, inset, w - 2 * inset, text->padY, 0,
                           GV_RELIEF_FLAT);
        Gv_Fill3DRectangle(gvwin, win, text->border, inset, h - inset - text->padY, w - 2 * inset,
                           text->padY, 0, GV_RELIEF_FLAT);
    }
    if (text->padX > 0) {
        Gv_Fill3DRectangle(gvwin, win, text->border, inset, inset, text->padX, h - 2 * inset, 0,
                           GV_RELIEF_FLAT);
        Gv_Fill3DRectangle(gvwin, win, text->border, w - inset - text->padX, inset, text->padX,
                           h - 2 * inset, 0, GV_RELIEF_FLAT);
    }
    Gv_Draw3DRectangle(gvwin, win, text->border, hl, hl, w - 2 * hl, h - 2 * hl, text->borderWidth,
                       text->relief);
    if (hl > 0 && text->highlightBgColor != NULL) {
        GC bgGC = Gv_GCForColor(text->highlightBgColor, win);
        GC fgGC = bgGC;
        if ((text->flags & GV_TEXT_GOT_FOCUS) && text->highlightColor != NULL) {
            fgGC = Gv_GCForColor(text->highlightColor, win);
        }
        GvpDrawHighlightBorder(gvwin, fgGC, bgGC, hl, win);
    }
}

/*
 * Draws every visible line that is not drawn at its place (oldY != y), each into an
 * off-screen pixmap that is then copied to the line's place in one operation (listed in
 * gv_textRedraw with debugging on). Returns the bottom of the last line, or -1 when drawing
 * a line discarded display lines (then the redisplay must stop).
 */
GV_LOCAL int DrawChangedLines(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    Gv_Window gvwin = text->window;
    Display *display = text->display;
    int maxHeight = 0, bottom = d->y;
    for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
        if (dl->oldY != dl->y && dl->y < d->maxY && dl->height > maxHeight) {
            maxHeight = dl->height;
        }
        bottom = dl->y + dl->height;
    }
    if (maxHeight > d->maxY) {
        maxHeight = d->maxY;
    }
    if (maxHeight <= 0) {
        return bottom;
    }
    int w = Gv_Width(gvwin);
    Pixmap pm = Gv_GetPixmap(display, Gv_WindowId(gvwin), w, maxHeight, Gv_Depth(gvwin));
    XGCValues v;
    v.graphics_exposures = False;
    GC copyGC = Gv_GetGC(gvwin, GCGraphicsExposures, &v);
    for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
        if (dl->oldY == dl->y || dl->y >= d->maxY) {
            continue;
        }
        dl->oldY = dl->y;
        if (dl->height <= 0) {
            continue;
        }
        if (gvTextDebug) {
            DebugAppend(text, "gv_textRedraw", &dl->index);
        }
        int h = dl->height;
        if (h > maxHeight) {
            h = maxHeight;
        }
        if (dl->y + h > d->maxY) {
            h = d->maxY - dl->y;
        }
        Gv_Fill3DRectangle(gvwin, pm, text->border, 0, 0, w, h, 0, GV_RELIEF_FLAT);
        GvTextDrawDLine(text, dl, pm, 0);
        if (d->dLinesDiscarded) {
            /* drawing changed the text: the lines are gone, a new redisplay is scheduled */
            bottom = -1;
            break;
        }
        XCopyArea(display, pm, Gv_WindowId(gvwin), copyGC, d->x, 0, (unsigned)(d->maxX - d->x),
                  (unsigned)h, d->x, dl->y);
    }
    Gv_FreeGC(display, copyGC);
    Gv_FreePixmap(display, pm);
    return bottom;
}

/* Places the embedded windows of the visible lines and hides the others. */
GV_LOCAL void PlaceEmbeddedWindows(GvText *text)
{
    GvTextDInfo *d = text->dInfo;
    int gen = ++d->generation;
    int ox = d->x - d->xPixelOffset;
    for (GvTextDLine *dl = d->dLines; dl != NULL && text->window != NULL; dl = dl->next) {
        for (int i = 0; i < dl->numChunks; i++) {
            GvTextChunk *c = &dl->chunks[i];
            if (c->kind == GV_CHUNK_EMBED && ox + c->x + c->width > d->x && ox + c->x < d->maxX &&
                dl->y < d->maxY) {
                GvTextEmbPlace(text, c->seg, ox + c->x, dl->y, dl->height, dl->baseline, gen);
            }
        }
    }
    if (text->window != NULL) {
        GvTextEmbHideUnshown(text, gen);
    }
}

/*
 * RedrawTextWindow --
 *	The idle-time redisplay: picks the current character again if asked, brings the display
 *	lines up to date, copies the lines that moved, draws the borders when asked, the lines
 *	that changed and the area below the text when it may be stale, places the embedded
 *	windows and tells the scroll commands about a changed view.
 */
GV_LOCAL void RedrawTextWindow(ClientData clientData)
{
    GvText *text = (GvText *)clientData;
    GvTextDInfo *d = text->dInfo;
    if (text->window == NULL || d == NULL) {
        return;
    }
    Tcl_Interp *interp = text->interp;
    Tcl_Preserve((ClientData)interp);
    Tcl_Preserve(clientData);
    if (gvTextDebug) {
        Tcl_SetVar2(interp, "gv_textRelayout", NULL, "", TCL_GLOBAL_ONLY);
        Tcl_SetVar2(interp, "gv_textRedraw", NULL, "", TCL_GLOBAL_ONLY);
    }
    while ((d->flags & GV_DINFO_REPICK_NEEDED) && text->window != NULL) {
        d->flags &= ~GV_DINFO_REPICK_NEEDED;
        GvTextPickCurrent(text, &text->pickEvent);
    }
    if (text->window == NULL || text->tree == NULL) {
        goto done;
    }
    UpdateDisplayInfo(text);
    d->dLinesDiscarded = 0;
    if (text->window == NULL) {
        goto done;
    }
    if (Gv_IsMapped(text->window) && text->border != NULL) {
        CopyMovedLines(text);
        d->flags &= ~GV_DINFO_REDRAW_PENDING;
        if (d->flags & GV_DINFO_REDRAW_BORDERS) {
            d->flags &= ~GV_DINFO_REDRAW_BORDERS;
            if (gvTextDebug) {
                DebugAppendWord(text, "gv_textRedraw", "borders");
            }
            DrawBorders(text);
        }
        int bottom = DrawChangedLines(text);
        if (bottom < 0) {
            goto done;
        }
        if (d->blankTop > d->maxY) {
            d->blankTop = d->maxY;
        }
        if (bottom < d->blankTop) {
            if (gvTextDebug) {
                DebugAppendWord(text, "gv_textRedraw", "eof");
            }
            Gv_Fill3DRectangle(text->window, Gv_WindowId(text->window), text->border, d->x, bottom,
                               d->maxX - d->x, d->blankTop - bottom, 0, GV_RELIEF_FLAT);
        }
        d->blankTop = bottom;
        PlaceEmbeddedWindows(text);
    } else {
        d->flags &= ~GV_DINFO_REDRAW_PENDING;
        /* nothing is on the screen: everything is drawn when the window shows */
        for (GvTextDLine *dl = d->dLines; dl != NULL; dl = dl->next) {
            dl->oldY = -1;
        }
        d->flags |= GV_DINFO_REDRAW_BORDERS;
        d->blankTop = d->maxY;
        GvTextEmbHideUnshown(text, ++d->generation);
    }
    if (text->window != NULL && (text->flags & GV_TEXT_UPDATE_SCROLLBARS)) {
        text->flags &= ~GV_TEXT_UPDATE_SCROLLBARS;
        double first, last;
        if (text->yScrollCmd != NULL && text->yScrollCmd[0] != '\0') {
            GetYFractions(text, &first, &last);
            if (first != d->lastYFirst || last != d->lastYLast) {
                d->lastYFirst = first;
                d->lastYLast = last;
                ReportView(text, text->yScrollCmd, first, last,
                           "\n    (vertical scrolling command executed by text)");
            }
        }
        if (text->window != NULL && text->dInfo != NULL && text->xScrollCmd != NULL &&
            text->xScrollCmd[0] != '\0') {
            GetXFractions(text, &first, &last);
            if (first != d->lastXFirst || last != d->lastXLast) {
                d->lastXFirst = first;
                d->lastXLast = last;
                ReportView(text, text->xScrollCmd, first, last,
                           "\n    (horizontal scrolling command executed by text)");
            }
        }
    }
done:
    if (text->dInfo != NULL) {
        text->dInfo->flags &= ~GV_DINFO_REDRAW_PENDING;
    }
    Tcl_Release(clientData);
    Tcl_Release((ClientData)interp);
}

/*
 *----------------------------------------------------------------------------------------------
 * Views
 *----------------------------------------------------------------------------------------------
 */

GV_LOCAL void GetXFractions(GvText *text, double *firstPtr, double *lastPtr)
{
    GvTextDInfo *d = text->dInfo;
    if (d->maxLineLength > 0) {
        *firstPtr = (double)d->xPixelOffset / d->maxLineLength;
        *lastPtr = *firstPtr + (double)(d->maxX - d->x) / d->maxLineLength;
        if (*lastPtr > 1.0) {
            *lastPtr = 1.0;
        }
    } else {
        *firstPtr = 0;
        *lastPtr = 1;
    }
}

GV_LOCAL void GetYFractions(GvText *text, double *firstPtr, double *lastPtr)
{
    GvTextDInfo *d = text->dInfo;
    double numLines = GvBTreeNumLines(text->tree);
    GvTextDLine *dl = d->dLines;
    if (dl == NULL) {
        *firstPtr = 0;
        *lastPtr = 1;
        return;
    }
    int line = GvBTreeLineIndex(dl->index.linePtr);
    *firstPtr =
        (line + (double)dl->index.byteIndex / GvBTreeBytesInLine(dl->index.linePtr)) / numLines;
    GvTextDLine *last = dl;
    int count = dl->byteCount;
    for (; dl != NULL; dl = dl->next) {
        last = dl;
        if (dl->y + dl->height > d->maxY) {
            count = 0;
            break;
        }
        count = dl->byteCount;
    }
    line = GvBTreeLineIndex(last->index.linePtr);
    *lastPtr =
        (line + (double)(last->index.byteIndex + count) / GvBTreeBytesInLine(last->index.linePtr)) /
        numLines;
    if (*lastPtr > 1) {
        *lastPtr = 1;
    }
}

/*
 * GvTextSetYView --
 *	Changes the view so that the index shows: without pickPlace its display line goes to the
 *	top; with it, nothing moves when it is visible, a nearby index comes in at the edge and
 *	a far one is centred.
 */
void GvTextSetYView(GvText *text, GvTextIndex *indexPtr, int pickPlace)
{
    GvTextDInfo *d = text->dInfo;
    GvTextIndex idx = *indexPtr;
    if (IsFinalLine(text, idx.linePtr)) {
        GvTextIndexBackChars(&idx, 1, &idx);
    }
    if (!pickPlace || d == NULL || text->font == NULL) {
        if (idx.byteIndex == 0 || d == NULL || text->font == NULL) {
            text->topIndex = idx;
            text->topIndex.byteIndex = idx.byteIndex;
        } else {
            GvTextBackUpByPixels(text, &idx, 0, &text->topIndex, 0);
        }
        if (d != NULL) {
            d->flags |= GV_DINFO_OUT_OF_DATE;
            Schedule(text);
        }
        return;
    }
    UpdateDisplayInfo(text);
    GvTextDLine *dl = GvTextFindDLine(d->dLines, &idx);
    if (dl != NULL && dl->y + dl->height > d->maxY) {
        dl = NULL;
    }
    /* visible: the index lies in a whole display line on the screen (the last one shown of a
     * wrapped line stands for the rest of that line too, so the index must be inside it) */
    if (dl != NULL && dl->index.linePtr == idx.linePtr && dl->index.byteIndex <= idx.byteIndex &&
        idx.byteIndex < dl->index.byteIndex + dl->byteCount) {
        return;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(text->font, &fm);
    int ls = fm.linespace;
    int bottom = (d->y + d->maxY + ls) / 2 - d->y;
    int close = (d->maxY - d->y) / 3;
    if (close < 3 * ls) {
        close = 3 * ls;
    }
    close += ls;
    GvTextIndex t;
    int above = dl != NULL || GvTextIndexCmp(&idx, &text->topIndex) < 0;
    if (above) {
        GvTextBackUpByPixels(text, &text->topIndex, close, &t, 0);
        if (GvTextIndexCmp(&t, &idx) > 0) {
            GvTextBackUpByPixels(text, &idx, bottom, &text->topIndex, 0);
        } else {
            GvTextBackUpByPixels(text, &idx, 0, &text->topIndex, 0);
        }
    } else {
        GvTextBackUpByPixels(text, &idx, close, &t, 0);
        if (GvTextFindDLine(d->dLines, &t) != NULL && GvTextIndexCmp(&t, &d->dLines->index) >= 0) {
            bottom = d->maxY - d->y;
        }
        GvTextBackUpByPixels(text, &idx, bottom, &text->topIndex, 0);
    }
    d->flags |= GV_DINFO_OUT_OF_DATE;
    Schedule(text);
}

/* Moves the view by n display lines (negative: up). */
GV_LOCAL void ScrollDisplayLines(GvText *text, int n)
{
    GvTextDInfo *d = text->dInfo;
    if (n < 0) {
        GvTextBackUpLines(text, &text->topIndex, -n, &text->topIndex);
    } else {
        for (; n > 0; n--) {
            GvTextDLine *dl = GvTextLayoutDLine(text, &text->topIndex);
            GvTextIndex next;
            GvTextIndexForwBytes(&text->topIndex, dl->byteCount, &next);
            int empty = dl->length == 0 && dl->height == 0;
            GvTextFreeDLineList(dl);
            if (IsFinalLine(text, next.linePtr)) {
                break;
            }
            text->topIndex = next;
            if (empty) {
                n++;
            }
        }
    }
    d->flags |= GV_DINFO_OUT_OF_DATE;
    Schedule(text);
}

GV_LOCAL int Usage(Tcl_Interp *interp, const char *path, const char *usage)
{
    Tcl_AppendResult(interp, "wrong # args: should be \"", path, usage, "\"", (char *)NULL);
    return TCL_ERROR;
}

int GvTextSeeCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    if (argc != 3) {
        return Usage(interp, argv[0], " see index");
    }
    GvTextIndex idx;
    if (GvTextGetIndex(interp, text, argv[2], &idx) != TCL_OK) {
        return TCL_ERROR;
    }
    if (IsFinalLine(text, idx.linePtr)) {
        GvTextIndexBackChars(&idx, 1, &idx);
    }
    GvTextSetYView(text, &idx, 1);
    GvTextDInfo *d = text->dInfo;
    UpdateDisplayInfo(text);
    int width = d->maxX - d->x;
    if (d->maxLineLength < width) {
        return TCL_OK;
    }
    int bx, by, bw, bh;
    GvTextDLine *dl = GvTextFindDLine(d->dLines, &idx);
    if (dl == NULL || GvTextChunkBbox(text, dl, &idx, &bx, &by, &bw, &bh) != 0) {
        return TCL_OK;
    }
    int delta = bx - d->xPixelOffset, third = width / 3;
    if (delta < 0) {
        if (delta < -third) {
            d->xScrollChars = (bx - width / 2) / text->charWidth;
        } else {
            d->xScrollChars -= (-delta + text->charWidth - 1) / text->charWidth;
        }
    } else {
        delta -= width - bw;
        if (delta <= 0) {
            return TCL_OK;
        }
        if (delta > third) {
            d->xScrollChars = (bx - width / 2) / text->charWidth;
        } else {
            d->xScrollChars += (delta + text->charWidth - 1) / text->charWidth;
        }
    }
    d->flags |= GV_DINFO_OUT_OF_DATE;
    Schedule(text);
    return TCL_OK;
}

int GvTextXviewCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    GvTextDInfo *d = text->dInfo;
    UpdateDisplayInfo(text);
    if (argc == 2) {
        double first, last;
        GetXFractions(text, &first, &last);
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%g %g", first, last));
        return TCL_OK;
    }
    double fraction;
    int count;
    switch (Gv_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
    case GV_SCROLL_ERROR:
        return TCL_ERROR;
    case GV_SCROLL_MOVETO:
        if (fraction < 0) {
            fraction = 0;
        }
        if (fraction > 1) {
            fraction = 1;
        }
        d->xScrollChars = (int)(fraction * d->maxLineLength / text->charWidth + 0.5);
        break;
    case GV_SCROLL_PAGES: {
        int page = (d->maxX - d->x) / text->charWidth - 2;
        d->xScrollChars += count * (page < 1 ? 1 : page);
        break;
    }
    case GV_SCROLL_UNITS:
        d->xScrollChars += count;
        break;
    }
    d->flags |= GV_DINFO_OUT_OF_DATE;
    Schedule(text);
    return TCL_OK;
}

int GvTextYviewCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    GvTextDInfo *d = text->dInfo;
    UpdateDisplayInfo(text);
    if (argc == 2) {
        double first, last;
        GetYFractions(text, &first, &last);
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%g %g", first, last));
        return TCL_OK;
    }
    int pickPlace = 0, arg = 2;
    size_t len = strlen(argv[2]);
    if (argv[2][0] == '-' && len >= 2 && strncmp(argv[2], "-pickplace", len) == 0) {
        pickPlace = 1;
        if (argc != 4) {
            return Usage(interp, argv[0], " yview -pickplace lineNum|index");
        }
        arg = 3;
    }
    if (argc == 3 || pickPlace) {
        int lineNum;
        GvTextIndex idx;
        if (Tcl_GetInt(interp, argv[arg], &lineNum) == TCL_OK) {
            GvTextMakeByteIndex(text->tree, lineNum, 0, &idx);
            GvTextSetYView(text, &idx, 0);
            return TCL_OK;
        }
        Tcl_ResetResult(interp);
        if (GvTextGetIndex(interp, text, argv[arg], &idx) != TCL_OK) {
            return TCL_ERROR;
        }
        GvTextSetYView(text, &idx, pickPlace);
        return TCL_OK;
    }
    double fraction;
    int count;
    GvFontMetrics fm;
    Gv_GetFontMetrics(text->font, &fm);
    switch (Gv_GetScrollInfo(interp, argc, argv, &fraction, &count)) {
    case GV_SCROLL_ERROR:
        return TCL_ERROR;
    case GV_SCROLL_MOVETO: {
        if (fraction < 0) {
            fraction = 0;
        }
        if (fraction > 1) {
            fraction = 1;
        }
        double x = fraction * GvBTreeNumLines(text->tree);
        int line = (int)x;
        GvTextIndex idx;
        GvTextMakeByteIndex(text->tree, line, 0, &idx);
        int bytes = GvBTreeBytesInLine(idx.linePtr);
        int offset = (int)(bytes * (x - line) + 0.5);
        if (offset >= bytes) {
            GvTextMakeByteIndex(text->tree, line + 1, 0, &idx);
        } else {
            GvTextMakeByteIndex(text->tree, line, offset, &idx);
        }
        GvTextSetYView(text, &idx, 0);
        break;
    }
    case GV_SCROLL_PAGES: {
        int page = d->maxY - 2 * fm.linespace - d->y;
        if (count < 0) {
            GvTextIndex t;
            GvTextBackUpByPixels(text, &text->topIndex, page * (-count) + fm.linespace, &t, 0);
            if (GvTextIndexCmp(&t, &text->topIndex) == 0) {
                ScrollDisplayLines(text, -1);
            } else {
                text->topIndex = t;
                d->flags |= GV_DINFO_OUT_OF_DATE;
                Schedule(text);
            }
        } else {
            int pixels = page * count;
            while (pixels > 0) {
                GvTextDLine *dl = GvTextLayoutDLine(text, &text->topIndex);
                pixels -= dl->height;
                GvTextIndex next;
                GvTextIndexForwBytes(&text->topIndex, dl->byteCount, &next);
                GvTextFreeDLineList(dl);
                if (IsFinalLine(text, next.linePtr)) {
                    break;
                }
                text->topIndex = next;
            }
            d->flags |= GV_DINFO_OUT_OF_DATE;
            Schedule(text);
        }
        break;
    }
    case GV_SCROLL_UNITS:
        ScrollDisplayLines(text, count);
        break;
    }
    return TCL_OK;
}

int GvTextScanCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv)
{
    GvTextDInfo *d = text->dInfo;
    if (argc != 5 && argc != 6) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " scan mark x y\" or \"",
                         argv[0], " scan dragto x y ?gain?\"", (char *)NULL);
        return TCL_ERROR;
    }
    int x, y, gain = 10;
    if (Tcl_GetInt(interp, argv[3], &x) != TCL_OK || Tcl_GetInt(interp, argv[4], &y) != TCL_OK ||
        (argc == 6 && Tcl_GetInt(interp, argv[5], &gain) != TCL_OK)) {
        return TCL_ERROR;
    }
    size_t len = strlen(argv[2]);
    UpdateDisplayInfo(text);
    if (argv[2][0] == 'd' && strncmp(argv[2], "dragto", len) == 0) {
        int newChars = d->scanMarkChars + gain * (d->scanMarkX - x) / text->charWidth;
        int maxChars =
            1 + (d->maxLineLength - (d->maxX - d->x) + text->charWidth - 1) / text->charWidth;
        if (newChars < 0) {
            newChars = 0;
            d->scanMarkChars = 0;
            d->scanMarkX = x;
        } else if (newChars > maxChars) {
            newChars = maxChars;
            d->scanMarkChars = maxChars;
            d->scanMarkX = x;
        }
        d->xScrollChars = newChars;
        GvFontMetrics fm;
        Gv_GetFontMetrics(text->font, &fm);
        int lines = gain * (d->scanMarkY - y) / fm.linespace;
        if (lines != d->scanLinesScrolled) {
            GvTextIndex before = text->topIndex;
            ScrollDisplayLines(text, lines - d->scanLinesScrolled);
            d->scanLinesScrolled = lines;
            if (GvTextIndexCmp(&before, &text->topIndex) == 0) {
                d->scanLinesScrolled = 0;
                d->scanMarkY = y;
            }
        }
    } else if (argv[2][0] == 'm' && strncmp(argv[2], "mark", len) == 0) {
        d->scanMarkChars = d->xScrollChars;
        d->scanMarkX = x;
        d->scanLinesScrolled = 0;
        d->scanMarkY = y;
    } else {
        Tcl_AppendResult(interp, "bad scan option \"", argv[2], "\": must be mark or dragto",
                         (char *)NULL);
        return TCL_ERROR;
    }
    d->flags |= GV_DINFO_OUT_OF_DATE;
    Schedule(text);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------------------------------
 * Geometry queries
 *----------------------------------------------------------------------------------------------
 */

void GvTextPixelIndex(GvText *text, int x, int y, GvTextIndex *indexPtr)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL || text->tree == NULL || text->font == NULL) {
        *indexPtr = text->topIndex;
        return;
    }
    UpdateDisplayInfo(text);
    GvTextDLine *dl = d->dLines;
    if (dl == NULL) {
        *indexPtr = text->topIndex;
        return;
    }
    if (y < d->y) {
        y = d->y;
        x = d->x;
    }
    if (x < d->x) {
        x = d->x;
    }
    if (x >= d->maxX) {
        x = d->maxX - 1;
    }
    GvTextDLine *withChunks = dl->numChunks > 0 ? dl : NULL;
    while (dl->next != NULL && y >= dl->y + dl->height) {
        dl = dl->next;
        if (dl->numChunks > 0) {
            withChunks = dl;
        }
    }
    if (y >= dl->y + dl->height) {
        x = d->maxX - 1;
    }
    if (dl->numChunks == 0 && withChunks != NULL) {
        dl = withChunks;
    }
    GvTextDLineIndexAt(text, dl, x - d->x + d->xPixelOffset, indexPtr);
}

int GvTextCharBbox(GvText *text, GvTextIndex *indexPtr, int *xPtr, int *yPtr, int *widthPtr,
                   int *heightPtr)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL || text->tree == NULL || text->font == NULL) {
        return -1;
    }
    UpdateDisplayInfo(text);
    GvTextDLine *dl = GvTextFindDLine(d->dLines, indexPtr);
    if (dl == NULL || dl->index.linePtr != indexPtr->linePtr ||
        dl->index.byteIndex > indexPtr->byteIndex) {
        return -1;
    }
    int x, y, w, h;
    if (GvTextChunkBbox(text, dl, indexPtr, &x, &y, &w, &h) != 0) {
        return -1;
    }
    x += d->x - d->xPixelOffset;
    if (x + w <= d->x) {
        return -1;
    }
    if (x >= d->maxX) {
        return -1;
    }
    if (x + w > d->maxX) {
        w = d->maxX - x;
    }
    if (y >= d->maxY) {
        return -1;
    }
    if (y + h > d->maxY) {
        h = d->maxY - y;
    }
    *xPtr = x;
    *yPtr = y;
    *widthPtr = w;
    *heightPtr = h;
    return 0;
}

int GvTextDLineInfo(GvText *text, GvTextIndex *indexPtr, int *xPtr, int *yPtr, int *widthPtr,
                    int *heightPtr, int *basePtr)
{
    GvTextDInfo *d = text->dInfo;
    if (d == NULL || text->tree == NULL || text->font == NULL) {
        return -1;
    }
    UpdateDisplayInfo(text);
    GvTextDLine *dl = GvTextFindDLine(d->dLines, indexPtr);
    if (dl == NULL || dl->index.linePtr != indexPtr->linePtr ||
        dl->index.byteIndex > indexPtr->byteIndex || dl->y >= d->maxY) {
        return -1;
    }
    /* the last display line shown does not stand for the unshown rest of its text line */
    if (dl->next == NULL && dl->byteCount > 0 &&
        indexPtr->byteIndex >= dl->index.byteIndex + dl->byteCount) {
        return -1;
    }
    int cx = dl->numChunks > 0 ? dl->chunks[0].x : 0;
    *xPtr = d->x - d->xPixelOffset + cx;
    *widthPtr = dl->length - cx;
    *yPtr = dl->y;
    *heightPtr = dl->height;
    if (dl->y + dl->height > d->maxY) {
        *heightPtr = d->maxY - dl->y;
    }
    *basePtr = dl->baseline;
    return 0;
}
