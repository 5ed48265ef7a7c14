/*
 * gvFrame.cpp --
 *
 *	Creation of the main window through the frame routine in toplevel mode. The frame,
 *	toplevel and label widgets arrive with the widget subsystem; until then this routine
 *	only makes the main window with its class and maps it when the application goes idle.
 */
#include "gvInt.h"

GV_LOCAL void MainWindowEventProc(ClientData clientData, XEvent *eventPtr);

GV_LOCAL void MapMainWindow(ClientData clientData)
{
    Gv_Window tkwin = (Gv_Window)clientData;
    Gv_DeleteEventHandler(tkwin, StructureNotifyMask, MainWindowEventProc, tkwin);
    Gv_MapWindow(tkwin);
    Tcl_Release(tkwin);
}

GV_LOCAL void MainWindowEventProc(ClientData clientData, XEvent *eventPtr)
{
    if (eventPtr->type == DestroyNotify) {
        Tcl_CancelIdleCall(MapMainWindow, clientData);
        Tcl_Release(clientData);
    }
}

/*
 * InterpDeleted --
 *	The interpreter of the application is being deleted: its windows go with it.
 */
GV_LOCAL void InterpDeleted(ClientData clientData, Tcl_Interp *interp)
{
    Gv_Window tkwin = (Gv_Window)clientData;
    (void)interp;
    Gv_DestroyWindow(tkwin);
}

GV_LOCAL void MainWindowGone(ClientData clientData, XEvent *eventPtr)
{
    if (eventPtr->type == DestroyNotify) {
        Gv_Window tkwin = (Gv_Window)clientData;
        Tcl_DontCallWhenDeleted(tkwin->app->interp, InterpDeleted, tkwin);
    }
}

/*
 * GvCreateFrame --
 *	"toplevel . -class CLASS ?-screen S? ?-colormap C? ?-use ID? ?-visual V?" for the main
 *	window (toplevel set, appName given). Returns a Tcl result code.
 */
int GvCreateFrame(ClientData, Tcl_Interp *interp, int argc, const char **argv, int toplevel,
                  const char *appName)
{
    const char *className = NULL, *screenName = NULL;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "-class") == 0) {
            className = argv[i + 1];
        } else if (strcmp(argv[i], "-screen") == 0) {
            screenName = argv[i + 1];
        }
    }
    if (!toplevel || appName == NULL || strcmp(argv[1], ".") != 0) {
        Tcl_SetResult(interp, (char *)"only the main window can be created yet", TCL_STATIC);
        return TCL_ERROR;
    }
    Gv_Window tkwin = GvCreateMainWindow(interp, screenName, appName);
    if (tkwin == NULL) {
        return TCL_ERROR;
    }
    Gv_SetClass(tkwin, className ? className : "");
    Tcl_Preserve(tkwin);
    Gv_CreateEventHandler(tkwin, StructureNotifyMask, MainWindowEventProc, tkwin);
    Gv_CreateEventHandler(tkwin, StructureNotifyMask, MainWindowGone, tkwin);
    Tcl_CallWhenDeleted(interp, InterpDeleted, tkwin);
    Tcl_DoWhenIdle(MapMainWindow, tkwin);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(tkwin->path, -1));
    return TCL_OK;
}
