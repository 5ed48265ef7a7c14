/*
 * gvMenu.cpp --
 *
 *	The menu command's registration. Menus arrive with the menu subsystem; until then main
 *	window creation registers no menu command.
 */
#include "gvInt.h"

int GvCreateMenuCmd(Tcl_Interp *)
{
    return TCL_OK;
}
