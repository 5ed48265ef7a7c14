/*
 * gvCanvGrid.cpp --
 *
 *	The canvas's spatial index: a uniform grid of square cells, each listing the items whose
 *	boxes touch it, so that area searches and picking look only at the items near the place
 *	asked about instead of walking the whole display list. Items whose boxes span very many
 *	cells are kept in one list of big items that every query looks at. Queries return the
 *	candidates in display-list order (by the order numbers the canvas keeps), so callers apply
 *	exactly the tests and order of a full walk.
 */
#include "gvCanvas.h"
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Cell size in canvas units, and the most cells an item is filed in before it counts as big. */
#define CELL_SHIFT 7
#define MAX_ITEM_CELLS 64

/*
 * GvGridCell: the items filed in one cell, in no particular order. Allocated when the first
 * item is filed in the cell, freed when its last item leaves or with the grid.
 */
typedef struct GvGridCell {
    int count;
    int capacity;
    Gv_Item **items;
} GvGridCell;

/*
 * GvCanvasGrid: the index of one canvas. Allocated by GvCanvasGridCreate, freed by
 * GvCanvasGridDelete with its cells. big lists the items filed as big.
 */
typedef struct GvCanvasGrid {
    Tcl_HashTable cells; /* one-word keys: packed cell x, y -> GvGridCell* */
    GvGridCell big;      /* items spanning more than MAX_ITEM_CELLS cells */
    Gv_Item **scratch;   /* collected candidates (reused) */
    int scratchSize;
} GvCanvasGrid;

/* Cell coordinate of a canvas coordinate, clamped to 16 bits. */
GV_LOCAL inline int CellOf(int v)
{
    int c = (v >= 0) ? (v >> CELL_SHIFT) : -((-v - 1) >> CELL_SHIFT) - 1;
    if (c < -32768) {
        c = -32768;
    } else if (c > 32767) {
        c = 32767;
    }
    return c;
}

GV_LOCAL inline char *CellKey(int cx, int cy)
{
    return (char *)(intptr_t)(((uint32_t)(uint16_t)cx << 16) | (uint32_t)(uint16_t)cy);
}

GV_LOCAL void CellAdd(GvGridCell *cell, Gv_Item *itemPtr)
{
    if (cell->count == cell->capacity) {
        cell->capacity = (cell->capacity == 0) ? 4 : 2 * cell->capacity;
        cell->items = (Gv_Item **)Tcl_Realloc((char *)cell->items,
                                              (unsigned)(cell->capacity * sizeof(Gv_Item *)));
    }
    cell->items[cell->count++] = itemPtr;
}

/* Removes an item from a cell; returns 1 when the cell became empty. */
GV_LOCAL int CellRemove(GvGridCell *cell, Gv_Item *itemPtr)
{
    for (int i = 0; i < cell->count; i++) {
        if (cell->items[i] == itemPtr) {
            cell->items[i] = cell->items[--cell->count];
            break;
        }
    }
    return cell->count == 0;
}

void GvCanvasGridCreate(GvCanvasRec *canvasPtr)
{
    GvCanvasGrid *grid = (GvCanvasGrid *)Tcl_Alloc(sizeof(GvCanvasGrid));
    memset(grid, 0, sizeof(GvCanvasGrid));
    Tcl_InitHashTable(&grid->cells, TCL_ONE_WORD_KEYS);
    canvasPtr->grid = grid;
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL; itemPtr = itemPtr->nextPtr) {
        itemPtr->cellX1 = 1;
        itemPtr->cellX2 = 0;
        GvCanvasGridUpdate(canvasPtr, itemPtr);
    }
}

void GvCanvasGridDelete(GvCanvasRec *canvasPtr)
{
    GvCanvasGrid *grid = canvasPtr->grid;
    if (grid == NULL) {
        return;
    }
    Tcl_HashSearch search;
    for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&grid->cells, &search); e != NULL;
         e = Tcl_NextHashEntry(&search)) {
        GvGridCell *cell = (GvGridCell *)Tcl_GetHashValue(e);
        Tcl_Free((char *)cell->items);
        Tcl_Free((char *)cell);
    }
    Tcl_DeleteHashTable(&grid->cells);
    if (grid->big.items != NULL) {
        Tcl_Free((char *)grid->big.items);
    }
    if (grid->scratch != NULL) {
        Tcl_Free((char *)grid->scratch);
    }
    Tcl_Free((char *)grid);
    canvasPtr->grid = NULL;
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL; itemPtr = itemPtr->nextPtr) {
        itemPtr->cellX1 = 1;
        itemPtr->cellX2 = 0;
    }
}

