/*
 * gvEvent.cpp --
 *
 *	Event dispatch: per-window event handlers, generic handlers, the Tcl event-queue entries
 *	for window events with the collapsing of pointer motion, the restrict procedure, the
 *	main loop, the current event time and the X error-handler registry.
 */
#include "gvPort.h"

/*
 * GvHandlerRec: one per Gv_CreateEventHandler registration, in the window's list in
 * registration order. Allocated by Gv_CreateEventHandler, freed by Gv_DeleteEventHandler or
 * GvEventDeadWindow.
 */
typedef struct GvHandlerRec {
    unsigned long mask;
    Gv_EventProc *proc;
    ClientData clientData;
    struct GvHandlerRec *nextPtr;
} GvHandlerRec;

/*
 * GvGenericHandlerRec: one per Gv_CreateGenericHandler registration, in the thread's list.
 * Allocated on registration; Gv_DeleteGenericHandler only marks it, and dispatch frees it
 * when no generic handler is running.
 */
typedef struct GvGenericHandlerRec {
    Gv_GenericProc *proc;
    ClientData clientData;
    int deleteFlag;
    struct GvGenericHandlerRec *nextPtr;
} GvGenericHandlerRec;

/*
 * GvDispatchFrame: on the C stack of every Gv_HandleEvent that runs a window's handlers.
 * winPtr becomes NULL when the window is destroyed meanwhile; nextHandler follows deletions.
 */
typedef struct GvDispatchFrame {
    XEvent *eventPtr;
    GvWindowRec *winPtr;
    GvHandlerRec *nextHandler;
    struct GvDispatchFrame *prevPtr;
} GvDispatchFrame;

/*
 * GvWindowEventRec: a queued window event. Allocated by Gv_QueueWindowEvent (or, for a
 * script's event, GvQueueMadeUpEvent) with Tcl_Alloc; Tcl frees it after the event procedure
 * returns 1. A display's delayed motion event is one of these held back from the queue.
 */
typedef struct GvWindowEventRec {
    Tcl_Event header;
    XEvent event;
    int madeUp; /* a structure event that a script made up: its bindings see it, no handler */
} GvWindowEventRec;

/*
 * GvErrorHandlerRec: one per Gv_CreateErrorHandler, in its display's list, newest first.
 * Freed in batches after Gv_DeleteErrorHandler ends its range.
 */
typedef struct GvErrorHandlerRec {
    GvDisplayRec *dispPtr;
    unsigned long firstRequest;
    unsigned long lastRequest; /* (unsigned long)-1 while active */
    int error, request, minorCode;
    Gv_ErrorProc *errorProc;
    ClientData clientData;
    struct GvErrorHandlerRec *nextPtr;
} GvErrorHandlerRec;

/*
 * The deepest nesting of event dispatch: a binding that makes the same event again at its
 * own window (event generate, or a queued event and update) would otherwise nest until the C
 * stack is gone. Each level costs a few kilobytes of C stack; real programs nest a handful.
 */
#define GV_DISPATCH_NESTING_LIMIT 250

static const char dispatchNestingMessage[] = "too many nested event dispatches (infinite loop?)";

/* Per-thread event state. */
typedef struct EventThreadData {
    int genericHandlersActive;
    int dispatchDepth;   /* nested dispatches running window handlers or bindings */
    int nestingReported; /* the limit was reported since dispatchDepth was last 0 */
    int nestingTripped;  /* the limit was reached since dispatchDepth was last 0 */
    XEvent *madeUpEvent; /* the made-up structure event being dispatched, or NULL */
    GvDispatchFrame *frames;
    GvGenericHandlerRec *genericList;
    GvGenericHandlerRec *lastGenericPtr;
    Gv_RestrictProc *restrictProc;
    ClientData restrictArg;
} EventThreadData;
static Tcl_ThreadDataKey eventDataKey;

GV_LOCAL EventThreadData *GetEventData(void)
{
    return (EventThreadData *)Tcl_GetThreadData(&eventDataKey, sizeof(EventThreadData));
}

