/*
 * gvImage.cpp --
 *
 *	The image manager: the per-thread registry of image types, each application's table of
 *	image names, the handles through which widgets use images and the `image` command.
 */
#include "gvImgInt.h"

#include <string.h>

/* The per-thread type registry: object-style and old-style types, newest first. */
typedef struct GvImageTypeRegistry {
    Gv_ImageType *objTypes;
    Gv_ImageType *oldTypes;
} GvImageTypeRegistry;

static Tcl_ThreadDataKey typeKey;

GV_LOCAL GvImageTypeRegistry *TypeRegistry(void)
{
    return (GvImageTypeRegistry *)Tcl_GetThreadData(&typeKey, sizeof(GvImageTypeRegistry));
}

/* Registers an object-style image type at the head of the list. */
void Gv_CreateImageType(Gv_ImageType *typePtr)
{
    GvImageTypeRegistry *reg = TypeRegistry();
    typePtr->next = reg->objTypes;
    reg->objTypes = typePtr;
}

/* Registers an old-style (string-argument) image type at the head of its list. */
void Gv_CreateOldImageType(Gv_ImageType *typePtr)
{
    GvImageTypeRegistry *reg = TypeRegistry();
    typePtr->next = reg->oldTypes;
    reg->oldTypes = typePtr;
}

/* Registers the built-in types ("bitmap", then "photo") and photo formats once per thread. */
void GvRegisterImageTypes(void)
{
    Gv_CreateImageType(&gvBitmapImageType);
    Gv_CreateImageType(&gvPhotoImageType);
    GvRegisterPhotoFormats();
}

/* The type of that name (object-style first), or NULL; *oldPtr tells which list. */
GV_LOCAL Gv_ImageType *FindType(const char *name, int *oldPtr)
{
    GvImageTypeRegistry *reg = TypeRegistry();
    for (Gv_ImageType *t = reg->objTypes; t != NULL; t = t->next) {
        if (strcmp(t->name, name) == 0) {
            *oldPtr = 0;
            return t;
        }
    }
    for (Gv_ImageType *t = reg->oldTypes; t != NULL; t = t->next) {
        if (strcmp(t->name, name) == 0) {
            *oldPtr = 1;
            return t;
        }
    }
    return NULL;
}

/* Tells every instance's widget that the whole image went away (or will be replaced). */
GV_LOCAL void FreeAllInstances(GvImageMaster *masterPtr)
{
    Gv_Image_ *next;
    for (Gv_Image_ *imagePtr = masterPtr->instances; imagePtr != NULL; imagePtr = next) {
        next = imagePtr->next; /* a widget may give up its handle when told */
        masterPtr->type->freeProc(imagePtr->instanceData, imagePtr->display);
        imagePtr->instanceData = NULL;
        imagePtr->changeProc(imagePtr->widgetData, 0, 0, masterPtr->width, masterPtr->height,
                             masterPtr->width, masterPtr->height);
    }
}

/*
 * DeleteImageMaster --
 *	Deletes the image's type data: every instance is freed (its widget told), then the
 *	type's delete procedure. A master that no widget uses goes with its table entry; one
 *	still in use stays typeless until its last handle is freed.
 */
GV_LOCAL void DeleteImageMaster(GvImageMaster *masterPtr)
{
    Gv_ImageType *typePtr = masterPtr->type;
    masterPtr->type = NULL;
    if (typePtr != NULL) {
        masterPtr->type = typePtr; /* FreeAllInstances calls the type's freeProc */
        FreeAllInstances(masterPtr);
        masterPtr->type = NULL;
        typePtr->deleteProc(masterPtr->masterData);
        masterPtr->masterData = NULL;
    }
    if (masterPtr->instances == NULL) {
        if (masterPtr->hashEntry != NULL) {
            Tcl_DeleteHashEntry(masterPtr->hashEntry);
            masterPtr->hashEntry = NULL;
        }
        Tcl_Free((char *)masterPtr);
    }
}

/* The master of an image name in the window's application, or NULL. */
GV_LOCAL GvImageMaster *FindMaster(GvAppInfo *app, const char *name)
{
    if (app == NULL) {
        return NULL;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&app->imageTable, name);
    return (hPtr == NULL) ? NULL : (GvImageMaster *)Tcl_GetHashValue(hPtr);
}

