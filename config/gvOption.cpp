/*
 * gvOption.cpp --
 *
 *	The option database's entry points used by the window code and the argument parser.
 *	Until the option database exists, options given on command lines are not kept.
 */
#include "gvInt.h"

void GvOptionDeadWindow(GvWindowRec *)
{
}

void GvOptionClassChanged(GvWindowRec *)
{
}

void Gv_AddOption(Gv_Window, const char *, const char *, int)
{
}
