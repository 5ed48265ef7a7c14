/*
 * gvTextBTree.cpp --
 *
 *	The balanced tree that holds a text widget's contents. Leaves are lines, each a linked
 *	list of segments (character runs, tag toggles, marks, embedded items); interior nodes
 *	count their lines and summarise the tag toggles below them, so that a line is found by
 *	number, and a tag's toggles are found, in logarithmic time. This file has the records'
 *	life cycle, editing, rebalancing, tagging, line navigation and the character, toggle and
 *	mark segment types. Toggle searches, the tag queries and the checker are in
 *	gvTextBTreeTags.cpp.
 */
#include "gvText.h"
#include "gvTextBTreeInt.h"
#include <string.h>

int gvBTreeDebug = 0;

/* Fan-out limits of a node. */
constexpr int MAX_CHILDREN = GV_BTREE_MAX_CHILDREN;
constexpr int MIN_CHILDREN = 6;

GV_LOCAL GvTextSegment *CharSplitProc(GvTextSegment *segPtr, int index);
GV_LOCAL GvTextSegment *CharCleanupProc(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL int CharDeleteProc(GvTextSegment *segPtr, GvTextLine *linePtr, int treeGone);
GV_LOCAL int ToggleDeleteProc(GvTextSegment *segPtr, GvTextLine *linePtr, int treeGone);
GV_LOCAL GvTextSegment *ToggleCleanupProc(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL void ToggleLineChangeProc(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL int MarkDeleteProc(GvTextSegment *segPtr, GvTextLine *linePtr, int treeGone);
GV_LOCAL GvTextSegment *MarkCleanupProc(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL void CharCheckProc(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL void ToggleCheckProc(GvTextSegment *segPtr, GvTextLine *linePtr);
GV_LOCAL void MarkCheckProc(GvTextSegment *segPtr, GvTextLine *linePtr);

/* The line layout and the insertion cursor fill in the layout slots (gvTextLayout.cpp). */
GV_INTERN const GvTextSegType gvTextCharType = {
    "character", 0, CharSplitProc, CharDeleteProc, CharCleanupProc, NULL, NULL, CharCheckProc};
GV_INTERN const GvTextSegType gvTextToggleOnType = {
    "toggleOn",           0,    NULL,           ToggleDeleteProc, ToggleCleanupProc,
    ToggleLineChangeProc, NULL, ToggleCheckProc};
GV_INTERN const GvTextSegType gvTextToggleOffType = {
    "toggleOff",          1,    NULL,           ToggleDeleteProc, ToggleCleanupProc,
    ToggleLineChangeProc, NULL, ToggleCheckProc};
GV_INTERN const GvTextSegType gvTextRightMarkType = {"mark",          0,    NULL, MarkDeleteProc,
                                                     MarkCleanupProc, NULL, NULL, MarkCheckProc};
GV_INTERN const GvTextSegType gvTextLeftMarkType = {"mark",          1,    NULL, MarkDeleteProc,
                                                    MarkCleanupProc, NULL, NULL, MarkCheckProc};

GV_LOCAL void RebalanceNode(GvBTree *tree, GvBTreeNode *nodePtr);
GV_LOCAL void TidyLine(GvTextLine *linePtr);

/*
 *----------------------------------------------------------------------------------------------
 * Character segments
 *----------------------------------------------------------------------------------------------
 */

/* Makes a character segment holding n bytes of s (no successor), from the pool. */
GV_LOCAL GvTextSegment *NewCharSeg(GvTextPool *pool, const char *s, int n)
{
    GvTextSegment *segPtr = (GvTextSegment *)GvpTextPoolAlloc(pool, GV_CSEG_SIZE(n));
    segPtr->type = &gvTextCharType;
    segPtr->next = NULL;
    segPtr->size = n;
    char *chars = GV_SEG_CHARS(segPtr);
    memcpy(chars, s, (size_t)n);
    chars[n] = '\0';
    return segPtr;
}

GvTextSegment *GvpTextNewCharSeg(const char *s, int n)
{
    return NewCharSeg(GvpTextPoolGet(), s, n);
}

/* Frees a character segment into the pool it came from. */
GV_LOCAL void FreeCharSeg(GvTextPool *pool, GvTextSegment *segPtr)
{
    GvpTextPoolFree(pool, segPtr, GV_CSEG_SIZE(segPtr->size));
}

/* Splits a character segment after index bytes; frees the old one, returns the first half. */
GV_LOCAL GvTextSegment *CharSplitProc(GvTextSegment *segPtr, int index)
{
    GvTextPool *pool = GvpTextPoolGet();
    const char *chars = GV_SEG_CHARS(segPtr);
    GvTextSegment *first = NewCharSeg(pool, chars, index);
    GvTextSegment *second = NewCharSeg(pool, chars + index, segPtr->size - index);
    first->next = second;
    second->next = segPtr->next;
    FreeCharSeg(pool, segPtr);
    return first;
}

/* Merges a character segment with a following one; returns what stands in its place. */
GV_LOCAL GvTextSegment *CharCleanupProc(GvTextSegment *segPtr, GvTextLine *)
{
    GvTextSegment *nextPtr = segPtr->next;
    if (nextPtr == NULL || nextPtr->type != &gvTextCharType) {
        return segPtr;
    }
    GvTextPool *pool = GvpTextPoolGet();
    int size = segPtr->size + nextPtr->size;
    GvTextSegment *newPtr = (GvTextSegment *)GvpTextPoolAlloc(pool, GV_CSEG_SIZE(size));
    newPtr->type = &gvTextCharType;
    newPtr->next = nextPtr->next;
    newPtr->size = size;
    char *chars = GV_SEG_CHARS(newPtr);
    memcpy(chars, GV_SEG_CHARS(segPtr), (size_t)segPtr->size);
    memcpy(chars + segPtr->size, GV_SEG_CHARS(nextPtr), (size_t)nextPtr->size);
    chars[size] = '\0';
    FreeCharSeg(pool, segPtr);
    FreeCharSeg(pool, nextPtr);
    return newPtr;
}

GV_LOCAL int CharDeleteProc(GvTextSegment *segPtr, GvTextLine *, int)
{
    FreeCharSeg(GvpTextPoolGet(), segPtr);
    return 0;
}

/* Panicking wrapper of the character check (the checker uses GvpCharCheck directly). */
GV_LOCAL void CharCheckProc(GvTextSegment *segPtr, GvTextLine *)
{
    const char *msg = GvpCharCheck(segPtr);
    if (msg != NULL) {
        Tcl_Panic("%s", msg);
    }
}

/* Checks one character segment; returns a message, or NULL when it is sound. */
const char *GvpCharCheck(GvTextSegment *segPtr)
{
    if (segPtr->size <= 0) {
        return "CharCheckProc: segment has size <= 0";
    }
    if ((int)strlen(GV_SEG_CHARS(segPtr)) != segPtr->size) {
        return "CharCheckProc: segment has wrong size";
    }
    if (segPtr->next == NULL) {
        if (GV_SEG_CHARS(segPtr)[segPtr->size - 1] != '\n') {
            return "CharCheckProc: line doesn't end with newline";
        }
    } else if (segPtr->next->type == &gvTextCharType) {
        return "CharCheckProc: adjacent character segments weren't merged";
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------------------------------
 * Toggle segments
 *----------------------------------------------------------------------------------------------
 */

/* Makes an uncounted toggle segment of tag. */
GvTextSegment *GvpTextNewToggle(GvTextTag *tag, int on)
{
    GvTextSegment *segPtr = (GvTextSegment *)Tcl_Alloc(sizeof(GvTextSegment));
    segPtr->type = on ? &gvTextToggleOnType : &gvTextToggleOffType;
    segPtr->next = NULL;
    segPtr->size = 0;
    segPtr->body.toggle.tag = tag;
    segPtr->body.toggle.inNodeCounts = 0;
    return segPtr;
}

/* Toggles refuse deletion while the tree lives; they are re-linked and counted again. */
GV_LOCAL int ToggleDeleteProc(GvTextSegment *segPtr, GvTextLine *linePtr, int treeGone)
{
    if (treeGone) {
        Tcl_Free((char *)segPtr);
        return 0;
    }
    if (segPtr->body.toggle.inNodeCounts) {
        GvpChangeNodeToggleCount(linePtr->parent, segPtr->body.toggle.tag, -1);
        segPtr->body.toggle.inNodeCounts = 0;
    }
    return 1;
}

/*
 * Removes a toggle-off directly followed (over zero-size segments) by a toggle-on of the same
 * tag, and counts a toggle that is not yet counted. Returns what stands in its place.
 */
GV_LOCAL GvTextSegment *ToggleCleanupProc(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    if (segPtr->type == &gvTextToggleOffType) {
        GvTextSegment *prevPtr = segPtr;
        for (GvTextSegment *p = segPtr->next; p != NULL && p->size == 0; prevPtr = p, p = p->next) {
            if (p->type != &gvTextToggleOnType || p->body.toggle.tag != segPtr->body.toggle.tag) {
                continue;
            }
            int counts = p->body.toggle.inNodeCounts + segPtr->body.toggle.inNodeCounts;
            if (counts != 0) {
                GvpChangeNodeToggleCount(linePtr->parent, p->body.toggle.tag, -counts);
            }
            prevPtr->next = p->next;
            Tcl_Free((char *)p);
            GvTextSegment *after = segPtr->next;
            Tcl_Free((char *)segPtr);
            return after;
        }
    }
    if (!segPtr->body.toggle.inNodeCounts) {
        GvpChangeNodeToggleCount(linePtr->parent, segPtr->body.toggle.tag, 1);
        segPtr->body.toggle.inNodeCounts = 1;
    }
    return segPtr;
}

/* The toggle leaves its line: take it out of the counts until the new line's cleanup. */
GV_LOCAL void ToggleLineChangeProc(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    if (segPtr->body.toggle.inNodeCounts) {
        GvpChangeNodeToggleCount(linePtr->parent, segPtr->body.toggle.tag, -1);
        segPtr->body.toggle.inNodeCounts = 0;
    }
}

GV_LOCAL void ToggleCheckProc(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    const char *msg = GvpToggleCheck(segPtr, linePtr);
    if (msg != NULL) {
        Tcl_Panic("%s", msg);
    }
}

/* Checks one toggle segment; returns a message, or NULL when it is sound. */
const char *GvpToggleCheck(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    if (segPtr->size != 0) {
        return "ToggleCheckProc: segment had non-zero size";
    }
    if (!segPtr->body.toggle.inNodeCounts) {
        return "ToggleCheckProc: toggle counts not updated in nodes";
    }
    GvTextTag *tag = segPtr->body.toggle.tag;
    GvBTreeNode *nodePtr = linePtr->parent;
    GvTagSummary *s = nodePtr->summaries;
    while (s != NULL && s->tag != tag) {
        s = s->next;
    }
    if (tag->tagRoot == nodePtr) {
        if (s != NULL) {
            return "ToggleCheckProc: tag present in root node summary";
        }
    } else if (s == NULL) {
        return "ToggleCheckProc: tag not present in node";
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------------------------------
 * Marks (the records are made and freed by the widget)
 *----------------------------------------------------------------------------------------------
 */

GV_LOCAL int MarkDeleteProc(GvTextSegment *, GvTextLine *, int)
{
    return 1;
}

GV_LOCAL GvTextSegment *MarkCleanupProc(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    segPtr->body.mark.linePtr = linePtr;
    return segPtr;
}

GV_LOCAL void MarkCheckProc(GvTextSegment *segPtr, GvTextLine *linePtr)
{
    if (segPtr->size != 0) {
        Tcl_Panic("MarkCheckProc: mark has non-zero size");
    }
    if (segPtr->body.mark.linePtr != linePtr) {
        Tcl_Panic("MarkCheckProc: mark's line pointer is wrong");
    }
}

/*
 *----------------------------------------------------------------------------------------------
 * Creation and destruction
 *----------------------------------------------------------------------------------------------
 */

/*
 * Nodes and lines come from the pool (gvTextPool.cpp), and go back there. A node above level 0
 * is a GvBTreeUpper (its level never changes).
 */
GV_LOCAL size_t NodeSize(int level)
{
    return level > 0 ? sizeof(GvBTreeUpper) : sizeof(GvBTreeNode);
}

GV_LOCAL GvBTreeNode *NewNode(int level)
{
    GvBTreeNode *n = (GvBTreeNode *)GvpTextPoolAlloc(GvpTextPoolGet(), NodeSize(level));
    memset(n, 0, NodeSize(level));
    n->level = level;
    return n;
}

GV_LOCAL void FreeNode(GvBTreeNode *nodePtr)
{
    GvpTextPoolFree(GvpTextPoolGet(), nodePtr, NodeSize(nodePtr->level));
}

/*
 * Rebuilds the copy of an upper node's children (pointers, line counts and, at level 1, first
 * lines) from its list of
 * children; a level-0 node has none. More than GV_BTREE_MAX_CHILDREN children (in the middle
 * of a split) leave it not indexed.
 */
GV_LOCAL void IndexNode(GvBTreeNode *nodePtr)
{
    if (nodePtr->level == 0) {
        return;
    }
    GvBTreeUpper *u = GvpUpper(nodePtr);
    int i = 0;
    nodePtr->indexed = 0;
    for (GvBTreeNode *c = nodePtr->children.node; c != NULL; c = c->next, i++) {
        if (i == GV_BTREE_MAX_CHILDREN) {
            return;
        }
        u->kids[i] = c;
        u->kidLines[i] = c->numLines;
        u->kidFirst[i] = nodePtr->level == 1 ? c->children.line : NULL;
    }
    nodePtr->indexed = 1;
}

/*
 * The slot of child in the copy that its indexed parent keeps of its children; panics with
 * message when it is not there.
 */
GV_LOCAL int KidSlot(GvBTreeNode *parent, const GvBTreeNode *child, const char *message)
{
    const GvBTreeUpper *u = GvpUpper(parent);
    int i = 0;
    while (u->kids[i] != child) {
        if (++i == parent->numChildren) {
            Tcl_Panic("%s", message);
        }
    }
    return i;
}

/*
 * Adds lines and chars to the counts of nodePtr and of each of its ancestors, and the lines to
 * the copy each ancestor keeps of the child on the way.
 */
GV_LOCAL void AddLines(GvBTreeNode *nodePtr, int lines, int chars)
{
    GvBTreeNode *child = NULL;
    for (GvBTreeNode *n = nodePtr; n != NULL; child = n, n = n->parent) {
        n->numLines += lines;
        n->numChars += chars;
        if (child != NULL && n->indexed) {
            int i = KidSlot(n, child, "AddLines couldn't find a node in its parent");
            GvpUpper(n)->kidLines[i] += lines;
        }
    }
}

GV_LOCAL GvTextLine *NewLine(GvTextPool *pool, GvBTreeNode *parent)
{
    GvTextLine *l = (GvTextLine *)GvpTextPoolAlloc(pool, sizeof(GvTextLine));
    l->parent = parent;
    l->next = NULL;
    l->segments = NULL;
    l->numChars = 0;
    return l;
}

GV_LOCAL void FreeLine(GvTextPool *pool, GvTextLine *linePtr)
{
    GvpTextPoolFree(pool, linePtr, sizeof(GvTextLine));
}

/* Makes a tree of two lines, each a single newline, owned by text. */
GvBTree *GvBTreeCreate(GvText *text)
{
    GvTextPool *pool = GvpTextPoolGet();
    GvBTreeNode *root = NewNode(0);
    GvTextLine *l1 = NewLine(pool, root), *l2 = NewLine(pool, root);
    l1->next = l2;
    l1->segments = GvpTextNewCharSeg("\n", 1);
    l2->segments = GvpTextNewCharSeg("\n", 1);
    l1->numChars = l2->numChars = 1;
    root->children.line = l1;
    root->numChildren = 2;
    root->numLines = 2;
    root->numChars = 2;
    GvBTree *tree = (GvBTree *)Tcl_Alloc(sizeof(GvBTree));
    tree->rootNode = root;
    tree->text = text;
    tree->lastLine = NULL;
    tree->lastLineNumber = 0;
    return tree;
}

GV_LOCAL void FreeSummaries(GvBTreeNode *nodePtr)
{
    while (nodePtr->summaries != NULL) {
        GvTagSummary *s = nodePtr->summaries;
        nodePtr->summaries = s->next;
        Tcl_Free((char *)s);
    }
}

/* Frees a subtree; every segment goes to its deleteProc with treeGone 1. */
GV_LOCAL void FreeSubtree(GvBTreeNode *nodePtr)
{
    if (nodePtr->level == 0) {
        while (nodePtr->children.line != NULL) {
            GvTextLine *l = nodePtr->children.line;
            nodePtr->children.line = l->next;
            while (l->segments != NULL) {
                GvTextSegment *s = l->segments;
                l->segments = s->next;
                s->type->deleteProc(s, l, 1);
            }
            FreeLine(GvpTextPoolGet(), l);
        }
    } else {
        while (nodePtr->children.node != NULL) {
            GvBTreeNode *c = nodePtr->children.node;
            nodePtr->children.node = c->next;
            FreeSubtree(c);
        }
    }
    FreeSummaries(nodePtr);
    FreeNode(nodePtr);
}

void GvBTreeDestroy(GvBTree *tree)
{
    FreeSubtree(tree->rootNode);
    Tcl_Free((char *)tree);
}

/*
 *----------------------------------------------------------------------------------------------
 * Editing
 *----------------------------------------------------------------------------------------------
 */

/*
 * Finds the segment after which material inserted at index goes (NULL: the head of the line),
 * splitting a character segment that straddles the index. New material lands after the
 * left-gravity zero-size segments at the position and before the right-gravity ones.
 */
GvTextSegment *GvpSplitSeg(GvTextIndex *indexPtr)
{
    GvTextSegment *prevPtr = NULL;
    int count = indexPtr->byteIndex;
    for (GvTextSegment *segPtr = indexPtr->linePtr->segments; segPtr != NULL;
         prevPtr = segPtr, segPtr = segPtr->next) {
        if (segPtr->size > count) {
            if (count == 0) {
                return prevPtr;
            }
            GvTextSegment *first = segPtr->type->splitProc(segPtr, count);
            if (prevPtr == NULL) {
                indexPtr->linePtr->segments = first;
            } else {
                prevPtr->next = first;
            }
            return first;
        }
        if (segPtr->size == 0 && count == 0 && !segPtr->type->leftGravity) {
            return prevPtr;
        }
        count -= segPtr->size;
    }
    Tcl_Panic("SplitSeg reached end of line!");
    return NULL;
}

/* Adds delta to the character count of a line and of the nodes above it. */
GV_LOCAL void AddChars(GvTextLine *linePtr, int delta)
{
    linePtr->numChars += delta;
    for (GvBTreeNode *n = linePtr->parent; n != NULL; n = n->parent) {
        n->numChars += delta;
    }
}

/* Characters of a line counted from its segments (what numChars must hold). */
int GvpCountLineChars(const GvTextLine *linePtr)
{
    int n = 0;
    for (const GvTextSegment *s = linePtr->segments; s != NULL; s = s->next) {
        if (s->type == &gvTextCharType) {
            n += GvTextCountChars(GV_SEG_CHARS(s), s->size);
        } else {
            n += s->size;
        }
    }
    return n;
}

/*
 * Runs the cleanup procedures of a line's segments until a pass changes nothing, then counts
 * its characters again (the line's and its nodes' counts follow).
 */
GV_LOCAL void TidyLine(GvTextLine *linePtr)
{
    int changed;
    do {
        changed = 0;
        GvTextSegment **link = &linePtr->segments;
        while (*link != NULL) {
            GvTextSegment *segPtr = *link;
            if (segPtr->type->cleanupProc != NULL) {
                GvTextSegment *r = segPtr->type->cleanupProc(segPtr, linePtr);
                if (r != segPtr) {
                    changed = 1;
                    *link = r;
                    if (r == NULL) {
                        break;
                    }
                    continue;
                }
            }
            link = &segPtr->next;
        }
    } while (changed);
    int n = GvpCountLineChars(linePtr);
    if (n != linePtr->numChars) {
        AddChars(linePtr, n - linePtr->numChars);
    }
}

void GvpTidyLine(GvTextLine *linePtr)
{
    TidyLine(linePtr);
}

/* Puts n bytes of string at offset into the character segment *link (segPtr). */
GV_LOCAL void InsertInSegment(GvTextPool *pool, GvTextSegment **link, GvTextSegment *segPtr,
                              int offset, const char *string, int n)
{
    int size = segPtr->size + n;
    size_t oldBytes = GvpTextPoolRound(GV_CSEG_SIZE(segPtr->size));
    if (oldBytes <= GV_POOL_MAX && GvpTextPoolRound(GV_CSEG_SIZE(size)) == oldBytes) {
        char *chars = GV_SEG_CHARS(segPtr);
        memmove(chars + offset + n, chars + offset, (size_t)(segPtr->size - offset) + 1);
        memcpy(chars + offset, string, (size_t)n);
        segPtr->size = size;
        return;
    }
    GvTextSegment *newPtr = (GvTextSegment *)GvpTextPoolAlloc(pool, GV_CSEG_SIZE(size));
    newPtr->type = &gvTextCharType;
    newPtr->next = segPtr->next;
    newPtr->size = size;
    char *chars = GV_SEG_CHARS(newPtr);
    const char *old = GV_SEG_CHARS(segPtr);
    memcpy(chars, old, (size_t)offset);
    memcpy(chars + offset, string, (size_t)n);
    memcpy(chars + offset + n, old + offset, (size_t)(segPtr->size - offset) + 1);
    *link = newPtr;
    FreeCharSeg(pool, segPtr);
}

/*
 * The common case of a short insertion: n bytes without a newline at a position strictly
 * inside a character segment, or at the start of one that begins its line. The result is what
 * splitting, linking and merging would make (one segment holding both runs), made in place
 * when the segment's block has room, else in one new block. Returns 0 (nothing done) in every
 * other case.
 */
GV_LOCAL int InsertInsideChars(GvTextPool *pool, GvTextIndex *indexPtr, const char *string, int n)
{
    GvTextSegment **link = &indexPtr->linePtr->segments;
    GvTextSegment *segPtr = *link;
    int offset = indexPtr->byteIndex;
    while (segPtr != NULL && offset >= segPtr->size) {
        offset -= segPtr->size;
        link = &segPtr->next;
        segPtr = *link;
    }
    if (segPtr == NULL || segPtr->type != &gvTextCharType ||
        (offset == 0 && link != &indexPtr->linePtr->segments)) {
        return 0;
    }
    /*
     * Inserted at a character's start, text whose first byte starts one adds its own count;
     * anything else (a sequence cut in two) is counted again.
     */
    int delta = -1;
    if (((unsigned char)string[0] & 0xC0) != 0x80 &&
        ((unsigned char)GV_SEG_CHARS(segPtr)[offset] & 0xC0) != 0x80) {
        delta = GvTextCountChars(string, n);
    }
    InsertInSegment(pool, link, segPtr, offset, string, n);
    GvTextLine *linePtr = indexPtr->linePtr;
    AddChars(linePtr, delta >= 0 ? delta : GvpCountLineChars(linePtr) - linePtr->numChars);
    return 1;
}

/* Inserts the NUL-terminated UTF-8 string at index (it may hold newlines). */
void GvBTreeInsertChars(GvTextIndex *indexPtr, const char *string)
{
    GvTextPool *pool = GvpTextPoolGet();
    if (string[0] == '\0') {
        return;
    }
    int n = 0;
    while (n < 64 && string[n] != '\0' && string[n] != '\n') {
        n++;
    }
    if (string[n] == '\0') {
        if (InsertInsideChars(pool, indexPtr, string, n)) {
            if (gvBTreeDebug) {
                GvBTreeCheck(indexPtr->tree);
            }
            return;
        }
    }
    GvTextSegment *prevPtr = GvpSplitSeg(indexPtr);
    GvTextLine *linePtr = indexPtr->linePtr;
    int newLines = 0, newChars = 0;
    while (*string != '\0') {
        const char *eol = strchr(string, '\n');
        int chunk = eol != NULL ? (int)(eol - string) + 1 : (int)strlen(string);
        GvTextSegment *segPtr = NewCharSeg(pool, string, chunk);
        if (prevPtr == NULL) {
            segPtr->next = linePtr->segments;
            linePtr->segments = segPtr;
        } else {
            segPtr->next = prevPtr->next;
            prevPtr->next = segPtr;
        }
        string += chunk;
        if (eol == NULL) {
            break;
        }
        GvTextLine *newLine = NewLine(pool, linePtr->parent);
        newLine->next = linePtr->next;
        linePtr->next = newLine;
        newLine->segments = segPtr->next;
        segPtr->next = NULL;
        if (linePtr != indexPtr->linePtr) {
            /* a line in the middle: this chunk alone (the first and last are tidied) */
            linePtr->numChars = GvTextCountChars(GV_SEG_CHARS(segPtr), chunk);
            newChars += linePtr->numChars;
        }
        linePtr = newLine;
        prevPtr = NULL;
        newLines++;
    }
    TidyLine(indexPtr->linePtr);
    if (linePtr != indexPtr->linePtr) {
        TidyLine(linePtr);
    }
    if (newLines > 0) {
        indexPtr->tree->lastLine = NULL;
        GvBTreeNode *nodePtr = linePtr->parent;
        nodePtr->numChildren += newLines;
        AddLines(nodePtr, newLines, newChars);
        if (nodePtr->numChildren > MAX_CHILDREN) {
            RebalanceNode(indexPtr->tree, nodePtr);
        }
    }
    if (gvBTreeDebug) {
        GvBTreeCheck(indexPtr->tree);
    }
}

/* Removes linePtr from its node's list (it must be there); does not change any count. */
GV_LOCAL void UnlinkLine(GvTextLine *linePtr)
{
    GvBTreeNode *nodePtr = linePtr->parent;
    if (nodePtr->children.line == linePtr) {
        nodePtr->children.line = linePtr->next;
        GvBTreeNode *parent = nodePtr->parent;
        if (parent != NULL && parent->indexed) {
            int i =
                KidSlot(parent, nodePtr, "GvBTreeDeleteChars couldn't find a node in its parent");
            GvpUpper(parent)->kidFirst[i] = nodePtr->children.line;
        }
        return;
    }
    GvTextLine *p = nodePtr->children.line;
    while (p != NULL && p->next != linePtr) {
        p = p->next;
    }
    if (p == NULL) {
        Tcl_Panic("GvBTreeDeleteChars couldn't find line in its node");
    }
    p->next = linePtr->next;
}

/* Removes a line record from the tree (counts updated upwards) and frees it. */
GV_LOCAL GvBTreeNode *RemoveLine(GvTextLine *linePtr)
{
    GvBTreeNode *nodePtr = linePtr->parent;
    UnlinkLine(linePtr);
    AddLines(nodePtr, -1, -linePtr->numChars);
    nodePtr->numChildren--;
    FreeLine(GvpTextPoolGet(), linePtr);
    return nodePtr;
}

/*
 * Deletes the range [index1, index2). Segments that refuse deletion (marks, toggles) stay,
 * gathered at index1. Lines in between are freed; the first and last lines are joined.
 */
void GvBTreeDeleteChars(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr)
{
    GvTextLine *line1 = index1Ptr->linePtr, *line2 = index2Ptr->linePtr;
    if (line1 != line2) {
        index1Ptr->tree->lastLine = NULL;
    }
    GvTextSegment *lastPtr = GvpSplitSeg(index2Ptr);
    lastPtr = lastPtr != NULL ? lastPtr->next : line2->segments;
    GvTextSegment *prevPtr = GvpSplitSeg(index1Ptr);
    GvTextSegment *segPtr;
    if (prevPtr == NULL) {
        segPtr = line1->segments;
        line1->segments = lastPtr;
    } else {
        segPtr = prevPtr->next;
        prevPtr->next = lastPtr;
    }

    GvTextLine *curLine = line1;
    while (segPtr != lastPtr) {
        if (segPtr == NULL) {
            GvTextLine *nextLine = GvBTreeNextLine(curLine);
            if (curLine != line1) {
                GvBTreeNode *nodePtr = RemoveLine(curLine);
                while (nodePtr->numChildren == 0) {
                    GvBTreeNode *parent = nodePtr->parent;
                    if (parent->children.node == nodePtr) {
                        parent->children.node = nodePtr->next;
                    } else {
                        GvBTreeNode *p = parent->children.node;
                        while (p->next != nodePtr) {
                            p = p->next;
                        }
                        p->next = nodePtr->next;
                    }
                    parent->numChildren--;
                    IndexNode(parent);
                    FreeSummaries(nodePtr);
                    FreeNode(nodePtr);
                    nodePtr = parent;
                }
            }
            curLine = nextLine;
            segPtr = curLine->segments;
            continue;
        }
        GvTextSegment *nextPtr = segPtr->next;
        if (segPtr->type->deleteProc(segPtr, curLine, 0) != 0) {
            if (prevPtr == NULL) {
                segPtr->next = line1->segments;
                line1->segments = segPtr;
            } else {
                segPtr->next = prevPtr->next;
                prevPtr->next = segPtr;
            }
            if (segPtr->type->leftGravity) {
                prevPtr = segPtr;
            }
        }
        segPtr = nextPtr;
    }

    if (line1 != line2) {
        for (segPtr = lastPtr; segPtr != NULL; segPtr = segPtr->next) {
            if (segPtr->type->lineChangeProc != NULL) {
                segPtr->type->lineChangeProc(segPtr, line2);
            }
        }
        GvBTreeNode *nodePtr = RemoveLine(line2);
        RebalanceNode(index1Ptr->tree, nodePtr);
    }
    TidyLine(line1);
    RebalanceNode(index1Ptr->tree, line1->parent);
    if (gvBTreeDebug) {
        GvBTreeCheck(index1Ptr->tree);
    }
}

/* Links a ready-made segment in at index, where text would go, and tidies the line. */
void GvBTreeLinkSegment(GvTextSegment *segPtr, GvTextIndex *indexPtr)
{
    GvTextSegment *prevPtr = GvpSplitSeg(indexPtr);
    if (prevPtr == NULL) {
        segPtr->next = indexPtr->linePtr->segments;
        indexPtr->linePtr->segments = segPtr;
    } else {
        segPtr->next = prevPtr->next;
        prevPtr->next = segPtr;
    }
    TidyLine(indexPtr->linePtr);
    if (gvBTreeDebug) {
        GvBTreeCheck(indexPtr->tree);
    }
}

/* Takes segPtr out of linePtr without freeing it, and tidies the line. */
void GvBTreeUnlinkSegment(GvBTree *, GvTextSegment *segPtr, GvTextLine *linePtr)
{
    GvTextSegment **link = &linePtr->segments;
    while (*link != NULL && *link != segPtr) {
        link = &(*link)->next;
    }
    if (*link == NULL) {
        Tcl_Panic("GvBTreeUnlinkSegment couldn't find segment");
    }
    *link = segPtr->next;
    segPtr->next = NULL;
    TidyLine(linePtr);
}

/*
 *----------------------------------------------------------------------------------------------
 * Rebalancing and counts
 *----------------------------------------------------------------------------------------------
 */

GV_LOCAL GvTagSummary *FindSummary(GvBTreeNode *nodePtr, GvTextTag *tag)
{
    GvTagSummary *s = nodePtr->summaries;
    while (s != NULL && s->tag != tag) {
        s = s->next;
    }
    return s;
}

/* Adds n to tag's summary of nodePtr, making the summary (at the head) when missing. */
GV_LOCAL void AddToSummary(GvBTreeNode *nodePtr, GvTextTag *tag, int n)
{
    GvTagSummary *s = FindSummary(nodePtr, tag);
    if (s == NULL) {
        s = (GvTagSummary *)Tcl_Alloc(sizeof(GvTagSummary));
        s->tag = tag;
        s->toggleCount = 0;
        s->next = nodePtr->summaries;
        nodePtr->summaries = s;
    }
    s->toggleCount += n;
}

/*
 * Recomputes a node's child and line counts and its summaries from its children (setting the
 * children's parent), then prunes summaries and moves tag roots as the new counts require.
 */
GV_LOCAL void RecountNode(GvBTreeNode *nodePtr)
{
    for (GvTagSummary *s = nodePtr->summaries; s != NULL; s = s->next) {
        s->toggleCount = 0;
    }
    nodePtr->numChildren = 0;
    nodePtr->numLines = 0;
    nodePtr->numChars = 0;
    if (nodePtr->level == 0) {
        for (GvTextLine *l = nodePtr->children.line; l != NULL; l = l->next) {
            nodePtr->numChildren++;
            nodePtr->numLines++;
            nodePtr->numChars += l->numChars;
            l->parent = nodePtr;
            for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
                if ((s->type == &gvTextToggleOnType || s->type == &gvTextToggleOffType) &&
                    s->body.toggle.inNodeCounts) {
                    AddToSummary(nodePtr, s->body.toggle.tag, 1);
                }
            }
        }
    } else {
        for (GvBTreeNode *c = nodePtr->children.node; c != NULL; c = c->next) {
            nodePtr->numChildren++;
            nodePtr->numLines += c->numLines;
            nodePtr->numChars += c->numChars;
            c->parent = nodePtr;
            for (GvTagSummary *s = c->summaries; s != NULL; s = s->next) {
                AddToSummary(nodePtr, s->tag, s->toggleCount);
            }
        }
    }
    GvTagSummary **link = &nodePtr->summaries;
    while (*link != NULL) {
        GvTagSummary *s = *link;
        GvTextTag *tag = s->tag;
        if (s->toggleCount > 0 && s->toggleCount < tag->toggleCount) {
            if (tag->tagRoot != NULL && nodePtr->level == tag->tagRoot->level) {
                tag->tagRoot = nodePtr->parent;
            }
            link = &s->next;
            continue;
        }
        if (s->toggleCount == tag->toggleCount && s->toggleCount > 0) {
            tag->tagRoot = nodePtr;
        }
        *link = s->next;
        Tcl_Free((char *)s);
    }
    IndexNode(nodePtr);
}

/* Unlinks child from parent's list of children (counts unchanged). */
GV_LOCAL void UnlinkChild(GvBTreeNode *parent, GvBTreeNode *child)
{
    if (parent->children.node == child) {
        parent->children.node = child->next;
        return;
    }
    GvBTreeNode *p = parent->children.node;
    while (p->next != child) {
        p = p->next;
    }
    p->next = child->next;
}

/*
 * Restores the fan-out limits for nodePtr and each of its ancestors: splits nodes with too
 * many children, merges or redistributes nodes with too few, and collapses a root with one
 * child.
 */
GV_LOCAL void RebalanceNode(GvBTree *tree, GvBTreeNode *nodePtr)
{
    for (; nodePtr != NULL; nodePtr = nodePtr->parent) {
        if (nodePtr->numChildren > MAX_CHILDREN) {
            if (nodePtr->parent == NULL) {
                GvBTreeNode *root = NewNode(nodePtr->level + 1);
                root->children.node = nodePtr;
                nodePtr->parent = root;
                RecountNode(root);
                tree->rootNode = root;
            }
            /*
             * One pass: the children are cut into k groups of n/k or n/k + 1 (6 to 12), each
             * group after the first in a new sibling, so that a long run of new lines costs
             * time in proportion to its length.
             */
            int n = nodePtr->numChildren;
            int k = (n + MAX_CHILDREN - 1) / MAX_CHILDREN;
            int base = n / k, extra = n % k;
            GvBTreeNode *owners[64];
            GvBTreeNode **owner =
                k <= 64 ? owners : (GvBTreeNode **)Tcl_Alloc(sizeof(GvBTreeNode *) * (unsigned)k);
            GvTextLine *line = nodePtr->children.line;
            GvBTreeNode *child = nodePtr->children.node;
            GvBTreeNode *prev = nodePtr;
            for (int g = 0; g < k; g++) {
                int size = base + (g < extra ? 1 : 0);
                GvBTreeNode *o = nodePtr;
                if (g > 0) {
                    o = NewNode(nodePtr->level);
                    o->parent = nodePtr->parent;
                    o->next = prev->next;
                    prev->next = o;
                }
                owner[g] = o;
                prev = o;
                if (nodePtr->level == 0) {
                    o->children.line = line;
                    for (int i = 1; i < size; i++) {
                        line = line->next;
                    }
                    GvTextLine *rest = line->next;
                    line->next = NULL;
                    line = rest;
                } else {
                    o->children.node = child;
                    for (int i = 1; i < size; i++) {
                        child = child->next;
                    }
                    GvBTreeNode *rest = child->next;
                    child->next = NULL;
                    child = rest;
                }
            }
            for (int g = 0; g < k; g++) {
                RecountNode(owner[g]);
            }
            nodePtr->parent->numChildren += k - 1;
            IndexNode(nodePtr->parent);
            nodePtr = owner[k - 1];
            if (owner != owners) {
                Tcl_Free((char *)owner);
            }
        }

        while (nodePtr->numChildren < MIN_CHILDREN) {
            GvBTreeNode *parent = nodePtr->parent;
            if (parent == NULL) {
                if (nodePtr->numChildren == 1 && nodePtr->level > 0) {
                    tree->rootNode = nodePtr->children.node;
                    tree->rootNode->parent = NULL;
                    FreeSummaries(nodePtr);
                    FreeNode(nodePtr);
                }
                return;
            }
            if (parent->numChildren < 2) {
                RebalanceNode(tree, parent);
                continue;
            }
            GvBTreeNode *left, *right;
            if (nodePtr->next == NULL) {
                left = parent->children.node;
                while (left->next != nodePtr) {
                    left = left->next;
                }
                right = nodePtr;
            } else {
                left = nodePtr;
                right = nodePtr->next;
            }
            int total = left->numChildren + right->numChildren;
            int half = total / 2;
            if (left->level == 0) {
                if (left->children.line == NULL) {
                    left->children.line = right->children.line;
                } else {
                    GvTextLine *l = left->children.line;
                    while (l->next != NULL) {
                        l = l->next;
                    }
                    l->next = right->children.line;
                }
                right->children.line = NULL;
            } else {
                if (left->children.node == NULL) {
                    left->children.node = right->children.node;
                } else {
                    GvBTreeNode *c = left->children.node;
                    while (c->next != NULL) {
                        c = c->next;
                    }
                    c->next = right->children.node;
                }
                right->children.node = NULL;
            }
            if (total <= MAX_CHILDREN) {
                RecountNode(left);
                UnlinkChild(parent, right);
                parent->numChildren--;
                IndexNode(parent);
                FreeSummaries(right);
                FreeNode(right);
            } else {
                if (left->level == 0) {
                    GvTextLine *l = left->children.line;
                    for (int i = 1; i < half; i++) {
                        l = l->next;
                    }
                    right->children.line = l->next;
                    l->next = NULL;
                } else {
                    GvBTreeNode *c = left->children.node;
                    for (int i = 1; i < half; i++) {
                        c = c->next;
                    }
                    right->children.node = c->next;
                    c->next = NULL;
                }
                RecountNode(left);
                RecountNode(right);
                IndexNode(parent);
            }
            nodePtr = left;
        }
    }
}

/*
 * Adds delta to the toggle count of tag in nodePtr (a level-0 node) and its ancestors up to
 * the tag's root, moving the root up when a toggle appears outside its subtree and down when
 * one child holds them all.
 */
void GvpChangeNodeToggleCount(GvBTreeNode *nodePtr, GvTextTag *tag, int delta)
{
    tag->toggleCount += delta;
    if (tag->tagRoot == NULL) {
        tag->tagRoot = nodePtr;
        return;
    }
    for (; nodePtr != tag->tagRoot; nodePtr = nodePtr->parent) {
        GvTagSummary **link = &nodePtr->summaries;
        while (*link != NULL && (*link)->tag != tag) {
            link = &(*link)->next;
        }
        GvTagSummary *s = *link;
        if (s != NULL) {
            s->toggleCount += delta;
            if (s->toggleCount > 0 && s->toggleCount < tag->toggleCount) {
                continue;
            }
            if (s->toggleCount != 0) {
                Tcl_Panic("ChangeNodeToggleCount: bad toggle count (%d) max (%d)", s->toggleCount,
                          tag->toggleCount);
            }
            *link = s->next;
            Tcl_Free((char *)s);
        } else {
            if (nodePtr->level == tag->tagRoot->level) {
                GvBTreeNode *oldRoot = tag->tagRoot;
                AddToSummary(oldRoot, tag, tag->toggleCount - delta);
                tag->tagRoot = oldRoot->parent;
            }
            AddToSummary(nodePtr, tag, delta);
        }
    }
    if (delta >= 0) {
        return;
    }
    if (tag->toggleCount == 0) {
        tag->tagRoot = NULL;
        return;
    }
    nodePtr = tag->tagRoot;
    while (nodePtr->level > 0) {
        GvBTreeNode *c = nodePtr->children.node;
        GvTagSummary *s = NULL;
        for (; c != NULL; c = c->next) {
            s = FindSummary(c, tag);
            if (s != NULL) {
                break;
            }
        }
        if (s == NULL || s->toggleCount != tag->toggleCount) {
            break;
        }
        GvTagSummary **link = &c->summaries;
        while (*link != s) {
            link = &(*link)->next;
        }
        *link = s->next;
        Tcl_Free((char *)s);
        tag->tagRoot = c;
        nodePtr = c;
    }
}

/*
 *----------------------------------------------------------------------------------------------
 * Tagging
 *----------------------------------------------------------------------------------------------
 */

/* Links toggle at index (where text would go). */
GV_LOCAL void LinkToggle(GvTextSegment *segPtr, GvTextIndex *indexPtr)
{
    GvTextSegment *prevPtr = GvpSplitSeg(indexPtr);
    if (prevPtr == NULL) {
        segPtr->next = indexPtr->linePtr->segments;
        indexPtr->linePtr->segments = segPtr;
    } else {
        segPtr->next = prevPtr->next;
        prevPtr->next = segPtr;
    }
}

/* Adds (add != 0) or removes tag on the characters of [index1, index2). */
void GvBTreeTag(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr, GvTextTag *tag, int add)
{
    if (GvTextIndexCmp(index1Ptr, index2Ptr) >= 0) {
        return;
    }
    add = add != 0;
    int state = GvBTreeCharTagged(index1Ptr, tag);
    if (state != add) {
        LinkToggle(GvpTextNewToggle(tag, add), index1Ptr);
    }
    GvTextLine *cleanupLine = index1Ptr->linePtr;
    GvTextSearch search;
    GvBTreeStartSearch(index1Ptr, index2Ptr, tag, &search);
    while (GvBTreeNextTag(&search)) {
        state ^= 1;
        GvTextSegment *segPtr = search.segment;
        GvTextLine *linePtr = search.curIndex.linePtr;
        if (linePtr != cleanupLine) {
            TidyLine(cleanupLine);
            cleanupLine = linePtr;
        }
        GvTextSegment **link = &linePtr->segments;
        while (*link != segPtr) {
            link = &(*link)->next;
        }
        *link = segPtr->next;
        int changed = segPtr->body.toggle.inNodeCounts;
        if (changed) {
            GvpChangeNodeToggleCount(linePtr->parent, tag, -1);
        }
        Tcl_Free((char *)segPtr);
        if (changed) {
            GvBTreeStartSearch(index1Ptr, index2Ptr, tag, &search);
        }
    }
    if (state != add) {
        LinkToggle(GvpTextNewToggle(tag, !add), index2Ptr);
    }
    TidyLine(cleanupLine);
    if (index2Ptr->linePtr != cleanupLine) {
        TidyLine(index2Ptr->linePtr);
    }
    if (index1Ptr->linePtr != cleanupLine && index1Ptr->linePtr != index2Ptr->linePtr) {
        TidyLine(index1Ptr->linePtr);
    }
    if (gvBTreeDebug) {
        GvBTreeCheck(index1Ptr->tree);
    }
}

/*
 *----------------------------------------------------------------------------------------------
 * Lines
 *----------------------------------------------------------------------------------------------
 */

/*
 * The line with 0-based number lineNumber, or NULL when there is none. The cached line and its
 * successor are found without a walk; a line found by the walk is cached.
 */
GvTextLine *GvBTreeFindLine(GvBTree *tree, int lineNumber)
{
    GvBTreeNode *nodePtr = tree->rootNode;
    if (lineNumber < 0 || lineNumber >= nodePtr->numLines) {
        return NULL;
    }
    if (tree->lastLine != NULL) {
        if (lineNumber == tree->lastLineNumber) {
            return tree->lastLine;
        }
        if (lineNumber == tree->lastLineNumber + 1 && tree->lastLine->next != NULL) {
            tree->lastLine = tree->lastLine->next;
            tree->lastLineNumber = lineNumber;
            return tree->lastLine;
        }
    }
    int wanted = lineNumber;
    GvTextLine *l = NULL;
    while (nodePtr->level > 0) {
        if (nodePtr->indexed) {
            /* one scan of the node's own record; at level 1 it holds the first lines too */
            const GvBTreeUpper *u = GvpUpper(nodePtr);
            int i = 0;
            while (lineNumber >= u->kidLines[i]) {
                lineNumber -= u->kidLines[i];
                if (++i == nodePtr->numChildren) {
                    Tcl_Panic("GvBTreeFindLine ran out of nodes");
                }
            }
            if (nodePtr->level == 1) {
                l = u->kidFirst[i];
                break;
            }
            nodePtr = u->kids[i];
            continue;
        }
        GvBTreeNode *c = nodePtr->children.node;
        while (c != NULL && lineNumber >= c->numLines) {
            lineNumber -= c->numLines;
            c = c->next;
        }
        if (c == NULL) {
            Tcl_Panic("GvBTreeFindLine ran out of nodes");
        }
        nodePtr = c;
    }
    if (l == NULL) {
        l = nodePtr->children.line;
    }
    while (l != NULL && lineNumber > 0) {
        l = l->next;
        lineNumber--;
    }
    if (l == NULL) {
        Tcl_Panic("GvBTreeFindLine ran out of lines");
    }
    tree->lastLine = l;
    tree->lastLineNumber = wanted;
    return l;
}

GvTextLine *GvBTreeNextLine(GvTextLine *linePtr)
{
    if (linePtr->next != NULL) {
        return linePtr->next;
    }
    GvBTreeNode *nodePtr = linePtr->parent;
    while (nodePtr->next == NULL) {
        nodePtr = nodePtr->parent;
        if (nodePtr == NULL) {
            return NULL;
        }
    }
    nodePtr = nodePtr->next;
    while (nodePtr->level > 0) {
        nodePtr = nodePtr->children.node;
    }
    return nodePtr->children.line;
}

GvTextLine *GvBTreePreviousLine(GvTextLine *linePtr)
{
    GvBTreeNode *nodePtr = linePtr->parent;
    if (nodePtr->children.line != linePtr) {
        GvTextLine *p = nodePtr->children.line;
        while (p != NULL && p->next != linePtr) {
            p = p->next;
        }
        if (p == NULL) {
            Tcl_Panic("GvBTreePreviousLine ran out of lines");
        }
        return p;
    }
    for (;;) {
        GvBTreeNode *parent = nodePtr->parent;
        if (parent == NULL) {
            return NULL;
        }
        if (parent->children.node != nodePtr) {
            GvBTreeNode *p = parent->children.node;
            while (p->next != nodePtr) {
                p = p->next;
            }
            nodePtr = p;
            break;
        }
        nodePtr = parent;
    }
    while (nodePtr->level > 0) {
        GvBTreeNode *c = nodePtr->children.node;
        while (c->next != NULL) {
            c = c->next;
        }
        nodePtr = c;
    }
    GvTextLine *l = nodePtr->children.line;
    while (l->next != NULL) {
        l = l->next;
    }
    return l;
}

int GvBTreeLineIndex(GvTextLine *linePtr)
{
    GvBTreeNode *nodePtr = linePtr->parent;
    int index = 0;
    GvTextLine *l = nodePtr->children.line;
    for (; l != linePtr; l = l->next) {
        if (l == NULL) {
            Tcl_Panic("GvBTreeLineIndex couldn't find line");
        }
        index++;
    }
    for (GvBTreeNode *parent = nodePtr->parent; parent != NULL;
         nodePtr = parent, parent = parent->parent) {
        if (parent->indexed) {
            const GvBTreeUpper *u = GvpUpper(parent);
            for (int i = 0; u->kids[i] != nodePtr; i++) {
                if (i + 1 == parent->numChildren) {
                    Tcl_Panic("GvBTreeLineIndex couldn't find node");
                }
                index += u->kidLines[i];
            }
            continue;
        }
        for (GvBTreeNode *c = parent->children.node; c != nodePtr; c = c->next) {
            if (c == NULL) {
                Tcl_Panic("GvBTreeLineIndex couldn't find node");
            }
            index += c->numLines;
        }
    }
    return index;
}

/* GvBTreeLineIndex through the tree's cache, which then holds the line. */
int GvBTreeLineNumber(GvBTree *tree, GvTextLine *linePtr)
{
    if (linePtr != tree->lastLine) {
        tree->lastLineNumber = GvBTreeLineIndex(linePtr);
        tree->lastLine = linePtr;
    }
    return tree->lastLineNumber;
}

int GvBTreeNumLines(GvBTree *tree)
{
    return tree->rootNode->numLines - 1;
}

int GvBTreeCharsInLine(GvTextLine *linePtr)
{
    return linePtr->numChars;
}

int GvBTreeBytesInLine(GvTextLine *linePtr)
{
    int n = 0;
    for (GvTextSegment *s = linePtr->segments; s != NULL; s = s->next) {
        n += s->size;
    }
    return n;
}

/*
 * The segment that holds the byte at index (zero-size segments at the index come before it
 * and are skipped); *offsetPtr (if not NULL) gets the index's offset inside it.
 */
GvTextSegment *GvTextIndexToSeg(const GvTextIndex *indexPtr, int *offsetPtr)
{
    int offset = indexPtr->byteIndex;
    GvTextSegment *s = indexPtr->linePtr->segments;
    while (s != NULL && offset >= s->size) {
        offset -= s->size;
        s = s->next;
    }
    if (offsetPtr != NULL) {
        *offsetPtr = offset;
    }
    return s;
}

/*
 * -1 when line a comes before line b, 1 when after (two different lines of one tree). Both
 * climb, level by level, to the children of their lowest common ancestor, whose order decides:
 * no line numbers are counted.
 */
GV_LOCAL int LineOrder(const GvTextLine *a, const GvTextLine *b)
{
    GvBTreeNode *na = a->parent, *nb = b->parent;
    if (na == nb) {
        for (const GvTextLine *l = a->next; l != NULL; l = l->next) {
            if (l == b) {
                return -1;
            }
        }
        return 1;
    }
    while (na->parent != nb->parent) {
        na = na->parent;
        nb = nb->parent;
    }
    for (const GvBTreeNode *n = na->next; n != NULL; n = n->next) {
        if (n == nb) {
            return -1;
        }
    }
    return 1;
}

/* Compares two indices of one tree: -1, 0 or 1. */
int GvTextIndexCmp(const GvTextIndex *a, const GvTextIndex *b)
{
    if (a->linePtr != b->linePtr) {
        return LineOrder(a->linePtr, b->linePtr);
    }
    int d = a->byteIndex - b->byteIndex;
    return d < 0 ? -1 : d > 0;
}
