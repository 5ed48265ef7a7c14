/*
 * gvGrid.cpp --
 *
 *	The grid geometry manager behind the "grid" command. The slaves of a master occupy
 *	rectangles of cells in rows and columns; each row and column (a slot) may carry a
 *	minimum size, a pad and a weight. A layout pass computes the size of every slot from the
 *	slaves' requested sizes, asks the master for the total, hands extra or missing space to
 *	the slots by weight and places each slave in its cells according to its pads and
 *	stickiness. Every change only marks the master and schedules one idle pass.
 */
#include "gvInt.h"
#include "gvGeom.h"
#include "gvPort.h"
#include <stdio.h>
#include <string.h>

/* Slot arrays: initial length, growth step, and the largest index allowed. */
#define GV_GRID_TYPICAL 25
#define GV_GRID_PREALLOC 10
#define GV_GRID_MAX_INDEX 9999

/* GvGridder.sticky */
#define GV_STICK_N 1
#define GV_STICK_E 2
#define GV_STICK_S 4
#define GV_STICK_W 8

/* GvGridder.flags */
#define GV_GRID_RELAYOUT_PENDING 1
#define GV_GRID_DONT_PROPAGATE 2

enum { GV_GRID_COLUMN, GV_GRID_ROW };

/*
 * GvGridSlot: the constraints and the computed edge of one row or column. Lives inside the
 * slot arrays of a GvGridMaster; never allocated alone.
 */
typedef struct GvGridSlot {
    int minSize; /* minimum size in pixels (may be negative: no sign check) */
    int weight;  /* share of extra or missing space, >= 0 */
    int pad;     /* added to the size of single-span slaves in this slot */
    int offset;  /* right or bottom edge of the slot, from the layout start */
    int temp;    /* scratch weight while shrinking */
} GvGridSlot;

/*
 * GvGridMaster: the row and column data of a window used as a grid master. Allocated by
 * InitMasterData (Tcl_Alloc, slot arrays too) and freed with its GvGridder in FreeGridder.
 * The arrays are never NULL.
 */
typedef struct GvGridMaster {
    GvGridSlot *columnPtr; /* column slots, columnSpace entries */
    GvGridSlot *rowPtr;    /* row slots, rowSpace entries */
    int columnEnd;         /* columns covered by slaves */
    int columnMax;         /* one more than the highest constrained column */
    int columnSpace;       /* allocated length of columnPtr */
    int rowEnd, rowMax, rowSpace;
    int startX, startY; /* top-left corner of the layout inside the master */
} GvGridMaster;

/*
 * GvGridder: the grid data of one window, as slave and as master. Allocated by GetGridder
 * (Tcl_Alloc) on first lookup and kept in the display's gridTable; freed through
 * Tcl_EventuallyFree (FreeGridder) when its window dies, so that a running pass that holds
 * it with Tcl_Preserve still finds it valid. NULL links mean "none"; window is NULL once the
 * window is gone; masterData is NULL until the window is first used as a master.
 */
typedef struct GvGridder {
    Gv_Window window;          /* the window; NULL after its destruction */
    struct GvGridder *master;  /* the master it is gridded in; NULL = not gridded */
    struct GvGridder *next;    /* next slave of the same master */
    struct GvGridder *slaves;  /* first slave (newest first), when a master */
    GvGridMaster *masterData;  /* row and column data, or NULL */
    int column, row;           /* top-left cell; -1 = not yet assigned */
    int columnspan, rowspan;   /* cells covered, >= 1 */
    int padX, padY;            /* external pad, total of both sides */
    int iPadX, iPadY;          /* internal pad, total of both sides */
    int sticky;                /* GV_STICK_* */
    int doubleBorder;          /* twice the border width as last seen */
    int *abortPtr;             /* abort flag of the pass running for this master, or NULL */
    int flags;                 /* GV_GRID_* */
    struct GvGridder *binNext; /* scratch link while resolving one axis */
    int size;                  /* scratch: size along the axis being resolved */
} GvGridder;

GV_LOCAL void GridRequestProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void GridLostSlaveProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void GridStructureProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void ArrangeGrid(ClientData clientData);

static const Gv_GeometryManager gridMgrType = {"grid", GridRequestProc, GridLostSlaveProc};

GV_LOCAL void FreeGridder(char *blockPtr);
static const GvGeomKind gridKind = {"grid", &gridMgrType, GV_GRID_RELAYOUT_PENDING, ArrangeGrid,
                                    FreeGridder};

/* Is the word (of the given length, >= min) a prefix of name? */
GV_LOCAL int IsPrefix(const char *word, size_t length, const char *name, size_t min = 1)
{
    return length >= min && strncmp(word, name, length) == 0;
}

/*
 * GetGridder --
 *	The grid record of a window, made (with defaults and the structure handler) when the
 *	window has none yet.
 */
GV_LOCAL GvGridder *GetGridder(Gv_Window gvwin)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (!dispPtr->gridInit) {
        dispPtr->gridInit = 1;
        Tcl_InitHashTable(&dispPtr->gridTable, TCL_ONE_WORD_KEYS);
    }
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&dispPtr->gridTable, (char *)gvwin, &isNew);
    if (!isNew) {
        return (GvGridder *)Tcl_GetHashValue(hPtr);
    }
    GvGridder *g = (GvGridder *)Tcl_Alloc(sizeof(GvGridder));
    memset(g, 0, sizeof(GvGridder));
    g->window = gvwin;
    g->column = g->row = -1;
    g->columnspan = g->rowspan = 1;
    g->doubleBorder = 2 * gvwin->changes.border_width;
    Tcl_SetHashValue(hPtr, g);
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, GridStructureProc, g);
    return g;
}

/* Gives a record its master data (both slot arrays zeroed) unless it has it already. */
GV_LOCAL void InitMasterData(GvGridder *g)
{
    if (g->masterData != NULL) {
        return;
    }
    GvGridMaster *m = (GvGridMaster *)Tcl_Alloc(sizeof(GvGridMaster));
    memset(m, 0, sizeof(GvGridMaster));
    size_t bytes = GV_GRID_TYPICAL * sizeof(GvGridSlot);
    m->columnPtr = (GvGridSlot *)Tcl_Alloc(bytes);
    memset(m->columnPtr, 0, bytes);
    m->rowPtr = (GvGridSlot *)Tcl_Alloc(bytes);
    memset(m->rowPtr, 0, bytes);
    m->columnSpace = m->rowSpace = GV_GRID_TYPICAL;
    g->masterData = m;
}

/* Frees a record with its master data (the Tcl_EventuallyFree procedure). */
GV_LOCAL void FreeGridder(char *blockPtr)
{
    GvGridder *g = (GvGridder *)blockPtr;
    if (g->masterData != NULL) {
        Tcl_Free((char *)g->masterData->columnPtr);
        Tcl_Free((char *)g->masterData->rowPtr);
        Tcl_Free((char *)g->masterData);
    }
    Tcl_Free((char *)g);
}

/*
 * GrowSlots --
 *	Makes index valid in one slot array of the master data (index + GV_GRID_PREALLOC
 *	entries when it has to grow; the new entries are zeroed).
 */
