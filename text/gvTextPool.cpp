/*
 * gvTextPool.cpp --
 *
 *	The allocator of the text tree's bulk records: lines, character segments and nodes. A
 *	text of short lines is mostly such records, and a general allocator rounds each up to a
 *	power of two with a header in front. Here the records are carved without any header from
 *	large chunks, in size classes one pointer apart, and freed blocks wait on a free list of
 *	their class. Small blocks (lines, nodes) and the others (character segments) are carved
 *	from separate chunks, so that lines made one after the other lie side by side in memory.
 *	Blocks larger than the biggest class come from Tcl_Alloc. There is one pool
 *	per thread (each thread's texts are used only by that thread); when its last block is
 *	freed, its chunks go back to the system.
 */
#include "gvTextBTreeInt.h"

/*
 * Sizes of a region's chunks: an eighth of what the region has (so that little of its newest
 * stands unused), at least the smallest, at most the largest.
 */
constexpr size_t SMALLEST_CHUNK = 16 * 1024;
constexpr size_t LARGEST_CHUNK = 1024 * 1024;

/*
 * PoolChunk: the header of one chunk, allocated with Tcl_Alloc by NewChunk and freed when the
 * pool becomes empty. The blocks follow the header.
 */
typedef struct PoolChunk {
    struct PoolChunk *next; /* the chunk allocated before; NULL for the first */
    size_t size;            /* bytes of the whole chunk, header included */
} PoolChunk;

static Tcl_ThreadDataKey poolKey;

/* The pool of the calling thread (zeroed thread data the first time). */
GvTextPool *GvpTextPoolGet(void)
{
    return (GvTextPool *)Tcl_GetThreadData(&poolKey, (int)sizeof(GvTextPool));
}

/*
 * Gets a new chunk and makes it the one blocks of the region are carved from; the rest of the
 * region's old chunk is lost.
 */
GV_LOCAL void NewChunk(GvTextPool *pool, GvTextPoolRegion *region, size_t need)
{
    size_t size = region->bytes / 8;
    size = size < SMALLEST_CHUNK ? SMALLEST_CHUNK : size > LARGEST_CHUNK ? LARGEST_CHUNK : size;
    size_t header = (sizeof(PoolChunk) + GV_POOL_GRAIN - 1) & ~(size_t)(GV_POOL_GRAIN - 1);
    if (size < header + need) {
        size = header + need;
    }
    PoolChunk *chunk = (PoolChunk *)Tcl_Alloc((unsigned)size);
    chunk->next = pool->chunks;
    chunk->size = size;
    pool->chunks = chunk;
    pool->chunkBytes += size;
    region->bytes += size;
    region->bump = (char *)chunk + header;
    region->end = (char *)chunk + size;
}

/* Slow path of GvpTextPoolAlloc: the class's free list is empty and the chunk is used up. */
void *GvpTextPoolCarve(GvTextPool *pool, size_t size)
{
    if (size > GV_POOL_MAX) {
        return Tcl_Alloc((unsigned)size);
    }
    GvTextPoolRegion *region = &pool->regions[size <= GV_POOL_SMALL ? 0 : 1];
    if ((size_t)(region->end - region->bump) < size) {
        NewChunk(pool, region, size);
    }
    void *p = region->bump;
    region->bump += size;
    pool->liveBlocks++;
    return p;
}

/* Frees every chunk of a pool whose blocks have all been freed, and empties its free lists. */
void GvpTextPoolRelease(GvTextPool *pool)
{
    while (pool->chunks != NULL) {
        PoolChunk *c = pool->chunks;
        pool->chunks = c->next;
        Tcl_Free((char *)c);
    }
    memset(pool, 0, sizeof(*pool));
}
