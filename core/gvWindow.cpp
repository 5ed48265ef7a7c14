/*
 * gvWindow.cpp --
 *
 *	Window records and the window tree: allocation, linking and naming, creation from names
 *	and paths, native windows made on demand, mapping, geometry and attribute changes that
 *	are remembered until the native window exists, restacking, and destruction in its fixed
 *	order. Applications, displays and the command table are in gvApp.cpp.
 */
#include "gvPort.h"

/* Event mask every window starts with (keys, buttons, crossing, motion, exposure,
 * visibility, property and colormap changes). */
#define GV_DEFAULT_EVENT_MASK                                                                      \
    (KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |       \
     LeaveWindowMask | PointerMotionMask | ExposureMask | VisibilityChangeMask |                   \
     PropertyChangeMask | ColormapChangeMask)

/*
 * GvAllocWindow --
 *	Allocates a fresh, unlinked window record with the defaults: visual, depth and colormap
 *	from the parent when it is on the same display and screen, else from the screen.
 *	Returns the record (Tcl_Alloc'd; freed by Gv_DestroyWindow).
 */
GvWindowRec *GvAllocWindow(GvDisplayRec *dispPtr, int screenNum, GvWindowRec *parentPtr)
{
    GvWindowRec *winPtr = (GvWindowRec *)Tcl_Alloc(sizeof(GvWindowRec));
    memset(winPtr, 0, sizeof(GvWindowRec));
    winPtr->xDisplay = dispPtr->xDisplay;
    winPtr->displayRec = dispPtr;
    winPtr->screen = screenNum;
    Screen *screenPtr = ScreenOfDisplay(dispPtr->xDisplay, screenNum);
    if (parentPtr != NULL && parentPtr->xDisplay == winPtr->xDisplay &&
        parentPtr->screen == winPtr->screen) {
        winPtr->visual = parentPtr->visual;
        winPtr->depth = parentPtr->depth;
        winPtr->attributes.colormap = parentPtr->attributes.colormap;
    } else {
        winPtr->visual = DefaultVisualOfScreen(screenPtr);
        winPtr->depth = DefaultDepthOfScreen(screenPtr);
        winPtr->attributes.colormap = DefaultColormapOfScreen(screenPtr);
    }
    winPtr->xid = None;
    winPtr->changes.x = 0;
    winPtr->changes.y = 0;
    winPtr->changes.width = 1;
    winPtr->changes.height = 1;
    winPtr->changes.border_width = 0;
    winPtr->changes.sibling = None;
    winPtr->changes.stack_mode = Above;
    winPtr->changesMask = CWX | CWY | CWWidth | CWHeight | CWBorderWidth;
    winPtr->attributes.background_pixmap = None;
    winPtr->attributes.background_pixel = 0;
    winPtr->attributes.border_pixmap = None;
    winPtr->attributes.border_pixel = 0;
    winPtr->attributes.bit_gravity = NorthWestGravity;
    winPtr->attributes.win_gravity = NorthWestGravity;
    winPtr->attributes.backing_store = NotUseful;
    winPtr->attributes.backing_planes = ~0UL;
    winPtr->attributes.backing_pixel = 0;
    winPtr->attributes.save_under = False;
    winPtr->attributes.event_mask = GV_DEFAULT_EVENT_MASK;
    winPtr->attributes.do_not_propagate_mask = 0;
    winPtr->attributes.override_redirect = False;
    winPtr->attributes.cursor = None;
    winPtr->attributesMask = CWEventMask | CWColormap | CWBitGravity;
    winPtr->flags = 0;
    winPtr->optionLevel = -1;
    winPtr->requestedWidth = 1;
    winPtr->requestedHeight = 1;
    return winPtr;
}

#ifndef NDEBUG
/*
 * ChildListConsistent --
 *	Debug builds: whether a parent's child list holds together: every child names the parent
 *	as its parent, the chain from firstChild ends at lastChild, and one of them is NULL only
 *	when both are.
 */
GV_LOCAL int ChildListConsistent(const GvWindowRec *parentPtr)
{
    const GvWindowRec *last = NULL;
    for (const GvWindowRec *p = parentPtr->firstChild; p != NULL; p = p->nextSibling) {
        if (p->parent != parentPtr) {
            return 0;
        }
        last = p;
    }
    return last == parentPtr->lastChild;
}
#endif

/*
 * GvLinkAndNameChild --
 *	Appends winPtr at the top of parentPtr's children, counts it in the application and
 *	gives it its name and path. Returns TCL_ERROR with a message for an upper-case first
 *	letter or a name already in use; the window then stays linked and counted and the
 *	caller destroys it, which undoes both.
 */
