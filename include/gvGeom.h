/*
 * gvGeom.h --
 *
 *	The slave/master bookkeeping that the grid (geometry/gvGrid.cpp) and the packer
 *	(geometry/gvPack.cpp) share. Each manager keeps one record per window, in a hash table
 *	of the display, that links the window as a slave into its master's list and, as a
 *	master, heads the list of its slaves. The procedures here work on any such record with
 *	the fields
 *	    Gv_Window window;   the window; NULL after its destruction
 *	    R *master;          the master's record; NULL = not managed
 *	    R *next;            next slave of the same master
 *	    R *slaves;          first slave, when a master
 *	    int doubleBorder;   twice the window's border width as last seen
 *	    int *abortPtr;      abort flag of the pass running for this master, or NULL
 *	    int flags;          the manager's flags, among them kind->pendingFlag
 *	and are told the rest by the manager's GvGeomKind.
 */
#ifndef GV_GEOM_H
#define GV_GEOM_H

#include "gvInt.h"

/*
 * GvGeomKind: what the shared bookkeeping needs to know of one manager. A static constant
 * of each manager's file; never freed.
 */
typedef struct GvGeomKind {
    const char *name;                  /* the manager's name, as GvReleaseGeometryMaster wants it */
    const Gv_GeometryManager *mgrType; /* the manager, as its slaves' geomMgr names it */
    int pendingFlag;                   /* bit of the master's flags: its idle pass is scheduled */
    Tcl_IdleProc *arrangeProc;         /* the idle pass; its client data is the master's record */
    Tcl_FreeProc *freeProc;            /* frees a record, through Tcl_EventuallyFree */
} GvGeomKind;

GV_INTERN void GvGeomPlaceSlave(Gv_Window master, Gv_Window slave, int x, int y, int width,
                                int height, const int *abortPtr);

/* Schedules the master's pass unless one is pending already. */
template <typename R> static inline void GvGeomSchedule(R *masterPtr, const GvGeomKind *kind)
{
    if (!(masterPtr->flags & kind->pendingFlag)) {
        masterPtr->flags |= kind->pendingFlag;
        Tcl_DoWhenIdle(kind->arrangeProc, masterPtr);
    }
}

/* Stops the master's running pass, if any, and schedules a new one. */
template <typename R>
static inline void GvGeomAbortAndSchedule(R *masterPtr, const GvGeomKind *kind)
{
    if (masterPtr->abortPtr != NULL) {
        *masterPtr->abortPtr = 1;
    }
    GvGeomSchedule(masterPtr, kind);
}

/*
 * GvGeomUnlink --
 *	Takes a slave out of its master's list (nothing when it has no master); the master lets
 *	go of the manager when this was its last slave, its running pass stops and a new one is
 *	scheduled.
 */
template <typename R> static void GvGeomUnlink(R *slavePtr, const GvGeomKind *kind)
{
    R *masterPtr = slavePtr->master;
    if (masterPtr == NULL) {
        return;
    }
    if (masterPtr->slaves == slavePtr) {
        masterPtr->slaves = slavePtr->next;
    } else {
        R *p = masterPtr->slaves;
        while (1) {
            if (p == NULL) {
                Tcl_Panic("Unlink couldn't find previous window");
            }
            if (p->next == slavePtr) {
                p->next = slavePtr->next;
                break;
            }
            p = p->next;
        }
    }
    if (masterPtr->slaves == NULL && masterPtr->window != NULL) {
        GvReleaseGeometryMaster(masterPtr->window, kind->name);
    }
    GvGeomAbortAndSchedule(masterPtr, kind);
    slavePtr->master = NULL;
    slavePtr->next = NULL;
#ifndef NDEBUG
    for (const R *p = masterPtr->slaves; p != NULL; p = p->next) {
        assert(p != slavePtr && p->master == masterPtr);
    }
#endif
}

/* A slave's requested size changed: its master's pass is scheduled. */
template <typename R> static inline void GvGeomSlaveRequest(R *slavePtr, const GvGeomKind *kind)
{
    if (slavePtr->master != NULL) {
        GvGeomSchedule(slavePtr->master, kind);
    }
}

