/*
 * gvPlace.cpp --
 *
 *	The placer: the geometry manager behind the "place" command. Each slave gets an absolute
 *	and/or relative position and size inside its master (its parent, or a descendant of its
 *	parent named with -in), independently of every other slave. Changes only mark the master
 *	and schedule one idle layout (PlaceLayout); slaves whose master is not their parent are
 *	kept in place through Gv_MaintainGeometry.
 */
#include "gvInt.h"
#include "gvPort.h"
#include <stdio.h>

/* GvPlaceSlave.borderMode */
enum { GV_PLACE_BM_INSIDE, GV_PLACE_BM_OUTSIDE, GV_PLACE_BM_IGNORE };

/* GvPlaceSlave.flags */
#define GV_PLACE_CHILD_WIDTH 0x1
#define GV_PLACE_CHILD_REL_WIDTH 0x2
#define GV_PLACE_CHILD_HEIGHT 0x4
#define GV_PLACE_CHILD_REL_HEIGHT 0x8

/* GvPlaceMaster.flags */
#define GV_PLACE_PARENT_RECONFIG_PENDING 0x1

struct GvPlaceMaster;

/*
 * GvPlaceSlave: the placement of one slave window. Allocated by FindSlave (Tcl_Alloc) on the
 * window's first configuration and kept in the display's placeSlaveTable; freed (through
 * Tcl_EventuallyFree, since a running layout may hold it with Tcl_Preserve) by "place forget",
 * the window's destruction or another manager taking the window. master NULL: no master yet,
 * or the master was destroyed; next NULL: last slave of the master.
 */
typedef struct GvPlaceSlave {
    Gv_Window window;             /* the slave */
    struct GvPlaceMaster *master; /* its master, or NULL */
    struct GvPlaceSlave *next;    /* next slave of the same master */
    int x, y;                     /* absolute position (-x, -y) */
    float relX, relY;             /* position as a fraction of the master's size */
    int width, height;            /* absolute size (-width, -height) */
    float relWidth, relHeight;    /* size as a fraction of the master's size */
    Gv_Anchor anchor;             /* the slave's point placed at the position */
    int borderMode;               /* GV_PLACE_BM_* */
    int flags;                    /* GV_PLACE_CHILD_* */
} GvPlaceSlave;

/*
 * GvPlaceMaster: the slaves placed in one master window. Allocated by FindMaster (Tcl_Alloc)
 * and kept in the display's placeMasterTable until the window is destroyed; then freed
 * through Tcl_EventuallyFree (a running layout holds it with Tcl_Preserve). slaves NULL: no
 * slaves; window NULL: the window is gone.
 */
typedef struct GvPlaceMaster {
    Gv_Window window;            /* the master; NULL once destroyed */
    struct GvPlaceSlave *slaves; /* most recently linked slave first */
    int flags;                   /* GV_PLACE_PARENT_RECONFIG_PENDING */
    unsigned int changes;        /* bumped whenever the slave list changes (stops a layout) */
} GvPlaceMaster;

GV_LOCAL void PlaceRequestProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void PlaceLostSlaveProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void SlaveStructureProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void MasterStructureProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void PlaceLayout(ClientData clientData);

static const Gv_GeometryManager placerType = {"place", PlaceRequestProc, PlaceLostSlaveProc};

/* Initialises the display's placer tables on first use. */
GV_LOCAL void PlaceInit(GvDisplayRec *dispPtr)
{
    if (!dispPtr->placeInit) {
        dispPtr->placeInit = 1;
        Tcl_InitHashTable(&dispPtr->placeSlaveTable, TCL_ONE_WORD_KEYS);
        Tcl_InitHashTable(&dispPtr->placeMasterTable, TCL_ONE_WORD_KEYS);
    }
}

/*
 * FindSlave --
 *	The slave record of a window, made with the initial settings (and claimed for the
 *	placer, so that a previous manager lets it go) when the window has none. With create 0
 *	a window without record gives NULL; so does a window that a script run by the previous
 *	manager letting go destroyed.
 */