int GvLinkAndNameChild(Tcl_Interp *interp, GvWindowRec *winPtr, GvWindowRec *parentPtr,
                       const char *name)
{
    winPtr->parent = parentPtr;
    winPtr->nextSibling = NULL;
    if (parentPtr->firstChild == NULL) {
        parentPtr->firstChild = winPtr;
    } else {
        parentPtr->lastChild->nextSibling = winPtr;
    }
    parentPtr->lastChild = winPtr;
    assert(ChildListConsistent(parentPtr));
    winPtr->app = parentPtr->app;
    winPtr->app->windowCount++;
    winPtr->name = Gv_GetUid(name);

    if (name[0] >= 'A' && name[0] <= 'Z') {
        Tcl_AppendResult(interp, "window name starts with an upper-case letter: \"", name, "\"",
                         (char *)NULL);
        return TCL_ERROR;
    }

    Tcl_DString path;
    Tcl_DStringInit(&path);
    if (!(parentPtr->path[0] == '.' && parentPtr->path[1] == '\0')) {
        Tcl_DStringAppend(&path, parentPtr->path, -1);
    }
    Tcl_DStringAppend(&path, ".", 1);
    Tcl_DStringAppend(&path, name, -1);
    int isNew;
    Tcl_HashEntry *hPtr =
        Tcl_CreateHashEntry(&parentPtr->app->nameTable, Tcl_DStringValue(&path), &isNew);
    Tcl_DStringFree(&path);
    if (!isNew) {
        Tcl_AppendResult(interp, "window name \"", name, "\" already exists in parent",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_SetHashValue(hPtr, winPtr);
    winPtr->path = (char *)Tcl_GetHashKey(&parentPtr->app->nameTable, hPtr);
    return TCL_OK;
}

/*
 * RefuseParent --
 *	The two refusals shared by the creation procedures: a dead parent and a container.
 *	Returns 1 (with a message) when the parent cannot take a child.
 */
GV_LOCAL int RefuseParent(Tcl_Interp *interp, GvWindowRec *parentPtr)
{
    if (parentPtr->flags & GV_WIN_DEAD) {
        Tcl_AppendResult(interp, "can't create window: parent has been destroyed", (char *)NULL);
        return 1;
    }
    if (parentPtr->flags & GV_WIN_CONTAINER) {
        Tcl_AppendResult(interp, "can't create window: its parent has -container = yes",
                         (char *)NULL);
        return 1;
    }
    return 0;
}

extern GvWindowRec *GvMakeToplevel(Tcl_Interp *interp, GvWindowRec *parentPtr, const char *name,
                                   const char *screenName);

/*
 * CreateChild --
 *	Makes a child of parentPtr with the given name, or a toplevel when screenName is not
 *	NULL. Returns the window or NULL with a message; a failed creation leaves no trace.
 */
GV_LOCAL Gv_Window CreateChild(Tcl_Interp *interp, GvWindowRec *parentPtr, const char *name,
                               const char *screenName)
{
    if (RefuseParent(interp, parentPtr)) {
        return NULL;
    }
    if (screenName != NULL) {
        return GvMakeToplevel(interp, parentPtr, name, screenName);
    }
    GvWindowRec *winPtr = GvAllocWindow(parentPtr->displayRec, parentPtr->screen, parentPtr);
    if (GvLinkAndNameChild(interp, winPtr, parentPtr, name) != TCL_OK) {
        Gv_DestroyWindow(winPtr);
        return NULL;
    }
    return winPtr;
}

/*
 * Gv_CreateWindow --
 *	Creates a child of parent named name, or with a non-NULL screenName a toplevel on that
 *	screen ("" is the parent's) whose logical parent is parent. NULL with a message on
 *	failure.
 */
Gv_Window Gv_CreateWindow(Tcl_Interp *interp, Gv_Window parent, const char *name,
                          const char *screenName)
{
    return CreateChild(interp, parent, name, screenName);
}

/*
 * Gv_CreateWindowFromPath --
 *	Like Gv_CreateWindow, with the parent found from the full path name.
 */
Gv_Window Gv_CreateWindowFromPath(Tcl_Interp *interp, Gv_Window gvwin, const char *pathName,
                                  const char *screenName)
{
    const char *p = strrchr(pathName, '.');
    if (p == NULL) {
        Tcl_AppendResult(interp, "bad window path name \"", pathName, "\"", (char *)NULL);
        return NULL;
    }
    Tcl_DString parentPath;
    Tcl_DStringInit(&parentPath);
    if (p == pathName) {
        Tcl_DStringAppend(&parentPath, ".", 1);
    } else {
        Tcl_DStringAppend(&parentPath, pathName, (int)(p - pathName));
    }
    Gv_Window parent = Gv_NameToWindow(interp, Tcl_DStringValue(&parentPath), gvwin);
    Tcl_DStringFree(&parentPath);
    if (parent == NULL) {
        return NULL;
    }
    return CreateChild(interp, parent, p + 1, screenName);
}

/*
 * Gv_NameToWindow --
 *	Looks a path name up in the application of gvwin. Returns the window, or NULL with a
 *	message (in interp, when given).
 */
Gv_Window Gv_NameToWindow(Tcl_Interp *interp, const char *pathName, Gv_Window gvwin)
{
    if (gvwin == NULL) {
        if (interp != NULL) {
            Tcl_SetResult(interp, (char *)"NULL main window", TCL_STATIC);
        }
        return NULL;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&gvwin->app->nameTable, pathName);
    if (hPtr == NULL) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, "bad window path name \"", pathName, "\"", (char *)NULL);
        }
        return NULL;
    }
    return (Gv_Window)Tcl_GetHashValue(hPtr);
}