/*
 * GvGeomLostSlave --
 *	Another manager took the slave gvwin: its upkeep in a master that is not its parent
 *	ends, it leaves its master's list and is unmapped.
 */
template <typename R>
static void GvGeomLostSlave(R *slavePtr, Gv_Window gvwin, const GvGeomKind *kind)
{
    if (slavePtr->master != NULL && slavePtr->master->window != gvwin->parent) {
        Gv_UnmaintainGeometry(gvwin, slavePtr->master->window);
    }
    GvGeomUnlink(slavePtr, kind);
    Gv_UnmapWindow(gvwin);
}

/*
 * GvGeomStructureEvent --
 *	Structure events of a window with a record (kept in table): size, border and mapping
 *	changes schedule passes, unmapping hides the slaves, destruction releases everything
 *	and frees the record once nobody holds it.
 */
template <typename R>
static void GvGeomStructureEvent(R *g, XEvent *eventPtr, const GvGeomKind *kind,
                                 Tcl_HashTable *table)
{
    Gv_Window w = g->window;
    if (w == NULL) {
        return;
    }
    switch (eventPtr->type) {
    case ConfigureNotify:
        if (g->slaves != NULL) {
            GvGeomSchedule(g, kind);
        }
        if (g->doubleBorder != 2 * w->changes.border_width && g->master != NULL &&
            !(g->master->flags & kind->pendingFlag)) {
            g->doubleBorder = 2 * w->changes.border_width;
            GvGeomSchedule(g->master, kind);
        }
        break;
    case MapNotify:
        if (g->slaves != NULL) {
            GvGeomSchedule(g, kind);
        }
        break;
    case UnmapNotify: {
        /* An <Unmap> binding of a slave may destroy slaves: unmap a copy of the list. */
        int n = 0;
        for (R *s = g->slaves; s != NULL; s = s->next) {
            n++;
        }
        Gv_Window *windows = (Gv_Window *)Tcl_Alloc((n + 1) * sizeof(Gv_Window));
        n = 0;
        for (R *s = g->slaves; s != NULL; s = s->next) {
            windows[n++] = s->window;
        }
        GvUnmapWindowList(windows, n);
        Tcl_Free((char *)windows);
        break;
    }
    case DestroyNotify: {
        if (g->master != NULL) {
            GvGeomUnlink(g, kind);
        }
        /*
         * Unmapping a slave may run an <Unmap> binding that destroys it or others, or hands
         * one to another master (which links it into that master's list): all are cut loose
         * from this master and from each other first, held, and each is let go only while it
         * is still this manager's and in no list.
         */
        int n = 0;
        for (R *t = g->slaves; t != NULL; t = t->next) {
            n++;
        }
        R **cut = (R **)Tcl_Alloc(sizeof(R *) * (unsigned)(n + 1));
        n = 0;
        for (R *t = g->slaves, *nextPtr; t != NULL; t = nextPtr) {
            nextPtr = t->next;
            t->master = NULL;
            t->next = NULL;
            Tcl_Preserve(t);
            cut[n++] = t;
        }
        g->slaves = NULL;
        GvReleaseGeometryMaster(w, kind->name);
        for (int i = 0; i < n; i++) {
            R *t = cut[i];
            Gv_Window sw = t->window;
            if (sw != NULL && t->master == NULL && sw->geomMgr == kind->mgrType &&
                sw->geomMgrData == (ClientData)t) {
                Gv_ManageGeometry(sw, NULL, NULL);
                Gv_UnmapWindow(sw);
            }
            Tcl_Release(t);
        }
        Tcl_Free((char *)cut);
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(table, (char *)w);
        if (hPtr != NULL) {
            Tcl_DeleteHashEntry(hPtr);
        }
        if (g->flags & kind->pendingFlag) {
            Tcl_CancelIdleCall(kind->arrangeProc, g);
            g->flags &= ~kind->pendingFlag;
        }
        if (g->abortPtr != NULL) {
            *g->abortPtr = 1;
        }
        g->window = NULL;
        Tcl_EventuallyFree(g, kind->freeProc);
        break;
    }
    default:
        break;
    }
}

#endif /* GV_GEOM_H */