/* Mask of the handlers an event type selects (0: special handling). */
static const unsigned long eventMasks[GV_LAST_EVENT] = {
    0,                 /* 0 */
    0,                 /* 1 */
    KeyPressMask,      /* KeyPress */
    KeyReleaseMask,    /* KeyRelease */
    ButtonPressMask,   /* ButtonPress */
    ButtonReleaseMask, /* ButtonRelease */
    PointerMotionMask | PointerMotionHintMask | ButtonMotionMask | Button1MotionMask |
        Button2MotionMask | Button3MotionMask | Button4MotionMask | Button5MotionMask,
    EnterWindowMask,          /* EnterNotify */
    LeaveWindowMask,          /* LeaveNotify */
    FocusChangeMask,          /* FocusIn */
    FocusChangeMask,          /* FocusOut */
    KeymapStateMask,          /* KeymapNotify */
    ExposureMask,             /* Expose */
    ExposureMask,             /* GraphicsExpose */
    ExposureMask,             /* NoExpose */
    VisibilityChangeMask,     /* VisibilityNotify */
    SubstructureNotifyMask,   /* CreateNotify */
    StructureNotifyMask,      /* DestroyNotify */
    StructureNotifyMask,      /* UnmapNotify */
    StructureNotifyMask,      /* MapNotify */
    SubstructureRedirectMask, /* MapRequest */
    StructureNotifyMask,      /* ReparentNotify */
    StructureNotifyMask,      /* ConfigureNotify */
    SubstructureRedirectMask, /* ConfigureRequest */
    StructureNotifyMask,      /* GravityNotify */
    ResizeRedirectMask,       /* ResizeRequest */
    StructureNotifyMask,      /* CirculateNotify */
    SubstructureRedirectMask, /* CirculateRequest */
    PropertyChangeMask,       /* PropertyNotify */
    0,                        /* SelectionClear */
    0,                        /* SelectionRequest */
    0,                        /* SelectionNotify */
    ColormapChangeMask,       /* ColormapNotify */
    0,                        /* ClientMessage */
    0,                        /* MappingNotify */
    GV_VIRTUAL_EVENT_MASK,    /* GV_VIRTUAL_EVENT */
    GV_ACTIVATE_MASK,         /* GV_ACTIVATE_EVENT */
    GV_ACTIVATE_MASK,         /* GV_DEACTIVATE_EVENT */
    GV_MOUSE_WHEEL_MASK,      /* GV_MOUSE_WHEEL_EVENT */
};

/*
 * GvEventInit --
 *	Zeroes this thread's event state (at main-window creation).
 */
void GvEventInit(void)
{
    EventThreadData *tsdPtr = GetEventData();
    tsdPtr->genericHandlersActive = 0;
    tsdPtr->frames = NULL;
    tsdPtr->genericList = NULL;
    tsdPtr->lastGenericPtr = NULL;
    tsdPtr->restrictProc = NULL;
    tsdPtr->restrictArg = NULL;
}

/*
 * Gv_CreateEventHandler --
 *	Arranges for proc to be called for events of the window selected by mask; an existing
 *	handler with the same procedure and client data gets the new mask instead.
 */
void Gv_CreateEventHandler(Gv_Window winPtr, unsigned long mask, Gv_EventProc *proc,
                           ClientData clientData)
{
    GvHandlerRec *lastPtr = NULL;
    for (GvHandlerRec *h = winPtr->eventHandlers; h != NULL; h = h->nextPtr) {
        if (h->proc == proc && h->clientData == clientData) {
            h->mask = mask;
            return;
        }
        lastPtr = h;
    }
    GvHandlerRec *h = (GvHandlerRec *)Tcl_Alloc(sizeof(GvHandlerRec));
    h->mask = mask;
    h->proc = proc;
    h->clientData = clientData;
    h->nextPtr = NULL;
    if (lastPtr == NULL) {
        winPtr->eventHandlers = h;
    } else {
        lastPtr->nextPtr = h;
    }
}

/*
 * Gv_DeleteEventHandler --
 *	Removes the first handler equal in mask, procedure and client data. Dispatches in
 *	progress that were about to call it go on with the one after it.
 */
