/*
 * gvWinClipboard.cpp --
 *
 *	Rendering the clipboard for Windows. The selection and clipboard subsystem fills in the
 *	formats; until it exists the toolkit never owns the clipboard, so nothing is rendered.
 */
#include "gvWin.h"

void GvWinClipboardRender(GvDisplayRec *, UINT) {}
