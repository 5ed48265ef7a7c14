/*
 * gvWinMove.cpp --
 *
 *	Batched moves of the native children of one master. A geometry manager that places many
 *	slaves in one pass opens a batch for the master; the moves and sizes of its mapped
 *	children are then only noted, and applied together when the batch ends. When it is
 *	certain that every moved child showed all of its own pixels before (no sibling over it,
 *	all of it inside the master, the master wholly visible), the children are moved without
 *	any redraw or copying by the window system, their old pixels are copied to the new places
 *	from one snapshot of the master, and only what no old pixels cover is invalidated: the
 *	children whose size changed and the parts of the master that nothing covers any more.
 *	Otherwise every noted move is made the plain way, each window repainted by the system.
 */
#include "gvWin.h"
#include <stdlib.h>

/*
 * GvWinMove: one noted child geometry. winPtr is NULL once the window was destroyed before
 * the batch ended.
 */
typedef struct GvWinMove {
    GvWindowRec *winPtr; /* the child, a native child of the batch's master */
    RECT old;            /* its native rectangle when it was first noted, master coordinates */
} GvWinMove;

/*
 * GvWinMoveBatch: an open batch. Allocated by GvpBeginChildMoves, freed by GvpEndChildMoves;
 * the thread state points at the innermost one, and a batch that opens inside another one
 * applies the outer batch's moves first, so only the innermost holds any. The master is
 * held (Tcl_Preserve) while the batch is open.
 */
typedef struct GvWinMoveBatch {
    GvWindowRec *master;          /* the master whose native children are moved */
    struct GvWinMoveBatch *outer; /* the batch that was open before this one, or NULL */
    GvWinMove *moves;             /* the noted moves (Tcl_Alloc), NULL while none */
    int count;                    /* moves in use */
    int space;                    /* moves allocated */
} GvWinMoveBatch;

/* What the batches did in this thread, for the tests (GvWinGetMoveStats). */
typedef struct GvWinMoveStats {
    int batches;   /* batches applied with at least one move */
    int copied;    /* children moved with their pixels copied */
    int repainted; /* children moved without copying and invalidated whole */
    int plain;     /* children moved the plain way (the batch could not copy) */
} GvWinMoveStats;

static Tcl_ThreadDataKey moveStatsKey;

GV_LOCAL GvWinMoveStats *MoveStats(void)
{
    return (GvWinMoveStats *)Tcl_GetThreadData(&moveStatsKey, sizeof(GvWinMoveStats));
}

/* The native handle of a window record, or NULL. */
GV_LOCAL HWND HandleOf(GvWindowRec *winPtr)
{
    return (winPtr->xid != None) ? (HWND)Gv_GetHWND(winPtr->xid) : NULL;
}

/* The native rectangle that the record's geometry gives, in the parent's coordinates. */
GV_LOCAL RECT RecordRect(GvWindowRec *winPtr)
{
    RECT r;
    r.left = GvWinClampCoord(winPtr->changes.x);
    r.top = GvWinClampCoord(winPtr->changes.y);
    r.right = r.left + GvWinClampSize(winPtr->changes.width);
    r.bottom = r.top + GvWinClampSize(winPtr->changes.height);
    return r;
}

/*
 * PaintsOwnPixels --
 *	1 when every pixel of the window and of its descendants is drawn by this toolkit: the
 *	toolkit's own windows and the owner-drawn button family, with no container of another
 *	program's window and no self-painting native control (the scroll bar) in the tree.
 */
GV_LOCAL int PaintsOwnPixels(GvWindowRec *winPtr)
{
    HWND hwnd = HandleOf(winPtr);
    if (hwnd == NULL || (winPtr->flags & (GV_WIN_TOPLEVEL | GV_WIN_CONTAINER | GV_WIN_EMBEDDED |
                                          GV_WIN_REPARENTED))) {
        return 0;
    }
    WNDPROC proc = (WNDPROC)GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
    if (proc != GvWinChildProc && proc != GvWinButtonWindowProc()) {
        return 0;
    }
    for (GvWindowRec *c = winPtr->firstChild; c != NULL; c = c->nextSibling) {
        if (!(c->flags & GV_WIN_TOPLEVEL) && c->xid != None && !PaintsOwnPixels(c)) {
            return 0;
        }
    }
    return 1;
}