void Gv_DeleteEventHandler(Gv_Window winPtr, unsigned long mask, Gv_EventProc *proc,
                           ClientData clientData)
{
    GvHandlerRec *prevPtr = NULL;
    GvHandlerRec *h = winPtr->eventHandlers;
    while (h != NULL && !(h->mask == mask && h->proc == proc && h->clientData == clientData)) {
        prevPtr = h;
        h = h->nextPtr;
    }
    if (h == NULL) {
        return;
    }
    for (GvDispatchFrame *f = GetEventData()->frames; f != NULL; f = f->prevPtr) {
        if (f->nextHandler == h) {
            f->nextHandler = h->nextPtr;
        }
    }
    if (prevPtr == NULL) {
        winPtr->eventHandlers = h->nextPtr;
    } else {
        prevPtr->nextPtr = h->nextPtr;
    }
    Tcl_Free((char *)h);
}

/*
 * GvEventDeadWindow --
 *	Frees the window's handlers; dispatches in progress for it stop calling them and run no
 *	bindings.
 */
void GvEventDeadWindow(GvWindowRec *winPtr)
{
    EventThreadData *tsdPtr = GetEventData();
    while (winPtr->eventHandlers != NULL) {
        GvHandlerRec *h = winPtr->eventHandlers;
        winPtr->eventHandlers = h->nextPtr;
        for (GvDispatchFrame *f = tsdPtr->frames; f != NULL; f = f->prevPtr) {
            if (f->nextHandler == h) {
                f->nextHandler = NULL;
            }
        }
        Tcl_Free((char *)h);
    }
    for (GvDispatchFrame *f = tsdPtr->frames; f != NULL; f = f->prevPtr) {
        if (f->winPtr == winPtr) {
            f->winPtr = NULL;
            f->nextHandler = NULL;
        }
    }
}

void Gv_CreateGenericHandler(Gv_GenericProc *proc, ClientData clientData)
{
    EventThreadData *tsdPtr = GetEventData();
    GvGenericHandlerRec *h = (GvGenericHandlerRec *)Tcl_Alloc(sizeof(GvGenericHandlerRec));
    h->proc = proc;
    h->clientData = clientData;
    h->deleteFlag = 0;
    h->nextPtr = NULL;
    if (tsdPtr->genericList == NULL) {
        tsdPtr->genericList = h;
    } else {
        tsdPtr->lastGenericPtr->nextPtr = h;
    }
    tsdPtr->lastGenericPtr = h;
}

void Gv_DeleteGenericHandler(Gv_GenericProc *proc, ClientData clientData)
{
    for (GvGenericHandlerRec *h = GetEventData()->genericList; h != NULL; h = h->nextPtr) {
        if (h->proc == proc && h->clientData == clientData) {
            h->deleteFlag = 1;
        }
    }
}

/*
 * RunGenericHandlers --
 *	Gives the event to every generic handler in order, freeing those marked deleted when
 *	none is running. Returns 1 when a handler took the event.
 */
GV_LOCAL int RunGenericHandlers(EventThreadData *tsdPtr, XEvent *eventPtr)
{
    GvGenericHandlerRec *prevPtr = NULL;
    GvGenericHandlerRec *h = tsdPtr->genericList;
    while (h != NULL) {
        if (h->deleteFlag) {
            if (tsdPtr->genericHandlersActive == 0) {
                GvGenericHandlerRec *nextPtr = h->nextPtr;
                if (prevPtr == NULL) {
                    tsdPtr->genericList = nextPtr;
                } else {
                    prevPtr->nextPtr = nextPtr;
                }
                if (nextPtr == NULL) {
                    tsdPtr->lastGenericPtr = prevPtr;
                }
                Tcl_Free((char *)h);
                h = nextPtr;
                continue;
            }
        } else {
            tsdPtr->genericHandlersActive++;
            int done = h->proc(h->clientData, eventPtr);
            tsdPtr->genericHandlersActive--;
            if (done) {
                return 1;
            }
        }
        prevPtr = h;
        h = h->nextPtr;
    }
    return 0;
}

/*
 * UpdateButtonState --
 *	Keeps the display's record of held buttons and folds it into pointer events' state.
 */