/* The application of the interpreter's first main window, or NULL. */
GV_LOCAL GvAppInfo *AppOfInterp(Tcl_Interp *interp)
{
    for (GvAppInfo *app = GvGetMainInfoList(); app != NULL; app = app->next) {
        if (app->interp == interp) {
            return app;
        }
    }
    return NULL;
}

/* Appends "image \"NAME\" doesn't exist" to the interpreter's (reset) result. */
GV_LOCAL void NoSuchImage(Tcl_Interp *interp, const char *name)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "image \"", name, "\" doesn't exist", (char *)NULL);
}

/*
 * CreateImage --
 *	"image create type ?name? ?option value ...?": makes or replaces the image; widgets
 *	using an image of that name are reconnected to the new one.
 */
GV_LOCAL int CreateImage(GvWindowRec *mainPtr, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "type ?name? ?options?");
        return TCL_ERROR;
    }
    const char *typeName = Tcl_GetString(objv[2]);
    int oldStyle = 0;
    Gv_ImageType *typePtr = FindType(typeName, &oldStyle);
    if (typePtr == NULL) {
        Tcl_AppendResult(interp, "image type \"", typeName, "\" doesn't exist", (char *)NULL);
        return TCL_ERROR;
    }

    char idName[32 + TCL_INTEGER_SPACE];
    const char *name;
    int first;
    if (objc == 3 || Tcl_GetString(objv[3])[0] == '-') {
        GvDisplayRec *dispPtr = mainPtr->displayRec;
        dispPtr->imageId++;
        snprintf(idName, sizeof(idName), "image%d", dispPtr->imageId);
        name = idName;
        first = 3;
    } else {
        name = Tcl_GetString(objv[3]);
        first = 4;
    }

    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&mainPtr->app->imageTable, name, &isNew);
    GvImageMaster *masterPtr;
    if (isNew) {
        masterPtr = (GvImageMaster *)Tcl_Alloc(sizeof(GvImageMaster));
        memset(masterPtr, 0, sizeof(GvImageMaster));
        masterPtr->width = masterPtr->height = 1;
        masterPtr->table = &mainPtr->app->imageTable;
        masterPtr->hashEntry = hPtr;
        Tcl_SetHashValue(hPtr, masterPtr);
    } else {
        masterPtr = (GvImageMaster *)Tcl_GetHashValue(hPtr);
        if (masterPtr->type != NULL) {
            Gv_ImageType *oldType = masterPtr->type;
            FreeAllInstances(masterPtr);
            masterPtr->type = NULL;
            oldType->deleteProc(masterPtr->masterData);
            masterPtr->masterData = NULL;
        }
    }
    /* The key of the entry outlives idName, and the type may use the name it gets. */
    char *keyName = (char *)Tcl_GetHashKey(&mainPtr->app->imageTable, hPtr);

    int code;
    int argc = objc - first;
    if (oldStyle) {
        const char **argv = (const char **)Tcl_Alloc((unsigned)((argc + 1) * sizeof(char *)));
        for (int i = 0; i < argc; i++) {
            argv[i] = Tcl_GetString(objv[first + i]);
        }
        argv[argc] = NULL;
        typedef int(OldCreate)(Tcl_Interp *, char *, int, const char **, Gv_ImageType *,
                               Gv_ImageMaster, ClientData *);
        code = ((OldCreate *)(void *)typePtr->createProc)(interp, keyName, argc, argv, typePtr,
                                                          masterPtr, &masterPtr->masterData);
        Tcl_Free((char *)argv);
    } else {
        code = typePtr->createProc(interp, keyName, argc, objv + first, typePtr, masterPtr,
                                   &masterPtr->masterData);
    }
    if (code != TCL_OK) {
        DeleteImageMaster(masterPtr);
        return TCL_ERROR;
    }
    masterPtr->type = typePtr;
    masterPtr->oldStyle = oldStyle;
    for (Gv_Image_ *imagePtr = masterPtr->instances; imagePtr != NULL; imagePtr = imagePtr->next) {
        imagePtr->instanceData = typePtr->getProc(imagePtr->window, masterPtr->masterData);
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(keyName, -1));
    return TCL_OK;
}

