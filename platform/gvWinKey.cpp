/*
 * gvWinKey.cpp --
 *
 *	The keyboard of the Windows platform: key codes are Windows virtual-key codes, and this
 *	file maps them (with the modifier state) to X key symbols, through the keyboard layout
 *	for keys that type characters (ToAscii, with dead keys) and through a fixed table for the
 *	others. It also gives the modifier mapping, the per-display keymap information and the
 *	text that a key event typed.
 */
#include "gvWin.h"
#include <X11/keysym.h>

/* Highest virtual-key code of the table; above it a key has no symbol of its own. */
#define GV_MAX_KEYCODE 145

/*
 * The key symbol of each virtual-key code 0..145 that types no character (static data).
 * Win_L, Win_R and App are this toolkit's own symbols. The keypad's keys 96..111 come from
 * this table although they type characters: Windows sends the digit keys as VK_NUMPAD0..9
 * only while Num Lock is on (with it off they arrive as the cursor keys), and the operator
 * keys always, so they become the KP_ symbols that bindings name.
 */
// clang-format off
static const KeySym keymap[GV_MAX_KEYCODE + 1] = {
    /*   0 */ NoSymbol, NoSymbol, NoSymbol, XK_Cancel, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*   8 */ XK_BackSpace, XK_Tab, NoSymbol, NoSymbol, XK_Clear, XK_Return, NoSymbol, NoSymbol,
    /*  16 */ XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Pause, XK_Caps_Lock, NoSymbol, NoSymbol,
              NoSymbol,
    /*  24 */ NoSymbol, NoSymbol, NoSymbol, XK_Escape, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*  32 */ XK_space, XK_Prior, XK_Next, XK_End, XK_Home, XK_Left, XK_Up, XK_Right,
    /*  40 */ XK_Down, XK_Select, XK_Print, XK_Execute, NoSymbol, XK_Insert, XK_Delete, XK_Help,
    /*  48 */ NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*  56 */ NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*  64 */ NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*  72 */ NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*  80 */ NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /*  88 */ NoSymbol, NoSymbol, NoSymbol, XK_Win_L, XK_Win_R, XK_App, NoSymbol, NoSymbol,
    /*  96 */ XK_KP_0, XK_KP_1, XK_KP_2, XK_KP_3, XK_KP_4, XK_KP_5, XK_KP_6, XK_KP_7,
    /* 104 */ XK_KP_8, XK_KP_9, XK_KP_Multiply, XK_KP_Add, XK_KP_Separator, XK_KP_Subtract,
              XK_KP_Decimal, XK_KP_Divide,
    /* 112 */ XK_F1, XK_F2, XK_F3, XK_F4, XK_F5, XK_F6, XK_F7, XK_F8,
    /* 120 */ XK_F9, XK_F10, XK_F11, XK_F12, XK_F13, XK_F14, XK_F15, XK_F16,
    /* 128 */ XK_F17, XK_F18, XK_F19, XK_F20, XK_F21, XK_F22, XK_F23, XK_F24,
    /* 136 */ NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol, NoSymbol,
    /* 144 */ XK_Num_Lock, XK_Scroll_Lock,
};
// clang-format on

/* The modifier mapping: one key per modifier, in the order Shift, Lock, Control, Mod1..Mod5. */
static const KeyCode modifierKeys[8] = {VK_SHIFT, VK_CAPITAL, VK_CONTROL, VK_NUMLOCK,
                                        VK_MENU,  VK_SCROLL,  0,          0};

/*
 * KeyStateFromMask --
 *	Fills a 256-byte keyboard state array for ToAscii from event state bits.
 */
static void KeyStateFromMask(unsigned int state, BYTE keys[256])
{
    memset(keys, 0, 256);
    if (state & ShiftMask) {
        keys[VK_SHIFT] = 0x80;
    }
    if (state & ControlMask) {
        keys[VK_CONTROL] = 0x80;
    }
    if (state & Mod2Mask) {
        keys[VK_MENU] = 0x80;
    }
    if (state & LockMask) {
        keys[VK_CAPITAL] = 1;
    }
    if (state & Mod3Mask) {
        keys[VK_SCROLL] = 1;
    }
    if (state & Mod1Mask) {
        keys[VK_NUMLOCK] = 1;
    }
}