GV_LOCAL void UpdateButtonState(XEvent *eventPtr)
{
    GvDisplayRec *dispPtr;
    int mask;
    switch (eventPtr->type) {
    case ButtonPress:
        dispPtr = GvGetDisplay(eventPtr->xbutton.display);
        if (dispPtr == NULL) {
            return;
        }
        eventPtr->xbutton.state |= (unsigned)dispPtr->mouseButtonState;
        if (eventPtr->xbutton.button >= Button1 && eventPtr->xbutton.button <= Button3) {
            dispPtr->mouseButtonState |= Button1Mask << (eventPtr->xbutton.button - Button1);
        }
        break;
    case ButtonRelease:
        dispPtr = GvGetDisplay(eventPtr->xbutton.display);
        if (dispPtr == NULL) {
            return;
        }
        if (eventPtr->xbutton.button >= Button1 && eventPtr->xbutton.button <= Button3) {
            mask = Button1Mask << (eventPtr->xbutton.button - Button1);
            dispPtr->mouseButtonState &= ~mask;
        }
        eventPtr->xbutton.state |= (unsigned)dispPtr->mouseButtonState;
        break;
    case MotionNotify:
        dispPtr = GvGetDisplay(eventPtr->xmotion.display);
        if (dispPtr != NULL) {
            eventPtr->xmotion.state |= (unsigned)dispPtr->mouseButtonState;
        }
        break;
    }
}

/*
 * GvEventNestingExceeded --
 *	Whether a made-up event may not be dispatched now: one more would pass the nesting limit,
 *	or the limit was reached since dispatch last started from the top. The second keeps the
 *	unwinding short: bindings that each make several events again (at their own window and
 *	through a shared tag) would otherwise branch at every level below the limit, and the
 *	dispatches, with their background errors, grow exponentially. If so, and interp is not
 *	NULL, its result is the error that says so. For callers that can return a Tcl error
 *	instead of having the event dropped (event generate).
 */
int GvEventNestingExceeded(Tcl_Interp *interp)
{
    EventThreadData *tsdPtr = GetEventData();
    if (tsdPtr->dispatchDepth < GV_DISPATCH_NESTING_LIMIT && !tsdPtr->nestingTripped) {
        return 0;
    }
    tsdPtr->nestingTripped = 1;
    if (interp != NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(dispatchNestingMessage, -1));
    }
    return 1;
}

/*
 * ReportNestingLimit --
 *	An event was refused (or reached only the window's handlers) because dispatch nests too
 *	deeply: a background error in the window's interpreter, once until the nesting unwinds.
 *	The result and error state of the script that is running are kept.
 */
GV_LOCAL void ReportNestingLimit(EventThreadData *tsdPtr, Tcl_Interp *interp)
{
    if (interp == NULL || tsdPtr->nestingReported) {
        return;
    }
    tsdPtr->nestingReported = 1;
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(dispatchNestingMessage, -1));
    Tcl_AddErrorInfo(interp, "\n    (dispatching an event)");
    Tcl_BackgroundException(interp, TCL_ERROR);
    Tcl_RestoreInterpState(interp, state);
}

/*
 * Gv_HandleEvent --
 *	Dispatches an event at once: button state, generic handlers, keyboard mapping changes,
 *	the focus, key and grab filters, the window's handlers in order, then its bindings.
 *	Past the nesting limit an event is dropped with a background error; only a window's
 *	real DestroyNotify still reaches its handlers (which free the records), not its bindings.
 */
