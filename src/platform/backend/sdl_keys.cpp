#include "platform/backend/sdl_keys.h"

#include "platform/backend/backend.h"

namespace zv::backend {

namespace {

// Windows virtual-key codes without a printable character of their own.
enum VirtualKey : int {
    kVkBack = 8,
    kVkTab = 9,
    kVkClear = 12,
    kVkReturn = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkMenu = 18,
    kVkPause = 19,
    kVkCapital = 20,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkSnapshot = 44,
    kVkInsert = 45,
    kVkDelete = 46,
    kVkLeftWin = 91,
    kVkRightWin = 92,
    kVkApps = 93,
    kVkNumpad0 = 96,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkF1 = 112,
    kVkF13 = 124,
    kVkNumLock = 144,
    kVkScroll = 145,
    kVkOemSemicolon = 186,
    kVkOemPlus = 187,
    kVkOemComma = 188,
    kVkOemMinus = 189,
    kVkOemPeriod = 190,
    kVkOemSlash = 191,
    kVkOemTilde = 192,
    kVkOemOpenBracket = 219,
    kVkOemBackslash = 220,
    kVkOemCloseBracket = 221,
    kVkOemQuote = 222,
    kVkOem102 = 226,
};

int LetterKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    return 0;
}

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
    {SDLK_SEMICOLON, kVkOemSemicolon}, {SDLK_EQUALS, kVkOemPlus},
    {SDLK_COMMA, kVkOemComma},         {SDLK_MINUS, kVkOemMinus},
    {SDLK_PERIOD, kVkOemPeriod},       {SDLK_SLASH, kVkOemSlash},
    {SDLK_BACKQUOTE, kVkOemTilde},     {SDLK_LEFTBRACKET, kVkOemOpenBracket},
    {SDLK_BACKSLASH, kVkOemBackslash}, {SDLK_RIGHTBRACKET, kVkOemCloseBracket},
    {SDLK_QUOTE, kVkOemQuote},
};

// Keys that type no character, and punctuation keys whose character the layout does not name,
// by their position.
constexpr PositionKey kByPosition[] = {
    {SDL_SCANCODE_RETURN, kVkReturn},
    {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape},
    {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab},
    {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_MINUS, kVkOemMinus},
    {SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, kVkOemOpenBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kVkOemCloseBracket},
    {SDL_SCANCODE_BACKSLASH, kVkOemBackslash},
    {SDL_SCANCODE_NONUSHASH, kVkOemBackslash},
    {SDL_SCANCODE_SEMICOLON, kVkOemSemicolon},
    {SDL_SCANCODE_APOSTROPHE, kVkOemQuote},
    {SDL_SCANCODE_GRAVE, kVkOemTilde},
    {SDL_SCANCODE_COMMA, kVkOemComma},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod},
    {SDL_SCANCODE_SLASH, kVkOemSlash},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll},
    {SDL_SCANCODE_PAUSE, kVkPause},
    {SDL_SCANCODE_INSERT, kVkInsert},
    {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_PAGEUP, kVkPrior},
    {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_END, kVkEnd},
    {SDL_SCANCODE_PAGEDOWN, kVkNext},
    {SDL_SCANCODE_RIGHT, kVkRight},
    {SDL_SCANCODE_LEFT, kVkLeft},
    {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract},
    {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_APPLICATION, kVkApps},
    {SDL_SCANCODE_LSHIFT, kVkShift},
    {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LCTRL, kVkControl},
    {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LALT, kVkMenu},
    {SDL_SCANCODE_RALT, kVkMenu},
    {SDL_SCANCODE_LGUI, kVkLeftWin},
    {SDL_SCANCODE_RGUI, kVkRightWin},
};

int PunctuationKey(SDL_Keycode sym) {
    for (const SymbolKey& k : kPunctuation) {
        if (k.sym == sym) return k.vk;
    }
    return 0;
}

int KeypadKey(SDL_Scancode code, bool numLock) {
    // KP_1 .. KP_9, KP_0, KP_PERIOD are consecutive scancodes.
    static constexpr int kWithoutNumLock[] = {kVkEnd,   kVkDown,   kVkNext,  kVkLeft,
                                              kVkClear, kVkRight,  kVkHome,  kVkUp,
                                              kVkPrior, kVkInsert, kVkDelete};
    if (code < SDL_SCANCODE_KP_1 || code > SDL_SCANCODE_KP_PERIOD) return 0;
    const int index = code - SDL_SCANCODE_KP_1;
    if (!numLock) return kWithoutNumLock[index];
    if (code == SDL_SCANCODE_KP_PERIOD) return kVkDecimal;
    if (code == SDL_SCANCODE_KP_0) return kVkNumpad0;
    return kVkNumpad0 + 1 + index;
}

int FunctionKey(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return kVkF1 + (code - SDL_SCANCODE_F1);
    }
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) {
        return kVkF13 + (code - SDL_SCANCODE_F13);
    }
    return 0;
}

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
    if (const int keypad = KeypadKey(key.scancode, (key.mod & KMOD_NUM) != 0)) return keypad;
    if (const int function = FunctionKey(key.scancode)) return function;
    return KeyByPosition(key.scancode);
}

int ShiftStateFromSdl(std::uint16_t mod) {
    int shift = 0;
    if ((mod & KMOD_SHIFT) != 0) shift |= kShiftMask;
    if ((mod & KMOD_CTRL) != 0) shift |= kCtrlMask;
    if ((mod & KMOD_ALT) != 0) shift |= kAltMask;
    return shift;
}

}  // namespace zv::backend
