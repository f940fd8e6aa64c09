/*
 * Turns SDL key events into Windows virtual-key codes, and SDL modifier flags into shift-state
 * bits. VirtualKeyFromSdl asks the helpers below in a fixed order and takes the first nonzero
 * answer, since each returns 0 for a key it does not handle: letters by symbol, the digit row by
 * position, punctuation by symbol, keypad keys by NumLock, function keys, and last the position
 * table and the US letter at that position. Punctuation is looked up by symbol before position, so
 * a layout that moves a named character gets that character's code.
 */
#include "platform/backend/sdl_keys.h"

#include "platform/backend/backend.h"
#include "platform/backend/key_codes.h"

namespace zv::backend {

namespace {

// SDL's letter keycodes are the lower-case ASCII letters in a row, so Shift does not change the
// result; SDLK_b gives 'A' + 1 = 66.
int LetterKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    return 0;
}

// SDL numbers the digit scancodes 1 through 9 and then 0, so 0 needs its own test; SDL_SCANCODE_3
// gives '1' + 2 = '3'.
int DigitRowKey(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0) return '0';
    return 0;
}

struct SymbolKey {
    SDL_Keycode sym;
    int vk;
};
struct PositionKey {
    SDL_Scancode code;
    int vk;
};

// The VK_OEM code of the character on the key, as the US layout assigns them.
constexpr SymbolKey kPunctuation[] = {
    {SDLK_SEMICOLON, kKeySemicolon}, {SDLK_EQUALS, kKeyEquals},
    {SDLK_COMMA, kKeyComma},         {SDLK_MINUS, kKeyMinus},
    {SDLK_PERIOD, kKeyPeriod},       {SDLK_SLASH, kKeySlash},
    {SDLK_BACKQUOTE, kKeyBackquote}, {SDLK_LEFTBRACKET, kKeyOpenBracket},
    {SDLK_BACKSLASH, kKeyBackslash}, {SDLK_RIGHTBRACKET, kKeyCloseBracket},
    {SDLK_QUOTE, kKeyQuote},
};

// Keys that type no character, and punctuation keys whose character the layout does not name,
// by their position.
constexpr PositionKey kByPosition[] = {
    {SDL_SCANCODE_RETURN, kKeyEnter},
    {SDL_SCANCODE_KP_ENTER, kKeyEnter},
    {SDL_SCANCODE_ESCAPE, kKeyEscape},
    {SDL_SCANCODE_BACKSPACE, kKeyBackspace},
    {SDL_SCANCODE_TAB, kKeyTab},
    {SDL_SCANCODE_SPACE, kKeySpace},
    {SDL_SCANCODE_MINUS, kKeyMinus},
    {SDL_SCANCODE_EQUALS, kKeyEquals},
    {SDL_SCANCODE_LEFTBRACKET, kKeyOpenBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kKeyCloseBracket},
    {SDL_SCANCODE_BACKSLASH, kKeyBackslash},
    {SDL_SCANCODE_NONUSHASH, kKeyBackslash},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon},
    {SDL_SCANCODE_APOSTROPHE, kKeyQuote},
    {SDL_SCANCODE_GRAVE, kKeyBackquote},
    {SDL_SCANCODE_COMMA, kKeyComma},
    {SDL_SCANCODE_PERIOD, kKeyPeriod},
    {SDL_SCANCODE_SLASH, kKeySlash},
    {SDL_SCANCODE_NONUSBACKSLASH, kKeyOem102},
    {SDL_SCANCODE_CAPSLOCK, kKeyCapsLock},
    {SDL_SCANCODE_PRINTSCREEN, kKeyPrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
    {SDL_SCANCODE_PAUSE, kKeyPause},
    {SDL_SCANCODE_INSERT, kKeyInsert},
    {SDL_SCANCODE_HOME, kKeyHome},
    {SDL_SCANCODE_PAGEUP, kKeyPageUp},
    {SDL_SCANCODE_DELETE, kKeyDelete},
    {SDL_SCANCODE_END, kKeyEnd},
    {SDL_SCANCODE_PAGEDOWN, kKeyPageDown},
    {SDL_SCANCODE_RIGHT, kKeyRight},
    {SDL_SCANCODE_LEFT, kKeyLeft},
    {SDL_SCANCODE_DOWN, kKeyDown},
    {SDL_SCANCODE_UP, kKeyUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kKeyDivide},
    {SDL_SCANCODE_KP_MULTIPLY, kKeyMultiply},
    {SDL_SCANCODE_KP_MINUS, kKeySubtract},
    {SDL_SCANCODE_KP_PLUS, kKeyAdd},
    {SDL_SCANCODE_APPLICATION, kKeyApplications},
    {SDL_SCANCODE_LSHIFT, kKeyShift},
    {SDL_SCANCODE_RSHIFT, kKeyShift},
    {SDL_SCANCODE_LCTRL, kKeyControl},
    {SDL_SCANCODE_RCTRL, kKeyControl},
    {SDL_SCANCODE_LALT, kKeyAlt},
    {SDL_SCANCODE_RALT, kKeyAlt},
    {SDL_SCANCODE_LGUI, kKeyLeftWindows},
    {SDL_SCANCODE_RGUI, kKeyRightWindows},
};