/*
 * Gv_IdToWindow --
 *	The window whose native window is `window` on `display`, or NULL.
 */
Gv_Window Gv_IdToWindow(Display *display, Window window)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL || window == None) {
        return NULL;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->windowTable, (char *)window);
    return hPtr ? (Gv_Window)Tcl_GetHashValue(hPtr) : NULL;
}

const char *Gv_DisplayName(Gv_Window gvwin)
{
    return gvwin->displayRec->name;
}

int Gv_StrictMotif(Gv_Window gvwin)
{
    return gvwin->app->strictMotif;
}

const char *Gv_SetAppName(Gv_Window gvwin, const char *name)
{
    (void)gvwin;
    return name;
}

/*
 * NearestNativeSiblingAbove --
 *	The nearest sibling above winPtr that has a native window and is neither a toplevel nor
 *	reparented; NULL when there is none.
 */
GV_LOCAL GvWindowRec *NearestNativeSiblingAbove(GvWindowRec *winPtr)
{
    for (GvWindowRec *p = winPtr->nextSibling; p != NULL; p = p->nextSibling) {
        if (p->xid != None && !(p->flags & (GV_WIN_TOPLEVEL | GV_WIN_REPARENTED))) {
            return p;
        }
    }
    return NULL;
}

/*
 * Gv_MakeWindowExist --
 *	Creates the native window (and those of its non-toplevel ancestors) if there is none,
 *	with the geometry and attributes remembered so far, stacked to follow the child list.
 *	Sends the ConfigureNotify owed for geometry changed meanwhile. Makes nothing when a
 *	binding run for a parent's ConfigureNotify destroyed the window.
 */
void Gv_MakeWindowExist(Gv_Window winPtr)
{
    if (winPtr->xid != None) {
        return;
    }
    Window parent;
    int underRoot = 0; /* 1: a dying window put under the root, away from its siblings */
    if (winPtr->parent == NULL || (winPtr->flags & GV_WIN_TOPLEVEL)) {
        parent = XRootWindow(winPtr->xDisplay, winPtr->screen);
    } else {
        if (winPtr->parent->xid == None) {
            /*
             * The parent's ConfigureNotify runs bindings, which may destroy the parent
             * and this window with it: then nothing is made.
             */
            int wasDead = (winPtr->flags & GV_WIN_DEAD);
            Tcl_Preserve(winPtr);
            Gv_MakeWindowExist(winPtr->parent);
            int gone = (winPtr->flags & GV_WIN_DEAD) || winPtr->parent == NULL ||
                       winPtr->parent->xid == None;
            Tcl_Release(winPtr);
            if (gone && !wasDead) {
                return;
            }
        }
        /*
         * A window being destroyed still gets a native window (its DestroyNotify needs an
         * id), under the root when its parent went meanwhile.
         */
        if (winPtr->parent != NULL && winPtr->parent->xid != None) {
            parent = winPtr->parent->xid;
        } else {
            parent = XRootWindow(winPtr->xDisplay, winPtr->screen);
            underRoot = 1;
        }
    }

    if (winPtr->classProcs != NULL && winPtr->classProcs->createProc != NULL) {
        winPtr->xid = winPtr->classProcs->createProc(winPtr, parent, winPtr->classData);
    } else {
        winPtr->xid = GvpMakeWindow(winPtr, parent);
    }
    int isNew;
    Tcl_HashEntry *hPtr =
        Tcl_CreateHashEntry(&winPtr->displayRec->windowTable, (char *)winPtr->xid, &isNew);
    Tcl_SetHashValue(hPtr, winPtr);
    winPtr->attributesMask = 0;
    winPtr->changesMask = 0;

    if (!(winPtr->flags & GV_WIN_TOPLEVEL)) {
        GvWindowRec *above = underRoot ? NULL : NearestNativeSiblingAbove(winPtr);
        if (above != NULL) {
            XWindowChanges changes;
            changes.sibling = above->xid;
            changes.stack_mode = Below;
            XConfigureWindow(winPtr->xDisplay, winPtr->xid, CWSibling | CWStackMode, &changes);
        }
        if (winPtr->parent != NULL &&
            winPtr->attributes.colormap != winPtr->parent->attributes.colormap) {
            GvWmAddToColormapWindows(winPtr);
            winPtr->flags |= GV_WIN_IN_COLORMAP_LIST;
        }
    }

    if ((winPtr->flags & GV_WIN_NEEDS_CONFIGURE_NOTIFY) && !(winPtr->flags & GV_WIN_DEAD)) {
        winPtr->flags &= ~GV_WIN_NEEDS_CONFIGURE_NOTIFY;
        GvDoConfigureNotify(winPtr);
    }
}