GV_LOCAL GvPlaceSlave *FindSlave(Gv_Window gvwin, int create)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    PlaceInit(dispPtr);
    if (!create) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->placeSlaveTable, (char *)gvwin);
        return (hPtr == NULL) ? NULL : (GvPlaceSlave *)Tcl_GetHashValue(hPtr);
    }
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&dispPtr->placeSlaveTable, (char *)gvwin, &isNew);
    if (!isNew) {
        return (GvPlaceSlave *)Tcl_GetHashValue(hPtr);
    }
    GvPlaceSlave *s = (GvPlaceSlave *)Tcl_Alloc(sizeof(GvPlaceSlave));
    memset(s, 0, sizeof(GvPlaceSlave));
    s->window = gvwin;
    s->master = NULL;
    s->next = NULL;
    s->anchor = GV_ANCHOR_NW;
    s->borderMode = GV_PLACE_BM_INSIDE;
    Tcl_SetHashValue(hPtr, s);
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, SlaveStructureProc, s);
    /* The old manager's unmapping may run a binding that destroys the window. */
    Tcl_Preserve(s);
    Gv_ManageGeometry(gvwin, &placerType, s);
    int gone = (s->window == NULL);
    Tcl_Release(s);
    /* A live slave record is the placer's data for its window. */
    assert(gone || (gvwin->geomMgr == &placerType && gvwin->geomMgrData == (ClientData)s));
    return gone ? NULL : s;
}

/*
 * FindMaster --
 *	The master record of a window, made (with the master event handler) when it has none.
 *	With create 0 a window without record gives NULL.
 */
GV_LOCAL GvPlaceMaster *FindMaster(Gv_Window gvwin, int create)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    PlaceInit(dispPtr);
    if (!create) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->placeMasterTable, (char *)gvwin);
        return (hPtr == NULL) ? NULL : (GvPlaceMaster *)Tcl_GetHashValue(hPtr);
    }
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&dispPtr->placeMasterTable, (char *)gvwin, &isNew);
    if (!isNew) {
        return (GvPlaceMaster *)Tcl_GetHashValue(hPtr);
    }
    GvPlaceMaster *m = (GvPlaceMaster *)Tcl_Alloc(sizeof(GvPlaceMaster));
    m->window = gvwin;
    m->slaves = NULL;
    m->flags = 0;
    m->changes = 0;
    Tcl_SetHashValue(hPtr, m);
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, MasterStructureProc, m);
    return m;
}

/* Schedules the master's layout unless one is pending already. */
GV_LOCAL void ScheduleLayout(GvPlaceMaster *m)
{
    if (!(m->flags & GV_PLACE_PARENT_RECONFIG_PENDING)) {
        m->flags |= GV_PLACE_PARENT_RECONFIG_PENDING;
        Tcl_DoWhenIdle(PlaceLayout, m);
    }
}

/* Links a slave at the head of the master's list and makes that its master. */
GV_LOCAL void LinkSlave(GvPlaceSlave *s, GvPlaceMaster *m)
{
    s->master = m;
    s->next = m->slaves;
    m->slaves = s;
    m->changes++;
}

/*
 * UnlinkSlave --
 *	Takes a slave out of its master's list (nothing without a master); its master becomes
 *	none. A slave missing from the list is an internal fault and panics.
 */
GV_LOCAL void UnlinkSlave(GvPlaceSlave *s)
{
    GvPlaceMaster *m = s->master;
    if (m == NULL) {
        return;
    }
    if (m->slaves == s) {
        m->slaves = s->next;
    } else {
        GvPlaceSlave *p = m->slaves;
        while (1) {
            if (p == NULL) {
                Tcl_Panic("UnlinkSlave couldn't find slave to unlink");
            }
            if (p->next == s) {
                p->next = s->next;
                break;
            }
            p = p->next;
        }
    }
    m->changes++;
    s->master = NULL;
    s->next = NULL;
}

/*
 * DropSlave --
 *	Ends the placement of a slave: upkeep stopped (when the master is not its parent),
 *	unlinked, out of the table, event handler removed, record freed. The window itself is
 *	left alone.
 */
GV_LOCAL void DropSlave(GvPlaceSlave *s)
{
    Gv_Window w = s->window;
    if (s->master != NULL && s->master->window != w->parent) {
        Gv_UnmaintainGeometry(w, s->master->window);
    }
    UnlinkSlave(s);
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&w->displayRec->placeSlaveTable, (char *)w);
    if (hPtr != NULL) {
        Tcl_DeleteHashEntry(hPtr);
    }
    Gv_DeleteEventHandler(w, StructureNotifyMask, SlaveStructureProc, s);
    s->window = NULL;
    Tcl_EventuallyFree(s, TCL_DYNAMIC);
}

