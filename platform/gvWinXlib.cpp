/*
 * gvWinXlib.cpp --
 *
 *	Small emulated Xlib calls: freeing Xlib-allocated data, visual information, and atoms
 *	backed by Windows' registered clipboard formats (process-wide numbers for names).
 */
#include "gvWin.h"

int XFree(void *data)
{
    if (data != NULL) {
        Tcl_Free((char *)data);
    }
    return 1;
}

/*
 * XGetVisualInfo --
 *	The screen's one visual, when it matches the template. Free the result with XFree.
 */
XVisualInfo *XGetVisualInfo(Display *display, long vinfo_mask, XVisualInfo *vinfo_template,
                            int *nitems_return)
{
    Screen *scr = DefaultScreenOfDisplay(display);
    Visual *visual = DefaultVisualOfScreen(scr);
    XVisualInfo info;
    memset(&info, 0, sizeof(info));
    info.visual = visual;
    info.visualid = visual->visualid;
    info.screen = 0;
    info.depth = DefaultDepthOfScreen(scr);
    info.c_class = visual->c_class;
    info.red_mask = visual->red_mask;
    info.green_mask = visual->green_mask;
    info.blue_mask = visual->blue_mask;
    info.colormap_size = visual->map_entries;
    info.bits_per_rgb = visual->bits_per_rgb;
    *nitems_return = 0;
    if (((vinfo_mask & VisualIDMask) && vinfo_template->visualid != info.visualid) ||
        ((vinfo_mask & VisualScreenMask) && vinfo_template->screen != info.screen) ||
        ((vinfo_mask & VisualDepthMask) && vinfo_template->depth != info.depth) ||
        ((vinfo_mask & VisualClassMask) && vinfo_template->c_class != info.c_class)) {
        return NULL;
    }
    XVisualInfo *result = (XVisualInfo *)Tcl_Alloc(sizeof(XVisualInfo));
    *result = info;
    *nitems_return = 1;
    return result;
}

/*
 * XInternAtom --
 *	The registered clipboard-format number of the name (None when Windows refuses it).
 */
Atom XInternAtom(Display *, _Xconst char *atom_name, Bool)
{
    UINT format = RegisterClipboardFormatA(atom_name);
    return (Atom)format;
}