/*
 * GvKeyCache: the thread's answers of the keyboard layout, kept per layout because each one
 * costs several calls into the system. Allocated zeroed (Tcl_Alloc) on first use by
 * KeyCacheGet and kept for the thread; entries of 0 are not known yet. The keyboard state is
 * per thread, so is this. `symbols` holds a key's symbol per modifier combination as long as
 * no dead key may be pending (a pending one changes what the next key types); `codes` holds
 * VkKeyScanA's answer for each character 0..255 (0: not asked yet, else answer + 2).
 */
#define GV_KEY_STATES 64 /* Shift, Control, Mod2 (Alt), Lock, Mod3, Mod1 */
typedef struct GvKeyCache {
    HKL layout;                                        /* the layout the entries belong to */
    int deadKeyPending;                                /* a dead key was typed and not used yet */
    KeySym symbols[GV_MAX_KEYCODE + 1][GV_KEY_STATES]; /* symbol + 1 per key and state */
    int codes[256];                                    /* VkKeyScanA answer + 2 per character */
} GvKeyCache;
static Tcl_ThreadDataKey keyCacheKey;

/* The bits of an event state that change what a key types, packed into 0..63. */
static int KeyStateIndex(unsigned int state)
{
    return ((state & ShiftMask) ? 1 : 0) | ((state & ControlMask) ? 2 : 0) |
           ((state & Mod2Mask) ? 4 : 0) | ((state & LockMask) ? 8 : 0) |
           ((state & Mod3Mask) ? 16 : 0) | ((state & Mod1Mask) ? 32 : 0);
}

/* Thread exit handler: frees the thread's key cache. */
static void KeyCacheExit(ClientData)
{
    GvKeyCache **cachePtr = (GvKeyCache **)Tcl_GetThreadData(&keyCacheKey, sizeof(GvKeyCache *));
    if (*cachePtr != NULL) {
        Tcl_Free((char *)*cachePtr);
        *cachePtr = NULL;
    }
}

/*
 * KeyCacheGet --
 *	The thread's key cache, emptied first when the keyboard layout is no longer the one its
 *	entries came from.
 */
static GvKeyCache *KeyCacheGet(void)
{
    GvKeyCache **cachePtr = (GvKeyCache **)Tcl_GetThreadData(&keyCacheKey, sizeof(GvKeyCache *));
    if (*cachePtr == NULL) {
        *cachePtr = (GvKeyCache *)Tcl_Alloc(sizeof(GvKeyCache));
        memset(*cachePtr, 0, sizeof(GvKeyCache));
        (*cachePtr)->layout = GetKeyboardLayout(0);
        Tcl_CreateThreadExitHandler(KeyCacheExit, NULL);
    }
    GvKeyCache *cache = *cachePtr;
    HKL layout = GetKeyboardLayout(0);
    if (layout != cache->layout) {
        int pending = cache->deadKeyPending;
        memset(cache, 0, sizeof(GvKeyCache));
        cache->layout = layout;
        cache->deadKeyPending = pending;
    }
    return cache;
}

/*
 * GvWinKeyboardChanged --
 *	Called by the message code: what = 1 a dead key was typed (its character waits for the
 *	next key), 0 a typed character used it up, -1 the input language changed (every answer
 *	of the layout is dropped).
 */
void GvWinKeyboardChanged(int what)
{
    GvKeyCache *cache = KeyCacheGet();
    if (what < 0) {
        HKL layout = cache->layout;
        memset(cache, 0, sizeof(GvKeyCache));
        cache->layout = layout;
    } else {
        cache->deadKeyPending = what;
    }
}

