/*
 * gvTextLayout.cpp --
 *
 *	Multi-line text layouts: a string broken into chunks and lines for one font, wrap length
 *	and justification, then drawn, underlined, hit-tested and turned into PostScript.
 */
#include "gvFont.h"
#include "gvPort.h"
#include <ctype.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>

/* One run of characters on one line, or a tab or newline. Part of a GvTextLayout. */
typedef struct GvLayoutChunk {
    const char *start;   /* first byte in the string */
    int numBytes;        /* bytes covered, trailing white space included */
    int numChars;        /* characters covered */
    int numDisplayChars; /* characters drawn; -1 for a tab or newline */
    int x;               /* left edge in the layout */
    int y;               /* baseline from the layout's top */
    int totalWidth;      /* width with trailing white space */
    int displayWidth;    /* width of the drawn characters */
} GvLayoutChunk;

/*
 * GvTextLayout: allocated by Gv_ComputeTextLayout (Tcl_Alloc, grown by doubling), freed by
 * Gv_FreeTextLayout. The string belongs to the caller and must outlive the layout.
 */
typedef struct GvTextLayout {
    Gv_Font gvfont;
    const char *string;
    int width;     /* widest line */
    int maxChunks; /* room in chunks */
    int numChunks;
    GvLayoutChunk chunks[1];
} GvTextLayout;

/*
 * GvNewChunk --
 *	Appends a chunk at (x, y) covering numBytes bytes from start, growing the layout as
 *	needed (*layoutPtrPtr may move).
 */
GV_LOCAL GvLayoutChunk *GvNewChunk(GvTextLayout **layoutPtrPtr, const char *start, int numBytes,
                                   int x, int y, int totalWidth, int displayWidth,
                                   int numDisplayChars)
{
    GvTextLayout *layoutPtr = *layoutPtrPtr;
    if (layoutPtr->numChunks == layoutPtr->maxChunks) {
        int maxChunks = 2 * layoutPtr->maxChunks;
        size_t size = sizeof(GvTextLayout) + (size_t)(maxChunks - 1) * sizeof(GvLayoutChunk);
        layoutPtr = (GvTextLayout *)Tcl_Realloc((char *)layoutPtr, (unsigned)size);
        layoutPtr->maxChunks = maxChunks;
        *layoutPtrPtr = layoutPtr;
    }
    GvLayoutChunk *c = &layoutPtr->chunks[layoutPtr->numChunks++];
    c->start = start;
    c->numBytes = numBytes;
    c->numChars = (numDisplayChars < 0) ? 1 : Tcl_NumUtfChars(start, numBytes);
    c->numDisplayChars = numDisplayChars < 0 ? -1 : c->numChars;
    c->x = x;
    c->y = y;
    c->totalWidth = totalWidth;
    c->displayWidth = displayWidth;
    return c;
}

/*
 * Gv_ComputeTextLayout --
 *	Breaks the first numChars characters of a string (-1: all) into lines for the font,
 *	wrapping at wrapLength pixels (<= 0: no wrapping) and justifying the lines. Stores the
 *	size through widthPtr and heightPtr (when not NULL). NULL (size 0) for a NULL font or
 *	string.
 */