/* Rounds to the nearest integer, halves away from zero. */
GV_LOCAL int RoundHalfAway(double v)
{
    return (v > 0) ? (int)(v + 0.5) : (int)(v - 0.5);
}

/*
 * PlaceSlave --
 *	Computes one slave's geometry in its master and applies it: moved, resized and mapped
 *	directly when the master is the parent, else handed to Gv_MaintainGeometry.
 */
GV_LOCAL void PlaceSlave(GvPlaceSlave *s, Gv_Window master)
{
    Gv_Window w = s->window;
    int mw = master->changes.width, mh = master->changes.height;
    int b = 0;
    if (s->borderMode == GV_PLACE_BM_INSIDE) {
        b = master->internalBorder;
    } else if (s->borderMode == GV_PLACE_BM_OUTSIDE) {
        b = -master->changes.border_width;
    }
    mw -= 2 * b;
    mh -= 2 * b;

    double x1 = s->x + b + s->relX * mw;
    int x = RoundHalfAway(x1);
    double y1 = s->y + b + s->relY * mh;
    int y = RoundHalfAway(y1);
    int bw2 = 2 * w->changes.border_width;
    int width, height;
    if (s->flags & (GV_PLACE_CHILD_WIDTH | GV_PLACE_CHILD_REL_WIDTH)) {
        width = (s->flags & GV_PLACE_CHILD_WIDTH) ? s->width : 0;
        if (s->flags & GV_PLACE_CHILD_REL_WIDTH) {
            /* Convert the right edge, so that errors of relX and relWidth do not add up. */
            width += RoundHalfAway(x1 + s->relWidth * mw) - x;
        }
    } else {
        width = w->requestedWidth + bw2;
    }
    if (s->flags & (GV_PLACE_CHILD_HEIGHT | GV_PLACE_CHILD_REL_HEIGHT)) {
        height = (s->flags & GV_PLACE_CHILD_HEIGHT) ? s->height : 0;
        if (s->flags & GV_PLACE_CHILD_REL_HEIGHT) {
            height += RoundHalfAway(y1 + s->relHeight * mh) - y;
        }
    } else {
        height = w->requestedHeight + bw2;
    }

    switch (s->anchor) {
    case GV_ANCHOR_N:
        x -= width / 2;
        break;
    case GV_ANCHOR_NE:
        x -= width;
        break;
    case GV_ANCHOR_E:
        x -= width;
        y -= height / 2;
        break;
    case GV_ANCHOR_SE:
        x -= width;
        y -= height;
        break;
    case GV_ANCHOR_S:
        x -= width / 2;
        y -= height;
        break;
    case GV_ANCHOR_SW:
        y -= height;
        break;
    case GV_ANCHOR_W:
        y -= height / 2;
        break;
    case GV_ANCHOR_NW:
        break;
    case GV_ANCHOR_CENTER:
        x -= width / 2;
        y -= height / 2;
        break;
    }

    width -= bw2;
    height -= bw2;
    if (width <= 0) {
        width = 1;
    }
    if (height <= 0) {
        height = 1;
    }

    if (master == w->parent) {
        if (x != w->changes.x || y != w->changes.y || width != w->changes.width ||
            height != w->changes.height) {
            Gv_MoveResizeWindow(w, x, y, width, height);
        }
        /* Handlers run by the move may have destroyed either window. */
        if (s->window != NULL && s->master != NULL && s->master->window == master &&
            (master->flags & GV_WIN_MAPPED)) {
            Gv_MapWindow(w);
        }
    } else {
        Gv_MaintainGeometry(w, master, x, y, width, height);
    }
}

/*
 * PlaceLayout --
 *	Idle layout of one master: places every slave, in list order. Event handlers run by a
 *	move may change the list or destroy windows; the layout then stops and, when the master
 *	still lives, is scheduled again.
 */
GV_LOCAL void PlaceLayout(ClientData clientData)
{
    GvPlaceMaster *m = (GvPlaceMaster *)clientData;
    m->flags &= ~GV_PLACE_PARENT_RECONFIG_PENDING;
    if (m->window == NULL) {
        return;
    }
    Tcl_Preserve(m);
    unsigned int changes = m->changes;
    /* The slaves' native windows move together when the pass is over. */
    Gv_Window master = m->window;
    GvpBeginChildMoves(master);
    for (GvPlaceSlave *s = m->slaves; s != NULL;) {
        Tcl_Preserve(s);
        PlaceSlave(s, m->window);
        GvPlaceSlave *next = s->next;
        Tcl_Release(s);
        if (m->window == NULL) {
            break;
        }
        if (m->changes != changes) {
            ScheduleLayout(m);
            break;
        }
        s = next;
    }
    GvpEndChildMoves(master);
    Tcl_Release(m);
}