/*
 * GvpBeginChildMoves --
 *	Opens a batch for the master: until the matching GvpEndChildMoves, the geometry changes
 *	of its mapped native children are noted instead of made (GvpDeferChildGeometry). The
 *	moves of a batch already open are applied first.
 */
void GvpBeginChildMoves(GvWindowRec *master)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    if (tsdPtr->moveBatch != NULL) {
        GvWinApplyChildMoves();
    }
    GvWinMoveBatch *batchPtr = (GvWinMoveBatch *)Tcl_Alloc(sizeof(GvWinMoveBatch));
    memset(batchPtr, 0, sizeof(GvWinMoveBatch));
    batchPtr->master = master;
    batchPtr->outer = tsdPtr->moveBatch;
    Tcl_Preserve(master);
    tsdPtr->moveBatch = batchPtr;
}

/*
 * GvpEndChildMoves --
 *	Applies the moves noted since the matching GvpBeginChildMoves and closes the batch; the
 *	batch open before it, if any, is the current one again.
 */
void GvpEndChildMoves(GvWindowRec *master)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    GvWinMoveBatch *batchPtr = tsdPtr->moveBatch;
    if (batchPtr == NULL || batchPtr->master != master) {
        Tcl_Panic("GvpEndChildMoves: no batch open for this master");
    }
    GvWinApplyChildMoves();
    tsdPtr->moveBatch = batchPtr->outer;
    if (batchPtr->moves != NULL) {
        Tcl_Free((char *)batchPtr->moves);
    }
    Tcl_Release(master);
    Tcl_Free((char *)batchPtr);
}

/*
 * GvpDeferChildGeometry --
 *	The record of a window now holds a new position or size; old* is the geometry it had.
 *	When a batch is open for the window's parent and the window is a mapped native child
 *	whose pixels are all the toolkit's, the change is noted for the end of the batch and 1
 *	is returned. Otherwise 0: the caller changes the native window at once.
 */
int GvpDeferChildGeometry(GvWindowRec *winPtr, int oldX, int oldY, int oldWidth, int oldHeight)
{
    GvWinMoveBatch *batchPtr = GvWinGetThreadState()->moveBatch;
    if (batchPtr == NULL || winPtr->parent != batchPtr->master ||
        !(winPtr->flags & GV_WIN_MAPPED) || (winPtr->flags & GV_WIN_DEAD)) {
        return 0;
    }
    GvWinDrawable *drawPtr = (GvWinDrawable *)winPtr->xid;
    if (drawPtr == NULL || drawPtr->type != GV_DRAWABLE_WINDOW) {
        return 0;
    }
    if (drawPtr->window.moveIndex > 0) {
        return 1; /* noted already: its old rectangle stays the first one */
    }
    if (!PaintsOwnPixels(winPtr)) {
        return 0;
    }
    if (batchPtr->count == batchPtr->space) {
        batchPtr->space = (batchPtr->space == 0) ? 64 : 2 * batchPtr->space;
        batchPtr->moves = (GvWinMove *)Tcl_Realloc((char *)batchPtr->moves,
                                                   (unsigned)batchPtr->space * sizeof(GvWinMove));
    }
    GvWinMove *movePtr = &batchPtr->moves[batchPtr->count++];
    movePtr->winPtr = winPtr;
    movePtr->old.left = GvWinClampCoord(oldX);
    movePtr->old.top = GvWinClampCoord(oldY);
    movePtr->old.right = movePtr->old.left + GvWinClampSize(oldWidth);
    movePtr->old.bottom = movePtr->old.top + GvWinClampSize(oldHeight);
    drawPtr->window.moveIndex = batchPtr->count;
    return 1;
}

/*
 * GvWinForgetChildMove --
 *	The window is being destroyed: a move noted for it is dropped. Nothing else happens.
 */