Gv_TextLayout Gv_ComputeTextLayout(Gv_Font gvfont, const char *string, int numChars, int wrapLength,
                                   Gv_Justify justify, int flags, int *widthPtr, int *heightPtr)
{
    if (gvfont == NULL || string == NULL) {
        if (widthPtr != NULL) {
            *widthPtr = 0;
        }
        if (heightPtr != NULL) {
            *heightPtr = 0;
        }
        return NULL;
    }
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    int ascent = fontPtr->fm.ascent;
    int descent = fontPtr->fm.descent;
    int h = ascent + descent;
    if (numChars < 0) {
        numChars = Tcl_NumUtfChars(string, -1);
    }
    if (wrapLength == 0) {
        wrapLength = -1;
    }

    GvTextLayout *layoutPtr = (GvTextLayout *)Tcl_Alloc(sizeof(GvTextLayout));
    layoutPtr->gvfont = gvfont;
    layoutPtr->string = string;
    layoutPtr->maxChunks = 1;
    layoutPtr->numChunks = 0;

    /* Line widths, indexed by line number, for justification. */
    int maxLines = 8;
    int numLines = 0;
    int *lineLengths = (int *)Tcl_Alloc((unsigned)(maxLines * sizeof(int)));

    int baseline = ascent;
    int maxWidth = 0;
    int curX = 0;
    const char *end = Tcl_UtfAtIndex(string, numChars);
    int mflags = (flags & (GV_IGNORE_TABS | GV_IGNORE_NEWLINES)) | GV_WHOLE_WORDS | GV_AT_LEAST_ONE;
    int lastTextChunk = -1; /* index of the last text chunk of the current line */

    /*
     * The next newline or tab at or after start: found once and kept while start has not
     * passed it, so that a long run without any costs one scan, not one per line.
     */
    const char *special = NULL;
    for (const char *start = string; start < end;) {
        if (special == NULL || special < start) {
            for (special = start; special < end; special++) {
                char c = *special;
                if (!(flags & GV_IGNORE_NEWLINES) && (c == '\n' || c == '\r')) {
                    break;
                }
                if (!(flags & GV_IGNORE_TABS) && c == '\t') {
                    break;
                }
            }
        }

        if (start < special) {
            int newX;
            int bytesThisChunk =
                Gv_MeasureChars(gvfont, start, (int)(special - start),
                                wrapLength < 0 ? -1 : wrapLength - curX, mflags, &newX);
            newX += curX;
            mflags &= ~GV_AT_LEAST_ONE;
            if (bytesThisChunk > 0) {
                GvNewChunk(&layoutPtr, start, bytesThisChunk, curX, baseline, newX - curX,
                           newX - curX, 0);
                lastTextChunk = layoutPtr->numChunks - 1;
                start += bytesThisChunk;
                curX = newX;
            }
        }

        if (start == special && special < end) {
            if (*special == '\n' || *special == '\r') {
                GvNewChunk(&layoutPtr, start, 1, curX, baseline, 0, 0, -1);
                start++;
                goto endOfLine;
            }
            int tabWidth = fontPtr->tabWidth;
            int newX = curX + tabWidth;
            newX -= newX % tabWidth;
            GvNewChunk(&layoutPtr, start, 1, curX, baseline, newX - curX, newX - curX, -1);
            start++;
            if (start < end && (wrapLength < 0 || newX <= wrapLength)) {
                curX = newX;
                mflags &= ~GV_AT_LEAST_ONE;
                continue;
            }
        }

        /* Nothing more goes on this line: hang the white space onto its last text chunk. */
        {
            const char *ws = start;
            while (ws < end && isspace((unsigned char)*ws)) {
                if (!(flags & GV_IGNORE_NEWLINES) && (*ws == '\n' || *ws == '\r')) {
                    break;
                }
                if (!(flags & GV_IGNORE_TABS) && *ws == '\t') {
                    break;
                }
                ws++;
            }
            if (ws > start && lastTextChunk >= 0) {
                GvLayoutChunk *c = &layoutPtr->chunks[lastTextChunk];
                int wsWidth;
                Gv_MeasureChars(gvfont, start, (int)(ws - start), -1, 0, &wsWidth);
                c->numBytes += (int)(ws - start);
                c->numChars += Tcl_NumUtfChars(start, (int)(ws - start));
                c->totalWidth = curX - c->x + wsWidth;
            }
            start = ws;
        }

    endOfLine:
        mflags |= GV_AT_LEAST_ONE;
        if (numLines == maxLines) {
            maxLines *= 2;
            lineLengths =
                (int *)Tcl_Realloc((char *)lineLengths, (unsigned)(maxLines * sizeof(int)));
        }
        lineLengths[numLines++] = curX;
        if (curX > maxWidth) {
            maxWidth = curX;
        }
        curX = 0;
        baseline += h;
        lastTextChunk = -1;
    }

    /* A final newline starts one more (empty) line. */
    if (layoutPtr->numChunks > 0 && !(flags & GV_IGNORE_NEWLINES)) {
        GvLayoutChunk *last = &layoutPtr->chunks[layoutPtr->numChunks - 1];
        if (last->numDisplayChars < 0 && *last->start == '\n') {
            GvNewChunk(&layoutPtr, last->start + 1, 0, 0, baseline, 0, 0, -1);
            layoutPtr->chunks[layoutPtr->numChunks - 1].numChars = 0;
            if (numLines == maxLines) {
                maxLines *= 2;
                lineLengths =
                    (int *)Tcl_Realloc((char *)lineLengths, (unsigned)(maxLines * sizeof(int)));
            }
            lineLengths[numLines++] = 0;
            baseline += h;
        }
    }
    layoutPtr->width = maxWidth;
    int layoutHeight = baseline - ascent;

    if (layoutPtr->numChunks == 0) {
        layoutHeight = h;
        GvLayoutChunk *c = &layoutPtr->chunks[0];
        layoutPtr->numChunks = 1;
        c->start = string;
        c->numBytes = 0;
        c->numChars = 0;
        c->numDisplayChars = -1;
        c->x = 0;
        c->y = ascent;
        c->totalWidth = 0;
        c->displayWidth = 0;
    } else if (justify != GV_JUSTIFY_LEFT) {
        /* Lines are identified by their baselines. */
        for (int i = 0; i < layoutPtr->numChunks; i++) {
            GvLayoutChunk *c = &layoutPtr->chunks[i];
            int line = (c->y - ascent) / h;
            if (line < 0 || line >= numLines) {
                continue;
            }
            int extra = maxWidth - lineLengths[line];
            c->x += (justify == GV_JUSTIFY_CENTER) ? extra / 2 : extra;
        }
    }
    Tcl_Free((char *)lineLengths);
    if (widthPtr != NULL) {
        *widthPtr = layoutPtr->width;
    }
    if (heightPtr != NULL) {
        *heightPtr = layoutHeight;
    }
    return (Gv_TextLayout)layoutPtr;
}