GV_LOCAL void GrowSlots(GvGridMaster *m, int type, int index)
{
    GvGridSlot **arrPtr = (type == GV_GRID_COLUMN) ? &m->columnPtr : &m->rowPtr;
    int *spacePtr = (type == GV_GRID_COLUMN) ? &m->columnSpace : &m->rowSpace;
    if (index < *spacePtr) {
        return;
    }
    int newSpace = index + GV_GRID_PREALLOC;
    GvGridSlot *n = (GvGridSlot *)Tcl_Alloc(newSpace * sizeof(GvGridSlot));
    memcpy(n, *arrPtr, *spacePtr * sizeof(GvGridSlot));
    memset(n + *spacePtr, 0, (newSpace - *spacePtr) * sizeof(GvGridSlot));
    Tcl_Free((char *)*arrPtr);
    *arrPtr = n;
    *spacePtr = newSpace;
}

/*
 * SetGridSize --
 *	Recomputes columnEnd and rowEnd from the slaves and makes those indices valid.
 */
GV_LOCAL void SetGridSize(GvGridder *masterPtr)
{
    int maxX = 0, maxY = 0;
    for (GvGridder *s = masterPtr->slaves; s != NULL; s = s->next) {
        if (s->column + s->columnspan > maxX) {
            maxX = s->column + s->columnspan;
        }
        if (s->row + s->rowspan > maxY) {
            maxY = s->row + s->rowspan;
        }
    }
    GvGridMaster *m = masterPtr->masterData;
    m->columnEnd = maxX;
    m->rowEnd = maxY;
    GrowSlots(m, GV_GRID_COLUMN, maxX);
    GrowSlots(m, GV_GRID_ROW, maxY);
}

/* A slave's requested size changed: lay its master out again. */
GV_LOCAL void GridRequestProc(ClientData clientData, Gv_Window)
{
    GvGeomSlaveRequest((GvGridder *)clientData, &gridKind);
}

/* Another manager took the slave. */
GV_LOCAL void GridLostSlaveProc(ClientData clientData, Gv_Window gvwin)
{
    GvGeomLostSlave((GvGridder *)clientData, gvwin, &gridKind);
}

/*
 * GvGridLayout: one entry of the scratch array used while resolving an axis. Lives on the
 * stack (below GV_GRID_TYPICAL entries) or in a block allocated for one call.
 */
typedef struct GvGridLayout {
    GvGridder *bin; /* slaves spanning several slots whose last slot this is */
    int minSize, pad, weight;
    int minOffset, maxOffset;
} GvGridLayout;

/*
 * ResolveConstraints --
 *	Computes the offsets of the slots of one axis from the slaves' requested sizes and the
 *	slot constraints, sharing the space of multi-slot slaves by weight. Stores the offsets
 *	in the master data and returns the size the axis needs.
 */
GV_LOCAL int ResolveConstraints(GvGridder *masterPtr, int type)
{
    GvGridMaster *m = masterPtr->masterData;
    GvGridSlot *slots;
    int constraintCount, slotCount;
    if (type == GV_GRID_COLUMN) {
        constraintCount = m->columnMax;
        slotCount = m->columnEnd;
        slots = m->columnPtr;
    } else {
        constraintCount = m->rowMax;
        slotCount = m->rowEnd;
        slots = m->rowPtr;
    }
    int gridCount = (constraintCount > slotCount) ? constraintCount : slotCount;
    if (gridCount <= 0) {
        return 0;
    }
    GvGridLayout local[GV_GRID_TYPICAL + 1];
    GvGridLayout *data = local;
    if (gridCount >= GV_GRID_TYPICAL) {
        data = (GvGridLayout *)Tcl_Alloc((gridCount + 1) * sizeof(GvGridLayout));
    }
    GvGridLayout *lay = data + 1; /* lay[-1] is the dummy entry */
    lay[-1].minOffset = lay[-1].maxOffset = 0;
    lay[-1].bin = NULL;
    lay[-1].minSize = lay[-1].pad = lay[-1].weight = 0;
    int slot;
    for (slot = 0; slot < gridCount; slot++) {
        lay[slot].bin = NULL;
        lay[slot].minOffset = lay[slot].maxOffset = 0;
        if (slot < constraintCount) {
            lay[slot].minSize = slots[slot].minSize;
            lay[slot].weight = slots[slot].weight;
            lay[slot].pad = slots[slot].pad;
        } else {
            lay[slot].minSize = lay[slot].weight = lay[slot].pad = 0;
        }
    }

    /* Single-slot slaves raise their slot's minimum; the others go into bins. */
    for (GvGridder *s = masterPtr->slaves; s != NULL; s = s->next) {
        int edge, span;
        if (type == GV_GRID_COLUMN) {
            span = s->columnspan;
            edge = s->column + span - 1;
            s->size = s->window->requestedWidth + s->padX + s->iPadX + s->doubleBorder;
        } else {
            span = s->rowspan;
            edge = s->row + span - 1;
            s->size = s->window->requestedHeight + s->padY + s->iPadY + s->doubleBorder;
        }
        if (span > 1) {
            s->binNext = lay[edge].bin;
            lay[edge].bin = s;
        } else if (s->size + lay[edge].pad > lay[edge].minSize) {
            lay[edge].minSize = s->size + lay[edge].pad;
        }
    }

    /* Minimum offsets, left to right. */
    int offset = 0;
    for (slot = 0; slot < gridCount; slot++) {
        lay[slot].minOffset = lay[slot].minSize + offset;
        for (GvGridder *s = lay[slot].bin; s != NULL; s = s->binNext) {
            int span = (type == GV_GRID_COLUMN) ? s->columnspan : s->rowspan;
            int required = s->size + lay[slot - span].minOffset;
            if (required > lay[slot].minOffset) {
                lay[slot].minOffset = required;
            }
        }
        offset = lay[slot].minOffset;
    }
    int requiredSize = offset;

    /* Maximum offsets, right to left. */
    for (slot = 0; slot < gridCount; slot++) {
        lay[slot].maxOffset = offset;
    }
    for (slot = gridCount - 1; slot > 0;) {
        for (GvGridder *s = lay[slot].bin; s != NULL; s = s->binNext) {
            int span = (type == GV_GRID_COLUMN) ? s->columnspan : s->rowspan;
            int require = offset - s->size;
            int startSlot = slot - span;
            if (startSlot >= 0 && require < lay[startSlot].maxOffset) {
                lay[startSlot].maxOffset = require;
            }
        }
        offset -= lay[slot].minSize;
        slot--;
        if (lay[slot].maxOffset < offset) {
            offset = lay[slot].maxOffset;
        } else {
            lay[slot].maxOffset = offset;
        }
    }

    /* Settle every range of slots whose edges may still move. */
    for (int start = 0; start < gridCount;) {
        if (lay[start].minOffset == lay[start].maxOffset) {
            start++;
            continue;
        }
        int end;
        for (end = start + 1; end < gridCount - 1; end++) {
            if (lay[end].minOffset == lay[end].maxOffset) {
                break;
            }
        }
        if (end >= gridCount) {
            end = gridCount - 1;
        }
        int totalWeight = 0, need = 0, noWeights = 0;
        for (slot = start; slot <= end; slot++) {
            totalWeight += lay[slot].weight;
            need += lay[slot].minSize;
        }
        int have = lay[end].maxOffset - lay[start - 1].minOffset;
        if (totalWeight == 0) {
            noWeights = 1;
            totalWeight = end - start + 1;
        }
        int weight = 0;
        for (slot = start; slot < end; slot++) {
            int diff = lay[slot].maxOffset - lay[slot].minOffset;
            weight += noWeights ? 1 : lay[slot].weight;
            if ((noWeights || lay[slot].weight > 0) && weight > 0 &&
                diff * totalWeight / weight < have - need) {
                have = diff * totalWeight / weight + need;
            }
        }
        weight = 0;
        for (slot = start; slot < end; slot++) {
            weight += noWeights ? 1 : lay[slot].weight;
            lay[slot].minOffset += (int)((double)(have - need) * weight / totalWeight + 0.5);
            lay[slot].minSize = lay[slot].minOffset - lay[slot - 1].minOffset;
        }
        lay[end].minSize = lay[end].minOffset - lay[end - 1].minOffset;
        for (slot = end; slot > start; slot--) {
            lay[slot - 1].maxOffset = lay[slot].maxOffset - lay[slot].minSize;
        }
        if (lay[start].minOffset != lay[start].maxOffset && end == start) {
            start++; /* cannot happen with consistent ranges; never loop forever */
        }
    }

    for (slot = 0; slot < gridCount; slot++) {
        slots[slot].offset = lay[slot].minOffset;
    }
    if (data != local) {
        Tcl_Free((char *)data);
    }
    return requiredSize;
}

