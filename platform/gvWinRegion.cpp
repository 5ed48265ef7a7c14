/*
 * gvWinRegion.cpp --
 *
 *	Regions of the drawing emulation: a Region is a GDI region handle.
 */
#include "gvWin.h"
#include "gvDraw.h"

/* A new empty region; delete it with GvDestroyRegion. */
Region GvCreateRegion(void)
{
    return (Region)CreateRectRgn(0, 0, 0, 0);
}

void GvDestroyRegion(Region r)
{
    DeleteObject((HRGN)r);
}

/* The bounding box of a region. */
void GvClipBox(Region r, XRectangle *rectPtr)
{
    RECT rect;
    GetRgnBox((HRGN)r, &rect);
    rectPtr->x = (short)rect.left;
    rectPtr->y = (short)rect.top;
    rectPtr->width = (unsigned short)(rect.right - rect.left);
    rectPtr->height = (unsigned short)(rect.bottom - rect.top);
}

/* dr_return = sra AND srb. */
void GvIntersectRegion(Region sra, Region srb, Region dr_return)
{
    CombineRgn((HRGN)dr_return, (HRGN)sra, (HRGN)srb, RGN_AND);
}

/* dr_return = src OR the rectangle. */
void GvUnionRectWithRegion(XRectangle *rectangle, Region src, Region dr_return)
{
    HRGN rectRgn = CreateRectRgn(rectangle->x, rectangle->y, rectangle->x + rectangle->width,
                                 rectangle->y + rectangle->height);
    CombineRgn((HRGN)dr_return, (HRGN)src, rectRgn, RGN_OR);
    DeleteObject(rectRgn);
}

/* dr_return = sra OR srb. */
void GvUnionRegion(Region sra, Region srb, Region dr_return)
{
    CombineRgn((HRGN)dr_return, (HRGN)sra, (HRGN)srb, RGN_OR);
}

/* RectanglePart when any part of the rectangle is in the region, else RectangleOut. */
int GvRectInRegion(Region r, int x, int y, unsigned int width, unsigned int height)
{
    RECT rect = {x, y, x + (int)width, y + (int)height};
    return RectInRegion((HRGN)r, &rect) ? RectanglePart : RectangleOut;
}
