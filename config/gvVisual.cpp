/*
 * gvVisual.cpp --
 *
 *	Visuals and colormaps chosen from strings ("default", "truecolor 24", ".path", a visual
 *	id, "new"), with the colormaps made here kept on the display's list and counted.
 */
#include "gvDraw.h"

/* Visual class words: word, minimum abbreviation, class (-1: any). */
static const struct {
    const char *name;
    // Fewest letters accepted for the word. Seven is where the static classes part: "staticc"
    // gives StaticColor and "staticg" StaticGray, while "static" matches nothing. Two for
    // directcolor keeps a lone "d" from being taken for it, since "default" begins the same way.
    int minLength;
    int visualClass;
} visualNames[] = {
    {"best", 1, -1},
    {"directcolor", 2, DirectColor},
    {"grayscale", 1, GrayScale},
    {"greyscale", 1, GrayScale},
    {"pseudocolor", 1, PseudoColor},
    {"staticcolor", 7, StaticColor},
    {"staticgray", 7, StaticGray},
    {"staticgrey", 7, StaticGray},
    {"truecolor", 1, TrueColor},
};
static const int numVisualNames = (int)(sizeof(visualNames) / sizeof(visualNames[0]));

/* Raises the count of the list entry of a colormap, if it has one. */
GV_LOCAL void PreserveEntry(GvDisplayRec *dispPtr, Colormap colormap)
{
    // A colormap without an entry, such as the screen's default, passes through with no effect.
    // Gv_FreeColormap ignores the same colormaps, so calls to the two still balance.
    for (GvColormap *p = dispPtr->cmapPtr; p != NULL; p = p->next) {
        if (p->colormap == colormap) {
            p->refCount++;
        }
    }
}

/* Adds a colormap made here to the display's list with one reference. */
GV_LOCAL void AddEntry(GvDisplayRec *dispPtr, Colormap colormap, Visual *visual, int shareable)
{
    GvColormap *p = (GvColormap *)Tcl_Alloc(sizeof(GvColormap));
    p->colormap = colormap;
    p->visual = visual;
    // This first reference belongs to the caller that asked for the colormap; unless more are
    // taken, a single Gv_FreeColormap destroys it.
    p->refCount = 1;
    // Nonzero lets Gv_GetVisual hand the colormap out again for the same visual; zero, used for
    // "new", keeps it out of that search.
    p->shareable = shareable;
    p->next = dispPtr->cmapPtr;
    dispPtr->cmapPtr = p;
}

/* The priority of a visual class for "best" choices. */
GV_LOCAL int ClassPriority(int c)
{
    // The ranks lie two apart, so the extra point Gv_GetVisual gives the default visual settles
    // ties within a rank but cannot lift a class past the next: a default TrueColor scores 6,
    // still under PseudoColor at 7.
    switch (c) {
    case TrueColor:
    case DirectColor:
        return 5;
    case PseudoColor:
        return 7;
    case StaticColor:
        return 3;
    }
    return 1;
}

/*
 * Gv_GetVisual --
 *	The visual (and depth, and a colormap when colormapPtr is given) named by the string.
 *	NULL with a message for a bad string or when no visual fits.
 */
