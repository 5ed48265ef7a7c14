/*
 * gvWinEmbed.cpp --
 *
 *	Messages between containers and embedded toplevels. Embedding arrives with the window
 *	manager; until then no window is a container and these messages are not understood.
 */
#include "gvWin.h"

LRESULT GvWinEmbeddedEventProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
