/*
 * gvGeometry.cpp --
 *
 *	The protocol between windows and geometry managers: requested sizes, internal borders,
 *	the ownership of a window by one manager, and the upkeep of slaves whose master is not
 *	their parent (Gv_MaintainGeometry): their place is converted into the parent's
 *	coordinates and kept right, at idle time, while the master or its ancestors move, are
 *	mapped or unmapped, or die.
 */
#include "gvInt.h"
#include "gvGeom.h"

/*
 * GvMaintainSlave: one slave kept in place inside a master that is not its parent.
 * Allocated by Gv_MaintainGeometry, freed by Gv_UnmaintainGeometry. next NULL ends the list.
 */
typedef struct GvMaintainSlave {
    Gv_Window slave;              /* the slave window */
    Gv_Window master;             /* the master it is placed in */
    int x, y;                     /* last requested place, in the master's inner coordinates */
    int width, height;            /* last requested size */
    struct GvMaintainSlave *next; /* next slave of the same master */
} GvMaintainSlave;

/*
 * GvMaintainMaster: the maintained slaves of one master, the value of its entry in the
 * display's maintainTable. Allocated by Gv_MaintainGeometry with the first slave, freed by
 * Gv_UnmaintainGeometry with the last one.
 */
typedef struct GvMaintainMaster {
    Gv_Window ancestor;      /* lowest ancestor of the master not yet carrying our handler */
    int checkScheduled;      /* an idle MaintainCheckProc is pending */
    GvMaintainSlave *slaves; /* newest first */
} GvMaintainMaster;

GV_LOCAL void MaintainSlaveProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void MaintainMasterProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void MaintainCheckProc(ClientData clientData);

/*
 * Gv_ManageGeometry --
 *	Makes mgrPtr (NULL: none) the window's geometry manager; a different manager (or the same
 *	one with other client data) that held the window is told it lost it. NULL releases the
 *	window without any callback. The caller must not rely on the window living on: the old
 *	manager's callback may run scripts that destroy it. Such a script may also hand the
 *	window to a manager again: while the old one lets go the window has none (so it is not
 *	told twice), and a manager that took it meanwhile is told it lost it too.
 */
void Gv_ManageGeometry(Gv_Window winPtr, const Gv_GeometryManager *mgrPtr, ClientData clientData)
{
    /* Bounds a script that keeps handing the window to yet another manager. */
    int rounds = 0;
    while (mgrPtr != NULL && winPtr->geomMgr != NULL &&
           (winPtr->geomMgr != mgrPtr || winPtr->geomMgrData != clientData) && rounds++ < 16) {
        const Gv_GeometryManager *oldMgr = winPtr->geomMgr;
        ClientData oldData = winPtr->geomMgrData;
        winPtr->geomMgr = NULL;
        winPtr->geomMgrData = NULL;
        if (oldMgr->lostSlaveProc == NULL) {
            continue;
        }
        /*
         * The old manager unmaps the window, and an <Unmap> binding may destroy it: a dead
         * window gets no manager (its new manager's own DestroyNotify handler has let go).
         */
        Tcl_Preserve(winPtr);
        oldMgr->lostSlaveProc(oldData, winPtr);
        int dead = (winPtr->flags & GV_WIN_DEAD) != 0;
        Tcl_Release(winPtr);
        if (dead) {
            return;
        }
    }
    winPtr->geomMgr = mgrPtr;
    winPtr->geomMgrData = clientData;
}

/*
 * Gv_GeometryRequest --
 *	A window asks for a size of its own (each at least 1). When it differs from the size
 *	asked for before, it is stored and the window's manager is told. While a manager sizes
 *	the window from the slaves inside it (see GvSlavesGeometryRequest), the same wish again
 *	changes nothing: otherwise every configure of the widget would resize it, the manager
 *	would size it back, and a binding that configures the widget on Expose would never end.
 */
void Gv_GeometryRequest(Gv_Window winPtr, int reqWidth, int reqHeight)
{
    reqWidth = GvClampRequest(reqWidth);
    reqHeight = GvClampRequest(reqHeight);
    if (winPtr->geomMasterName != NULL && reqWidth == winPtr->ownReqWidth &&
        reqHeight == winPtr->ownReqHeight) {
        return;
    }
    winPtr->ownReqWidth = reqWidth;
    winPtr->ownReqHeight = reqHeight;
    GvSlavesGeometryRequest(winPtr, reqWidth, reqHeight);
}