/* "image delete ?name ...?": deletes each in turn; an unknown name stops with an error. */
GV_LOCAL int DeleteImages(GvWindowRec *mainPtr, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    for (int i = 2; i < objc; i++) {
        GvImageMaster *masterPtr = FindMaster(mainPtr->app, Tcl_GetString(objv[i]));
        if (masterPtr == NULL) {
            NoSuchImage(interp, Tcl_GetString(objv[i]));
            return TCL_ERROR;
        }
        DeleteImageMaster(masterPtr);
    }
    return TCL_OK;
}

/* The master named by the one argument of "image height|type|width name", or NULL. */
GV_LOCAL GvImageMaster *NamedMaster(GvWindowRec *mainPtr, Tcl_Interp *interp, int objc,
                                    Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "name");
        return NULL;
    }
    GvImageMaster *masterPtr = FindMaster(mainPtr->app, Tcl_GetString(objv[2]));
    if (masterPtr == NULL) {
        NoSuchImage(interp, Tcl_GetString(objv[2]));
    }
    return masterPtr;
}

/*
 * Gv_ImageObjCmd --
 *	The `image` command (client data: the main window): create, delete, height, names,
 *	type, types, width.
 */
int Gv_ImageObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const options[] = {"create", "delete", "height", "names",
                                          "type",   "types",  "width",  NULL};
    enum { IMG_CREATE, IMG_DELETE, IMG_HEIGHT, IMG_NAMES, IMG_TYPE, IMG_TYPES, IMG_WIDTH };
    GvWindowRec *mainPtr = (GvWindowRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?args?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], options, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    if (mainPtr == NULL || mainPtr->app == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("application has been destroyed", -1));
        return TCL_ERROR;
    }
    switch (index) {
    case IMG_CREATE:
        return CreateImage(mainPtr, interp, objc, objv);
    case IMG_DELETE:
        return DeleteImages(mainPtr, interp, objc, objv);
    case IMG_HEIGHT:
    case IMG_WIDTH: {
        GvImageMaster *masterPtr = NamedMaster(mainPtr, interp, objc, objv);
        if (masterPtr == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp,
                         Tcl_NewIntObj(index == IMG_WIDTH ? masterPtr->width : masterPtr->height));
        return TCL_OK;
    }
    case IMG_NAMES: {
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        Tcl_Obj *listObj = Tcl_NewObj();
        Tcl_HashSearch search;
        for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&mainPtr->app->imageTable, &search);
             hPtr != NULL; hPtr = Tcl_NextHashEntry(&search)) {
            Tcl_ListObjAppendElement(
                NULL, listObj,
                Tcl_NewStringObj((char *)Tcl_GetHashKey(&mainPtr->app->imageTable, hPtr), -1));
        }
        Tcl_SetObjResult(interp, listObj);
        return TCL_OK;
    }
    case IMG_TYPE: {
        GvImageMaster *masterPtr = NamedMaster(mainPtr, interp, objc, objv);
        if (masterPtr == NULL) {
            return TCL_ERROR;
        }
        if (masterPtr->type != NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj(masterPtr->type->name, -1));
        }
        return TCL_OK;
    }
    case IMG_TYPES: {
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 2, objv, NULL);
            return TCL_ERROR;
        }
        GvImageTypeRegistry *reg = TypeRegistry();
        Tcl_Obj *listObj = Tcl_NewObj();
        for (Gv_ImageType *t = reg->objTypes; t != NULL; t = t->next) {
            Tcl_ListObjAppendElement(NULL, listObj, Tcl_NewStringObj(t->name, -1));
        }
        for (Gv_ImageType *t = reg->oldTypes; t != NULL; t = t->next) {
            Tcl_ListObjAppendElement(NULL, listObj, Tcl_NewStringObj(t->name, -1));
        }
        Tcl_SetObjResult(interp, listObj);
        return TCL_OK;
    }
    }
    return TCL_OK;
}

/*
 * Gv_GetImage --
 *	A new handle through which the window uses the named image; changeProc is called with
 *	widgetData whenever the image changes. NULL with "image "NAME" doesn't exist" (also for
 *	a deleted image still in use). Free it with Gv_FreeImage.
 */