/*
 * GvMakeWindowExistChecked --
 *	Gv_MakeWindowExist for a caller that goes on using the window, and perhaps a second one
 *	(keepPtr, may be NULL): making a native window sends the ConfigureNotify owed to it and
 *	its parents, whose bindings may destroy either. Returns 1 when both still live and
 *	winPtr has its native window. Else 0, with an error naming the destroyed window in
 *	interp (when not NULL); the caller must then not touch either record again: nobody may
 *	hold them any more. A window that was being destroyed already counts as living.
 */
int GvMakeWindowExistChecked(Tcl_Interp *interp, GvWindowRec *winPtr, GvWindowRec *keepPtr)
{
    if (winPtr->xid != None) {
        return 1;
    }
    if (keepPtr == winPtr) {
        keepPtr = NULL;
    }
    int wasDead = (winPtr->flags & GV_WIN_DEAD);
    int keepWasDead = (keepPtr != NULL) && (keepPtr->flags & GV_WIN_DEAD);
    /* The path names go with the windows: copied first for the message. */
    Tcl_Obj *pathObj = Tcl_NewStringObj(winPtr->path ? winPtr->path : "", -1);
    Tcl_Obj *keepPathObj =
        Tcl_NewStringObj((keepPtr != NULL && keepPtr->path) ? keepPtr->path : "", -1);
    Tcl_IncrRefCount(pathObj);
    Tcl_IncrRefCount(keepPathObj);
    Tcl_Preserve(winPtr);
    if (keepPtr != NULL) {
        Tcl_Preserve(keepPtr);
    }
    Gv_MakeWindowExist(winPtr);
    Tcl_Obj *goneObj = NULL;
    if (winPtr->xid == None || (!wasDead && (winPtr->flags & GV_WIN_DEAD))) {
        goneObj = pathObj;
    } else if (keepPtr != NULL && !keepWasDead && (keepPtr->flags & GV_WIN_DEAD)) {
        goneObj = keepPathObj;
    }
    if (goneObj != NULL && interp != NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "window \"", Tcl_GetString(goneObj),
                         "\" was destroyed while its native window was made", (char *)NULL);
    }
    if (keepPtr != NULL) {
        Tcl_Release(keepPtr);
    }
    Tcl_Release(winPtr);
    Tcl_DecrRefCount(pathObj);
    Tcl_DecrRefCount(keepPathObj);
    return goneObj == NULL;
}

/*
 * StructureEvent --
 *	Fills the common fields of a synthesised structure event for winPtr.
 */
GV_LOCAL void StructureEvent(GvWindowRec *winPtr, XEvent *eventPtr, int type)
{
    memset(eventPtr, 0, sizeof(XEvent));
    eventPtr->type = type;
    eventPtr->xany.serial = LastKnownRequestProcessed(winPtr->xDisplay);
    eventPtr->xany.send_event = False;
    eventPtr->xany.display = winPtr->xDisplay;
    /* Structure events name the window twice: as `event` (where xany.window lies) and as
     * `window`. */
    eventPtr->xmap.event = winPtr->xid;
    eventPtr->xmap.window = winPtr->xid;
}

/*
 * GvDoConfigureNotify --
 *	Sends a ConfigureNotify with the window's current geometry straight to Gv_HandleEvent.
 */
void GvDoConfigureNotify(GvWindowRec *winPtr)
{
    XEvent event;
    StructureEvent(winPtr, &event, ConfigureNotify);
    event.xconfigure.event = winPtr->xid;
    event.xconfigure.x = winPtr->changes.x;
    event.xconfigure.y = winPtr->changes.y;
    event.xconfigure.width = winPtr->changes.width;
    event.xconfigure.height = winPtr->changes.height;
    event.xconfigure.border_width = winPtr->changes.border_width;
    event.xconfigure.above = (winPtr->changes.stack_mode == Above) ? winPtr->changes.sibling : None;
    event.xconfigure.override_redirect = winPtr->attributes.override_redirect;
    Gv_HandleEvent(&event);
}

/*
 * Gv_MapWindow --
 *	Maps the window, making its native window first. A toplevel goes to the window manager;
 *	other windows get a MapNotify.
 */
