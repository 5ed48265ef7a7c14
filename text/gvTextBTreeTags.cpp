/*
 * gvTextBTreeTags.cpp --
 *
 *	The read side of the text B-tree's tag bookkeeping: searches for the toggles of a tag in
 *	both directions, the tags on one character, the elide test, and the consistency checker
 *	that verifies every invariant of a tree at rest.
 */
#include "gvText.h"
#include "gvTextBTreeInt.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// Answers questions about tags from two sources: the toggle segments in the lines, which mark
// where a tag turns on or off, and the summaries on the nodes, which count the toggles below them.
// A tag's tagRoot is the node that has all its toggles below it, so walks start or stop there and
// pass over subtrees without a summary. A search is prepared by one of the two start functions and
// then advanced by repeated calls on the same GvTextSearch. The tests on a single character count
// the toggles before it instead. The checker recounts all of this and leaves its message in one
// static buffer.
GV_LOCAL inline int IsToggle(const GvTextSegment *s)
{
    return s->type == &gvTextToggleOnType || s->type == &gvTextToggleOffType;
}

// Linear scan of the node's list. NULL means either that no toggle of the tag lies below the node
// or that the node is the tag's tagRoot, which keeps no summary of its own tag. This is why the
// descents from tagRoot test its children and not the root itself.
GV_LOCAL GvTagSummary *FindSummary(GvBTreeNode *nodePtr, GvTextTag *tag)
{
    GvTagSummary *s = nodePtr->summaries;
    while (s != NULL && s->tag != tag) {
        s = s->next;
    }
    return s;
}

/* Moves *dst to the character before src (clamped at the start of the text). */
GV_LOCAL void BackOneChar(GvBTree *tree, const GvTextIndex *src, GvTextIndex *dst)
{
    *dst = *src;
    dst->tree = tree;
    // At the start of a line the character before is the last byte of the previous line, its
    // newline. On the first line there is none, and *dst stays equal to *src.
    if (dst->byteIndex == 0) {
        GvTextLine *p = GvBTreePreviousLine(dst->linePtr);
        if (p != NULL) {
            dst->linePtr = p;
            dst->byteIndex = GvBTreeBytesInLine(p) - 1;
        }
        return;
    }
    // One byte back may land inside a multibyte character, so in a character segment the loop
    // below goes on while the byte has the form 10xxxxxx. With "é" in bytes 0 and 1, stepping back
    // from byte 2 reaches byte 1 (0xA9, a continuation byte) and then byte 0 (0xC3), where it
    // stops. Both off and byteIndex must move together, since off indexes the segment and
    // byteIndex the line.
    dst->byteIndex--;
    int off;
    GvTextSegment *s = GvTextIndexToSeg(dst, &off);
    if (s != NULL && s->type == &gvTextCharType) {
        const char *c = GV_SEG_CHARS(s);
        while (off > 0 && (c[off] & 0xC0) == 0x80) {
            off--;
            dst->byteIndex--;
        }
    }
}

/*
 * The first (last) toggle of tag in the text, with its position in *indexPtr; NULL when the
 * tag has none.
 */
GV_LOCAL GvTextSegment *FirstToggleOfTag(GvBTree *tree, GvTextTag *tag, GvTextIndex *indexPtr)
{
    // Starting at tagRoot instead of the tree's root skips the levels at which only one child
    // could lead to the toggles. It is NULL while the tag has no toggles.
    GvBTreeNode *nodePtr = tag->tagRoot;
    if (nodePtr == NULL) {
        return NULL;
    }
    while (nodePtr->level > 0) {
        GvBTreeNode *c = nodePtr->children.node;
        // The first child with a summary holds the earliest toggle, because children are linked in
        // text order.
        while (c != NULL && FindSummary(c, tag) == NULL) {
            c = c->next;
        }
        if (c == NULL) {
            return NULL;
        }
        nodePtr = c;
    }
    for (GvTextLine *l = nodePtr->children.line; l != NULL; l = l->next) {
        int offset = 0;
        // The step adds the size of the segment just passed, so offset is the byte position of s
        // whenever the body runs.
        for (GvTextSegment *s = l->segments; s != NULL; offset += s->size, s = s->next) {
            if (IsToggle(s) && s->body.toggle.tag == tag) {
                indexPtr->tree = tree;
                indexPtr->linePtr = l;
                indexPtr->byteIndex = offset;
                return s;
            }
        }
    }
    return NULL;
}

GV_LOCAL GvTextSegment *LastToggleOfTag(GvBTree *tree, GvTextTag *tag, GvTextIndex *indexPtr)
{
    // Same descent as in FirstToggleOfTag, but the lists are linked forwards only, so each one is
    // read to its end and the last match is kept.
    GvBTreeNode *nodePtr = tag->tagRoot;
    if (nodePtr == NULL) {
        return NULL;
    }
    while (nodePtr->level > 0) {
        GvBTreeNode *last = NULL;
        for (GvBTreeNode *c = nodePtr->children.node; c != NULL; c = c->next) {
            if (FindSummary(c, tag) != NULL) {
                last = c;
            }
        }
        if (last == NULL) {
            return NULL;
        }
        nodePtr = last;
    }
    // There is no early return: each later match overwrites *indexPtr and found, which leaves both
    // describing the last toggle of the leaf.
    GvTextSegment *found = NULL;
    for (GvTextLine *l = nodePtr->children.line; l != NULL; l = l->next) {
        int offset = 0;
        for (GvTextSegment *s = l->segments; s != NULL; offset += s->size, s = s->next) {
            if (IsToggle(s) && s->body.toggle.tag == tag) {
                found = s;
                indexPtr->tree = tree;
                indexPtr->linePtr = l;
                indexPtr->byteIndex = offset;
            }
        }
    }
    return found;
}

