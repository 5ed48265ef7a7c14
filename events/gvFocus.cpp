/*
 * gvFocus.cpp --
 *
 *	The focus code's entry points used by the window and event code. Until the focus
 *	subsystem (focus per toplevel, implicit focus, the focus command) is built, every event
 *	passes and key events go to the window Windows delivered them to.
 */
#include "gvInt.h"

void GvFocusDeadWindow(GvWindowRec *)
{
}

int GvFocusFilterEvent(GvWindowRec *, XEvent *)
{
    return 1;
}

GvWindowRec *GvFocusKeyEvent(GvWindowRec *winPtr, XEvent *)
{
    return winPtr;
}