/* The cached VkKeyScanA of a character: key in the low byte, shift state above, -1 none. */
static SHORT CachedVkKeyScan(unsigned char ch)
{
    GvKeyCache *cache = KeyCacheGet();
    if (cache->codes[ch] == 0) {
        cache->codes[ch] = (int)VkKeyScanA((CHAR)ch) + 2;
    }
    return (SHORT)(cache->codes[ch] - 2);
}

static KeySym LayoutKeyToKeysym(unsigned int keycode, unsigned int state, int noAscii);

/*
 * VirtualKeyToKeysym --
 *	The key symbol of a virtual key with the given modifier state. Unless noAscii is set, a
 *	key that types a printable character in the current layout gives that character and a
 *	dead key gives Multi_key; the keyboard's remembered dead key is left as it was found.
 *	Other keys come from the table (the right-hand Control, Shift and Alt keys when they are
 *	the ones down). Key codes above the table give NoSymbol.
 */
static KeySym VirtualKeyToKeysym(unsigned int keycode, unsigned int state, int noAscii)
{
    if (keycode > 0xff) {
        return NoSymbol;
    }
    return LayoutKeyToKeysym(keycode, state, noAscii);
}

/*
 * CachedKeyToKeysym --
 *	VirtualKeyToKeysym for events that were not typed (generated ones): the answer comes from
 *	the thread's cache while no dead key may be pending, and is kept there. The right-hand
 *	modifier keys, whose symbol follows the keys held down, are always asked afresh.
 */
static KeySym CachedKeyToKeysym(unsigned int keycode, unsigned int state)
{
    if (keycode > GV_MAX_KEYCODE || keycode == VK_CONTROL || keycode == VK_SHIFT ||
        keycode == VK_MENU) {
        return VirtualKeyToKeysym(keycode, state, 0);
    }
    GvKeyCache *cache = KeyCacheGet();
    if (cache->deadKeyPending) {
        return VirtualKeyToKeysym(keycode, state, 0);
    }
    KeySym *entry = &cache->symbols[keycode][KeyStateIndex(state)];
    if (*entry == 0) {
        *entry = VirtualKeyToKeysym(keycode, state, 0) + 1;
    }
    return *entry - 1;
}

/*
 * LayoutKeyToKeysym --
 *	The body of VirtualKeyToKeysym for key codes 0..255.
 */
static KeySym LayoutKeyToKeysym(unsigned int keycode, unsigned int state, int noAscii)
{

    /* The lock keys are never passed to ToAscii: that would disturb their lights. */
    int keypad = (keycode >= VK_NUMPAD0 && keycode <= VK_DIVIDE);
    if (!noAscii && !keypad && keycode != VK_CAPITAL && keycode != VK_NUMLOCK &&
        keycode != VK_SCROLL) {
        if (MapVirtualKeyA(keycode, 2) >= 0x8000) {
            return XK_Multi_key;
        }
        BYTE keys[256];
        KeyStateFromMask(state, keys);
        UINT scanCode = MapVirtualKeyA(keycode, 0);
        WORD buffer[2] = {0, 0};
        const unsigned char *bytes = (const unsigned char *)buffer;
        int result = ToAscii(keycode, scanCode, keys, buffer, 0);

        if (result < 0) {
            /* A dead key is now remembered: press it again to forget it. */
            ToAscii(keycode, scanCode, keys, buffer, 0);
            return XK_Multi_key;
        }
        if (result == 2) {
            /* A remembered dead key came out with this key: remember it again. */
            SHORT scan = CachedVkKeyScan(bytes[0]);
            if (scan != -1) {
                UINT deadKey = (UINT)(scan & 0xff);
                int shift = (scan >> 8) & 0xff;
                BYTE deadKeys[256];
                memset(deadKeys, 0, sizeof(deadKeys));
                if (shift & 1) {
                    deadKeys[VK_SHIFT] = 0x80;
                }
                if (shift & 2) {
                    deadKeys[VK_CONTROL] = 0x80;
                }
                if (shift & 4) {
                    deadKeys[VK_MENU] = 0x80;
                }
                ToAscii(deadKey, MapVirtualKeyA(deadKey, 0), deadKeys, buffer, 0);
            }
            return XK_Multi_key;
        }
        if (result == 1 && bytes[0] >= 0x20 && bytes[0] != 0x7f) {
            return (KeySym)bytes[0];
        }
    }

    if (keycode > GV_MAX_KEYCODE) {
        return NoSymbol;
    }
    if (keycode == VK_CONTROL && (GetKeyState(VK_RCONTROL) & 0x8000)) {
        return XK_Control_R;
    }
    if (keycode == VK_SHIFT && (GetKeyState(VK_RSHIFT) & 0x8000)) {
        return XK_Shift_R;
    }
    if (keycode == VK_MENU && (GetKeyState(VK_RMENU) & 0x8000)) {
        return XK_Alt_R;
    }
    return keymap[keycode];
}