/*
 * Prepares a forward search for the toggles of tag in [index1, index2). A toggle exactly at
 * index1 is reported only when index1 lies before the tag's first toggle.
 */
void GvBTreeStartSearch(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr, GvTextTag *tag,
                        GvTextSearch *searchPtr)
{
    GvTextIndex index0;
    GvTextSegment *seg0 = FirstToggleOfTag(index1Ptr->tree, tag, &index0);
    searchPtr->tag = tag;
    searchPtr->segment = NULL;
    // With no toggles the search is set up as already over: linesLeft of 0 makes GvBTreeNextTag
    // return 0 at once.
    if (seg0 == NULL) {
        searchPtr->linesLeft = 0;
        searchPtr->curIndex = *index1Ptr;
        searchPtr->nextSegment = NULL;
        searchPtr->lastSegment = NULL;
        return;
    }
    // When the range begins before the first toggle, the search jumps straight to that toggle, so
    // the text ahead of it is not walked.
    int moved = GvTextIndexCmp(index1Ptr, &index0) < 0;
    GvTextIndex start;
    if (moved) {
        searchPtr->curIndex = index0;
        searchPtr->nextSegment = seg0;
        start = index0;
    } else {
        int offset;
        searchPtr->curIndex = *index1Ptr;
        searchPtr->nextSegment = GvTextIndexToSeg(index1Ptr, &offset);
        // curIndex has to name the start of nextSegment, because GvBTreeNextTag adds whole segment
        // sizes to it. For an index at byte 7 in a segment that starts at byte 4, offset is 3 and
        // curIndex becomes 4; passing a segment of 5 bytes then gives 9, the start of the next
        // one.
        searchPtr->curIndex.byteIndex -= offset;
        start = *index1Ptr;
    }
    searchPtr->lastSegment = GvTextIndexToSeg(index2Ptr, NULL);
    searchPtr->linesLeft =
        GvBTreeLineIndex(index2Ptr->linePtr) - GvBTreeLineIndex(start.linePtr) + 1;
    // Within one line the line count can't show an empty range, so the bytes decide. After a jump
    // to the first toggle, an index2 at that same byte keeps the search open; without a jump,
    // equal bytes mean an empty range.
    if (searchPtr->linesLeft == 1) {
        if (moved ? index2Ptr->byteIndex < start.byteIndex
                  : index1Ptr->byteIndex >= index2Ptr->byteIndex) {
            searchPtr->linesLeft = 0;
        }
    }
}

/* Finds the next toggle of a forward search; 1 if found (see GvTextSearch), 0 when over. */
int GvBTreeNextTag(GvTextSearch *searchPtr)
{
    GvTextTag *tag = searchPtr->tag;
    // Also catches calls made after the end was reached, since searchOver leaves linesLeft at 0.
    if (searchPtr->linesLeft <= 0) {
        goto searchOver;
    }
    {
        GvTextSegment *segPtr = searchPtr->nextSegment;
        for (;;) {
            for (; segPtr != NULL; segPtr = segPtr->next) {
                // The limit is tested before the segment itself, so lastSegment is not examined
                // and neither is anything after it.
                if (segPtr == searchPtr->lastSegment) {
                    goto searchOver;
                }
                if (IsToggle(segPtr) && segPtr->body.toggle.tag == tag) {
                    searchPtr->segment = segPtr;
                    // The next call resumes behind this toggle. curIndex is left as it is because
                    // a toggle takes up no bytes, so the following segment starts at the same
                    // position.
                    searchPtr->nextSegment = segPtr->next;
                    return 1;
                }
                searchPtr->curIndex.byteIndex += segPtr->size;
            }
            // The parent is taken before the line pointer moves on, as that pointer becomes NULL
            // after the last line of a leaf and the climb below needs a node to start from.
            GvBTreeNode *nodePtr = searchPtr->curIndex.linePtr->parent;
            searchPtr->curIndex.linePtr = searchPtr->curIndex.linePtr->next;
            searchPtr->linesLeft--;
            if (searchPtr->linesLeft <= 0) {
                goto searchOver;
            }
            if (searchPtr->curIndex.linePtr != NULL) {
                segPtr = searchPtr->curIndex.linePtr->segments;
                searchPtr->curIndex.byteIndex = 0;
                continue;
            }
            // The leaf just finished is the tagRoot itself, so no toggle of the tag lies outside
            // it.
            if (nodePtr == tag->tagRoot) {
                goto searchOver;
            }
            for (;;) {
                // Climbs until a node has a next sibling, but not out of the tagRoot: siblings
                // beyond it have no toggles of this tag.
                while (nodePtr->next == NULL) {
                    if (nodePtr->parent == NULL || nodePtr->parent == tag->tagRoot) {
                        goto searchOver;
                    }
                    nodePtr = nodePtr->parent;
                }
                nodePtr = nodePtr->next;
                if (FindSummary(nodePtr, tag) != NULL) {
                    break;
                }
                // A subtree without the tag is skipped whole, and its lines are taken off so that
                // linesLeft still measures the distance to the end. With 40 lines left, passing a
                // sibling of 12 lines leaves 28.
                searchPtr->linesLeft -= nodePtr->numLines;
            }
            // Goes down to the first leaf with the tag, again charging the lines of the children
            // passed over.
            while (nodePtr->level > 0) {
                GvBTreeNode *c = nodePtr->children.node;
                for (; c != NULL; c = c->next) {
                    if (FindSummary(c, tag) != NULL) {
                        break;
                    }
                    searchPtr->linesLeft -= c->numLines;
                }
                if (c == NULL) {
                    // A node with a summary must have a child with one, down to the leaves;
                    // otherwise the counts contradict each other and the search has nowhere to go.
                    Tcl_Panic("GvBTreeNextTag found incorrect tag summary info.");
                }
                nodePtr = c;
            }
            // The skips may have used up the rest of the range, in which case the leaf found lies
            // past index2.
            if (searchPtr->linesLeft <= 0) {
                goto searchOver;
            }
            searchPtr->curIndex.linePtr = nodePtr->children.line;
            searchPtr->curIndex.byteIndex = 0;
            segPtr = nodePtr->children.line->segments;
        }
    }
searchOver:
    // Leaves the search in a state from which further calls return 0.
    searchPtr->linesLeft = 0;
    searchPtr->segment = NULL;
    return 0;
}