void Gv_FreeTextLayout(Gv_TextLayout textLayout)
{
    if (textLayout != NULL) {
        Tcl_Free((char *)textLayout);
    }
}

/* Layouts of more chunks than this draw only the chunks that can show. */
#define GV_LAYOUT_CLIP_CHUNKS 32

/*
 * Gv_DrawTextLayout --
 *	Draws the characters firstChar..lastChar-1 (lastChar -1: to the end) of a layout whose
 *	top left corner is at (x, y). Of a long layout only chunks that can show in the drawable
 *	are drawn, and drawing stops at the first line below what shows, so that a window showing
 *	a little of a very long text draws only that little.
 */
void Gv_DrawTextLayout(Display *display, Drawable drawable, GC gc, Gv_TextLayout layout, int x,
                       int y, int firstChar, int lastChar)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    if (layoutPtr == NULL) {
        return;
    }
    if (lastChar < 0) {
        lastChar = 100000000;
    }
    /* A short layout is drawn whole: asking what shows would cost more than it saves. */
    int left = INT_MIN, top = INT_MIN, right = INT_MAX, bottom = INT_MAX;
    if (layoutPtr->numChunks > GV_LAYOUT_CLIP_CHUNKS &&
        GvpDrawableClipBox(display, drawable, &left, &top, &right, &bottom) == 0) {
        return;
    }
    const GvFontRec *fontPtr = (const GvFontRec *)layoutPtr->gvfont;
    /* Glyphs may reach beyond their advance and their line (italics, accents). */
    long long margin = (long long)fontPtr->fm.maxWidth + fontPtr->fm.ascent + fontPtr->fm.descent;
    long long ascent = fontPtr->fm.ascent + margin, descent = fontPtr->fm.descent + margin;
    for (int i = 0; i < layoutPtr->numChunks; i++) {
        GvLayoutChunk *c = &layoutPtr->chunks[i];
        long long baseline = (long long)y + c->y;
        if (baseline - ascent >= bottom) {
            break;
        }
        int numDisplayChars = c->numDisplayChars;
        long long chunkLeft = (long long)x + c->x;
        int outside = (baseline + descent <= top || chunkLeft - margin >= right ||
                       chunkLeft + c->totalWidth + margin <= left);
        if (!outside && numDisplayChars > 0 && firstChar < numDisplayChars) {
            int drawX = 0;
            const char *firstByte = c->start;
            if (firstChar > 0) {
                firstByte = Tcl_UtfAtIndex(c->start, firstChar);
                Gv_MeasureChars(layoutPtr->gvfont, c->start, (int)(firstByte - c->start), -1, 0,
                                &drawX);
            }
            if (lastChar < numDisplayChars) {
                numDisplayChars = lastChar;
            }
            const char *lastByte = Tcl_UtfAtIndex(c->start, numDisplayChars);
            Gv_DrawChars(display, drawable, gc, layoutPtr->gvfont, firstByte,
                         (int)(lastByte - firstByte), x + c->x + drawX, y + c->y);
        }
        firstChar -= c->numChars;
        lastChar -= c->numChars;
        if (firstChar < 0) {
            firstChar = 0;
        }
        if (lastChar <= 0) {
            break;
        }
    }
}