/* The current size of slot i (offset minus the previous offset). */
GV_LOCAL int SlotSize(GvGridSlot *slots, int i)
{
    return (i == 0) ? slots[0].offset : slots[i].offset - slots[i - 1].offset;
}

/*
 * AdjustOffsets --
 *	Fits n slots to the real size by weight: extra space is shared by weight (centred when
 *	no slot has one), missing space is taken from the weighted slots down to their minimum.
 *	Returns the centring offset (0 unless all weights are 0 and there is extra space).
 */
GV_LOCAL int AdjustOffsets(int size, int n, GvGridSlot *slots)
{
    if (n <= 0) {
        return 0;
    }
    int diff = size - slots[n - 1].offset;
    if (diff == 0) {
        return 0;
    }
    int totalWeight = 0;
    for (int i = 0; i < n; i++) {
        totalWeight += slots[i].weight;
    }
    if (totalWeight == 0) {
        return (diff > 0) ? diff / 2 : 0;
    }
    if (diff > 0) {
        int weight = 0;
        for (int i = 0; i < n; i++) {
            weight += slots[i].weight;
            slots[i].offset += diff * weight / totalWeight;
        }
        return 0;
    }
    int minSize = 0;
    for (int i = 0; i < n; i++) {
        minSize += (slots[i].weight > 0) ? slots[i].minSize : SlotSize(slots, i);
    }
    if (size <= minSize) {
        int offset = 0;
        for (int i = 0; i < n; i++) {
            offset += (slots[i].weight > 0) ? slots[i].minSize : SlotSize(slots, i);
            slots[i].offset = offset;
        }
        return 0;
    }
    while (diff < 0) {
        totalWeight = 0;
        for (int i = 0; i < n; i++) {
            if (SlotSize(slots, i) > slots[i].minSize) {
                slots[i].temp = slots[i].weight;
                totalWeight += slots[i].weight;
            } else {
                slots[i].temp = 0;
            }
        }
        if (totalWeight == 0) {
            break;
        }
        int newDiff = diff;
        for (int i = 0; i < n; i++) {
            if (slots[i].temp == 0) {
                continue;
            }
            int maxDiff = totalWeight * (slots[i].minSize - SlotSize(slots, i)) / slots[i].temp;
            if (maxDiff > newDiff) {
                newDiff = maxDiff;
            }
        }
        if (newDiff >= 0) {
            break; /* no progress possible */
        }
        int weight = 0;
        for (int i = 0; i < n; i++) {
            weight += slots[i].temp;
            slots[i].offset += newDiff * weight / totalWeight;
        }
        diff -= newDiff;
    }
    return 0;
}

/*
 * AdjustForSticky --
 *	Places a slave inside its cell rectangle: the pads are taken off, then the slave keeps
 *	its natural size (requested size plus internal pad) unless its stickiness stretches it,
 *	and sits where its stickiness says (centred by default).
 */
GV_LOCAL void AdjustForSticky(GvGridder *s, int *xPtr, int *yPtr, int *wPtr, int *hPtr)
{
    int diffx = 0, diffy = 0;
    *xPtr += s->padX / 2;
    *wPtr -= s->padX;
    *yPtr += s->padY / 2;
    *hPtr -= s->padY;
    int natW = s->window->requestedWidth + s->iPadX;
    int natH = s->window->requestedHeight + s->iPadY;
    if (*wPtr > natW) {
        diffx = *wPtr - natW;
        *wPtr = natW;
    }
    if (*hPtr > natH) {
        diffy = *hPtr - natH;
        *hPtr = natH;
    }
    if ((s->sticky & GV_STICK_E) && (s->sticky & GV_STICK_W)) {
        *wPtr += diffx;
    }
    if ((s->sticky & GV_STICK_N) && (s->sticky & GV_STICK_S)) {
        *hPtr += diffy;
    }
    if (!(s->sticky & GV_STICK_W)) {
        *xPtr += (s->sticky & GV_STICK_E) ? diffx : diffx / 2;
    }
    if (!(s->sticky & GV_STICK_N)) {
        *yPtr += (s->sticky & GV_STICK_S) ? diffy : diffy / 2;
    }
}

/*
 * ArrangeGrid --
 *	Idle pass for one master: asks for the size its slaves need (and waits for the next pass
 *	when that changes the request), else fits the slots to the master and places the
 *	slaves. A nested pass or a change of the slave list stops this pass through the abort
 *	flag.
 */
GV_LOCAL void ArrangeGrid(ClientData clientData)
{
    GvGridder *masterPtr = (GvGridder *)clientData;
    masterPtr->flags &= ~GV_GRID_RELAYOUT_PENDING;
    if (masterPtr->slaves == NULL || masterPtr->masterData == NULL || masterPtr->window == NULL) {
        return;
    }
    if (masterPtr->abortPtr != NULL) {
        *masterPtr->abortPtr = 1;
    }
    int abort = 0;
    masterPtr->abortPtr = &abort;
    Tcl_Preserve(masterPtr);

    Gv_Window master = masterPtr->window;
    GvGridMaster *m = masterPtr->masterData;
    int ib = master->internalBorder;
    SetGridSize(masterPtr);
    int width = ResolveConstraints(masterPtr, GV_GRID_COLUMN) + 2 * ib;
    int height = ResolveConstraints(masterPtr, GV_GRID_ROW) + 2 * ib;
    /* Compare with what a request would store, so that tiny sizes do not ask again. */
    int reqW = GvClampRequest(width), reqH = GvClampRequest(height);
    if ((reqW != master->requestedWidth || reqH != master->requestedHeight) &&
        !(masterPtr->flags & GV_GRID_DONT_PROPAGATE)) {
        GvSlavesGeometryRequest(master, width, height);
        if (width > 1 && height > 1) {
            GvGeomSchedule(masterPtr, &gridKind);
        }
        goto done;
    }
    {
        int nCols = (m->columnEnd > m->columnMax) ? m->columnEnd : m->columnMax;
        int nRows = (m->rowEnd > m->rowMax) ? m->rowEnd : m->rowMax;
        m->startX = AdjustOffsets(master->changes.width - 2 * ib, nCols, m->columnPtr) + ib;
        m->startY = AdjustOffsets(master->changes.height - 2 * ib, nRows, m->rowPtr) + ib;

        /* The slaves' native windows move together when the pass is over. */
        GvpBeginChildMoves(master);
        for (GvGridder *s = masterPtr->slaves; s != NULL && !abort; s = s->next) {
            int col = s->column, row = s->row;
            int x = (col > 0) ? m->columnPtr[col - 1].offset : 0;
            int y = (row > 0) ? m->rowPtr[row - 1].offset : 0;
            int w = m->columnPtr[col + s->columnspan - 1].offset - x;
            int h = m->rowPtr[row + s->rowspan - 1].offset - y;
            x += m->startX;
            y += m->startY;
            AdjustForSticky(s, &x, &y, &w, &h);
            GvGeomPlaceSlave(master, s->window, x, y, w, h, &abort);
            if (abort) {
                break;
            }
        }
        GvpEndChildMoves(master);
    }
done:
    masterPtr->abortPtr = NULL;
    Tcl_Release(masterPtr);
}