/* Prepares a backward search for the toggles of tag from index1 down towards index2. */
void GvBTreeStartSearchBack(GvTextIndex *index1Ptr, GvTextIndex *index2Ptr, GvTextTag *tag,
                            GvTextSearch *searchPtr)
{
    GvBTree *tree = index1Ptr->tree;
    GvTextIndex index0, backOne, stop;
    GvTextSegment *seg0 = LastToggleOfTag(tree, tag, &index0);
    searchPtr->tag = tag;
    searchPtr->segment = NULL;
    // As in the forward search, a tag without toggles gives a search that is over from the start.
    if (seg0 == NULL) {
        searchPtr->linesLeft = 0;
        searchPtr->curIndex = *index1Ptr;
        searchPtr->nextSegment = NULL;
        searchPtr->lastSegment = NULL;
        return;
    }
    // Past the last toggle the search starts at that toggle, which spares the walk back over the
    // text after it. Otherwise it starts one character before index1.
    if (GvTextIndexCmp(index1Ptr, &index0) > 0) {
        backOne = index0;
    } else {
        BackOneChar(tree, index1Ptr, &backOne);
    }
    int offset;
    searchPtr->curIndex = backOne;
    // GvBTreePrevTag looks at the segments ahead of nextSegment in its line, so this pointer is
    // the exclusive upper end of the first scan.
    searchPtr->nextSegment = GvTextIndexToSeg(&backOne, &offset);
    searchPtr->curIndex.byteIndex -= offset;
    // The lower limit is the segment holding the character before index2. At the very start of the
    // text there is no such character, and a NULL lastSegment tells GvBTreePrevTag that there is
    // no limit to pass.
    if (index2Ptr->byteIndex != 0 || GvBTreePreviousLine(index2Ptr->linePtr) != NULL) {
        BackOneChar(tree, index2Ptr, &stop);
        searchPtr->lastSegment = GvTextIndexToSeg(&stop, NULL);
    } else {
        stop = *index2Ptr;
        searchPtr->lastSegment = NULL;
    }
    // Lines are counted as in the forward search, but from the later line down to the one of the
    // stop, both included.
    searchPtr->linesLeft = GvBTreeLineIndex(backOne.linePtr) - GvBTreeLineIndex(stop.linePtr) + 1;
    if (searchPtr->linesLeft == 1) {
        /* empty when the stop lies at or after the first index (a toggle exactly at the
         * last toggle's position, reached from a later line, still counts) */
        int startByte =
            index1Ptr->linePtr == backOne.linePtr ? index1Ptr->byteIndex : backOne.byteIndex + 1;
        // If the last toggle is at byte 5 and index1 is on a later line, startByte is 6, so a stop
        // at byte 5 still leaves the search open. If index1 is on the same line, its own byte is
        // the bound.
        if (stop.byteIndex >= startByte) {
            searchPtr->linesLeft = 0;
        }
    }
}

