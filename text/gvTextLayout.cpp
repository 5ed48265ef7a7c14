/*
 * gvTextLayout.cpp --
 *
 *	Line layout of the text widget: the style of a character from its tags, the breaking of
 *	a text line into display lines (wrap none, char or word; tab stops with left, right,
 *	center and numeric alignment; margins, spacing, justification, raised and lowered
 *	text, elided text), the drawing of a display line, and the positions inside one.
 */
#include "gvTextDisp.h"
#include <limits.h>
#include <string.h>

/* Computes the style of the character at index from the widget and its tags. */
GV_LOCAL void ComputeStyle(GvText *text, const GvTextIndex *indexPtr, GvTextStyle *st)
{
    st->font = text->font;
    st->fgColor = text->fgColor;
    st->border = NULL;
    st->borderWidth = 0;
    st->relief = GV_RELIEF_FLAT;
    st->underline = st->overstrike = st->offset = 0;
    st->lMargin1 = st->lMargin2 = st->rMargin = 0;
    st->justify = GV_JUSTIFY_LEFT;
    st->spacing1 = text->spacing1;
    st->spacing2 = text->spacing2;
    st->spacing3 = text->spacing3;
    st->wrapMode = text->wrapMode == GV_WRAP_NULL ? GV_WRAP_CHAR : text->wrapMode;
    st->tabArray = text->tabArray;
    int n;
    GvTextIndex idx = *indexPtr;
    GvTextTag **tags = GvBTreeGetTags(&idx, &n);
    st->elide = text->numTags > 0 ? GvTextIsElided(text, &idx) : 0;
    if (tags == NULL) {
        return;
    }
    GvTextSortTags(n, tags);
    for (int i = 0; i < n; i++) {
        GvTextTag *t = tags[i];
        if (t->border != NULL) {
            st->border = t->border;
        }
        if (t->borderWidthString != NULL) {
            st->borderWidth = t->borderWidth;
        }
        if (t->reliefString != NULL) {
            st->relief = t->relief;
        }
        if (t->fgColor != NULL) {
            st->fgColor = t->fgColor;
        }
        if (t->font != NULL) {
            st->font = t->font;
        }
        if (t->underlineString != NULL) {
            st->underline = t->underline;
        }
        if (t->overstrikeString != NULL) {
            st->overstrike = t->overstrike;
        }
        if (t->offsetString != NULL) {
            st->offset = t->offset;
        }
        if (t->lMargin1String != NULL) {
            st->lMargin1 = t->lMargin1;
        }
        if (t->lMargin2String != NULL) {
            st->lMargin2 = t->lMargin2;
        }
        if (t->rMarginString != NULL) {
            st->rMargin = t->rMargin;
        }
        if (t->justifyString != NULL) {
            st->justify = t->justify;
        }
        if (t->spacing1String != NULL) {
            st->spacing1 = t->spacing1;
        }
        if (t->spacing2String != NULL) {
            st->spacing2 = t->spacing2;
        }
        if (t->spacing3String != NULL) {
            st->spacing3 = t->spacing3;
        }
        if (t->wrapMode != GV_WRAP_NULL) {
            st->wrapMode = t->wrapMode;
        }
        if (t->tabString != NULL) {
            st->tabArray = t->tabArray;
        }
    }
    Tcl_Free((char *)tags);
}

GV_LOCAL GvTextChunk *AddChunk(GvTextDLine *dl)
{
    if (dl->numChunks == dl->capChunks) {
        dl->capChunks = dl->capChunks ? 2 * dl->capChunks : 8;
        dl->chunks = (GvTextChunk *)Tcl_Realloc(
            (char *)dl->chunks, (unsigned)(sizeof(GvTextChunk) * (size_t)dl->capChunks));
    }
    GvTextChunk *c = &dl->chunks[dl->numChunks++];
    memset(c, 0, sizeof(*c));
    return c;
}

void GvTextFreeDLineList(GvTextDLine *dl)
{
    while (dl != NULL) {
        GvTextDLine *next = dl->next;
        if (dl->chunks != NULL) {
            Tcl_Free((char *)dl->chunks);
        }
        if (dl->bytes != NULL) {
            Tcl_Free(dl->bytes);
        }
        Tcl_Free((char *)dl);
        dl = next;
    }
}

/*
 * The x of the next tab stop after x (relative to the line's left margin) and its
 * alignment. Past the last given stop, stops repeat at the last interval; with no stops,
 * every 8 character widths.
 */