void GvWinForgetChildMove(GvWinDrawable *drawPtr)
{
    GvWinMoveBatch *batchPtr = GvWinGetThreadState()->moveBatch;
    int index = drawPtr->window.moveIndex;
    if (index > 0 && batchPtr != NULL && index <= batchPtr->count) {
        batchPtr->moves[index - 1].winPtr = NULL;
    }
    drawPtr->window.moveIndex = 0;
}

/*
 * GvWinMovePending --
 *	1 when a move of the window is noted and not yet made: anything else done to its native
 *	window must apply the batch first (GvWinApplyChildMoves).
 */
int GvWinMovePending(Window w)
{
    GvWinDrawable *drawPtr = (GvWinDrawable *)w;
    return drawPtr != NULL && drawPtr->type == GV_DRAWABLE_WINDOW && drawPtr->window.moveIndex > 0;
}

/* A child's rectangles before and after the batch, and whether it is one of the noted. */
typedef struct GvWinPlace {
    RECT now;   /* where the native window is */
    RECT after; /* where the record wants it */
    int noted;  /* 1 for a noted move */
} GvWinPlace;

GV_LOCAL int CompareLeft(const void *a, const void *b)
{
    const RECT *ra = *(const RECT *const *)a, *rb = *(const RECT *const *)b;
    return (ra->left < rb->left) ? -1 : (ra->left > rb->left) ? 1 : 0;
}

/*
 * AnyOverlap --
 *	1 when two of the n rectangles overlap (touching edges do not). Sorts an array of
 *	pointers to them by left edge and compares each only with those that start before it
 *	ends.
 */
GV_LOCAL int AnyOverlap(RECT **rects, int n)
{
    qsort(rects, (size_t)n, sizeof(RECT *), CompareLeft);
    for (int i = 0; i < n; i++) {
        const RECT *a = rects[i];
        for (int j = i + 1; j < n && rects[j]->left < a->right; j++) {
            const RECT *b = rects[j];
            if (b->top < a->bottom && a->top < b->bottom && b->right > b->left &&
                a->right > a->left) {
                return 1;
            }
        }
    }
    return 0;
}

GV_LOCAL int Inside(const RECT *r, const RECT *box)
{
    return r->left >= box->left && r->top >= box->top && r->right <= box->right &&
           r->bottom <= box->bottom;
}

/*
 * CollectPlaces --
 *	The mapped native children of the master with their rectangles now and after the batch.
 *	Returns the array (Tcl_Alloc, the caller frees it) and its length in *countPtr.
 */
GV_LOCAL GvWinPlace *CollectPlaces(GvWinMoveBatch *batchPtr, int *countPtr)
{
    int n = 0;
    for (GvWindowRec *c = batchPtr->master->firstChild; c != NULL; c = c->nextSibling) {
        n++;
    }
    GvWinPlace *places = (GvWinPlace *)Tcl_Alloc((unsigned)(n + 1) * sizeof(GvWinPlace));
    n = 0;
    for (GvWindowRec *c = batchPtr->master->firstChild; c != NULL; c = c->nextSibling) {
        if (c->xid == None || (c->flags & GV_WIN_TOPLEVEL)) {
            continue;
        }
        GvWinDrawable *drawPtr = (GvWinDrawable *)c->xid;
        int index = drawPtr->window.moveIndex;
        GvWinPlace *p = &places[n];
        if (index > 0) {
            p->now = batchPtr->moves[index - 1].old;
            p->noted = 1;
        } else if (c->flags & GV_WIN_MAPPED) {
            p->now = RecordRect(c);
            p->noted = 0;
        } else {
            continue;
        }
        /* A dead child stays where it is until the window system destroys it. */
        p->after = (c->flags & GV_WIN_DEAD) ? p->now : RecordRect(c);
        n++;
    }
    *countPtr = n;
    return places;
}

/*
 * CanCopy --
 *	1 when the old pixels of the noted children can be taken from the master's surface and
 *	put in their new places: no two mapped children overlap before or after the batch (so
 *	each shows all of its own pixels, and painting one covers no other), and the master's
 *	visible region is one rectangle (nothing over it), returned in *clipPtr.
 */