/* Finds the previous toggle of a backward search; 1 if found, 0 when over. */
int GvBTreePrevTag(GvTextSearch *searchPtr)
{
    GvTextTag *tag = searchPtr->tag;
    GvTextLine *linePtr = searchPtr->curIndex.linePtr;
    if (searchPtr->linesLeft <= 0) {
        goto searchOver;
    }
    for (;;) {
        // Segments can't be followed backwards, so the line is read from its start up to
        // nextSegment and the last match is remembered. Each call on the same line therefore
        // rescans its beginning.
        GvTextSegment *prevPtr = NULL;
        // Without a lastSegment the limit counts as passed from the start.
        int pastLast = searchPtr->lastSegment == NULL;
        int offset = 0, prevOffset = 0;
        for (GvTextSegment *s = linePtr->segments; s != NULL && s != searchPtr->nextSegment;
             offset += s->size, s = s->next) {
            // Toggles seen before the limit are out of range and are dropped here. The test comes
            // ahead of the toggle test, so that lastSegment itself can still count.
            if (s == searchPtr->lastSegment) {
                prevPtr = NULL;
                pastLast = 1;
            }
            if (IsToggle(s) && s->body.toggle.tag == tag) {
                prevPtr = s;
                prevOffset = offset;
            }
        }
        if (prevPtr != NULL) {
            // On the final line a match counts only if the scan has passed the limit. If it
            // stopped at nextSegment first, the toggle lies before the limit and the search is
            // over.
            if (searchPtr->linesLeft == 1 && !pastLast) {
                goto searchOver;
            }
            searchPtr->segment = prevPtr;
            // The toggle found becomes the exclusive end of the next scan, so it is not reported
            // twice.
            searchPtr->nextSegment = prevPtr;
            searchPtr->curIndex.linePtr = linePtr;
            searchPtr->curIndex.byteIndex = prevOffset;
            return 1;
        }
        searchPtr->linesLeft--;
        if (searchPtr->linesLeft <= 0) {
            goto searchOver;
        }
        GvBTreeNode *nodePtr = linePtr->parent;
        // Lines have no back pointer here, so the previous one is found by walking from the leaf's
        // first line. nextSegment is then cleared, which makes the next scan cover that whole
        // line.
        if (nodePtr->children.line != linePtr) {
            GvTextLine *p = nodePtr->children.line;
            while (p->next != linePtr) {
                p = p->next;
            }
            linePtr = p;
            searchPtr->nextSegment = NULL;
            continue;
        }
        // This was the first line of the tagRoot, so no toggle of the tag comes earlier.
        if (nodePtr == tag->tagRoot) {
            goto searchOver;
        }
        for (;;) {
            GvBTreeNode *parent = nodePtr->parent;
            if (parent == NULL) {
                goto searchOver;
            }
            GvBTreeNode *found = NULL;
            int linesAfter = 0;
            // Looks for the nearest earlier sibling with the tag while adding up the lines between
            // it and nodePtr. For siblings of 10 lines (tagged), 7 and 5, linesAfter ends as 12,
            // the lines to skip.
            for (GvBTreeNode *c = parent->children.node; c != nodePtr; c = c->next) {
                if (FindSummary(c, tag) != NULL) {
                    found = c;
                    linesAfter = 0;
                } else {
                    linesAfter += c->numLines;
                }
            }
            // Done whether or not a sibling was found: without one, all the earlier siblings are
            // skipped and the climb goes on with the right count.
            searchPtr->linesLeft -= linesAfter;
            if (found != NULL) {
                nodePtr = found;
                break;
            }
            if (parent->parent == NULL || parent == tag->tagRoot) {
                goto searchOver;
            }
            nodePtr = parent;
        }
        // Mirrors the descent of GvBTreeNextTag: takes the last child with the tag at each level
        // and charges the lines of the children after it.
        while (nodePtr->level > 0) {
            GvBTreeNode *last = NULL;
            int linesAfter = 0;
            for (GvBTreeNode *c = nodePtr->children.node; c != NULL; c = c->next) {
                if (FindSummary(c, tag) != NULL) {
                    last = c;
                    linesAfter = 0;
                } else {
                    linesAfter += c->numLines;
                }
            }
            if (last == NULL) {
                Tcl_Panic("GvBTreePrevTag found incorrect tag summary info.");
            }
            searchPtr->linesLeft -= linesAfter;
            nodePtr = last;
        }
        // The range may have ended within the skipped subtrees.
        if (searchPtr->linesLeft <= 0) {
            goto searchOver;
        }
        // Searching backwards enters a leaf at its last line.
        linePtr = nodePtr->children.line;
        while (linePtr->next != NULL) {
            linePtr = linePtr->next;
        }
        searchPtr->nextSegment = NULL;
    }
searchOver:
    searchPtr->linesLeft = 0;
    searchPtr->segment = NULL;
    return 0;
}

/* 1 if the character at index carries tag. */
int GvBTreeCharTagged(GvTextIndex *indexPtr, GvTextTag *tag)
{
    if (tag->tagRoot == NULL) {
        return 0;
    }
    GvTextSegment *toggle = NULL;
    GvTextLine *linePtr = indexPtr->linePtr;
    int index = 0;
    // A segment counts when it ends at or before the index, so zero-width toggles exactly at the
    // index are included. With an "on" toggle at byte 4 and an index of 4, 4 + 0 <= 4 holds and
    // the character is tagged; an "off" toggle there means that it is not.
    for (GvTextSegment *s = linePtr->segments; s != NULL && index + s->size <= indexPtr->byteIndex;
         index += s->size, s = s->next) {
        if (IsToggle(s) && s->body.toggle.tag == tag) {
            toggle = s;
        }
    }
    // Nothing on this line, so the earlier lines of the leaf are read. The loops run to the end
    // because the last toggle before the index is the one that decides.
    if (toggle == NULL) {
        for (GvTextLine *l = linePtr->parent->children.line; l != linePtr; l = l->next) {
            for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
                if (IsToggle(s) && s->body.toggle.tag == tag) {
                    toggle = s;
                }
            }
        }
    }
    // Toggles of a tag alternate, so the nearest one before the character gives the answer without
    // any counting.
    if (toggle != NULL) {
        return toggle->type == &gvTextToggleOnType;
    }
    // With no toggle nearby, the ones in earlier subtrees are counted. They alternate starting
    // with "on", so an odd number, such as 3, means the tag is on.
    int count = 0;
    for (GvBTreeNode *nodePtr = linePtr->parent; nodePtr->parent != NULL;
         nodePtr = nodePtr->parent) {
        for (GvBTreeNode *c = nodePtr->parent->children.node; c != nodePtr; c = c->next) {
            GvTagSummary *s = FindSummary(c, tag);
            if (s != NULL) {
                count += s->toggleCount;
            }
        }
        // No toggles lie outside the tagRoot, so the climb can end. If the line is not below the
        // tagRoot, the climb goes on to the top; an earlier sibling that is the tagRoot has no
        // summary and adds 0, which keeps the parity right because a tag's toggles come in pairs.
        if (nodePtr == tag->tagRoot) {
            break;
        }
    }
    return count & 1;
}

/* Accumulator of toggle counts per tag (capacity 10, doubled when full). */
struct TagCounts {
    int num;
    int capacity;
    // tags[i] and counts[i] belong together, and the first num entries are in use. Both arrays
    // come from Tcl_Alloc, and GvBTreeGetTags hands the tags array on as its result.
    GvTextTag **tags;
    int *counts;
};