/*
 * Gv_UnderlineTextLayout --
 *	Underlines one character of a layout drawn at (x, y).
 */
void Gv_UnderlineTextLayout(Display *display, Drawable drawable, GC gc, Gv_TextLayout layout, int x,
                            int y, int underline)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    int bx, by, bw, bh;
    if (layoutPtr != NULL && Gv_CharBbox(layout, underline, &bx, &by, &bw, &bh) != 0 && bw != 0) {
        GvFontRec *fontPtr = (GvFontRec *)layoutPtr->gvfont;
        XFillRectangle(display, drawable, gc, x + bx,
                       y + by + fontPtr->fm.ascent + fontPtr->underlinePos, (unsigned int)bw,
                       (unsigned int)fontPtr->underlineHeight);
    }
}

/*
 * Gv_PointToChar --
 *	The index of the character nearest to (x, y), relative to the layout's top left.
 */
int Gv_PointToChar(Gv_TextLayout layout, int x, int y)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    if (y < 0) {
        return 0;
    }
    GvFontRec *fontPtr = (GvFontRec *)layoutPtr->gvfont;
    GvLayoutChunk *chunks = layoutPtr->chunks;
    int numChars = 0;
    int i = 0;
    while (i < layoutPtr->numChunks) {
        GvLayoutChunk *c = &chunks[i];
        int baseline = c->y;
        if (y < baseline + fontPtr->fm.descent) {
            if (x < c->x) {
                return numChars;
            }
            if (x >= layoutPtr->width) {
                x = INT_MAX;
            }
            /* Within this line. */
            GvLayoutChunk *last = c;
            for (; i < layoutPtr->numChunks && chunks[i].y == baseline; i++) {
                c = &chunks[i];
                last = c;
                if (x < c->x + c->totalWidth) {
                    if (c->numDisplayChars < 0) {
                        return numChars;
                    }
                    int dummy;
                    int n = Gv_MeasureChars(layoutPtr->gvfont, c->start, c->numBytes, x - c->x, 0,
                                            &dummy);
                    return numChars + Tcl_NumUtfChars(c->start, n);
                }
                numChars += c->numChars;
            }
            /* Right of the whole line. */
            if (i < layoutPtr->numChunks) {
                return numChars - 1;
            }
            (void)last;
            return numChars;
        }
        numChars += c->numChars;
        i++;
    }
    return numChars;
}

/*
 * Gv_CharBbox --
 *	The box of a character of the layout. 1 when the index is valid, else 0.
 */
int Gv_CharBbox(Gv_TextLayout layout, int index, int *xPtr, int *yPtr, int *widthPtr,
                int *heightPtr)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    if (index < 0) {
        return 0;
    }
    GvFontRec *fontPtr = (GvFontRec *)layoutPtr->gvfont;
    GvLayoutChunk *c = layoutPtr->chunks;
    int x = 0, w = 0;
    int found = 0;
    for (int i = 0; i < layoutPtr->numChunks; i++, c++) {
        if (c->numDisplayChars < 0) {
            if (index == 0) {
                x = c->x;
                w = c->totalWidth;
                found = 1;
                break;
            }
        } else if (index < c->numChars) {
            const char *p = Tcl_UtfAtIndex(c->start, index);
            int before;
            Gv_MeasureChars(layoutPtr->gvfont, c->start, (int)(p - c->start), -1, 0, &before);
            x = c->x + before;
            Gv_MeasureChars(layoutPtr->gvfont, p, Tcl_UtfNext(p) - p, -1, 0, &w);
            found = 1;
            break;
        }
        index -= c->numChars;
    }
    if (!found) {
        if (index == 0) {
            c--;
            x = c->x + c->totalWidth;
            w = 0;
        } else {
            return 0;
        }
    }
    if (xPtr != NULL) {
        *xPtr = x;
    }
    if (yPtr != NULL) {
        *yPtr = c->y - fontPtr->fm.ascent;
    }
    if (heightPtr != NULL) {
        *heightPtr = fontPtr->fm.ascent + fontPtr->fm.descent;
    }
    if (x > layoutPtr->width) {
        x = layoutPtr->width;
        if (xPtr != NULL) {
            *xPtr = x;
        }
    }
    if (x + w > layoutPtr->width) {
        w = layoutPtr->width - x;
    }
    if (widthPtr != NULL) {
        *widthPtr = w;
    }
    return 1;
}

