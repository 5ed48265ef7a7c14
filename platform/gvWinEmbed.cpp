/*
 * gvWinEmbed.cpp --
 *
 *	Messages between containers and embedded toplevels. Embedding is not implemented: no
 *	window becomes a container (a frame's -container option is stored and reported, nothing
 *	more), so no window receives these messages and the procedure answers none of them.
 */
#include "gvWin.h"

LRESULT GvWinEmbeddedEventProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