GV_LOCAL void AddTagCount(TagCounts *tc, GvTextTag *tag, int inc)
{
    // A tag already present only has its count raised, so each tag has one entry and its parity
    // can be read from that entry.
    for (int i = 0; i < tc->num; i++) {
        if (tc->tags[i] == tag) {
            tc->counts[i] += inc;
            return;
        }
    }
    if (tc->num == tc->capacity) {
        // Both arrays grow together, from 10 to 20 and so on. Doubling relies on a starting
        // capacity above 0.
        int cap = tc->capacity * 2;
        GvTextTag **t = (GvTextTag **)Tcl_Alloc(sizeof(GvTextTag *) * (unsigned)cap);
        int *c = (int *)Tcl_Alloc(sizeof(int) * (unsigned)cap);
        memcpy(t, tc->tags, sizeof(GvTextTag *) * (size_t)tc->num);
        memcpy(c, tc->counts, sizeof(int) * (size_t)tc->num);
        Tcl_Free((char *)tc->tags);
        Tcl_Free((char *)tc->counts);
        tc->tags = t;
        tc->counts = c;
        tc->capacity = cap;
    }
    tc->tags[tc->num] = tag;
    tc->counts[tc->num] = inc;
    tc->num++;
}

/*
 * Calls visit(tag, count) for every toggle before the character at index in its node and
 * for every summary of the earlier siblings of the node and its ancestors: the parity of the
 * counts per tag tells whether the character carries it.
 */
template <typename Visit> static void GatherToggles(GvTextIndex *indexPtr, Visit visit)
{
    GvTextLine *linePtr = indexPtr->linePtr;
    int index = 0;
    // Uses the same boundary as GvBTreeCharTagged: toggles exactly at the index are included.
    for (GvTextSegment *s = linePtr->segments; s != NULL && index + s->size <= indexPtr->byteIndex;
         index += s->size, s = s->next) {
        if (IsToggle(s)) {
            visit(s->body.toggle.tag, 1);
        }
    }
    // The visits don't come in text order, since the index's own line went first. That is harmless
    // because visitors only add up counts.
    for (GvTextLine *l = linePtr->parent->children.line; l != linePtr; l = l->next) {
        for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
            if (IsToggle(s)) {
                visit(s->body.toggle.tag, 1);
            }
        }
    }
    // Several tags with different roots are gathered in one pass, so the climb goes up to the
    // tree's root instead of stopping at a tagRoot.
    for (GvBTreeNode *nodePtr = linePtr->parent; nodePtr->parent != NULL;
         nodePtr = nodePtr->parent) {
        for (GvBTreeNode *c = nodePtr->parent->children.node; c != nodePtr; c = c->next) {
            for (GvTagSummary *s = c->summaries; s != NULL; s = s->next) {
                // An even count leaves the parity as it is and needs no visit.
                if (s->toggleCount & 1) {
                    visit(s->tag, s->toggleCount);
                }
            }
        }
    }
}

/* A new array (caller frees) of the tags on the character at index; NULL when none. */
GvTextTag **GvBTreeGetTags(GvTextIndex *indexPtr, int *numTagsPtr)
{
    TagCounts tc;
    tc.num = 0;
    tc.capacity = 10;
    tc.tags = (GvTextTag **)Tcl_Alloc(sizeof(GvTextTag *) * 10);
    tc.counts = (int *)Tcl_Alloc(sizeof(int) * 10);
    GatherToggles(indexPtr, [&tc](GvTextTag *tag, int n) { AddTagCount(&tc, tag, n); });
    int dst = 0;
    // Packs the tags with odd counts to the front of the same array. dst never gets ahead of i, so
    // no unread entry is overwritten: counts of 1, 2 and 3 keep entries 0 and 2, and dst ends as
    // 2.
    for (int i = 0; i < tc.num; i++) {
        if (tc.counts[i] & 1) {
            tc.tags[dst++] = tc.tags[i];
        }
    }
    Tcl_Free((char *)tc.counts);
    *numTagsPtr = dst;
    // The count is already stored as 0; the array is freed here because the caller gets NULL and
    // has nothing to free.
    if (dst == 0) {
        Tcl_Free((char *)tc.tags);
        return NULL;
    }
    return tc.tags;
}

/* The elide value of the highest-priority eliding tag on the character at index, or 0. */
int GvTextIsElided(GvText *text, GvTextIndex *indexPtr)
{
    // Up to this many tags the two tables live on the stack, and only larger tag counts need the
    // heap.
    constexpr int FIXED = 1000;
    int fixedCounts[FIXED];
    GvTextTag *fixedTags[FIXED];
    int numTags = text->numTags;
    if (numTags <= 0) {
        return 0;
    }
    int *counts = fixedCounts;
    GvTextTag **tags = fixedTags;
    if (numTags > FIXED) {
        counts = (int *)Tcl_Alloc(sizeof(int) * (unsigned)numTags);
        tags = (GvTextTag **)Tcl_Alloc(sizeof(GvTextTag *) * (unsigned)numTags);
    }
    // The tables are indexed by tag priority, and neither the stack nor Tcl_Alloc provides cleared
    // memory.
    for (int i = 0; i < numTags; i++) {
        counts[i] = 0;
        tags[i] = NULL;
    }
    GatherToggles(indexPtr, [&](GvTextTag *tag, int n) {
        // Tags without an elide setting are left out, so they can't hide the value of a tag below
        // them. The range test keeps the priority within the numTags entries of the tables.
        if (tag->elideString != NULL && tag->priority >= 0 && tag->priority < numTags) {
            counts[tag->priority] += n;
            tags[tag->priority] = tag;
        }
    });
    int elide = 0;
    // Goes from the highest priority down, and the first tag that is on decides even if its value
    // is 0. With priority 5 set to 0 and priority 2 set to 1, both on, the result is 0.
    for (int p = numTags - 1; p >= 0; p--) {
        if ((counts[p] & 1) == 0) {
            continue;
        }
        // Without the focus the selection tag is passed over, and the next lower tag decides.
        if (tags[p] == text->selTagPtr && !text->hasFocus) {
            continue;
        }
        elide = tags[p]->elide;
        break;
    }
    // The pointers differ from the stack arrays only if both tables were allocated above.
    if (counts != fixedCounts) {
        Tcl_Free((char *)counts);
        Tcl_Free((char *)tags);
    }
    return elide;
}

