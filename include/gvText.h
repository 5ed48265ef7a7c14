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
#include "gvConfig.h"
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
 * GvTextSegment: one segment of a line. Allocated by the code of its type (character segments,
 * with room for size + 1 bytes of chars, from the tree's pool allocator; the others with
 * Tcl_Alloc); freed by its deleteProc.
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
 * GvTextLine: one line of the text. Allocated and freed by the tree (pool allocator).
 * segments is never NULL;
 * next NULL means the last line of its node.
 */
typedef struct GvTextLine {
    struct GvBTreeNode *parent; /* the level-0 node holding the line */
    struct GvTextLine *next;    /* next line of the same node */
    GvTextSegment *segments;    /* first segment */
    int numChars;               /* its characters, as GvBTreeCharsInLine counts them; kept
                                 * by TidyLine, current whenever the tree is at rest */
} GvTextLine;

/* GvTagSummary: toggles of one tag below a node. Allocated and freed by the tree. */
typedef struct GvTagSummary {
    struct GvTextTag *tag;     /* the tag */
    int toggleCount;           /* toggles of it in the node's subtree */
    struct GvTagSummary *next; /* next summary of the same node */
} GvTagSummary;

/*
 * GvBTreeNode: an interior node of the tree. Allocated and freed by the tree (pool
 * allocator). parent NULL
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
    int numChars; /* the sum of the numChars of the lines below */
    int indexed;  /* level > 0: 1 when the record's copy of its children (GvBTreeUpper) is
                   * current; 0 at level 0 and while a split leaves too many children */
} GvBTreeNode;

/*
 * GvBTree: one per text widget, created and destroyed with it. lastLine caches the last line
 * looked up by number or numbered through GvBTreeLineNumber; every edit that adds or removes
 * lines clears it.
 */
