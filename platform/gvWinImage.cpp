/*
 * gvWinImage.cpp --
 *
 *	Images of the drawing emulation: X-style image records whose pixels are Windows colour
 *	values (0x00BBGGRR), drawing them into drawables, reading 1-bit pixmaps back, and
 *	1-bit pixmaps from XBM-ordered data.
 */
#include "gvWin.h"
#include "gvDraw.h"

/* Frees an image's data and record. */
GV_LOCAL int DestroyImage(XImage *image)
{
    if (image != NULL) {
        if (image->data != NULL) {
            Tcl_Free(image->data);
        }
        Tcl_Free((char *)image);
    }
    return 0;
}

/* The pixel at x, y as a Windows colour value (0 for unknown depths). */
GV_LOCAL unsigned long ImageGetPixel(XImage *image, int x, int y)
{
    unsigned char *p = (unsigned char *)image->data + y * image->bytes_per_line +
                       ((x * image->bits_per_pixel) / 8);
    switch (image->bits_per_pixel) {
    case 1:
        return (*p & (0x80 >> (x % 8))) ? 1 : 0;
    case 4:
        return (x % 2) ? (*p & 0x0f) : (*p >> 4);
    case 8:
        return *p;
    case 16: {
        unsigned int v = p[0] | (p[1] << 8);
        return RGB(((v >> 10) & 0x1f) << 3, ((v >> 5) & 0x1f) << 3, (v & 0x1f) << 3);
    }
    case 24:
    case 32:
        return RGB(p[2], p[1], p[0]);
    }
    return 0;
}

/* Stores a Windows colour value at x, y (nothing for unknown depths). */
GV_LOCAL int ImagePutPixel(XImage *image, int x, int y, unsigned long pixel)
{
    unsigned char *p = (unsigned char *)image->data + y * image->bytes_per_line +
                       ((x * image->bits_per_pixel) / 8);
    switch (image->bits_per_pixel) {
    case 1: {
        unsigned char mask = (unsigned char)(0x80 >> (x % 8));
        *p = pixel ? (unsigned char)(*p | mask) : (unsigned char)(*p & ~mask);
        break;
    }
    case 4:
        if (x % 2) {
            *p = (unsigned char)((*p & 0xf0) | (pixel & 0x0f));
        } else {
            *p = (unsigned char)((*p & 0x0f) | ((pixel & 0x0f) << 4));
        }
        break;
    case 8:
        *p = (unsigned char)pixel;
        break;
    case 16: {
        unsigned int v = ((GetRValue(pixel) >> 3) << 10) | ((GetGValue(pixel) >> 3) << 5) |
                         (GetBValue(pixel) >> 3);
        p[0] = (unsigned char)(v & 0xff);
        p[1] = (unsigned char)(v >> 8);
        break;
    }
    case 24:
    case 32:
        p[0] = GetBValue(pixel);
        p[1] = GetGValue(pixel);
        p[2] = GetRValue(pixel);
        if (image->bits_per_pixel == 32) {
            p[3] = 0;
        }
        break;
    }
    return 0;
}

/*
 * XCreateImage --
 *	An image record around the caller's data (freed with the image by destroy_image). A
 *	bytes_per_line of 0 is computed from the pad rounded up to 32 bits.
 */
GV_INTERN XImage *XCreateImage(Display *, Visual *, unsigned int depth, int format, int offset,
                               char *data, unsigned int width, unsigned int height, int bitmap_pad,
                               int bytes_per_line)
{
    XImage *image = (XImage *)Tcl_Alloc(sizeof(XImage));
    memset(image, 0, sizeof(XImage));
    image->width = (int)width;
    image->height = (int)height;
    image->xoffset = offset;
    image->format = format;
    image->data = data;
    image->byte_order = LSBFirst;
    image->bitmap_unit = 8;
    image->bitmap_bit_order = MSBFirst;
    image->bitmap_pad = bitmap_pad;
    image->depth = (int)depth;
    image->bits_per_pixel = (int)depth;
    if (bytes_per_line == 0) {
        int p = ((bitmap_pad + 31) / 32) * 32;
        if (p == 0) {
            p = 32;
        }
        bytes_per_line = (((int)(depth * width) + p - 1) / 8) / (p / 8) * (p / 8);
    }
    image->bytes_per_line = bytes_per_line;
    image->f.destroy_image = DestroyImage;
    image->f.get_pixel = ImageGetPixel;
    image->f.put_pixel = ImagePutPixel;
    return image;
}

