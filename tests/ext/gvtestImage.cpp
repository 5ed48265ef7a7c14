/*
 * gvtestImage.cpp --
 *
 *	Test commands for photo images that only C can give:
 *	  gvtest::photoput NAME X Y W H PIXELS   puts a W x H block of 4-byte red, green, blue,
 *	                                         alpha pixels (a flat list of numbers)
 *	  gvtest::photovalid NAME                the bounding box of the valid region: x y w h
 *	  gvtest::photoexpand NAME W H           Gv_PhotoExpand
 *	  gvtest::photosetsize NAME W H          Gv_PhotoSetSize
 *	  gvtest::photooption NAME               registers the extension subcommand NAME, which
 *	                                         returns its own words after the image name
 *	  gvtest::palette CLASS DEPTH ?PALETTE?  the default palette of a visual of that class
 *	                                         (StaticGray ... DirectColor; 8-bit channel masks
 *	                                         for the true-colour classes at depth 24, 5 bits
 *	                                         at 15/16), or whether PALETTE fits it (1 or 0)
 *	  gvtest::oldimagetype                   registers the old-style image type "gvtestold",
 *	                                         whose images keep their (string) arguments in
 *	                                         the global variable gvtestold(NAME)
 */
#include "gvInt.h"
#include "../../images/gvPhotoInt.h"

#include <string.h>

extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* The photo named by objv[1], or NULL with a message. */
static GvPhotoMaster *PhotoArg(Tcl_Interp *interp, Tcl_Obj *nameObj)
{
    Gv_PhotoHandle h = Gv_FindPhoto(interp, Tcl_GetString(nameObj));
    if (h == NULL) {
        Tcl_AppendResult(interp, "no photo \"", Tcl_GetString(nameObj), "\"", (char *)NULL);
    }
    return (GvPhotoMaster *)h;
}

static int PhotoPutCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int x, y, w, h, n;
    Tcl_Obj **elems;
    if (objc != 7) {
        Tcl_WrongNumArgs(interp, 1, objv, "name x y w h pixels");
        return TCL_ERROR;
    }
    GvPhotoMaster *p = PhotoArg(interp, objv[1]);
    if (p == NULL || Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &w) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[5], &h) != TCL_OK ||
        Tcl_ListObjGetElements(interp, objv[6], &n, &elems) != TCL_OK) {
        return TCL_ERROR;
    }
    if (w <= 0 || h <= 0 || n != w * h * 4) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("need w * h * 4 numbers", -1));
        return TCL_ERROR;
    }
    unsigned char *pix = (unsigned char *)Tcl_Alloc((unsigned)n);
    for (int i = 0; i < n; i++) {
        int v;
        if (Tcl_GetIntFromObj(interp, elems[i], &v) != TCL_OK) {
            Tcl_Free((char *)pix);
            return TCL_ERROR;
        }
        pix[i] = (unsigned char)v;
    }
    Gv_PhotoBlock block;
    block.pixelPtr = pix;
    block.width = w;
    block.height = h;
    block.pitch = w * 4;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    block.offset[3] = 3;
    Gv_PhotoPutBlock((Gv_PhotoHandle)p, &block, x, y, w, h);
    Tcl_Free((char *)pix);
    return TCL_OK;
}

static int PhotoValidCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "name");
        return TCL_ERROR;
    }
    GvPhotoMaster *p = PhotoArg(interp, objv[1]);
    if (p == NULL) {
        return TCL_ERROR;
    }
    XRectangle box;
    GvClipBox(p->validRegion, &box);
    Tcl_Obj *l = Tcl_NewObj();
    Tcl_ListObjAppendElement(NULL, l, Tcl_NewIntObj(box.x));
    Tcl_ListObjAppendElement(NULL, l, Tcl_NewIntObj(box.y));
    Tcl_ListObjAppendElement(NULL, l, Tcl_NewIntObj(box.width));
    Tcl_ListObjAppendElement(NULL, l, Tcl_NewIntObj(box.height));
    Tcl_SetObjResult(interp, l);
    return TCL_OK;
}

