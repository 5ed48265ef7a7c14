/*
 * gvTextDisp.h --
 *
 *	Records shared by the display module (gvTextDisp.cpp) and the line layout
 *	(gvTextLayout.cpp) of the text widget: display information, display lines, chunks and
 *	styles.
 */
#ifndef GV_TEXT_DISP_H
#define GV_TEXT_DISP_H

#include "gvText.h"
#include "gvFont.h"

/* GvTextDInfo.flags */
#define GV_DINFO_OUT_OF_DATE 0x1
#define GV_DINFO_REDRAW_PENDING 0x2
#define GV_DINFO_REDRAW_BORDERS 0x4
#define GV_DINFO_REPICK_NEEDED 0x8

/* GvTextStyle: how a run of characters looks (a value, copied into each chunk). */
typedef struct GvTextStyle {
    Gv_Font font;
    XColor *fgColor;
    Gv_3DBorder border; /* background, or NULL */
    int borderWidth, relief;
    int underline, overstrike, offset;
    int elide;
    /* line-level values, taken from the style at the start of a display line */
    int lMargin1, lMargin2, rMargin, justify;
    int spacing1, spacing2, spacing3;
    int wrapMode;
    GvTextTabArray *tabArray;
} GvTextStyle;

/* Kinds of chunks. */
#define GV_CHUNK_TEXT 0
#define GV_CHUNK_TAB 1
#define GV_CHUNK_NEWLINE 2
#define GV_CHUNK_ELIDED 3
#define GV_CHUNK_EMBED 4

/* GvTextChunk: a run of one display line with one style; part of its display line's array. */
typedef struct GvTextChunk {
    int kind;       /* GV_CHUNK_* */
    int x, width;   /* position in the line (pixels from the text area's left) */
    int byteOffset; /* of its first byte in the text line */
    int numBytes;
    const char *chars;  /* GV_CHUNK_TEXT: its bytes (inside the line's bytes); else NULL */
    GvTextSegment *seg; /* GV_CHUNK_EMBED: the embedded item's segment */
    GvTextStyle style;
} GvTextChunk;

/*
 * GvTextDLine: one display line. Allocated by GvTextLayoutDLine (Tcl_Alloc), freed with
 * GvTextFreeDLineList; next NULL: the last of its list. The lines of the window's list stay
 * from one redisplay to the next until an edit, a tag change or a relayout discards them.
 */
typedef struct GvTextDLine {
    GvTextIndex index;    /* its first character */
    int byteCount;        /* bytes it covers */
    int y;                /* top in the window */
    int oldY;             /* top where it is drawn in the window now; -1: not drawn */
    char *bytes;          /* copy of the characters of its text chunks (Tcl_Alloc, the line
                           * frees it), so that later changes to the segments cannot leave a
                           * chunk pointing into freed memory; NULL: no text chunks */
    int height, baseline; /* baseline: from the top */
    int spaceAbove, spaceBelow;
    int length;  /* right edge of its last chunk */
    int cursorX; /* where the insertion cursor stands; -1: not in this line */
    int numChunks, capChunks;
    GvTextChunk *chunks;
    struct GvTextDLine *next;
} GvTextDLine;

/* GvTextDInfo: the display state of one widget (GvTextCreateDInfo / GvTextFreeDInfo). */
typedef struct GvTextDInfo {
    GvTextDLine *dLines;  /* top to bottom; NULL: nothing laid out */
    int x, y, maxX, maxY; /* the text area */
    int xScrollChars;     /* wanted horizontal offset in character widths */
    int xPixelOffset;     /* offset now in effect */
    int maxLineLength;    /* longest display line on screen */
    double lastXFirst, lastXLast, lastYFirst, lastYLast; /* last reported fractions */
    int scanMarkChars, scanMarkX, scanLinesScrolled, scanMarkY;
    int flags;           /* GV_DINFO_* */
    int generation;      /* counts redisplays (embedded windows shown in the last) */
    int blankTop;        /* from here down to maxY the area below the last line may be stale */
    int dLinesDiscarded; /* set by every discard of display lines */
} GvTextDInfo;

extern "C" {
GvTextDLine *GvTextLayoutDLine(GvText *text, const GvTextIndex *indexPtr);
void GvTextFreeDLineList(GvTextDLine *dl);
void GvTextDrawDLine(GvText *text, GvTextDLine *dl, Drawable drawable, int top);
GvTextDLine *GvTextFindDLine(GvTextDLine *first, const GvTextIndex *indexPtr);
void GvTextBackUpByPixels(GvText *text, const GvTextIndex *indexPtr, int distance,
                          GvTextIndex *resultPtr, int unused);
void GvTextBackUpLines(GvText *text, const GvTextIndex *indexPtr, int n, GvTextIndex *resultPtr);
int GvTextChunkBbox(GvText *text, GvTextDLine *dl, const GvTextIndex *indexPtr, int *xPtr,
                    int *yPtr, int *widthPtr, int *heightPtr);
void GvTextDLineIndexAt(GvText *text, GvTextDLine *dl, int x, GvTextIndex *indexPtr);
/* gvTextEmbed.cpp */
void GvTextEmbSize(GvText *text, GvTextSegment *segPtr, int *widthPtr, int *heightPtr,
                   int *alignPtr, int *padYPtr);
void GvTextEmbDraw(GvText *text, GvTextSegment *segPtr, int x, int y, int lineHeight, int baseline,
                   Drawable drawable);
void GvTextEmbPlace(GvText *text, GvTextSegment *segPtr, int x, int y, int lineHeight, int baseline,
                    int generation);
void GvTextEmbHideUnshown(GvText *text, int generation);
void GvTextEmbBox(GvTextSegment *segPtr, int chunkX, int y, int lineHeight, int baseline, int *xPtr,
                  int *yPtr, int *wPtr, int *hPtr);
}

#endif /* GV_TEXT_DISP_H */
