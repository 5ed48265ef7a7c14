/*
 * gvPack.cpp --
 *
 *	The packer: the geometry manager behind the "pack" command. The slaves of a master are
 *	placed one after another along the edges of the master's remaining free area (the
 *	cavity), in packing order. Every change only marks the master and schedules one idle
 *	pass (ArrangePacking); the pass first asks for the size the slaves need and, once the
 *	master has had the chance to get it, lays them out.
 */
#include "gvInt.h"
#include "gvGeom.h"
#include "gvPort.h"
#include <stdio.h>

/* Sides. */
enum { GV_PACK_TOP, GV_PACK_BOTTOM, GV_PACK_LEFT, GV_PACK_RIGHT };
static const char *const sideNames[] = {"top", "bottom", "left", "right", NULL};

/* GvPacker.flags */
#define GV_PACK_REPACK_PENDING 1
#define GV_PACK_FILLX 2
#define GV_PACK_FILLY 4
#define GV_PACK_EXPAND 8
#define GV_PACK_OLD_STYLE 16
#define GV_PACK_DONT_PROPAGATE 32

/*
 * GvPacker: the packing data of one window, as slave and as master. Allocated by GetPacker
 * (Tcl_Alloc) on first use and kept in the display's packTable; freed through
 * Tcl_EventuallyFree when its window dies, so that a running pass that holds it with
 * Tcl_Preserve still finds it valid. NULL links mean "none"; window is NULL once the window
 * is gone.
 */
typedef struct GvPacker {
    Gv_Window window;        /* the window; NULL after its destruction */
    struct GvPacker *master; /* the master it is packed in; NULL = not packed */
    struct GvPacker *next;   /* next slave of the same master */
    struct GvPacker *slaves; /* first slave, when this window is a master */
    int side;                /* GV_PACK_TOP .. GV_PACK_RIGHT */
    Gv_Anchor anchor;        /* where the slave sits in its parcel */
    int padX, padY;          /* external pad, total for both sides */
    int iPadX, iPadY;        /* internal pad, total for both sides */
    int doubleBorder;        /* twice the window's border width as last seen */
    int *abortPtr;           /* abort flag of the pass running for this master, or NULL */
    int flags;               /* GV_PACK_* */
} GvPacker;

GV_LOCAL void PackRequestProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void PackLostSlaveProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void PackStructureProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void ArrangePacking(ClientData clientData);

static const Gv_GeometryManager packerType = {"pack", PackRequestProc, PackLostSlaveProc};
static const GvGeomKind packKind = {"pack", &packerType, GV_PACK_REPACK_PENDING, ArrangePacking,
                                    TCL_DYNAMIC};

/*
 * GetPacker --
 *	The packing record of a window, made (with defaults and the packer's structure handler)
 *	when the window has none yet.
 */
GV_LOCAL GvPacker *GetPacker(Gv_Window gvwin)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (!dispPtr->packInit) {
        dispPtr->packInit = 1;
        Tcl_InitHashTable(&dispPtr->packTable, TCL_ONE_WORD_KEYS);
    }
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&dispPtr->packTable, (char *)gvwin, &isNew);
    if (!isNew) {
        return (GvPacker *)Tcl_GetHashValue(hPtr);
    }
    GvPacker *packPtr = (GvPacker *)Tcl_Alloc(sizeof(GvPacker));
    packPtr->window = gvwin;
    packPtr->master = NULL;
    packPtr->next = NULL;
    packPtr->slaves = NULL;
    packPtr->side = GV_PACK_TOP;
    packPtr->anchor = GV_ANCHOR_CENTER;
    packPtr->padX = packPtr->padY = 0;
    packPtr->iPadX = packPtr->iPadY = 0;
    packPtr->doubleBorder = 2 * gvwin->changes.border_width;
    packPtr->abortPtr = NULL;
    packPtr->flags = 0;
    Tcl_SetHashValue(hPtr, packPtr);
    Gv_CreateEventHandler(gvwin, StructureNotifyMask, PackStructureProc, packPtr);
    return packPtr;
}

/* A slave's requested size changed: lay its master out again. */
GV_LOCAL void PackRequestProc(ClientData clientData, Gv_Window)
{
    GvGeomSlaveRequest((GvPacker *)clientData, &packKind);
}

/* Another manager took the slave. */
GV_LOCAL void PackLostSlaveProc(ClientData clientData, Gv_Window gvwin)
{
    GvGeomLostSlave((GvPacker *)clientData, gvwin, &packKind);
}

/*
 * Expansion --
 *	The extra width (alongX) or height an expanding left/right (top/bottom) slave gets from
 *	the cavity left at its turn, shared with the expanding slaves after it and bounded by
 *	the slaves of the other orientation. Never negative.
 */
