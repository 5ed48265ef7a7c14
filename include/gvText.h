/*
 * gvText.h --
 *
 *	Records shared by the parts of the text widget: the B-tree that stores the text (nodes,
 *	lines, segments, tag summaries), the segment-type protocol, indices, toggle searches, tags
 *	and the widget record itself.
 */
#ifndef GV_TEXT_H
#define GV_TEXT_H

#include "gvInt.h"
#include <stddef.h>

struct GvBTree;
struct GvBTreeNode;
struct GvTextLine;
struct GvTextSegment;
struct GvTextTag;
struct GvText;

/*
 * GvTextIndex: a position in a tree. Passed by value or through pointers, never stored in the
 * tree. byteIndex 0 is the first character of the line.
 */
typedef struct GvTextIndex {
    struct GvBTree *tree;       /* the tree */
    struct GvTextLine *linePtr; /* the line */
    int byteIndex;              /* byte offset from the start of the line */
} GvTextIndex;

/* Procedures of a segment type; any may be NULL. */
typedef struct GvTextSegment *(GvTextSegSplitProc)(struct GvTextSegment *segPtr, int byteOffset);
typedef int(GvTextSegDeleteProc)(struct GvTextSegment *segPtr, struct GvTextLine *linePtr,
                                 int treeGone);
typedef struct GvTextSegment *(GvTextSegCleanupProc)(struct GvTextSegment *segPtr,
                                                     struct GvTextLine *linePtr);
typedef void(GvTextSegLineChangeProc)(struct GvTextSegment *segPtr, struct GvTextLine *linePtr);
typedef int(GvTextSegLayoutProc)(struct GvText *textPtr, GvTextIndex *indexPtr,
                                 struct GvTextSegment *segPtr, int offset, int maxX, int maxChars,
                                 int noCharsYet, int wrapMode, void *chunkPtr);
typedef void(GvTextSegCheckProc)(struct GvTextSegment *segPtr, struct GvTextLine *linePtr);

/* GvTextSegType: static data, one per kind of segment. */
typedef struct GvTextSegType {
    const char *name;                        /* "character", "toggleOn", "mark", ... */
    int leftGravity;                         /* 1: a zero-size segment stays left of new text */
    GvTextSegSplitProc *splitProc;           /* split into two at a byte offset */
    GvTextSegDeleteProc *deleteProc;         /* free (0) or refuse deletion (non-zero) */
    GvTextSegCleanupProc *cleanupProc;       /* tidy after the line changed around it */
    GvTextSegLineChangeProc *lineChangeProc; /* about to move into another line */
    GvTextSegLayoutProc *layoutProc;         /* line layout */
    GvTextSegCheckProc *checkProc;           /* consistency check; panics */
} GvTextSegType;

/* Body of a toggle segment. */
typedef struct GvTextToggle {
    struct GvTextTag *tag; /* the tag toggled */
    int inNodeCounts;      /* 1 when counted in the node summaries and the tag's toggleCount */
} GvTextToggle;

/* Body of a mark segment. The record is created and freed by the widget (mark table). */
typedef struct GvTextMark {
    struct GvText *text;        /* the owning widget */
    struct GvTextLine *linePtr; /* the line the mark is in, kept current by its cleanup */
    Tcl_HashEntry *hashEntry;   /* entry in the widget's mark table; the key is the mark's name */
} GvTextMark;

/* Body of an embedded window or image: owned by the embedded-item code. */
typedef struct GvTextEmbedded {
    struct GvText *text;        /* the owning widget */
    struct GvTextLine *linePtr; /* the line it is in */
    void *data;                 /* the item's own record */
} GvTextEmbedded;

/*
 * GvTextSegment: one segment of a line. Allocated with Tcl_Alloc by the code of its type
 * (character segments with room for exactly size + 1 bytes of chars); freed by its deleteProc.
 * next NULL means the last segment of the line.
 */
typedef struct GvTextSegment {
    const GvTextSegType *type;  /* the kind of segment */
    struct GvTextSegment *next; /* next segment of the line */
    int size;                   /* bytes (index positions) covered */
    union {
        char chars[4];           /* character: size bytes, then a NUL (may run past 4) */
        GvTextToggle toggle;     /* toggleOn / toggleOff */
        GvTextMark mark;         /* left / right mark */
        GvTextEmbedded embedded; /* image / window */
    } body;
} GvTextSegment;

/* Bytes to allocate for a character segment of n bytes, and for any other segment. */
#define GV_CSEG_SIZE(n)                                                                            \
    ((unsigned)(offsetof(GvTextSegment, body) + (n) + 1 < sizeof(GvTextSegment)                    \
                    ? sizeof(GvTextSegment)                                                        \
                    : offsetof(GvTextSegment, body) + (n) + 1))

/* The bytes of a character segment (size of them, then a NUL). */
#define GV_SEG_CHARS(segPtr) ((char *)(segPtr) + offsetof(GvTextSegment, body))

/*
 * GvTextLine: one line of the text. Allocated and freed by the tree. segments is never NULL;
 * next NULL means the last line of its node.
 */
typedef struct GvTextLine {
    struct GvBTreeNode *parent; /* the level-0 node holding the line */
    struct GvTextLine *next;    /* next line of the same node */
    GvTextSegment *segments;    /* first segment */
} GvTextLine;

/* GvTagSummary: toggles of one tag below a node. Allocated and freed by the tree. */
typedef struct GvTagSummary {
    struct GvTextTag *tag;     /* the tag */
    int toggleCount;           /* toggles of it in the node's subtree */
    struct GvTagSummary *next; /* next summary of the same node */
} GvTagSummary;