void Gv_HandleEvent(XEvent *eventPtr)
{
    EventThreadData *tsdPtr = GetEventData();
    UpdateButtonState(eventPtr);
    if (tsdPtr->genericList != NULL && RunGenericHandlers(tsdPtr, eventPtr)) {
        return;
    }

    if (eventPtr->type == MappingNotify) {
        GvDisplayRec *dispPtr = GvGetDisplay(eventPtr->xmapping.display);
        if (dispPtr != NULL) {
            XRefreshKeyboardMapping(&eventPtr->xmapping);
            dispPtr->bindInfoStale = 1;
        }
        return;
    }

    unsigned long mask =
        (eventPtr->type >= 0 && eventPtr->type < GV_LAST_EVENT) ? eventMasks[eventPtr->type] : 0;
    Window target = eventPtr->xany.window;
    if (mask == StructureNotifyMask && eventPtr->xmap.event != eventPtr->xmap.window) {
        mask = SubstructureNotifyMask;
        target = eventPtr->xmap.event;
    }

    GvWindowRec *winPtr = Gv_IdToWindow(eventPtr->xany.display, target);
    if (winPtr == NULL) {
        if (eventPtr->type == PropertyNotify) {
            GvSelPropProc(eventPtr);
        }
        return;
    }
    if ((winPtr->flags & GV_WIN_DEAD) && eventPtr->type != DestroyNotify) {
        return;
    }

    /*
     * A DestroyNotify other than the one that Gv_DestroyWindow delivers was made up by a
     * script ("event generate", also at a window that is dead already): only bindings see
     * it. The handlers of widgets and geometry managers free their records on DestroyNotify,
     * which must happen once, when the window really goes.
     */
    int madeUpDestroy = 0;
    /*
     * The same holds for the other structure events that a script makes up (Configure, Map,
     * Unmap, ...): they are no change of the window, and handlers that took them as one
     * unmapped a master's slaves while the master stayed mapped, or laid out again, so
     * that bindings making such events from Expose kept the application busy for ever.
     */
    int madeUpStructure =
        (eventPtr == tsdPtr->madeUpEvent) &&
        (mask & (StructureNotifyMask | SubstructureNotifyMask)) != 0;
    if (eventPtr->type == DestroyNotify) {
        GvWindowRec *subjectPtr =
            (target == eventPtr->xdestroywindow.window)
                ? winPtr
                : Gv_IdToWindow(eventPtr->xany.display, eventPtr->xdestroywindow.window);
        madeUpDestroy = (subjectPtr == NULL || !(subjectPtr->flags & GV_WIN_DESTROY_NOTIFY));
        if (!madeUpDestroy) {
            /* Delivered once: one made up by a binding of this very event is not real. */
            subjectPtr->flags &= ~GV_WIN_DESTROY_NOTIFY;
        }
    }

    Tcl_Interp *interp = NULL;
    if (winPtr->app != NULL) {
        interp = winPtr->app->interp;
        Tcl_Preserve(interp);
        if (mask & (FocusChangeMask | EnterWindowMask | LeaveWindowMask)) {
            if (!GvFocusFilterEvent(winPtr, eventPtr)) {
                goto release;
            }
        }
        if (mask & (KeyPressMask | KeyReleaseMask | GV_MOUSE_WHEEL_MASK)) {
            winPtr->displayRec->lastEventTime = eventPtr->xkey.time;
            winPtr = GvFocusKeyEvent(winPtr, eventPtr);
            if (winPtr == NULL) {
                goto release;
            }
        }
        if (mask & (ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                    LeaveWindowMask)) {
            winPtr->displayRec->lastEventTime = eventPtr->xbutton.time;
            if (!GvPointerEvent(eventPtr, winPtr)) {
                goto release;
            }
        }
    }
    if (eventPtr->type == PropertyNotify) {
        winPtr->displayRec->lastEventTime = eventPtr->xproperty.time;
    }

    {
        int bindings = 1;
        if (tsdPtr->dispatchDepth >= GV_DISPATCH_NESTING_LIMIT) {
            tsdPtr->nestingTripped = 1;
            ReportNestingLimit(tsdPtr, interp);
            if (eventPtr->type != DestroyNotify || madeUpDestroy) {
                goto release;
            }
            bindings = 0;
        }
        tsdPtr->dispatchDepth++;
        GvDispatchFrame frame;
        frame.eventPtr = eventPtr;
        frame.winPtr = winPtr;
        frame.nextHandler = NULL;
        frame.prevPtr = tsdPtr->frames;
        tsdPtr->frames = &frame;

        if (mask == 0) {
            if (eventPtr->type == SelectionClear || eventPtr->type == SelectionRequest ||
                eventPtr->type == SelectionNotify) {
                GvSelEventProc(winPtr, eventPtr);
            } else if (eventPtr->type == ClientMessage &&
                       eventPtr->xclient.message_type == Gv_InternAtom(winPtr, "WM_PROTOCOLS")) {
                GvWmProtocolEventProc(winPtr, eventPtr);
            }
        } else {
            GvHandlerRec *h = (madeUpDestroy || madeUpStructure) ? NULL : winPtr->eventHandlers;
            while (h != NULL) {
                if (h->mask & mask) {
                    frame.nextHandler = h->nextPtr;
                    h->proc(h->clientData, eventPtr);
                    h = frame.nextHandler;
                } else {
                    h = h->nextPtr;
                }
            }
            if (bindings && frame.winPtr != NULL && mask != SubstructureNotifyMask) {
                GvBindEventProc(winPtr, eventPtr);
            }
        }
        tsdPtr->frames = frame.prevPtr;
        if (--tsdPtr->dispatchDepth == 0) {
            tsdPtr->nestingReported = 0;
            tsdPtr->nestingTripped = 0;
        }
    }

release:
    if (interp != NULL) {
        Tcl_Release(interp);
    }
}

