/*
 * gvImgWindow.cpp --
 *
 *	The "window" photo format: `image create photo -format window -data .w` copies what
 *	the mapped window .w shows into the photo (its client area, the window's size).
 */
#include "gvImgFormats.h"
#include "gvPort.h"

#include <string.h>

/* The mapped window named by the data, or NULL. */
GV_LOCAL Gv_Window DataWindow(Tcl_Interp *interp, Tcl_Obj *dataObj)
{
    const char *path = Tcl_GetString(dataObj);
    if (path[0] != '.' || interp == NULL) {
        return NULL;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return NULL;
    }
    Gv_Window gvwin = Gv_NameToWindow(NULL, path, mainWin);
    if (gvwin == NULL || !Gv_IsMapped(gvwin) || Gv_WindowId(gvwin) == None) {
        return NULL;
    }
    return gvwin;
}

/* Accepted only with -format window (a window path is no picture data of any other kind). */
GV_LOCAL int WindowStringMatch(Tcl_Obj *dataObj, Tcl_Obj *format, int *widthPtr, int *heightPtr,
                               Tcl_Interp *interp)
{
    if (format == NULL) {
        return 0;
    }
    Gv_Window gvwin = DataWindow(interp, dataObj);
    if (gvwin == NULL) {
        return 0;
    }
    *widthPtr = Gv_Width(gvwin);
    *heightPtr = Gv_Height(gvwin);
    return 1;
}

GV_LOCAL int WindowStringRead(Tcl_Interp *interp, Tcl_Obj *dataObj, Tcl_Obj *, Gv_PhotoHandle photo,
                              int destX, int destY, int width, int height, int srcX, int srcY)
{
    Gv_Window gvwin = DataWindow(interp, dataObj);
    if (gvwin == NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "window \"", Tcl_GetString(dataObj), "\" is not mapped",
                         (char *)NULL);
        return TCL_ERROR;
    }
    if (width > Gv_Width(gvwin) - srcX) {
        width = Gv_Width(gvwin) - srcX;
    }
    if (height > Gv_Height(gvwin) - srcY) {
        height = Gv_Height(gvwin) - srcY;
    }
    if (width <= 0 || height <= 0) {
        return TCL_OK;
    }
    GvCodecPicture pic;
    memset(&pic, 0, sizeof(pic));
    pic.width = pic.canvasWidth = width;
    pic.height = pic.canvasHeight = height;
    pic.pixels = (unsigned char *)Tcl_AttemptAlloc((unsigned)((size_t)width * height * 4));
    if (pic.pixels == NULL) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    if (!GvpReadWindowPixels(gvwin, srcX, srcY, width, height, pic.pixels)) {
        Tcl_Free((char *)pic.pixels);
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "couldn't read the pixels of window \"", Tcl_GetString(dataObj),
                         "\"", (char *)NULL);
        return TCL_ERROR;
    }
    Gv_PhotoExpand(photo, destX + width, destY + height);
    int code = GvImgPutPicture(interp, photo, &pic, 0, destX, destY, width, height, 0, 0);
    Tcl_Free((char *)pic.pixels);
    return code;
}

Gv_PhotoImageFormat gvImgFmtWindow = {
    "window", NULL, WindowStringMatch, NULL, WindowStringRead, NULL, NULL, NULL,
};
