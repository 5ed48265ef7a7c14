/*
 * gvColor.cpp --
 *
 *	Colours by name. The shared, reference-counted colour tables and the full name table
 *	arrive with the colour subsystem; until then each call parses the name afresh: the "#"
 *	hexadecimal forms and the basic colour names.
 */
#include "gvInt.h"
#include <stdio.h>

/* The basic colour names with their 8-bit channels. */
static const struct {
    const char *name;
    unsigned char r, g, b;
} basicColors[] = {
    {"black", 0, 0, 0},         {"white", 255, 255, 255},  {"red", 255, 0, 0},
    {"green", 0, 255, 0},       {"blue", 0, 0, 255},       {"yellow", 255, 255, 0},
    {"cyan", 0, 255, 255},      {"magenta", 255, 0, 255},  {"gray", 190, 190, 190},
    {"grey", 190, 190, 190},    {"orange", 255, 165, 0},   {"purple", 160, 32, 240},
    {"brown", 165, 42, 42},     {"pink", 255, 192, 203},   {"navy", 0, 0, 128},
    {"maroon", 176, 48, 96},
};

/*
 * ParseColor --
 *	Fills the 16-bit channels of colorPtr from colour text. Returns 1 on success.
 */
GV_LOCAL int ParseColor(const char *text, XColor *colorPtr)
{
    if (text[0] == '#') {
        size_t digits = strlen(text + 1);
        if (digits == 0 || digits % 3 != 0 || digits > 12 ||
            strspn(text + 1, "0123456789abcdefABCDEF") != digits) {
            return 0;
        }
        int n = (int)(digits / 3);
        char fmt[32];
        snprintf(fmt, sizeof(fmt), "%%%dx%%%dx%%%dx", n, n, n);
        unsigned r, g, b;
        if (sscanf(text + 1, fmt, &r, &g, &b) != 3) {
            return 0;
        }
        int shift = 4 * (4 - n);
        auto widen = [shift](unsigned v) -> unsigned short {
            return (unsigned short)(shift >= 0 ? (v | (v << shift)) : (v >> -shift));
        };
        colorPtr->red = widen(r);
        colorPtr->green = widen(g);
        colorPtr->blue = widen(b);
    } else {
        size_t i;
        for (i = 0; i < sizeof(basicColors) / sizeof(basicColors[0]); i++) {
            if (Tcl_UtfNcasecmp(text, basicColors[i].name, (unsigned long)strlen(basicColors[i].name) + 1) == 0) {
                break;
            }
        }
        if (i == sizeof(basicColors) / sizeof(basicColors[0])) {
            return 0;
        }
        colorPtr->red = (unsigned short)(basicColors[i].r * 257);
        colorPtr->green = (unsigned short)(basicColors[i].g * 257);
        colorPtr->blue = (unsigned short)(basicColors[i].b * 257);
    }
    colorPtr->flags = DoRed | DoGreen | DoBlue;
    colorPtr->pixel = (unsigned long)((colorPtr->red >> 8) | ((colorPtr->green >> 8) << 8) |
                                      ((colorPtr->blue >> 8) << 16));
    return 1;
}

/*
 * Gv_GetColor --
 *	A colour record for a name, to be given back with Gv_FreeColor; NULL with a message
 *	(when interp is given) for a name that is not a colour.
 */
XColor *Gv_GetColor(Tcl_Interp *interp, Gv_Window, Gv_Uid name)
{
    XColor color;
    memset(&color, 0, sizeof(color));
    if (!ParseColor(name, &color)) {
        if (interp != NULL) {
            Tcl_AppendResult(interp, name[0] == '#' ? "invalid color name \"" :
                             "unknown color name \"", name, "\"", (char *)NULL);
        }
        return NULL;
    }
    XColor *colorPtr = (XColor *)Tcl_Alloc(sizeof(XColor));
    *colorPtr = color;
    return colorPtr;
}

void Gv_FreeColor(XColor *colorPtr)
{
    Tcl_Free((char *)colorPtr);
}
