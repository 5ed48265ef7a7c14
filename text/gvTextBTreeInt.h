/*
 * gvTextBTreeInt.h --
 *
 *	Procedures shared by the two files of the text B-tree (gvTextBTree.cpp and
 *	gvTextBTreeTags.cpp); not used elsewhere.
 */
#ifndef GV_TEXT_BTREE_INT_H
#define GV_TEXT_BTREE_INT_H

#include "gvText.h"

/*
 * The allocator of lines, character segments and nodes (gvTextPool.cpp). Sizes are rounded up
 * to a grain of one pointer; blocks up to GV_POOL_MAX bytes come from the pool, larger ones
 * from Tcl_Alloc. A block is freed with the size it was allocated with.
 */
#define GV_POOL_GRAIN sizeof(void *)
#define GV_POOL_MAX 512
#define GV_POOL_CLASSES (GV_POOL_MAX / GV_POOL_GRAIN)

#define GV_POOL_SMALL (8 * GV_POOL_GRAIN)

struct PoolChunk;

/* The unused rest of the chunk that blocks of one range of sizes are carved from. */
typedef struct GvTextPoolRegion {
    char *bump;   /* the next free byte; NULL: no chunk yet */
    char *end;    /* the end of the chunk */
    size_t bytes; /* bytes of all chunks this region has had */
} GvTextPoolRegion;

/*
 * GvTextPool: one per thread, Tcl thread data (zeroed when first used). Its chunks are freed
 * when its last block is freed.
 */
typedef struct GvTextPool {
    void *freeLists[GV_POOL_CLASSES + 1]; /* [n]: free blocks of n grains, linked through
                                           * their first word; NULL: none */
    /* [0]: where blocks of up to GV_POOL_SMALL bytes are carved; [1]: the others */
    GvTextPoolRegion regions[2];
    struct PoolChunk *chunks; /* every chunk, newest first; NULL: none */
    size_t chunkBytes;        /* bytes of all chunks */
    size_t liveBlocks;        /* blocks handed out and not yet freed */
} GvTextPool;

GV_INTERN GvTextPool *GvpTextPoolGet(void);
GV_INTERN void *GvpTextPoolCarve(GvTextPool *pool, size_t size);
GV_INTERN void GvpTextPoolRelease(GvTextPool *pool);

/* size rounded up to the grain. */
static inline size_t GvpTextPoolRound(size_t size)
{
    return (size + GV_POOL_GRAIN - 1) & ~(size_t)(GV_POOL_GRAIN - 1);
}

/* A block of size bytes (at least one pointer), from the class's free list when it has one. */
static inline void *GvpTextPoolAlloc(GvTextPool *pool, size_t size)
{
    size = GvpTextPoolRound(size);
    if (size <= GV_POOL_MAX) {
        void **head = &pool->freeLists[size / GV_POOL_GRAIN];
        void *p = *head;
        if (p != NULL) {
            *head = *(void **)p;
            pool->liveBlocks++;
            return p;
        }
    }
    return GvpTextPoolCarve(pool, size);
}

/* Frees a block allocated with the same size; the last free of a pool releases its chunks. */
static inline void GvpTextPoolFree(GvTextPool *pool, void *p, size_t size)
{
    size = GvpTextPoolRound(size);
    if (size > GV_POOL_MAX) {
        Tcl_Free((char *)p);
        return;
    }
    void **head = &pool->freeLists[size / GV_POOL_GRAIN];
    *(void **)p = *head;
    *head = p;
    if (--pool->liveBlocks == 0) {
        GvpTextPoolRelease(pool);
    }
}

/* The most children a node has when the tree is at rest. */
#define GV_BTREE_MAX_CHILDREN 12

/*
 * GvBTreeUpper: the record of a node above level 0. It starts with the node and carries a copy
 * of its children's pointers and line counts in order, so that the way down to a line reads one
 * record per level instead of every child on the way. Allocated and freed with the node
 * (NewNode/FreeNode, by level). The copy is current when node.indexed is 1, which holds
 * whenever the tree is at rest (the checker verifies it); edits keep it through AddLines,
 * UnlinkLine and IndexNode.
 */
typedef struct GvBTreeUpper {
    GvBTreeNode node;
    int kidLines[GV_BTREE_MAX_CHILDREN];         /* the children's numLines, first to last */
    GvTextLine *kidFirst[GV_BTREE_MAX_CHILDREN]; /* level 1: their first lines (so the way
                                                  * down skips the level-0 record) */
    GvBTreeNode *kids[GV_BTREE_MAX_CHILDREN];    /* the children */
} GvBTreeUpper;

/* The upper record of a node of level > 0. */
static inline GvBTreeUpper *GvpUpper(GvBTreeNode *nodePtr)
{
    return (GvBTreeUpper *)nodePtr;
}

extern "C" {
GvTextSegment *GvpTextNewToggle(GvTextTag *tag, int on);
GvTextSegment *GvpSplitSeg(GvTextIndex *indexPtr);
void GvpTidyLine(GvTextLine *linePtr);
void GvpChangeNodeToggleCount(GvBTreeNode *nodePtr, GvTextTag *tag, int delta);
const char *GvpCharCheck(GvTextSegment *segPtr);
const char *GvpToggleCheck(GvTextSegment *segPtr, GvTextLine *linePtr);
int GvpCountLineChars(const GvTextLine *linePtr);
}

#endif /* GV_TEXT_BTREE_INT_H */
