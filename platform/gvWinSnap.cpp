/*
 * gvWinSnap.cpp --
 *
 *	Reading back what a window shows, for the "window" photo format.
 */
#include "gvWin.h"
#include "gvPort.h"

#include <string.h>

/*
 * GvpReadWindowPixels --
 *	Copies a rectangle of the window's client area into rgba (width * height * 4 bytes,
 *	alpha 255). 1 on success, 0 when the window has no native window or the copy fails.
 */
int GvpReadWindowPixels(Gv_Window gvwin, int x, int y, int width, int height, unsigned char *rgba)
{
    if (gvwin->xid == None || width <= 0 || height <= 0) {
        return 0;
    }
    HWND hwnd = (HWND)Gv_GetHWND(gvwin->xid);
    if (hwnd == NULL) {
        return 0;
    }
    HDC dc = GetDC(hwnd);
    if (dc == NULL) {
        return 0;
    }
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    int ok = 0;
    if (section != NULL && bits != NULL) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, section);
        ok = BitBlt(mem, 0, 0, width, height, dc, x, y, SRCCOPY) != 0;
        GdiFlush();
        SelectObject(mem, old);
        DeleteDC(mem);
        if (ok) {
            const unsigned char *src = (const unsigned char *)bits;
            for (size_t i = 0, n = (size_t)width * height; i < n; i++, src += 4, rgba += 4) {
                rgba[0] = src[2];
                rgba[1] = src[1];
                rgba[2] = src[0];
                rgba[3] = 255;
            }
        }
    }
    if (section != NULL) {
        DeleteObject(section);
    }
    ReleaseDC(hwnd, dc);
    return ok;
}