GV_LOCAL int Expansion(GvPacker *slavePtr, int cavity, int alongX)
{
    int minExpand = cavity, numExpand = 0;
    for (; slavePtr != NULL; slavePtr = slavePtr->next) {
        Gv_Window w = slavePtr->window;
        int childSize =
            alongX ? w->requestedWidth + slavePtr->doubleBorder + slavePtr->padX + slavePtr->iPadX
                   : w->requestedHeight + slavePtr->doubleBorder + slavePtr->padY + slavePtr->iPadY;
        int vertical = (slavePtr->side == GV_PACK_TOP || slavePtr->side == GV_PACK_BOTTOM);
        if (vertical == alongX) {
            if (numExpand > 0) {
                int cur = (cavity - childSize) / numExpand;
                if (cur < minExpand) {
                    minExpand = cur;
                }
            }
        } else {
            cavity -= childSize;
            if (slavePtr->flags & GV_PACK_EXPAND) {
                numExpand++;
            }
        }
    }
    if (numExpand > 0) {
        int cur = cavity / numExpand;
        if (cur < minExpand) {
            minExpand = cur;
        }
    }
    return (minExpand < 0) ? 0 : minExpand;
}

/*
 * ArrangePacking --
 *	Idle pass for one master: asks for the size its slaves need (and waits for the next pass
 *	when that changes the request), else lays the slaves out in the cavity. A nested pass or
 *	a change of the slave list stops this pass after the current slave through the abort
 *	flag.
 */
GV_LOCAL void ArrangePacking(ClientData clientData)
{
    GvPacker *masterPtr = (GvPacker *)clientData;
    masterPtr->flags &= ~GV_PACK_REPACK_PENDING;
    if (masterPtr->slaves == NULL || masterPtr->window == NULL) {
        return;
    }
    if (masterPtr->abortPtr != NULL) {
        *masterPtr->abortPtr = 1;
    }
    int abort = 0;
    masterPtr->abortPtr = &abort;
    Tcl_Preserve(masterPtr);

    Gv_Window master = masterPtr->window;
    int batched = 0; /* the slaves' native windows move together at the end */
    int ib = master->internalBorder;
    /* Sums over every slave: in 64 bits, then compared as a request would store them. */
    long long width = 2 * ib, height = 2 * ib, maxWidth = 2 * ib, maxHeight = 2 * ib;
    for (GvPacker *s = masterPtr->slaves; s != NULL; s = s->next) {
        Gv_Window w = s->window;
        if (s->side == GV_PACK_TOP || s->side == GV_PACK_BOTTOM) {
            long long tmp = w->requestedWidth + s->doubleBorder + s->padX + s->iPadX + width;
            if (tmp > maxWidth) {
                maxWidth = tmp;
            }
            height += w->requestedHeight + s->doubleBorder + s->padY + s->iPadY;
        } else {
            long long tmp = w->requestedHeight + s->doubleBorder + s->padY + s->iPadY + height;
            if (tmp > maxHeight) {
                maxHeight = tmp;
            }
            width += w->requestedWidth + s->doubleBorder + s->padX + s->iPadX;
        }
    }
    if (width > maxWidth) {
        maxWidth = width;
    }
    if (height > maxHeight) {
        maxHeight = height;
    }

    int reqW = GvClampRequest(maxWidth), reqH = GvClampRequest(maxHeight);
    if ((reqW != master->requestedWidth || reqH != master->requestedHeight) &&
        !(masterPtr->flags & GV_PACK_DONT_PROPAGATE)) {
        GvSlavesGeometryRequest(master, reqW, reqH);
        GvGeomSchedule(masterPtr, &packKind);
        goto done;
    }

    {
        int cavityX = ib, cavityY = ib;
        int cavityWidth = master->changes.width - 2 * ib;
        int cavityHeight = master->changes.height - 2 * ib;
        GvpBeginChildMoves(master);
        batched = 1;
        for (GvPacker *s = masterPtr->slaves; s != NULL && masterPtr->window != NULL; s = s->next) {
            Gv_Window w = s->window;
            int frameX, frameY, frameWidth, frameHeight;
            if (s->side == GV_PACK_TOP || s->side == GV_PACK_BOTTOM) {
                frameWidth = cavityWidth;
                frameHeight = w->requestedHeight + s->doubleBorder + s->padY + s->iPadY;
                if (s->flags & GV_PACK_EXPAND) {
                    frameHeight += Expansion(s, cavityHeight, 0);
                }
                cavityHeight -= frameHeight;
                if (cavityHeight < 0) {
                    frameHeight += cavityHeight;
                    cavityHeight = 0;
                }
                frameX = cavityX;
                if (s->side == GV_PACK_TOP) {
                    frameY = cavityY;
                    cavityY += frameHeight;
                } else {
                    frameY = cavityY + cavityHeight;
                }
            } else {
                frameHeight = cavityHeight;
                frameWidth = w->requestedWidth + s->doubleBorder + s->padX + s->iPadX;
                if (s->flags & GV_PACK_EXPAND) {
                    frameWidth += Expansion(s, cavityWidth, 1);
                }
                cavityWidth -= frameWidth;
                if (cavityWidth < 0) {
                    frameWidth += cavityWidth;
                    cavityWidth = 0;
                }
                frameY = cavityY;
                if (s->side == GV_PACK_LEFT) {
                    frameX = cavityX;
                    cavityX += frameWidth;
                } else {
                    frameX = cavityX + cavityWidth;
                }
            }

            int padX = s->padX, padY = s->padY;
            if (s->flags & GV_PACK_OLD_STYLE) {
                padX = padY = 0;
            }
            int sw = w->requestedWidth + s->doubleBorder + s->iPadX;
            if ((s->flags & GV_PACK_FILLX) || sw > frameWidth - padX) {
                sw = frameWidth - padX;
            }
            int sh = w->requestedHeight + s->doubleBorder + s->iPadY;
            if ((s->flags & GV_PACK_FILLY) || sh > frameHeight - padY) {
                sh = frameHeight - padY;
            }
            padX /= 2;
            padY /= 2;
            int cx = frameX + (frameWidth - sw) / 2, cy = frameY + (frameHeight - sh) / 2;
            int left = frameX + padX, right = frameX + frameWidth - sw - padX;
            int top = frameY + padY, bottom = frameY + frameHeight - sh - padY;
            int x, y;
            switch (s->anchor) {
            case GV_ANCHOR_N:
                x = cx;
                y = top;
                break;
            case GV_ANCHOR_NE:
                x = right;
                y = top;
                break;
            case GV_ANCHOR_E:
                x = right;
                y = cy;
                break;
            case GV_ANCHOR_SE:
                x = right;
                y = bottom;
                break;
            case GV_ANCHOR_S:
                x = cx;
                y = bottom;
                break;
            case GV_ANCHOR_SW:
                x = left;
                y = bottom;
                break;
            case GV_ANCHOR_W:
                x = left;
                y = cy;
                break;
            case GV_ANCHOR_NW:
                x = left;
                y = top;
                break;
            case GV_ANCHOR_CENTER:
                x = cx;
                y = cy;
                break;
            default:
                Tcl_Panic("bad frame factor in ArrangePacking");
                return;
            }
            sw -= s->doubleBorder;
            sh -= s->doubleBorder;

            GvGeomPlaceSlave(master, w, x, y, sw, sh, &abort);
            if (abort) {
                goto done;
            }
        }
    }

done:
    if (batched) {
        GvpEndChildMoves(master);
    }
    masterPtr->abortPtr = NULL;
    Tcl_Release(masterPtr);
}