GV_LOCAL int NextTabStop(GvText *text, GvTextTabArray *tabs, int x, int *alignPtr)
{
    *alignPtr = GV_TAB_LEFT;
    if (tabs == NULL || tabs->numTabs == 0) {
        int step = 8 * text->charWidth;
        if (step < 1) {
            step = 1;
        }
        return (x / step + 1) * step;
    }
    for (int i = 0; i < tabs->numTabs; i++) {
        if (tabs->tabs[i].location > x) {
            *alignPtr = tabs->tabs[i].alignment;
            return tabs->tabs[i].location;
        }
    }
    int last = tabs->tabs[tabs->numTabs - 1].location;
    int step = tabs->numTabs > 1 ? last - tabs->tabs[tabs->numTabs - 2].location : last;
    if (step <= 0) {
        step = 8 * text->charWidth;
    }
    *alignPtr = tabs->tabs[tabs->numTabs - 1].alignment;
    return last + ((x - last) / step + 1) * step;
}

/* Width of the text after a tab up to the next tab or newline (numeric: up to '.'). */
GV_LOCAL int TextAfterTab(Gv_Font font, const char *p, const char *end, int numeric)
{
    const char *q = p;
    while (q < end && *q != '\t' && *q != '\n' && !(numeric && (*q == '.' || *q == ','))) {
        q++;
    }
    return Gv_TextWidth(font, p, (int)(q - p));
}

GV_LOCAL int IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

/*
 * Gives the line its own copy of the characters of its text chunks and points the chunks at
 * it; the other chunks keep no character pointer. The copy ends with a NUL.
 */
GV_LOCAL void CopyChunkBytes(GvTextDLine *dl)
{
    size_t total = 0;
    for (int i = 0; i < dl->numChunks; i++) {
        if (dl->chunks[i].kind == GV_CHUNK_TEXT) {
            total += (size_t)dl->chunks[i].numBytes;
        }
    }
    char *p = NULL;
    if (total > 0) {
        dl->bytes = p = Tcl_Alloc((unsigned)(total + 1));
    }
    for (int i = 0; i < dl->numChunks; i++) {
        GvTextChunk *c = &dl->chunks[i];
        if (c->kind == GV_CHUNK_TEXT) {
            memcpy(p, c->chars, (size_t)c->numBytes);
            c->chars = p;
            p += c->numBytes;
        } else {
            c->chars = NULL;
        }
    }
    if (p != NULL) {
        *p = '\0';
    }
}

/*
 * GvTextLayoutDLine --
 *	Lays out the display line that starts at index: as many characters as fit in the text
 *	area (all of them with wrap none), broken at a word boundary with wrap word. Returns a
 *	new display line (caller frees with GvTextFreeDLineList); its y is not set.
 */