/*
 * GridStructureProc --
 *	Structure events of any window with a grid record: size, border and mapping changes
 *	schedule passes, unmapping hides the slaves, destruction releases everything.
 */
GV_LOCAL void GridStructureProc(ClientData clientData, XEvent *eventPtr)
{
    GvGridder *g = (GvGridder *)clientData;
    if (g->window != NULL) {
        GvGeomStructureEvent(g, eventPtr, &gridKind, &g->window->displayRec->gridTable);
    }
}

/* Sets a message as the only content of the result and returns TCL_ERROR. */
GV_LOCAL int ValueError(Tcl_Interp *interp, const char *what, const char *value, const char *must)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad ", what, " value \"", value, "\": must be ", must, (char *)NULL);
    return TCL_ERROR;
}

/*
 * GetCell --
 *	Reads a row or column index (minimum 0) or span (minimum 1). Cells beyond the largest
 *	slot index are refused, so that a script cannot make the slot arrays huge.
 */
GV_LOCAL int GetCell(Tcl_Interp *interp, const char *what, const char *value, int min,
                     int *resultPtr)
{
    int tmp;
    if (Tcl_GetInt(interp, value, &tmp) != TCL_OK || tmp < min) {
        return ValueError(interp, what, value,
                          min ? "a positive integer" : "a non-negative integer");
    }
    if (tmp > GV_GRID_MAX_INDEX + min) {
        return ValueError(interp, what, value,
                          min ? "a positive integer up to 10000"
                              : "a non-negative integer "
                                "up to 9999");
    }
    *resultPtr = tmp;
    return TCL_OK;
}

/* Reads a pad distance (0 or more, kept within GV_MAX_REQUEST) resolved against gvwin. */
GV_LOCAL int GetPad(Tcl_Interp *interp, Gv_Window gvwin, const char *what, const char *value,
                    int *padPtr)
{
    int tmp;
    if (Gv_GetPixels(interp, gvwin, value, &tmp) != TCL_OK || tmp < 0) {
        return ValueError(interp, what, value, "positive screen distance");
    }
    *padPtr = GvClampPad(tmp);
    return TCL_OK;
}

/* Parses a stickiness string into GV_STICK_* bits; -1 when it is not valid. */
GV_LOCAL int StringToSticky(const char *string)
{
    int sticky = 0;
    for (const char *p = string; *p != '\0'; p++) {
        switch (*p) {
        case 'n':
        case 'N':
            sticky |= GV_STICK_N;
            break;
        case 'e':
        case 'E':
            sticky |= GV_STICK_E;
            break;
        case 's':
        case 'S':
            sticky |= GV_STICK_S;
            break;
        case 'w':
        case 'W':
            sticky |= GV_STICK_W;
            break;
        case ' ':
        case ',':
        case '\t':
        case '\r':
        case '\n':
            break;
        default:
            return -1;
        }
    }
    return sticky;
}

/*
 * ApplyOptions --
 *	Applies the option/value pairs of a configure command to one slave. -in sets *masterPtrPtr
 *	(with master data). TCL_ERROR with a message on a bad name or value.
 */