GV_LOCAL int CanCopy(HDC dc, GvWinPlace *places, int n, RECT *clipPtr)
{
    if (GetClipBox(dc, clipPtr) != SIMPLEREGION) {
        return 0;
    }
    RECT **rects = (RECT **)Tcl_Alloc((unsigned)(n + 1) * sizeof(RECT *));
    for (int i = 0; i < n; i++) {
        rects[i] = &places[i].now;
    }
    int ok = !AnyOverlap(rects, n);
    if (ok) {
        for (int i = 0; i < n; i++) {
            rects[i] = &places[i].after;
        }
        ok = !AnyOverlap(rects, n);
    }
    Tcl_Free((char *)rects);
    return ok;
}

/* Moves and sizes a native child without any redraw or copy by the window system. */
GV_LOCAL void PlaceQuietly(HWND hwnd, const RECT *r, int sameSize)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS;
    if (sameSize) {
        flags |= SWP_NOSIZE;
    }
    SetWindowPos(hwnd, NULL, r->left, r->top, r->right - r->left, r->bottom - r->top, flags);
}

/*
 * InvalidateUncovered --
 *	Invalidates the parts of the master that the noted children covered before and that no
 *	child covers after the batch, so that the master draws them again.
 */
GV_LOCAL void InvalidateUncovered(HWND masterHwnd, GvWinMoveBatch *batchPtr, GvWinPlace *places,
                                  int n)
{
    HRGN left = CreateRectRgn(0, 0, 0, 0);
    HRGN piece = CreateRectRgn(0, 0, 0, 0);
    RECT box = {0, 0, 0, 0};
    for (int i = 0; i < batchPtr->count; i++) {
        GvWinMove *movePtr = &batchPtr->moves[i];
        if (movePtr->winPtr == NULL) {
            continue;
        }
        SetRectRgn(piece, movePtr->old.left, movePtr->old.top, movePtr->old.right,
                   movePtr->old.bottom);
        CombineRgn(left, left, piece, RGN_OR);
        UnionRect(&box, &box, &movePtr->old);
    }
    for (int i = 0; i < n; i++) {
        RECT overlap;
        if (IntersectRect(&overlap, &places[i].after, &box)) {
            SetRectRgn(piece, overlap.left, overlap.top, overlap.right, overlap.bottom);
            CombineRgn(left, left, piece, RGN_DIFF);
        }
    }
    if (GetRgnBox(left, &box) != NULLREGION) {
        InvalidateRgn(masterHwnd, left, FALSE);
    }
    DeleteObject(piece);
    DeleteObject(left);
}

/*
 * ApplyPlainly --
 *	Makes every noted move the usual way: the window system repaints what moved and what
 *	it uncovered.
 */