Gv_Image Gv_GetImage(Tcl_Interp *interp, Gv_Window gvwin, const char *name,
                     Gv_ImageChangedProc *changeProc, ClientData widgetData)
{
    GvImageMaster *masterPtr = FindMaster(gvwin->app, name);
    if (masterPtr == NULL || masterPtr->type == NULL) {
        if (interp != NULL) {
            NoSuchImage(interp, name);
        }
        return NULL;
    }
    Gv_Image_ *imagePtr = (Gv_Image_ *)Tcl_Alloc(sizeof(Gv_Image_));
    imagePtr->window = gvwin;
    imagePtr->display = Gv_Display(gvwin);
    imagePtr->master = masterPtr;
    imagePtr->instanceData = masterPtr->type->getProc(gvwin, masterPtr->masterData);
    imagePtr->changeProc = changeProc;
    imagePtr->widgetData = widgetData;
    imagePtr->next = masterPtr->instances;
    masterPtr->instances = imagePtr;
    return imagePtr;
}

/*
 * Gv_FreeImage --
 *	Gives up a handle: the type frees its instance data, the handle goes, and a deleted
 *	image that nobody uses any more goes with it.
 */
void Gv_FreeImage(Gv_Image image)
{
    Gv_Image_ *imagePtr = image;
    GvImageMaster *masterPtr = imagePtr->master;
    if (masterPtr == NULL) {
        Tcl_Free((char *)imagePtr);
        return;
    }
    if (masterPtr->type != NULL && imagePtr->instanceData != NULL) {
        masterPtr->type->freeProc(imagePtr->instanceData, imagePtr->display);
    }
    for (Gv_Image_ **pp = &masterPtr->instances; *pp != NULL; pp = &(*pp)->next) {
        if (*pp == imagePtr) {
            *pp = imagePtr->next;
            break;
        }
    }
    Tcl_Free((char *)imagePtr);
    if (masterPtr->type == NULL && masterPtr->instances == NULL) {
        if (masterPtr->hashEntry != NULL) {
            Tcl_DeleteHashEntry(masterPtr->hashEntry);
        }
        Tcl_Free((char *)masterPtr);
    }
}

/*
 * Gv_RedrawImage --
 *	Draws the part (imageX, imageY, width, height) of the image into the drawable at
 *	(drawableX, drawableY), clipped to the image. Nothing for a deleted image.
 */