Visual *Gv_GetVisual(Tcl_Interp *interp, Gv_Window gvwin, const char *string, int *depthPtr,
                     Colormap *colormapPtr)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Display *display = Gv_Display(gvwin);
    int screenNum = Gv_ScreenNumber(gvwin);
    XVisualInfo template_;
    memset(&template_, 0, sizeof(template_));
    long mask = 0;
    // Larger than real depths, so when the string gives no number the candidates all count as too
    // shallow and the deepest wins.
    int wantDepth = 10000;
    size_t length = strlen(string);

    if (string[0] == '.') {
        Gv_Window other = Gv_NameToWindow(interp, string, gvwin);
        if (other == NULL) {
            return NULL;
        }
        // On the same screen the other window's Visual pointer and colormap can be used directly.
        // A Visual from elsewhere is not valid here, so the code below searches this screen for
        // one with the same depth, class, masks and map size.
        if (Gv_ScreenNumber(other) == screenNum && Gv_Display(other) == display) {
            *depthPtr = Gv_Depth(other);
            if (colormapPtr != NULL) {
                *colormapPtr = Gv_Colormap(other);
                // The caller gets a reference of its own, so the colormap outlives the other
                // window if that one gives its reference back first.
                PreserveEntry(dispPtr, *colormapPtr);
            }
            return Gv_Visual(other);
        }
        template_.depth = Gv_Depth(other);
        template_.c_class = Gv_Visual(other)->c_class;
        template_.red_mask = Gv_Visual(other)->red_mask;
        template_.green_mask = Gv_Visual(other)->green_mask;
        template_.blue_mask = Gv_Visual(other)->blue_mask;
        template_.colormap_size = Gv_Visual(other)->map_entries;
        template_.bits_per_rgb = Gv_Visual(other)->bits_per_rgb;
        mask = VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask |
               VisualBlueMaskMask | VisualColormapSizeMask | VisualBitsPerRGBMask;
    } else if (length == 0 || (length >= 2 && strncmp(string, "default", length) == 0)) {
        *depthPtr = DefaultDepth(display, screenNum);
        // No reference is taken, because the default colormap has no list entry to count on.
        if (colormapPtr != NULL) {
            *colormapPtr = DefaultColormap(display, screenNum);
        }
        return DefaultVisual(display, screenNum);
    } else if (string[0] >= '0' && string[0] <= '9') {
        // Tcl_GetInt also reads hexadecimal, so "0x21" and "33" name the same visual.
        int visualId;
        if (Tcl_GetInt(interp, string, &visualId) != TCL_OK) {
            // Tcl_GetInt has already left a message, and Tcl_AppendResult would add to it.
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "bad X identifier for visual: ", string, "\"", (char *)NULL);
            return NULL;
        }
        template_.visualid = (VisualID)visualId;
        mask = VisualIDMask;
    } else {
        const char *p = string;
        // The class word ends at a blank or a digit, so "truecolor24" and "truecolor 24" both give
        // a word of nine letters and a depth of 24.
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && !(*p >= '0' && *p <= '9')) {
            p++;
        }
        size_t wordLength = (size_t)(p - string);
        int found = -1;
        for (int i = 0; i < numVisualNames; i++) {
            if (visualNames[i].name[0] == string[0] &&
                wordLength >= (size_t)visualNames[i].minLength &&
                strncmp(string, visualNames[i].name, wordLength) == 0) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            Tcl_AppendResult(interp, "unknown or ambiguous visual name \"", string,
                             "\": class must be ", (char *)NULL);
            for (int i = 0; i < numVisualNames; i++) {
                Tcl_AppendResult(interp, visualNames[i].name, ", ", (char *)NULL);
            }
            Tcl_AppendResult(interp, "or default", (char *)NULL);
            return NULL;
        }
        while (*p == ' ' || *p == '\t' || *p == '\n') {
            p++;
        }
        // With no number wantDepth keeps its large starting value. Text that is not an integer
        // fails with the message of Tcl_GetInt.
        if (*p != '\0' && Tcl_GetInt(interp, p, &wantDepth) != TCL_OK) {
            return NULL;
        }
        // For "best" the class is -1 and the mask stays empty, so visuals of all classes on the
        // screen compete.
        if (visualNames[found].visualClass >= 0) {
            template_.c_class = visualNames[found].visualClass;
            mask = VisualClassMask;
        }
    }

    // The screen is part of the match in all cases; a visual id that exists on another screen
    // alone therefore finds nothing.
    template_.screen = screenNum;
    mask |= VisualScreenMask;
    int numVisuals = 0;
    XVisualInfo *visInfoList = XGetVisualInfo(display, mask, &template_, &numVisuals);
    if (visInfoList == NULL || numVisuals == 0) {
        if (visInfoList != NULL) {
            XFree(visInfoList);
        }
        Tcl_SetResult(interp, (char *)"couldn't find an appropriate visual", TCL_STATIC);
        return NULL;
    }
    int best = 0, bestPriority = -1;
    for (int i = 0; i < numVisuals; i++) {
        int prio = ClassPriority(visInfoList[i].c_class);
        if (visInfoList[i].visual == DefaultVisual(display, screenNum)) {
            prio++;
        }
        if (i == 0) {
            bestPriority = prio;
            continue;
        }
        int d = visInfoList[i].depth, bd = visInfoList[best].depth;
        // Moves down while the depth still reaches wantDepth, and up while the best so far falls
        // short; priority counts between equal depths alone. For depths 8, 24 and 32 with 16
        // wanted, 24 replaces 8 because 8 is too shallow, and 32 is refused because 24 is enough.
        // If none reaches 16, the deepest is kept.
        if ((d < bd && d >= wantDepth) || (d > bd && bd < wantDepth) ||
            (d == bd && prio > bestPriority)) {
            best = i;
            bestPriority = prio;
        }
    }
    Visual *visual = visInfoList[best].visual;
    *depthPtr = visInfoList[best].depth;
    // Frees the list of descriptions, not the Visual, which belongs to the display. The depth has
    // to be copied out before this.
    XFree(visInfoList);

    if (colormapPtr != NULL) {
        if (visual == DefaultVisual(display, screenNum)) {
            *colormapPtr = DefaultColormap(display, screenNum);
        } else {
            GvColormap *p;
            for (p = dispPtr->cmapPtr; p != NULL; p = p->next) {
                // Windows with the same visual share one colormap: the first request creates it
                // with a count of 1, and the second finds it here and makes that 2.
                if (p->shareable && p->visual == visual) {
                    p->refCount++;
                    *colormapPtr = p->colormap;
                    break;
                }
            }
            // The loop ran off the end without a match, so a colormap is made and listed for later
            // requests to share.
            if (p == NULL) {
                *colormapPtr =
                    XCreateColormap(display, RootWindow(display, screenNum), visual, AllocNone);
                AddEntry(dispPtr, *colormapPtr, visual, 1);
            }
        }
    }
    return visual;
}

