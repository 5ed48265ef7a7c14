/*
 * gvTextBTreeInt.h --
 *
 *	Procedures shared by the two files of the text B-tree (gvTextBTree.cpp and
 *	gvTextBTreeTags.cpp); not used elsewhere.
 */
#ifndef GV_TEXT_BTREE_INT_H
#define GV_TEXT_BTREE_INT_H

#include "gvText.h"

extern "C" {
GvTextSegment *GvpTextNewToggle(GvTextTag *tag, int on);
GvTextSegment *GvpSplitSeg(GvTextIndex *indexPtr);
void GvpTidyLine(GvTextLine *linePtr);
void GvpChangeNodeToggleCount(GvBTreeNode *nodePtr, GvTextTag *tag, int delta);
const char *GvpCharCheck(GvTextSegment *segPtr);
const char *GvpToggleCheck(GvTextSegment *segPtr, GvTextLine *linePtr);
}

#endif /* GV_TEXT_BTREE_INT_H */