/*
 * WindowEventProc --
 *	Tcl's event procedure for a queued window event: dispatches it unless window events are
 *	not being serviced or the restrict procedure holds it back. Returns 1 when the event is
 *	done with (Tcl then frees it), 0 to leave it queued.
 */
GV_LOCAL int WindowEventProc(Tcl_Event *evPtr, int flags)
{
    if (!(flags & TCL_WINDOW_EVENTS)) {
        return 0;
    }
    GvWindowEventRec *wevPtr = (GvWindowEventRec *)evPtr;
    EventThreadData *tsdPtr = GetEventData();
    if (tsdPtr->restrictProc != NULL) {
        Gv_RestrictAction result = tsdPtr->restrictProc(tsdPtr->restrictArg, &wevPtr->event);
        if (result != GV_PROCESS_EVENT) {
            return (result == GV_DEFER_EVENT) ? 0 : 1;
        }
    }
    if (wevPtr->madeUp) {
        GvHandleMadeUpEvent(&wevPtr->event);
    } else {
        Gv_HandleEvent(&wevPtr->event);
    }
    return 1;
}

/* Whether events of this type tell of a change of a window's structure (StructureNotify). */
GV_LOCAL int IsStructureEvent(int type)
{
    return type >= 0 && type < GV_LAST_EVENT &&
           (eventMasks[type] & (StructureNotifyMask | SubstructureNotifyMask)) != 0;
}

/*
 * GvHandleMadeUpEvent --
 *	Dispatches an event that a script made up (event generate) at once: as Gv_HandleEvent,
 *	except that a structure event reaches the bindings only, not the window's handlers.
 */
void GvHandleMadeUpEvent(XEvent *eventPtr)
{
    if (!IsStructureEvent(eventPtr->type)) {
        Gv_HandleEvent(eventPtr);
        return;
    }
    EventThreadData *tsdPtr = GetEventData();
    XEvent *saved = tsdPtr->madeUpEvent;
    tsdPtr->madeUpEvent = eventPtr;
    Gv_HandleEvent(eventPtr);
    tsdPtr->madeUpEvent = saved;
}

/*
 * DelayedMotionProc --
 *	Idle callback: the held-back motion event joins the queue when the application is idle.
 */
GV_LOCAL void DelayedMotionProc(ClientData clientData)
{
    GvDisplayRec *dispPtr = (GvDisplayRec *)clientData;
    if (dispPtr->delayedMotionPtr == NULL) {
        Tcl_Panic("DelayedMotionProc found no delayed mouse motion event");
    }
    Tcl_QueueEvent(&dispPtr->delayedMotionPtr->header, TCL_QUEUE_TAIL);
    dispPtr->delayedMotionPtr = NULL;
}

GV_LOCAL void QueueWindowEvent(XEvent *eventPtr, Tcl_QueuePosition position, int madeUp);

/*
 * Gv_QueueWindowEvent --
 *	Queues a copy of the event for dispatch. Motion at the tail is held back and collapsed
 *	with later motion of the same window; exposure may overtake it, anything else flushes
 *	it first.
 */