/*
 * Gv_GetColormap --
 *	"new" (a new colormap for the window's visual) or another window's colormap, which must
 *	be on the same screen with the same visual. None with a message on failure. Give it
 *	back with Gv_FreeColormap.
 */
Colormap Gv_GetColormap(Tcl_Interp *interp, Gv_Window gvwin, const char *string)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (strcmp(string, "new") == 0) {
        Colormap colormap = XCreateColormap(Gv_Display(gvwin),
                                            RootWindow(Gv_Display(gvwin), Gv_ScreenNumber(gvwin)),
                                            Gv_Visual(gvwin), AllocNone);
        // Marked not shareable, so Gv_GetVisual will not give this colormap to a window that
        // merely has the same visual.
        AddEntry(dispPtr, colormap, Gv_Visual(gvwin), 0);
        return colormap;
    }
    Gv_Window other = Gv_NameToWindow(interp, string, gvwin);
    if (other == NULL) {
        return None;
    }
    if (Gv_Screen(other) != Gv_Screen(gvwin)) {
        Tcl_AppendResult(interp, "can't use colormap for ", string, ": not on same screen",
                         (char *)NULL);
        return None;
    }
    // X refuses a window whose colormap was made for a different visual, so the mismatch is
    // reported here as a Tcl error and not left to become a protocol error.
    if (Gv_Visual(other) != Gv_Visual(gvwin)) {
        Tcl_AppendResult(interp, "can't use colormap for ", string, ": incompatible visuals",
                         (char *)NULL);
        return None;
    }
    Colormap colormap = Gv_Colormap(other);
    PreserveEntry(dispPtr, colormap);
    return colormap;
}

/*
 * Gv_FreeColormap --
 *	Drops one reference to a colormap made here; the last one frees it. Default colormaps
 *	are not on the list and are left alone.
 */
void Gv_FreeColormap(Display *display, Colormap colormap)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL) {
        Tcl_Panic("unknown display passed to Gv_FreeColormap");
    }
    GvColormap *prevPtr = NULL;
    for (GvColormap *p = dispPtr->cmapPtr; p != NULL; prevPtr = p, p = p->next) {
        if (p->colormap == colormap) {
            // The entry is unlinked and freed together with the X colormap. With a count of 2, the
            // first call leaves 1 and changes nothing else.
            if (--p->refCount <= 0) {
                XFreeColormap(display, p->colormap);
                // The first entry has no predecessor, so the list head itself must move on.
                if (prevPtr == NULL) {
                    dispPtr->cmapPtr = p->next;
                } else {
                    prevPtr->next = p->next;
                }
                Tcl_Free((char *)p);
            }
            return;
        }
    }
}

// Takes one more reference for a holder that has just the display and the colormap id; it is
// paired with a call to Gv_FreeColormap. Colormaps that are not on the list are left as they are.
void Gv_PreserveColormap(Display *display, Colormap colormap)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL) {
        Tcl_Panic("unknown display passed to Gv_PreserveColormap");
    }
    PreserveEntry(dispPtr, colormap);
}