/*
 * GvSlavesGeometryRequest --
 *	The size a manager asks for on behalf of a master from the slaves it lays out inside
 *	(each kept within 1..GV_MAX_REQUEST): stored and told to the master's own manager when it
 *	differs from the size asked for before. The master's own wish is left as it was.
 */
void GvSlavesGeometryRequest(Gv_Window winPtr, int reqWidth, int reqHeight)
{
    reqWidth = GvClampRequest(reqWidth);
    reqHeight = GvClampRequest(reqHeight);
    if (reqWidth == winPtr->requestedWidth && reqHeight == winPtr->requestedHeight) {
        return;
    }
    winPtr->requestedWidth = reqWidth;
    winPtr->requestedHeight = reqHeight;
    if (winPtr->geomMgr != NULL && winPtr->geomMgr->requestProc != NULL) {
        winPtr->geomMgr->requestProc(winPtr->geomMgrData, winPtr);
    }
}

/*
 * Gv_SetInternalBorder --
 *	Sets the width of the window's internal border (at least 0). A change resizes the window
 *	to its own size, so that its ConfigureNotify makes the manager of its slaves lay them out
 *	again.
 */
void Gv_SetInternalBorder(Gv_Window winPtr, int width)
{
    if (width == winPtr->internalBorder) {
        return;
    }
    if (width < 0) {
        width = 0;
    }
    winPtr->internalBorder = width;
    Gv_ResizeWindow(winPtr, winPtr->changes.width, winPtr->changes.height);
}

/* The display's table of maintained masters, initialised on first use. */
GV_LOCAL Tcl_HashTable *MaintainTable(GvDisplayRec *dispPtr)
{
    if (!dispPtr->geometryInit) {
        dispPtr->geometryInit = 1;
        Tcl_InitHashTable(&dispPtr->maintainTable, TCL_ONE_WORD_KEYS);
    }
    return &dispPtr->maintainTable;
}

/*
 * ParentPlace --
 *	Converts a place in the master's inner coordinates into the slave's parent's coordinates
 *	(adding the position and border of every window from the master up to, not including,
 *	the parent). Returns 1 when every such window is mapped, so the slave may be shown.
 */
GV_LOCAL int ParentPlace(Gv_Window slave, Gv_Window master, int *xPtr, int *yPtr)
{
    int map = 1;
    Gv_Window parent = slave->parent;
    for (Gv_Window a = master; a != NULL && a != parent; a = a->parent) {
        *xPtr += a->changes.x + a->changes.border_width;
        *yPtr += a->changes.y + a->changes.border_width;
        if (!(a->flags & GV_WIN_MAPPED)) {
            map = 0;
        }
    }
    return map;
}

/*
 * Gv_MaintainGeometry --
 *	Places slave at (x, y) inside master (not its parent) with the given inner size, and keeps
 *	it there while master and its ancestors up to the slave's parent move or change their
 *	mapping. The slave is mapped only while all of them are mapped.
 */