void Gv_MapWindow(Gv_Window winPtr)
{
    if (winPtr->flags & GV_WIN_MAPPED) {
        return;
    }
    if (winPtr->xid == None) {
        /* Making it (or its parents) exist may run bindings that destroy it. */
        int wasDead = (winPtr->flags & GV_WIN_DEAD);
        Tcl_Preserve(winPtr);
        Gv_MakeWindowExist(winPtr);
        int gone = (!wasDead && (winPtr->flags & GV_WIN_DEAD)) || winPtr->xid == None;
        Tcl_Release(winPtr);
        if (gone) {
            return;
        }
    }
    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        GvWmMapWindow(winPtr);
        return;
    }
    winPtr->flags |= GV_WIN_MAPPED;
    XMapWindow(winPtr->xDisplay, winPtr->xid);
    XEvent event;
    StructureEvent(winPtr, &event, MapNotify);
    event.xmap.event = winPtr->xid;
    event.xmap.override_redirect = winPtr->attributes.override_redirect;
    Gv_HandleEvent(&event);
}

/*
 * Gv_UnmapWindow --
 *	Unmaps a mapped, living window; toplevels go to the window manager, others get an
 *	UnmapNotify.
 */
void Gv_UnmapWindow(Gv_Window winPtr)
{
    if (!(winPtr->flags & GV_WIN_MAPPED) || (winPtr->flags & GV_WIN_DEAD)) {
        return;
    }
    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        GvWmUnmapWindow(winPtr);
        return;
    }
    winPtr->flags &= ~GV_WIN_MAPPED;
    XUnmapWindow(winPtr->xDisplay, winPtr->xid);
    XEvent event;
    StructureEvent(winPtr, &event, UnmapNotify);
    event.xunmap.event = winPtr->xid;
    event.xunmap.from_configure = False;
    Gv_HandleEvent(&event);
}

/*
 * GeometryChanged --
 *	After a geometry change stored in `changes`: tell the native window and report it at
 *	once, or remember the mask and owe a ConfigureNotify. oldPtr, when not NULL, holds the
 *	geometry before the change: a move or resize inside a batch of child moves (see
 *	GvpBeginChildMoves) is then left to the platform to make with the rest of the batch.
 */
GV_LOCAL void GeometryChanged(GvWindowRec *winPtr, unsigned int mask,
                              const XWindowChanges *oldPtr = NULL)
{
    if (winPtr->xid != None) {
        if (oldPtr != NULL && mask != 0 &&
            (mask & ~(unsigned)(CWX | CWY | CWWidth | CWHeight)) == 0 &&
            GvpDeferChildGeometry(winPtr, oldPtr->x, oldPtr->y, oldPtr->width, oldPtr->height)) {
            mask = 0; /* noted: the batch makes it */
        }
        switch (mask) {
        case 0:
            break;
        case CWX | CWY:
            XMoveWindow(winPtr->xDisplay, winPtr->xid, winPtr->changes.x, winPtr->changes.y);
            break;
        case CWWidth | CWHeight:
            XResizeWindow(winPtr->xDisplay, winPtr->xid, (unsigned)winPtr->changes.width,
                          (unsigned)winPtr->changes.height);
            break;
        case CWX | CWY | CWWidth | CWHeight:
            XMoveResizeWindow(winPtr->xDisplay, winPtr->xid, winPtr->changes.x, winPtr->changes.y,
                              (unsigned)winPtr->changes.width, (unsigned)winPtr->changes.height);
            break;
        case CWBorderWidth:
            XSetWindowBorderWidth(winPtr->xDisplay, winPtr->xid,
                                  (unsigned)winPtr->changes.border_width);
            break;
        default:
            XConfigureWindow(winPtr->xDisplay, winPtr->xid, mask, &winPtr->changes);
            break;
        }
        GvDoConfigureNotify(winPtr);
    } else {
        winPtr->changesMask |= mask;
        winPtr->flags |= GV_WIN_NEEDS_CONFIGURE_NOTIFY;
    }
}

void Gv_ConfigureWindow(Gv_Window winPtr, unsigned int valueMask, XWindowChanges *valuePtr)
{
    if (valueMask & (CWSibling | CWStackMode)) {
        Tcl_Panic("Can't set sibling or stack mode from Gv_ConfigureWindow.");
    }
    XWindowChanges old = winPtr->changes;
    if (valueMask & CWX) {
        winPtr->changes.x = valuePtr->x;
    }
    if (valueMask & CWY) {
        winPtr->changes.y = valuePtr->y;
    }
    if (valueMask & CWWidth) {
        winPtr->changes.width = valuePtr->width;
    }
    if (valueMask & CWHeight) {
        winPtr->changes.height = valuePtr->height;
    }
    if (valueMask & CWBorderWidth) {
        winPtr->changes.border_width = valuePtr->border_width;
    }
    GeometryChanged(winPtr, valueMask, &old);
}

void Gv_MoveWindow(Gv_Window winPtr, int x, int y)
{
    XWindowChanges old = winPtr->changes;
    winPtr->changes.x = x;
    winPtr->changes.y = y;
    GeometryChanged(winPtr, CWX | CWY, &old);
}

