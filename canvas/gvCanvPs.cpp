/*
 * gvCanvPs.cpp --
 *
 *	PostScript output of the canvas: the "postscript" widget subcommand (options, page
 *	placement, the document's comments, prolog, set-up and trailer) and the routines through
 *	which item types and image types write their share of the page: colours, fonts, bitmaps,
 *	stipples, the flip of y coordinates, paths, screen images and photo data.
 */
#include "gvCanvas.h"
#include "gvFont.h"
#include "gvImage.h"
#include <ctype.h>
#include <math.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/*
 * GvPostscriptJob: one run of the postscript subcommand. Lives on the C stack of
 * GvCanvasPostscriptCmd for the duration of the command; the canvas's psInfo points at it while
 * the run lasts. The option texts are owned by the option engine (freed by Gv_FreeOptions at
 * the end); chan is owned by the job when fileName is set (closed at the end), else borrowed.
 * NULL texts mean the option was not given; a NULL chan means output goes to the result.
 */
typedef struct GvPostscriptJob {
    // Area to print, in canvas coordinates. A width or height of -1 means not given; SetUpJob then
    // puts the window's size in its place, so the later steps read real sizes.
    int x, y, width, height;
    // Right and bottom edges, x + width and y + height, set by SetUpJob. They lie just outside the
    // area, and y2 is also the zero line of the upward PostScript y, so any routine that converts
    // a y needs it set first.
    int x2, y2;
    char *pageXString, *pageYString;
    // Page position in points at which the area's anchor point lands. The defaults stay when the
    // matching text is NULL.
    double pageX, pageY;
    char *pageWidthString, *pageHeightString;
    // Points per canvas pixel, the same for both axes, so the area keeps its proportions.
    double scale;
    int pageAnchor;
    int rotate;
    char *fontVar;
    char *colorVar;
    Tcl_Obj *fontMap;  /* the -fontmap array's elements as a dictionary (a reference), or NULL */
    Tcl_Obj *colorMap; /* the -colormap array's elements as a dictionary (a reference), or NULL */
    char *colorMode;
    // 0 for monochrome, 1 for gray, 2 for colour. It picks the data format of images and photos
    // here and is written to the document as CL, which AdjustColor reads when the page is printed.
    int colorLevel;
    char *fileName;
    char *channelName;
    Tcl_Channel chan;
    // Used as a set of font names: only the keys matter, and a font used by many items is held
    // once. The prepass fills it so that the header can list the fonts before any item is written.
    Tcl_HashTable fontTable;
    // Nonzero during the first walk over the items, when the routines below write nothing and only
    // the font names and the photo flag are updated.
    int prepass;
    // Nonzero writes the header, page set-up and trailer around the items. With zero the items'
    // text stands alone, and the document it is put into must supply procedures such as
    // AdjustColor, ISOEncode and StippleFill.
    int prolog;
} GvPostscriptJob;

// The option engine gets the job as a plain char pointer, so each template entry names its field
// by byte offset. A field's type has to match the option type of its entry.
#define OFF(f) ((int)offsetof(GvPostscriptJob, f))