typedef struct GvBTree {
    GvBTreeNode *rootNode;       /* the root; replaced when it splits or collapses */
    struct GvText *text;         /* the owning widget */
    struct GvTextLine *lastLine; /* the line of lastLineNumber; NULL: nothing cached */
    int lastLineNumber;          /* its 0-based number */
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

/* Tab stops (GvTextGetTabs); allocated with Tcl_Alloc as one block, freed by its owner. */
#define GV_TAB_LEFT 0
#define GV_TAB_RIGHT 1
#define GV_TAB_CENTER 2
#define GV_TAB_NUMERIC 3
typedef struct GvTextTab {
    int location;  /* pixels from the left margin */
    int alignment; /* GV_TAB_* */
} GvTextTab;
typedef struct GvTextTabArray {
    int numTabs;
    GvTextTab tabs[1]; /* numTabs entries */
} GvTextTabArray;

/* Wrap modes (-wrap of the widget and of tags). */
#define GV_WRAP_NULL 0
#define GV_WRAP_NONE 1
#define GV_WRAP_CHAR 2
#define GV_WRAP_WORD 3

/*
 * GvTextTag: one per tag of a widget. Allocated by GvTextCreateTag (Tcl_Alloc, zeroed), freed
 * by GvTextFreeTag when the tag is deleted or the widget is destroyed. The tree maintains
 * tagRoot and toggleCount; the option members are owned by the configuration engine (NULL or
 * None: not given).
 */
typedef struct GvTextTag {
    const char *name;        /* key of the tag table's entry */
    int priority;            /* 0 = lowest */
    GvBTreeNode *tagRoot;    /* lowest node holding every toggle; NULL: no toggles */
    int toggleCount;         /* toggle segments of the tag in the whole tree */
    char *elideString;       /* -elide; non-NULL when given */
    int elide;               /* its boolean value */
    Gv_3DBorder border;      /* -background */
    char *borderWidthString; /* -borderwidth */
    int borderWidth;
    char *reliefString; /* -relief */
    int relief;
    Pixmap bgStipple;    /* -bgstipple */
    XColor *fgColor;     /* -foreground */
    Gv_Font font;        /* -font */
    Pixmap fgStipple;    /* -fgstipple */
    char *justifyString; /* -justify */
    int justify;
    char *lMargin1String; /* -lmargin1 */
    int lMargin1;
    char *lMargin2String; /* -lmargin2 */
    int lMargin2;
    char *offsetString; /* -offset */
    int offset;
    char *overstrikeString; /* -overstrike */
    int overstrike;
    char *rMarginString; /* -rmargin */
    int rMargin;
    char *spacing1String; /* -spacing1 */
    int spacing1;
    char *spacing2String; /* -spacing2 */
    int spacing2;
    char *spacing3String; /* -spacing3 */
    int spacing3;
    char *tabString;          /* -tabs */
    GvTextTabArray *tabArray; /* parsed -tabs, or NULL */
    char *underlineString;    /* -underline */
    int underline;
    int wrapMode;       /* -wrap; GV_WRAP_NULL: not given */
    int affectsDisplay; /* 1 when any display option is given */
} GvTextTag;

/* GvText.flags */
#define GV_TEXT_GOT_SELECTION 0x1
#define GV_TEXT_INSERT_ON 0x2
#define GV_TEXT_GOT_FOCUS 0x4
#define GV_TEXT_BUTTON_DOWN 0x8
#define GV_TEXT_UPDATE_SCROLLBARS 0x10

struct GvTextDInfo;
struct GvTextUndo;

/*
 * GvText: one per text widget. Allocated by Gv_TextCmd (Tcl_Alloc, zeroed), freed through
 * Tcl_EventuallyFree after its window is destroyed (DestroyText). The tree reads the first six
 * members. Option members are owned by the configuration engine; NULL (None) means "not set".
 */
typedef struct GvText {
    GvBTree *tree;           /* the text; NULL only during creation and tear-down */
    Tcl_HashTable tagTable;  /* tag name -> GvTextTag* */
    int numTags;             /* entries in tagTable */
    Tcl_HashTable markTable; /* mark name -> GvTextSegment* (a mark) */
    GvTextTag *selTagPtr;    /* the "sel" tag; NULL: none */
    int hasFocus;            /* non-zero when the widget has the focus */
    Gv_Window window;        /* the widget's window; NULL once it is destroyed */
    Display *display;
    Tcl_Interp *interp;
    Tcl_Command widgetCmd;
    Tcl_HashTable windowTable; /* path name -> embedded window segment */
    Tcl_HashTable imageTable;  /* image name -> embedded image segment */
    int state;                 /* GV_STATE_NORMAL or GV_STATE_DISABLED */
    Gv_3DBorder border;        /* -background */
    int borderWidth;
    int padX, padY;
    int relief;
    int highlightWidth;
    XColor *highlightBgColor;
    XColor *highlightColor;
    Cursor cursor;
    XColor *fgColor;
    Gv_Font font;
    int charWidth; /* width of "0", at least 1 */
    int spacing1, spacing2, spacing3;
    char *tabOptionString;    /* -tabs */
    GvTextTabArray *tabArray; /* parsed, or NULL */
    int wrapMode;             /* GV_WRAP_* */
    int width, height;        /* characters and lines */
    int setGrid;
    int prevWidth, prevHeight;  /* window size at the last relayout */
    GvTextIndex topIndex;       /* first character shown (display module) */
    struct GvTextDInfo *dInfo;  /* display information, or NULL */
    Gv_3DBorder selBorder;      /* -selectbackground (shared with "sel") */
    char *selBorderWidthString; /* -selectborderwidth */
    XColor *selFgColor;         /* -selectforeground */
    int exportSelection;
    GvTextIndex selIndex;      /* where the selection handler goes on */
    int abortSelections;       /* text or "sel" changed during a retrieval */
    GvTextSegment *insertMark; /* "insert" */
    Gv_3DBorder insertBorder;
    int insertWidth, insertBorderWidth;
    int insertOnTime, insertOffTime;
    Tcl_TimerToken insertBlinkHandler;
    Gv_BindingTable bindingTable; /* tag bindings, NULL until the first "tag bind" */
    GvTextSegment *currentMark;   /* "current" */
    XEvent pickEvent;
    int numCurTags;
    GvTextTag **curTags; /* tags of the current character (Tcl_Alloc), or NULL */
    char *takeFocus;
    char *xScrollCmd, *yScrollCmd;
    int flags;                   /* GV_TEXT_* */
    int undo;                    /* -undo */
    int maxUndo;                 /* -maxundo; <= 0: no limit */
    int autoSeparators;          /* -autoseparators */
    struct GvTextUndo *undoInfo; /* undo and redo stacks; NULL: none yet */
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
GV_INTERN int GvBTreeLineNumber(GvBTree *tree, GvTextLine *linePtr);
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

/* Room for a printed index ("line.char"). */
#define GV_TEXT_INDEX_SPACE 32

/* gvTextIndex.cpp */
GV_INTERN int GvTextCountChars(const char *p, int n);
GV_INTERN GvTextIndex *GvTextMakeByteIndex(GvBTree *tree, int lineNumber, int byteOffset,
                                           GvTextIndex *indexPtr);
GV_INTERN GvTextIndex *GvTextMakeCharIndex(GvBTree *tree, int lineNumber, int charOffset,
                                           GvTextIndex *indexPtr);
GV_INTERN int GvTextSegToOffset(const GvTextSegment *segPtr, const GvTextLine *linePtr);
GV_INTERN int GvTextGetIndex(Tcl_Interp *interp, GvText *text, const char *string,
                             GvTextIndex *indexPtr);
GV_INTERN void GvTextPrintIndex(const GvTextIndex *indexPtr, char *buffer);
GV_INTERN Tcl_Obj *GvTextNewIndexObj(const GvTextIndex *indexPtr);
GV_INTERN void GvTextIndexForwBytes(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr);
GV_INTERN void GvTextIndexBackBytes(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr);
GV_INTERN void GvTextIndexForwChars(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr);
GV_INTERN void GvTextIndexBackChars(const GvTextIndex *srcPtr, int count, GvTextIndex *dstPtr);
GV_INTERN int GvTextMarkCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN GvTextSegment *GvTextSetMark(GvText *text, const char *name, GvTextIndex *indexPtr);
GV_INTERN void GvTextMarkSegToIndex(GvText *text, GvTextSegment *markPtr, GvTextIndex *indexPtr);
GV_INTERN int GvTextMarkNameToIndex(GvText *text, const char *name, GvTextIndex *indexPtr);

/* gvTextTag.cpp */
GV_INTERN GvTextTag *GvTextCreateTag(GvText *text, const char *name);
GV_INTERN void GvTextFreeTag(GvText *text, GvTextTag *tag);
GV_INTERN int GvTextTagCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN void GvTextSortTags(int numTags, GvTextTag **tags);
GV_INTERN void GvTextBindProc(ClientData clientData, XEvent *eventPtr);
GV_INTERN void GvTextPickCurrent(GvText *text, XEvent *eventPtr);
GV_INTERN int GvTextSyncSelTag(Tcl_Interp *interp, GvText *text);
GV_INTERN void GvTextFreeSelTag(GvText *text);
GV_INTERN void GvTextClaimSelection(GvText *text);
GV_INTERN void GvTextTagRange(GvText *text, GvTextIndex *i1, GvTextIndex *i2, GvTextTag *tag,
                              int add);

/* gvText.cpp */
GV_INTERN Gv_CustomOptionProcs textWrapModeOption;
GV_INTERN int Gv_TextCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN void GvTextLostSelection(ClientData clientData);
GV_INTERN GvTextTabArray *GvTextGetTabs(Tcl_Interp *interp, Gv_Window gvwin, const char *string);
GV_INTERN int gvTextDebug;
GV_INTERN void GvTextInsertString(GvText *text, GvTextIndex *indexPtr, const char *string);
GV_INTERN void GvTextDeleteRange(GvText *text, GvTextIndex *i1Ptr, GvTextIndex *i2Ptr);
GV_INTERN void GvTextGetRange(GvTextIndex *i1, GvTextIndex *i2, Tcl_DString *dsPtr);

/* gvTextSearch.cpp */
GV_INTERN int GvTextSearchCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN int GvTextDumpCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);

/* gvTextUndo.cpp */
GV_INTERN void GvTextUndoInsert(GvText *text, GvTextIndex *at, const char *chars);
GV_INTERN void GvTextUndoDelete(GvText *text, GvTextIndex *i1, GvTextIndex *i2);
GV_INTERN int GvTextEditCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN void GvTextFreeUndo(GvText *text);
GV_INTERN void GvTextSendModified(GvText *text, Tcl_Interp *interp);

/* gvTextDisp.cpp: the display module */
GV_INTERN void GvTextCreateDInfo(GvText *text);
GV_INTERN void GvTextFreeDInfo(GvText *text);
GV_INTERN void GvTextChanged(GvText *text, GvTextIndex *index1Ptr, GvTextIndex *index2Ptr);
GV_INTERN void GvTextRedrawTag(GvText *text, GvTextIndex *index1Ptr, GvTextIndex *index2Ptr,
                               GvTextTag *tag, int withTag);
GV_INTERN void GvTextRedrawRegion(GvText *text, int x, int y, int width, int height);
GV_INTERN void GvTextRedrawInsertLine(GvText *text);
GV_INTERN void GvTextRelayoutWindow(GvText *text);
GV_INTERN void GvTextEventuallyRepick(GvText *text);
GV_INTERN void GvTextSetYView(GvText *text, GvTextIndex *indexPtr, int pickPlace);
GV_INTERN int GvTextCharBbox(GvText *text, GvTextIndex *indexPtr, int *xPtr, int *yPtr,
                             int *widthPtr, int *heightPtr);
GV_INTERN int GvTextDLineInfo(GvText *text, GvTextIndex *indexPtr, int *xPtr, int *yPtr,
                              int *widthPtr, int *heightPtr, int *basePtr);
GV_INTERN void GvTextPixelIndex(GvText *text, int x, int y, GvTextIndex *indexPtr);
GV_INTERN int GvTextSeeCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN int GvTextXviewCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN int GvTextYviewCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN int GvTextScanCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);

/* gvTextWind.cpp / gvTextImage.cpp: embedded items */
GV_INTERN int GvTextWindowCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN int GvTextImageCmd(GvText *text, Tcl_Interp *interp, int argc, const char **argv);
GV_INTERN int GvTextWindowIndex(GvText *text, const char *name, GvTextIndex *indexPtr);
GV_INTERN int GvTextImageIndex(GvText *text, const char *name, GvTextIndex *indexPtr);
GV_INTERN const char *GvTextEmbeddedName(GvText *text, GvTextSegment *segPtr);

#endif /* GV_TEXT_H */