void Gv_ResizeWindow(Gv_Window winPtr, int width, int height)
{
    XWindowChanges old = winPtr->changes;
    winPtr->changes.width = width;
    winPtr->changes.height = height;
    GeometryChanged(winPtr, CWWidth | CWHeight, &old);
}

void Gv_MoveResizeWindow(Gv_Window winPtr, int x, int y, int width, int height)
{
    XWindowChanges old = winPtr->changes;
    winPtr->changes.x = x;
    winPtr->changes.y = y;
    winPtr->changes.width = width;
    winPtr->changes.height = height;
    GeometryChanged(winPtr, CWX | CWY | CWWidth | CWHeight, &old);
}

void Gv_SetWindowBorderWidth(Gv_Window winPtr, int width)
{
    winPtr->changes.border_width = width;
    GeometryChanged(winPtr, CWBorderWidth);
}

/*
 * Gv_ChangeWindowAttributes --
 *	Stores the masked attributes; gives them to the native window or remembers the mask.
 */
void Gv_ChangeWindowAttributes(Gv_Window winPtr, unsigned long valueMask,
                               XSetWindowAttributes *attsPtr)
{
    XSetWindowAttributes *a = &winPtr->attributes;
    if (valueMask & CWBackPixmap) {
        a->background_pixmap = attsPtr->background_pixmap;
    }
    if (valueMask & CWBackPixel) {
        a->background_pixel = attsPtr->background_pixel;
    }
    if (valueMask & CWBorderPixmap) {
        a->border_pixmap = attsPtr->border_pixmap;
    }
    if (valueMask & CWBorderPixel) {
        a->border_pixel = attsPtr->border_pixel;
    }
    if (valueMask & CWBitGravity) {
        a->bit_gravity = attsPtr->bit_gravity;
    }
    if (valueMask & CWWinGravity) {
        a->win_gravity = attsPtr->win_gravity;
    }
    if (valueMask & CWBackingStore) {
        a->backing_store = attsPtr->backing_store;
    }
    if (valueMask & CWBackingPlanes) {
        a->backing_planes = attsPtr->backing_planes;
    }
    if (valueMask & CWBackingPixel) {
        a->backing_pixel = attsPtr->backing_pixel;
    }
    if (valueMask & CWOverrideRedirect) {
        a->override_redirect = attsPtr->override_redirect;
    }
    if (valueMask & CWSaveUnder) {
        a->save_under = attsPtr->save_under;
    }
    if (valueMask & CWEventMask) {
        a->event_mask = attsPtr->event_mask;
    }
    if (valueMask & CWDontPropagate) {
        a->do_not_propagate_mask = attsPtr->do_not_propagate_mask;
    }
    if (valueMask & CWColormap) {
        a->colormap = attsPtr->colormap;
    }
    if (valueMask & CWCursor) {
        a->cursor = attsPtr->cursor;
    }
    if (winPtr->xid != None) {
        XChangeWindowAttributes(winPtr->xDisplay, winPtr->xid, valueMask, attsPtr);
    } else {
        winPtr->attributesMask |= valueMask;
    }
}

void Gv_SetWindowBackground(Gv_Window winPtr, unsigned long pixel)
{
    winPtr->attributes.background_pixel = pixel;
    if (winPtr->xid != None) {
        XSetWindowBackground(winPtr->xDisplay, winPtr->xid, pixel);
    } else {
        winPtr->attributesMask = (winPtr->attributesMask & ~CWBackPixmap) | CWBackPixel;
    }
}

void Gv_SetWindowBackgroundPixmap(Gv_Window winPtr, Pixmap pixmap)
{
    winPtr->attributes.background_pixmap = pixmap;
    if (winPtr->xid != None) {
        XSetWindowBackgroundPixmap(winPtr->xDisplay, winPtr->xid, pixmap);
    } else {
        winPtr->attributesMask = (winPtr->attributesMask & ~CWBackPixel) | CWBackPixmap;
    }
}

void Gv_SetWindowBorder(Gv_Window winPtr, unsigned long pixel)
{
    winPtr->attributes.border_pixel = pixel;
    if (winPtr->xid != None) {
        XSetWindowBorder(winPtr->xDisplay, winPtr->xid, pixel);
    } else {
        winPtr->attributesMask = (winPtr->attributesMask & ~CWBorderPixmap) | CWBorderPixel;
    }
}

void Gv_SetWindowBorderPixmap(Gv_Window winPtr, Pixmap pixmap)
{
    winPtr->attributes.border_pixmap = pixmap;
    if (winPtr->xid != None) {
        XSetWindowBorderPixmap(winPtr->xDisplay, winPtr->xid, pixmap);
    } else {
        winPtr->attributesMask = (winPtr->attributesMask & ~CWBorderPixel) | CWBorderPixmap;
    }
}