/*
 * Gv_DistanceToTextLayout --
 *	0 when (x, y) lies in a drawn chunk, else the distance to the nearest one.
 */
int Gv_DistanceToTextLayout(Gv_TextLayout layout, int x, int y)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    GvFontRec *fontPtr = (GvFontRec *)layoutPtr->gvfont;
    int minDist = 0;
    for (int i = 0; i < layoutPtr->numChunks; i++) {
        GvLayoutChunk *c = &layoutPtr->chunks[i];
        if (c->start[0] == '\n') {
            continue;
        }
        int x1 = c->x;
        int y1 = c->y - fontPtr->fm.ascent;
        int x2 = c->x + c->displayWidth;
        int y2 = c->y + fontPtr->fm.descent;
        int xDiff = (x < x1) ? x1 - x : (x >= x2) ? x - x2 + 1 : 0;
        int yDiff = (y < y1) ? y1 - y : (y >= y2) ? y - y2 + 1 : 0;
        if (xDiff == 0 && yDiff == 0) {
            return 0;
        }
        int dist = (int)hypot((double)xDiff, (double)yDiff);
        if (dist < minDist || minDist == 0) {
            minDist = dist;
        }
    }
    return minDist;
}

/*
 * Gv_IntersectTextLayout --
 *	1 when every chunk lies inside the rectangle, -1 when all lie outside, else 0.
 */
int Gv_IntersectTextLayout(Gv_TextLayout layout, int x, int y, int width, int height)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    GvFontRec *fontPtr = (GvFontRec *)layoutPtr->gvfont;
    int left = x, top = y, right = x + width, bottom = y + height;
    int result = 0;
    for (int i = 0; i < layoutPtr->numChunks; i++) {
        GvLayoutChunk *c = &layoutPtr->chunks[i];
        if (c->start[0] == '\n') {
            continue;
        }
        int x1 = c->x;
        int y1 = c->y - fontPtr->fm.ascent;
        int x2 = c->x + c->displayWidth;
        int y2 = c->y + fontPtr->fm.descent;
        int state;
        if (right < x1 || left >= x2 || bottom < y1 || top >= y2) {
            state = -1;
        } else if (x1 >= left && x2 < right && y1 >= top && y2 < bottom) {
            state = 1;
        } else {
            return 0;
        }
        if (result == 0) {
            result = state;
        } else if (result != state) {
            return 0;
        }
    }
    return result;
}

/*
 * Gv_TextLayoutToPostscript --
 *	Appends the layout's lines as PostScript strings to the interpreter result.
 */
void Gv_TextLayoutToPostscript(Tcl_Interp *interp, Gv_TextLayout layout)
{
    GvTextLayout *layoutPtr = (GvTextLayout *)layout;
    char buf[256];
    int used = 0;
    buf[used++] = '(';
    int baseline = layoutPtr->chunks[0].y;
    for (int i = 0; i < layoutPtr->numChunks; i++) {
        GvLayoutChunk *c = &layoutPtr->chunks[i];
        if (baseline != c->y) {
            buf[used++] = ')';
            buf[used++] = '\n';
            buf[used++] = '(';
            baseline = c->y;
        }
        if (c->numDisplayChars <= 0) {
            if (c->start[0] == '\t') {
                buf[used++] = '\\';
                buf[used++] = 't';
            }
        } else {
            const char *p = c->start;
            for (int j = 0; j < c->numDisplayChars; j++) {
                Tcl_UniChar ch;
                p += Tcl_UtfToUniChar(p, &ch);
                unsigned char b = (unsigned char)(ch & 0xff);
                if (b == '(' || b == ')' || b == '\\' || b < 0x20 || b > 0x7e) {
                    snprintf(buf + used, 5, "\\%03o", b);
                    used += 4;
                } else {
                    buf[used++] = (char)b;
                }
                if (used >= 128) {
                    buf[used] = '\0';
                    Tcl_AppendResult(interp, buf, (char *)NULL);
                    used = 0;
                }
            }
        }
        if (used >= 128) {
            buf[used] = '\0';
            Tcl_AppendResult(interp, buf, (char *)NULL);
            used = 0;
        }
    }
    buf[used++] = ')';
    buf[used++] = '\n';
    buf[used] = '\0';
    Tcl_AppendResult(interp, buf, (char *)NULL);
}
