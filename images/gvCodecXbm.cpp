/*
 * gvCodecXbm.cpp --
 *
 *	X bitmap (XBM) text parsing: "_width", "_height", "_x_hot", "_y_hot" definitions, then
 *	the bytes of a "char" array. Platform-free: bytes in, bitmap bytes out (see gvCodec.h).
 */
#include "gvCodec.h"

#include <stdlib.h>
#include <string.h>

/* Words of the text: runs of characters other than white space and commas. */
typedef struct XbmInput {
    const unsigned char *text;
    size_t length, pos;
    char word[101];
    int wordLength;
} XbmInput;

static int IsSeparator(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ',';
}

/* The next character, or -1 at the end (the length or a NUL). */
static int NextChar(XbmInput *in)
{
    if (in->pos >= in->length || in->text[in->pos] == '\0') {
        return -1;
    }
    return in->text[in->pos++];
}

/*
 * NextWord --
 *	The next word (at most 100 characters) into in->word; 0 at the end or for a longer word.
 *	An opening brace is a word of its own, so "{0x0f," reads as "{" and "0x0f".
 */
static int NextWord(XbmInput *in)
{
    int c;
    in->wordLength = 0;
    do {
        c = NextChar(in);
    } while (c != -1 && IsSeparator(c));
    if (c == '{') {
        in->word[0] = '{';
        in->word[1] = '\0';
        in->wordLength = 1;
        return 1;
    }
    while (c != -1 && !IsSeparator(c)) {
        if (c == '{') {
            in->pos--; /* the brace starts the next word */
            break;
        }
        if (in->wordLength >= 100) {
            return 0;
        }
        in->word[in->wordLength++] = (char)c;
        c = NextChar(in);
    }
    in->word[in->wordLength] = '\0';
    return in->wordLength > 0;
}

/* A C integer (decimal, 0x hex, 0 octal) filling the whole word. */
static int WordInteger(const char *word, long *valuePtr)
{
    char *end;
    if (word[0] == '\0') {
        return 0;
    }
    long v = strtol(word, &end, 0);
    if (end == word || *end != '\0') {
        return 0;
    }
    *valuePtr = v;
    return 1;
}

static int EndsWith(const char *word, int length, const char *suffix, int minLength)
{
    int n = (int)strlen(suffix);
    return length >= minLength && strcmp(word + length - n, suffix) == 0;
}

int GvXbmParse(const GvCodecEnv *env, const unsigned char *text, size_t length,
               unsigned char **bitsPtr, int *widthPtr, int *heightPtr, int *hotXPtr, int *hotYPtr,
               const char **errorPtr)
{
    XbmInput in;
    memset(&in, 0, sizeof(in));
    in.text = text;
    in.length = length;
    long width = 0, height = 0, hotX = -1, hotY = -1;
    *errorPtr = "format error in bitmap data";
    for (;;) {
        if (!NextWord(&in)) {
            return GV_CODEC_ERROR;
        }
        long *target = NULL;
        if (EndsWith(in.word, in.wordLength, "_width", 6)) {
            target = &width;
        } else if (EndsWith(in.word, in.wordLength, "_height", 7)) {
            target = &height;
        } else if (EndsWith(in.word, in.wordLength, "_x_hot", 6)) {
            target = &hotX;
        } else if (EndsWith(in.word, in.wordLength, "_y_hot", 6)) {
            target = &hotY;
        } else if (strcmp(in.word, "char") == 0) {
            break;
        } else if (strcmp(in.word, "{") == 0) {
            *errorPtr = "format error in bitmap data; looks like it's an obsolete X10 bitmap file";
            return GV_CODEC_ERROR;
        }
        if (target != NULL && (!NextWord(&in) || !WordInteger(in.word, target))) {
            return GV_CODEC_ERROR;
        }
    }
    do {
        if (!NextWord(&in)) {
            return GV_CODEC_ERROR;
        }
    } while (strcmp(in.word, "{") != 0);
    if (width < 1 || height < 1 || width > GV_CODEC_MAX_SIDE || height > GV_CODEC_MAX_SIDE) {
        return GV_CODEC_ERROR;
    }
    int64_t numBytes = (int64_t)((width + 7) / 8) * height;
    if (numBytes > (int64_t)length) {
        return GV_CODEC_ERROR; /* every byte needs at least a digit of text */
    }
    unsigned char *bits = (unsigned char *)env->alloc((size_t)numBytes);
    if (bits == NULL) {
        *errorPtr = "not enough memory for bitmap data";
        return GV_CODEC_ERROR;
    }
    for (int64_t i = 0; i < numBytes; i++) {
        char *end;
        if (!NextWord(&in)) {
            env->free(bits);
            return GV_CODEC_ERROR;
        }
        long v = strtol(in.word, &end, 0);
        if (end == in.word) {
            env->free(bits);
            return GV_CODEC_ERROR;
        }
        bits[i] = (unsigned char)(v & 0xff);
    }
    *bitsPtr = bits;
    *widthPtr = (int)width;
    *heightPtr = (int)height;
    *hotXPtr = (int)hotX;
    *hotYPtr = (int)hotY;
    return GV_CODEC_OK;
}