GvTextDLine *GvTextLayoutDLine(GvText *text, const GvTextIndex *indexPtr)
{
    GvTextDInfo *d = text->dInfo;
    GvTextDLine *dl = (GvTextDLine *)Tcl_Alloc(sizeof(GvTextDLine));
    memset(dl, 0, sizeof(*dl));
    dl->index = *indexPtr;
    dl->cursorX = -1;
    dl->oldY = -1;
    GvTextStyle lineStyle;
    ComputeStyle(text, indexPtr, &lineStyle);
    int startOfLine = indexPtr->byteIndex == 0;
    int x0 = startOfLine ? lineStyle.lMargin1 : lineStyle.lMargin2;
    int wrap = lineStyle.wrapMode;
    int maxX = wrap == GV_WRAP_NONE ? INT_MAX : (d->maxX - d->x) - lineStyle.rMargin;
    int x = x0;
    /* the last place the line may break with word wrapping: after a run of spaces */
    int breakChunk = -1, breakBytes = 0, breakX = 0, breakCount = 0;
    int byteCount = 0, done = 0, endsWithNewline = 0;
    int embAscent = 0, embDescent = 0, embHeight = 0;
    int offset = 0;
    GvTextSegment *s = indexPtr->linePtr->segments;
    while (s != NULL && offset + s->size <= indexPtr->byteIndex &&
           !(s->size == 0 && offset == indexPtr->byteIndex)) {
        offset += s->size;
        s = s->next;
    }
    for (; s != NULL && !done; offset += s->size, s = s->next) {
        if (s->size == 0) {
            if (s == text->insertMark && dl->cursorX < 0) {
                dl->cursorX = x;
            }
            continue;
        }
        int start = offset < indexPtr->byteIndex ? indexPtr->byteIndex - offset : 0;
        GvTextIndex segIdx = {text->tree, indexPtr->linePtr, offset + start};
        GvTextStyle st;
        ComputeStyle(text, &segIdx, &st);
        if (s->type != &gvTextCharType) {
            if (st.elide || (s->type->name[0] != 'w' && s->type->name[0] != 'i')) {
                byteCount += s->size - start;
                continue;
            }
            int w, h, align, padY;
            GvTextEmbSize(text, s, &w, &h, &align, &padY);
            if (x + w > maxX && dl->numChunks > 0 && wrap != GV_WRAP_NONE) {
                break;
            }
            GvTextChunk *c = AddChunk(dl);
            c->kind = GV_CHUNK_EMBED;
            c->x = x;
            c->width = w;
            c->byteOffset = offset;
            c->numBytes = 1;
            c->seg = s;
            c->style = st;
            if (align == 0) {
                if (h - padY > embAscent) {
                    embAscent = h - padY;
                }
                if (padY > embDescent) {
                    embDescent = padY;
                }
            } else if (h > embHeight) {
                embHeight = h;
            }
            x += w;
            byteCount++;
            breakChunk = dl->numChunks;
            breakX = x;
            breakCount = byteCount;
            continue;
        }
        const char *chars = GV_SEG_CHARS(s);
        if (st.elide) {
            GvTextChunk *c = AddChunk(dl);
            c->kind = GV_CHUNK_ELIDED;
            c->x = x;
            c->byteOffset = offset + start;
            c->numBytes = s->size - start;
            c->chars = chars + start;
            c->style = st;
            byteCount += c->numBytes;
            if (s->next == NULL) {
                endsWithNewline = 1;
                done = 1;
            }
            continue;
        }
        const char *p = chars + start, *end = chars + s->size;
        while (p < end && !done) {
            if (*p == '\n') {
                GvTextChunk *c = AddChunk(dl);
                c->kind = GV_CHUNK_NEWLINE;
                c->x = x;
                c->byteOffset = offset + (int)(p - chars);
                c->numBytes = 1;
                c->chars = p;
                c->style = st;
                byteCount++;
                endsWithNewline = 1;
                done = 1;
                break;
            }
            if (*p == '\t') {
                int align;
                int stop = NextTabStop(text, st.tabArray, x - x0, &align) + x0;
                int after = 0;
                if (align == GV_TAB_RIGHT || align == GV_TAB_NUMERIC) {
                    after = TextAfterTab(st.font, p + 1, end, align == GV_TAB_NUMERIC);
                } else if (align == GV_TAB_CENTER) {
                    after = TextAfterTab(st.font, p + 1, end, 0) / 2;
                }
                int w = stop - after - x;
                if (w < 0) {
                    w = 0;
                }
                if (x + w > maxX && dl->numChunks > 0 && wrap != GV_WRAP_NONE) {
                    done = 1;
                    break;
                }
                GvTextChunk *c = AddChunk(dl);
                c->kind = GV_CHUNK_TAB;
                c->x = x;
                c->width = w;
                c->byteOffset = offset + (int)(p - chars);
                c->numBytes = 1;
                c->chars = p;
                c->style = st;
                x += w;
                byteCount++;
                p++;
                breakChunk = dl->numChunks;
                breakBytes = 0;
                breakX = x;
                breakCount = byteCount;
                continue;
            }
            /*
             * With wrapping, only a window of the run is scanned and measured, widened while
             * it all fits: a display line then costs its own length and not the rest of a
             * very long text line. The result is the same as measuring the whole run.
             */
            int room = maxX == INT_MAX ? -1 : maxX - x;
            size_t window =
                maxX == INT_MAX ? (size_t)(end - p) : 256 + 8 * (size_t)(room > 0 ? room : 0);
            int runLen, w, fit, overflow, hung;
            for (;;) {
                hung = 0;
                const char *lim = (size_t)(end - p) > window ? p + window : end;
                const char *q = p;
                while (q < lim && *q != '\n' && *q != '\t') {
                    q++;
                }
                int cut = q == lim && lim < end && *q != '\n' && *q != '\t';
                while (cut && q > p && (*q & 0xC0) == 0x80) {
                    q--; /* end the window on a character boundary */
                }
                runLen = (int)(q - p);
                if (room < 0 && maxX != INT_MAX) {
                    fit = 0;
                    w = 0;
                } else {
                    fit = Gv_MeasureChars(st.font, p, runLen, room, 0, &w);
                }
                overflow = fit < runLen;
                if (overflow && wrap == GV_WRAP_WORD && IsSpace(p[fit])) {
                    /* spaces at the break hang past the margin */
                    while (fit < runLen && p[fit] == ' ') {
                        fit++;
                    }
                    w = Gv_TextWidth(st.font, p, fit);
                    hung = 1;
                    if (cut && fit >= runLen) {
                        window *= 2;
                        continue;
                    }
                    break;
                }
                if (cut && !overflow && runLen > 0) {
                    window *= 2;
                    continue;
                }
                break;
            }
            if (overflow && wrap == GV_WRAP_WORD && !hung) {
                /* break after the last space seen, in this run or before it */
                int lastSpace = -1;
                for (int i = fit - 1; i >= 0; i--) {
                    if (p[i] == ' ') {
                        lastSpace = i + 1;
                        break;
                    }
                }
                if (lastSpace > 0) {
                    fit = lastSpace;
                    w = Gv_TextWidth(st.font, p, fit);
                } else if (breakChunk >= 0) {
                    /* back to the earlier break point */
                    dl->numChunks = breakChunk;
                    if (dl->cursorX > breakX) {
                        dl->cursorX = -1;
                    }
                    x = breakX;
                    byteCount = breakCount;
                    done = 1;
                    break;
                }
            }
            if (overflow && fit == 0 && dl->numChunks == 0) {
                /* at least one character per display line */
                fit = (int)(Tcl_UtfNext(p) - p);
                if (fit > runLen) {
                    fit = runLen;
                }
                w = Gv_TextWidth(st.font, p, fit);
            }
            if (overflow && fit == 0) {
                int onlyCursor = 1;
                for (int i = 0; i < dl->numChunks; i++) {
                    if (dl->chunks[i].numBytes > 0 && dl->chunks[i].kind != GV_CHUNK_ELIDED) {
                        onlyCursor = 0;
                    }
                }
                if (onlyCursor) {
                    fit = (int)(Tcl_UtfNext(p) - p);
                    if (fit > runLen) {
                        fit = runLen;
                    }
                    w = Gv_TextWidth(st.font, p, fit);
                }
            }
            if (fit > 0) {
                GvTextChunk *c = AddChunk(dl);
                c->kind = GV_CHUNK_TEXT;
                c->x = x;
                c->width = w;
                c->byteOffset = offset + (int)(p - chars);
                c->numBytes = fit;
                c->chars = p;
                c->style = st;
                x += w;
                byteCount += fit;
                for (int i = fit - 1; i >= 0; i--) {
                    if (p[i] == ' ') {
                        breakChunk = dl->numChunks;
                        breakBytes = 0;
                        breakX = x;
                        breakCount = byteCount;
                        if (i + 1 < fit) {
                            /* the space is inside the chunk: the break is after it */
                            breakChunk = -2 - (dl->numChunks - 1);
                            breakBytes = i + 1;
                        }
                        break;
                    }
                }
                if (breakChunk <= -2) {
                    /* keep only whole-chunk break points: split this chunk at the space */
                    int ci = -2 - breakChunk;
                    GvTextChunk *cc = &dl->chunks[ci];
                    int keep = breakBytes;
                    int kw = Gv_TextWidth(cc->style.font, cc->chars, keep);
                    GvTextChunk rest = *cc;
                    cc->numBytes = keep;
                    cc->width = kw;
                    GvTextChunk *r = AddChunk(dl);
                    *r = rest;
                    r->chars = rest.chars + keep;
                    r->byteOffset = rest.byteOffset + keep;
                    r->numBytes = rest.numBytes - keep;
                    r->x = cc->x + kw;
                    r->width = rest.width - kw;
                    breakChunk = ci + 1;
                    breakX = r->x;
                    breakCount = byteCount - r->numBytes;
                    breakBytes = 0;
                }
                p += fit;
            }
            if (overflow) {
                done = 1;
            }
        }
    }
    dl->byteCount = byteCount;
    dl->length = x;
    /* height and baseline from the fonts of the chunks */
    int ascent = 0, descent = 0, any = 0;
    for (int i = 0; i < dl->numChunks; i++) {
        GvTextChunk *c = &dl->chunks[i];
        if (c->kind == GV_CHUNK_ELIDED || c->style.font == NULL) {
            continue;
        }
        GvFontMetrics fm;
        Gv_GetFontMetrics(c->style.font, &fm);
        int a = fm.ascent + c->style.offset, de = fm.descent - c->style.offset;
        if (a > ascent) {
            ascent = a;
        }
        if (de > descent) {
            descent = de;
        }
        any = 1;
    }
    if (embAscent > ascent) {
        ascent = embAscent;
    }
    if (embDescent > descent) {
        descent = embDescent;
    }
    if (embAscent > 0 || embHeight > 0) {
        any = 1;
    }
    if (ascent + descent < embHeight) {
        descent = embHeight - ascent;
    }
    if (!any && dl->cursorX >= 0 && text->font != NULL) {
        GvFontMetrics fm;
        Gv_GetFontMetrics(text->font, &fm);
        ascent = fm.ascent;
        descent = fm.descent;
        any = 1;
    }
    if (any) {
        dl->spaceAbove = startOfLine ? lineStyle.spacing1 : lineStyle.spacing2;
        dl->spaceBelow = endsWithNewline ? lineStyle.spacing3 : lineStyle.spacing2;
        dl->height = dl->spaceAbove + ascent + descent + dl->spaceBelow;
        dl->baseline = dl->spaceAbove + ascent;
    } else {
        dl->length = 0;
    }
    if (wrap != GV_WRAP_NONE && lineStyle.justify != GV_JUSTIFY_LEFT && maxX > dl->length) {
        int shift = maxX - dl->length;
        if (lineStyle.justify == GV_JUSTIFY_CENTER) {
            shift /= 2;
        }
        for (int i = 0; i < dl->numChunks; i++) {
            dl->chunks[i].x += shift;
        }
        if (dl->cursorX >= 0) {
            dl->cursorX += shift;
        }
        dl->length += shift;
    }
    CopyChunkBytes(dl);
    return dl;
}