/*
 *----------------------------------------------------------------------------------------------
 * The consistency checker
 *----------------------------------------------------------------------------------------------
 */

static char checkMessage[300];

/* Records the first violation found; returns 1 so that callers can return it directly. */
GV_LOCAL int Fail(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    // Longer messages are cut to fit the buffer. Callers get a pointer to this one buffer, so a
    // message lasts until the next failure is recorded.
    vsnprintf(checkMessage, sizeof(checkMessage), fmt, ap);
    va_end(ap);
    return 1;
}

// Checks the node's children first, recursively, and then compares the node's own totals with sums
// over them. By then the children's totals have been verified, so a mismatch is reported at the
// lowest node that has it.
GV_LOCAL int CheckNodeConsistency(GvBTreeNode *nodePtr)
{
    if (nodePtr->numChildren < 6 || nodePtr->numChildren > 12) {
        int isRoot = nodePtr->parent == NULL;
        // Only the root may have fewer than 6 children: at least 1 line if it is a leaf, and at
        // least 2 nodes otherwise.
        int low = isRoot ? (nodePtr->level == 0 ? 1 : 2) : 6;
        if (nodePtr->numChildren < low || nodePtr->numChildren > 12) {
            return Fail("CheckNodeConsistency: bad child count (%d)", nodePtr->numChildren);
        }
    }
    int numChildren = 0, numLines = 0, numChars = 0;
    if (nodePtr->level == 0) {
        for (GvTextLine *l = nodePtr->children.line; l != NULL; l = l->next) {
            if (l->parent != nodePtr) {
                return Fail("CheckNodeConsistency: line doesn't point to parent");
            }
            if (l->segments == NULL) {
                return Fail("CheckNodeConsistency: line has no segments");
            }
            for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
                // Among zero-width segments at one position, those with left gravity must come
                // first. A neighbouring pair in the other order is an error.
                if (!s->type->leftGravity && s->size == 0 && s->next != NULL &&
                    s->next->size == 0 && s->next->type->leftGravity) {
                    return Fail("CheckNodeConsistency: wrong segment order for gravity");
                }
                if (s->next == NULL && s->type != &gvTextCharType) {
                    return Fail("CheckNodeConsistency: line ended with wrong type");
                }
                const char *msg = NULL;
                if (s->type == &gvTextCharType) {
                    msg = GvpCharCheck(s);
                    // A newline may stand only at the end of a line, so a segment with a successor
                    // must not contain one.
                    if (msg == NULL && s->next != NULL &&
                        memchr(GV_SEG_CHARS(s), '\n', (size_t)s->size) != NULL) {
                        msg = "CharCheckProc: newline inside a line";
                    }
                    // The last segment may have its newline in the last byte, so that byte is left
                    // out of the scan.
                    if (msg == NULL && s->next == NULL &&
                        memchr(GV_SEG_CHARS(s), '\n', (size_t)s->size - 1) != NULL) {
                        msg = "CharCheckProc: newline inside a line";
                    }
                } else if (s->type == &gvTextToggleOnType || s->type == &gvTextToggleOffType) {
                    msg = GvpToggleCheck(s, l);
                } else if (s->type->name[0] == 'm') {
                    // Segment types whose name starts with "m" are treated as marks. They take up
                    // no bytes, and their stored line pointer must name the line they are linked
                    // into.
                    if (s->size != 0) {
                        msg = "MarkCheckProc: mark has non-zero size";
                    } else if (s->body.mark.linePtr != l) {
                        msg = "MarkCheckProc: mark's line pointer is wrong";
                    }
                } else {
                    // Other segments are embedded items. They occupy one byte and can't end a
                    // line, as that place belongs to a character segment.
                    if (s->size != 1 || s->next == NULL) {
                        msg = "CheckNodeConsistency: embedded item of bad size or at line end";
                    } else if (s->type->checkProc != NULL) {
                        s->type->checkProc(s, l);
                    }
                }
                if (msg != NULL) {
                    return Fail("%s", msg);
                }
            }
            // numChars is recounted from the segments, and the recounted value goes into the
            // node's sum.
            int chars = GvpCountLineChars(l);
            if (chars != l->numChars) {
                return Fail("CheckNodeConsistency: mismatch in a line's numChars (%d %d)", chars,
                            l->numChars);
            }
            numChildren++;
            numLines++;
            numChars += chars;
        }
    } else {
        if (!nodePtr->indexed) {
            return Fail("CheckNodeConsistency: node's copy of its children not current");
        }
        const GvBTreeUpper *u = GvpUpper(nodePtr);
        for (GvBTreeNode *c = nodePtr->children.node; c != NULL; c = c->next) {
            // The bound keeps the reads inside the arrays when the list has more children than the
            // copy has places; the numChildren comparison below then reports the difference. First
            // lines are compared at level 1 only, where the children are leaves.
            if (numChildren < GV_BTREE_MAX_CHILDREN &&
                (u->kids[numChildren] != c || u->kidLines[numChildren] != c->numLines ||
                 (nodePtr->level == 1 && u->kidFirst[numChildren] != c->children.line))) {
                return Fail("CheckNodeConsistency: mismatch in the copy of child %d", numChildren);
            }
            if (c->parent != nodePtr) {
                return Fail("CheckNodeConsistency: node doesn't point to parent");
            }
            if (c->level != nodePtr->level - 1) {
                return Fail("CheckNodeConsistency: level mismatch (%d %d)", nodePtr->level,
                            c->level);
            }
            // The message has already been recorded further down, so it is only passed on.
            if (CheckNodeConsistency(c)) {
                return 1;
            }
            for (GvTagSummary *s = c->summaries; s != NULL; s = s->next) {
                // Summaries of a tag run from the leaves up to the children of its tagRoot. Below
                // that, a tag in a child's list must also be in the parent's.
                if (s->tag->tagRoot == nodePtr) {
                    continue;
                }
                if (FindSummary(nodePtr, s->tag) == NULL) {
                    return Fail("CheckNodeConsistency: node tag \"%s\" not %s", s->tag->name,
                                "present in parent summaries");
                }
            }
            numChildren++;
            numLines += c->numLines;
            numChars += c->numChars;
        }
    }
    if (numChildren != nodePtr->numChildren) {
        return Fail("CheckNodeConsistency: mismatch in numChildren (%d %d)", numChildren,
                    nodePtr->numChildren);
    }
    if (numLines != nodePtr->numLines) {
        return Fail("CheckNodeConsistency: mismatch in numLines (%d %d)", numLines,
                    nodePtr->numLines);
    }
    if (numChars != nodePtr->numChars) {
        return Fail("CheckNodeConsistency: mismatch in numChars (%d %d)", numChars,
                    nodePtr->numChars);
    }
    for (GvTagSummary *s = nodePtr->summaries; s != NULL; s = s->next) {
        // A summary that counts all the tag's toggles means that this node covers them alone, so
        // the tagRoot should have been moved down to it.
        if (s->tag->toggleCount == s->toggleCount) {
            return Fail("CheckNodeConsistency: found unpruned root for \"%s\"", s->tag->name);
        }
        // Recounts from one level below: toggle segments for a leaf, the children's summaries for
        // an upper node.
        int count = 0;
        if (nodePtr->level == 0) {
            for (GvTextLine *l = nodePtr->children.line; l != NULL; l = l->next) {
                for (GvTextSegment *g = l->segments; g != NULL; g = g->next) {
                    if (IsToggle(g) && g->body.toggle.tag == s->tag) {
                        count++;
                    }
                }
            }
        } else {
            for (GvBTreeNode *c = nodePtr->children.node; c != NULL; c = c->next) {
                GvTagSummary *cs = FindSummary(c, s->tag);
                if (cs != NULL) {
                    count += cs->toggleCount;
                }
            }
        }
        if (count != s->toggleCount) {
            return Fail("CheckNodeConsistency: mismatch in toggleCount (%d %d)", count,
                        s->toggleCount);
        }
        // FindSummary stops at the first match, so a second entry for the same tag would go
        // unnoticed by every lookup.
        for (GvTagSummary *t = s->next; t != NULL; t = t->next) {
            if (t->tag == s->tag) {
                return Fail("CheckNodeConsistency: duplicated node tag: %s", s->tag->name);
            }
        }
    }
    return 0;
}