/*
 * PackStructureProc --
 *	Structure events of any window with a packing record: size, border and mapping changes
 *	schedule passes, unmapping hides the slaves, destruction releases everything.
 */
GV_LOCAL void PackStructureProc(ClientData clientData, XEvent *eventPtr)
{
    GvPacker *packPtr = (GvPacker *)clientData;
    if (packPtr->window != NULL) {
        GvGeomStructureEvent(packPtr, eventPtr, &packKind, &packPtr->window->displayRec->packTable);
    }
}

/* Sets a "bad pad value" error, the only message left in the result. */
GV_LOCAL int BadPad(Tcl_Interp *interp, const char *value)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad pad value \"", value, "\": must be positive screen distance",
                     (char *)NULL);
    return TCL_ERROR;
}

/* Reads a pad distance (0 or more, kept within GV_MAX_REQUEST) resolved against gvwin. */
GV_LOCAL int GetPad(Tcl_Interp *interp, Gv_Window gvwin, const char *value, int *padPtr)
{
    int tmp;
    if (Gv_GetPixels(interp, gvwin, value, &tmp) != TCL_OK || tmp < 0) {
        return BadPad(interp, value);
    }
    *padPtr = GvClampPad(tmp);
    return TCL_OK;
}

/* The last slave of a master, or NULL when it has none. */
GV_LOCAL GvPacker *LastSlave(GvPacker *masterPtr)
{
    GvPacker *p = masterPtr->slaves;
    if (p != NULL) {
        while (p->next != NULL) {
            p = p->next;
        }
    }
    return p;
}

/*
 * CheckMaster --
 *	A window may be packed only into its parent or a descendant of its parent, with no
 *	top-level window on the way, and never into itself or one of its own descendants (that
 *	would make the window's place depend on itself). TCL_ERROR with a message otherwise.
 */