void Gv_QueueWindowEvent(XEvent *eventPtr, Tcl_QueuePosition position)
{
    QueueWindowEvent(eventPtr, position, 0);
}

/* Queues an event that a script made up: dispatched as GvHandleMadeUpEvent does. */
void GvQueueMadeUpEvent(XEvent *eventPtr, Tcl_QueuePosition position)
{
    QueueWindowEvent(eventPtr, position, IsStructureEvent(eventPtr->type));
}

/*
 * QueueWindowEvent --
 *	Puts a copy of the event on Tcl's queue at position; motion at the tail is held back
 *	until idle and merged with later motion of the same window. madeUp: see GvWindowEventRec.
 */
GV_LOCAL void QueueWindowEvent(XEvent *eventPtr, Tcl_QueuePosition position, int madeUp)
{
    GvDisplayRec *dispPtr = GvGetDisplay(eventPtr->xany.display);
    if (dispPtr == NULL) {
        return;
    }
    if (dispPtr->delayedMotionPtr != NULL && position == TCL_QUEUE_TAIL) {
        if (eventPtr->type == MotionNotify &&
            eventPtr->xmotion.window == dispPtr->delayedMotionPtr->event.xmotion.window) {
            dispPtr->delayedMotionPtr->event = *eventPtr;
            return;
        }
        if (eventPtr->type != Expose && eventPtr->type != GraphicsExpose &&
            eventPtr->type != NoExpose) {
            Tcl_QueueEvent(&dispPtr->delayedMotionPtr->header, TCL_QUEUE_TAIL);
            dispPtr->delayedMotionPtr = NULL;
            Tcl_CancelIdleCall(DelayedMotionProc, dispPtr);
        }
    }

    GvWindowEventRec *wevPtr = (GvWindowEventRec *)Tcl_Alloc(sizeof(GvWindowEventRec));
    wevPtr->header.proc = WindowEventProc;
    wevPtr->header.nextPtr = NULL;
    wevPtr->event = *eventPtr;
    wevPtr->madeUp = madeUp;
    if (eventPtr->type == MotionNotify && position == TCL_QUEUE_TAIL) {
        if (dispPtr->delayedMotionPtr != NULL) {
            Tcl_Panic("Gv_QueueWindowEvent found unexpected delayed motion event");
        }
        dispPtr->delayedMotionPtr = wevPtr;
        Tcl_DoWhenIdle(DelayedMotionProc, dispPtr);
    } else {
        Tcl_QueueEvent(&wevPtr->header, position);
    }
}

/*
 * GvQueueEventForAllChildren --
 *	Queues copies of the event for the window and its non-toplevel descendants.
 */
void GvQueueEventForAllChildren(GvWindowRec *winPtr, XEvent *eventPtr)
{
    eventPtr->xany.window = winPtr->xid;
    Gv_QueueWindowEvent(eventPtr, TCL_QUEUE_TAIL);
    for (GvWindowRec *c = winPtr->firstChild; c != NULL; c = c->nextSibling) {
        if (!(c->flags & GV_WIN_TOPLEVEL)) {
            GvQueueEventForAllChildren(c, eventPtr);
        }
    }
}

/*
 * Gv_RestrictEvents --
 *	Installs a restrict procedure (NULL removes it). Returns the previous one and stores its
 *	client data.
 */
Gv_RestrictProc *Gv_RestrictEvents(Gv_RestrictProc *proc, ClientData arg, ClientData *prevArgPtr)
{
    EventThreadData *tsdPtr = GetEventData();
    Gv_RestrictProc *prev = tsdPtr->restrictProc;
    *prevArgPtr = tsdPtr->restrictArg;
    tsdPtr->restrictProc = proc;
    tsdPtr->restrictArg = arg;
    return prev;
}

/*
 * GvCurrentTime --
 *	The time of the event being dispatched when it carries one, else the last event time.
 */