/* A slave's requested size changed: lay its master out again when the size depends on it. */
GV_LOCAL void PlaceRequestProc(ClientData clientData, Gv_Window)
{
    GvPlaceSlave *s = (GvPlaceSlave *)clientData;
    if ((s->flags & (GV_PLACE_CHILD_WIDTH | GV_PLACE_CHILD_REL_WIDTH)) &&
        (s->flags & (GV_PLACE_CHILD_HEIGHT | GV_PLACE_CHILD_REL_HEIGHT))) {
        return;
    }
    if (s->master != NULL) {
        ScheduleLayout(s->master);
    }
}

/*
 * PlaceLostSlaveProc --
 *	Another manager took the slave: the placer stops its upkeep, unmaps it and forgets it.
 *	A top-level window (held but never placed) is left mapped.
 */
GV_LOCAL void PlaceLostSlaveProc(ClientData clientData, Gv_Window gvwin)
{
    DropSlave((GvPlaceSlave *)clientData);
    if (!(gvwin->flags & GV_WIN_TOPLEVEL)) {
        Gv_UnmapWindow(gvwin);
    }
}

/* Slave events: a destroyed slave is unlinked and its record freed. */
GV_LOCAL void SlaveStructureProc(ClientData clientData, XEvent *eventPtr)
{
    GvPlaceSlave *s = (GvPlaceSlave *)clientData;
    if (eventPtr->type != DestroyNotify || s->window == NULL) {
        return;
    }
    Gv_Window w = s->window;
    UnlinkSlave(s);
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&w->displayRec->placeSlaveTable, (char *)w);
    if (hPtr != NULL) {
        Tcl_DeleteHashEntry(hPtr);
    }
    s->window = NULL;
    Tcl_EventuallyFree(s, TCL_DYNAMIC);
}

/*
 * MasterStructureProc --
 *	Master events: size and mapping changes schedule a layout, unmapping hides the slaves,
 *	destruction leaves the slaves without master and frees the record.
 */
GV_LOCAL void MasterStructureProc(ClientData clientData, XEvent *eventPtr)
{
    GvPlaceMaster *m = (GvPlaceMaster *)clientData;
    Gv_Window w = m->window;
    if (w == NULL) {
        return;
    }
    switch (eventPtr->type) {
    case ConfigureNotify:
    case MapNotify:
        if (m->slaves != NULL) {
            ScheduleLayout(m);
        }
        break;
    case UnmapNotify: {
        /* An <Unmap> binding of a slave may destroy slaves: unmap a copy of the list. */
        int n = 0;
        for (GvPlaceSlave *s = m->slaves; s != NULL; s = s->next) {
            n++;
        }
        Gv_Window *windows = (Gv_Window *)Tcl_Alloc((n + 1) * sizeof(Gv_Window));
        n = 0;
        for (GvPlaceSlave *s = m->slaves; s != NULL; s = s->next) {
            windows[n++] = s->window;
        }
        GvUnmapWindowList(windows, n);
        Tcl_Free((char *)windows);
        break;
    }
    case DestroyNotify: {
        GvPlaceSlave *s = m->slaves, *next;
        for (; s != NULL; s = next) {
            next = s->next;
            s->master = NULL;
            s->next = NULL;
        }
        m->slaves = NULL;
        m->changes++;
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&w->displayRec->placeMasterTable, (char *)w);
        if (hPtr != NULL) {
            Tcl_DeleteHashEntry(hPtr);
        }
        if (m->flags & GV_PLACE_PARENT_RECONFIG_PENDING) {
            Tcl_CancelIdleCall(PlaceLayout, m);
            m->flags &= ~GV_PLACE_PARENT_RECONFIG_PENDING;
        }
        m->window = NULL;
        Tcl_EventuallyFree(m, TCL_DYNAMIC);
        break;
    }
    default:
        break;
    }
}

/* True when word is a prefix (of length length) of option. */
GV_LOCAL int IsPrefix(const char *word, size_t length, const char *option)
{
    return strncmp(word, option, length) == 0;
}