/* Marks for an item filed among the big items. */
#define BIG_MARK (-32768)

/* Takes an item out of the cells it is filed in. */
void GvCanvasGridRemove(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    GvCanvasGrid *grid = canvasPtr->grid;
    if (grid == NULL) {
        return;
    }
    if (itemPtr->cellX1 == BIG_MARK && itemPtr->cellX2 == BIG_MARK) {
        CellRemove(&grid->big, itemPtr);
    } else {
        for (int cx = itemPtr->cellX1; cx <= itemPtr->cellX2; cx++) {
            for (int cy = itemPtr->cellY1; cy <= itemPtr->cellY2; cy++) {
                Tcl_HashEntry *e = Tcl_FindHashEntry(&grid->cells, CellKey(cx, cy));
                if (e == NULL) {
                    continue;
                }
                GvGridCell *cell = (GvGridCell *)Tcl_GetHashValue(e);
                if (CellRemove(cell, itemPtr)) {
                    Tcl_Free((char *)cell->items);
                    Tcl_Free((char *)cell);
                    Tcl_DeleteHashEntry(e);
                }
            }
        }
    }
    itemPtr->cellX1 = 1;
    itemPtr->cellX2 = 0;
}

/*
 * GvCanvasGridUpdate --
 *	Files an item by its current box (inclusive of both edges), moving it when its cells
 *	changed. Cheap when nothing changed.
 */
void GvCanvasGridUpdate(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    GvCanvasGrid *grid = canvasPtr->grid;
    if (grid == NULL) {
        return;
    }
    int x1 = itemPtr->x1, x2 = itemPtr->x2, y1 = itemPtr->y1, y2 = itemPtr->y2;
    if (x2 < x1) {
        int t = x1;
        x1 = x2;
        x2 = t;
    }
    if (y2 < y1) {
        int t = y1;
        y1 = y2;
        y2 = t;
    }
    int cx1 = CellOf(x1), cx2 = CellOf(x2), cy1 = CellOf(y1), cy2 = CellOf(y2);
    long long cells = (long long)(cx2 - cx1 + 1) * (cy2 - cy1 + 1);
    int big = cells > MAX_ITEM_CELLS;
    if (big) {
        if (itemPtr->cellX1 == BIG_MARK && itemPtr->cellX2 == BIG_MARK) {
            return;
        }
    } else if (itemPtr->cellX1 == cx1 && itemPtr->cellX2 == cx2 && itemPtr->cellY1 == cy1 &&
               itemPtr->cellY2 == cy2) {
        return;
    }
    if (itemPtr->cellX1 <= itemPtr->cellX2) {
        GvCanvasGridRemove(canvasPtr, itemPtr);
    }
    if (big) {
        CellAdd(&grid->big, itemPtr);
        itemPtr->cellX1 = itemPtr->cellX2 = BIG_MARK;
        return;
    }
    for (int cx = cx1; cx <= cx2; cx++) {
        for (int cy = cy1; cy <= cy2; cy++) {
            int isNew;
            Tcl_HashEntry *e = Tcl_CreateHashEntry(&grid->cells, CellKey(cx, cy), &isNew);
            GvGridCell *cell;
            if (isNew) {
                cell = (GvGridCell *)Tcl_Alloc(sizeof(GvGridCell));
                memset(cell, 0, sizeof(GvGridCell));
                Tcl_SetHashValue(e, cell);
            } else {
                cell = (GvGridCell *)Tcl_GetHashValue(e);
            }
            CellAdd(cell, itemPtr);
        }
    }
    itemPtr->cellX1 = (short)cx1;
    itemPtr->cellX2 = (short)cx2;
    itemPtr->cellY1 = (short)cy1;
    itemPtr->cellY2 = (short)cy2;
}