GV_LOCAL void ApplyPlainly(GvWinMoveBatch *batchPtr)
{
    GvWinMoveStats *statsPtr = MoveStats();
    for (int i = 0; i < batchPtr->count; i++) {
        GvWindowRec *winPtr = batchPtr->moves[i].winPtr;
        if (winPtr == NULL || (winPtr->flags & GV_WIN_DEAD)) {
            continue;
        }
        RECT r = RecordRect(winPtr);
        MoveWindow(HandleOf(winPtr), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        statsPtr->plain++;
    }
}

/* A copied move's shift from its old place to its new one. */
typedef struct GvWinShift {
    int index; /* the move */
    LONG dx, dy;
} GvWinShift;

GV_LOCAL int CompareShift(const void *a, const void *b)
{
    const GvWinShift *sa = (const GvWinShift *)a, *sb = (const GvWinShift *)b;
    if (sa->dx != sb->dx) {
        return (sa->dx < sb->dx) ? -1 : 1;
    }
    if (sa->dy != sb->dy) {
        return (sa->dy < sb->dy) ? -1 : 1;
    }
    return sa->index - sb->index;
}

/*
 * CopyMovedPixels --
 *	Puts the old pixels of the moves marked 1 in copy into their new places: the moves that
 *	shift by the same amount are done by one copy from the snapshot (memDC, whose origin is
 *	source's top left corner), clipped to their new rectangles. Since a copied window keeps
 *	its size, every pixel of its new rectangle then comes from its own old one. The clip
 *	region of dc is reset afterwards.
 */
GV_LOCAL void CopyMovedPixels(HDC dc, HDC memDC, const RECT *source, GvWinMoveBatch *batchPtr,
                              const char *copy)
{
    GvWinShift *shifts = (GvWinShift *)Tcl_Alloc((unsigned)batchPtr->count * sizeof(GvWinShift));
    int n = 0;
    for (int i = 0; i < batchPtr->count; i++) {
        if (copy[i] == 1) {
            RECT after = RecordRect(batchPtr->moves[i].winPtr);
            shifts[n].index = i;
            shifts[n].dx = after.left - batchPtr->moves[i].old.left;
            shifts[n].dy = after.top - batchPtr->moves[i].old.top;
            n++;
        }
    }
    qsort(shifts, (size_t)n, sizeof(GvWinShift), CompareShift);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    HRGN piece = CreateRectRgn(0, 0, 0, 0);
    for (int first = 0; first < n;) {
        int last = first;
        RECT box = {0, 0, 0, 0};
        SetRectRgn(clip, 0, 0, 0, 0);
        while (last < n && shifts[last].dx == shifts[first].dx &&
               shifts[last].dy == shifts[first].dy) {
            RECT after = RecordRect(batchPtr->moves[shifts[last].index].winPtr);
            SetRectRgn(piece, after.left, after.top, after.right, after.bottom);
            CombineRgn(clip, clip, piece, RGN_OR);
            UnionRect(&box, &box, &after);
            last++;
        }
        SelectClipRgn(dc, clip);
        BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, memDC,
               box.left - shifts[first].dx - source->left, box.top - shifts[first].dy - source->top,
               SRCCOPY);
        first = last;
    }
    SelectClipRgn(dc, NULL);
    DeleteObject(piece);
    DeleteObject(clip);
    Tcl_Free((char *)shifts);
}

/*
 * ApplyCopying --
 *	Makes the noted moves with the pixels copied (CanCopy held): one snapshot of the area
 *	the copied children cover now, the quiet moves, the copies into the new places, then
 *	the invalidation of the resized children and of the master's uncovered parts. A child
 *	whose size changes, or that is not wholly inside the visible master, is not copied but
 *	invalidated whole.
 */
GV_LOCAL void ApplyCopying(HWND masterHwnd, HDC dc, const RECT *clip, GvWinMoveBatch *batchPtr,
                           GvWinPlace *places, int n)
{
    GvWinMoveStats *statsPtr = MoveStats();
    /* copy[i]: 1 to copy, 0 to invalidate, -1 for a move dropped or of a dead window. */
    char *copy = (char *)Tcl_Alloc((unsigned)batchPtr->count + 1);
    RECT source = {0, 0, 0, 0};
    int copies = 0;
    for (int i = 0; i < batchPtr->count; i++) {
        GvWinMove *movePtr = &batchPtr->moves[i];
        GvWindowRec *winPtr = movePtr->winPtr;
        copy[i] = -1;
        if (winPtr == NULL || (winPtr->flags & GV_WIN_DEAD)) {
            continue;
        }
        RECT after = RecordRect(winPtr);
        copy[i] = (after.right - after.left == movePtr->old.right - movePtr->old.left &&
                   after.bottom - after.top == movePtr->old.bottom - movePtr->old.top &&
                   Inside(&movePtr->old, clip));
        if (copy[i] == 1) {
            UnionRect(&source, &source, &movePtr->old);
            copies++;
        }
    }

    HDC memDC = NULL;
    HBITMAP bitmap = NULL, oldBitmap = NULL;
    if (copies > 0) {
        memDC = CreateCompatibleDC(dc);
        bitmap = GvWinCreateColorSection(source.right - source.left, source.bottom - source.top);
        if (memDC == NULL || bitmap == NULL) {
            copies = 0; /* no memory for the snapshot: nothing is copied */
            for (int i = 0; i < batchPtr->count; i++) {
                if (copy[i] == 1) {
                    copy[i] = 0;
                }
            }
        } else {
            oldBitmap = (HBITMAP)SelectObject(memDC, bitmap);
            BitBlt(memDC, 0, 0, source.right - source.left, source.bottom - source.top, dc,
                   source.left, source.top, SRCCOPY);
        }
    }

    for (int i = 0; i < batchPtr->count; i++) {
        if (copy[i] < 0) {
            continue;
        }
        GvWindowRec *winPtr = batchPtr->moves[i].winPtr;
        RECT after = RecordRect(winPtr);
        PlaceQuietly(HandleOf(winPtr), &after, copy[i]);
    }
    if (copies > 0) {
        CopyMovedPixels(dc, memDC, &source, batchPtr, copy);
        statsPtr->copied += copies;
    }
    for (int i = 0; i < batchPtr->count; i++) {
        if (copy[i] == 0) {
            InvalidateRect(HandleOf(batchPtr->moves[i].winPtr), NULL, FALSE);
            statsPtr->repainted++;
        }
    }
    if (memDC != NULL) {
        if (oldBitmap != NULL) {
            SelectObject(memDC, oldBitmap);
        }
        DeleteDC(memDC);
    }
    if (bitmap != NULL) {
        DeleteObject(bitmap);
    }
    Tcl_Free(copy);
    InvalidateUncovered(masterHwnd, batchPtr, places, n);
}