/*
 * SetInMaster --
 *	The -in option: resolves the name and makes that window the slave's master. The master
 *	must be the slave's parent or a descendant of it with no top-level window on the way,
 *	and neither the slave itself nor one of its descendants (the slave's place would then
 *	depend on itself and the upkeep never settle).
 */
GV_LOCAL int SetInMaster(Tcl_Interp *interp, GvPlaceSlave *s, const char *name)
{
    Gv_Window slave = s->window;
    Gv_Window master = Gv_NameToWindow(interp, name, slave);
    if (master == NULL) {
        return TCL_ERROR;
    }
    if (master == slave) {
        Tcl_AppendResult(interp, "can't place ", slave->path, " relative to itself", (char *)NULL);
        return TCL_ERROR;
    }
    for (Gv_Window a = master; a != slave->parent; a = a->parent) {
        if (a == NULL || a == slave || (a->flags & GV_WIN_TOPLEVEL)) {
            Tcl_AppendResult(interp, "can't place ", slave->path, " relative to ", master->path,
                             (char *)NULL);
            return TCL_ERROR;
        }
    }
    if (s->master != NULL && s->master->window == master) {
        return TCL_OK;
    }
    if (s->master != NULL && s->master->window != slave->parent) {
        Gv_UnmaintainGeometry(slave, s->master->window);
    }
    UnlinkSlave(s);
    LinkSlave(s, FindMaster(master, 1));
    return TCL_OK;
}

/*
 * GetRelative --
 *	A relative value (read as a double, stored as a float). With flag non-zero an empty
 *	value clears that flag and any other value sets it; with flag 0 a number is required.
 */
GV_LOCAL int GetRelative(Tcl_Interp *interp, GvPlaceSlave *s, const char *value, float *valuePtr,
                         int flag)
{
    if (flag != 0 && value[0] == '\0') {
        s->flags &= ~flag;
        return TCL_OK;
    }
    double d;
    if (Tcl_GetDouble(interp, value, &d) != TCL_OK) {
        return TCL_ERROR;
    }
    *valuePtr = (float)d;
    s->flags |= flag;
    return TCL_OK;
}

/* An absolute size (screen distance); an empty value clears flag, any other sets it. */
GV_LOCAL int GetSize(Tcl_Interp *interp, GvPlaceSlave *s, const char *value, int *valuePtr,
                     int flag)
{
    if (value[0] == '\0') {
        s->flags &= ~flag;
        return TCL_OK;
    }
    if (Gv_GetPixels(interp, s->window, value, valuePtr) != TCL_OK) {
        return TCL_ERROR;
    }
    s->flags |= flag;
    return TCL_OK;
}