/*
 * GvAlignImageData --
 *	A new copy (Tcl_Alloc, the caller frees it) of a 1-bit image's rows padded to the
 *	alignment, with each byte's bit order reversed when it differs from bitOrder.
 */
char *GvAlignImageData(XImage *image, int alignment, int bitOrder)
{
    if (image->bits_per_pixel != 1) {
        Tcl_Panic("GvAlignImageData: Can't handle image depths greater than 1.");
    }
    int bytesPerLine = image->bytes_per_line;
    if (bytesPerLine % alignment) {
        bytesPerLine += alignment - bytesPerLine % alignment;
    }
    char *data = Tcl_Alloc((unsigned)(bytesPerLine * image->height) + 1);
    unsigned char *dstPtr = (unsigned char *)data;
    for (int i = 0; i < image->height; i++) {
        unsigned char *srcPtr = (unsigned char *)image->data + i * image->bytes_per_line;
        for (int j = 0; j < image->bytes_per_line; j++) {
            unsigned char b = srcPtr[j];
            if (image->bitmap_bit_order != bitOrder) {
                unsigned char r = 0;
                for (int k = 0; k < 8; k++) {
                    if (b & (1 << k)) {
                        r = (unsigned char)(r | (0x80 >> k));
                    }
                }
                b = r;
            }
            *dstPtr++ = b;
        }
        for (int j = image->bytes_per_line; j < bytesPerLine; j++) {
            *dstPtr++ = 0;
        }
    }
    return data;
}

/*
 * GvPutImage --
 *	Draws a rectangle of an image at dest_x, dest_y. 1-bit images take their 0 bits in the
 *	GC foreground and their 1 bits in the GC background; deeper images are drawn as
 *	device-independent bitmaps (with a colour table of the given colours up to depth 15).
 */
void GvPutImage(unsigned long *colors, int ncolors, Display *display, Drawable d, GC gc,
                XImage *image, int src_x, int src_y, int dest_x, int dest_y, unsigned int width,
                unsigned int height)
{
    if (display != NULL) {
        display->request++;
    }
    if (d == None) {
        return;
    }
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(display, d, &state);
    if (dc == NULL) {
        return;
    }
    SetROP2(dc, (gc->function >= 0 && gc->function <= 15) ? R2_COPYPEN : R2_COPYPEN);
    HDC dcMem = CreateCompatibleDC(dc);
    HBITMAP bitmap;
    if (image->bits_per_pixel == 1) {
        char *data = image->data;
        int aligned = 0;
        if (image->bitmap_bit_order != MSBFirst || image->bitmap_pad != 2) {
            data = GvAlignImageData(image, 2, MSBFirst);
            aligned = 1;
        }
        bitmap = CreateBitmap(image->width, image->height, 1, 1, data);
        SetTextColor(dc, (COLORREF)gc->foreground);
        SetBkColor(dc, (COLORREF)gc->background);
        if (aligned) {
            Tcl_Free(data);
        }
    } else {
        int usePalette = image->bits_per_pixel <= 15;
        int n = usePalette ? ncolors : 0;
        BITMAPINFO *infoPtr = (BITMAPINFO *)Tcl_Alloc(
            (unsigned)(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * (n > 0 ? n : 1)));
        memset(infoPtr, 0, sizeof(BITMAPINFOHEADER));
        infoPtr->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        infoPtr->bmiHeader.biWidth = image->width;
        infoPtr->bmiHeader.biHeight = -image->height;
        infoPtr->bmiHeader.biPlanes = 1;
        infoPtr->bmiHeader.biBitCount = (WORD)image->bits_per_pixel;
        infoPtr->bmiHeader.biCompression = BI_RGB;
        infoPtr->bmiHeader.biClrUsed = (DWORD)n;
        for (int i = 0; i < n; i++) {
            infoPtr->bmiColors[i].rgbBlue = (BYTE)((colors[i] >> 16) & 0xff);
            infoPtr->bmiColors[i].rgbGreen = (BYTE)((colors[i] >> 8) & 0xff);
            infoPtr->bmiColors[i].rgbRed = (BYTE)(colors[i] & 0xff);
            infoPtr->bmiColors[i].rgbReserved = 0;
        }
        bitmap =
            CreateDIBitmap(dc, &infoPtr->bmiHeader, CBM_INIT, image->data, infoPtr, DIB_RGB_COLORS);
        Tcl_Free((char *)infoPtr);
    }
    if (bitmap != NULL) {
        HGDIOBJ oldBitmap = SelectObject(dcMem, bitmap);
        BitBlt(dc, dest_x, dest_y, (int)width, (int)height, dcMem, src_x, src_y, SRCCOPY);
        SelectObject(dcMem, oldBitmap);
        DeleteObject(bitmap);
    }
    DeleteDC(dcMem);
    GvWinReleaseDrawableDC(d, dc, &state);
}