/*
 * GvTextFindDLine --
 *	The display line of the list that holds the index (or the first one after it); NULL when
 *	the index lies past the list.
 */
GvTextDLine *GvTextFindDLine(GvTextDLine *first, const GvTextIndex *indexPtr)
{
    if (first == NULL) {
        return NULL;
    }
    if (GvTextIndexCmp(indexPtr, &first->index) < 0) {
        return first;
    }
    GvTextDLine *dl = first;
    while (dl != NULL) {
        GvTextDLine *next = dl->next;
        if (dl->index.linePtr == indexPtr->linePtr) {
            if (indexPtr->byteIndex < dl->index.byteIndex + dl->byteCount || next == NULL ||
                next->index.linePtr != indexPtr->linePtr) {
                return dl;
            }
        } else if (GvTextIndexCmp(&dl->index, indexPtr) > 0) {
            return dl;
        }
        dl = next;
    }
    return NULL;
}

/* Display lines of a text line from its start until one covers byte limit (or all). */
GV_LOCAL GvTextDLine *LayoutTextLine(GvText *text, GvTextLine *linePtr, int limit)
{
    GvTextDLine *head = NULL, **link = &head;
    GvTextIndex idx = {text->tree, linePtr, 0};
    for (;;) {
        GvTextDLine *dl = GvTextLayoutDLine(text, &idx);
        *link = dl;
        link = &dl->next;
        if (dl->byteCount <= 0) {
            break;
        }
        idx.byteIndex += dl->byteCount;
        if (idx.byteIndex > limit || idx.byteIndex >= GvBTreeBytesInLine(linePtr)) {
            break;
        }
    }
    return head;
}