/* The options; applied with GV_CFG_ARGV_ONLY, so only the given ones are stored. */
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_STRING, "-colormap", NULL, NULL, "", OFF(colorVar), 0, NULL},
    {GV_CFG_STRING, "-colormode", NULL, NULL, "", OFF(colorMode), 0, NULL},
    {GV_CFG_STRING, "-file", NULL, NULL, "", OFF(fileName), 0, NULL},
    {GV_CFG_STRING, "-channel", NULL, NULL, "", OFF(channelName), 0, NULL},
    {GV_CFG_STRING, "-fontmap", NULL, NULL, "", OFF(fontVar), 0, NULL},
    {GV_CFG_PIXELS, "-height", NULL, NULL, "", OFF(height), 0, NULL},
    {GV_CFG_ANCHOR, "-pageanchor", NULL, NULL, "", OFF(pageAnchor), 0, NULL},
    {GV_CFG_STRING, "-pageheight", NULL, NULL, "", OFF(pageHeightString), 0, NULL},
    {GV_CFG_STRING, "-pagewidth", NULL, NULL, "", OFF(pageWidthString), 0, NULL},
    {GV_CFG_STRING, "-pagex", NULL, NULL, "", OFF(pageXString), 0, NULL},
    {GV_CFG_STRING, "-pagey", NULL, NULL, "", OFF(pageYString), 0, NULL},
    {GV_CFG_BOOLEAN, "-prolog", NULL, NULL, "", OFF(prolog), 0, NULL},
    {GV_CFG_BOOLEAN, "-rotate", NULL, NULL, "", OFF(rotate), 0, NULL},
    {GV_CFG_PIXELS, "-width", NULL, NULL, "", OFF(width), 0, NULL},
    {GV_CFG_PIXELS, "-x", NULL, NULL, "", OFF(x), 0, NULL},
    {GV_CFG_PIXELS, "-y", NULL, NULL, "", OFF(y), 0, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

/* Whether the GvPhoto procedure has been written into the current document (one per process). */
static int photoProcDefined = 0;

/* The fixed prolog: variables, the ISO Latin-1 encoding and the drawing procedures. */
static const char prologText[] =
    "%%BeginProlog\n"
    "50 dict begin\n"
    "% Variables of the procedures below.\n"
    "/baseline 0 def\n/stipimage 0 def\n/height 0 def\n/justify 0 def\n/lineLength 0 def\n"
    "/spacing 0 def\n/stipple 0 def\n/strings 0 def\n/xoffset 0 def\n/yoffset 0 def\n"
    "/tmpstip null def\n"
    "% ISO Latin-1 with the undefined codes as spaces, unless the printer has it.\n"
    "systemdict /ISOLatin1Encoding known not {\n"
    "/ISOLatin1Encoding [\n"
    "  /space /space /space /space /space /space /space /space /space /space /space /space\n"
    "  /space /space /space /space /space /space /space /space /space /space /space /space\n"
    "  /space /space /space /space /space /space /space /space /space /exclam /quotedbl\n"
    "  /numbersign /dollar /percent /ampersand /quoteright /parenleft /parenright /asterisk\n"
    "  /plus /comma /minus /period /slash /zero /one /two /three /four /five /six /seven\n"
    "  /eight /nine /colon /semicolon /less /equal /greater /question /at /A /B /C /D /E /F /G\n"
    "  /H /I /J /K /L /M /N /O /P /Q /R /S /T /U /V /W /X /Y /Z /bracketleft /backslash\n"
    "  /bracketright /asciicircum /underscore /quoteleft /a /b /c /d /e /f /g /h /i /j /k /l\n"
    "  /m /n /o /p /q /r /s /t /u /v /w /x /y /z /braceleft /bar /braceright /asciitilde\n"
    "  /space /space /space /space /space /space /space /space /space /space /space /space\n"
    "  /space /space /space /space /space /dotlessi /grave /acute /circumflex /tilde /macron\n"
    "  /breve /dotaccent /dieresis /space /ring /cedilla /space /hungarumlaut /ogonek /caron\n"
    "  /space /exclamdown /cent /sterling /currency /yen /brokenbar /section /dieresis\n"
    "  /copyright /ordfeminine /guillemotleft /logicalnot /hyphen /registered /macron /degree\n"
    "  /plusminus /twosuperior /threesuperior /acute /mu /paragraph /periodcentered /cedilla\n"
    "  /onesuperior /ordmasculine /guillemotright /onequarter /onehalf /threequarters\n"
    "  /questiondown /Agrave /Aacute /Acircumflex /Atilde /Adieresis /Aring /AE /Ccedilla\n"
    "  /Egrave /Eacute /Ecircumflex /Edieresis /Igrave /Iacute /Icircumflex /Idieresis /Eth\n"
    "  /Ntilde /Ograve /Oacute /Ocircumflex /Otilde /Odieresis /multiply /Oslash /Ugrave\n"
    "  /Uacute /Ucircumflex /Udieresis /Yacute /Thorn /germandbls /agrave /aacute /acircumflex\n"
    "  /atilde /adieresis /aring /ae /ccedilla /egrave /eacute /ecircumflex /edieresis /igrave\n"
    "  /iacute /icircumflex /idieresis /eth /ntilde /ograve /oacute /ocircumflex /otilde\n"
    "  /odieresis /divide /oslash /ugrave /uacute /ucircumflex /udieresis /yacute /thorn\n"
    "  /ydieresis\n"
    "] def\n"
    "} if\n"
    "% font ISOEncode font: the font re-encoded in ISO Latin-1.\n"
    "/ISOEncode {\n"
    "    dup length dict begin\n"
    "\t{1 index /FID ne {def} {pop pop} ifelse} forall\n"
    "\t/Encoding ISOLatin1Encoding def\n"
    "\tcurrentdict\n"
    "    end\n"
    "    /Temporary exch definefont\n"
    "} bind def\n"
    "% StrokeClip: the stroke of the current path becomes the clip.\n"
    "/StrokeClip {\n"
    "    {strokepath} stopped {\n"
    "\t(This Postscript printer gets limitcheck overflows when) =\n"
    "\t(stippling dashed lines;  lines will be printed solid instead.) =\n"
    "\t[] 0 setdash strokepath} if\n"
    "    clip\n"
    "} bind def\n"
    "% size EvenPixels size': a size that covers a whole number of device pixels.\n"
    "/EvenPixels {\n"
    "    dup 0 matrix currentmatrix dtransform\n"
    "    dup mul exch dup mul add sqrt\n"
    "    dup round dup 1 lt {pop 1} if\n"
    "    exch div mul\n"
    "} bind def\n"
    "% width height string StippleFill: fills the clip area with the stipple.\n"
    "/StippleFill {\n"
    "    /tmpstip 1 index def\n"
    "    1 EvenPixels dup scale\n"
    "    pathbbox\n"
    "    4 2 roll\n"
    "    5 index div dup 0 lt {1 sub} if cvi 5 index mul 4 1 roll\n"
    "    6 index div dup 0 lt {1 sub} if cvi 6 index mul 3 2 roll\n"
    "    6 index exch {\n"
    "\t2 index 5 index 3 index {\n"
    "\t    gsave\n"
    "\t    1 index exch translate\n"
    "\t    5 index 5 index true matrix tmpstip imagemask\n"
    "\t    grestore\n"
    "\t} for\n"
    "\tpop\n"
    "    } for\n"
    "    pop pop pop pop pop\n"
    "} bind def\n"
    "% AdjustColor: gray or black and white instead of colour below colour level 2.\n"
    "/AdjustColor {\n"
    "    CL 2 lt {\n"
    "\tcurrentgray\n"
    "\tCL 0 eq {.5 lt {0} {1} ifelse} if\n"
    "\tsetgray\n"
    "    } if\n"
    "} bind def\n"
    "% x y strings spacing xoffset yoffset justify stipple DrawText: the lines of a text item.\n"
    "/DrawText {\n"
    "    /stipple exch def\n"
    "    /justify exch def\n"
    "    /yoffset exch def\n"
    "    /xoffset exch def\n"
    "    /spacing exch def\n"
    "    /strings exch def\n"
    "    /lineLength 0 def\n"
    "    strings {\n"
    "\tstringwidth pop\n"
    "\tdup lineLength gt {/lineLength exch def} {pop} ifelse\n"
    "\tnewpath\n"
    "    } forall\n"
    "    0 0 moveto (TXygqPZ) false charpath\n"
    "    pathbbox dup /baseline exch def\n"
    "    exch pop exch sub /height exch def pop\n"
    "    newpath\n"
    "    translate\n"
    "    lineLength xoffset mul\n"
    "    strings length 1 sub spacing mul height add yoffset mul translate\n"
    "    justify lineLength mul baseline neg translate\n"
    "    strings {\n"
    "\tdup stringwidth pop\n"
    "\tjustify neg mul 0 moveto\n"
    "\tstipple {\n"
    "\t    gsave\n"
    "\t    /char (X) def\n"
    "\t    {\n"
    "\t\tchar 0 3 -1 roll put\n"
    "\t\tcurrentpoint\n"
    "\t\tgsave\n"
    "\t\tchar true charpath clip StippleText\n"
    "\t\tgrestore\n"
    "\t\tchar stringwidth translate\n"
    "\t\tmoveto\n"
    "\t    } forall\n"
    "\t    grestore\n"
    "\t} {show} ifelse\n"
    "\t0 spacing neg translate\n"
    "    } forall\n"
    "} bind def\n"
    "%%EndProlog\n";
/* The GvPhoto procedure drawing a photo with transparency (colour levels 1 and 2). */
static const char photoProcTransparent[] =
    "/GvPhoto { \n"
    "    gsave\n"
    "    32 dict begin\n"
    "    /tinteger exch def\n"
    "    /transparent 1 string def\n"
    "    transparent 0 tinteger put\n"
    "    /olddict exch def\n"
    "    olddict /DataSource get dup type /filetype ne {\n"
    "\tolddict /DataSource 3 -1 roll 0 () /SubFileDecode filter put\n"
    "    } {pop} ifelse\n"
    "    /newdict olddict maxlength dict def\n"
    "    olddict newdict copy pop\n"
    "    /w newdict /Width get def\n"
    "    /crpp newdict /Decode get length 2 idiv def\n"
    "    /str w string def\n"
    "    /pix w crpp mul string def\n"
    "    /substrs [\n"
    "\t2 w log 2 log div floor exp cvi\n"
    "\t{dup 1 lt {pop exit} if dup string dup length 1 sub 0 1 3 -1 roll\n"
    "\t    {1 index exch tinteger put} for exch 2 idiv} loop\n"
    "    ] def\n"
    "    /h newdict /Height get def\n"
    "    1 w div 1 h div matrix scale\n"
    "    olddict /ImageMatrix get exch matrix concatmatrix\n"
    "    matrix invertmatrix concat\n"
    "    newdict /Height 1 put\n"
    "    newdict /DataSource pix put\n"
    "    /mat [w 0 0 h 0 0] def\n"
    "    newdict /ImageMatrix mat put\n"
    "    0 1 h 1 sub {\n"
    "\tmat 5 3 -1 roll neg put\n"
    "\tolddict /DataSource get str readstring pop pop\n"
    "\t/tail str def\n"
    "\t/x 0 def\n"
    "\tolddict /DataSource get pix readstring pop pop\n"
    "\t{\n"
    "\t    tail transparent search dup /done exch not def\n"
    "\t    {exch pop exch pop} if\n"
    "\t    /w1 exch length def\n"
    "\t    w1 0 ne {\n"
    "\t\tnewdict /DataSource pix x crpp mul w1 crpp mul getinterval put\n"
    "\t\tnewdict /Width w1 put\n"
    "\t\tmat 4 x neg put\n"
    "\t\t/x x w1 add def\n"
    "\t\tnewdict image\n"
    "\t\t/tail tail w1 tail length w1 sub getinterval def\n"
    "\t    } if\n"
    "\t    done {exit} if\n"
    "\t    tail substrs {anchorsearch {pop} if} forall\n"
    "\t    /tail exch def\n"
    "\t    tail length 0 eq {exit} if\n"
    "\t    /x w tail length sub def\n"
    "\t} loop\n"
    "    } for\n"
    "    end\n"
    "    grestore\n"
    "} bind def \n\n\n";

/* The GvPhoto procedure of monochrome output: a black and a white mask per row. */
static const char photoProcMask[] =
    "/GvPhoto { \n"
    "    gsave\n"
    "    32 dict begin\n"
    "    /dummyInteger exch def\n"
    "    /olddict exch def\n"
    "    olddict /DataSource get dup type /filetype ne {\n"
    "\tolddict /DataSource 3 -1 roll 0 () /SubFileDecode filter put\n"
    "    } {pop} ifelse\n"
    "    /newdict olddict maxlength dict def\n"
    "    olddict newdict copy pop\n"
    "    /w newdict /Width get def\n"
    "    /pix w 7 add 8 idiv string def\n"
    "    /h newdict /Height get def\n"
    "    1 w div 1 h div matrix scale\n"
    "    olddict /ImageMatrix get exch matrix concatmatrix\n"
    "    matrix invertmatrix concat\n"
    "    newdict /Height 1 put\n"
    "    newdict /DataSource pix put\n"
    "    /mat [w 0 0 h 0 0] def\n"
    "    newdict /ImageMatrix mat put\n"
    "    0 1 h 1 sub {\n"
    "\tmat 5 3 -1 roll neg put\n"
    "\t0.000 0.000 0.000 setrgbcolor\n"
    "\tolddict /DataSource get pix readstring pop pop\n"
    "\tnewdict imagemask\n"
    "\t1.000 1.000 1.000 setrgbcolor\n"
    "\tolddict /DataSource get pix readstring pop pop\n"
    "\tnewdict imagemask\n"
    "    } for\n"
    "    end\n"
    "    grestore\n"
    "} bind def \n\n\n";

/* The job of a canvas's current run (or NULL). */
#define JOB(psInfo) ((GvPostscriptJob *)(psInfo))

/* Appends formatted text to the interpreter's result. */
GV_LOCAL void AppendF(Tcl_Interp *interp, const char *format, ...)
{
    // One call adds at most 511 characters; vsnprintf cuts off the rest. Text of unknown or great
    // length, such as the prolog or hexadecimal data, therefore goes through Tcl_AppendResult
    // instead.
    char buf[512];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof(buf), format, ap);
    va_end(ap);
    Tcl_AppendResult(interp, buf, (char *)NULL);
}