GV_LOCAL int ApplyOptions(Tcl_Interp *interp, Gv_Window mainWin, GvGridder *slavePtr,
                          GvGridder **masterPtrPtr, int argc, const char **argv)
{
    Gv_Window slave = slavePtr->window;
    for (int i = 0; i + 1 < argc; i += 2) {
        const char *opt = argv[i], *value = argv[i + 1];
        size_t length = strlen(opt);
        char c = (length >= 2) ? opt[1] : '\0';
        if (c == 'c' && IsPrefix(opt, length, "-column")) {
            if (GetCell(interp, "column", value, 0, &slavePtr->column) != TCL_OK) {
                return TCL_ERROR;
            }
        } else if (c == 'c' && IsPrefix(opt, length, "-columnspan")) {
            if (GetCell(interp, "columnspan", value, 1, &slavePtr->columnspan) != TCL_OK) {
                return TCL_ERROR;
            }
        } else if (c == 'i' && IsPrefix(opt, length, "-in")) {
            Gv_Window other = Gv_NameToWindow(interp, value, mainWin);
            if (other == NULL) {
                return TCL_ERROR;
            }
            if (other == slave) {
                Tcl_SetResult(interp, (char *)"Window can't be managed in itself", TCL_STATIC);
                return TCL_ERROR;
            }
            *masterPtrPtr = GetGridder(other);
            InitMasterData(*masterPtrPtr);
        } else if (c == 'i' && IsPrefix(opt, length, "-ipadx")) {
            int pad;
            if (GetPad(interp, slave, "ipadx", value, &pad) != TCL_OK) {
                return TCL_ERROR;
            }
            slavePtr->iPadX = 2 * pad;
        } else if (c == 'i' && IsPrefix(opt, length, "-ipady")) {
            int pad;
            if (GetPad(interp, slave, "ipady", value, &pad) != TCL_OK) {
                return TCL_ERROR;
            }
            slavePtr->iPadY = 2 * pad;
        } else if (c == 'p' && IsPrefix(opt, length, "-padx")) {
            int pad;
            if (GetPad(interp, slave, "padx", value, &pad) != TCL_OK) {
                return TCL_ERROR;
            }
            slavePtr->padX = 2 * pad;
        } else if (c == 'p' && IsPrefix(opt, length, "-pady")) {
            int pad;
            if (GetPad(interp, slave, "pady", value, &pad) != TCL_OK) {
                return TCL_ERROR;
            }
            slavePtr->padY = 2 * pad;
        } else if (c == 'r' && IsPrefix(opt, length, "-row")) {
            if (GetCell(interp, "grid", value, 0, &slavePtr->row) != TCL_OK) {
                return TCL_ERROR;
            }
        } else if (c == 'r' && IsPrefix(opt, length, "-rowspan")) {
            if (GetCell(interp, "rowspan", value, 1, &slavePtr->rowspan) != TCL_OK) {
                return TCL_ERROR;
            }
        } else if (c == 's' && IsPrefix(opt, length, "-sticky")) {
            int sticky = StringToSticky(value);
            if (sticky < 0) {
                Tcl_AppendResult(interp, "bad stickyness value \"", value,
                                 "\": must be a string containing n, e, s, and/or w", (char *)NULL);
                return TCL_ERROR;
            }
            slavePtr->sticky = sticky;
        } else {
            Tcl_AppendResult(interp, "unknown or ambiguous option \"", opt,
                             "\": must be -column, -columnspan, -in, -ipadx, -ipady, -padx, "
                             "-pady, -row, -rowspan, or -sticky",
                             (char *)NULL);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * CheckPlacement --
 *	A slave may be gridded only into its parent or a descendant of it, with no top-level
 *	window on the way, and never into a window whose own place depends on the slave (a
 *	descendant of the slave or a window gridded, directly or not, in the slave).
 */
GV_LOCAL int CheckPlacement(Tcl_Interp *interp, const char *name, GvGridder *slavePtr,
                            GvGridder *masterPtr)
{
    Gv_Window slave = slavePtr->window, master = masterPtr->window;
    int loop = 0;
    for (Gv_Window a = master; a != slave->parent; a = a->parent) {
        if (a == NULL || (a->flags & GV_WIN_TOPLEVEL)) {
            Tcl_AppendResult(interp, "can't put ", name, " inside ", master->path, (char *)NULL);
            return TCL_ERROR;
        }
        if (a == slave) {
            loop = 1;
        }
    }
    for (GvGridder *p = masterPtr->master; p != NULL && !loop; p = p->master) {
        if (p == slavePtr) {
            loop = 1;
        }
    }
    if (loop) {
        Tcl_AppendResult(interp, "can't put ", name, " inside ", master->path,
                         ", would cause management loop.", (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * ScanConfigure --
 *	Splits the words of a configure command into the slave and shortcut words (their count
 *	in *numWindowsPtr) and the option/value pairs. TCL_ERROR with a message on a bad word.
 */
GV_LOCAL int ScanConfigure(Tcl_Interp *interp, int argc, const char **argv, int *numWindowsPtr)
{
    int numWindows = 0, i;
    for (i = 0; i < argc; i++) {
        char first = argv[i][0];
        if (first == '.') {
            numWindows++;
            continue;
        }
        size_t length = strlen(argv[i]);
        if (length > 1 && first == '-') {
            break;
        }
        if (length > 1) {
            Tcl_AppendResult(interp, "unexpected parameter, \"", argv[i],
                             "\", in configure list. Should be window name or option",
                             (char *)NULL);
            return TCL_ERROR;
        }
        if (first == '-' && (numWindows == 0 || argv[i - 1][0] == 'x' || argv[i - 1][0] == '^')) {
            Tcl_SetResult(interp, (char *)"Must specify window before shortcut '-'.", TCL_STATIC);
            return TCL_ERROR;
        }
        if (first == '-' || first == 'x' || first == '^') {
            numWindows++;
            continue;
        }
        Tcl_AppendResult(interp, "invalid window shortcut, \"", argv[i],
                         "\" should be '-', 'x', or '^'", (char *)NULL);
        return TCL_ERROR;
    }
    if ((argc - numWindows) & 1) {
        Tcl_SetResult(interp, (char *)"extra option or option with no value", TCL_STATIC);
        return TCL_ERROR;
    }
    *numWindowsPtr = numWindows;
    return TCL_OK;
}

/*
 * CheckRange --
 *	Refuses a slave whose cells (after the defaults of this command) would reach past the
 *	last slot index, so that no slot array grows without bound. masterPtr may be NULL (the
 *	parent is used then; rows start at its current end).
 */
GV_LOCAL int CheckRange(Tcl_Interp *interp, const char *name, GvGridder *slavePtr,
                        GvGridder *masterPtr, int defaultColumn, int extraSpan)
{
    int column = (slavePtr->column == -1) ? defaultColumn : slavePtr->column;
    int row = slavePtr->row;
    if (row == -1) {
        row = (masterPtr != NULL && masterPtr->masterData != NULL) ? masterPtr->masterData->rowEnd
                                                                   : 0;
    }
    const char *what = NULL;
    if (column + slavePtr->columnspan + extraSpan > GV_GRID_MAX_INDEX + 1) {
        what = "column";
    } else if (row + slavePtr->rowspan > GV_GRID_MAX_INDEX + 1) {
        what = "row";
    }
    if (what != NULL) {
        Tcl_AppendResult(interp, "can't grid ", name, ": its cells would pass the last ", what,
                         " (9999)", (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* Undoes a failed placement: out of the master's list and free of the grid manager. */
GV_LOCAL void DropSlave(GvGridder *slavePtr)
{
    GvGeomUnlink(slavePtr, &gridKind);
    if (slavePtr->window->geomMgr == &gridMgrType) {
        Gv_ManageGeometry(slavePtr->window, NULL, NULL);
    }
}

/*
 * ExtendRowspans --
 *	The "^" words of a configure command: each run of them extends the slave just above
 *	by one row. TCL_ERROR with a message when there is no such slave.
 */
GV_LOCAL int ExtendRowspans(Tcl_Interp *interp, GvGridder *masterPtr, GvGridder **slaveRecs,
                            int numWindows, const char **argv)
{
    GvGridder *last = NULL;
    for (int j = 0; j < numWindows; j++) {
        if (argv[j][0] == '.') {
            last = slaveRecs[j];
        }
        if (argv[j][0] != '^') {
            continue;
        }
        if (masterPtr == NULL) {
            Tcl_SetResult(interp, (char *)"can't use '^', cant find master", TCL_STATIC);
            return TCL_ERROR;
        }
        int width = 1;
        while (j + width < numWindows && argv[j + width][0] == '^') {
            width++;
        }
        int lastRow, lastColumn;
        if (last == NULL) {
            SetGridSize(masterPtr);
            lastRow = masterPtr->masterData->rowEnd - 2;
            lastColumn = 0;
        } else {
            lastRow = last->row + last->rowspan - 2;
            lastColumn = last->column + last->columnspan;
        }
        GvGridder *s;
        for (s = masterPtr->slaves; s != NULL; s = s->next) {
            if (s->column == lastColumn && s->row + s->rowspan - 1 == lastRow &&
                s->columnspan <= width) {
                break;
            }
        }
        if (s == NULL) {
            Tcl_SetResult(interp, (char *)"can't find slave to extend with \"^\".", TCL_STATIC);
            return TCL_ERROR;
        }
        s->rowspan++;
        j += s->columnspan - 1;
        last = s;
    }
    return TCL_OK;
}

/*
 * ConfigureSlaves --
 *	The configure form: argv holds slave names and the shortcuts "-", "x" and "^", then
 *	option/value pairs that apply to every slave. Slaves without a cell get the next free
 *	columns of a new row. Slaves handled before an error stay configured.
 */
GV_LOCAL int ConfigureSlaves(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    int numWindows;
    if (ScanConfigure(interp, argc, argv, &numWindows) != TCL_OK) {
        return TCL_ERROR;
    }
    GvGridder *localRecs[16];
    GvGridder **slaveRecs = localRecs;
    if (numWindows > 16) {
        slaveRecs = (GvGridder **)Tcl_Alloc(numWindows * sizeof(GvGridder *));
    }
    int result = TCL_ERROR;
    int defaultColumn = 0;
    GvGridder *masterPtr = NULL;
    for (int j = 0; j < numWindows; j++) {
        slaveRecs[j] = NULL;
        char first = argv[j][0];
        if (first == '^' || first == 'x') {
            defaultColumn++;
            continue;
        }
        if (first == '-') {
            continue;
        }
        int extraSpan = 0;
        while (j + extraSpan + 1 < numWindows && argv[j + extraSpan + 1][0] == '-') {
            extraSpan++;
        }
        Gv_Window slave = Gv_NameToWindow(interp, argv[j], mainWin);
        if (slave == NULL) {
            goto done;
        }
        if (slave->flags & GV_WIN_TOPLEVEL) {
            Tcl_AppendResult(interp, "can't manage \"", argv[j], "\": it's a top-level window",
                             (char *)NULL);
            goto done;
        }
        GvGridder *slavePtr = GetGridder(slave);
        slaveRecs[j] = slavePtr;
        if (ApplyOptions(interp, mainWin, slavePtr, &masterPtr, argc - numWindows,
                         argv + numWindows) != TCL_OK) {
            goto done;
        }
        if (masterPtr == NULL) {
            masterPtr = slavePtr->master;
        }
        if (CheckRange(interp, argv[j], slavePtr, masterPtr, defaultColumn, extraSpan) != TCL_OK) {
            goto done;
        }
        if (masterPtr == NULL) {
            masterPtr = GetGridder(slave->parent);
        }
        InitMasterData(masterPtr);

        if (slavePtr->master != NULL && slavePtr->master != masterPtr) {
            if (slavePtr->master->window != slave->parent) {
                Gv_UnmaintainGeometry(slave, slavePtr->master->window);
            }
            GvGeomUnlink(slavePtr, &gridKind);
        }
        if (slavePtr->master == NULL) {
            slavePtr->next = masterPtr->slaves;
            masterPtr->slaves = slavePtr;
            slavePtr->master = masterPtr;
        }
        if (CheckPlacement(interp, argv[j], slavePtr, masterPtr) != TCL_OK) {
            DropSlave(slavePtr);
            goto done;
        }
        /*
         * The previous manager letting go may run a script that destroys the window or the
         * master, or grids the window elsewhere or forgets it: then it goes back here.
         */
        Tcl_Preserve(slavePtr);
        Tcl_Preserve(masterPtr);
        Gv_ManageGeometry(slave, &gridMgrType, slavePtr);
        int slaveAlive = (slavePtr->window != NULL);
        int alive = (slaveAlive && masterPtr->window != NULL);
        if (slaveAlive && !alive) {
            /* The master is gone: the window stays unmanaged. */
            Gv_ManageGeometry(slave, NULL, NULL);
        }
        if (alive && slavePtr->master != masterPtr) {
            if (slavePtr->master != NULL) {
                if (slavePtr->master->window != slave->parent) {
                    Gv_UnmaintainGeometry(slave, slavePtr->master->window);
                }
                GvGeomUnlink(slavePtr, &gridKind);
            }
            slavePtr->next = masterPtr->slaves;
            masterPtr->slaves = slavePtr;
            slavePtr->master = masterPtr;
        }
        Tcl_Release(masterPtr);
        Tcl_Release(slavePtr);
        if (!alive) {
            Tcl_SetObjResult(interp,
                             Tcl_NewStringObj("window was destroyed while grid took it over", -1));
            goto done;
        }
        /* Checked once the previous manager let go: it may have been the master's packer. */
        if (GvClaimGeometryMaster(interp, masterPtr->window, "grid") != TCL_OK) {
            DropSlave(slavePtr);
            Gv_UnmapWindow(slave);
            goto done;
        }
        /* A slave in a master's list is managed by the grid with its own record. */
        assert(slave->geomMgr == &gridMgrType && slave->geomMgrData == (ClientData)slavePtr);

        if (slavePtr->column == -1) {
            slavePtr->column = defaultColumn;
        }
        slavePtr->columnspan += extraSpan;
        if (slavePtr->row == -1) {
            slavePtr->row = masterPtr->masterData->rowEnd;
        }
        defaultColumn += slavePtr->columnspan;
        GvGeomAbortAndSchedule(masterPtr, &gridKind);
    }
    if (ExtendRowspans(interp, masterPtr, slaveRecs, numWindows, argv) != TCL_OK) {
        goto done;
    }
    if (masterPtr == NULL) {
        Tcl_SetResult(interp, (char *)"can't determine master window", TCL_STATIC);
        goto done;
    }
    SetGridSize(masterPtr);
    result = TCL_OK;
done:
    if (slaveRecs != localRecs) {
        Tcl_Free((char *)slaveRecs);
    }
    return result;
}

/* The master record of a named window for a query: NULL with an error if no such window. */
GV_LOCAL int LookupMaster(Tcl_Interp *interp, Gv_Window mainWin, const char *name,
                          GvGridder **masterPtrPtr)
{
    Gv_Window w = Gv_NameToWindow(interp, name, mainWin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    *masterPtrPtr = GetGridder(w);
    return TCL_OK;
}

/*
 * GridBbox --
 *	"grid bbox master ?column row ?column row??": the box of a range of cells in the
 *	master, from the offsets of the most recent layout pass.
 */
GV_LOCAL int GridBbox(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc != 3 && argc != 5 && argc != 7) {
        Tcl_AppendResult(interp, "wrong number of arguments: must be \"", argv[0],
                         " bbox master ?column row ?column row??\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvGridder *masterPtr;
    if (LookupMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (argc >= 5) {
        if (Tcl_GetInt(interp, argv[3], &c1) != TCL_OK ||
            Tcl_GetInt(interp, argv[4], &r1) != TCL_OK) {
            return TCL_ERROR;
        }
        c2 = c1;
        r2 = r1;
    }
    if (argc == 7) {
        if (Tcl_GetInt(interp, argv[5], &c2) != TCL_OK ||
            Tcl_GetInt(interp, argv[6], &r2) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    GvGridMaster *m = masterPtr->masterData;
    if (m == NULL) {
        Tcl_SetResult(interp, (char *)"0 0 0 0", TCL_STATIC);
        return TCL_OK;
    }
    SetGridSize(masterPtr);
    int endX = (m->columnEnd > m->columnMax) ? m->columnEnd : m->columnMax;
    int endY = (m->rowEnd > m->rowMax) ? m->rowEnd : m->rowMax;
    if (endX == 0 || endY == 0) {
        Tcl_SetResult(interp, (char *)"0 0 0 0", TCL_STATIC);
        return TCL_OK;
    }
    if (argc == 3) {
        c1 = r1 = 0;
        c2 = endX;
        r2 = endY;
    }
    if (c1 > c2) {
        int t = c1;
        c1 = c2;
        c2 = t;
    }
    if (r1 > r2) {
        int t = r1;
        r1 = r2;
        r2 = t;
    }
    GvGridSlot *cols = m->columnPtr, *rows = m->rowPtr;
    int x, y, w, h;
    x = (c1 <= 0) ? 0 : (c1 < endX) ? cols[c1 - 1].offset : cols[endX - 1].offset;
    y = (r1 <= 0) ? 0 : (r1 < endY) ? rows[r1 - 1].offset : rows[endY - 1].offset;
    w = (c2 < 0) ? 0 : (c2 >= endX) ? cols[endX - 1].offset - x : cols[c2].offset - x;
    h = (r2 < 0) ? 0 : (r2 >= endY) ? rows[endY - 1].offset - y : rows[r2].offset - y;
    char buf[100];
    snprintf(buf, sizeof(buf), "%d %d %d %d", x + m->startX, y + m->startY, w, h);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/* Releases a slave: no manager, no upkeep, out of its master's list, unmapped. */
GV_LOCAL void ForgetSlave(GvGridder *slavePtr)
{
    Gv_Window slave = slavePtr->window;
    Gv_ManageGeometry(slave, NULL, NULL);
    if (slavePtr->master->window != slave->parent) {
        Gv_UnmaintainGeometry(slave, slavePtr->master->window);
    }
    GvGeomUnlink(slavePtr, &gridKind);
    Gv_UnmapWindow(slave);
}

/*
 * GridForget --
 *	"grid forget|remove slave ?slave ...?": releases the gridded ones; forget also resets
 *	their settings, remove keeps them for a later configure.
 */
GV_LOCAL int GridForget(Tcl_Interp *interp, Gv_Window mainWin, int reset, int argc,
                        const char **argv)
{
    for (int i = 2; i < argc; i++) {
        Gv_Window slave = Gv_NameToWindow(interp, argv[i], mainWin);
        if (slave == NULL) {
            return TCL_ERROR;
        }
        GvGridder *s = GetGridder(slave);
        if (s->master == NULL) {
            continue;
        }
        if (reset) {
            s->column = s->row = -1;
            s->columnspan = s->rowspan = 1;
            s->padX = s->padY = s->iPadX = s->iPadY = 0;
            s->doubleBorder = 2 * slave->changes.border_width;
            s->sticky = 0;
            if (s->flags & GV_GRID_RELAYOUT_PENDING) {
                Tcl_CancelIdleCall(ArrangeGrid, s);
            }
            s->flags = 0;
        }
        ForgetSlave(s);
    }
    return TCL_OK;
}

/* "grid info slave": the slave's settings, empty when it is not gridded. */
GV_LOCAL int GridInfo(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " info window\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvGridder *s;
    if (LookupMaster(interp, mainWin, argv[2], &s) != TCL_OK) {
        return TCL_ERROR;
    }
    if (s->master == NULL) {
        return TCL_OK;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppendElement(&ds, "-in");
    Tcl_DStringAppendElement(&ds, s->master->window->path);
    char buf[200];
    snprintf(buf, sizeof(buf),
             " -column %d -row %d -columnspan %d -rowspan %d"
             " -ipadx %d -ipady %d -padx %d -pady %d -sticky ",
             s->column, s->row, s->columnspan, s->rowspan, s->iPadX / 2, s->iPadY / 2, s->padX / 2,
             s->padY / 2);
    Tcl_DStringAppend(&ds, buf, -1);
    char letters[5];
    int n = 0;
    if (s->sticky & GV_STICK_N) {
        letters[n++] = 'n';
    }
    if (s->sticky & GV_STICK_E) {
        letters[n++] = 'e';
    }
    if (s->sticky & GV_STICK_S) {
        letters[n++] = 's';
    }
    if (s->sticky & GV_STICK_W) {
        letters[n++] = 'w';
    }
    letters[n] = '\0';
    Tcl_DStringAppend(&ds, n ? letters : "{}", -1);
    Tcl_DStringResult(interp, &ds);
    return TCL_OK;
}

/*
 * GridLocation --
 *	"grid location master x y": the column and row of the cell containing the point, after
 *	running any layout pass still pending for the master.
 */
GV_LOCAL int GridLocation(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc != 5) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " location master x y\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvGridder *masterPtr;
    if (LookupMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    int x, y;
    if (Gv_GetPixels(interp, masterPtr->window, argv[3], &x) != TCL_OK ||
        Gv_GetPixels(interp, masterPtr->window, argv[4], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    GvGridMaster *m = masterPtr->masterData;
    if (m == NULL) {
        Tcl_SetResult(interp, (char *)"-1 -1", TCL_STATIC);
        return TCL_OK;
    }
    Tcl_Preserve(masterPtr);
    /* A pass may ask for a new size and schedule itself once more; a few rounds suffice. */
    for (int round = 0; round < 10 && (masterPtr->flags & GV_GRID_RELAYOUT_PENDING); round++) {
        Tcl_CancelIdleCall(ArrangeGrid, masterPtr);
        ArrangeGrid(masterPtr);
    }
    int dead = (masterPtr->window == NULL);
    Tcl_Release(masterPtr);
    if (dead) {
        Tcl_SetResult(interp, (char *)"-1 -1", TCL_STATIC);
        return TCL_OK;
    }
    SetGridSize(masterPtr);
    int endX = (m->columnEnd > m->columnMax) ? m->columnEnd : m->columnMax;
    int endY = (m->rowEnd > m->rowMax) ? m->rowEnd : m->rowMax;
    int col, row;
    if (x < m->startX) {
        col = -1;
    } else {
        x -= m->startX;
        for (col = 0; col < endX && m->columnPtr[col].offset < x; col++) {
        }
    }
    if (y < m->startY) {
        row = -1;
    } else {
        y -= m->startY;
        for (row = 0; row < endY && m->rowPtr[row].offset < y; row++) {
        }
    }
    char buf[50];
    snprintf(buf, sizeof(buf), "%d %d", col, row);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/* "grid propagate master ?boolean?" */
GV_LOCAL int GridPropagate(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc > 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " propagate window ?boolean?\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvGridder *masterPtr;
    if (LookupMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    if (argc == 3) {
        Tcl_SetResult(interp, (char *)((masterPtr->flags & GV_GRID_DONT_PROPAGATE) ? "0" : "1"),
                      TCL_STATIC);
        return TCL_OK;
    }
    int propagate;
    if (Tcl_GetBoolean(interp, argv[3], &propagate) != TCL_OK) {
        return TCL_ERROR;
    }
    int old = !(masterPtr->flags & GV_GRID_DONT_PROPAGATE);
    if (propagate != old) {
        if (propagate) {
            masterPtr->flags &= ~GV_GRID_DONT_PROPAGATE;
        } else {
            masterPtr->flags |= GV_GRID_DONT_PROPAGATE;
        }
        GvGeomAbortAndSchedule(masterPtr, &gridKind);
    }
    return TCL_OK;
}

/*
 * SlotOption --
 *	Matches a slot option word: 0 -minsize, 1 -weight, 2 -pad, -1 with a message.
 */
GV_LOCAL int SlotOption(Tcl_Interp *interp, const char *opt)
{
    size_t length = strlen(opt);
    if (opt[0] != '-' || length < 2) {
        Tcl_AppendResult(interp, "invalid arg \"", opt, "\" :expecting -minsize, -pad, or -weight.",
                         (char *)NULL);
        return -1;
    }
    if (IsPrefix(opt, length, "-minsize")) {
        return 0;
    }
    if (IsPrefix(opt, length, "-weight")) {
        return 1;
    }
    if (IsPrefix(opt, length, "-pad")) {
        return 2;
    }
    Tcl_AppendResult(interp, "invalid arg \"", opt, "\": expecting -minsize, -pad, or -weight.",
                     (char *)NULL);
    return -1;
}

/*
 * GridSlotConfigure --
 *	"grid columnconfigure|rowconfigure master index ?-option value ...?": queries the
 *	constraints of one slot, or sets them for every index of the list.
 */
GV_LOCAL int GridSlotConfigure(Tcl_Interp *interp, Gv_Window mainWin, int type, int argc,
                               const char **argv)
{
    if (argc < 4 || (argc > 5 && (argc & 1))) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ", argv[1],
                         " master index ?-option value...?\"", (char *)NULL);
        return TCL_ERROR;
    }
    GvGridder *masterPtr;
    if (LookupMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    int count;
    const char **indices;
    if (Tcl_SplitList(interp, argv[3], &count, &indices) != TCL_OK) {
        return TCL_ERROR;
    }
    int result = TCL_ERROR;
    if (argc <= 5 && count != 1) {
        Tcl_AppendResult(interp, argv[3], " must be a single element.", (char *)NULL);
        goto done;
    }
    InitMasterData(masterPtr);
    {
        GvGridMaster *m = masterPtr->masterData;
        int *maxPtr = (type == GV_GRID_COLUMN) ? &m->columnMax : &m->rowMax;
        for (int k = 0; k < count; k++) {
            int index;
            if (Tcl_GetInt(interp, indices[k], &index) != TCL_OK) {
                goto done;
            }
            if (argc <= 5) {
                /* Query one slot (zeros beyond the configured ones). */
                GvGridSlot *slot = NULL;
                if (index >= 0 && index < *maxPtr) {
                    slot = (type == GV_GRID_COLUMN) ? &m->columnPtr[index] : &m->rowPtr[index];
                }
                int vals[3] = {0, 0, 0};
                if (slot != NULL) {
                    vals[0] = slot->minSize;
                    vals[1] = slot->weight;
                    vals[2] = slot->pad;
                }
                char buf[100];
                if (argc == 4) {
                    snprintf(buf, sizeof(buf), "-minsize %d -pad %d -weight %d", vals[0], vals[2],
                             vals[1]);
                } else {
                    int which = SlotOption(interp, argv[4]);
                    if (which < 0) {
                        goto done;
                    }
                    snprintf(buf, sizeof(buf), "%d", vals[which]);
                }
                Tcl_SetResult(interp, buf, TCL_VOLATILE);
                continue;
            }
            if (index < 0 || index > GV_GRID_MAX_INDEX) {
                Tcl_AppendResult(interp, argv[0], " ", argv[1], ": \"", indices[k],
                                 "\" is out of range", (char *)NULL);
                goto done;
            }
            GrowSlots(m, type, index);
            if (index + 1 > *maxPtr) {
                *maxPtr = index + 1;
            }
            GvGridSlot *slot = (type == GV_GRID_COLUMN) ? &m->columnPtr[index] : &m->rowPtr[index];
            for (int i = 4; i + 1 < argc; i += 2) {
                int which = SlotOption(interp, argv[i]);
                int value;
                if (which < 0) {
                    goto done;
                }
                if (which == 1) {
                    if (Tcl_GetInt(interp, argv[i + 1], &value) != TCL_OK) {
                        goto done;
                    }
                } else if (Gv_GetPixels(interp, masterPtr->window, argv[i + 1], &value) != TCL_OK) {
                    goto done;
                }
                if (which != 0 && value < 0) {
                    Tcl_ResetResult(interp);
                    Tcl_AppendResult(interp, "invalid arg \"", argv[i],
                                     "\": should be non-negative", (char *)NULL);
                    goto done;
                }
                if (which == 0) {
                    slot->minSize = value;
                } else if (which == 1) {
                    slot->weight = value;
                } else {
                    slot->pad = value;
                }
            }
        }
        if (argc > 5) {
            GvGridSlot *slots = (type == GV_GRID_COLUMN) ? m->columnPtr : m->rowPtr;
            while (*maxPtr > 0 && slots[*maxPtr - 1].minSize == 0 &&
                   slots[*maxPtr - 1].weight == 0 && slots[*maxPtr - 1].pad == 0) {
                (*maxPtr)--;
            }
            GvGeomAbortAndSchedule(masterPtr, &gridKind);
        }
    }
    result = TCL_OK;
done:
    Tcl_Free((char *)indices);
    return result;
}

/* "grid size master": the number of columns and rows. */
GV_LOCAL int GridSize(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " size window\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvGridder *masterPtr;
    if (LookupMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    GvGridMaster *m = masterPtr->masterData;
    if (m == NULL) {
        Tcl_SetResult(interp, (char *)"0 0", TCL_STATIC);
        return TCL_OK;
    }
    SetGridSize(masterPtr);
    char buf[50];
    snprintf(buf, sizeof(buf), "%d %d", (m->columnEnd > m->columnMax) ? m->columnEnd : m->columnMax,
             (m->rowEnd > m->rowMax) ? m->rowEnd : m->rowMax);
    Tcl_SetResult(interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/* "grid slaves master ?-row n? ?-column n?": the slaves, newest first, optionally filtered. */
GV_LOCAL int GridSlaves(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc < 3 || !(argc & 1)) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " slaves window ?-option value...?\"", (char *)NULL);
        return TCL_ERROR;
    }
    int column = -1, row = -1;
    for (int i = 3; i < argc; i += 2) {
        const char *opt = argv[i];
        size_t length = strlen(opt);
        if (opt[0] != '-' || length < 2) {
            Tcl_AppendResult(interp, "invalid args: should be \"", argv[0],
                             " slaves window ?-option value...?\"", (char *)NULL);
            return TCL_ERROR;
        }
        int value;
        if (Tcl_GetInt(interp, argv[i + 1], &value) != TCL_OK) {
            return TCL_ERROR;
        }
        if (value < 0) {
            Tcl_AppendResult(interp, opt, " is an invalid value: should NOT be < 0", (char *)NULL);
            return TCL_ERROR;
        }
        if (IsPrefix(opt, length, "-column")) {
            column = value;
        } else if (IsPrefix(opt, length, "-row")) {
            row = value;
        } else {
            Tcl_AppendResult(interp, opt, " is an invalid option: should be \"-row, -column\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
    }
    GvGridder *masterPtr;
    if (LookupMaster(interp, mainWin, argv[2], &masterPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    for (GvGridder *s = masterPtr->slaves; s != NULL; s = s->next) {
        if (column >= 0 && (s->column > column || s->column + s->columnspan - 1 < column)) {
            continue;
        }
        if (row >= 0 && (s->row > row || s->row + s->rowspan - 1 < row)) {
            continue;
        }
        Tcl_AppendElement(interp, s->window->path);
    }
    return TCL_OK;
}

/*
 * Gv_GridCmd --
 *	The "grid" command (client data: the main window). Dispatches to the subcommand named by
 *	the first argument; a window name or a shortcut selects the configure form.
 */
int Gv_GridCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window mainWin = (Gv_Window)clientData;
    if (argc >= 2) {
        char first = argv[1][0];
        if (first == '.' || first == 'x' || first == '^') {
            return ConfigureSlaves(interp, mainWin, argc - 1, argv + 1);
        }
    }
    if (argc < 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option arg ?arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    const char *sub = argv[1];
    size_t length = strlen(sub);
    char c = sub[0];
    if (c == 'b' && IsPrefix(sub, length, "bbox")) {
        return GridBbox(interp, mainWin, argc, argv);
    } else if (c == 'c' && IsPrefix(sub, length, "configure")) {
        if (argv[2][0] != '.') {
            Tcl_AppendResult(interp, "bad argument \"", argv[2], "\": must be name of window",
                             (char *)NULL);
            return TCL_ERROR;
        }
        return ConfigureSlaves(interp, mainWin, argc - 2, argv + 2);
    } else if (c == 'c' && IsPrefix(sub, length, "columnconfigure", 3)) {
        return GridSlotConfigure(interp, mainWin, GV_GRID_COLUMN, argc, argv);
    } else if (c == 'f' && IsPrefix(sub, length, "forget")) {
        return GridForget(interp, mainWin, 1, argc, argv);
    } else if (c == 'i' && IsPrefix(sub, length, "info")) {
        return GridInfo(interp, mainWin, argc, argv);
    } else if (c == 'l' && IsPrefix(sub, length, "location")) {
        return GridLocation(interp, mainWin, argc, argv);
    } else if (c == 'p' && IsPrefix(sub, length, "propagate")) {
        return GridPropagate(interp, mainWin, argc, argv);
    } else if (c == 'r' && IsPrefix(sub, length, "remove")) {
        return GridForget(interp, mainWin, 0, argc, argv);
    } else if (c == 'r' && IsPrefix(sub, length, "rowconfigure", 2)) {
        return GridSlotConfigure(interp, mainWin, GV_GRID_ROW, argc, argv);
    } else if (c == 's' && IsPrefix(sub, length, "size", 2)) {
        return GridSize(interp, mainWin, argc, argv);
    } else if (c == 's' && IsPrefix(sub, length, "slaves", 2)) {
        return GridSlaves(interp, mainWin, argc, argv);
    }
    Tcl_AppendResult(interp, "bad option \"", sub,
                     "\":  must be bbox, columnconfigure, configure, forget, info, location, "
                     "propagate, remove, rowconfigure, size, or slaves.",
                     (char *)NULL);
    return TCL_ERROR;
}