GV_INTERN int XPutImage(Display *display, Drawable d, GC gc, XImage *image, int src_x, int src_y,
                        int dest_x, int dest_y, unsigned int width, unsigned int height)
{
    GvPutImage(NULL, 0, display, d, gc, image, src_x, src_y, dest_x, dest_y, width, height);
    return 0;
}

/*
 * XGetImage --
 *	Reads a 1-bit pixmap (plane mask 1, XYPixmap) into a new XYBitmap image of the requested
 *	size, rows from the top; anything else is not implemented (fatal).
 */
GV_INTERN XImage *XGetImage(Display *display, Drawable d, int, int, unsigned int width,
                            unsigned int height, unsigned long plane_mask, int format)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    if (twdPtr == NULL || twdPtr->type != GV_DRAWABLE_PIXMAP || plane_mask != 1 ||
        format != XYPixmap || twdPtr->bitmap.depth != 1) {
        Tcl_Panic("XGetImage: not implemented");
    }
    XImage *image = XCreateImage(display, NULL, 1, XYBitmap, 0, NULL, width, height, 32, 0);
    image->data = Tcl_Alloc((unsigned)(image->bytes_per_line * (int)height) + 1);
    memset(image->data, 0, (size_t)(image->bytes_per_line * (int)height));
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info;
    memset(&info, 0, sizeof(info));
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = (LONG)width;
    info.header.biHeight = -(LONG)height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    GvWinReleasePixmapDC(d);
    HDC dc = GetDC(NULL);
    GetDIBits(dc, twdPtr->bitmap.handle, 0, height, image->data, (BITMAPINFO *)&info,
              DIB_RGB_COLORS);
    ReleaseDC(NULL, dc);
    return image;
}

/*
 * XCreateBitmapFromData --
 *	A new 1-bit pixmap from XBM-ordered bits (rows of (width + 7) / 8 bytes, least
 *	significant bit leftmost); None on failure.
 */
GV_INTERN Pixmap XCreateBitmapFromData(Display *display, Drawable d, _Xconst char *data,
                                       unsigned int width, unsigned int height)
{
    Pixmap pix = Gv_GetPixmap(display, d, (int)width, (int)height, 1);
    if (pix == None) {
        return None;
    }
    GC gc = XCreateGC(display, pix, 0, NULL);
    if (gc == NULL) {
        Gv_FreePixmap(display, pix);
        return None;
    }
    XImage image;
    memset(&image, 0, sizeof(image));
    image.width = (int)width;
    image.height = (int)height;
    image.format = XYBitmap;
    image.data = (char *)data;
    image.byte_order = LSBFirst;
    image.bitmap_unit = 8;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 8;
    image.depth = 1;
    image.bits_per_pixel = 1;
    image.bytes_per_line = (int)(width + 7) / 8;
    GvPutImage(NULL, 0, display, pix, gc, &image, 0, 0, 0, 0, width, height);
    XFreeGC(display, gc);
    return pix;
}