void Gv_DefineCursor(Gv_Window winPtr, Cursor cursor)
{
    winPtr->attributes.cursor = cursor;
    if (winPtr->xid != None) {
        XDefineCursor(winPtr->xDisplay, winPtr->xid, cursor);
    } else {
        winPtr->attributesMask |= CWCursor;
    }
}

void Gv_UndefineCursor(Gv_Window winPtr)
{
    Gv_DefineCursor(winPtr, None);
}

void Gv_SetWindowColormap(Gv_Window winPtr, Colormap colormap)
{
    winPtr->attributes.colormap = colormap;
    if (winPtr->xid != None) {
        XSetWindowColormap(winPtr->xDisplay, winPtr->xid, colormap);
        if (!(winPtr->flags & GV_WIN_TOPLEVEL)) {
            GvWmAddToColormapWindows(winPtr);
            winPtr->flags |= GV_WIN_IN_COLORMAP_LIST;
        }
    } else {
        winPtr->attributesMask |= CWColormap;
    }
}

/*
 * Gv_SetWindowVisual --
 *	Sets visual, depth and colormap before the native window exists. Returns 1 on success,
 *	0 (changing nothing) once the native window exists.
 */
int Gv_SetWindowVisual(Gv_Window winPtr, Visual *visual, int depth, Colormap colormap)
{
    if (winPtr->xid != None) {
        return 0;
    }
    winPtr->visual = visual;
    winPtr->depth = depth;
    winPtr->attributes.colormap = colormap;
    winPtr->attributesMask |= CWColormap;
    if (!(winPtr->attributesMask & CWBorderPixmap)) {
        winPtr->attributesMask |= CWBorderPixel;
    }
    return 1;
}

void Gv_SetClass(Gv_Window winPtr, const char *className)
{
    winPtr->className = Gv_GetUid(className);
    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        GvWmSetClass(winPtr);
    }
    GvOptionClassChanged(winPtr);
}

void GvSetClassProcs(Gv_Window winPtr, const GvClassProcs *procs, ClientData instanceData)
{
    winPtr->classProcs = procs;
    winPtr->classData = instanceData;
}

/*
 * UnlinkWindow --
 *	Removes winPtr from its parent's child list (nothing without a parent).
 */
GV_LOCAL void UnlinkWindow(GvWindowRec *winPtr)
{
    GvWindowRec *parentPtr = winPtr->parent;
    if (parentPtr == NULL) {
        return;
    }
    GvWindowRec *prevPtr = NULL;
    GvWindowRec *p = parentPtr->firstChild;
    while (p != winPtr) {
        if (p == NULL) {
            Tcl_Panic("UnlinkWindow couldn't find child in parent");
        }
        prevPtr = p;
        p = p->nextSibling;
    }
    if (prevPtr == NULL) {
        parentPtr->firstChild = winPtr->nextSibling;
    } else {
        prevPtr->nextSibling = winPtr->nextSibling;
    }
    if (parentPtr->lastChild == winPtr) {
        parentPtr->lastChild = prevPtr;
    }
    assert(ChildListConsistent(parentPtr));
}

/*
 * Gv_RestackWindow --
 *	Moves the window Above or Below `other` (a sibling, or an ancestor's sibling is walked
 *	up to), or to the top or bottom of its siblings. Returns TCL_ERROR (no message) when
 *	`other` is not related as a sibling below the same toplevel.
 */
int Gv_RestackWindow(Gv_Window winPtr, int aboveBelow, Gv_Window otherPtr)
{
    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        while (otherPtr != NULL && !(otherPtr->flags & GV_WIN_TOPLEVEL)) {
            otherPtr = otherPtr->parent;
        }
        GvWmRestackToplevel(winPtr, aboveBelow, otherPtr);
        return TCL_OK;
    }
    if (winPtr->parent == NULL) {
        return TCL_OK;
    }
    if (otherPtr != NULL) {
        while (otherPtr->parent != winPtr->parent) {
            if ((otherPtr->flags & GV_WIN_TOPLEVEL) || otherPtr->parent == NULL) {
                return TCL_ERROR;
            }
            otherPtr = otherPtr->parent;
        }
        if (otherPtr->flags & GV_WIN_TOPLEVEL) {
            return TCL_ERROR;
        }
    } else {
        otherPtr = (aboveBelow == Above) ? winPtr->parent->lastChild : winPtr->parent->firstChild;
    }
    if (otherPtr == winPtr) {
        return TCL_OK;
    }

    UnlinkWindow(winPtr);
    GvWindowRec *parentPtr = winPtr->parent;
    if (aboveBelow == Above) {
        winPtr->nextSibling = otherPtr->nextSibling;
        otherPtr->nextSibling = winPtr;
        if (parentPtr->lastChild == otherPtr) {
            parentPtr->lastChild = winPtr;
        }
    } else {
        GvWindowRec *prevPtr = NULL;
        for (GvWindowRec *p = parentPtr->firstChild; p != otherPtr; p = p->nextSibling) {
            prevPtr = p;
        }
        winPtr->nextSibling = otherPtr;
        if (prevPtr == NULL) {
            parentPtr->firstChild = winPtr;
        } else {
            prevPtr->nextSibling = winPtr;
        }
    }
    assert(ChildListConsistent(parentPtr));

    if (winPtr->xid != None) {
        XWindowChanges changes;
        GvWindowRec *above = NearestNativeSiblingAbove(winPtr);
        if (above != NULL) {
            changes.sibling = above->xid;
            changes.stack_mode = Below;
            XConfigureWindow(winPtr->xDisplay, winPtr->xid, CWSibling | CWStackMode, &changes);
        } else {
            changes.stack_mode = Above;
            XConfigureWindow(winPtr->xDisplay, winPtr->xid, CWStackMode, &changes);
        }
    }
    return TCL_OK;
}