/*
 * GvBTreeNode: an interior node of the tree. Allocated and freed by the tree. parent NULL
 * means the root; next NULL means the last child of the parent.
 */
typedef struct GvBTreeNode {
    struct GvBTreeNode *parent;
    struct GvBTreeNode *next;
    GvTagSummary *summaries; /* one per tag with toggles below, unless this is its tagRoot */
    int level;               /* 0: children are lines */
    union {
        struct GvBTreeNode *node; /* level > 0 */
        GvTextLine *line;         /* level 0 */
    } children;
    int numChildren;
    int numLines;
} GvBTreeNode;

/* GvBTree: one per text widget, created and destroyed with it. */
typedef struct GvBTree {
    GvBTreeNode *rootNode; /* the root; replaced when it splits or collapses */
    struct GvText *text;   /* the owning widget */
} GvBTree;

/*
 * GvTextSearch: state of a toggle search, owned by the caller (usually on the stack).
 */
typedef struct GvTextSearch {
    GvTextIndex curIndex;       /* position of the last toggle found, or the scan position */
    GvTextSegment *segment;     /* the toggle returned last; NULL when the search is over */
    GvTextSegment *nextSegment; /* where the scan resumes */
    GvTextSegment *lastSegment; /* where the search stops (backward: NULL = start of text) */
    struct GvTextTag *tag;      /* the tag searched for */
    int linesLeft;              /* lines still to scan, including the current one */
} GvTextSearch;

/*
 * GvTextTag: one per tag of a widget. Allocated by the widget (Tcl_Alloc), freed when the tag
 * is deleted or the widget is destroyed. The tree maintains tagRoot and toggleCount.
 */
typedef struct GvTextTag {
    const char *name;     /* key of the tag table's entry */
    int priority;         /* 0 = lowest */
    GvBTreeNode *tagRoot; /* lowest node holding every toggle; NULL: no toggles */
    int toggleCount;      /* toggle segments of the tag in the whole tree */
    char *elideString;    /* non-NULL when -elide was given */
    int elide;            /* its boolean value */
    void *options;        /* the tag's display options (widget code); NULL: none */
} GvTextTag;

/*
 * GvText: the part of the widget record that the tree reads. The widget (text/gvText*.cpp)
 * keeps its own fields after these.
 */
typedef struct GvText {
    GvBTree *tree;           /* the text; NULL only during creation and tear-down */
    Tcl_HashTable tagTable;  /* tag name -> GvTextTag* */
    int numTags;             /* entries in tagTable */
    Tcl_HashTable markTable; /* mark name -> GvTextSegment* (a mark) */
    GvTextTag *selTagPtr;    /* the "sel" tag; NULL: none */
    int hasFocus;            /* non-zero when the widget has the focus */
} GvText;

/* The exported segment types. */
GV_INTERN const GvTextSegType gvTextCharType;
GV_INTERN const GvTextSegType gvTextToggleOnType;
GV_INTERN const GvTextSegType gvTextToggleOffType;
GV_INTERN const GvTextSegType gvTextLeftMarkType;
GV_INTERN const GvTextSegType gvTextRightMarkType;
GV_INTERN int gvBTreeDebug;

/* gvTextBTree.cpp */
GV_INTERN GvBTree *GvBTreeCreate(GvText *text);
GV_INTERN void GvBTreeDestroy(GvBTree *tree);
GV_INTERN void GvBTreeInsertChars(GvTextIndex *indexPtr, const char *string);
GV_INTERN void GvBTreeDeleteChars(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr);
GV_INTERN GvTextLine *GvBTreeFindLine(GvBTree *tree, int lineNumber);
GV_INTERN GvTextLine *GvBTreeNextLine(GvTextLine *linePtr);
GV_INTERN GvTextLine *GvBTreePreviousLine(GvTextLine *linePtr);
GV_INTERN int GvBTreeLineIndex(GvTextLine *linePtr);
GV_INTERN int GvBTreeNumLines(GvBTree *tree);
GV_INTERN void GvBTreeLinkSegment(GvTextSegment *segPtr, GvTextIndex *indexPtr);
GV_INTERN void GvBTreeUnlinkSegment(GvBTree *tree, GvTextSegment *segPtr, GvTextLine *linePtr);
GV_INTERN void GvBTreeTag(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr, GvTextTag *tag, int add);
GV_INTERN void GvBTreeStartSearch(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr, GvTextTag *tag,
                                  GvTextSearch *searchPtr);
GV_INTERN void GvBTreeStartSearchBack(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr,
                                      GvTextTag *tag, GvTextSearch *searchPtr);
GV_INTERN int GvBTreeNextTag(GvTextSearch *searchPtr);
GV_INTERN int GvBTreePrevTag(GvTextSearch *searchPtr);
GV_INTERN int GvBTreeCharTagged(GvTextIndex *indexPtr, GvTextTag *tag);
GV_INTERN GvTextTag **GvBTreeGetTags(GvTextIndex *indexPtr, int *numTagsPtr);
GV_INTERN int GvTextIsElided(GvText *text, GvTextIndex *indexPtr);
GV_INTERN void GvBTreeCheck(GvBTree *tree);
GV_INTERN const char *GvBTreeCheckMessage(GvBTree *tree);
GV_INTERN int GvBTreeCharsInLine(GvTextLine *linePtr);
GV_INTERN int GvBTreeBytesInLine(GvTextLine *linePtr);
GV_INTERN GvTextSegment *GvpTextNewCharSeg(const char *s, int n);
GV_INTERN GvTextSegment *GvTextIndexToSeg(const GvTextIndex *indexPtr, int *offsetPtr);
GV_INTERN int GvTextIndexCmp(const GvTextIndex *a, const GvTextIndex *b);

#endif /* GV_TEXT_H */