/* VirtualKeyToKeysym for a typed key: always the layout's own answer. */
static KeySym TypedKeyToKeysym(unsigned int keycode, unsigned int state)
{
    return VirtualKeyToKeysym(keycode, state, 0);
}

/*
 * GvpGetKeySym --
 *	The key symbol of a key event, from its key code and the low modifier bits of its state;
 *	when that gives nothing, Control and Mod2 are dropped, then Shift. The display's keymap
 *	information is rebuilt first when it is stale.
 */
KeySym GvpGetKeySym(GvDisplayRec *dispPtr, XEvent *eventPtr)
{
    if (dispPtr != NULL && dispPtr->bindInfoStale) {
        GvpInitKeymapInfo(dispPtr);
    }
    unsigned int keycode = eventPtr->xkey.keycode;
    unsigned int state = eventPtr->xkey.state & 0xff;
    /* Typed keys ask the layout itself (its dead-key state included); others may be cached. */
    int typed = (eventPtr->xkey.send_event == -1 || eventPtr->xkey.send_event == -2);
    KeySym (*lookup)(unsigned int, unsigned int) = typed ? TypedKeyToKeysym : CachedKeyToKeysym;
    KeySym sym = lookup(keycode, state);
    if (sym == NoSymbol && (state & (ControlMask | Mod2Mask))) {
        state &= ~(ControlMask | Mod2Mask);
        sym = lookup(keycode, state);
    }
    if (sym == NoSymbol && (state & ShiftMask)) {
        state &= ~ShiftMask;
        sym = lookup(keycode, state);
    }
    return sym;
}

/*
 * GvpInitKeymapInfo --
 *	Rebuilds the keyboard information of a display record: what the Lock modifier means,
 *	which modifier bits are Mode_switch, Meta and Alt, and the list of distinct modifier key
 *	codes (Tcl_Alloc'd, replacing the previous one). Clears the stale flag.
 */
