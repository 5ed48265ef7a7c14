/*
 * gvSelect.cpp --
 *
 *	The selection code's entry points used by the window and event code. Until the
 *	selection subsystem exists no window owns or asks for a selection.
 */
#include "gvInt.h"

void GvSelDeadWindow(GvWindowRec *) {}

void GvSelEventProc(Gv_Window, XEvent *) {}

void GvSelPropProc(XEvent *) {}