void Gv_RedrawImage(Gv_Image image, int imageX, int imageY, int width, int height,
                    Drawable drawable, int drawableX, int drawableY)
{
    Gv_Image_ *imagePtr = image;
    GvImageMaster *masterPtr = imagePtr->master;
    if (masterPtr == NULL || masterPtr->type == NULL || imagePtr->instanceData == NULL) {
        return;
    }
    if (imageX < 0) {
        width += imageX;
        drawableX -= imageX;
        imageX = 0;
    }
    if (imageY < 0) {
        height += imageY;
        drawableY -= imageY;
        imageY = 0;
    }
    if (imageX + width > masterPtr->width) {
        width = masterPtr->width - imageX;
    }
    if (imageY + height > masterPtr->height) {
        height = masterPtr->height - imageY;
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    masterPtr->type->displayProc(imagePtr->instanceData, imagePtr->display, drawable, imageX,
                                 imageY, width, height, drawableX, drawableY);
}

/* The image's current size. */
void Gv_SizeOfImage(Gv_Image image, int *widthPtr, int *heightPtr)
{
    GvImageMaster *masterPtr = image->master;
    *widthPtr = (masterPtr != NULL) ? masterPtr->width : 0;
    *heightPtr = (masterPtr != NULL) ? masterPtr->height : 0;
}

/*
 * Gv_ImageChanged --
 *	Called by a type when its image changed: stores the new size and tells every widget
 *	using the image about the changed area.
 */
void Gv_ImageChanged(Gv_ImageMaster master, int x, int y, int width, int height, int imageWidth,
                     int imageHeight)
{
    GvImageMaster *masterPtr = master;
    if (masterPtr == NULL) {
        return;
    }
    masterPtr->width = imageWidth;
    masterPtr->height = imageHeight;
    Gv_Image_ *next;
    for (Gv_Image_ *imagePtr = masterPtr->instances; imagePtr != NULL; imagePtr = next) {
        next = imagePtr->next; /* a widget may give up its handle when told */
        imagePtr->changeProc(imagePtr->widgetData, x, y, width, height, imageWidth, imageHeight);
    }
}

/* The image's name. */
const char *Gv_NameOfImage(Gv_ImageMaster master)
{
    GvImageMaster *masterPtr = master;
    if (masterPtr->hashEntry == NULL) {
        return "";
    }
    return (const char *)Tcl_GetHashKey(masterPtr->table, masterPtr->hashEntry);
}

/* Deletes the named image of the interpreter's application, if there is one. */
void Gv_DeleteImage(Tcl_Interp *interp, const char *name)
{
    GvImageMaster *masterPtr = FindMaster(AppOfInterp(interp), name);
    if (masterPtr != NULL && masterPtr->type != NULL) {
        DeleteImageMaster(masterPtr);
    }
}

/* The master data and type of the named image, or NULL (type NULL) when there is none. */
ClientData Gv_GetImageMasterData(Tcl_Interp *interp, const char *name, Gv_ImageType **typePtrPtr)
{
    GvImageMaster *masterPtr = FindMaster(AppOfInterp(interp), name);
    if (masterPtr == NULL || masterPtr->type == NULL) {
        if (typePtrPtr != NULL) {
            *typePtrPtr = NULL;
        }
        return NULL;
    }
    if (typePtrPtr != NULL) {
        *typePtrPtr = masterPtr->type;
    }
    return masterPtr->masterData;
}

/*
 * Gv_PostscriptImage --
 *	The image's PostScript through its type. Types without a PostScript procedure write
 *	nothing here (the canvas's PostScript output renders them itself).
 */
int Gv_PostscriptImage(Gv_Image image, Tcl_Interp *interp, Gv_Window gvwin,
                       Gv_PostscriptInfo psInfo, int x, int y, int width, int height, int prepass)
{
    GvImageMaster *masterPtr = image->master;
    if (masterPtr == NULL || masterPtr->type == NULL) {
        return TCL_OK;
    }
    if (masterPtr->type->postscriptProc != NULL) {
        return masterPtr->type->postscriptProc(masterPtr->masterData, interp, gvwin, psInfo, x, y,
                                               width, height, prepass);
    }
    return TCL_OK;
}

/*
 * Gv_SetTSOrigin --
 *	Sets the GC's tile/stipple origin so that (x, y) of the window lines up with its
 *	top-level window's coordinates.
 */
void Gv_SetTSOrigin(Gv_Window gvwin, GC gc, int x, int y)
{
    for (GvWindowRec *winPtr = gvwin; winPtr != NULL && !(winPtr->flags & GV_WIN_TOPLEVEL);
         winPtr = winPtr->parent) {
        x -= winPtr->changes.x + winPtr->changes.border_width;
        y -= winPtr->changes.y + winPtr->changes.border_width;
    }
    XSetTSOrigin(Gv_Display(gvwin), gc, x, y);
}

/*
 * GvDeleteAllImages --
 *	Deletes every image of an application that is going away. Handles that widgets still
 *	hold become inert (freeing them later is harmless). The table itself is deleted by the
 *	caller.
 */
void GvDeleteAllImages(GvAppInfo *app)
{
    Tcl_HashSearch search;
    Tcl_HashEntry *hPtr;
    while ((hPtr = Tcl_FirstHashEntry(&app->imageTable, &search)) != NULL) {
        GvImageMaster *masterPtr = (GvImageMaster *)Tcl_GetHashValue(hPtr);
        if (masterPtr->type != NULL) {
            Gv_ImageType *typePtr = masterPtr->type;
            for (Gv_Image_ *imagePtr = masterPtr->instances; imagePtr != NULL;
                 imagePtr = imagePtr->next) {
                typePtr->freeProc(imagePtr->instanceData, imagePtr->display);
                imagePtr->instanceData = NULL;
            }
            masterPtr->type = NULL;
            typePtr->deleteProc(masterPtr->masterData);
        }
        for (Gv_Image_ *imagePtr = masterPtr->instances; imagePtr != NULL;
             imagePtr = imagePtr->next) {
            imagePtr->master = NULL;
        }
        Tcl_DeleteHashEntry(hPtr);
        Tcl_Free((char *)masterPtr);
    }
}