void Gv_MaintainGeometry(Gv_Window slave, Gv_Window master, int x, int y, int width, int height)
{
    if (master == slave->parent) {
        /* Callers handle this themselves; be forgiving and do the obvious. */
        if (x != slave->changes.x || y != slave->changes.y || width != slave->changes.width ||
            height != slave->changes.height) {
            Gv_MoveResizeWindow(slave, x, y, width, height);
        }
        return;
    }
    Tcl_HashTable *table = MaintainTable(master->displayRec);
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(table, (char *)master, &isNew);
    GvMaintainMaster *mPtr;
    if (isNew) {
        mPtr = (GvMaintainMaster *)Tcl_Alloc(sizeof(GvMaintainMaster));
        mPtr->ancestor = master;
        mPtr->checkScheduled = 0;
        mPtr->slaves = NULL;
        Tcl_SetHashValue(hPtr, mPtr);
    } else {
        mPtr = (GvMaintainMaster *)Tcl_GetHashValue(hPtr);
    }

    GvMaintainSlave *sPtr;
    for (sPtr = mPtr->slaves; sPtr != NULL; sPtr = sPtr->next) {
        if (sPtr->slave == slave) {
            break;
        }
    }
    if (sPtr == NULL) {
        sPtr = (GvMaintainSlave *)Tcl_Alloc(sizeof(GvMaintainSlave));
        sPtr->slave = slave;
        sPtr->master = master;
        sPtr->next = mPtr->slaves;
        mPtr->slaves = sPtr;
        Gv_CreateEventHandler(slave, StructureNotifyMask, MaintainSlaveProc, sPtr);
        for (Gv_Window a = master; a != NULL && a != slave->parent; a = a->parent) {
            if (a == mPtr->ancestor) {
                Gv_CreateEventHandler(a, StructureNotifyMask, MaintainMasterProc, mPtr);
                mPtr->ancestor = a->parent;
            }
        }
    }
    sPtr->x = x;
    sPtr->y = y;
    sPtr->width = width;
    sPtr->height = height;

    int map = ParentPlace(slave, master, &x, &y);
    if (x != slave->changes.x || y != slave->changes.y || width != slave->changes.width ||
        height != slave->changes.height) {
        Gv_MoveResizeWindow(slave, x, y, width, height);
    }
    if (map) {
        Gv_MapWindow(slave);
    } else {
        Gv_UnmapWindow(slave);
    }
}

/*
 * Gv_UnmaintainGeometry --
 *	Stops keeping slave in place inside master and unmaps it (unless it is dying). The
 *	master's record and handlers go with its last slave.
 */
void Gv_UnmaintainGeometry(Gv_Window slave, Gv_Window master)
{
    if (master == slave->parent) {
        return;
    }
    Tcl_HashTable *table = MaintainTable(master->displayRec);
    if (!(slave->flags & GV_WIN_DEAD)) {
        Gv_UnmapWindow(slave);
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(table, (char *)master);
    if (hPtr == NULL) {
        return;
    }
    GvMaintainMaster *mPtr = (GvMaintainMaster *)Tcl_GetHashValue(hPtr);
    GvMaintainSlave *prevPtr = NULL, *sPtr = mPtr->slaves;
    while (sPtr != NULL && sPtr->slave != slave) {
        prevPtr = sPtr;
        sPtr = sPtr->next;
    }
    if (sPtr == NULL) {
        return;
    }
    if (prevPtr == NULL) {
        mPtr->slaves = sPtr->next;
    } else {
        prevPtr->next = sPtr->next;
    }
    Gv_DeleteEventHandler(slave, StructureNotifyMask, MaintainSlaveProc, sPtr);
    Tcl_Free((char *)sPtr);
    if (mPtr->slaves != NULL) {
        return;
    }
    for (Gv_Window a = master; a != NULL; a = a->parent) {
        Gv_DeleteEventHandler(a, StructureNotifyMask, MaintainMasterProc, mPtr);
        if (a == mPtr->ancestor) {
            break;
        }
    }
    if (mPtr->checkScheduled) {
        Tcl_CancelIdleCall(MaintainCheckProc, mPtr);
    }
    Tcl_DeleteHashEntry(hPtr);
    Tcl_Free((char *)mPtr);
}

/* A maintained slave died: forget it. */
GV_LOCAL void MaintainSlaveProc(ClientData clientData, XEvent *eventPtr)
{
    GvMaintainSlave *sPtr = (GvMaintainSlave *)clientData;
    if (eventPtr->type == DestroyNotify) {
        Gv_UnmaintainGeometry(sPtr->slave, sPtr->master);
    }
}

/*
 * MaintainMasterProc --
 *	Structure events of a master or a watched ancestor: movement and mapping schedule one
 *	idle check; the death of any of them ends the upkeep of every slave.
 */
GV_LOCAL void MaintainMasterProc(ClientData clientData, XEvent *eventPtr)
{
    GvMaintainMaster *mPtr = (GvMaintainMaster *)clientData;
    switch (eventPtr->type) {
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
        if (!mPtr->checkScheduled) {
            mPtr->checkScheduled = 1;
            Tcl_DoWhenIdle(MaintainCheckProc, mPtr);
        }
        break;
    case DestroyNotify: {
        /* The record is freed with its last slave: read each successor first. */
        GvMaintainSlave *sPtr = mPtr->slaves, *nextPtr;
        while (sPtr != NULL) {
            nextPtr = sPtr->next;
            Gv_UnmaintainGeometry(sPtr->slave, sPtr->master);
            sPtr = nextPtr;
        }
        break;
    }
    default:
        break;
    }
}

/*
 * MaintainCheckProc --
 *	Idle check: moves every slave of the master to where its stored place now lies in its
 *	parent and maps or unmaps it by the mapping of the windows between.
 */
GV_LOCAL void MaintainCheckProc(ClientData clientData)
{
    GvMaintainMaster *mPtr = (GvMaintainMaster *)clientData;
    mPtr->checkScheduled = 0;
    for (GvMaintainSlave *sPtr = mPtr->slaves; sPtr != NULL; sPtr = sPtr->next) {
        int x = sPtr->x, y = sPtr->y;
        int map = ParentPlace(sPtr->slave, sPtr->master, &x, &y);
        if (x != sPtr->slave->changes.x || y != sPtr->slave->changes.y) {
            Gv_MoveWindow(sPtr->slave, x, y);
        }
        if (map) {
            Gv_MapWindow(sPtr->slave);
        } else {
            Gv_UnmapWindow(sPtr->slave);
        }
    }
}

/*
 * GvUnmapWindowList --
 *	Unmaps each window of a list that still lives when its turn comes: the windows are
 *	held meanwhile, since an <Unmap> binding of one may destroy any of them.
 */
void GvUnmapWindowList(Gv_Window *windows, int count)
{
    for (int i = 0; i < count; i++) {
        Tcl_Preserve(windows[i]);
    }
    for (int i = 0; i < count; i++) {
        if (!(windows[i]->flags & GV_WIN_DEAD)) {
            Gv_UnmapWindow(windows[i]);
        }
    }
    for (int i = 0; i < count; i++) {
        Tcl_Release(windows[i]);
    }
}

/*
 * GvClaimGeometryMaster --
 *	A manager (by its static name) is about to lay out slaves inside master. Two managers
 *	that both size the master from its slaves would resize it in turn for ever, so a
 *	master whose slaves another such manager lays out is refused: TCL_ERROR with a
 *	message. TCL_OK when the master is free or the manager's already.
 */
int GvClaimGeometryMaster(Tcl_Interp *interp, Gv_Window master, const char *name)
{
    if (master->geomMasterName != NULL && strcmp(master->geomMasterName, name) != 0) {
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "cannot use geometry manager ", name, " inside ", master->path,
                             " which already has slaves managed by ", master->geomMasterName,
                             (char *)NULL);
        }
        return TCL_ERROR;
    }
    master->geomMasterName = name;
    return TCL_OK;
}