// Linear search of the small table; a symbol it does not list falls through to the next helper.
int PunctuationKey(SDL_Keycode sym) {
    for (const SymbolKey& k : kPunctuation) {
        if (k.sym == sym) return k.vk;
    }
    return 0;
}

int KeypadKey(SDL_Scancode code, bool numLock) {
    // KP_1 .. KP_9, KP_0, KP_PERIOD are consecutive scancodes.
    static constexpr int kWithoutNumLock[] = {kKeyEnd,    kKeyDown,   kKeyPageDown, kKeyLeft,
                                              kKeyClear,  kKeyRight,  kKeyHome,     kKeyUp,
                                              kKeyPageUp, kKeyInsert, kKeyDelete};
    if (code < SDL_SCANCODE_KP_1 || code > SDL_SCANCODE_KP_PERIOD) return 0;
    // KP_5 has index 4: without NumLock it gives kKeyClear, with NumLock kKeyNumpad0 + 1 + 4. KP_0
    // is index 9 and KP_PERIOD index 10, which is why they are handled apart.
    const int index = code - SDL_SCANCODE_KP_1;
    if (!numLock) return kWithoutNumLock[index];
    if (code == SDL_SCANCODE_KP_PERIOD) return kKeyDecimal;
    if (code == SDL_SCANCODE_KP_0) return kKeyNumpad0;
    return kKeyNumpad0 + 1 + index;
}

// SDL keeps F1 to F12 and F13 to F24 in two separate runs of scancodes, so each run is offset from
// its own first key.
int FunctionKey(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return kKeyF1 + (code - SDL_SCANCODE_F1);
    }
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) {
        return kKeyF13 + (code - SDL_SCANCODE_F13);
    }
    return 0;
}

// Last in the chain: a key that no table or range covers gives 0.
int KeyByPosition(SDL_Scancode code) {
    for (const PositionKey& k : kByPosition) {
        if (k.code == code) return k.vk;
    }
    // A letter key whose layout types no Latin letter (Cyrillic, Greek): Windows names it by
    // the US letter at that position.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
    return 0;
}

}  // namespace

int VirtualKeyFromSdl(const SDL_Keysym& key) {
    if (const int letter = LetterKey(key.sym)) return letter;
    if (const int digit = DigitRowKey(key.scancode)) return digit;
    if (const int punctuation = PunctuationKey(key.sym)) return punctuation;
    // KMOD_NUM is the NumLock state at the time of the key event.
    if (const int keypad = KeypadKey(key.scancode, (key.mod & KMOD_NUM) != 0)) return keypad;
    if (const int function = FunctionKey(key.scancode)) return function;
    return KeyByPosition(key.scancode);
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and right keys, so either side sets
// the bit.
int ShiftStateFromSdl(std::uint16_t mod) {
    int shift = 0;
    if ((mod & KMOD_SHIFT) != 0) shift |= kShiftMask;
    if ((mod & KMOD_CTRL) != 0) shift |= kCtrlMask;
    if ((mod & KMOD_ALT) != 0) shift |= kAltMask;
    return shift;
}

}  // namespace zv::backend
