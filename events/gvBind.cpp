/*
 * gvBind.cpp --
 *
 *	The binding engine's entry points used by the window and event code. The engine itself
 *	(binding tables, patterns, virtual events, bind/bindtags/event) arrives with the
 *	binding subsystem; until then windows have no bindings and these calls do nothing.
 */
#include "gvInt.h"

void GvBindInit(GvAppInfo *mainPtr)
{
    mainPtr->bindingTable = NULL;
    mainPtr->bindState = NULL;
}

void GvBindFree(GvAppInfo *mainPtr)
{
    mainPtr->bindingTable = NULL;
    mainPtr->bindState = NULL;
}

void GvBindDeadWindow(GvWindowRec *)
{
}

void GvBindEventProc(GvWindowRec *, XEvent *)
{
}

void GvFreeBindingTags(GvWindowRec *winPtr)
{
    winPtr->bindTags = NULL;
    winPtr->bindTagCount = 0;
}

void Gv_DeleteAllBindings(Gv_BindingTable, ClientData)
{
}