extern void GvAppWindowGone(GvWindowRec *winPtr);
extern void GvAppMainWindowDying(GvWindowRec *winPtr);

/*
 * Gv_DestroyWindow --
 *	Destroys the window and its descendants in the fixed order: children first, then
 *	DestroyNotify, window manager, native window, handlers, bindings, option database,
 *	selections, grabs and name. Frees the application record with its last window.
 *	Re-entrant: destroying a dead window does nothing.
 */
void Gv_DestroyWindow(Gv_Window winPtr)
{
    if (winPtr->flags & GV_WIN_DEAD) {
        return;
    }
    winPtr->flags |= GV_WIN_DEAD;
    GvDisplayRec *dispPtr = winPtr->displayRec;

    GvFocusDeadWindow(winPtr);
    if (winPtr->app != NULL && winPtr->app->mainWindow == winPtr) {
        GvAppMainWindowDying(winPtr);
    }
    dispPtr->destroyCount++;

    while (winPtr->firstChild != NULL) {
        GvWindowRec *childPtr = winPtr->firstChild;
        childPtr->flags |= GV_WIN_KEEP_NATIVE;
        Gv_DestroyWindow(childPtr);
        if (winPtr->firstChild == childPtr) {
            /*
             * It was dead already: unlink it by hand. Its sibling link goes too: the
             * siblings are freed here, and the child, still being destroyed further up
             * the stack, may yet make a native window and look for one to stack below.
             */
            winPtr->firstChild = childPtr->nextSibling;
            childPtr->nextSibling = NULL;
            childPtr->parent = NULL;
        }
    }
    if (winPtr->firstChild == NULL) {
        winPtr->lastChild = NULL;
    }

    if ((winPtr->flags & (GV_WIN_CONTAINER | GV_WIN_LOCAL_EMBED)) ==
        (GV_WIN_CONTAINER | GV_WIN_LOCAL_EMBED)) {
        GvWindowRec *otherPtr = GvpGetOtherWindow(winPtr);
        if (otherPtr != NULL) {
            otherPtr->flags |= GV_WIN_KEEP_NATIVE;
            Gv_DestroyWindow(otherPtr);
        }
    }

    if (winPtr->path != NULL) {
        if (winPtr->xid == None) {
            Gv_MakeWindowExist(winPtr);
        }
        XEvent event;
        StructureEvent(winPtr, &event, DestroyNotify);
        event.xdestroywindow.event = winPtr->xid;
        winPtr->flags |= GV_WIN_DESTROY_NOTIFY;
        Gv_HandleEvent(&event);
        winPtr->flags &= ~GV_WIN_DESTROY_NOTIFY;
    }

    if (winPtr->flags & GV_WIN_TOPLEVEL) {
        GvWmDeadWindow(winPtr);
    } else if (winPtr->flags & GV_WIN_IN_COLORMAP_LIST) {
        GvWmRemoveFromColormapWindows(winPtr);
    }

    if (winPtr->xid != None) {
        Window xid = winPtr->xid;
        XDestroyWindow(winPtr->xDisplay, xid);
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->windowTable, (char *)xid);
        if (hPtr != NULL) {
            Tcl_DeleteHashEntry(hPtr);
        }
        winPtr->xid = None;
    }
    dispPtr->destroyCount--;
    dispPtr->lastDestroyRequest = NextRequest(winPtr->xDisplay) - 1;

    UnlinkWindow(winPtr);
    GvEventDeadWindow(winPtr);
    GvBindDeadWindow(winPtr);
    if (winPtr->bindTags != NULL) {
        GvFreeBindingTags(winPtr);
    }
    GvOptionDeadWindow(winPtr);
    GvSelDeadWindow(winPtr);
    GvGrabDeadWindow(winPtr);

    if (winPtr->app != NULL) {
        GvAppWindowGone(winPtr);
    }
    Tcl_EventuallyFree(winPtr, TCL_DYNAMIC);
}