/* The manager of that name lays out no slaves inside master any more. */
void GvReleaseGeometryMaster(Gv_Window master, const char *name)
{
    if (master != NULL && master->geomMasterName != NULL &&
        strcmp(master->geomMasterName, name) == 0) {
        master->geomMasterName = NULL;
    }
}

/*
 * GvGeomPlaceSlave --
 *	Gives a slave the place (x, y, width, height) in master that a pass of the grid or the
 *	packer computed: a slave of its parent is moved and resized (when that changes
 *	anything) and then mapped if the master is, or unmapped when it has no room; any other
 *	slave is kept in place through Gv_MaintainGeometry. The move may run scripts: when they
 *	set *abortPtr (the pass's abort flag) the slave is left unmapped.
 */
void GvGeomPlaceSlave(Gv_Window master, Gv_Window slave, int x, int y, int width, int height,
                      const int *abortPtr)
{
    if (master == slave->parent) {
        if (width <= 0 || height <= 0) {
            Gv_UnmapWindow(slave);
            return;
        }
        if (x != slave->changes.x || y != slave->changes.y || width != slave->changes.width ||
            height != slave->changes.height) {
            Gv_MoveResizeWindow(slave, x, y, width, height);
        }
        if (*abortPtr) {
            return;
        }
        if (master->flags & GV_WIN_MAPPED) {
            Gv_MapWindow(slave);
        }
    } else if (width <= 0 || height <= 0) {
        Gv_UnmaintainGeometry(slave, master);
        Gv_UnmapWindow(slave);
    } else {
        Gv_MaintainGeometry(slave, master, x, y, width, height);
    }
}