/*
 * Gv_PostscriptColor --
 *	Appends the PostScript that sets a colour (the colour map's text when it has one). Writes
 *	nothing in the prepass. Always TCL_OK.
 */
int Gv_PostscriptColor(Tcl_Interp *interp, Gv_PostscriptInfo psInfo, XColor *colorPtr)
{
    GvPostscriptJob *job = JOB(psInfo);
    if (job->prepass) {
        return TCL_OK;
    }
    // The map is keyed by the colour's name and its value is copied out as it stands, without
    // AdjustColor, so a mapped colour ignores the colour level unless its own text sees to it. The
    // key object is held only for the lookup. The value belongs to the dictionary, which the job
    // keeps alive, so it needs no reference here.
    if (job->colorMap != NULL) {
        Tcl_Obj *keyObj = Tcl_NewStringObj(Gv_NameOfColor(colorPtr), -1);
        Tcl_Obj *valueObj = NULL;
        Tcl_IncrRefCount(keyObj);
        Tcl_DictObjGet(NULL, job->colorMap, keyObj, &valueObj);
        Tcl_DecrRefCount(keyObj);
        if (valueObj != NULL) {
            const char *cmdString = Tcl_GetString(valueObj);
            Tcl_AppendResult(interp, cmdString, "\n", (char *)NULL);
            return TCL_OK;
        }
    }
    // X colour channels have 16 bits; the shift keeps the upper 8 and the division maps them to 0
    // through 1. A red of 0x8080 becomes 0x80, that is 128, and prints as 0.502.
    AppendF(interp, "%.3f %.3f %.3f setrgbcolor AdjustColor\n",
            ((double)(colorPtr->red >> 8)) / 255.0, ((double)(colorPtr->green >> 8)) / 255.0,
            ((double)(colorPtr->blue >> 8)) / 255.0);
    return TCL_OK;
}

/*
 * Gv_PostscriptFont --
 *	Appends the PostScript that selects a font (through the font map when it names the font)
 *	and records the font's name for the document's comments, in both passes. TCL_ERROR with
 *	a message for a bad font map entry.
 */
int Gv_PostscriptFont(Tcl_Interp *interp, Gv_PostscriptInfo psInfo, Gv_Font gvfont)
{
    GvPostscriptJob *job = JOB(psInfo);
    Tcl_DString ds;
    int points;
    Tcl_DStringInit(&ds);
    const char *name = NULL;
    if (job->fontMap != NULL) {
        const char *fontName = Gv_NameOfFont(gvfont);
        Tcl_Obj *keyObj = Tcl_NewStringObj(fontName, -1);
        Tcl_Obj *list = NULL;
        Tcl_IncrRefCount(keyObj);
        Tcl_DictObjGet(NULL, job->fontMap, keyObj, &list);
        Tcl_DecrRefCount(keyObj);
        if (list != NULL) {
            int objc;
            Tcl_Obj **objv;
            double size;
            char *end = NULL;
            const char *sizeText = NULL;
            // An entry is a list of exactly two elements, font name and size. With any other shape
            // sizeText stays NULL, and the test below then fails before it looks at end or size,
            // which have not been set.
            if (Tcl_ListObjGetElements(NULL, list, &objc, &objv) == TCL_OK && objc == 2) {
                sizeText = Tcl_GetString(objv[1]);
                size = strtod(sizeText, &end);
            }
            // The whole size text has to be a number above zero. For "12pt" strtod stops at the p,
            // so *end is not the terminator and the entry is refused. Writing the last test as
            // !(size > 0.0) also refuses a NaN, which size <= 0.0 would let through.
            if (sizeText == NULL || end == sizeText || *end != '\0' || !(size > 0.0)) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "bad font map entry for \"", fontName, "\": \"",
                                 Tcl_GetString(list), "\"", (char *)NULL);
                Tcl_DStringFree(&ds);
                return TCL_ERROR;
            }
            Tcl_DStringAppend(&ds, Tcl_GetString(objv[0]), -1);
            points = (int)size;
            name = Tcl_DStringValue(&ds);
        }
    }
    // Reached without a name when there is no map or the map does not list this font.
    // Gv_PostscriptFontName then puts the name in ds and returns the size, so points is set on
    // both paths.
    if (name == NULL) {
        points = Gv_PostscriptFontName(gvfont, &ds);
        name = Tcl_DStringValue(&ds);
    }
    // The name is limited to 400 characters so that the whole line fits AppendF's buffer and
    // setfont is not cut off. Symbol keeps its own encoding, because its glyphs are not those of
    // ISO Latin-1; other fonts are re-encoded by the prolog's ISOEncode.
    if (!job->prepass) {
        AppendF(interp, "/%.400s findfont %d scalefont%s setfont\n", name, points,
                (strcasecmp(name, "Symbol") != 0) ? " ISOEncode" : "");
    }
    int isNew;
    // Done in both passes, but it is the prepass entry that counts, since the header is written
    // before the second pass. A table with string keys keeps its own copy of the key, so ds can be
    // freed right after.
    Tcl_CreateHashEntry(&job->fontTable, name, &isNew);
    Tcl_DStringFree(&ds);
    return TCL_OK;
}

/*
 * Gv_PostscriptBitmap --
 *	Appends a rectangle of a bitmap as a hexadecimal string, rows from the bottom up. Nothing
 *	in the prepass. TCL_ERROR when the bitmap cannot be read.
 */
int Gv_PostscriptBitmap(Tcl_Interp *interp, Gv_Window gvwin, Gv_PostscriptInfo psInfo,
                        Pixmap bitmap, int startX, int startY, int width, int height)
{
    if (JOB(psInfo)->prepass) {
        return TCL_OK;
    }
    Window dummyRoot;
    int dummyX, dummyY;
    unsigned int totalWidth = 0, totalHeight = 0, dummyBorder, dummyDepth;
    XGetGeometry(Gv_Display(gvwin), bitmap, &dummyRoot, &dummyX, &dummyY, &totalWidth, &totalHeight,
                 &dummyBorder, &dummyDepth);
    // The whole bitmap is fetched, not just the wanted rectangle, so that a rectangle reaching
    // past its edges causes no X error. Plane mask 1 asks for the single plane of a bitmap.
    XImage *imagePtr =
        XGetImage(Gv_Display(gvwin), bitmap, 0, 0, totalWidth, totalHeight, 1, XYPixmap);
    if (imagePtr == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("can't read the bitmap for PostScript", -1));
        return TCL_ERROR;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    Tcl_DStringAppend(&ds, "<", 1);
    int charsInLine = 0;
    char hex[4];
    // PostScript's y runs upward and the stipple is drawn with an unflipped matrix, so the first
    // row of data has to be the bottom row of the rectangle.
    for (int y = startY + height - 1; y >= startY; y--) {
        unsigned value = 0, mask = 0x80;
        for (int x = startX; x < startX + width; x++) {
            // Pixels of the rectangle that lie outside the bitmap count as clear bits, which keeps
            // the data at the full width and height that were asked for.
            int inside = (x >= 0 && y >= 0 && x < (int)totalWidth && y < (int)totalHeight);
            if (inside && XGetPixel(imagePtr, x, y)) {
                value |= mask;
            }
            mask >>= 1;
            if (mask == 0) {
                snprintf(hex, sizeof(hex), "%02x", value);
                Tcl_DStringAppend(&ds, hex, 2);
                mask = 0x80;
                value = 0;
                charsInLine += 2;
                // A line is broken after 60 digits, that is 30 bytes. White space inside a
                // hexadecimal string is ignored, so the break does not change the data.
                if (charsInLine >= 60) {
                    Tcl_DStringAppend(&ds, "\n", 1);
                    charsInLine = 0;
                }
            }
        }
        // Each row has to start on a new byte. A row of 10 pixels gives one full byte and then two
        // bits in 0x80 and 0x40 of a second one, which is written here. With a width divisible by
        // 8 the mask is back at 0x80 and no extra byte is added.
        if (mask != 0x80) {
            snprintf(hex, sizeof(hex), "%02x", value);
            Tcl_DStringAppend(&ds, hex, 2);
            charsInLine += 2;
        }
    }
    Tcl_DStringAppend(&ds, ">", 1);
    Tcl_AppendResult(interp, Tcl_DStringValue(&ds), (char *)NULL);
    Tcl_DStringFree(&ds);
    XDestroyImage(imagePtr);
    return TCL_OK;
}