/*
 * GvTextBackUpByPixels --
 *	The top of the tallest stack of display lines that ends with the index's own display
 *	line and fits in distance pixels (at least the index's own display line).
 */
void GvTextBackUpByPixels(GvText *text, const GvTextIndex *indexPtr, int distance,
                          GvTextIndex *resultPtr, int)
{
    int limit = indexPtr->byteIndex;
    int first = 1;
    GvTextIndex below = *indexPtr;
    for (GvTextLine *linePtr = indexPtr->linePtr; linePtr != NULL;
         linePtr = GvBTreePreviousLine(linePtr), limit = INT_MAX) {
        GvTextDLine *list = LayoutTextLine(text, linePtr, limit);
        int n = 0;
        for (GvTextDLine *dl = list; dl != NULL; dl = dl->next) {
            n++;
        }
        GvTextDLine **arr = (GvTextDLine **)Tcl_Alloc(sizeof(GvTextDLine *) * (unsigned)n);
        int i = 0;
        for (GvTextDLine *dl = list; dl != NULL; dl = dl->next) {
            arr[i++] = dl;
        }
        /* with a limit, the last one covers the index: drop lines after it */
        for (i = n - 1; i >= 0; i--) {
            GvTextDLine *dl = arr[i];
            if (limit != INT_MAX && dl->index.byteIndex > limit) {
                continue;
            }
            distance -= dl->height;
            if (distance < 0) {
                *resultPtr = first ? dl->index : below;
                Tcl_Free((char *)arr);
                GvTextFreeDLineList(list);
                return;
            }
            below = dl->index;
            first = 0;
        }
        Tcl_Free((char *)arr);
        GvTextFreeDLineList(list);
    }
    GvTextMakeByteIndex(text->tree, 0, 0, resultPtr);
}