void GvpInitKeymapInfo(GvDisplayRec *dispPtr)
{
    dispPtr->bindInfoStale = 0;
    XModifierKeymap *modMapPtr = XGetModifierMapping(dispPtr->xDisplay);
    int perModifier = modMapPtr->max_keypermod;
    int total = 8 * perModifier;

    dispPtr->lockUsage = GV_LU_IGNORE;
    const KeyCode *codePtr = modMapPtr->modifiermap + perModifier * 1;
    for (int i = 0; i < perModifier; i++, codePtr++) {
        if (*codePtr == 0) {
            continue;
        }
        KeySym sym = XKeycodeToKeysym(dispPtr->xDisplay, *codePtr, 0);
        if (sym == XK_Caps_Lock) {
            dispPtr->lockUsage = GV_LU_CAPS;
            break;
        }
        if (sym == XK_Shift_Lock) {
            dispPtr->lockUsage = GV_LU_SHIFT;
            break;
        }
    }

    dispPtr->modeModMask = 0;
    dispPtr->metaModMask = 0;
    dispPtr->altModMask = 0;
    codePtr = modMapPtr->modifiermap;
    for (int i = 0; i < total; i++, codePtr++) {
        if (*codePtr == 0) {
            continue;
        }
        unsigned int bit = 1u << (i / perModifier);
        KeySym sym = VirtualKeyToKeysym(*codePtr, 0, 1);
        if (sym == XK_Mode_switch) {
            dispPtr->modeModMask |= bit;
        } else if (sym == XK_Meta_L || sym == XK_Meta_R) {
            dispPtr->metaModMask |= bit;
        } else if (sym == XK_Alt_L || sym == XK_Alt_R) {
            dispPtr->altModMask |= bit;
        }
    }

    if (dispPtr->modKeyCodes != NULL) {
        Tcl_Free((char *)dispPtr->modKeyCodes);
    }
    int arraySize = 20;
    dispPtr->numModKeyCodes = 0;
    dispPtr->modKeyCodes = (KeyCode *)Tcl_Alloc(arraySize * sizeof(KeyCode));
    codePtr = modMapPtr->modifiermap;
    for (int i = 0; i < total; i++, codePtr++) {
        if (*codePtr == 0) {
            continue;
        }
        int found = 0;
        for (int j = 0; j < dispPtr->numModKeyCodes; j++) {
            if (dispPtr->modKeyCodes[j] == *codePtr) {
                found = 1;
                break;
            }
        }
        if (found) {
            continue;
        }
        if (dispPtr->numModKeyCodes >= arraySize) {
            KeyCode *newCodes = (KeyCode *)Tcl_Alloc(2 * arraySize * sizeof(KeyCode));
            memcpy(newCodes, dispPtr->modKeyCodes, arraySize * sizeof(KeyCode));
            Tcl_Free((char *)dispPtr->modKeyCodes);
            dispPtr->modKeyCodes = newCodes;
            arraySize *= 2;
        }
        dispPtr->modKeyCodes[dispPtr->numModKeyCodes++] = *codePtr;
    }
    XFreeModifiermap(modMapPtr);
}

/*
 * XGetModifierMapping --
 *	The fixed modifier mapping of this platform, one key per modifier. The caller frees it
 *	with XFreeModifiermap.
 */
GV_INTERN XModifierKeymap *XGetModifierMapping(Display *)
{
    XModifierKeymap *map = (XModifierKeymap *)Tcl_Alloc(sizeof(XModifierKeymap));
    map->max_keypermod = 1;
    map->modifiermap = (KeyCode *)Tcl_Alloc(sizeof(modifierKeys));
    memcpy(map->modifiermap, modifierKeys, sizeof(modifierKeys));
    return map;
}

GV_INTERN int XFreeModifiermap(XModifierKeymap *modmap)
{
    if (modmap != NULL) {
        Tcl_Free((char *)modmap->modifiermap);
        Tcl_Free((char *)modmap);
    }
    return 0;
}

/* The key symbol of a key code: index 0 unshifted, odd indexes shifted. */
GV_INTERN KeySym XKeycodeToKeysym(Display *, unsigned int keycode, int index)
{
    return VirtualKeyToKeysym(keycode, (index & 1) ? ShiftMask : 0, 0);
}

/*
 * KeysymToKeycode --
 *	The virtual key of a key symbol: the table's key for it, else, for a character of the
 *	current layout's code page (32..255), the key that types it, with the modifiers it needs
 *	in *shiftPtr (bit 0 Shift, bit 1 Control, bit 2 Alt; -1 when the table gave the key).
 *	0 when no key gives the symbol.
 */
static unsigned int KeysymToKeycode(KeySym keysym, int *shiftPtr)
{
    *shiftPtr = -1;
    if (keysym == NoSymbol) {
        return 0;
    }
    for (unsigned int i = 0; i <= GV_MAX_KEYCODE; i++) {
        if (keymap[i] == keysym) {
            return i;
        }
    }
    if (keysym >= 32 && keysym <= 0xff) {
        SHORT scan = CachedVkKeyScan((unsigned char)keysym);
        if (scan != -1) {
            *shiftPtr = (scan >> 8) & 0xff;
            return (unsigned int)(scan & 0xff);
        }
    }
    return 0;
}

GV_INTERN KeyCode XKeysymToKeycode(Display *, KeySym keysym)
{
    int shift;
    return (KeyCode)KeysymToKeycode(keysym, &shift);
}