/*
 * Gv_PostscriptStipple --
 *	Appends the PostScript that fills the current clip area with a bitmap as a stipple.
 *	Nothing in the prepass.
 */
int Gv_PostscriptStipple(Tcl_Interp *interp, Gv_Window gvwin, Gv_PostscriptInfo psInfo,
                         Pixmap bitmap)
{
    if (JOB(psInfo)->prepass) {
        return TCL_OK;
    }
    int width = 0, height = 0;
    Gv_SizeOfBitmap(Gv_Display(gvwin), bitmap, &width, &height);
    // Width, height and the hexadecimal string are the operands StippleFill takes from the stack,
    // in this order. An 8 by 8 bitmap gives "8 8 <...> StippleFill".
    AppendF(interp, "%d %d ", width, height);
    if (Gv_PostscriptBitmap(interp, gvwin, psInfo, bitmap, 0, 0, width, height) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_AppendResult(interp, " StippleFill\n", (char *)NULL);
    return TCL_OK;
}

/*
 * Gv_PostscriptY --
 *	The PostScript y of a canvas y: measured upward from the printed area's bottom edge.
 */
double Gv_PostscriptY(double y, Gv_PostscriptInfo psInfo)
{
    // With an area from y 10 to y2 210, canvas y 210 becomes 0 and canvas y 10 becomes 200. The
    // area's top edge is therefore at its height.
    return JOB(psInfo)->y2 - y;
}

/*
 * Gv_PostscriptPath --
 *	Appends the points (x0 y0 x1 y1 ...) as a path of straight segments. Nothing in the
 *	prepass.
 */
void Gv_PostscriptPath(Tcl_Interp *interp, Gv_PostscriptInfo psInfo, double *coordPtr,
                       int numPoints)
{
    GvPostscriptJob *job = JOB(psInfo);
    if (job->prepass || numPoints <= 0) {
        return;
    }
    // coordPtr holds two doubles per point. The path is left open and is neither stroked nor
    // filled, which is up to the caller; a single point gives only a moveto. The text is gathered
    // in ds so that the result is extended once.
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    char buf[100];
    snprintf(buf, sizeof(buf), "%.15g %.15g moveto\n", coordPtr[0], job->y2 - coordPtr[1]);
    Tcl_DStringAppend(&ds, buf, -1);
    for (int i = 1; i < numPoints; i++) {
        snprintf(buf, sizeof(buf), "%.15g %.15g lineto\n", coordPtr[2 * i],
                 job->y2 - coordPtr[2 * i + 1]);
        Tcl_DStringAppend(&ds, buf, -1);
    }
    Tcl_AppendResult(interp, Tcl_DStringValue(&ds), (char *)NULL);
    Tcl_DStringFree(&ds);
}

/* The bytes per row of image data at a colour level and the widest image it allows. */
GV_LOCAL int ImageRowBytes(int level, int width, int *limitPtr)
{
    static const int limits[3] = {240000, 60000, 20000};
    *limitPtr = limits[level];
    // Monochrome rows are padded to whole bytes, gray takes one byte per pixel and colour three. A
    // row of 10 pixels needs 2, 10 or 30 bytes.
    return (level == 0) ? (width + 7) / 8 : (level == 1) ? width : 3 * width;
}

/* The position of a mask's lowest set bit. */
GV_LOCAL int MaskShift(unsigned long mask)
{
    // A mask of 0xff0000 gives 16. The test for zero is needed because a mask without any set bit
    // would otherwise keep the loop running forever; it gives 0.
    int shift = 0;
    while (mask != 0 && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

/*
 * GvPostscriptImage --
 *	Appends a screen image (an image of the printed area's size) as image operators in bands
 *	of at most 60000 bytes, from its bottom row up. The colours come from the visual's masks
 *	(the platform keeps no colour table to query). Nothing in the prepass. TCL_ERROR for an
 *	image too wide to write.
 */
int GvPostscriptImage(Tcl_Interp *interp, Gv_Window gvwin, Gv_PostscriptInfo psInfo, XImage *ximage,
                      int x, int y, int width, int height)
{
    GvPostscriptJob *job = JOB(psInfo);
    (void)y;
    if (job->prepass) {
        return TCL_OK;
    }
    Visual *visual = Gv_Visual(gvwin);
    int level = job->colorLevel;
    // A gray visual has no colour to write, so level 2 drops to 1, or to 0 when its map has just
    // two entries. A lower level asked for by the user stays as it is.
    int gray = (visual->c_class == StaticGray || visual->c_class == GrayScale);
    if (gray && level > 1) {
        level = (visual->map_entries == 2) ? 0 : 1;
    }
    int limit;
    int bytesPerRow = ImageRowBytes(level, width, &limit);
    // A row is not split between bands, so one that is larger than a band is refused. This also
    // makes maxRows below at least 1, without which the band loop would not advance.
    if (bytesPerRow > 60000) {
        Tcl_ResetResult(interp);
        AppendF(interp, "Can't generate Postscript for images more than %d pixels wide", limit);
        return TCL_ERROR;
    }
    // With the colour masks a channel is cut out of the pixel and divided by its own maximum. In a
    // 5-6-5 layout the green mask 0x07e0 has shift 5 and maximum 63, so a value of 31 becomes
    // 0.492. Other visual classes are read as 8 bits each of red, green and blue, red highest.
    int trueColor = (visual->c_class == TrueColor || visual->c_class == DirectColor);
    unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    int shifts[3] = {MaskShift(masks[0]), MaskShift(masks[1]), MaskShift(masks[2])};
    // A colour image 800 pixels wide has 2400 bytes per row, hence 25 rows per band. Each band is
    // one string literal, and 60000 bytes stay below the 65535 that PostScript strings are
    // commonly limited to. An image of zero width would otherwise divide by zero.
    int maxRows = 60000 / (bytesPerRow > 0 ? bytesPerRow : 1);
    char buf[16];
    // band is the bottom row of the band being written and band + 1 the number of rows still left.
    // With 60 rows and 25 per band the bands cover rows 59 to 35, 34 to 10 and 9 to 0, the last
    // with 10 rows.
    for (int band = height - 1; band >= 0; band -= maxRows) {
        int rows = (band + 1 < maxRows) ? band + 1 : maxRows;
        // The operands of image are width, height, bits per sample, matrix and a procedure that
        // returns the data. The identity matrix maps one pixel to one unit and puts the first row
        // at the bottom, which is why the rows are sent from the bottom up.
        AppendF(interp, (level == 0) ? "%d %d 1 matrix {\n<" : "%d %d 8 matrix {\n<", width, rows);
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        int lineLen = 0;
        for (int row = band; row > band - rows; row--) {
            unsigned value = 0, bit = 0x80;
            for (int col = x; col < x + width; col++) {
                unsigned long pixel = XGetPixel(ximage, col, row);
                double rgb[3];
                for (int c = 0; c < 3; c++) {
                    unsigned long v;
                    unsigned long m = trueColor ? (masks[c] >> shifts[c]) : 0xff;
                    if (trueColor) {
                        v = (pixel & masks[c]) >> shifts[c];
                    } else {
                        v = (pixel >> (8 * (2 - c))) & 0xff;
                    }
                    // A channel without a mask has maximum 0 and counts as black instead of
                    // dividing by zero.
                    rgb[c] = (m != 0) ? (double)v / (double)m : 0.0;
                }
                double lum = 0.30 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
                // In one-bit image data a set bit is white, so pixels brighter than half set
                // theirs. The first pixel of a byte is its highest bit.
                if (level == 0) {
                    if (lum > 0.5) {
                        value |= bit;
                    }
                    bit >>= 1;
                    if (bit == 0) {
                        snprintf(buf, sizeof(buf), "%02X", value);
                        Tcl_DStringAppend(&ds, buf, 2);
                        lineLen += 2;
                        value = 0;
                        bit = 0x80;
                    }
                } else if (level == 1) {
                    // Adding 0.5 before floor rounds to the nearest step. The luminance weights
                    // add up to 1, so white comes out as FF and the value always fits two digits.
                    snprintf(buf, sizeof(buf), "%02X", (int)floor(lum * 255 + 0.5));
                    Tcl_DStringAppend(&ds, buf, 2);
                    lineLen += 2;
                } else {
                    snprintf(buf, sizeof(buf), "%02X%02X%02X", (int)floor(rgb[0] * 255 + 0.5),
                             (int)floor(rgb[1] * 255 + 0.5), (int)floor(rgb[2] * 255 + 0.5));
                    Tcl_DStringAppend(&ds, buf, 6);
                    lineLen += 6;
                }
                if (lineLen > 60) {
                    Tcl_DStringAppend(&ds, "\n", 1);
                    lineLen = 0;
                }
            }
            // Fills the row's last byte with zero bits, as the image operator expects each row to
            // begin on a byte boundary.
            if (level == 0 && bit != 0x80) {
                snprintf(buf, sizeof(buf), "%02X", value);
                Tcl_DStringAppend(&ds, buf, 2);
            }
        }
        // Closes the string and the data procedure. In colour, "false 3" tells colorimage that one
        // procedure supplies all three components, interleaved pixel by pixel as written above.
        Tcl_AppendResult(interp, Tcl_DStringValue(&ds),
                         (level < 2) ? ">\n} image\n" : ">\n} false 3 colorimage\n", (char *)NULL);
        Tcl_DStringFree(&ds);
        // Moves the origin up by the rows just drawn so that the next band lands on top of them.
        // After the last band the origin is higher by the image's full height; the grestore that
        // follows an item undoes this.
        AppendF(interp, "0 %d translate\n", rows);
    }
    return TCL_OK;
}

/*
 * Gv_PostscriptPhoto --
 *	Appends a block of photo pixels as an image with transparency (a mask pair per row in
 *	monochrome output), defining the GvPhoto procedure ahead of the document's first photo.
 *	The prepass only clears the definition flag. TCL_ERROR for an image too wide to write.
 */
int Gv_PostscriptPhoto(Tcl_Interp *interp, Gv_PhotoBlock *blockPtr, Gv_PostscriptInfo psInfo,
                       int width, int height)
{
    GvPostscriptJob *job = JOB(psInfo);
    if (job->prepass) {
        // The flag is shared by the whole process, while the procedure has to be present in each
        // document that draws a photo. Clearing it when a photo is met in the prepass makes the
        // first photo of the second pass write the procedure again.
        photoProcDefined = 0;
        return TCL_OK;
    }
    int level = job->colorLevel;
    int limit;
    int bytesPerRow = ImageRowBytes(level, width, &limit);
    if (bytesPerRow > 60000) {
        Tcl_ResetResult(interp);
        AppendF(interp, "Can't generate Postscript for images more than %d pixels wide", limit);
        return TCL_ERROR;
    }
    // One definition serves all photos of a document, because the colour level that selects the
    // variant does not change during a run. It outlasts the item that wrote it: grestore brings
    // back the graphics state but does not undo definitions.
    if (!photoProcDefined) {
        Tcl_AppendResult(interp, (level == 0) ? photoProcMask : photoProcTransparent, (char *)NULL);
        photoProcDefined = 1;
    }
    // An image dictionary does not say how many components a pixel has; it takes that from the
    // current colour space, which must therefore be set first.
    Tcl_AppendResult(interp, (level < 2) ? "/DeviceGray" : "/DeviceRGB", " setcolorspace\n\n",
                     (char *)NULL);
    AppendF(interp, "<<\n  /ImageType 1\n  /Width %d\n  /Height %d\n  /BitsPerComponent %d\n",
            width, height, (level == 0) ? 1 : 8);
    // The data source is the document itself: the decoder reads the digits that come after the
    // GvPhoto call. Nothing else may be written between that call and the pixel data, or it would
    // be read as pixels.
    AppendF(interp, "  /DataSource currentfile  /ASCIIHexDecode filter\n");
    // The matrix flips y, so the first row sent is the top one, unlike in GvPostscriptImage. The
    // decode array [1 0] makes the set bits of a mask the painted ones. The 1 ahead of GvPhoto is
    // the alpha byte that the gray and colour variant treats as transparent; the mask variant
    // drops it.
    AppendF(interp, "  /ImageMatrix [1 0 0 -1 0 %d]\n  /Decode %s\n>>\n1 GvPhoto\n", height,
            (level == 0)   ? "[1 0]"
            : (level == 1) ? "[0 1]"
                           : "[0 1 0 1 0 1]");

    // Blocks with three bytes per pixel, or whose alpha offset lies outside the pixel, carry no
    // alpha, and pixelAt then reports each of their pixels as opaque.
    int hasAlpha = (blockPtr->pixelSize != 3 && blockPtr->offset[3] >= 0 &&
                    blockPtr->offset[3] < blockPtr->pixelSize);
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    int lineLen = 0;
    char buf[16];
    // Breaks the text into lines of at least 60 digits; the hexadecimal decoder skips the line
    // ends. lineLen runs on from row to row.
    auto emit = [&](const char *text, int n) {
        Tcl_DStringAppend(&ds, text, n);
        lineLen += n;
        if (lineLen > 59) {
            Tcl_DStringAppend(&ds, "\n", 1);
            lineLen = 0;
        }
    };
    for (int row = 0; row < height; row++) {
        unsigned char *rowPtr = blockPtr->pixelPtr + (size_t)row * blockPtr->pitch;
        // Component c of a pixel: 0 to 2 for the colours, 3 for alpha. Positions outside the block
        // read as white and transparent, so a block 10 pixels wide written with width 12 still
        // gives complete rows, and columns 10 and 11 are not painted.
        auto pixelAt = [&](int col, int c) -> int {
            if (row >= blockPtr->height || col >= blockPtr->width) {
                return (c == 3) ? 0 : 255;
            }
            if (c == 3 && !hasAlpha) {
                return 255;
            }
            return rowPtr[col * blockPtr->pixelSize + blockPtr->offset[c]];
        };
        if (level == 0) {
            // The first pass marks the dark opaque pixels and the second the light ones, in the
            // order in which the mask procedure reads and paints them, black and then white. A
            // gray of 100 sets its bit in the first pass only. Fully transparent pixels are in
            // neither mask, so the page shows through.
            for (int pass = 0; pass < 2; pass++) {
                unsigned value = 0, bit = 0x80;
                for (int col = 0; col < width; col++) {
                    double lum = 0.3086 * pixelAt(col, 0) + 0.6094 * pixelAt(col, 1) +
                                 0.082 * pixelAt(col, 2);
                    if (pixelAt(col, 3) != 0 && ((pass == 0) ? (lum < 128) : (lum >= 128))) {
                        value |= bit;
                    }
                    bit >>= 1;
                    if (bit == 0) {
                        snprintf(buf, sizeof(buf), "%02X", value);
                        emit(buf, 2);
                        value = 0;
                        bit = 0x80;
                    }
                }
                // The mask procedure reads (width + 7) / 8 bytes per mask, so an unfinished byte
                // has to be written even when only one of its bits is in use. Without it the rows
                // after it would shift.
                if (bit != 0x80) {
                    snprintf(buf, sizeof(buf), "%02X", value);
                    Tcl_DStringAppend(&ds, buf, 2);
                }
            }
        } else {
            for (int col = 0; col < width; col++) {
                // A row starts with one alpha byte per pixel, which GvPhoto reads ahead of the
                // colours. Setting the lowest bit turns alpha 0 into 01, the value it searches for
                // and skips. Alpha 1 also gives 01, while 128 gives 81 and is painted in full,
                // since nothing is blended.
                snprintf(buf, sizeof(buf), "%02X", pixelAt(col, 3) | 1);
                emit(buf, 2);
            }
            for (int col = 0; col < width; col++) {
                // The colour bytes follow the row's alpha bytes, one per pixel in gray and three
                // in colour. GvPhoto works out the same count from the length of the decode array,
                // so the two must agree.
                if (level == 1) {
                    snprintf(buf, sizeof(buf), "%02X",
                             (int)floor(0.3086 * pixelAt(col, 0) + 0.6094 * pixelAt(col, 1) +
                                        0.082 * pixelAt(col, 2) + 0.5));
                    emit(buf, 2);
                } else {
                    snprintf(buf, sizeof(buf), "%02X%02X%02X", pixelAt(col, 0), pixelAt(col, 1),
                             pixelAt(col, 2));
                    emit(buf, 6);
                }
            }
        }
        // Hands the text over in large pieces to keep the buffer small. The test comes once per
        // row, so the buffer can exceed the mark by about a row's worth of text.
        if (Tcl_DStringLength(&ds) > 65536) {
            Tcl_AppendResult(interp, Tcl_DStringValue(&ds), (char *)NULL);
            Tcl_DStringSetLength(&ds, 0);
        }
    }
    // The > is the end mark of the hexadecimal decoder; what comes after it is read as PostScript
    // again.
    Tcl_DStringAppend(&ds, ">\n", 2);
    Tcl_AppendResult(interp, Tcl_DStringValue(&ds), (char *)NULL);
    Tcl_DStringFree(&ds);
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* The canvas forwarders: the routines above with the canvas's current job.                  */

int Gv_CanvasPsColor(Tcl_Interp *interp, Gv_Canvas canvas, XColor *colorPtr)
{
    // The forwarders work only while GvCanvasPostscriptCmd runs. The routines behind them read the
    // job without a test for NULL, so psInfo has to point at one, as it does when an item's
    // postscriptProc is called.
    return Gv_PostscriptColor(interp, (Gv_PostscriptInfo)canvas->psInfo, colorPtr);
}

int Gv_CanvasPsFont(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Font gvfont)
{
    return Gv_PostscriptFont(interp, (Gv_PostscriptInfo)canvas->psInfo, gvfont);
}

int Gv_CanvasPsBitmap(Tcl_Interp *interp, Gv_Canvas canvas, Pixmap bitmap, int x, int y, int width,
                      int height)
{
    return Gv_PostscriptBitmap(interp, canvas->window, (Gv_PostscriptInfo)canvas->psInfo, bitmap, x,
                               y, width, height);
}

int Gv_CanvasPsStipple(Tcl_Interp *interp, Gv_Canvas canvas, Pixmap bitmap)
{
    return Gv_PostscriptStipple(interp, canvas->window, (Gv_PostscriptInfo)canvas->psInfo, bitmap);
}

double Gv_CanvasPsY(Gv_Canvas canvas, double y)
{
    // The argument order differs here: Gv_PostscriptY takes the coordinate first and the job
    // second.
    return Gv_PostscriptY(y, (Gv_PostscriptInfo)canvas->psInfo);
}

void Gv_CanvasPsPath(Tcl_Interp *interp, Gv_Canvas canvas, double *coordPtr, int numPoints)
{
    Gv_PostscriptPath(interp, (Gv_PostscriptInfo)canvas->psInfo, coordPtr, numPoints);
}

/* ---------------------------------------------------------------------------------------- */
/* The subcommand.                                                                           */

/*
 * GetPostscriptPoints --
 *	Converts a page distance ("2i", "1 c", "72") to points. TCL_ERROR with "bad distance".
 */
GV_LOCAL int GetPostscriptPoints(Tcl_Interp *interp, const char *string, double *doublePtr)
{
    char *end;
    // The number is taken in points unless a unit letter follows: "2.54c", "25.4m", "1i" and "72p"
    // all come to 72. Text that does not begin with a number is an error.
    double d = strtod(string, &end);
    if (end == string) {
        goto error;
    }
    while (*end != '\0' && isspace((unsigned char)*end)) {
        end++;
    }
    switch (*end) {
    case 'c':
        d *= 72.0 / 2.54;
        end++;
        break;
    case 'i':
        d *= 72.0;
        end++;
        break;
    case 'm':
        d *= 72.0 / 25.4;
        end++;
        break;
    case 'p':
        end++;
        break;
    case '\0':
        break;
    default:
        goto error;
    }
    while (*end != '\0' && isspace((unsigned char)*end)) {
        end++;
    }
    // Only white space may follow the unit, so "2in" fails on the n. The caller's variable is
    // written after this test, and a bad text leaves it as it was.
    if (*end != '\0') {
        goto error;
    }
    *doublePtr = d;
    return TCL_OK;
error:
    Tcl_AppendResult(interp, "bad distance \"", string, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* Writes the interpreter's result to the job's channel and resets it (no channel: nothing). */
GV_LOCAL void FlushJob(Tcl_Interp *interp, GvPostscriptJob *job)
{
    if (job->chan == NULL) {
        return;
    }
    // Without a channel the document simply grows in the result and is returned by the command.
    // With one, the result must hold nothing but document text whenever this is called, because
    // all of it goes to the channel.
    Tcl_Obj *obj = Tcl_GetObjResult(interp);
    int length;
    const char *text = Tcl_GetStringFromObj(obj, &length);
    Tcl_Write(job->chan, text, length);
    Tcl_ResetResult(interp);
}

/* Whether an item's box overlaps the job's area. */
GV_LOCAL int ItemInArea(Gv_Item *itemPtr, GvPostscriptJob *job)
{
    // The item's left and top are tested against the area's outer edges with <, its right and
    // bottom with >=. For an area from 0 to 100 an item that starts at 100 is left out, while one
    // that ends at 0 is still taken.
    return itemPtr->x1 < job->x2 && itemPtr->x2 >= job->x && itemPtr->y1 < job->y2 &&
           itemPtr->y2 >= job->y;
}

/*
 * WriteHeader --
 *	Appends the document's comments, the prolog, the set-up and the page set-up with the
 *	clip to the area.
 */
GV_LOCAL void WriteHeader(Tcl_Interp *interp, GvCanvasRec *canvasPtr, GvPostscriptJob *job,
                          int deltaX, int deltaY)
{
    // The text from ctime ends in a newline, which is why none is added after the date and a
    // missing date is replaced by one.
    time_t now = time(NULL);
    const char *date = ctime(&now);
    Tcl_AppendResult(interp, "%!PS-Adobe-3.0 EPSF-3.0\n", "%%Creator: Gv Canvas Widget\n",
                     "%%Title: Window ", Gv_PathName(canvasPtr->window), "\n",
                     "%%CreationDate: ", date ? date : "\n", (char *)NULL);
    double s = job->scale;
    // The box is given in whole points. With pageX 306, scale 0.75, width 400 and deltaX -200, the
    // left edge is 306 - 150 = 156 and the right edge 306 + 150 + 1 = 457. The added 1 keeps a
    // fractional right or top edge inside the box after the cut to int.
    if (!job->rotate) {
        AppendF(interp, "%%%%BoundingBox: %d %d %d %d\n", (int)(job->pageX + s * deltaX),
                (int)(job->pageY + s * deltaY), (int)(job->pageX + s * (deltaX + job->width) + 1.0),
                (int)(job->pageY + s * (deltaY + job->height) + 1.0));
    } else {
        // After a turn by 90 degrees the area's x runs up the page and its upward y runs to the
        // left. Heights are therefore subtracted from pageX and widths added to pageY.
        AppendF(interp, "%%%%BoundingBox: %d %d %d %d\n",
                (int)(job->pageX - s * (deltaY + job->height)), (int)(job->pageY + s * deltaX),
                (int)(job->pageX - s * deltaY + 1.0),
                (int)(job->pageY + s * (deltaX + job->width) + 1.0));
    }
    Tcl_AppendResult(interp, "%%Pages: 1\n", "%%DocumentData: Clean7Bit\n",
                     "%%Orientation: ", job->rotate ? "Landscape\n" : "Portrait\n", (char *)NULL);
    const char *prefix = "%%DocumentNeededResources: font ";
    Tcl_HashSearch search;
    // The first font follows the comment's keyword and the later ones go on continuation lines,
    // hence the change of prefix inside the loop. Without fonts the comment is left out.
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&job->fontTable, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        Tcl_AppendResult(interp, prefix, (const char *)Tcl_GetHashKey(&job->fontTable, h), "\n",
                         (char *)NULL);
        prefix = "%%+ font ";
    }
    Tcl_AppendResult(interp, "%%EndComments\n\n", (char *)NULL);
    // The prolog opens a dictionary with "50 dict begin" that stays open for the whole page; the
    // "end" in the trailer closes it.
    Tcl_AppendResult(interp, prologText, (char *)NULL);
    FlushJob(interp, job);

    AppendF(interp, "%%%%BeginSetup\n/CL %d def\n", job->colorLevel);
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&job->fontTable, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        Tcl_AppendResult(interp, "%%IncludeResource: font ",
                         (const char *)Tcl_GetHashKey(&job->fontTable, h), "\n", (char *)NULL);
    }
    Tcl_AppendResult(interp, "%%EndSetup\n\n", (char *)NULL);

    // The save is matched by the restore in the trailer. PostScript applies the transformation
    // written last to a coordinate first, so a point is shifted to the anchor, scaled, turned and
    // only then moved to the page position.
    AppendF(interp, "%%%%Page: 1 1\nsave\n%.1f %.1f translate\n", job->pageX, job->pageY);
    if (job->rotate) {
        Tcl_AppendResult(interp, "90 rotate\n", (char *)NULL);
    }
    AppendF(interp, "%.4g %.4g scale\n", job->scale, job->scale);
    // Puts the anchor point at the origin. With x 100, width 400 and deltaX -200 the shift is
    // -300, which takes the area's middle, canvas x 300, to 0. No y origin is subtracted, because
    // Gv_PostscriptY already measures from the area's bottom.
    AppendF(interp, "%d %d translate\n", deltaX - job->x, deltaY);
    // Outlines the area in flipped coordinates as the clip, so that items reaching past its edges
    // are cut off there. The newpath is needed because clip leaves the path in place, and the
    // first item would otherwise add to it.
    AppendF(interp, "%d %.15g moveto %d %.15g lineto %d %.15g lineto %d %.15g", job->x,
            Gv_PostscriptY((double)job->y, job), job->x2, Gv_PostscriptY((double)job->y, job),
            job->x2, Gv_PostscriptY((double)job->y2, job), job->x,
            Gv_PostscriptY((double)job->y2, job));
    Tcl_AppendResult(interp, " lineto closepath clip newpath\n", (char *)NULL);
}

/*
 * ReadMap --
 *	Reads the elements of a colour or font map array into a dictionary (*mapPtr, a new
 *	reference), once before any item is written: the item routines then run no variable
 *	traces, which could delete the items being written. A name that is no array gives an
 *	empty map. TCL_ERROR only when reading the array fails.
 */
GV_LOCAL int ReadMap(Tcl_Interp *interp, const char *varName, Tcl_Obj **mapPtr)
{
    if (varName == NULL) {
        return TCL_OK;
    }
    // The command is run from separate words, so special characters in the variable name are not
    // substituted. The words are held by references for the length of the call, and the name is
    // looked up at global level.
    Tcl_Obj *cmd[3] = {Tcl_NewStringObj("::array", -1), Tcl_NewStringObj("get", -1),
                       Tcl_NewStringObj(varName, -1)};
    for (Tcl_Obj *obj : cmd) {
        Tcl_IncrRefCount(obj);
    }
    int code = Tcl_EvalObjv(interp, 3, cmd, TCL_EVAL_GLOBAL);
    for (Tcl_Obj *obj : cmd) {
        Tcl_DecrRefCount(obj);
    }
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    // The copy outlives the reset of the result that follows and belongs to the job, whose
    // clean-up drops the reference.
    Tcl_Obj *map = Tcl_DuplicateObj(Tcl_GetObjResult(interp));
    Tcl_IncrRefCount(map);
    Tcl_ResetResult(interp);
    int size;
    // Asking for the size turns the list into a dictionary now, while an error can still be
    // reported. The later lookups pass no interpreter and would fail without a message.
    if (Tcl_DictObjSize(interp, map, &size) != TCL_OK) {
        Tcl_DecrRefCount(map);
        return TCL_ERROR;
    }
    *mapPtr = map;
    return TCL_OK;
}

/*
 * SetUpJob --
 *	Applies the options, computes the area, the page position and scale and opens the
 *	destination. TCL_ERROR with a message.
 */
GV_LOCAL int SetUpJob(Tcl_Interp *interp, GvCanvasRec *canvasPtr, GvPostscriptJob *job, int argc,
                      const char **argv, int *deltaXPtr, int *deltaYPtr)
{
    Gv_Window gvwin = canvasPtr->window;
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, argc, argv, (char *)job, GV_CFG_ARGV_ONLY) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    if (ReadMap(interp, job->colorVar, &job->colorMap) != TCL_OK ||
        ReadMap(interp, job->fontVar, &job->fontMap) != TCL_OK) {
        return TCL_ERROR;
    }
    // Reading the arrays can run variable traces, that is, any script, even one that destroys this
    // canvas. gvwin was fetched before that, so this test has to come before its first use below.
    if (canvasPtr->window == NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "the canvas was destroyed while its maps were read", (char *)NULL);
        return TCL_ERROR;
    }
    if (job->width == -1) {
        job->width = Gv_Width(gvwin);
    }
    if (job->height == -1) {
        job->height = Gv_Height(gvwin);
    }
    job->x2 = job->x + job->width;
    job->y2 = job->y + job->height;
    if (job->pageXString != NULL &&
        GetPostscriptPoints(interp, job->pageXString, &job->pageX) != TCL_OK) {
        return TCL_ERROR;
    }
    if (job->pageYString != NULL &&
        GetPostscriptPoints(interp, job->pageYString, &job->pageY) != TCL_OK) {
        return TCL_ERROR;
    }
    double d;
    Screen *screen = Gv_Screen(gvwin);
    // Points per screen pixel, from the size the X server reports. A screen 508 mm and 1920 pixels
    // wide is 20 inches or 1440 points, which gives 0.75.
    double screenScale = (72.0 / 25.4) * WidthMMOfScreen(screen) / WidthOfScreen(screen);
    // The page width has precedence: when it is given, the page height is not even parsed. A width
    // of "4i" for an area of 400 pixels gives 288 / 400 = 0.72.
    if (job->pageWidthString != NULL) {
        if (GetPostscriptPoints(interp, job->pageWidthString, &d) != TCL_OK) {
            return TCL_ERROR;
        }
        /* An area without width cannot be stretched to a page width: it keeps the screen's
         * scale (the page stays empty) instead of an infinite one. */
        job->scale = (job->width > 0) ? d / job->width : screenScale;
    } else if (job->pageHeightString != NULL) {
        if (GetPostscriptPoints(interp, job->pageHeightString, &d) != TCL_OK) {
            return TCL_ERROR;
        }
        job->scale = (job->height > 0) ? d / job->height : screenScale;
    } else {
        job->scale = screenScale;
    }
    // Distance from the anchor point to the area's left edge, in canvas units before scaling. The
    // east anchors fall to the default case and put the right edge at the page position.
    switch (job->pageAnchor) {
    case GV_ANCHOR_NW:
    case GV_ANCHOR_W:
    case GV_ANCHOR_SW:
        *deltaXPtr = 0;
        break;
    case GV_ANCHOR_N:
    case GV_ANCHOR_CENTER:
    case GV_ANCHOR_S:
        *deltaXPtr = -job->width / 2;
        break;
    default:
        *deltaXPtr = -job->width;
        break;
    }
    // Distance from the anchor point to the area's bottom edge, counted upward. A north anchor has
    // the whole area below the page position, hence -height; the south anchors end in the default
    // case with 0.
    switch (job->pageAnchor) {
    case GV_ANCHOR_NW:
    case GV_ANCHOR_N:
    case GV_ANCHOR_NE:
        *deltaYPtr = -job->height;
        break;
    case GV_ANCHOR_W:
    case GV_ANCHOR_CENTER:
    case GV_ANCHOR_E:
        *deltaYPtr = -job->height / 2;
        break;
    default:
        *deltaYPtr = 0;
        break;
    }
    if (job->colorMode == NULL) {
        job->colorLevel = 2;
    } else {
        // Comparing only as many characters as were given lets the mode be abbreviated, so "g"
        // selects gray.
        size_t length = strlen(job->colorMode);
        if (strncmp(job->colorMode, "monochrome", length) == 0) {
            job->colorLevel = 0;
        } else if (strncmp(job->colorMode, "gray", length) == 0) {
            job->colorLevel = 1;
        } else if (strncmp(job->colorMode, "color", length) == 0) {
            job->colorLevel = 2;
        } else {
            Tcl_AppendResult(interp, "bad color mode \"", job->colorMode,
                             "\": must be monochrome, gray, or color", (char *)NULL);
            return TCL_ERROR;
        }
    }
    if (job->fileName != NULL) {
        if (job->channelName != NULL) {
            Tcl_AppendResult(interp, "can't specify both -file and -channel", (char *)NULL);
            return TCL_ERROR;
        }
        if (Tcl_IsSafe(interp)) {
            Tcl_AppendResult(interp, "can't specify -file in a safe interpreter", (char *)NULL);
            return TCL_ERROR;
        }
        Tcl_DString buffer;
        // The returned name may point into the buffer, so the buffer is freed only after the file
        // has been opened. When the open fails chan is NULL, and the clean-up has nothing to
        // close.
        const char *p = Tcl_TranslateFileName(interp, job->fileName, &buffer);
        if (p == NULL) {
            return TCL_ERROR;
        }
        job->chan = Tcl_OpenFileChannel(interp, p, "w", 0666);
        Tcl_DStringFree(&buffer);
        if (job->chan == NULL) {
            return TCL_ERROR;
        }
    } else if (job->channelName != NULL) {
        int mode;
        job->chan = Tcl_GetChannel(interp, job->channelName, &mode);
        if (job->chan == NULL) {
            return TCL_ERROR;
        }
        // Looking up a channel also finds those open for reading only. chan goes back to NULL so
        // that the job does not keep a channel it cannot write to.
        if (!(mode & TCL_WRITABLE)) {
            job->chan = NULL;
            Tcl_AppendResult(interp, "channel \"", job->channelName, "\" wasn't opened for writing",
                             (char *)NULL);
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/*
 * GvCanvasPostscriptCmd --
 *	pathName postscript ?option value ...?: the items in an area of the canvas as one page
 *	of Encapsulated PostScript, returned or written to a file or channel. The canvas's
 *	PostScript state points at this run's job while it lasts and is put back at the end.
 */
int GvCanvasPostscriptCmd(GvCanvasRec *canvasPtr, Tcl_Interp *interp, int argc, const char **argv)
{
    GvPostscriptJob job;
    // Zeroed first because NULL means not given for the option texts and not read for the maps,
    // and the clean-up relies on both even if SetUpJob fails at its first step. The defaults then
    // set below survive for options that are not on the command line.
    memset(&job, 0, sizeof(job));
    job.x = canvasPtr->xOrigin;
    job.y = canvasPtr->yOrigin;
    job.width = -1;
    job.height = -1;
    // 4.25 by 5.5 inches at 72 points per inch. Together with the centre anchor this puts the
    // middle of the area there.
    job.pageX = 306.0;
    job.pageY = 396.0;
    job.scale = 1.0;
    job.pageAnchor = GV_ANCHOR_CENTER;
    job.colorLevel = 2;
    job.prolog = 1;
    // The former value is kept because a script run by a trace can start another postscript
    // command on the same canvas; the inner run then gives the outer one its job back.
    struct GvPostscriptJob *oldInfo = canvasPtr->psInfo;
    canvasPtr->psInfo = &job;
    Tcl_InitHashTable(&job.fontTable, TCL_STRING_KEYS);
    // Keeps the canvas record allocated even if a script destroys the canvas during the run, since
    // the code down to the clean-up still reads and writes it.
    Tcl_Preserve((ClientData)canvasPtr);

    // Starts as an error so that each jump to the clean-up reports failure; only the full path
    // sets TCL_OK. It is declared ahead of the first goto because C++ does not allow a jump past
    // an initialisation.
    int result = TCL_ERROR;
    int deltaX = 0, deltaY = 0;
    Tcl_ResetResult(interp);
    if (SetUpJob(interp, canvasPtr, &job, argc, argv, &deltaX, &deltaY) != TCL_OK) {
        goto cleanup;
    }

    job.prepass = 1;
    // The first walk lets each item name its fonts, which the header must list before the items'
    // own text exists. Anything an item leaves in the result is thrown away.
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;) {
        if (ItemInArea(itemPtr, &job) && itemPtr->typePtr->postscriptProc != NULL) {
            int code = itemPtr->typePtr->postscriptProc(interp, canvasPtr, itemPtr, 1);
            Tcl_ResetResult(interp);
            // An error only ends the collecting of fonts and is not reported here. An item that
            // fails again in the second walk has its message reported from there.
            if (code != TCL_OK) {
                break;
            }
        }
        itemPtr = itemPtr->nextPtr;
    }
    job.prepass = 0;

    if (job.prolog) {
        WriteHeader(interp, canvasPtr, &job, deltaX, deltaY);
        FlushJob(interp, &job);
    }
    // Items are written in list order, so a later item paints over the earlier ones where they
    // overlap.
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;) {
        if (ItemInArea(itemPtr, &job) && itemPtr->typePtr->postscriptProc != NULL &&
            GvItemState(canvasPtr, itemPtr) != GV_STATE_HIDDEN) {
            // Noted before the call so that the error text below does not have to read the item
            // afterwards.
            int id = itemPtr->id;
            // The gsave and grestore around an item keep its colour, font, clip and translations
            // from reaching the next one.
            Tcl_AppendResult(interp, "gsave\n", (char *)NULL);
            if (itemPtr->typePtr->postscriptProc(interp, canvasPtr, itemPtr, 0) != TCL_OK) {
                char msg[64];
                snprintf(msg, sizeof(msg), "\n    (generating Postscript for item %d)", id);
                Tcl_AddErrorInfo(interp, msg);
                goto cleanup;
            }
            Tcl_AppendResult(interp, "grestore\n", (char *)NULL);
            // With a channel the result never has to hold more than about one item's text. It also
            // means that the items written before a failure are already in the file or channel.
            FlushJob(interp, &job);
        }
        itemPtr = itemPtr->nextPtr;
    }
    if (job.prolog) {
        // Undoes what the header opened, in reverse: restore answers the page's save and end
        // closes the prolog's dictionary. Both belong to the header, so they are written under the
        // same condition.
        Tcl_AppendResult(interp, "restore showpage\n\n", "%%Trailer\nend\n%%EOF\n", (char *)NULL);
    }
    FlushJob(interp, &job);
    result = TCL_OK;

cleanup:
    // Only a channel opened for -file is closed; one named by -channel stays open for its owner.
    // This has to come before Gv_FreeOptions, which frees the file name tested here.
    if (job.fileName != NULL && job.chan != NULL) {
        Tcl_Close(interp, job.chan);
    }
    Gv_FreeOptions(configSpecs, (char *)&job, canvasPtr->display, 0);
    Tcl_DeleteHashTable(&job.fontTable);
    if (job.colorMap != NULL) {
        Tcl_DecrRefCount(job.colorMap);
    }
    if (job.fontMap != NULL) {
        Tcl_DecrRefCount(job.fontMap);
    }
    // Has to come before the release, which may free the record. It also ensures that the canvas
    // does not keep a pointer to this function's stack.
    canvasPtr->psInfo = oldInfo;
    Tcl_Release((ClientData)canvasPtr);
    return result;
}