GV_LOCAL int CheckMaster(Tcl_Interp *interp, const char *name, Gv_Window slave, Gv_Window master)
{
    if (slave == master) {
        Tcl_AppendResult(interp, "can't pack ", name, " inside itself", (char *)NULL);
        return TCL_ERROR;
    }
    for (Gv_Window a = master; a != slave->parent; a = a->parent) {
        if (a == NULL || a == slave || (a->flags & GV_WIN_TOPLEVEL)) {
            Tcl_AppendResult(interp, "can't pack ", name, " inside ", master->path, (char *)NULL);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * InsertSlave --
 *	Puts a slave into masterPtr's list right after prevPtr (at the head when NULL), taking
 *	it out of the list it was in first, and claims it for the packer. Result: 1, or 0 with
 *	an error in interp: when grid lays out other slaves in the master (the window is then
 *	left unmanaged and unmapped), or when a script run by the previous manager letting go
 *	destroyed the window or the master (their records are then gone too).
 */
GV_LOCAL int InsertSlave(Tcl_Interp *interp, GvPacker *slavePtr, GvPacker *masterPtr,
                         GvPacker *prevPtr)
{
    Gv_Window w = slavePtr->window;
    if (slavePtr->master != NULL) {
        if (slavePtr->master != masterPtr && slavePtr->master->window != w->parent) {
            Gv_UnmaintainGeometry(w, slavePtr->master->window);
        }
        GvGeomUnlink(slavePtr, &packKind);
    }

    /*
     * The previous manager lets go first (a grid master whose last slave this was is then
     * free for the packer); it may run a script that destroys any of the records.
     */
    Tcl_Preserve(slavePtr);
    Tcl_Preserve(masterPtr);
    if (prevPtr != NULL) {
        Tcl_Preserve(prevPtr);
    }
    Gv_ManageGeometry(w, &packerType, slavePtr);
    int alive = (slavePtr->window != NULL && masterPtr->window != NULL);
    if (!alive) {
        if (slavePtr->window != NULL) {
            /* The master is gone: the window stays unmanaged. */
            Gv_ManageGeometry(w, NULL, NULL);
        }
        Tcl_SetObjResult(
            interp, Tcl_NewStringObj("window was destroyed while the packer took it over", -1));
    } else if (GvClaimGeometryMaster(interp, masterPtr->window, "pack") != TCL_OK) {
        Gv_ManageGeometry(w, NULL, NULL);
        Gv_UnmapWindow(w);
        alive = 0;
    } else {
        /* A script run meanwhile may have packed the window itself (or its predecessor). */
        if (slavePtr->master != NULL) {
            if (slavePtr->master != masterPtr && slavePtr->master->window != w->parent) {
                Gv_UnmaintainGeometry(w, slavePtr->master->window);
            }
            GvGeomUnlink(slavePtr, &packKind);
        }
        if (prevPtr != NULL && (prevPtr->master != masterPtr || prevPtr == slavePtr)) {
            prevPtr = NULL;
        }
        slavePtr->master = masterPtr;
        if (prevPtr == NULL) {
            slavePtr->next = masterPtr->slaves;
            masterPtr->slaves = slavePtr;
        } else {
            slavePtr->next = prevPtr->next;
            prevPtr->next = slavePtr;
        }
    }
    if (prevPtr != NULL) {
        Tcl_Release(prevPtr);
    }
    Tcl_Release(masterPtr);
    Tcl_Release(slavePtr);
    return alive;
}

/* Resets a record's packing settings to the defaults. */
GV_LOCAL void ResetSettings(GvPacker *p)
{
    p->side = GV_PACK_TOP;
    p->anchor = GV_ANCHOR_CENTER;
    p->padX = p->padY = 0;
    p->iPadX = p->iPadY = 0;
    p->flags &= ~(GV_PACK_FILLX | GV_PACK_FILLY | GV_PACK_EXPAND);
}

/* True when option (of the given length) is a prefix of word. */
GV_LOCAL int IsPrefix(const char *option, size_t length, const char *word)
{
    return strncmp(option, word, length) == 0;
}

/*
 * ConfigureSlaves --
 *	The configure form: argv holds window names (words beginning with ".") followed by
 *	option/value pairs. Each window is packed as described by the options; -in, -after and
 *	-before place the first window, each later one goes right after the one before it.
 */
GV_LOCAL int ConfigureSlaves(Tcl_Interp *interp, Gv_Window gvwin, int argc, const char **argv)
{
    int numWindows = 0;
    while (numWindows < argc && argv[numWindows][0] == '.') {
        numWindows++;
    }
    GvPacker *masterPtr = NULL, *prevPtr = NULL;
    int positionGiven = 0;

    for (int j = 0; j < numWindows; j++) {
        Gv_Window slave = Gv_NameToWindow(interp, argv[j], gvwin);
        if (slave == NULL) {
            return TCL_ERROR;
        }
        if (slave->flags & GV_WIN_TOPLEVEL) {
            Tcl_AppendResult(interp, "can't pack \"", argv[j], "\": it's a top-level window",
                             (char *)NULL);
            return TCL_ERROR;
        }
        GvPacker *slavePtr = GetPacker(slave);
        slavePtr->flags &= ~GV_PACK_OLD_STYLE;
        if (slavePtr->master == NULL) {
            ResetSettings(slavePtr);
        }

        for (int i = numWindows; i < argc; i += 2) {
            const char *opt = argv[i];
            if (i + 2 > argc) {
                Tcl_AppendResult(interp, "extra option \"", opt, "\" (option with no value?)",
                                 (char *)NULL);
                return TCL_ERROR;
            }
            const char *value = argv[i + 1];
            size_t length = strlen(opt);
            char c = (length >= 2) ? opt[1] : '\0';
            if (c == 'a' && IsPrefix(opt, length, "-after")) {
                if (j == 0) {
                    Gv_Window other = Gv_NameToWindow(interp, value, gvwin);
                    if (other == NULL) {
                        return TCL_ERROR;
                    }
                    GvPacker *otherPtr = GetPacker(other);
                    if (otherPtr->master == NULL) {
                        goto notPacked;
                    }
                    prevPtr = otherPtr;
                    masterPtr = otherPtr->master;
                    positionGiven = 1;
                }
            } else if (c == 'a' && IsPrefix(opt, length, "-anchor")) {
                if (Gv_GetAnchor(interp, value, &slavePtr->anchor) != TCL_OK) {
                    return TCL_ERROR;
                }
            } else if (c == 'b' && IsPrefix(opt, length, "-before")) {
                if (j == 0) {
                    Gv_Window other = Gv_NameToWindow(interp, value, gvwin);
                    if (other == NULL) {
                        return TCL_ERROR;
                    }
                    GvPacker *otherPtr = GetPacker(other);
                    if (otherPtr->master == NULL) {
                        goto notPacked;
                    }
                    masterPtr = otherPtr->master;
                    prevPtr = masterPtr->slaves;
                    if (prevPtr == otherPtr) {
                        prevPtr = NULL;
                    } else {
                        while (prevPtr->next != otherPtr) {
                            prevPtr = prevPtr->next;
                        }
                    }
                    positionGiven = 1;
                }
            } else if (c == 'e' && IsPrefix(opt, length, "-expand")) {
                int expand;
                if (Tcl_GetBoolean(interp, value, &expand) != TCL_OK) {
                    return TCL_ERROR;
                }
                slavePtr->flags &= ~GV_PACK_EXPAND;
                if (expand) {
                    slavePtr->flags |= GV_PACK_EXPAND;
                }
            } else if (c == 'f' && IsPrefix(opt, length, "-fill")) {
                int fill;
                if (strcmp(value, "none") == 0) {
                    fill = 0;
                } else if (strcmp(value, "x") == 0) {
                    fill = GV_PACK_FILLX;
                } else if (strcmp(value, "y") == 0) {
                    fill = GV_PACK_FILLY;
                } else if (strcmp(value, "both") == 0) {
                    fill = GV_PACK_FILLX | GV_PACK_FILLY;
                } else {
                    Tcl_AppendResult(interp, "bad fill style \"", value,
                                     "\": must be none, x, y, or both", (char *)NULL);
                    return TCL_ERROR;
                }
                slavePtr->flags = (slavePtr->flags & ~(GV_PACK_FILLX | GV_PACK_FILLY)) | fill;
            } else if (c == 'i' && strcmp(opt, "-in") == 0) {
                if (j == 0) {
                    Gv_Window other = Gv_NameToWindow(interp, value, gvwin);
                    if (other == NULL) {
                        return TCL_ERROR;
                    }
                    masterPtr = GetPacker(other);
                    prevPtr = LastSlave(masterPtr);
                    positionGiven = 1;
                }
            } else if (strcmp(opt, "-ipadx") == 0) {
                int pad;
                if (GetPad(interp, slave, value, &pad) != TCL_OK) {
                    return TCL_ERROR;
                }
                slavePtr->iPadX = 2 * pad;
            } else if (strcmp(opt, "-ipady") == 0) {
                int pad;
                if (GetPad(interp, slave, value, &pad) != TCL_OK) {
                    return TCL_ERROR;
                }
                slavePtr->iPadY = 2 * pad;
            } else if (strcmp(opt, "-padx") == 0) {
                int pad;
                if (GetPad(interp, slave, value, &pad) != TCL_OK) {
                    return TCL_ERROR;
                }
                slavePtr->padX = 2 * pad;
            } else if (strcmp(opt, "-pady") == 0) {
                int pad;
                if (GetPad(interp, slave, value, &pad) != TCL_OK) {
                    return TCL_ERROR;
                }
                slavePtr->padY = 2 * pad;
            } else if (c == 's' && IsPrefix(opt, length, "-side")) {
                int side = -1;
                for (int k = 0; sideNames[k] != NULL; k++) {
                    if (strcmp(value, sideNames[k]) == 0) {
                        side = k;
                    }
                }
                if (side < 0) {
                    Tcl_AppendResult(interp, "bad side \"", value,
                                     "\": must be top, bottom, left, or right", (char *)NULL);
                    return TCL_ERROR;
                }
                slavePtr->side = side;
            } else {
                Tcl_AppendResult(interp, "unknown or ambiguous option \"", opt,
                                 "\": must be -after, -anchor, -before, -expand, -fill, "
                                 "-in, -ipadx, -ipady, -padx, -pady, or -side",
                                 (char *)NULL);
                return TCL_ERROR;
            }
            continue;
        notPacked:
            Tcl_AppendResult(interp, "window \"", value, "\" isn't packed", (char *)NULL);
            return TCL_ERROR;
        }

        if ((!positionGiven && slavePtr->master != NULL) || prevPtr == slavePtr) {
            masterPtr = slavePtr->master;
        } else {
            if (!positionGiven) {
                masterPtr = GetPacker(slave->parent);
                prevPtr = LastSlave(masterPtr);
            }
            if (CheckMaster(interp, argv[j], slave, masterPtr->window) != TCL_OK) {
                return TCL_ERROR;
            }
            if (!InsertSlave(interp, slavePtr, masterPtr, prevPtr)) {
                return TCL_ERROR;
            }
            prevPtr = slavePtr;
        }
        if (masterPtr != NULL) {
            GvGeomAbortAndSchedule(masterPtr, &packKind);
        }
    }
    return TCL_OK;
}

/*
 * PackAfter --
 *	The old syntax: argv holds pairs of a window name (relative to the master) and a list of
 *	option words. Each window goes into masterPtr right after prevPtr (NULL: at the head)
 *	and becomes the predecessor of the next one.
 */
GV_LOCAL int PackAfter(Tcl_Interp *interp, GvPacker *prevPtr, GvPacker *masterPtr, int argc,
                       const char **argv)
{
    for (; argc > 0; argc -= 2, argv += 2) {
        if (argc < 2) {
            Tcl_AppendResult(interp, "wrong # args: window \"", argv[0],
                             "\" should be followed by options", (char *)NULL);
            return TCL_ERROR;
        }
        Gv_Window master = masterPtr->window;
        Gv_Window slave = Gv_NameToWindow(interp, argv[0], master);
        if (slave == NULL) {
            return TCL_ERROR;
        }
        if ((slave->flags & GV_WIN_TOPLEVEL) || slave == master) {
            Tcl_AppendResult(interp, "can't pack ", argv[0], " inside ", master->path,
                             (char *)NULL);
            return TCL_ERROR;
        }
        if (CheckMaster(interp, argv[0], slave, master) != TCL_OK) {
            return TCL_ERROR;
        }
        int optionCount;
        const char **options;
        if (Tcl_SplitList(interp, argv[1], &optionCount, &options) != TCL_OK) {
            return TCL_ERROR;
        }
        GvPacker *packPtr = GetPacker(slave);
        ResetSettings(packPtr);
        packPtr->flags |= GV_PACK_OLD_STYLE;
        for (int index = 0; index < optionCount; index++) {
            const char *cur = options[index];
            size_t length = strlen(cur);
            char c = cur[0];
            if (c == 't' && IsPrefix(cur, length, "top")) {
                packPtr->side = GV_PACK_TOP;
            } else if (c == 'b' && IsPrefix(cur, length, "bottom")) {
                packPtr->side = GV_PACK_BOTTOM;
            } else if (c == 'l' && IsPrefix(cur, length, "left")) {
                packPtr->side = GV_PACK_LEFT;
            } else if (c == 'r' && IsPrefix(cur, length, "right")) {
                packPtr->side = GV_PACK_RIGHT;
            } else if (c == 'e' && IsPrefix(cur, length, "expand")) {
                packPtr->flags |= GV_PACK_EXPAND;
            } else if (c == 'f' && strcmp(cur, "fill") == 0) {
                packPtr->flags |= GV_PACK_FILLX | GV_PACK_FILLY;
            } else if (c == 'f' && strcmp(cur, "fillx") == 0) {
                packPtr->flags |= GV_PACK_FILLX;
            } else if (c == 'f' && strcmp(cur, "filly") == 0) {
                packPtr->flags |= GV_PACK_FILLY;
            } else if (c == 'p' && (strcmp(cur, "padx") == 0 || strcmp(cur, "pady") == 0)) {
                if (index + 1 >= optionCount) {
                    Tcl_AppendResult(interp, "wrong # args: \"", cur,
                                     "\" option must be followed by screen distance", (char *)NULL);
                    Tcl_Free((char *)options);
                    return TCL_ERROR;
                }
                int pad;
                if (GetPad(interp, slave, options[index + 1], &pad) != TCL_OK) {
                    Tcl_Free((char *)options);
                    return TCL_ERROR;
                }
                if (cur[3] == 'x') {
                    packPtr->padX = pad;
                    packPtr->iPadX = 0;
                } else {
                    packPtr->padY = pad;
                    packPtr->iPadY = 0;
                }
                index++;
            } else if (c == 'f' && length >= 2 && IsPrefix(cur, length, "frame")) {
                if (index + 1 >= optionCount) {
                    Tcl_AppendResult(interp, "wrong # args: \"", cur,
                                     "\" option must be followed by anchor point", (char *)NULL);
                    Tcl_Free((char *)options);
                    return TCL_ERROR;
                }
                if (Gv_GetAnchor(interp, options[index + 1], &packPtr->anchor) != TCL_OK) {
                    Tcl_Free((char *)options);
                    return TCL_ERROR;
                }
                index++;
            } else {
                Tcl_AppendResult(interp, "bad option \"", cur,
                                 "\": should be top, bottom, left, right, expand, fill, fillx, "
                                 "filly, padx, pady, or frame",
                                 (char *)NULL);
                Tcl_Free((char *)options);
                return TCL_ERROR;
            }
        }
        Tcl_Free((char *)options);
        if (packPtr != prevPtr && !InsertSlave(interp, packPtr, masterPtr, prevPtr)) {
            return TCL_ERROR;
        }
        prevPtr = packPtr;
    }
    GvGeomAbortAndSchedule(masterPtr, &packKind);
    return TCL_OK;
}

/* Releases one packed window: no manager, no upkeep, out of the list, unmapped. */
GV_LOCAL void ForgetSlave(Gv_Window slave)
{
    GvPacker *slavePtr = GetPacker(slave);
    if (slavePtr->master == NULL) {
        return;
    }
    Gv_ManageGeometry(slave, NULL, NULL);
    if (slavePtr->master->window != slave->parent) {
        Gv_UnmaintainGeometry(slave, slavePtr->master->window);
    }
    GvGeomUnlink(slavePtr, &packKind);
    Gv_UnmapWindow(slave);
}

/* "pack forget window ?window ...?": names that are no packed windows are skipped. */
GV_LOCAL int PackForget(Tcl_Interp *interp, Gv_Window gvwin, int argc, const char **argv)
{
    for (int i = 2; i < argc; i++) {
        Gv_Window slave = Gv_NameToWindow(NULL, argv[i], gvwin);
        if (slave != NULL) {
            ForgetSlave(slave);
        }
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/* "pack info window": the packing configuration of a packed window. */
GV_LOCAL int PackInfo(Tcl_Interp *interp, Gv_Window gvwin, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " info window\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Gv_Window slave = Gv_NameToWindow(interp, argv[2], gvwin);
    if (slave == NULL) {
        return TCL_ERROR;
    }
    GvPacker *p = GetPacker(slave);
    if (p->master == NULL) {
        Tcl_AppendResult(interp, "window \"", argv[2], "\" isn't packed", (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppendElement(&ds, "-in");
    Tcl_DStringAppendElement(&ds, p->master->window->path);
    Tcl_DStringAppendElement(&ds, "-anchor");
    Tcl_DStringAppendElement(&ds, Gv_NameOfAnchor(p->anchor));
    Tcl_DStringAppend(&ds, (p->flags & GV_PACK_EXPAND) ? " -expand 1" : " -expand 0", -1);
    static const char *const fills[] = {"none", "x", "y", "both"};
    Tcl_DStringAppend(&ds, " -fill ", -1);
    Tcl_DStringAppend(&ds, fills[(p->flags & (GV_PACK_FILLX | GV_PACK_FILLY)) >> 1], -1);
    char buf[100];
    snprintf(buf, sizeof(buf), " -ipadx %d -ipady %d -padx %d -pady %d", p->iPadX / 2, p->iPadY / 2,
             p->padX / 2, p->padY / 2);
    Tcl_DStringAppend(&ds, buf, -1);
    Tcl_DStringAppend(&ds, " -side ", -1);
    Tcl_DStringAppend(&ds, sideNames[p->side], -1);
    Tcl_DStringResult(interp, &ds);
    return TCL_OK;
}

/* "pack propagate window ?boolean?" */
GV_LOCAL int PackPropagate(Tcl_Interp *interp, Gv_Window gvwin, int argc, const char **argv)
{
    if (argc != 3 && argc != 4) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " propagate window ?boolean?\"", (char *)NULL);
        return TCL_ERROR;
    }
    Gv_Window master = Gv_NameToWindow(interp, argv[2], gvwin);
    if (master == NULL) {
        return TCL_ERROR;
    }
    GvPacker *masterPtr = GetPacker(master);
    if (argc == 3) {
        Tcl_SetResult(interp, (char *)((masterPtr->flags & GV_PACK_DONT_PROPAGATE) ? "0" : "1"),
                      TCL_STATIC);
        return TCL_OK;
    }
    int propagate;
    if (Tcl_GetBoolean(interp, argv[3], &propagate) != TCL_OK) {
        return TCL_ERROR;
    }
    if (propagate) {
        masterPtr->flags &= ~GV_PACK_DONT_PROPAGATE;
        GvGeomAbortAndSchedule(masterPtr, &packKind);
    } else {
        masterPtr->flags |= GV_PACK_DONT_PROPAGATE;
    }
    return TCL_OK;
}

/* "pack slaves window": the slaves in packing order. */
GV_LOCAL int PackSlaves(Tcl_Interp *interp, Gv_Window gvwin, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " slaves window\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Gv_Window master = Gv_NameToWindow(interp, argv[2], gvwin);
    if (master == NULL) {
        return TCL_ERROR;
    }
    GvPacker *masterPtr = GetPacker(master);
    for (GvPacker *p = masterPtr->slaves; p != NULL; p = p->next) {
        Tcl_AppendElement(interp, p->window->path);
    }
    return TCL_OK;
}

/* "pack unpack window": forget for one window, which must exist. */
GV_LOCAL int PackUnpack(Tcl_Interp *interp, Gv_Window gvwin, int argc, const char **argv)
{
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " unpack window\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Gv_Window slave = Gv_NameToWindow(interp, argv[2], gvwin);
    if (slave == NULL) {
        return TCL_ERROR;
    }
    ForgetSlave(slave);
    return TCL_OK;
}

/*
 * PackOldForm --
 *	"pack after|append|before WINDOW window optionList ...": finds the master and the
 *	predecessor, then packs the pairs with PackAfter.
 */
GV_LOCAL int PackOldForm(Tcl_Interp *interp, Gv_Window gvwin, int which, int argc,
                         const char **argv)
{
    Gv_Window w = Gv_NameToWindow(interp, argv[2], gvwin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    GvPacker *packPtr = GetPacker(w), *masterPtr, *prevPtr;
    if (which == 'p') { /* append */
        masterPtr = packPtr;
        prevPtr = LastSlave(masterPtr);
    } else {
        if (packPtr->master == NULL) {
            Tcl_AppendResult(interp, "window \"", argv[2], "\" isn't packed", (char *)NULL);
            return TCL_ERROR;
        }
        masterPtr = packPtr->master;
        if (which == 'a') {
            prevPtr = packPtr;
        } else {
            prevPtr = masterPtr->slaves;
            if (prevPtr == packPtr) {
                prevPtr = NULL;
            } else {
                for (;; prevPtr = prevPtr->next) {
                    if (prevPtr == NULL) {
                        Tcl_Panic("\"pack before\" couldn't find predecessor");
                    }
                    if (prevPtr->next == packPtr) {
                        break;
                    }
                }
            }
        }
    }
    return PackAfter(interp, prevPtr, masterPtr, argc - 3, argv + 3);
}

/*
 * Gv_PackCmd --
 *	The "pack" command (client data: the main window). Dispatches to the form named by the
 *	first argument; a window name selects the configure form.
 */
int Gv_PackCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window gvwin = (Gv_Window)clientData;
    if (argc >= 2 && argv[1][0] == '.') {
        return ConfigureSlaves(interp, gvwin, argc - 1, argv + 1);
    }
    if (argc < 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option arg ?arg ...?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    const char *sub = argv[1];
    size_t length = strlen(sub);
    char c = sub[0];
    if (c == 'a' && length >= 2 && IsPrefix(sub, length, "after")) {
        return PackOldForm(interp, gvwin, 'a', argc, argv);
    } else if (c == 'a' && length >= 2 && IsPrefix(sub, length, "append")) {
        return PackOldForm(interp, gvwin, 'p', argc, argv);
    } else if (c == 'b' && IsPrefix(sub, length, "before")) {
        return PackOldForm(interp, gvwin, 'b', argc, argv);
    } else if (c == 'c' && IsPrefix(sub, length, "configure")) {
        if (argv[2][0] != '.') {
            Tcl_AppendResult(interp, "bad argument \"", argv[2], "\": must be name of window",
                             (char *)NULL);
            return TCL_ERROR;
        }
        return ConfigureSlaves(interp, gvwin, argc - 2, argv + 2);
    } else if (c == 'f' && IsPrefix(sub, length, "forget")) {
        return PackForget(interp, gvwin, argc, argv);
    } else if (c == 'i' && IsPrefix(sub, length, "info")) {
        return PackInfo(interp, gvwin, argc, argv);
    } else if (c == 'p' && IsPrefix(sub, length, "propagate")) {
        return PackPropagate(interp, gvwin, argc, argv);
    } else if (c == 's' && IsPrefix(sub, length, "slaves")) {
        return PackSlaves(interp, gvwin, argc, argv);
    } else if (c == 'u' && IsPrefix(sub, length, "unpack")) {
        return PackUnpack(interp, gvwin, argc, argv);
    }
    Tcl_AppendResult(interp, "bad option \"", sub,
                     "\": must be configure, forget, info, propagate, or slaves", (char *)NULL);
    return TCL_ERROR;
}