/* Reads a border mode: ignore and inside need two characters. */
GV_LOCAL int GetBorderMode(Tcl_Interp *interp, const char *value, int *modePtr)
{
    size_t length = strlen(value);
    char c = value[0];
    if (c == 'i' && length >= 2 && IsPrefix(value, length, "ignore")) {
        *modePtr = GV_PLACE_BM_IGNORE;
    } else if (c == 'i' && length >= 2 && IsPrefix(value, length, "inside")) {
        *modePtr = GV_PLACE_BM_INSIDE;
    } else if (c == 'o' && IsPrefix(value, length, "outside")) {
        *modePtr = GV_PLACE_BM_OUTSIDE;
    } else {
        Tcl_AppendResult(interp, "bad border mode \"", value,
                         "\": must be ignore, inside, or outside", (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * ApplyOptions --
 *	Applies option/value pairs to a slave in order; stops at the first bad one (the values
 *	before it stay in force).
 */
GV_LOCAL int ApplyOptions(Tcl_Interp *interp, GvPlaceSlave *s, int argc, const char **argv)
{
    for (int i = 0; i < argc; i += 2) {
        const char *opt = argv[i];
        if (i + 1 >= argc) {
            Tcl_AppendResult(interp, "extra option \"", opt, "\" (option with no value?)",
                             (char *)NULL);
            return TCL_ERROR;
        }
        const char *value = argv[i + 1];
        size_t length = strlen(opt);
        char c = (length > 0) ? opt[1] : '\0';
        int result;
        if (c == 'a' && IsPrefix(opt, length, "-anchor")) {
            result = Gv_GetAnchor(interp, value, &s->anchor);
        } else if (c == 'b' && IsPrefix(opt, length, "-bordermode")) {
            result = GetBorderMode(interp, value, &s->borderMode);
        } else if (c == 'h' && IsPrefix(opt, length, "-height")) {
            result = GetSize(interp, s, value, &s->height, GV_PLACE_CHILD_HEIGHT);
        } else if (c == 'i' && IsPrefix(opt, length, "-in")) {
            result = SetInMaster(interp, s, value);
        } else if (c == 'r' && length >= 5 && IsPrefix(opt, length, "-relheight")) {
            result = GetRelative(interp, s, value, &s->relHeight, GV_PLACE_CHILD_REL_HEIGHT);
        } else if (c == 'r' && length >= 5 && IsPrefix(opt, length, "-relwidth")) {
            result = GetRelative(interp, s, value, &s->relWidth, GV_PLACE_CHILD_REL_WIDTH);
        } else if (c == 'r' && length >= 5 && IsPrefix(opt, length, "-relx")) {
            result = GetRelative(interp, s, value, &s->relX, 0);
        } else if (c == 'r' && length >= 5 && IsPrefix(opt, length, "-rely")) {
            result = GetRelative(interp, s, value, &s->relY, 0);
        } else if (c == 'w' && IsPrefix(opt, length, "-width")) {
            result = GetSize(interp, s, value, &s->width, GV_PLACE_CHILD_WIDTH);
        } else if (c == 'x' && IsPrefix(opt, length, "-x")) {
            result = Gv_GetPixels(interp, s->window, value, &s->x);
        } else if (c == 'y' && IsPrefix(opt, length, "-y")) {
            result = Gv_GetPixels(interp, s->window, value, &s->y);
        } else {
            Tcl_AppendResult(interp, "unknown or ambiguous option \"", opt,
                             "\": must be -anchor, -bordermode, -height, -in, -relheight, "
                             "-relwidth, -relx, -rely, -width, -x, or -y",
                             (char *)NULL);
            return TCL_ERROR;
        }
        if (result != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * ConfigureSlave --
 *	The configure form for one window: the slave record is made (and the window claimed)
 *	first, then the options applied; whether they succeed or not, a slave without master
 *	gets its parent as master and the master's layout is scheduled. Top-level windows are
 *	refused at once.
 */
GV_LOCAL int ConfigureSlave(Tcl_Interp *interp, Gv_Window slave, int argc, const char **argv)
{
    Tcl_Preserve(slave);
    GvPlaceSlave *s = FindSlave(slave, 1);
    int dead = (slave->flags & GV_WIN_DEAD) != 0;
    Tcl_Release(slave);
    if (s == NULL || dead) {
        Tcl_AppendResult(interp, "window was destroyed while the placer took it over",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (slave->flags & GV_WIN_TOPLEVEL) {
        Tcl_AppendResult(interp, "can't use placer on top-level window \"", slave->path,
                         "\"; use wm command instead", (char *)NULL);
        return TCL_ERROR;
    }
    int result = ApplyOptions(interp, s, argc, argv);
    if (s->master == NULL) {
        LinkSlave(s, FindMaster(slave->parent, 1));
    }
    ScheduleLayout(s->master);
    return result;
}

/* "place forget window": a window the placer does not manage is ignored. */
GV_LOCAL int PlaceForget(Tcl_Interp *interp, Gv_Window slave, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " forget pathName\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvPlaceSlave *s = FindSlave(slave, 0);
    if (s == NULL) {
        return TCL_OK;
    }
    DropSlave(s);
    Gv_ManageGeometry(slave, NULL, NULL);
    if (!(slave->flags & GV_WIN_TOPLEVEL)) {
        Gv_UnmapWindow(slave); /* the placer never mapped a top-level window */
    }
    return TCL_OK;
}

/* "place info window": the slave's settings, empty for a window the placer does not manage. */
GV_LOCAL int PlaceInfo(Tcl_Interp *interp, Gv_Window slave, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " info pathName\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvPlaceSlave *s = FindSlave(slave, 0);
    if (s == NULL) {
        return TCL_OK;
    }
    char buf[64];
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    snprintf(buf, sizeof(buf), "-x %d", s->x);
    Tcl_DStringAppend(&ds, buf, -1);
    snprintf(buf, sizeof(buf), " -relx %.4g", s->relX);
    Tcl_DStringAppend(&ds, buf, -1);
    snprintf(buf, sizeof(buf), " -y %d", s->y);
    Tcl_DStringAppend(&ds, buf, -1);
    snprintf(buf, sizeof(buf), " -rely %.4g", s->relY);
    Tcl_DStringAppend(&ds, buf, -1);
    if (s->flags & GV_PLACE_CHILD_WIDTH) {
        snprintf(buf, sizeof(buf), " -width %d", s->width);
        Tcl_DStringAppend(&ds, buf, -1);
    } else {
        Tcl_DStringAppend(&ds, " -width {}", -1);
    }
    if (s->flags & GV_PLACE_CHILD_REL_WIDTH) {
        snprintf(buf, sizeof(buf), " -relwidth %.4g", s->relWidth);
        Tcl_DStringAppend(&ds, buf, -1);
    } else {
        Tcl_DStringAppend(&ds, " -relwidth {}", -1);
    }
    if (s->flags & GV_PLACE_CHILD_HEIGHT) {
        snprintf(buf, sizeof(buf), " -height %d", s->height);
        Tcl_DStringAppend(&ds, buf, -1);
    } else {
        Tcl_DStringAppend(&ds, " -height {}", -1);
    }
    if (s->flags & GV_PLACE_CHILD_REL_HEIGHT) {
        snprintf(buf, sizeof(buf), " -relheight %.4g", s->relHeight);
        Tcl_DStringAppend(&ds, buf, -1);
    } else {
        Tcl_DStringAppend(&ds, " -relheight {}", -1);
    }
    Tcl_DStringAppend(&ds, " -anchor ", -1);
    Tcl_DStringAppend(&ds, Gv_NameOfAnchor(s->anchor), -1);
    if (s->borderMode == GV_PLACE_BM_OUTSIDE) {
        Tcl_DStringAppend(&ds, " -bordermode outside", -1);
    } else if (s->borderMode == GV_PLACE_BM_IGNORE) {
        Tcl_DStringAppend(&ds, " -bordermode ignore", -1);
    }
    if (s->master != NULL && s->master->window != slave->parent) {
        Tcl_DStringAppend(&ds, " -in", -1);
        Tcl_DStringAppendElement(&ds, s->master->window->path);
    }
    Tcl_DStringResult(interp, &ds);
    return TCL_OK;
}

/* "place slaves window": the master's slaves, most recently linked first. */
GV_LOCAL int PlaceSlaves(Tcl_Interp *interp, Gv_Window master, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " slaves pathName\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvPlaceMaster *m = FindMaster(master, 0);
    if (m == NULL) {
        return TCL_OK;
    }
    for (GvPlaceSlave *s = m->slaves; s != NULL; s = s->next) {
        Tcl_AppendElement(interp, s->window->path);
    }
    return TCL_OK;
}

/*
 * Gv_PlaceCmd --
 *	The "place" command (client data: the main window). A first argument beginning with "."
 *	configures that window; otherwise the window (third word) is resolved and the form named
 *	by the second word run.
 */
int Gv_PlaceCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window mainWin = (Gv_Window)clientData;
    if (argc < 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option|pathName args\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (argv[1][0] == '.') {
        Gv_Window slave = Gv_NameToWindow(interp, argv[1], mainWin);
        if (slave == NULL) {
            return TCL_ERROR;
        }
        PlaceInit(slave->displayRec);
        return ConfigureSlave(interp, slave, argc - 2, argv + 2);
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, argv[2], mainWin);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    PlaceInit(gvwin->displayRec);
    const char *sub = argv[1];
    size_t length = strlen(sub);
    char c = sub[0];
    if (c == 'c' && IsPrefix(sub, length, "configure")) {
        if (argc < 5) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                             " configure pathName option value ?option value ...?\"", (char *)NULL);
            return TCL_ERROR;
        }
        return ConfigureSlave(interp, gvwin, argc - 3, argv + 3);
    } else if (c == 'f' && IsPrefix(sub, length, "forget")) {
        return PlaceForget(interp, gvwin, argc, argv);
    } else if (c == 'i' && IsPrefix(sub, length, "info")) {
        return PlaceInfo(interp, gvwin, argc, argv);
    } else if (c == 's' && IsPrefix(sub, length, "slaves")) {
        return PlaceSlaves(interp, gvwin, argc, argv);
    }
    Tcl_AppendResult(interp, "unknown or ambiguous option \"", sub,
                     "\": must be configure, forget, info, or slaves", (char *)NULL);
    return TCL_ERROR;
}