/*
 * GvWinApplyChildMoves --
 *	Makes the moves noted in the current batch, copying the pixels where that is certain
 *	to be right (see CanCopy), and empties the batch. Nothing happens without a batch. The
 *	window procedures that the moves call service no Tcl events meanwhile, so no script
 *	runs (and changes the windows) before the batch is done.
 */
void GvWinApplyChildMoves(void)
{
    GvWinMoveBatch *batchPtr = GvWinGetThreadState()->moveBatch;
    if (batchPtr == NULL || batchPtr->count == 0) {
        return;
    }
    int serviceMode = Tcl_SetServiceMode(TCL_SERVICE_NONE);
    GvWindowRec *master = batchPtr->master;
    HWND masterHwnd = (master->flags & GV_WIN_DEAD) ? NULL : HandleOf(master);
    int live = 0;
    for (int i = 0; i < batchPtr->count; i++) {
        if (batchPtr->moves[i].winPtr != NULL) {
            live++;
        }
    }
    if (masterHwnd != NULL && live > 0) {
        MoveStats()->batches++;
        int n;
        GvWinPlace *places = CollectPlaces(batchPtr, &n);
        HDC dc = NULL;
        RECT clip;
        if ((master->flags & GV_WIN_MAPPED) && IsWindowVisible(masterHwnd) &&
            !(master->flags & GV_WIN_CONTAINER)) {
            /* The master's surface with its children, as far as it is visible. */
            dc = GetDCEx(masterHwnd, NULL, DCX_CACHE | DCX_CLIPSIBLINGS);
        }
        if (dc != NULL && CanCopy(dc, places, n, &clip)) {
            ApplyCopying(masterHwnd, dc, &clip, batchPtr, places, n);
        } else {
            ApplyPlainly(batchPtr);
        }
        if (dc != NULL) {
            ReleaseDC(masterHwnd, dc);
        }
        Tcl_Free((char *)places);
    }
    for (int i = 0; i < batchPtr->count; i++) {
        GvWindowRec *winPtr = batchPtr->moves[i].winPtr;
        if (winPtr != NULL && winPtr->xid != None) {
            ((GvWinDrawable *)winPtr->xid)->window.moveIndex = 0;
        }
    }
    batchPtr->count = 0;
    Tcl_SetServiceMode(serviceMode);
}

/*
 * GvWinGetMoveStats --
 *	The thread's counts of batches applied and of children copied, repainted and moved
 *	plainly by them, in that order; reset: 1 sets them to 0 after reading.
 */
void GvWinGetMoveStats(int counts[4], int reset)
{
    GvWinMoveStats *statsPtr = MoveStats();
    counts[0] = statsPtr->batches;
    counts[1] = statsPtr->copied;
    counts[2] = statsPtr->repainted;
    counts[3] = statsPtr->plain;
    if (reset) {
        memset(statsPtr, 0, sizeof(GvWinMoveStats));
    }
}