/* gvtest::photoexpand and gvtest::photosetsize (client data 1). */
static int PhotoSizeCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int w, h;
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "name w h");
        return TCL_ERROR;
    }
    GvPhotoMaster *p = PhotoArg(interp, objv[1]);
    if (p == NULL || Tcl_GetIntFromObj(interp, objv[2], &w) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &h) != TCL_OK) {
        return TCL_ERROR;
    }
    if (cd != NULL) {
        Gv_PhotoSetSize((Gv_PhotoHandle)p, w, h);
    } else {
        Gv_PhotoExpand((Gv_PhotoHandle)p, w, h);
    }
    return TCL_OK;
}

/* The extension subcommand: its words after the image name. */
static int EchoOption(Gv_PhotoHandle, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Tcl_SetObjResult(interp, Tcl_NewListObj(objc - 1, objv + 1));
    return TCL_OK;
}

static int PhotoOptionCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "image name");
        return TCL_ERROR;
    }
    Gv_CreatePhotoOption(interp, Tcl_GetString(objv[2]), EchoOption);
    return TCL_OK;
}

/* The old-style test type: create gets strings; nothing is drawn. */
static int OldCreate(Tcl_Interp *interp, char *name, int argc, const char **argv, Gv_ImageType *,
                     Gv_ImageMaster master, ClientData *masterDataPtr)
{
    Tcl_Obj *list = Tcl_NewObj();
    for (int i = 0; i < argc; i++) {
        Tcl_ListObjAppendElement(NULL, list, Tcl_NewStringObj(argv[i], -1));
    }
    if (argv[argc] != NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("argv not NULL-terminated", -1));
        return TCL_ERROR;
    }
    if (argc > 0 && strcmp(argv[0], "-fail") == 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("asked to fail", -1));
        return TCL_ERROR;
    }
    Tcl_SetVar2Ex(interp, "gvtestold", name, list, TCL_GLOBAL_ONLY);
    Gv_ImageChanged(master, 0, 0, 0, 0, 7, 3);
    *masterDataPtr = (ClientData)interp;
    return TCL_OK;
}

static ClientData OldGet(Gv_Window, ClientData masterData)
{
    return masterData;
}

static void OldDisplay(ClientData, Display *, Drawable, int, int, int, int, int, int) {}

static void OldFree(ClientData, Display *) {}

static void OldDelete(ClientData) {}

static Gv_ImageType oldType = {
    "gvtestold", (Gv_ImageCreateProc *)(void *)OldCreate,
    OldGet,      OldDisplay,
    OldFree,     OldDelete,
    NULL,        NULL,
};

static int OldImageTypeCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[])
{
    static int done = 0;
    if (!done) {
        done = 1;
        Gv_CreateOldImageType(&oldType);
    }
    return TCL_OK;
}

static int PaletteCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const classes[] = {"StaticGray",  "GrayScale", "StaticColor",
                                          "PseudoColor", "TrueColor", "DirectColor", NULL};
    static const int classValues[] = {StaticGray,  GrayScale, StaticColor,
                                      PseudoColor, TrueColor, DirectColor};
    int which, depth;
    if (objc < 3 || objc > 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "class depth ?palette?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], classes, "class", 0, &which) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &depth) != TCL_OK) {
        return TCL_ERROR;
    }
    XVisualInfo v;
    memset(&v, 0, sizeof(v));
    v.c_class = classValues[which];
    v.depth = depth;
    if (depth >= 24) {
        v.red_mask = 0xff;
        v.green_mask = 0xff00;
        v.blue_mask = 0xff0000;
    } else {
        v.red_mask = 0x1f;
        v.green_mask = 0x3e0;
        v.blue_mask = 0x7c00;
    }
    if (objc == 4) {
        Tcl_SetObjResult(interp, Tcl_NewIntObj(GvPhotoPaletteFits(Tcl_GetString(objv[3]), &v)));
    } else {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(GvPhotoDefaultPalette(&v), -1));
    }
    return TCL_OK;
}

static int ImageTestInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::palette", PaletteCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::oldimagetype", OldImageTypeCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::photoput", PhotoPutCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::photovalid", PhotoValidCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::photoexpand", PhotoSizeCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::photosetsize", PhotoSizeCmd, (ClientData)1, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::photooption", PhotoOptionCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(ImageTestInit);
