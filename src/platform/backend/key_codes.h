#pragma once

namespace zv::backend {

/// @brief The key codes of KeyDown and KeyUp, and of the forms' key handlers: the Windows
/// virtual-key codes. A letter key gives its upper-case letter whatever the shift state, a key
/// of the digit row its digit.
enum KeyCode : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyClear = 12,
    kKeyEnter = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyAlt = 18,
    kKeyPause = 19,
    kKeyCapsLock = 20,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyPrintScreen = 44,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKey0 = '0', kKey1, kKey2, kKey3, kKey4, kKey5, kKey6, kKey7, kKey8, kKey9,
    kKeyA = 'A', kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK, kKeyL,
    kKeyM, kKeyN, kKeyO, kKeyP, kKeyQ, kKeyR, kKeyS, kKeyT, kKeyU, kKeyV, kKeyW, kKeyX, kKeyY,
    kKeyZ,
    kKeyLeftWindows = 91,
    kKeyRightWindows = 92,
    kKeyApplications = 93,
    kKeyNumpad0 = 96,  ///< 96 to 105: the keypad's digits with NumLock on
    kKeyMultiply = 106,
    kKeyAdd = 107,
    kKeySubtract = 109,
    kKeyDecimal = 110,
    kKeyDivide = 111,
    kKeyF1 = 112,   ///< 112 to 123: F1 to F12
    kKeyF13 = 124,  ///< 124 to 135: F13 to F24
    kKeyNumLock = 144,
    kKeyScrollLock = 145,
    // The punctuation keys, by the character the US layout puts on them.
    kKeySemicolon = 186,
    kKeyEquals = 187,
    kKeyComma = 188,
    kKeyMinus = 189,
    kKeyPeriod = 190,
    kKeySlash = 191,
    kKeyBackquote = 192,
    kKeyOpenBracket = 219,
    kKeyBackslash = 220,
    kKeyCloseBracket = 221,
    kKeyQuote = 222,
    kKeyOem102 = 226,  ///< the extra key beside the left Shift on non-US keyboards
};

}  // namespace zv::backend