Time GvCurrentTime(GvDisplayRec *dispPtr)
{
    GvDispatchFrame *f = GetEventData()->frames;
    if (f != NULL) {
        XEvent *e = f->eventPtr;
        if (e->type >= KeyPress && e->type <= LeaveNotify) {
            return e->xkey.time;
        }
        if (e->type == PropertyNotify) {
            return e->xproperty.time;
        }
    }
    return dispPtr->lastEventTime;
}

/*
 * Gv_MainLoop --
 *	Serves events until this thread's last main window is gone.
 */
void Gv_MainLoop(void)
{
    while (Gv_GetNumMainWindows() > 0) {
        Tcl_DoOneEvent(0);
    }
}

/* The X error-handler registry. The emulated Xlib reports no errors, so only its
 * bookkeeping is kept. */
static XErrorHandler defaultErrorProc;
static int errorProcInstalled;

GV_LOCAL int ErrorProc(Display *display, XErrorEvent *errEventPtr)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr != NULL) {
        for (GvErrorHandlerRec *h = dispPtr->errorPtr; h != NULL; h = h->nextPtr) {
            if (errEventPtr->serial < h->firstRequest ||
                (h->lastRequest != (unsigned long)-1 && errEventPtr->serial > h->lastRequest)) {
                continue;
            }
            if ((h->error == -1 || h->error == errEventPtr->error_code) &&
                (h->request == -1 || h->request == errEventPtr->request_code) &&
                (h->minorCode == -1 || h->minorCode == errEventPtr->minor_code)) {
                if (h->errorProc == NULL || h->errorProc(h->clientData, errEventPtr) == 0) {
                    return 0;
                }
            }
        }
        if (errEventPtr->error_code == BadWindow &&
            (Gv_IdToWindow(display, errEventPtr->resourceid) != NULL ||
             GvpWindowWasRecentlyDeleted(errEventPtr->resourceid, dispPtr))) {
            return 0;
        }
    }
    return defaultErrorProc ? defaultErrorProc(display, errEventPtr) : 0;
}

/*
 * Gv_CreateErrorHandler --
 *	Registers a handler for X errors of the display from its next request on. Returns the
 *	handler, to be given to Gv_DeleteErrorHandler.
 */
Gv_ErrorHandler Gv_CreateErrorHandler(Display *display, int error, int request, int minorCode,
                                      Gv_ErrorProc *errorProc, ClientData clientData)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL) {
        Tcl_Panic("Unknown display passed to Gv_CreateErrorHandler");
    }
    if (!errorProcInstalled) {
        defaultErrorProc = XSetErrorHandler(ErrorProc);
        errorProcInstalled = 1;
    }
    GvErrorHandlerRec *h = (GvErrorHandlerRec *)Tcl_Alloc(sizeof(GvErrorHandlerRec));
    h->dispPtr = dispPtr;
    h->firstRequest = NextRequest(display);
    h->lastRequest = (unsigned long)-1;
    h->error = error;
    h->request = request;
    h->minorCode = minorCode;
    h->errorProc = errorProc;
    h->clientData = clientData;
    h->nextPtr = dispPtr->errorPtr;
    dispPtr->errorPtr = h;
    return (Gv_ErrorHandler)h;
}

/*
 * Gv_DeleteErrorHandler --
 *	Ends the handler's range at the current request; every tenth deletion frees the ended
 *	handlers that no pending request can reach.
 */
void Gv_DeleteErrorHandler(Gv_ErrorHandler handler)
{
    GvErrorHandlerRec *h = (GvErrorHandlerRec *)handler;
    GvDisplayRec *dispPtr = h->dispPtr;
    unsigned long current = NextRequest(dispPtr->xDisplay) - 1;
    h->lastRequest = current;
    dispPtr->deleteCount++;
    if (dispPtr->deleteCount < 10) {
        return;
    }
    dispPtr->deleteCount = 0;
    GvErrorHandlerRec **pp = &dispPtr->errorPtr;
    while (*pp != NULL) {
        GvErrorHandlerRec *p = *pp;
        if (p->lastRequest != (unsigned long)-1 && p->lastRequest <= current) {
            *pp = p->nextPtr;
            Tcl_Free((char *)p);
        } else {
            pp = &p->nextPtr;
        }
    }
}