/* The start of the display line n lines above the index's own display line. */
void GvTextBackUpLines(GvText *text, const GvTextIndex *indexPtr, int n, GvTextIndex *resultPtr)
{
    int limit = indexPtr->byteIndex;
    int count = -1;
    for (GvTextLine *linePtr = indexPtr->linePtr; linePtr != NULL;
         linePtr = GvBTreePreviousLine(linePtr), limit = INT_MAX) {
        GvTextDLine *list = LayoutTextLine(text, linePtr, limit);
        int num = 0;
        for (GvTextDLine *dl = list; dl != NULL; dl = dl->next) {
            if (limit == INT_MAX || dl->index.byteIndex <= limit) {
                num++;
            }
        }
        /* walk them from the lowest up */
        if (count + num >= n) {
            GvTextDLine *dl = list;
            for (int j = 0; j < num - 1 - (n - count - 1); j++) {
                dl = dl->next;
            }
            *resultPtr = dl->index;
            GvTextFreeDLineList(list);
            return;
        }
        count += num;
        GvTextFreeDLineList(list);
    }
    GvTextMakeByteIndex(text->tree, 0, 0, resultPtr);
}

/*
 * GvTextChunkBbox --
 *	The box of the character at index in dl: x relative to the text area's left (without
 *	the horizontal scroll), y in the window. The last character of the line takes the rest of
 *	the line. Returns 0, or -1 when no chunk holds it.
 */
int GvTextChunkBbox(GvText *text, GvTextDLine *dl, const GvTextIndex *indexPtr, int *xPtr,
                    int *yPtr, int *widthPtr, int *heightPtr)
{
    GvTextDInfo *d = text->dInfo;
    int b = indexPtr->byteIndex;
    int last = -1;
    for (int i = 0; i < dl->numChunks; i++) {
        if (dl->chunks[i].kind != GV_CHUNK_ELIDED) {
            last = i;
        }
    }
    for (int i = 0; i < dl->numChunks; i++) {
        GvTextChunk *c = &dl->chunks[i];
        if (c->kind == GV_CHUNK_ELIDED || b < c->byteOffset || b >= c->byteOffset + c->numBytes) {
            continue;
        }
        int x = c->x, w = c->width;
        if (c->kind == GV_CHUNK_EMBED) {
            GvTextEmbBox(c->seg, c->x, dl->y, dl->height, dl->baseline, xPtr, yPtr, widthPtr,
                         heightPtr);
            return 0;
        }
        if (c->kind == GV_CHUNK_TEXT) {
            int off = b - c->byteOffset;
            x += Gv_TextWidth(c->style.font, c->chars, off);
            int clen = (int)(Tcl_UtfNext(c->chars + off) - (c->chars + off));
            w = Gv_TextWidth(c->style.font, c->chars + off, clen);
            if (i == last && off + clen >= c->numBytes) {
                int right = d->maxX - d->x + d->xPixelOffset;
                w = right > x ? right - x : 0;
            }
        } else if (i == last) {
            int right = d->maxX - d->x + d->xPixelOffset;
            w = right > x ? right - x : 0;
        }
        *xPtr = x;
        *widthPtr = w;
        *yPtr = dl->y + dl->spaceAbove;
        *heightPtr = dl->height - dl->spaceAbove - dl->spaceBelow;
        return 0;
    }
    return -1;
}