/* Is the tag's tagRoot an ancestor-or-self of nodePtr? */
GV_LOCAL int UnderRoot(GvBTreeNode *nodePtr, GvBTreeNode *root)
{
    // Climbs the parent pointers. A NULL root matches nothing, because the loop ends before
    // nodePtr could equal it.
    for (; nodePtr != NULL; nodePtr = nodePtr->parent) {
        if (nodePtr == root) {
            return 1;
        }
    }
    return 0;
}

/* Checks a tag's toggles: alternation starting with "on", and placement below its root. */
GV_LOCAL int CheckTagToggles(GvBTree *tree, GvTextTag *tag)
{
    // on is the state of the tag at the current point of the walk and starts as off, so a first
    // toggle of type "off" already fails the comparison below.
    int on = 0, count = 0;
    GvTextSegment *lastOff = NULL;
    for (GvTextLine *l = GvBTreeFindLine(tree, 0); l != NULL; l = GvBTreeNextLine(l)) {
        for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
            // lastOff is kept only while nothing of non-zero size has followed that toggle. An
            // "on" that finds it still set closes a gap without any text, where the two ranges
            // should have been joined.
            if (s->size != 0) {
                lastOff = NULL;
            }
            if (!IsToggle(s) || s->body.toggle.tag != tag) {
                continue;
            }
            int isOn = s->type == &gvTextToggleOnType;
            // A toggle must change the state: after "on", a second "on" gives isOn == on.
            if (isOn == on) {
                return Fail("GvBTreeCheck: toggles of \"%s\" don't alternate", tag->name);
            }
            if (isOn && lastOff != NULL) {
                return Fail("GvBTreeCheck: empty gap in \"%s\" left standing", tag->name);
            }
            lastOff = isOn ? NULL : s;
            if (!UnderRoot(l->parent, tag->tagRoot)) {
                return Fail("GvBTreeCheck: toggle of \"%s\" outside its root", tag->name);
            }
            on = isOn;
            count++;
        }
    }
    if (count != tag->toggleCount) {
        return Fail("GvBTreeCheck toggleCount (%d) wrong for \"%s\" should be (%d)",
                    tag->toggleCount, tag->name, count);
    }
    return 0;
}