GV_LOCAL int CompareOrder(const void *a, const void *b)
{
    int oa = (*(Gv_Item *const *)a)->order, ob = (*(Gv_Item *const *)b)->order;
    return (oa < ob) ? -1 : (oa > ob) ? 1 : 0;
}

/* Appends a cell's items to the scratch array. */
GV_LOCAL void TakeCell(GvCanvasGrid *grid, GvGridCell *cell, int *countPtr)
{
    if (*countPtr + cell->count > grid->scratchSize) {
        grid->scratchSize = 2 * (*countPtr + cell->count) + 16;
        grid->scratch = (Gv_Item **)Tcl_Realloc((char *)grid->scratch,
                                                (unsigned)(grid->scratchSize * sizeof(Gv_Item *)));
    }
    memcpy(grid->scratch + *countPtr, cell->items, (size_t)cell->count * sizeof(Gv_Item *));
    *countPtr += cell->count;
}

/*
 * GvCanvasGridCollect --
 *	The items whose filed cells touch the area x1..x2, y1..y2 (inclusive), each once, in
 *	display-list order, in an array owned by the grid (valid until the next query). Returns
 *	their number, or -1 when the canvas has no index (callers walk the list then).
 */
int GvCanvasGridCollect(GvCanvasRec *canvasPtr, int x1, int y1, int x2, int y2, Gv_Item ***itemsPtr)
{
    GvCanvasGrid *grid = canvasPtr->grid;
    if (grid == NULL) {
        return -1;
    }
    int cx1 = CellOf(x1), cx2 = CellOf(x2), cy1 = CellOf(y1), cy2 = CellOf(y2);
    if ((long long)(cx2 - cx1 + 1) * (cy2 - cy1 + 1) > grid->cells.numEntries) {
        /* A huge area: every filed cell is cheaper to look at than every covered one. */
        int count = 0;
        Tcl_HashSearch search;
        for (Tcl_HashEntry *e = Tcl_FirstHashEntry(&grid->cells, &search); e != NULL;
             e = Tcl_NextHashEntry(&search)) {
            uint32_t key = (uint32_t)(intptr_t)Tcl_GetHashKey(&grid->cells, e);
            int cx = (int16_t)(key >> 16), cy = (int16_t)(key & 0xffff);
            if (cx >= cx1 && cx <= cx2 && cy >= cy1 && cy <= cy2) {
                TakeCell(grid, (GvGridCell *)Tcl_GetHashValue(e), &count);
            }
        }
        TakeCell(grid, &grid->big, &count);
        qsort(grid->scratch, (size_t)count, sizeof(Gv_Item *), CompareOrder);
        int unique = 0;
        for (int i = 0; i < count; i++) {
            if (unique == 0 || grid->scratch[unique - 1] != grid->scratch[i]) {
                grid->scratch[unique++] = grid->scratch[i];
            }
        }
        *itemsPtr = grid->scratch;
        return unique;
    }
    int count = 0;
    for (int cx = cx1; cx <= cx2; cx++) {
        for (int cy = cy1; cy <= cy2; cy++) {
            Tcl_HashEntry *e = Tcl_FindHashEntry(&grid->cells, CellKey(cx, cy));
            if (e != NULL) {
                TakeCell(grid, (GvGridCell *)Tcl_GetHashValue(e), &count);
            }
        }
    }
    TakeCell(grid, &grid->big, &count);
    if (count > 1) {
        qsort(grid->scratch, (size_t)count, sizeof(Gv_Item *), CompareOrder);
    }
    int unique = 0;
    for (int i = 0; i < count; i++) {
        if (unique == 0 || grid->scratch[unique - 1] != grid->scratch[i]) {
            grid->scratch[unique++] = grid->scratch[i];
        }
    }
    *itemsPtr = grid->scratch;
    return unique;
}

/* Gives every item a fresh order number, bottom to top, with room between them. */
void GvCanvasRenumber(GvCanvasRec *canvasPtr)
{
    int order = 0;
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL; itemPtr = itemPtr->nextPtr) {
        itemPtr->order = order;
        order += 16;
    }
}

/* For item types: the item's box changed outside a canvas subcommand (an image resized). */
void GvCanvasItemBoxChanged(Gv_Canvas canvas, Gv_Item *itemPtr)
{
    GvCanvasGridUpdate(canvas, itemPtr);
}