/*
 * GvpSetKeycodeAndState --
 *	Gives a generated key event the key code of a key symbol, adding the modifiers the key
 *	needs to type it (Shift, Control, Mod2 for Alt) to the event's state.
 */
void GvpSetKeycodeAndState(Gv_Window, KeySym keySym, XEvent *eventPtr)
{
    int shift;
    eventPtr->xkey.keycode = KeysymToKeycode(keySym, &shift);
    if (shift > 0) {
        if (shift & 1) {
            eventPtr->xkey.state |= ShiftMask;
        }
        if (shift & 2) {
            eventPtr->xkey.state |= ControlMask;
        }
        if (shift & 4) {
            eventPtr->xkey.state |= Mod2Mask;
        }
    }
}

/* The binding engine has its own key-symbol names; the emulated display knows none. */
GV_INTERN KeySym XStringToKeysym(_Xconst char *)
{
    return NoSymbol;
}

GV_INTERN char *XKeysymToString(KeySym)
{
    return NULL;
}

/*
 * AppendUnit --
 *	Appends the UTF-8 form (as Tcl writes it internally) of a UTF-16 unit. A lone surrogate
 *	is written on its own, as its three-byte form.
 */
static void AppendUnit(Tcl_DString *dsPtr, unsigned int unit)
{
    char buf[3];
    int length;
    if (unit > 0 && unit < 0x80) {
        buf[0] = (char)unit;
        length = 1;
    } else if (unit < 0x800) {
        buf[0] = (char)(0xc0 | (unit >> 6));
        buf[1] = (char)(0x80 | (unit & 0x3f));
        length = 2;
    } else {
        buf[0] = (char)(0xe0 | ((unit >> 12) & 0x0f));
        buf[1] = (char)(0x80 | ((unit >> 6) & 0x3f));
        buf[2] = (char)(0x80 | (unit & 0x3f));
        length = 3;
    }
    Tcl_DStringAppend(dsPtr, buf, length);
}

/*
 * GvpGetString --
 *	Appends the text that a key event typed to dsPtr and returns the DString's text: the
 *	characters Windows translated for it (in the keyboard's encoding), the unit an input
 *	method gave, or, for events from elsewhere, the character of its key symbol (Return
 *	and Tab give their control characters).
 */
char *GvpGetString(GvWindowRec *winPtr, XEvent *eventPtr, Tcl_DString *dsPtr)
{
    XKeyEvent *keyPtr = &eventPtr->xkey;

    if (keyPtr->send_event == -1) {
        int count = keyPtr->typedCount;
        if (count > (int)sizeof(keyPtr->typedChars)) {
            count = (int)sizeof(keyPtr->typedChars);
        }
        if (count > 0) {
            Tcl_DString text;
            Tcl_ExternalToUtfDString(GvWinGetKeyInputEncoding(), keyPtr->typedChars, count, &text);
            Tcl_DStringAppend(dsPtr, Tcl_DStringValue(&text), Tcl_DStringLength(&text));
            Tcl_DStringFree(&text);
        }
    } else if (keyPtr->send_event == -2) {
        unsigned int unit = (unsigned char)keyPtr->typedChars[0] |
                            ((unsigned int)(unsigned char)keyPtr->typedChars[1] << 8);
        AppendUnit(dsPtr, unit);
    } else {
        KeySym sym = GvpGetKeySym((winPtr != NULL) ? winPtr->displayRec : NULL, eventPtr);
        if (sym == XK_Return) {
            AppendUnit(dsPtr, 13);
        } else if (sym == XK_Tab) {
            AppendUnit(dsPtr, 9);
        } else if (sym >= XK_KP_Multiply && sym <= XK_KP_9) {
            /* The keypad's symbols are 0xff80 plus the character they type. */
            AppendUnit(dsPtr, (unsigned int)(sym - 0xff80));
        } else if (sym != NoSymbol && sym < 256) {
            AppendUnit(dsPtr, (unsigned int)sym);
        }
    }
    return Tcl_DStringValue(dsPtr);
}