/* The tree's cached line, if any, must be one of its lines, with the number cached with it. */
GV_LOCAL int CheckLineCache(GvBTree *tree)
{
    // An empty cache is valid.
    if (tree->lastLine == NULL) {
        return 0;
    }
    // Starts at the leftmost leaf and numbers the lines from 0 until the cached one turns up.
    GvBTreeNode *nodePtr = tree->rootNode;
    while (nodePtr->level > 0) {
        nodePtr = nodePtr->children.node;
    }
    int number = 0;
    for (GvTextLine *l = nodePtr->children.line; l != NULL; l = GvBTreeNextLine(l), number++) {
        if (l == tree->lastLine) {
            if (number != tree->lastLineNumber) {
                return Fail("GvBTreeCheck: cached line number (%d) wrong, should be (%d)",
                            tree->lastLineNumber, number);
            }
            return 0;
        }
    }
    // The walk passed every line without meeting the cached pointer.
    return Fail("GvBTreeCheck: cached line not in the tree");
}

/* Runs every check; returns the first violation's message, or NULL for a sound tree. */
const char *GvBTreeCheckMessage(GvBTree *tree)
{
    if (CheckLineCache(tree)) {
        return checkMessage;
    }
    GvText *text = tree->text;
    // A tree without a text has no tag table to check, but its structure is still checked below.
    if (text != NULL) {
        Tcl_HashSearch hs;
        for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&text->tagTable, &hs); e != NULL;
             e = Tcl_NextHashEntry(&hs)) {
            GvTextTag *tag = (GvTextTag *)Tcl_GetHashValue(e);
            GvBTreeNode *root = tag->tagRoot;
            // A missing root and a toggle count of 0 must go together, so each is tested without
            // the other.
            if (root == NULL) {
                if (tag->toggleCount != 0) {
                    Fail("GvBTreeCheck found \"%s\" with toggles (%d) but no root", tag->name,
                         tag->toggleCount);
                    return checkMessage;
                }
                continue;
            }
            if (tag->toggleCount == 0) {
                Fail("GvBTreeCheck found root for \"%s\" with no toggles", tag->name);
                return checkMessage;
            }
            // Each tagged range has one "on" and one "off" toggle, so the total is even.
            if (tag->toggleCount & 1) {
                Fail("GvBTreeCheck found odd toggle count for \"%s\" (%d)", tag->name,
                     tag->toggleCount);
                return checkMessage;
            }
            // The tagRoot itself must not list the tag; the summaries start at its children.
            if (FindSummary(root, tag) != NULL) {
                Fail("GvBTreeCheck found root node with summary info");
                return checkMessage;
            }
            // The total recorded in the tag must be found entirely below its root, either in the
            // children's summaries or, if the root is a leaf, in the segments.
            int count = 0;
            if (root->level > 0) {
                for (GvBTreeNode *c = root->children.node; c != NULL; c = c->next) {
                    GvTagSummary *s = FindSummary(c, tag);
                    if (s != NULL) {
                        count += s->toggleCount;
                    }
                }
            } else {
                for (GvTextLine *l = root->children.line; l != NULL; l = l->next) {
                    for (GvTextSegment *s = l->segments; s != NULL; s = s->next) {
                        if (IsToggle(s) && s->body.toggle.tag == tag) {
                            count++;
                        }
                    }
                }
            }
            if (count != tag->toggleCount) {
                Fail("GvBTreeCheck toggleCount (%d) wrong for \"%s\" should be (%d)",
                     tag->toggleCount, tag->name, count);
                return checkMessage;
            }
            // Follows the count tests with a walk over the whole text, which checks the order and
            // place of the single toggles.
            if (CheckTagToggles(tree, tag)) {
                return checkMessage;
            }
        }
    }
    // Runs after the tag loop, since its test for roots placed too high compares against the tags'
    // toggle counts, which have been verified by then when the tree has a text.
    if (CheckNodeConsistency(tree->rootNode)) {
        return checkMessage;
    }
    if (tree->rootNode->numLines < 2) {
        Fail("GvBTreeCheck: less than 2 lines in tree");
        return checkMessage;
    }
    // The last line may hold only marks, "off" toggles and a single newline. Line numbers start at
    // 0, hence the - 1.
    GvTextLine *last = GvBTreeFindLine(tree, tree->rootNode->numLines - 1);
    GvTextSegment *s = last->segments;
    // The loop needs no test for NULL: the node check has shown that every line ends with a
    // character segment, which stops it. An "on" toggle also stops it and is reported as a bogus
    // type.
    while (s->type == &gvTextToggleOffType || s->type->name[0] == 'm') {
        s = s->next;
    }
    if (s->type != &gvTextCharType) {
        Fail("GvBTreeCheck: last line has bogus segment type");
        return checkMessage;
    }
    if (s->next != NULL) {
        Fail("GvBTreeCheck: last line has too many segments");
        return checkMessage;
    }
    if (s->size != 1) {
        Fail("GvBTreeCheck: last line has wrong # characters: %d", s->size);
        return checkMessage;
    }
    if (GV_SEG_CHARS(s)[0] != '\n') {
        Fail("GvBTreeCheck: last line had bad value: %s", GV_SEG_CHARS(s));
        return checkMessage;
    }
    return NULL;
}

/* Runs the checker and panics on the first violation. */
void GvBTreeCheck(GvBTree *tree)
{
    const char *msg = GvBTreeCheckMessage(tree);
    if (msg != NULL) {
        // The message goes through "%s" because it may contain a tag name, and a percent sign in
        // that name must not be read as a format.
        Tcl_Panic("%s", msg);
    }
}