/* The character at x (relative to the text area's left plus the scroll) in dl. */
void GvTextDLineIndexAt(GvText *text, GvTextDLine *dl, int x, GvTextIndex *indexPtr)
{
    *indexPtr = dl->index;
    GvTextChunk *lastChunk = NULL;
    for (int i = 0; i < dl->numChunks; i++) {
        GvTextChunk *c = &dl->chunks[i];
        if (c->kind == GV_CHUNK_ELIDED) {
            continue;
        }
        lastChunk = c;
        if (x >= c->x + c->width) {
            continue;
        }
        indexPtr->byteIndex = c->byteOffset;
        if (c->kind == GV_CHUNK_TEXT && x > c->x) {
            int w;
            indexPtr->byteIndex +=
                Gv_MeasureChars(c->style.font, c->chars, c->numBytes, x - c->x, 0, &w);
        }
        return;
    }
    /* past the last chunk: the last character of the line */
    GvTextIndex end;
    GvTextIndexForwBytes(&dl->index, dl->byteCount, &end);
    if (lastChunk != NULL && lastChunk->kind == GV_CHUNK_NEWLINE) {
        indexPtr->byteIndex = lastChunk->byteOffset;
    } else {
        GvTextIndexBackChars(&end, 1, indexPtr);
        if (GvTextIndexCmp(indexPtr, &dl->index) < 0) {
            *indexPtr = dl->index;
        }
    }
    (void)text;
}

/*
 * Draws one display line into drawable, window x coordinates, with the line's top at y = top
 * of the drawable (the line's own y is not used).
 */
void GvTextDrawDLine(GvText *text, GvTextDLine *dl, Drawable drawable, int top)
{
    GvTextDInfo *d = text->dInfo;
    Gv_Window gvwin = text->window;
    Display *display = text->display;
    int ox = d->x - d->xPixelOffset;
    for (int i = 0; i < dl->numChunks; i++) {
        GvTextChunk *c = &dl->chunks[i];
        if (c->kind == GV_CHUNK_ELIDED || c->style.border == NULL) {
            continue;
        }
        int w = c->width;
        if (c->kind == GV_CHUNK_NEWLINE || i == dl->numChunks - 1) {
            w = d->maxX - (ox + c->x);
        }
        if (w > 0) {
            Gv_Fill3DRectangle(gvwin, drawable, c->style.border, ox + c->x, top, w, dl->height,
                               c->style.borderWidth, c->style.relief);
        }
    }
    for (int i = 0; i < dl->numChunks; i++) {
        GvTextChunk *c = &dl->chunks[i];
        if (c->kind == GV_CHUNK_EMBED) {
            GvTextEmbDraw(text, c->seg, ox + c->x, top, dl->height, dl->baseline, drawable);
            continue;
        }
        if (c->kind != GV_CHUNK_TEXT || c->style.font == NULL || c->style.fgColor == NULL) {
            continue;
        }
        XGCValues v;
        v.foreground = c->style.fgColor->pixel;
        v.font = Gv_FontId(c->style.font);
        GC gc = Gv_GetGC(gvwin, GCForeground | GCFont, &v);
        int baseY = top + dl->baseline - c->style.offset;
        Gv_DrawChars(display, drawable, gc, c->style.font, c->chars, c->numBytes, ox + c->x, baseY);
        if (c->style.underline) {
            Gv_UnderlineChars(display, drawable, gc, c->style.font, c->chars, ox + c->x, baseY, 0,
                              c->numBytes);
        }
        if (c->style.overstrike) {
            GvFontMetrics fm;
            Gv_GetFontMetrics(c->style.font, &fm);
            XFillRectangle(display, drawable, gc, ox + c->x, baseY - fm.ascent * 3 / 10,
                           (unsigned)c->width, 1);
        }
        Gv_FreeGC(display, gc);
    }
    if (dl->cursorX >= 0 && (text->flags & GV_TEXT_INSERT_ON) && text->insertBorder != NULL &&
        text->state == GV_STATE_NORMAL) {
        int w = text->insertWidth;
        int x = ox + dl->cursorX - w / 2;
        if (x + w > 0) {
            Gv_Fill3DRectangle(gvwin, drawable, text->insertBorder, x, top + dl->spaceAbove, w,
                               dl->height - dl->spaceAbove - dl->spaceBelow,
                               text->insertBorderWidth, GV_RELIEF_RAISED);
        }
    }
}
